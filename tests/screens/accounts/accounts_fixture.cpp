#include "accounts_fixture.h"

#include <screens/ScreenTable.h>

#include <app/AppContext.h>
#include <app/MainFrame.h>
#include <app/ProgramMain.h>
#include <app/ScreenManager.h>

#include <foundation/CeRegKey.h>

#include <foundation/DebugLog.h>
#include <foundation/StringUtils.h>

#include <platform/display.h>
#include <platform/process.h>
#include <platform/host.h>
#include <platform/test/clock.h>
#include <platform/test/input.h>
#include <platform/test/locale.h>
#include <platform/test/modal.h>
#include <platform/test/screen.h>
#include <platform/window.h>

#include <filesystem>

namespace fs = std::filesystem;

void AccountsTest::SetUp() {
    static const fs::path base = platform::DeviceFolder().parent_path();
    static int next = 0;
    // A prefix of its own: the test main and the data fixture also make "device-N" folders here.
    const fs::path device = base / ("accounts-device-" + std::to_string(++next));
    fs::create_directories(device);
    platform::SetDeviceFolder(device);
    platform::test::SetTimeZone("UTC");
    platform::test::SetLocale(L"en-US");
    platform::test::SetLocalTime(2026, 12, 14, 10, 0, 0);
    platform::test::ClearInput();
    platform::test::ClearMessageBoxes();
    platform::test::ClearPopupMenus();
    platform::test::ClearDialogs();
    // What an earlier test left is handled, painting included: a window left to paint would
    // keep an undispatched queue from ever running dry.
    platform::test::PumpUntilIdle();
    StartDebugLogRun();
    g_AppContext.ReadLocale();
    UseScale(1);
    g_DataManager.transactions.sortField = kSortByDate;
    g_DataManager.transactions.sortDirection = kSortDescending;
    ASSERT_TRUE(g_DataManager.Open());
    g_DataManager.Reload(true, true);
}

void AccountsTest::TearDown() {
    windows_.Destroy();
    if (programRuns_) {
        EndProgram();
        platform::test::PumpUntilIdle();
        programRuns_ = false;
    }
    g_DataManager.CloseLocation();
}

void AccountsTest::StartProgram(int scale) {
    windows_.Destroy();
    g_DataManager.CloseLocation();
    CeRegKey key(1);
    key.Create(HKEY_CURRENT_USER, kSettingsKey, nullptr);
    key.SetDword(L"FirstLaunch", 0);
    ASSERT_TRUE(platform::StartDisplay({scale, true, 0}));
    RegisterScreens(g_AppContext.GetScreenManager());
    ASSERT_FALSE(HandOverRequest(L""));
    programRuns_ = CreateMainWindow(GetModuleHandleW(nullptr), 0);
    ASSERT_TRUE(programRuns_);
    platform::test::PumpUntilIdle();
}

int AccountsTest::CurrentScreen() { return g_AppContext.GetScreenManager().GetCurrentScreenId(); }

void AccountsTest::Command(UINT id) {
    SendMessageW(g_MainFrame->GetHandle(), WM_COMMAND, id, 0);
    platform::test::PumpUntilIdle();
}

void AccountsTest::UseScale(int scale) {
    windows_.UseScale(scale);
    g_AppContext.GetFontSet().CreateFonts();
}

std::optional<POINT> AccountsTest::TextCentre(const std::wstring& text) {
    const auto& drawn = platform::test::DrawnTexts();
    for (auto it = drawn.rbegin(); it != drawn.rend(); ++it) {
        // A text too long for its place is drawn shortened, ending in "..".
        const std::wstring& shown = it->text;
        const bool shortened = shown.size() > 2 && shown.ends_with(L"..") &&
                               text.starts_with(shown.substr(0, shown.size() - 2));
        if (shown != text && !shortened) continue;
        return POINT{(it->rect.left + it->rect.right) / 2, (it->rect.top + it->rect.bottom) / 2};
    }
    return std::nullopt;
}

void AccountsTest::TapText(const std::wstring& text) {
    auto centre = TextCentre(text);
    ASSERT_TRUE(centre) << "not drawn: " << std::string(text.begin(), text.end());
    platform::test::Tap(centre->x, centre->y);
}

bool AccountsTest::WasDrawn(const std::wstring& text) { return TextCentre(text).has_value(); }

DWORD AccountsTest::CurrencyId(const wchar_t* code) {
    for (int i = 0; i < g_DataManager.currencies.GetCount(); ++i)
        if (g_DataManager.currencies.GetAt(i)->code.IsEqual(code)) return g_DataManager.currencies.GetAt(i)->storedId;
    return 0;
}

void AccountsTest::SetHome(const wchar_t* code) {
    for (int i = 0; i < g_DataManager.currencies.GetCount(); ++i) {
        CurrencyRecord& currency = *g_DataManager.currencies.GetAt(i);
        if (!currency.code.IsEqual(code)) continue;
        g_DataManager.SetHomeCurrency(currency.objectId);
        currency.home = 1;
        ASSERT_TRUE(g_DataManager.UpdateCurrency(currency, true));
    }
}

void AccountsTest::AddRate(DWORD a, double amountA, DWORD b, double amountB) {
    ExchangeRateTable rates;
    ExchangeRateRecord rate;
    rate.currencyA = a;
    rate.amountA = amountA;
    rate.currencyB = b;
    rate.amountB = amountB;
    rates.Append(rate);
    ASSERT_TRUE(g_DataManager.WriteExchangeRates(rates));
}

AccountRecord AccountsTest::AddAccount(const wchar_t* name, const wchar_t* type, DWORD currency) {
    AccountRecord account;
    CopyTextN(account.name, 128, name, -1);
    CopyTextN(account.type, 128, type, -1);
    account.currencyId = currency ? currency : CurrencyId(L"USD");
    account.walletId = g_DataManager.wallets.GetAt(0, false)->storedId;
    EXPECT_TRUE(g_DataManager.AddAccount(account, true, true));
    g_DataManager.Reload(true, false);
    return *g_DataManager.accounts.FindById(account.objectId);
}

namespace {

TransactionRecord Booking(const AccountRecord& account, double amount, DWORD date) {
    TransactionRecord t;
    t.accountObjectId = account.objectId;
    t.accountId = account.storedId;
    t.amount = amount;
    t.rate = 1.0;
    t.date = date;
    t.currencyId = t.transferCurrencyId = account.currencyId;
    t.walletId = t.transferWalletId = account.walletId;
    t.flags = 0x20;
    return t;
}

}  // namespace

TransactionRecord AccountsTest::AddTransaction(const AccountRecord& account, double amount, DWORD date,
                                               const wchar_t* payee, WORD state) {
    TransactionRecord t = Booking(account, amount, date);
    t.payee = payee;
    t.state = state;
    EXPECT_TRUE(g_DataManager.AddTransaction(t, false, true));
    return t;
}

TransactionRecord AccountsTest::AddTransfer(const AccountRecord& from, const AccountRecord& to, double amount,
                                            DWORD date) {
    TransactionRecord t = Booking(from, amount, date);
    t.transferAccountObjectId = to.objectId;
    t.transferAccountId = to.storedId;
    t.transferCurrencyId = to.currencyId;
    t.transferWalletId = to.walletId;
    EXPECT_TRUE(g_DataManager.AddTransaction(t, true, true));
    return t;
}

const AccountRecord* AccountsTest::StoredAccount(const wchar_t* name) {
    return g_DataManager.accounts.FindByName(name);
}

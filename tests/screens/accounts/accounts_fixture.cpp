/*
 * Brings the account screens' tests up and down around the program. SetUp drains whatever an
 * earlier test left before the data fixture runs, then reads the locale and sets scale 1.
 * StartProgram drops the fixture's windows, closes the data location, starts the display,
 * registers the screens and creates the main window. After that, Command and TapText drive the
 * program, and each waits until the message queue is idle. TearDown ends the program only if it
 * started, and pumps before the data fixture tears down. The record helpers write through the data
 * fixture and then read the stored copy back.
 */
#include "accounts_fixture.h"

#include <screens/ScreenTable.h>

#include <app/AppContext.h>
#include <app/MainFrame.h>
#include <app/ProgramMain.h>
#include <app/ScreenManager.h>

#include <foundation/CeRegKey.h>

#include <platform/display.h>
#include <platform/process.h>
#include <platform/host.h>
#include <platform/test/input.h>
#include <platform/test/modal.h>
#include <platform/test/screen.h>
#include <platform/window.h>

void AccountsTest::SetUp() {
    // What an earlier test left is handled, painting included: a window left to paint would
    // keep an undispatched queue from ever running dry (the data fixture drops what it finds).
    platform::test::ClearInput();
    platform::test::ClearMessageBoxes();
    platform::test::ClearPopupMenus();
    platform::test::ClearDialogs();
    platform::test::PumpUntilIdle();
    // The data fixture is set up only once the queue is idle. The fonts are made afterwards,
    // through UseScale, for scale 1.
    DataTest::SetUp();
    g_AppContext.ReadLocale();
    UseScale(1);
}

void AccountsTest::TearDown() {
    windows_.Destroy();
    // The end of the program is pumped until idle so its messages are handled while the data it
    // uses still exists.
    if (programRuns_) {
        EndProgram();
        platform::test::PumpUntilIdle();
        programRuns_ = false;
    }
    DataTest::TearDown();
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
    // The result is stored before the assert, so TearDown sees it whether or not the start
    // succeeded.
    programRuns_ = CreateMainWindow(GetModuleHandleW(nullptr), 0);
    ASSERT_TRUE(programRuns_);
    platform::test::PumpUntilIdle();
}

int AccountsTest::CurrentScreen() { return g_AppContext.GetScreenManager().GetCurrentScreenId(); }

void AccountsTest::Command(UINT id) {
    // SendMessageW returns once the command is handled. The pump then handles what the command
    // posted, painting included, so the drawn-text log shows its result.
    SendMessageW(g_MainFrame->GetHandle(), WM_COMMAND, id, 0);
    platform::test::PumpUntilIdle();
}

void AccountsTest::UseScale(int scale) {
    windows_.UseScale(scale);
    // The fonts are remade after the scale changes, so text is drawn and measured at the new
    // scale.
    g_AppContext.GetFontSet().CreateFonts();
}

std::optional<POINT> AccountsTest::TextCentre(const std::wstring& text) {
    const auto& drawn = platform::test::DrawnTexts();
    // The search runs from the newest drawing to the oldest, so a text drawn several times is
    // found where it was drawn last.
    for (auto it = drawn.rbegin(); it != drawn.rend(); ++it) {
        // A text too long for its place is drawn shortened, ending in "..".
        const std::wstring& shown = it->text;
        // For example, "Income vs.." matches "Income vs Expense". The length check keeps a bare
        // ".." from matching every text.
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

void AccountsTest::SetHome(const wchar_t* code) {
    // Every currency with that code is made home and written back; an unknown code changes
    // nothing.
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
    rates.Append(Rate(a, amountA, b, amountB));
    ASSERT_TRUE(g_DataManager.WriteExchangeRates(rates));
}

AccountRecord AccountsTest::AddAccount(const wchar_t* name, const wchar_t* type, DWORD currency) {
    const AccountRecord added = DataTest::AddAccount(name, type, currency);
    // The table is reloaded and the copy found by id is returned. This reflects what was stored,
    // not the record DataTest::AddAccount returned.
    g_DataManager.Reload(true, false);
    return *g_DataManager.accounts.FindById(added.objectId);
}

TransactionRecord AccountsTest::AddTransaction(const AccountRecord& account, double amount, DWORD date,
                                               const wchar_t* payee, WORD state) {
    TransactionRecord t = Transaction(account, amount, date);
    t.payee = payee;
    t.state = state;
    return Add(t);
}

TransactionRecord AccountsTest::AddTransfer(const AccountRecord& from, const AccountRecord& to, double amount,
                                            DWORD date) {
    return Add(Transfer(from, to, amount, date), true);
}

const AccountRecord* AccountsTest::StoredAccount(const wchar_t* name) {
    return g_DataManager.accounts.FindByName(name);
}

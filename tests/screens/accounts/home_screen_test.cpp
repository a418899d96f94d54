// The home screen as the user sees it after the start: the account list with balances in each
// order chosen from the "Actions" menu, foreign currencies converted in subtotals and the
// Total, the account actions, the balances pop-up, and where names and balances are drawn at
// both scales.
#include "accounts_fixture.h"

#include "screens/accounts/AccountSummaryScreen.h"

#include <app/AppContext.h>
#include <app/ScreenManager.h>

#include <context/LanguageTable.h>
#include <context/WriteFailureText.h>

#include <platform/test/input.h>
#include <platform/test/modal.h>
#include <platform/test/screen.h>
#include <platform/test/store_faults.h>

#include <platform/dialog.h>
#include <platform/menu.h>
#include <platform/host.h>
#include <platform/window.h>

namespace {

class HomeScreenTest : public AccountsTest {
protected:
    void AddThreeAccounts() {
        AddRate(Eur(), 1.0, Usd(), 1.2);
        AccountRecord checking = AddAccount(L"Checking", L"Bank");
        AccountRecord euros = AddAccount(L"Euro Savings", L"Bank", Eur());
        AccountRecord visa = AddAccount(L"Visa", L"CCard");
        AddTransaction(checking, 100.0, Hours(2026, 12, 1), L"Salary");
        AddTransaction(euros, 10.0, Hours(2026, 12, 2), L"Interest");
        AddTransaction(visa, -50.0, Hours(2026, 12, 3), L"Shop");
    }
    static AccountSummaryScreen* Home() {
        return dynamic_cast<AccountSummaryScreen*>(g_AppContext.GetScreenManager().GetScreen(0));
    }
    // The texts of the account list as drawn by its latest paint, top to bottom.
    static std::vector<std::wstring> ListTexts() {
        AccountListGrid* grid = Home()->GetAccountList();
        RECT area = grid->bounds;
        grid->MapFromPanel(area, false);
        std::vector<std::wstring> texts;
        for (const std::wstring& text : platform::test::TextsIn(area))
            if (text != L" ") texts.push_back(text);
        return texts;
    }
    // Chooses the item of the "Actions" menu, as the user taps the tab and then the item.
    void ChooseAction(UINT id) {
        if (!actionsTab_) actionsTab_ = TextCentre(L"Actions");
        const auto actions = actionsTab_;
        ASSERT_TRUE(actions);
        platform::test::ClearDrawnTexts();
        platform::test::AnswerPopupMenu(id);
        platform::test::Tap(actions->x, actions->y);
        Pump();
    }
    static bool Checked(UINT item) {
        HMENU menu = g_AppContext.GetScreenManager().GetPopupMenu(0);
        MENUITEMINFOW info{};
        info.cbSize = sizeof(info);
        info.fMask = MIIM_STATE;
        GetMenuItemInfoW(menu, item, FALSE, &info);
        return (info.fState & MFS_CHECKED) != 0;
    }
    std::optional<POINT> actionsTab_;
};

TEST_F(HomeScreenTest, TheListShowsEveryAccountWithItsBalanceInEachOrder) {
    AddThreeAccounts();
    StartProgram();
    ASSERT_EQ(CurrentScreen(), 0);
    struct Order {
        UINT item;
        std::vector<std::wstring> texts;
    };
    const Order orders[] = {
        {1, {L"Name", L"Current Balance", L"Checking", L"100.00 USD", L"Euro Savings", L"10.00 EUR", L"Visa",
             L"-50.00 USD", L"Total", L"62.00 USD"}},
        {2, {L"Name", L"Current Balance", L"Bank", L"Checking", L"100.00 USD", L"Euro Savings", L"10.00 EUR",
             L"Sub total ", L"112.00 USD", L"Credit Card", L"Visa", L"-50.00 USD", L"Sub total ", L"-50.00 USD",
             L"Total", L"62.00 USD"}},
        {3, {L"Name", L"Current Balance", L"Banking", L"Checking", L"100.00 USD", L"Euro Savings", L"10.00 EUR",
             L"Sub total ", L"112.00 USD", L"Liability", L"Visa", L"-50.00 USD", L"Sub total ", L"-50.00 USD",
             L"Total", L"62.00 USD"}},
    };
    for (const Order& order : orders) {
        ChooseAction(order.item);
        EXPECT_EQ(ListTexts(), order.texts) << "order " << order.item;
        EXPECT_EQ(g_DisplayState.accountOrder, static_cast<LONG>(order.item) - 1);
        for (UINT item = 1; item <= 3; ++item) EXPECT_EQ(Checked(item), item == order.item) << item;
    }
    // Choosing the checked order again changes nothing: the list is not even redrawn.
    ChooseAction(3);
    EXPECT_TRUE(ListTexts().empty());
}

TEST_F(HomeScreenTest, WithoutAnAccountTheListIsEmptyAndInfoAsksForOne) {
    StartProgram();
    EXPECT_EQ(ListTexts(), (std::vector<std::wstring>{L"Name", L"Current Balance", L"Total", L"0.00 USD"}));
    ChooseAction(0);  // the menu opens with its account items grayed and is dismissed
    const auto& menu = platform::test::PopupMenus().back();
    for (const auto& item : menu.items) {
        if (item.id == 5 || item.id == 6 || item.id == 8) {
            EXPECT_TRUE(item.grayed) << item.id;
        }
    }
}

TEST_F(HomeScreenTest, DeletingTheSelectedAccountAsksAndTakesItsTransactionsAlong) {
    AddThreeAccounts();
    StartProgram();
    TapText(L"Visa");
    Pump();
    const DWORD visa = StoredAccount(L"Visa")->objectId;
    EXPECT_EQ(g_DisplayState.GetCurrentAccountId(), visa);

    platform::test::AnswerMessageBox(IDNO);
    ChooseAction(6);
    EXPECT_NE(StoredAccount(L"Visa"), nullptr) << "No keeps the account";

    platform::test::AnswerMessageBox(IDYES);
    ChooseAction(6);
    EXPECT_EQ(StoredAccount(L"Visa"), nullptr);
    EXPECT_EQ(g_DisplayState.GetCurrentAccountId(), 0u);
    for (int i = 0; i < g_DataManager.transactions.GetCount(); ++i)
        EXPECT_NE(g_DataManager.transactions.GetAt(i)->accountObjectId, visa);
    const auto texts = ListTexts();
    EXPECT_EQ(std::count(texts.begin(), texts.end(), L"Visa"), 0);
    EXPECT_EQ(texts.back(), L"112.00 USD");
}

// An account's delete writes the account and every transaction on it: refused at any of those
// writes, or on a full disk at its commit, the account stays with its transactions and
// selected, and the user is told.
TEST_F(HomeScreenTest, AnAccountDeleteThatCannotBeStoredKeepsTheAccountAndSaysSo) {
    AddThreeAccounts();
    StartProgram();
    TapText(L"Visa");
    Pump();
    const DWORD visa = StoredAccount(L"Visa")->objectId;
    auto onVisa = [visa] {
        int count = 0;
        for (int i = 0; i < g_DataManager.transactions.GetCount(); ++i)
            count += g_DataManager.transactions.GetAt(i)->accountObjectId == visa;
        return count;
    };
    const int booked = onVisa();
    ASSERT_GT(booked, 0);
    const std::pair<const char*, void (*)(bool)> faults[] = {
        {"full disk", [](bool on) { platform::test::SetStoreDiskFull(on); }},
        {"first write refused", [](bool on) { platform::test::RefuseStoreWritesAfter(on ? 0 : -1); }},
        {"second write refused", [](bool on) { platform::test::RefuseStoreWritesAfter(on ? 1 : -1); }},
    };
    for (const auto& [name, fault] : faults) {
        SCOPED_TRACE(name);
        platform::test::ClearMessageBoxes();
        fault(true);
        platform::test::AnswerMessageBox(IDYES);
        platform::test::AnswerMessageBox(IDOK);
        ChooseAction(6);
        fault(false);
        ASSERT_NE(StoredAccount(L"Visa"), nullptr);
        EXPECT_EQ(onVisa(), booked);
        EXPECT_EQ(g_DisplayState.GetCurrentAccountId(), visa);
        ASSERT_EQ(platform::test::MessageBoxes().size(), 2u);  // the question, then the refusal
        EXPECT_EQ(platform::test::MessageBoxes().back().text, LoadLocalizedString(kTextStorageFull).GetText());
    }
    const auto texts = ListTexts();
    EXPECT_EQ(std::count(texts.begin(), texts.end(), L"Visa"), 1);
}

TEST_F(HomeScreenTest, NamesAndBalancesAreDrawnInTheirColumnsAtBothScales) {
    for (int scale : {1, 2}) {
        SCOPED_TRACE(scale);
        if (scale == 2) {
            TearDown();
            SetUp();
        }
        AddThreeAccounts();
        StartProgram(scale);
        const auto name = platform::test::FindDrawnText(L"Euro Savings");
        const auto balance = platform::test::FindDrawnText(L"10.00 EUR");
        const auto total = platform::test::FindDrawnText(L"62.00 USD");
        ASSERT_TRUE(name && balance && total);
        // The name column starts after the 12-unit icon column; the balance column is the last
        // 88 units of the list, right-aligned, with the Total below it at the same right edge.
        AccountListGrid* grid = Home()->GetAccountList();
        RECT list = grid->bounds;
        grid->MapFromPanel(list, false);
        EXPECT_GE(name->rect.left, list.left + 12 * scale);
        EXPECT_LT(name->rect.left, list.left + 20 * scale);
        EXPECT_GT(balance->rect.left, list.right - 88 * scale);
        EXPECT_LE(balance->rect.right, list.right);
        EXPECT_GT(balance->rect.right, list.right - 20 * scale) << "the scroll bar's 14 units stay free";
        EXPECT_EQ(total->rect.right, balance->rect.right);
        EXPECT_GT(total->rect.top, balance->rect.bottom);
        // Balances stand on the row of their account.
        EXPECT_EQ((name->rect.top + name->rect.bottom) / 2, (balance->rect.top + balance->rect.bottom) / 2);
        // A negative balance is red, a positive one blue.
        EXPECT_EQ(platform::test::FindDrawnText(L"-50.00 USD")->color, 0x0000FFu);
        EXPECT_EQ(balance->color, 0xFF0000u);
        const std::string shot = "home-screen-" + std::to_string(scale) + ".png";
        EXPECT_TRUE(platform::test::SaveScreenshot(platform::DeviceFolder() / shot));
    }
}

TEST_F(HomeScreenTest, InfoShowsTheBalancesOfTheSelectedAccount) {
    AddThreeAccounts();
    AccountRecord checking = *StoredAccount(L"Checking");
    AddTransaction(checking, -30.0, Hours(2026, 12, 10), L"Gas", '*');
    AddTransaction(checking, 5.0, Hours(2026, 12, 20), L"Later");  // after today
    StartProgram();
    platform::test::AnswerMessageBox(IDOK);
    // Info without a selected account asks for one.
    platform::test::ClearMessageBoxes();
    Home()->GetAccountList()->ShowBalancesPopup();
    ASSERT_EQ(platform::test::MessageBoxes().size(), 1u);
    EXPECT_EQ(platform::test::MessageBoxes()[0].text, L"Please select an account.");

    TapText(L"Checking");
    Pump();
    platform::test::ClearDrawnTexts();
    platform::test::Call([] { platform::test::Tap(230, 315); });  // the pop-up is closed by a tap outside
    Home()->GetAccountList()->ShowBalancesPopup();
    for (const wchar_t* text : {L"Current", L"Ending", L"70.00 USD", L"75.00 USD", L"2", L"3", L"12/14/26",
                                L"12/20/26", L"100.00 USD", L"-30.00 USD", L"0.00 USD"})
        EXPECT_TRUE(WasDrawn(text)) << std::string(text, text + wcslen(text));
    EXPECT_EQ(platform::test::FindDrawnText(L"-30.00 USD")->color, 0x0000FFu);
    EXPECT_EQ(g_DisplayState.GetCurrentAccountId(), checking.objectId);
}

}  // namespace

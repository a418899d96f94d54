// The transaction list screen reached from the home screen: the register of one account and of
// all accounts with the balance after each transaction, sorting by a tapped header (kept in the
// settings across a restart), the Payee and Category views, the status menu, the details of a
// row tapped twice, and the account picker of the title, which offers all accounts again after
// an entry screen was open and whose hold menu acts on the account held.
#include "accounts_fixture.h"

#include "screens/accounts/TransactionListScreen.h"

#include <app/AppContext.h>
#include <app/HeaderButtonBar.h>
#include <app/ScreenManager.h>

#include <foundation/CeRegKey.h>

#include <platform/dialog.h>
#include <platform/test/input.h>
#include <platform/test/modal.h>
#include <platform/test/screen.h>

#include <algorithm>

namespace {

using Texts = std::vector<std::wstring>;

class RegisterTest : public AccountsTest {
protected:
    void SetUp() override {
        AccountsTest::SetUp();
        AddRate(Eur(), 1.0, Usd(), 1.2);
        checking = AddAccount(L"Checking");
        euros = AddAccount(L"Euros", L"Bank", Eur());
        AddTransaction(checking, 100.0, Hours(2026, 12, 1), L"Salary");
        AddTransaction(checking, -30.0, Hours(2026, 12, 5), L"Grocer");
        AddTransaction(checking, -20.0, Hours(2026, 12, 3), L"Books", '*');
        AddTransaction(euros, 10.0, Hours(2026, 12, 2), L"Interest");
    }
    static TransactionListScreen* Screen() {
        return dynamic_cast<TransactionListScreen*>(g_AppContext.GetScreenManager().GetScreen(10));
    }
    // Opens the transaction list from the home screen's tab, for the account named (a tap on
    // it first) or for all accounts.
    void OpenRegister(const wchar_t* account) {
        StartProgram();
        if (account) {
            TapText(account);
            Pump();
        }
        TapAndRepaint(L"Transactions");
        ASSERT_EQ(CurrentScreen(), 10);
    }
    // The texts the visible grid drew at its latest paint, top to bottom, without the header.
    static Texts Rows(int headerTexts = 4) {
        TransactionGrid* grid = Screen()->GetView() == kDetailView ? static_cast<TransactionGrid*>(Screen()->GetRegister())
                                                                   : Screen()->GetList();
        RECT area = grid->bounds;
        grid->MapFromPanel(area, false);
        Texts texts = platform::test::TextsIn(area);
        texts.erase(texts.begin(), texts.begin() + std::min<size_t>(texts.size(), static_cast<size_t>(headerTexts)));
        return texts;
    }
    // Whether the drawn texts are the expected ones, each whole or shortened to fit its cell.
    static ::testing::AssertionResult Shows(const Texts& drawn, const Texts& expected) {
        bool same = drawn.size() == expected.size();
        for (size_t i = 0; same && i < drawn.size(); ++i) {
            const std::wstring& shown = drawn[i];
            const bool shortened = shown.size() > 2 && shown.ends_with(L"..") &&
                                   expected[i].starts_with(shown.substr(0, shown.size() - 2));
            same = shown == expected[i] || shortened;
        }
        if (same) return ::testing::AssertionSuccess();
        auto failure = ::testing::AssertionFailure() << "drawn:";
        for (const std::wstring& text : drawn) failure << " [" << std::string(text.begin(), text.end()) << "]";
        return failure;
    }
    static void TapAndRepaint(const std::wstring& text) {
        const auto at = TextCentre(text);
        ASSERT_TRUE(at) << "not drawn";
        platform::test::ClearDrawnTexts();
        platform::test::Tap(at->x, at->y);
        Pump();
    }
    static DWORD Setting(const wchar_t* name) {
        CeRegKey key(1);
        DWORD value = 0xFFFFFFFF;
        if (key.Open(HKEY_CURRENT_USER, kSettingsKey)) key.QueryDword(name, &value);
        return value;
    }

    // Of the texts `drawn`, those right of the latest `label`, on its line and no further than a
    // details pop-up reaches.
    static Texts LineRightOf(const std::vector<platform::test::DrawnText>& drawn, const wchar_t* label) {
        auto found = std::find_if(drawn.rbegin(), drawn.rend(), [label](const auto& d) { return d.text == label; });
        if (found == drawn.rend()) return {};
        const RECT line{found->rect.right, found->rect.top, found->rect.right + 160, found->rect.bottom};
        Texts texts;
        for (const auto& d : drawn) {
            const POINT centre{(d.rect.left + d.rect.right) / 2, (d.rect.top + d.rect.bottom) / 2};
            if (PtInRect(&line, centre)) texts.push_back(d.text);
        }
        return texts;
    }

    AccountRecord checking;
    AccountRecord euros;
};

TEST_F(RegisterTest, TheBalanceAfterEachTransactionFollowsTheDatesWhateverTheOrder) {
    OpenRegister(L"Checking");
    EXPECT_TRUE(WasDrawn(L"Checking"));
    // Newest first: each second line holds the account's balance after that transaction.
    EXPECT_TRUE(Shows(Rows(), Texts{L"12/05/26", L"Grocer", L"-30.00 USD", L"50.00 USD",
                             L"12/03/26", L"Books", L"C", L"-20.00 USD", L"80.00 USD",
                             L"12/01/26", L"Salary", L"100.00 USD", L"100.00 USD"}));
    // Sorted by amount the balances stay those of the dates.
    TapAndRepaint(L"Amt/Balance");
    EXPECT_TRUE(Shows(Rows(), Texts{L"12/01/26", L"Salary", L"100.00 USD", L"100.00 USD",
                             L"12/03/26", L"Books", L"C", L"-20.00 USD", L"80.00 USD",
                             L"12/05/26", L"Grocer", L"-30.00 USD", L"50.00 USD"}));
    EXPECT_EQ(Setting(L"TLSortField"), static_cast<DWORD>(kSortByAmount));
    EXPECT_EQ(Setting(L"TLSortMode"), static_cast<DWORD>(kSortDescending));
    TapAndRepaint(L"Amt/Balance");
    EXPECT_TRUE(Shows({Rows()[1]}, {L"Grocer"})) << "a second tap sorts ascending";
    EXPECT_EQ(Setting(L"TLSortMode"), static_cast<DWORD>(kSortAscending));
    TapAndRepaint(L"Date/Ref");
    EXPECT_TRUE(Shows({Rows()[1]}, {L"Grocer"})) << "another column starts descending";
    EXPECT_EQ(Setting(L"TLSortField"), static_cast<DWORD>(kSortByDate));
}

TEST_F(RegisterTest, AllAccountsShowBalancesInTheHomeCurrency) {
    OpenRegister(nullptr);
    EXPECT_TRUE(WasDrawn(L"<All Accounts>"));
    // The euro interest counts 12 dollars in the balance, but shows its own amount.
    EXPECT_TRUE(Shows(Rows(), Texts{L"12/05/26", L"Grocer", L"-30.00 USD", L"62.00 USD",
                             L"12/03/26", L"Books", L"C", L"-20.00 USD", L"92.00 USD",
                             L"12/02/26", L"Interest", L"10.00 EUR", L"112.00 USD",
                             L"12/01/26", L"Salary", L"100.00 USD", L"100.00 USD"}));
}

TEST_F(RegisterTest, TheSortOrderSurvivesARestart) {
    CeRegKey key(1);
    ASSERT_EQ(key.Create(HKEY_CURRENT_USER, kSettingsKey, nullptr), 0);
    key.SetDword(L"TLSortField", kSortByPayee);
    key.SetDword(L"TLSortMode", kSortAscending);
    OpenRegister(L"Checking");
    EXPECT_EQ(g_DataManager.transactions.sortField, kSortByPayee);
    EXPECT_EQ(Rows()[1], L"Books");
}

TEST_F(RegisterTest, ThePayeeAndCategoryViewsListOneLinePerTransaction) {
    AddTransfer(checking, euros, -5.0, Hours(2026, 12, 6));
    OpenRegister(L"Checking");
    struct View {
        UINT id;
        Texts rows;
    };
    const View views[] = {
        {2, {L"12/06/26", L"", L"-5.00 USD", L"12/05/26", L"Grocer", L"-30.00 USD", L"12/03/26", L"Books",
             L"-20.00 USD", L"12/01/26", L"Salary", L"100.00 USD"}},
        {3, {L"12/06/26", L"[Euros]", L"-5.00 USD", L"12/05/26", L"-30.00 USD", L"12/03/26", L"-20.00 USD",
             L"12/01/26", L"100.00 USD"}},
    };
    auto views_tab = TextCentre(L"Views");
    ASSERT_TRUE(views_tab);
    for (const View& view : views) {
        platform::test::ClearDrawnTexts();
        platform::test::AnswerPopupMenu(view.id);
        platform::test::Tap(views_tab->x, views_tab->y);
        Pump();
        EXPECT_EQ(Screen()->GetView(), static_cast<int>(view.id));
        Texts rows = Rows(3);
        rows.erase(std::remove(rows.begin(), rows.end(), L""), rows.end());
        Texts expected = view.rows;
        expected.erase(std::remove(expected.begin(), expected.end(), L""), expected.end());
        EXPECT_TRUE(Shows(rows, expected)) << view.id;
    }
    EXPECT_TRUE(WasDrawn(L"Category"));
}

TEST_F(RegisterTest, ExpenseTemplatesFromTheNewMenuListOnlyThemUntilTheViewIsLeft) {
    for (double amount : {-12.0, 40.0}) {
        TransactionRecord t;
        t.accountObjectId = checking.objectId;
        t.accountId = checking.storedId;
        t.amount = amount;
        t.rate = 1.0;
        t.date = Hours(2026, 11, 1);
        t.currencyId = t.transferCurrencyId = checking.currencyId;
        t.walletId = t.transferWalletId = checking.walletId;
        t.flags = 0x20;
        t.templateKind = 1;
        t.payee = amount < 0 ? L"Rent template" : L"Pay template";
        ASSERT_TRUE(g_DataManager.AddTransaction(t, false, true));
    }
    OpenRegister(L"Checking");
    EXPECT_FALSE(WasDrawn(L"Rent template")) << "templates are no transactions of the register";
    platform::test::ClearDrawnTexts();
    Command(32874);  // New > Expense > Create From Template
    EXPECT_EQ(Screen()->GetView(), kTemplatesView);
    EXPECT_TRUE(Screen()->GetList()->GetTemplatePickMode());
    EXPECT_EQ(Screen()->GetList()->GetCount(), 1);
    EXPECT_TRUE(WasDrawn(L"-12.00 USD"));
    EXPECT_FALSE(WasDrawn(L"40.00 USD"));
    // Back on the list, the view used before returns.
    Command(32801);
    EXPECT_EQ(Screen()->GetView(), kDetailView);
    EXPECT_FALSE(Screen()->GetList()->GetTemplatePickMode());
}

TEST_F(RegisterTest, TheStatusMarkOfTheSelectedTransactionChangesItsStatus) {
    OpenRegister(L"Checking");
    TapText(L"Grocer");  // selects it
    Pump();
    const DWORD grocer = g_DisplayState.currentTransactionId;
    ASSERT_NE(grocer, 0u);
    EXPECT_EQ(g_DataManager.transactions.FindById(grocer)->payee.GetText(), std::wstring(L"Grocer"));
    // Its status cell is empty (pending): tap the cell right of the payee on its first line.
    platform::test::AnswerPopupMenu(kStateReconciled);
    TapMiddleOf(*Screen()->GetRegister()->GetCell(1, 3));
    Pump();
    ASSERT_FALSE(platform::test::PopupMenus().empty());
    EXPECT_EQ(g_DataManager.transactions.FindById(grocer)->state, kStateReconciled);
    g_DataManager.Reload(true, false);
    const TransactionRecord* stored = nullptr;
    for (int i = 0; i < g_DataManager.transactions.GetCount(); ++i)
        if (g_DataManager.transactions.GetAt(i)->payee.IsEqual(L"Grocer")) stored = g_DataManager.transactions.GetAt(i);
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->state, kStateReconciled) << "written to the database";
}

// The second tap on a row opens the details of that row's own transaction (or transfer), read
// from the list; rows below the first are picked so that a wrong one would show.
TEST_F(RegisterTest, ASecondTapOnARowShowsItsOwnDetails) {
    TransactionRecord move = Transfer(checking, euros, -5.0, Hours(2026, 12, 4));
    move.payee = L"Myself";
    move.number = L"77";
    Add(move, true);
    OpenRegister(L"Checking");
    const std::wstring wallet = g_DataManager.wallets.GetAt(0, false)->name.GetText();
    // Outside the pop-up, a tap on the tab of the screen shown does nothing more.
    const auto outside = TextCentre(L"Transactions");
    ASSERT_TRUE(outside);
    const struct {
        const wchar_t* row;
        std::vector<std::pair<const wchar_t*, Texts>> lines;
    } cases[] = {
        {L"Books",
         {{L"Payee ", {L"Books"}},
          {L"Account ", {L"Checking"}},
          {L"Date ", {L"12/03/26", L"Status ", L"Cleared"}},
          {L"Amount ", {L"-20.00 USD", L"Ref "}}}},
        {L"Myself",
         {{L"Payee ", {L"Myself"}},
          {L"From ", {L"Checking", L"Wallet ", wallet}},
          {L"To ", {L"Euros", L"Wallet ", wallet}},
          {L"Date ", {L"12/04/26", L"Status ", L"Pending"}},
          {L"Amount ", {L"-5.00 USD", L"Ref ", L"77"}}}},
    };
    std::vector<POINT> rows;
    for (const auto& c : cases) {
        const auto row = TextCentre(c.row);
        ASSERT_TRUE(row);
        rows.push_back(*row);
    }
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(std::wstring(cases[i].row));
        platform::test::Tap(rows[i].x, rows[i].y);  // selects the row
        Pump();
        platform::test::ClearDrawnTexts();
        platform::test::Tap(rows[i].x, rows[i].y);
        // What the pop-up drew, read while it is up; then a tap outside closes it.
        std::vector<platform::test::DrawnText> shown;
        platform::test::Call([&shown, &outside] {
            shown = platform::test::DrawnTexts();
            platform::test::Tap(outside->x, outside->y);
        });
        Pump();
        for (const auto& [label, expected] : cases[i].lines)
            EXPECT_EQ(LineRightOf(shown, label), expected) << std::wstring(label);
    }
}

// The entry screens take "<All Accounts>" out of the shared account picker; back on the
// register it is offered again, and picking it lists every account's transactions.
TEST_F(RegisterTest, AfterAnEntryTheAccountPickerOffersAllAccountsAgain) {
    OpenRegister(L"Checking");
    platform::test::AnswerPopupMenu(1);  // New > Expense > Create New
    TapMiddleOf(*Screen()->GetHeaderBar()->GetChild(1));
    Pump();
    ASSERT_EQ(CurrentScreen(), 11);
    Command(32838);  // Cancel
    ASSERT_EQ(CurrentScreen(), 10);

    TapText(L"Checking");
    platform::test::Call([] { TapText(L"<All Accounts>"); });
    Pump();
    EXPECT_EQ(g_DisplayState.GetCurrentAccountId(), kAllAccountsId);
    EXPECT_TRUE(WasDrawn(L"<All Accounts>"));
    EXPECT_TRUE(WasDrawn(L"Interest")) << "the euro account's transaction is listed too";
}

// A hold on an account of the title's picker offers the home screen's account actions on it;
// on the all-accounts row only New.
TEST_F(RegisterTest, TheAccountPickersHoldMenuActsOnTheAccountHeld) {
    OpenRegister(L"Checking");
    const auto title = TextCentre(L"Checking");
    ASSERT_TRUE(title);
    const struct {
        const wchar_t* row;
        UINT answer;
        bool offered;
        int screen;
    } cases[] = {
        {L"<All Accounts>", 2, false, 10},
        {L"Euros", 2, true, 2},    // Edit
        {L"Euros", 4, true, 16},   // Transfer money
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::wstring(c.row) + L" " + std::to_wstring(c.answer));
        ASSERT_EQ(CurrentScreen(), 10);
        platform::test::ClearPopupMenus();
        platform::test::Tap(title->x, title->y);  // the title: the picker opens
        platform::test::Call([&c] {
            const auto at = TextCentre(c.row);
            ASSERT_TRUE(at);
            platform::test::AnswerPopupMenu(c.answer);
            platform::test::PenDown(at->x, at->y);
            platform::test::Hold(1500);
            platform::test::PenUp(at->x, at->y);
        });
        Pump();
        ASSERT_EQ(platform::test::PopupMenus().size(), 1u);
        std::vector<UINT> grayed;
        for (const auto& item : platform::test::PopupMenus()[0].items)
            if (item.grayed) grayed.push_back(item.id);
        EXPECT_EQ(grayed, (c.offered ? std::vector<UINT>{} : std::vector<UINT>{2, 3, 4}));
        EXPECT_EQ(CurrentScreen(), c.screen);
        if (c.screen == 10) continue;
        EXPECT_EQ(g_DisplayState.GetCurrentAccountId(), euros.objectId) << "the screen opened on the account held";
        Command(32838);  // Cancel: back to the register
        g_DisplayState.SetCurrentAccountId(checking.objectId);
        Command(32801);  // Transactions, for Checking again
    }
}

// A hold in the title's picker makes the held row's account current for its menu; with the menu
// dismissed, the title and the list follow that account, so that the Views menu, New and Delete,
// which act on the current account, act on what is shown.
TEST_F(RegisterTest, AfterAHoldInTheAccountPickerTheTitleNamesWhatIsListed) {
    OpenRegister(L"Checking");
    const auto title = TextCentre(L"Checking");
    const auto viewsTab = TextCentre(L"Views");
    ASSERT_TRUE(title && viewsTab);
    // The latest text drawn over the title's place.
    auto titleShown = [&title] {
        std::wstring shown;
        for (const auto& d : platform::test::DrawnTexts())
            if (PtInRect(&d.rect, *title)) shown = d.text;
        return shown;
    };
    const struct {
        const wchar_t* held;
        bool checkingListed;
    } cases[] = {{L"<All Accounts>", true}, {L"Euros", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::wstring(c.held));
        g_DisplayState.SetCurrentAccountId(checking.objectId);
        Command(32801);  // Transactions, for Checking again
        platform::test::Tap(title->x, title->y);
        platform::test::Call([&c] {
            const auto at = TextCentre(c.held);
            ASSERT_TRUE(at);
            platform::test::AnswerPopupMenu(0);  // the hold menu dismissed
            platform::test::PenDown(at->x, at->y);
            platform::test::Hold(1500);
            platform::test::PenUp(at->x, at->y);
        });
        Pump();
        EXPECT_EQ(titleShown(), c.held);

        platform::test::ClearDrawnTexts();
        platform::test::AnswerPopupMenu(2);  // Payee
        platform::test::Tap(viewsTab->x, viewsTab->y);
        Pump();
        const Texts rows = Rows(3);
        EXPECT_NE(std::find(rows.begin(), rows.end(), L"Interest"), rows.end());
        EXPECT_EQ(std::find(rows.begin(), rows.end(), L"Grocer") != rows.end(), c.checkingListed);
        platform::test::AnswerPopupMenu(1);  // back to Detail
        platform::test::Tap(viewsTab->x, viewsTab->y);
        Pump();
    }
}

}  // namespace


// The list of previous similar transactions below the entry screens' forms, driven as a user:
// what it lists for the account picked (and in which column), the buttons that act on its
// selection, its hold menu, and templates picked from it while a template is edited.
#include "lists_fixture.h"
#include "../reports/picker_taps.h"

#include <screens/accounts/IncomeExpenseEditScreen.h>
#include <screens/accounts/TransactionListScreen.h>
#include <screens/accounts/TransferEditScreen.h>

#include <app/AppContext.h>
#include <app/HeaderButtonBar.h>
#include <app/MainFrame.h>
#include <app/ScreenIds.h>

#include <framework/CeMenuBar.h>


#include <platform/controls.h>
#include <platform/dialog.h>
#include <platform/menubar.h>
#include <platform/test/input.h>
#include <platform/test/modal.h>
#include <platform/test/screen.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using Texts = std::vector<std::wstring>;

// Command ids sent with Command(): kSave stores the entry, or leaves a page with its changes, and
// kCancel leaves without storing.
constexpr UINT kSave = 32837;
constexpr UINT kCancel = 32838;

// Checking gets an expense of -30, an income of 100, a transfer of -50 to Savings and two expense
// templates. Savings gets one expense of -5, Cash gets nothing, and Checking is made the current
// account.
class SimilarTransactionsTest : public lists_test::ListsTest {
protected:
    void SetUp() override {
        ListsTest::SetUp();
        checking = AddAccount(L"Checking");
        savings = AddAccount(L"Savings");
        cash = AddAccount(L"Cash");
        food = AddCategory(L"Food");
        salary = AddCategory(L"Salary", kIncomeKind);
        Add(Transaction(checking, -30.0, Hours(2026, 12, 5), &food));
        Add(Transaction(checking, 100.0, Hours(2026, 12, 1), &salary));
        Add(Transfer(checking, savings, -50.0, Hours(2026, 12, 6)), true);
        Add(Transaction(savings, -5.0, Hours(2026, 12, 2), &food));
        // Two templates of Checking. The test amount < -15 picks day and payee: -12 is not below
        // -15, so it gets day 1 and Rent; -20 gets day 2 and Gym. templates[0] is therefore Rent
        // and templates[1] Gym.
        for (double amount : {-12.0, -20.0}) {
            TransactionRecord t = Transaction(checking, amount, Hours(2026, 11, amount < -15 ? 2 : 1), &food);
            // templateKind 1 marks a template. StoredWithPayee is asked for kind 0 to find
            // ordinary entries and kind 1 to find templates.
            t.templateKind = 1;
            t.payee = amount < -15 ? L"Gym" : L"Rent";
            templates.push_back(Add(t));
        }
        // Reloads after the direct adds, before any screen is shown, and only then picks Checking
        // as the current account.
        g_DataManager.Reload(true, false);
        g_DisplayState.SetCurrentAccountId(checking.objectId);
    }
    // The transaction id is set before the push so the screen opens that record; 0 opens a new
    // entry. Drawn texts are cleared first so ListedAmounts sees only this screen's paint. The
    // final assert stops the test if the screen did not come to the top.
    static void Enter(int screen, int code, CEOID transaction = 0) {
        g_DisplayState.currentTransactionId = transaction;
        platform::test::ClearDrawnTexts();
        g_AppContext.GetScreenManager().ShowScreen(screen, ScreenManager::kPush, code, true);
        platform::test::PumpUntilIdle();
        ASSERT_EQ(CurrentScreen(), screen);
    }
    static IncomeExpenseEditScreen* Entry() { return ScreenOf<IncomeExpenseEditScreen>(kIncomeExpenseEditScreen); }
    // The amounts the list drew at its latest paint, top to bottom.
    static Texts ListedAmounts(TransactionListGrid& list) {
        // The grid's bounds are mapped out of its panel into the coordinates the drawn texts are
        // recorded in. Only texts ending in " USD" count, so headers and other columns drop out.
        // The result holds every amount drawn since the last ClearDrawnTexts.
        RECT area = list.bounds;
        list.MapFromPanel(area, false);
        Texts amounts;
        for (const std::wstring& text : platform::test::TextsIn(area))
            if (text.ends_with(L" USD")) amounts.push_back(text);
        return amounts;
    }
    static bool ButtonShown(UINT command) {
        // Reads the toolbar of the main menu bar button by button. A button with the command
        // counts as shown only when TBSTATE_HIDDEN is clear. A command with no button at all
        // returns false.
        HWND bar = g_MainMenuBar->GetHandle();
        const int count = static_cast<int>(SendMessageW(bar, TB_BUTTONCOUNT, 0, 0));
        for (int i = 0; i < count; ++i) {
            TBBUTTON button{};
            SendMessageW(bar, TB_GETBUTTON, i, reinterpret_cast<LPARAM>(&button));
            if (static_cast<UINT>(button.idCommand) == command) return (button.fsState & TBSTATE_HIDDEN) == 0;
        }
        return false;
    }
    // Delete, Duplicate and Info together.
    static bool SelectionButtonsShown() {
        // The other two buttons must match the first, so a partial show fails the test. The first
        // one's state is returned.
        const bool shown = ButtonShown(32850);
        EXPECT_EQ(ButtonShown(32851), shown);
        EXPECT_EQ(ButtonShown(32853), shown);
        return shown;
    }
    std::vector<TransactionRecord> StoredWithPayee(const wchar_t* payee, SHORT templateKind) const {
        // Copies every live record (objectId non-zero) of that template kind and payee. Records
        // with a zero objectId are skipped.
        std::vector<TransactionRecord> out;
        for (int i = 0; i < g_DataManager.transactions.GetCount(); ++i)
            if (const TransactionRecord* t = g_DataManager.transactions.GetAt(i);
                t->objectId && t->templateKind == templateKind && t->payee.IsEqual(payee))
                out.push_back(*t);
        return out;
    }

    AccountRecord checking, savings, cash;
    CategoryRecord food, salary;
    // The records as Add returned them, in the order added: Rent, then Gym.
    std::vector<TransactionRecord> templates;
};

// Expected: only Checking's expense and income, with no transfer, no template and no entry of
// another account. The list's order is not checked, so the texts are sorted: "-30.00 USD" sorts
// before "100.00 USD" because '-' precedes '1'.
TEST_F(SimilarTransactionsTest, AnExpenseListsTheEarlierIncomeAndExpensesOfTheAccountPicked) {
    Enter(kIncomeExpenseEditScreen, kEntryKindExpense);
    TransactionListGrid& list = Entry()->GetSimilarList();
    Texts listed = ListedAmounts(list);
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, (Texts{L"-30.00 USD", L"100.00 USD"})) << "no transfer, template or other account";
    EXPECT_TRUE(platform::test::FindDrawnText(L"Previous Similar Transactions"));
    EXPECT_TRUE(SelectionButtonsShown());
    EXPECT_NE(g_DisplayState.currentTransactionId, 0u) << "the first row is selected";

    const struct {
        const wchar_t* account;
        Texts amounts;
    } picks[] = {{L"Savings", {L"-5.00 USD"}}, {L"Cash", {}}};
    for (const auto& pick : picks) {
        SCOPED_TRACE(std::wstring(pick.account));
        // The account button opens the picker, and the row is tapped once the picker shows.
        TapMiddleOf(*Entry()->GetForm().GetChild(kFormAccountButton));
        TapPickerRowWhenShown(kAccountPickerScreen, pick.account);
        // Cleared before pumping so the amounts read come only from the repaint for the new
        // account.
        platform::test::ClearDrawnTexts();
        platform::test::PumpUntilIdle();
        EXPECT_EQ(ListedAmounts(list), pick.amounts);
        EXPECT_EQ(list.GetCount(), static_cast<int>(pick.amounts.size()));
        EXPECT_EQ(SelectionButtonsShown(), !pick.amounts.empty());
    }
    Command(kCancel);
}

TEST_F(SimilarTransactionsTest, ATransferListsTheEarlierTransfersOfItsFromAccount) {
    Enter(kTransferEditScreen, 0);
    TransactionListGrid& list = ScreenOf<TransferEditScreen>(kTransferEditScreen)->GetSimilarList();
    // Only the -50 transfer from Checking appears; Checking's expense, income and templates do
    // not.
    EXPECT_EQ(ListedAmounts(list), Texts{L"-50.00 USD"});
    EXPECT_TRUE(SelectionButtonsShown());
    Command(kCancel);
    g_DisplayState.SetCurrentAccountId(cash.objectId);
    Enter(kTransferEditScreen, 0);
    // The reference taken before Cancel is read again here, so this relies on the same screen
    // object being shown the second time.
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_FALSE(SelectionButtonsShown());
    Command(kCancel);
}

// A new transfer opened from the register lists the earlier transfers under its caption by
// their payees (an expense's list shows categories).
TEST_F(SimilarTransactionsTest, TheTransferListShowsTheEarlierTransfersPayeesUnderItsCaption) {
    // A transfer from Checking to Cash with a payee, so the list has a payee to show in its
    // column.
    TransactionRecord move = Transfer(checking, cash, -7.0, Hours(2026, 12, 7));
    move.payee = L"Myself";
    Add(move, true);
    g_DataManager.Reload(true, false);
    Command(32801);  // Transactions
    ASSERT_EQ(CurrentScreen(), 10);
    platform::test::ClearDrawnTexts();
    // The answer is queued before the tap because the header button pops the New menu, and that
    // menu is answered as it opens.
    platform::test::AnswerPopupMenu(5);  // New > Transfer > Create New
    TapElement(*ScreenOf<TransactionListScreen>(10)->GetHeaderBar()->GetChild(1));
    ASSERT_EQ(CurrentScreen(), kTransferEditScreen);
    EXPECT_TRUE(platform::test::FindDrawnText(L"Previous Similar Transactions"));
    TransactionListGrid& list = ScreenOf<TransferEditScreen>(kTransferEditScreen)->GetSimilarList();
    RECT area = list.bounds;
    list.MapFromPanel(area, false);
    const Texts listed = platform::test::TextsIn(area);
    // Matches whole texts drawn anywhere inside the list's area.
    auto lists = [&listed](const wchar_t* text) { return std::find(listed.begin(), listed.end(), text) != listed.end(); };
    EXPECT_TRUE(lists(L"Payee")) << "the column's header";
    EXPECT_TRUE(lists(L"Myself"));
    // Neither other account's name in brackets may appear: the column holds payees, not the
    // account on the other side.
    EXPECT_FALSE(lists(L"[Cash]"));
    EXPECT_FALSE(lists(L"[Savings]"));
    Command(kCancel);
}

TEST_F(SimilarTransactionsTest, TheHoldMenuCopiesTheHeldEntryIntoTheEntryBeingEdited) {
    Enter(kIncomeExpenseEditScreen, kEntryKindExpense);
    // Queued before the hold, so the question raised by Duplicate is answered yes.
    Answer(IDYES);  // "Copy data from selected past transaction?"
    platform::test::ClearPopupMenus();
    HoldText(L"-30.00 USD", 8);  // Duplicate
    ASSERT_EQ(platform::test::PopupMenus().size(), 1u);
    const auto& items = platform::test::PopupMenus()[0].items;
    ASSERT_EQ(items.size(), 4u);
    // Only the third item, the one the hold picked, may be enabled.
    EXPECT_TRUE(items[0].grayed && items[1].grayed && items[3].grayed) << "New, Edit and Delete act on other screens";
    EXPECT_FALSE(items[2].grayed);

    EXPECT_EQ(CurrentScreen(), kIncomeExpenseEditScreen);
    EXPECT_EQ(Entry()->GetForm().entry.objectId, 0u) << "still a new entry";
    // The held expense's amount is shown without its sign.
    EXPECT_EQ(Entry()->GetForm().ChildText(kFormAmount).GetText(), std::wstring(L"30.00"));
    Command(kSave);
    int copies = 0;
    // Live records of -30 after the save: the original plus the copy make 2.
    for (int i = 0; i < g_DataManager.transactions.GetCount(); ++i)
        if (const TransactionRecord* t = g_DataManager.transactions.GetAt(i); t->objectId && t->amount == -30.0) ++copies;
    EXPECT_EQ(copies, 2);
}

TEST_F(SimilarTransactionsTest, WhileATemplateIsEditedOnlyATapOnAnotherStartsANewEntryFromIt) {
    // Opens Rent for editing as a template.
    Enter(kIncomeExpenseEditScreen, kEntryKindTemplate, templates[0].objectId);
    TransactionListGrid& list = Entry()->GetSimilarList();
    // The activation's own selection of the first row starts nothing.
    EXPECT_EQ(Entry()->GetForm().entry.objectId, templates[0].objectId);
    EXPECT_EQ(Entry()->GetTitle().GetText(), std::wstring(L"Edit Template"));
    Texts listed = ListedAmounts(list);
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, (Texts{L"-12.00 USD", L"-20.00 USD"}));

    // Either template may be selected after the activation. The test taps the row that is not
    // selected, since a tap on the selected row starts nothing.
    const bool gymSelected = list.GetSelectedId() == templates[1].objectId;
    const TransactionRecord& other = templates[gymSelected ? 0 : 1];
    TapText(gymSelected ? L"-12.00 USD" : L"-20.00 USD");
    platform::test::PumpUntilIdle();
    EXPECT_EQ(CurrentScreen(), kIncomeExpenseEditScreen);
    // A new entry, not the template: objectId 0 and the new-expense title.
    EXPECT_EQ(Entry()->GetForm().entry.objectId, 0u);
    EXPECT_EQ(Entry()->GetTitle().GetText(), std::wstring(L"New Expense"));
    Command(kSave);

    // The payee is copied to a wstring before the two lookups that take its c_str().
    const std::wstring payee = other.payee.GetText();
    const std::vector<TransactionRecord> made = StoredWithPayee(payee.c_str(), 0);
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0].amount, other.amount);
    // The new entry takes the current time converted to hours, not the template's date.
    EXPECT_EQ(made[0].date, g_AppContext.DateToHours(CeDateTime::GetCurrentTime()));
    EXPECT_EQ(StoredWithPayee(payee.c_str(), 1).size(), 1u) << "the template stays";
}

TEST_F(SimilarTransactionsTest, ATransferTemplatePickedFromTheListStartsANewTransfer) {
    std::vector<TransactionRecord> transferTemplates;
    for (double amount : {-7.0, -9.0}) {
        // Two transfer templates: -7 on day 1 and -9 on day 2, since only -9 is below -8.
        TransactionRecord t = Transfer(checking, savings, amount, Hours(2026, 11, amount < -8 ? 2 : 1));
        t.templateKind = 1;
        transferTemplates.push_back(Add(t, true));
    }
    g_DataManager.Reload(true, false);
    Enter(kTransferEditScreen, kEntryKindTemplate, transferTemplates[0].objectId);
    auto* screen = ScreenOf<TransferEditScreen>(kTransferEditScreen);
    EXPECT_EQ(screen->GetForm().record.objectId, transferTemplates[0].objectId);
    Texts listed = ListedAmounts(screen->GetSimilarList());
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, (Texts{L"-7.00 USD", L"-9.00 USD"}));

    // As in the expense case, the test taps whichever template is not selected.
    const bool firstSelected = screen->GetSimilarList().GetSelectedId() == transferTemplates[0].objectId;
    TapText(firstSelected ? L"-9.00 USD" : L"-7.00 USD");
    platform::test::PumpUntilIdle();
    EXPECT_EQ(CurrentScreen(), kTransferEditScreen);
    // The form's record became a new transfer, no longer the template.
    EXPECT_EQ(screen->GetForm().record.objectId, 0u);
    EXPECT_EQ(screen->GetTitle().GetText(), std::wstring(L"New Account Transfer"));
    Command(kCancel);
}

}  // namespace

// The only expense of an account deleted, a new expense on the account lists no earlier entry:
// Delete, Duplicate and Info, which act on one, are not offered for the emptied entry the
// deletion leaves in the list until the next reload.
TEST_F(SimilarTransactionsTest, NoButtonsForTheSelectionOnceTheOnlySimilarEntryIsDeleted) {
    Command(32777);  // Home
    // Opens the register of Savings, whose one expense is the -5 Food entry.
    TapText(L"Savings");
    TapText(L"Transactions");
    ASSERT_EQ(CurrentScreen(), 10);
    TapText(L"Food");  // the account's one expense, below the transfer from Checking
    TapElement(*ScreenOf<TransactionListScreen>(10)->GetHeaderBar()->GetChild(2));  // Edit
    ASSERT_EQ(CurrentScreen(), kIncomeExpenseEditScreen);
    // Confirms the entry opened is the -5 expense before it is deleted.
    ASSERT_EQ(Entry()->GetForm().ChildText(kFormAmount).GetText(), std::wstring(L"5.00"));
    // Queued so the next message box, the one Delete raises, is answered yes.
    Answer(IDYES);
    Command(32850);  // Delete
    // After the deletion the register is back on top.
    ASSERT_EQ(CurrentScreen(), 10);

    platform::test::ClearDrawnTexts();
    platform::test::AnswerPopupMenu(1);  // New > Expense > Create New
    TapElement(*ScreenOf<TransactionListScreen>(10)->GetHeaderBar()->GetChild(1));
    ASSERT_EQ(CurrentScreen(), kIncomeExpenseEditScreen);
    // Savings now has no expense, so the list draws no amount.
    EXPECT_EQ(ListedAmounts(Entry()->GetSimilarList()), Texts{});
    EXPECT_FALSE(SelectionButtonsShown());
    Command(kCancel);
}

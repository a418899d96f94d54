// The income and expense entry screen in the started program, entered as the transaction list
// enters it and driven as a user: typing, the calculator, the pickers, the calendar, the tabs
// and the menu bar's commands; then what was stored and shown, also when the storage cannot
// take a save.
#include "data/alert_fixture.h"
#include "lists_fixture.h"
#include "../reports/picker_taps.h"

#include <screens/accounts/AccountEditForm.h>
#include <screens/accounts/AccountEditScreen.h>
#include <screens/accounts/IncomeExpenseEditScreen.h>
#include <screens/accounts/TransferEditScreen.h>

#include <app/MainFrame.h>
#include <app/ScreenIds.h>

#include <context/WriteFailureText.h>

#include <platform/dialog.h>
#include <platform/test/input.h>
#include <platform/test/modal.h>
#include <platform/test/screen.h>
#include <platform/test/store_faults.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

constexpr UINT kSave = 32837;
constexpr UINT kCancel = 32838;
constexpr UINT kDelete = 32850;
// The account picker's hold menu.
constexpr UINT kHoldEdit = 2;
constexpr UINT kHoldDelete = 3;
constexpr UINT kHoldTransfer = 4;

class IncomeExpenseScreenTest : public lists_test::ListsTest {
protected:
    void SetUp() override {
        ListsTest::SetUp();
        ForgetEntryBeingEdited();
        checking = AddAccount(L"Checking");
        food = AddCategory(L"Food");
        salary = AddCategory(L"Salary", kIncomeKind);
        g_DataManager.Reload(true, false);  // the category list in its tree order
        g_DisplayState.SetCurrentAccountId(checking.objectId);
    }
    IncomeExpenseEditScreen* Screen() { return ScreenOf<IncomeExpenseEditScreen>(kIncomeExpenseEditScreen); }
    TransactionForm& Form() { return Screen()->GetForm(); }

    // Enters the screen as the transaction list does for the current transaction.
    void Enter(int code, CEOID transaction = 0) {
        g_DisplayState.currentTransactionId = transaction;
        platform::test::ClearDrawnTexts();
        g_AppContext.GetScreenManager().ShowScreen(kIncomeExpenseEditScreen, ScreenManager::kPush, code, true);
        platform::test::PumpUntilIdle();
    }
    // A tap on a child of the form, then what the pop-ups it opens are to see (queued before).
    void TapField(int child) { TapElement(*Form().GetChild(child)); }
    void QueueTapOn(int child) { TapMiddleOf(*Form().GetChild(child)); }
    // Runs the calculator on the amount: the keys pressed, then a tap outside.
    void CalculateAmount(const std::wstring& keys) { CalculateOn(*Form().GetChild(kFormAmount), keys); }
    // Picks a category from the picker the category arrow opens.
    void PickCategory(const wchar_t* name) {
        QueueTapOn(kFormCategoryButton);
        TapPickerRowWhenShown(kCategoryPickerScreen, name);
        platform::test::PumpUntilIdle();
    }
    // Types the expense the picker's hold tests keep on screen: "Grocer", 12.50, Food.
    void TypeGrocerExpense() {
        TypeText(L"Grocer");
        CalculateAmount(L"12.5");
        PickCategory(L"Food");
    }
    // Opens the account picker from the Account arrow and holds on the row of `name`, choosing
    // `item` of the hold menu that shows.
    void HoldAccountInPicker(const wchar_t* name, UINT item) {
        QueueTapOn(kFormAccountButton);
        HoldTextWhenShown(name, item);
        platform::test::PumpUntilIdle();
    }
    static std::vector<std::wstring> Messages() {
        std::vector<std::wstring> texts;
        for (const auto& box : platform::test::MessageBoxes()) texts.push_back(box.text);
        return texts;
    }
    std::wstring Shown(int child) { return Form().ChildText(child).GetText(); }

    AccountRecord checking;
    CategoryRecord food, salary;
};

TEST_F(IncomeExpenseScreenTest, ANewExpenseTypedAndPickedIsStoredWithItsTotalsAndAlert) {
    // One of the categories a new device starts with, in the middle of the picker's first page.
    const CategoryRecord* fun = nullptr;
    for (int i = 0; i < g_DataManager.categories.GetCount() && !fun; ++i)
        if (CategoryRecord* c = g_DataManager.categories.GetAtStorage(i); c->fullName.IsEqual(L"Entertainment")) fun = c;
    ASSERT_NE(fun, nullptr);
    SaveNewBudget(L"December", Hours(2026, 12, 1), Hours(2026, 12, 31), {Row(fun->storedId, Usd(), 0.0, 10.0)});
    Enter(kEntryKindExpense);
    for (const wchar_t* shown : {L"New Expense", L"Checking", L"USD", L"12/14/26", L"Pending", L"Split", L"Memo"})
        EXPECT_TRUE(platform::test::FindDrawnText(shown)) << std::wstring(shown);

    TypeText(L"Grocer");  // the payee field is in edit mode
    CalculateAmount(L"12.5");
    EXPECT_EQ(Shown(kFormAmount), L"12.50");
    PickCategory(L"Entertainment");
    EXPECT_EQ(Shown(kFormCategory), L"Entertainment");
    Command(kSave);

    const std::vector<TransactionRecord> stored = Stored();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].amount, -12.5);
    EXPECT_EQ(stored[0].categoryId, fun->storedId);
    EXPECT_EQ(std::wstring(stored[0].payee.GetText()), L"Grocer");
    EXPECT_NE(g_DataManager.payees.FindByName(L"Grocer"), nullptr);
    EXPECT_DOUBLE_EQ(g_DataManager.accounts.FindById(checking.objectId)->sumAll, -12.5);
    EXPECT_DOUBLE_EQ(g_DataManager.categories.FindById(fun->objectId)->sumAll, -12.5);
    EXPECT_TRUE(Standing(kBudgetExpenseClass, fun->storedId));
    EXPECT_NE(CurrentScreen(), kIncomeExpenseEditScreen) << "a stored entry goes back";
}

// A second start's New Income and New Expense open the entry on the account shown.
TEST_F(IncomeExpenseScreenTest, ASecondStartsRequestOpensTheEntryOfItsKind) {
    const struct {
        WPARAM request;
        const wchar_t* title;
    } requests[] = {{MainFrame::kRequestIncome, L"New Income"}, {MainFrame::kRequestExpense, L"New Expense"}};
    for (const auto& r : requests) {
        SCOPED_TRACE(std::wstring(r.title));
        Command(32838);  // whatever is open is left first
        platform::test::ClearDrawnTexts();
        SendMessageW(g_MainFrame->GetHandle(), WM_USER, r.request, 0);
        platform::test::PumpUntilIdle();
        EXPECT_EQ(CurrentScreen(), kIncomeExpenseEditScreen);
        EXPECT_EQ(Screen()->GetTitle().GetText(), std::wstring(r.title));
        EXPECT_EQ(Shown(kFormAccount), L"Checking");
        EXPECT_EQ(Shown(kFormCurrency), L"USD");
    }
}

TEST_F(IncomeExpenseScreenTest, ARefusedSaveStaysWithItsMessageAndStoresNothing) {
    Enter(kEntryKindExpense);
    TypeText(L"Grocer");
    CalculateAmount(L"4");
    Answer(IDOK);
    Command(kSave);
    EXPECT_EQ(Messages(), std::vector<std::wstring>{L"Please select a category."});
    EXPECT_EQ(CurrentScreen(), kIncomeExpenseEditScreen);
    EXPECT_TRUE(Stored().empty());
    EXPECT_EQ(g_DataManager.payees.FindByName(L"Grocer"), nullptr);
}

TEST_F(IncomeExpenseScreenTest, AMemoAndAMonthlyRecurrenceFromThePagesAreStoredWithTheEntry) {
    Enter(kEntryKindIncome);
    CalculateAmount(L"900");
    PickCategory(L"Salary");
    TapText(L"Memo");
    TypeText(L"December pay");
    TapText(L"New Income");  // the title tab goes back, keeping the entry
    EXPECT_EQ(CurrentScreen(), kIncomeExpenseEditScreen);
    EXPECT_EQ(Shown(kFormAmount), L"900.00");

    TapText(L"Misc");
    platform::test::AnswerPopupMenu(kRecurMonthly + 1);
    TapText(L"None");
    Command(kSave);  // the page's Save
    EXPECT_EQ(CurrentScreen(), kIncomeExpenseEditScreen);
    Command(kSave);

    const std::vector<TransactionRecord> stored = Stored();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].amount, 900.0);
    EXPECT_EQ(std::wstring(stored[0].memo.GetText()), L"December pay");
    const RecurrenceRecord* series = g_DataManager.recurrences.FindByRecurrenceId(stored[0].recurrenceId);
    ASSERT_NE(series, nullptr);
    EXPECT_EQ(series->period, kRecurMonthly);
}

// Text typed past what a field keeps is not taken: the payee stops at a payee's length, the
// memo at the editor's, and what the fields then show is what is stored.
TEST_F(IncomeExpenseScreenTest, TheEditorTakesNoMoreThanTheFieldKeeps) {
    Enter(kEntryKindExpense);
    // The memo's lines typed with the return key, each break kept as a carriage return and a
    // line feed; its 511th character falls inside a line.
    std::wstring payee, memo, memoKept;
    for (int i = 0; i < 30; ++i) payee += L"Payee " + std::to_wstring(i) + L" ";
    for (int i = 0; i < 60; ++i) {
        memo += L"Memo line " + std::to_wstring(i) + L"\r";
        memoKept += L"Memo line " + std::to_wstring(i) + L"\r\n";
    }
    TypeText(payee);
    EXPECT_EQ(EditorText(), payee.substr(0, kMaxPayeeName));
    CalculateAmount(L"5");
    PickCategory(L"Food");
    const std::wstring shownPayee = Shown(kFormPayee);
    EXPECT_EQ(shownPayee, payee.substr(0, kMaxPayeeName));
    TapText(L"Memo");
    TypeText(memo);
    EXPECT_EQ(EditorText(), memoKept.substr(0, 511));
    Command(kSave);  // the page's Save
    Command(kSave);

    const std::vector<TransactionRecord> stored = Stored();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(std::wstring(stored[0].payee.GetText()), shownPayee);
    EXPECT_EQ(std::wstring(stored[0].memo.GetText()), memoKept.substr(0, 511));
}

// A template started as one stays one across the pages; an entry stays an entry.
TEST_F(IncomeExpenseScreenTest, TheTemplateModeOfTheLoadSurvivesTheReturnFromAPage) {
    for (LONG code : {kEntryKindExpense, kEntryKindExpense | kEntryKindTemplate}) {
        SCOPED_TRACE(code);
        if (code & kEntryKindTemplate) {
            g_MainFrame->NewExpenseTemplate();  // the New menu's expense template
            platform::test::PumpUntilIdle();
            EXPECT_EQ(Shown(kFormRef), L"DEP");
        } else {
            Enter(code);
        }
        CalculateAmount(L"3");
        PickCategory(L"Food");
        TapText(L"Memo");
        TapText(Screen()->GetTitle().GetText());
        Command(kSave);
        const std::vector<TransactionRecord> stored = Stored();
        ASSERT_FALSE(stored.empty());
        EXPECT_EQ(stored.back().templateKind != 0, (code & kEntryKindTemplate) != 0);
        ASSERT_TRUE(g_DataManager.DeleteTransaction(stored.back().objectId, true, true));
    }
}

TEST_F(IncomeExpenseScreenTest, TheDateChangesOnlyWithADayChosenInTheCalendar) {
    Enter(kEntryKindExpense);
    const DWORD today = Form().entry.date;
    QueueTapOn(kFormDate);
    TapOutsideWhenShown();
    platform::test::PumpUntilIdle();
    EXPECT_EQ(Form().entry.date, today);

    QueueTapOn(kFormDate);
    TapTextWhenShown(L"20", 2);
    platform::test::PumpUntilIdle();
    EXPECT_EQ(Shown(kFormDate), L"12/20/26");
}

TEST_F(IncomeExpenseScreenTest, AStoredExpenseOpensForEditingAndIsDeletedAfterYes) {
    TransactionRecord t = Transaction(checking, -20.0, Hours(2026, 12, 3), &food);
    t.payee = L"Baker";
    t = Add(t);
    Enter(0, t.objectId);
    EXPECT_TRUE(platform::test::FindDrawnText(L"Edit Expense"));
    EXPECT_EQ(Shown(kFormAmount), L"20.00");
    EXPECT_EQ(Shown(kFormPayee), L"Baker");

    Answer(IDNO);
    Command(kDelete);
    EXPECT_EQ(Stored().size(), 1u);
    // A delete that cannot be stored keeps the entry, stored and on the screen, and says so.
    platform::test::ClearMessageBoxes();
    platform::test::SetStoreDiskFull(true);
    Answer(IDYES);
    Answer(IDOK);
    Command(kDelete);
    platform::test::SetStoreDiskFull(false);
    EXPECT_EQ(Stored().size(), 1u);
    EXPECT_EQ(CurrentScreen(), kIncomeExpenseEditScreen);
    EXPECT_EQ(Messages().back(), Text(kTextStorageFull));
    Answer(IDYES);
    Command(kDelete);
    EXPECT_TRUE(Stored().empty());
    EXPECT_NE(CurrentScreen(), kIncomeExpenseEditScreen);
}

// A save on a full disk: nothing of it is stored (neither the entry, nor its new payee, nor its
// new series), the message says so, and the entry stays as it was typed, so that the next save
// stores it once.
TEST_F(IncomeExpenseScreenTest, ASaveOnAFullDiskStoresNothingAndKeepsTheEntryAsTyped) {
    Enter(kEntryKindIncome);
    TypeText(L"Employer");
    CalculateAmount(L"900");
    PickCategory(L"Salary");
    TapText(L"Misc");
    platform::test::AnswerPopupMenu(kRecurMonthly + 1);
    TapText(L"None");
    Command(kSave);  // the page's Save
    ASSERT_EQ(CurrentScreen(), kIncomeExpenseEditScreen);

    platform::test::SetStoreDiskFull(true);
    Answer(IDOK);
    Command(kSave);
    platform::test::SetStoreDiskFull(false);
    EXPECT_EQ(Messages(), std::vector<std::wstring>{Text(kTextStorageFull)});
    EXPECT_EQ(CurrentScreen(), kIncomeExpenseEditScreen);
    EXPECT_TRUE(Stored().empty());
    EXPECT_EQ(g_DataManager.payees.FindByName(L"Employer"), nullptr);
    EXPECT_EQ(g_DataManager.recurrences.GetCount(), 0);
    EXPECT_EQ(Shown(kFormPayee), L"Employer");
    EXPECT_EQ(Shown(kFormAmount), L"900.00");

    Command(kSave);
    const std::vector<TransactionRecord> stored = Stored();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].amount, 900.0);
    EXPECT_EQ(stored[0].payeeObjectId, g_DataManager.payees.FindByName(L"Employer")->objectId);
    ASSERT_EQ(g_DataManager.recurrences.GetCount(), 1);
    EXPECT_EQ(stored[0].recurrenceId, g_DataManager.recurrences.GetAt(0)->recurrenceId);
    EXPECT_NE(CurrentScreen(), kIncomeExpenseEditScreen);
}

// A change of a stored expense, its save refused at each of its writes in turn: the stored
// expense stands as it was after every refusal, until a save goes through.
TEST_F(IncomeExpenseScreenTest, AChangeRefusedAtAnyWriteOfItsSaveKeepsTheStoredExpense) {
    TransactionRecord t = Transaction(checking, -20.0, Hours(2026, 12, 3), &food);
    t.payee = L"Baker";
    t = Add(t);
    Enter(0, t.objectId);
    CalculateAmount(L"25");
    const int refused = SaveRefusedAtEachWrite(kIncomeExpenseEditScreen, [&] {
        const std::vector<TransactionRecord> stored = Stored();
        ASSERT_EQ(stored.size(), 1u);
        EXPECT_EQ(stored[0].objectId, t.objectId);
        EXPECT_EQ(stored[0].amount, -20.0);
        EXPECT_EQ(Shown(kFormAmount), L"25.00");
    });
    EXPECT_GT(refused, 1) << "the save writes more than once";
    const std::vector<TransactionRecord> stored = Stored();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].amount, -25.0);
    EXPECT_EQ(std::wstring(stored[0].payee.GetText()), L"Baker");
}

TEST_F(IncomeExpenseScreenTest, ATypedNewCategoryOpensTheEditorAndTheWayBackEmptiesTheField) {
    Enter(kEntryKindExpense);
    CalculateAmount(L"5");
    TapField(kFormCategory);
    TypeText(L"Garden");
    Answer(IDOK);
    Command(kSave);
    EXPECT_EQ(Messages(), std::vector<std::wstring>{L"The category does not exist. Do you want to create a new category?"});
    EXPECT_EQ(CurrentScreen(), kCategoryEditScreen);
    EXPECT_TRUE(Stored().empty());

    g_AppContext.GetScreenManager().ShowScreen(ScreenManager::kNoScreen, ScreenManager::kBack, ScreenManager::kKeepEditorInput,
                                               false);
    platform::test::PumpUntilIdle();
    EXPECT_EQ(CurrentScreen(), kIncomeExpenseEditScreen);
    EXPECT_EQ(Shown(kFormCategory), L"");
    EXPECT_EQ(Shown(kFormAmount), L"5.00") << "the rest of the entry is kept";
}

// Another account deleted from the hold menu of the entry's account picker: the account goes,
// and the expense being typed stays on the screen as it was and is stored as typed.
TEST_F(IncomeExpenseScreenTest, AnAccountDeletedFromTheEntrysPickerLeavesTheTypedEntryAsItWas) {
    const AccountRecord savings = AddAccount(L"Savings");
    g_DataManager.Reload(true, false);
    Enter(kEntryKindExpense);
    TypeGrocerExpense();

    Answer(IDYES);
    HoldAccountInPicker(L"Savings", kHoldDelete);
    EXPECT_EQ(g_DataManager.accounts.FindById(savings.objectId), nullptr);
    ASSERT_EQ(CurrentScreen(), kIncomeExpenseEditScreen);
    EXPECT_EQ(Screen()->GetTitle().GetText(), std::wstring(L"New Expense"));
    ASSERT_EQ(Shown(kFormPayee), L"Grocer");
    EXPECT_EQ(Shown(kFormAmount), L"12.50");
    ASSERT_EQ(Shown(kFormCategory), L"Food");
    EXPECT_EQ(Shown(kFormAccount), L"Checking");

    Command(kSave);
    const std::vector<TransactionRecord> stored = Stored();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].accountObjectId, checking.objectId);
    EXPECT_EQ(stored[0].amount, -12.5);
    EXPECT_EQ(stored[0].categoryId, food.storedId);
    EXPECT_EQ(std::wstring(stored[0].payee.GetText()), L"Grocer");
}

// The entry's own account deleted from its picker: nothing is ever stored into the account that
// is gone; Save asks for an account, and once one is picked the entry is stored as typed.
TEST_F(IncomeExpenseScreenTest, TheEntrysOwnAccountDeletedFromItsPickerIsNeverSavedInto) {
    const AccountRecord savings = AddAccount(L"Savings");
    g_DataManager.Reload(true, false);
    Enter(kEntryKindExpense);
    TypeGrocerExpense();

    Answer(IDYES);
    HoldAccountInPicker(L"Checking", kHoldDelete);
    EXPECT_EQ(g_DataManager.accounts.FindById(checking.objectId), nullptr);
    ASSERT_EQ(CurrentScreen(), kIncomeExpenseEditScreen);
    ASSERT_EQ(Shown(kFormPayee), L"Grocer");
    EXPECT_EQ(Shown(kFormAccount), L"") << "the account is gone";
    platform::test::ClearMessageBoxes();
    Answer(IDOK);
    Command(kSave);
    EXPECT_EQ(Messages(), std::vector<std::wstring>{L"Please select an account."});
    EXPECT_TRUE(Stored().empty());

    QueueTapOn(kFormAccountButton);
    TapPickerRowWhenShown(kAccountPickerScreen, L"Savings");
    platform::test::PumpUntilIdle();
    Command(kSave);
    const std::vector<TransactionRecord> stored = Stored();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].accountObjectId, savings.objectId);
    EXPECT_EQ(stored[0].amount, -12.5);
    EXPECT_EQ(stored[0].categoryId, food.storedId);
}

// Edit from the hold menu of the entry's account picker opens the account editor over the
// entry; saved or cancelled, it goes back to the entry as it was typed, its own account renamed
// there shown under its new name.
TEST_F(IncomeExpenseScreenTest, TheAccountEditorOpenedFromTheEntrysPickerGoesBackToTheTypedEntry) {
    AddAccount(L"Savings");
    g_DataManager.Reload(true, false);
    for (UINT leave : {kSave, kCancel}) {
        SCOPED_TRACE(leave);
        g_DisplayState.SetCurrentAccountId(checking.objectId);  // a hold makes the held account current
        Enter(kEntryKindExpense);
        TypeGrocerExpense();
        HoldAccountInPicker(L"Savings", kHoldEdit);
        ASSERT_EQ(CurrentScreen(), kAccountEditScreen);
        Command(leave);
        ASSERT_EQ(CurrentScreen(), kIncomeExpenseEditScreen);
        EXPECT_EQ(Shown(kFormPayee), L"Grocer");
        EXPECT_EQ(Shown(kFormAmount), L"12.50");
        EXPECT_EQ(Shown(kFormCategory), L"Food");
        EXPECT_EQ(Shown(kFormAccount), L"Checking");
        Command(kCancel);
    }

    g_DisplayState.SetCurrentAccountId(checking.objectId);
    Enter(kEntryKindExpense);
    TypeGrocerExpense();
    HoldAccountInPicker(L"Checking", kHoldEdit);
    ASSERT_EQ(CurrentScreen(), kAccountEditScreen);
    TapElement(*ScreenOf<AccountEditScreen>(kAccountEditScreen)->GetForm()->GetChild(AccountEditForm::kName));
    TypeText(L" Main");
    Command(kSave);
    ASSERT_EQ(CurrentScreen(), kIncomeExpenseEditScreen);
    EXPECT_EQ(Shown(kFormAccount), L"Checking Main");
    EXPECT_EQ(Shown(kFormAmount), L"12.50");
    Command(kSave);
    const std::vector<TransactionRecord> stored = Stored();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].accountObjectId, checking.objectId);
}

// A transfer started from the hold menu of the entry's account picker, over a new expense and
// over a stored one being changed, then cancelled or saved: the transfer screen starts a new
// transfer from the held account, and back on the entry what was typed is there and its Save
// stores it, beside the transfer.
TEST_F(IncomeExpenseScreenTest, ATransferStartedFromTheEntrysPickerLeavesTheTypedEntryAsItWas) {
    AddAccount(L"Savings");
    const CategoryRecord household = AddCategory(L"Household");
    g_DataManager.Reload(true, false);
    const struct {
        bool storedExpense;
        bool saveTransfer;
    } cases[] = {{false, false}, {false, true}, {true, false}, {true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "stored " << c.storedExpense << ", transfer saved " << c.saveTransfer);
        for (const TransactionRecord& t : Stored()) g_DataManager.DeleteTransaction(t.objectId, true, true);
        ASSERT_TRUE(Stored().empty());
        g_DisplayState.SetCurrentAccountId(checking.objectId);  // a hold makes the held account current
        if (c.storedExpense) {
            TransactionRecord t = Transaction(checking, -20.0, Hours(2026, 12, 3), &household);
            t.payee = L"Baker";
            Enter(0, Add(t).objectId);
        } else {
            Enter(kEntryKindExpense);
        }
        const std::wstring title = Screen()->GetTitle().GetText();
        TypeGrocerExpense();
        TapText(L"Memo");
        TypeText(L"Weekly shop");
        TapText(title);
        // Typed into the payee field the entry opens in, after the stored payee.
        const std::wstring payee = Shown(kFormPayee);
        EXPECT_NE(payee.find(L"Grocer"), std::wstring::npos);

        HoldAccountInPicker(L"Savings", kHoldTransfer);
        ASSERT_EQ(CurrentScreen(), kTransferEditScreen);
        TransferForm& transfer = ScreenOf<TransferEditScreen>(kTransferEditScreen)->GetForm();
        EXPECT_EQ(std::wstring(transfer.ChildText(kTransferFrom).GetText()), L"Savings");
        EXPECT_EQ(std::wstring(transfer.ChildText(kTransferAmount).GetText()), L"0.00");
        if (c.saveTransfer) {
            TapMiddleOf(*transfer.GetChild(kTransferToArrow));
            TapPickerRowWhenShown(kAccountPickerScreen, L"Checking");
            platform::test::PumpUntilIdle();
            TapMiddleOf(*transfer.GetChild(kTransferAmount));
            CalculatorKeysWhenShown(L"250");
            platform::test::PumpUntilIdle();
            Command(kSave);
        } else {
            Command(kCancel);
        }

        ASSERT_EQ(CurrentScreen(), kIncomeExpenseEditScreen);
        EXPECT_EQ(Screen()->GetTitle().GetText(), title);
        ASSERT_EQ(Shown(kFormPayee), payee);
        EXPECT_EQ(Shown(kFormAmount), L"12.50");
        EXPECT_EQ(Shown(kFormCategory), L"Food");
        EXPECT_EQ(Shown(kFormAccount), L"Checking");
        Command(kSave);
        EXPECT_NE(CurrentScreen(), kIncomeExpenseEditScreen);

        // A changed expense is stored anew in place of the old one.
        const std::vector<TransactionRecord> stored = Stored();
        ASSERT_EQ(stored.size(), c.saveTransfer ? 3u : 1u);
        int expenses = 0;
        for (const TransactionRecord& t : stored) {
            if (t.partnerObjectId != 0) {
                EXPECT_DOUBLE_EQ(std::abs(t.amount), 250.0);
                EXPECT_TRUE(t.memo.IsEmpty()) << "the transfer has a memo of its own";
                continue;
            }
            ++expenses;
            EXPECT_EQ(t.accountObjectId, checking.objectId);
            EXPECT_EQ(t.amount, -12.5);
            EXPECT_EQ(t.categoryId, food.storedId);
            EXPECT_EQ(std::wstring(t.payee.GetText()), payee);
            EXPECT_EQ(std::wstring(t.memo.GetText()), L"Weekly shop");
        }
        EXPECT_EQ(expenses, 1);
    }
}

}  // namespace

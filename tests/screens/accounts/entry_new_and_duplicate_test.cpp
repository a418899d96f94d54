// New and Duplicate on the way into the income and expense entry and on it, driven as a user
// from the register: what is saved is the entry the screen shows, of the kind it shows, the
// entries the user did not touch stay as they were, and a copy of an entry goes on in its
// source's recurrence instead of starting a second one.
#include "lists_fixture.h"
#include "../reports/picker_taps.h"

#include <screens/accounts/IncomeExpenseEditScreen.h>

#include <app/MainFrame.h>
#include <app/ScreenIds.h>

#include <platform/dialog.h>
#include <platform/test/clock.h>
#include <platform/test/input.h>
#include <platform/test/modal.h>

#include <algorithm>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

namespace {

constexpr UINT kNew = 32823;
constexpr UINT kSave = 32837;
constexpr UINT kCancel = 32838;
constexpr UINT kDuplicate = 32851;
constexpr UINT kIncomeFromTemplate = 32876;
// The register's header buttons.
constexpr int kNewButton = 1;
constexpr int kEditButton = 2;
constexpr int kDuplicateButton = 4;
// Items of the register's New menu.
constexpr UINT kNewExpenseItem = 1;
constexpr UINT kNewIncomeItem = 3;

class EntryNewAndDuplicateTest : public lists_test::ListsTest {
protected:
    void SetUp() override {
        ListsTest::SetUp();
        ForgetEntryBeingEdited();
        checking = AddAccount(L"Checking");
        // Within the picker's first page of all categories.
        dining = AddCategory(L"Dining");
        salary = AddCategory(L"Salary", kIncomeKind);
        bonus = AddCategory(L"Bonus", kIncomeKind);
        // Newest first in the register and in the similar transactions: Grocer, then Baker.
        grocer = AddWithPayee(Transaction(checking, -30.0, Hours(2026, 12, 5), &dining), L"Grocer");
        baker = AddWithPayee(Transaction(checking, -20.0, Hours(2026, 12, 3), &dining), L"Baker");
        g_DataManager.Reload(true, false);
    }
    static TransactionRecord AddWithPayee(TransactionRecord t, const wchar_t* payee) {
        t.payee = payee;
        return Add(t);
    }
    // A split income of 60 Salary and 40 Bonus, as a template or a transaction.
    TransactionRecord AddSplitIncome(const wchar_t* payee, DWORD date, SHORT templateKind) {
        TransactionRecord t = Transaction(checking, 100.0, date);
        t.payee = payee;
        t.templateKind = templateKind;
        t.hasSplits = 2;
        const TransactionRecord stored = Add(t);
        SplitTable rows;
        SplitRecord row;
        for (const auto& [order, category, amount] :
             {std::tuple{1u, salary.storedId, 60.0}, {2u, bonus.storedId, 40.0}}) {
            row.order = order;
            row.categoryId = category;
            row.amount = amount;
            rows.Add(row, true);
        }
        rows.SetTransactionId(stored.storedId);
        EXPECT_TRUE(g_DataManager.SaveSplits(rows, true));
        g_DataManager.Reload(true, false);
        return stored;
    }

    static void NewFromRegister(UINT item) {
        platform::test::AnswerPopupMenu(item);
        TapRegisterButton(kNewButton);
        ASSERT_EQ(CurrentScreen(), kIncomeExpenseEditScreen);
    }
    static TransactionForm& Form() { return ScreenOf<IncomeExpenseEditScreen>(kIncomeExpenseEditScreen)->GetForm(); }
    static std::wstring Shown(int child) { return Form().ChildText(child).GetText(); }
    static void PickOn(int button, int picker, const wchar_t* row) {
        TapMiddleOf(*Form().GetChild(button));
        TapPickerRowWhenShown(picker, row);
        platform::test::PumpUntilIdle();
    }
    // The live entries (templates apart) with that payee.
    static std::vector<TransactionRecord> WithPayee(const wchar_t* payee) {
        std::vector<TransactionRecord> found;
        for (const TransactionRecord& t : Stored())
            if (t.templateKind == 0 && t.payee.IsEqual(payee)) found.push_back(t);
        return found;
    }
    // The live entries that were not among `earlier`.
    static std::vector<TransactionRecord> AddedSince(const std::vector<TransactionRecord>& earlier) {
        std::vector<TransactionRecord> added;
        for (const TransactionRecord& t : Stored()) {
            auto same = [&t](const TransactionRecord& e) { return e.objectId == t.objectId; };
            if (std::none_of(earlier.begin(), earlier.end(), same)) added.push_back(t);
        }
        return added;
    }
    double Balance() const { return g_DataManager.accounts.FindById(checking.objectId)->sumAll; }

    AccountRecord checking;
    CategoryRecord dining, salary, bonus;
    TransactionRecord grocer, baker;
};

TEST_F(EntryNewAndDuplicateTest, NewWhileEditingSavesANewEntryAndLeavesEveryStoredOneAlone) {
    OpenRegister(L"Checking");
    TapText(L"Baker");  // the second row
    TapRegisterButton(kEditButton);
    ASSERT_EQ(Form().entry.objectId, baker.objectId);

    Command(kNew);
    EXPECT_EQ(Form().entry.objectId, 0u);
    EXPECT_EQ(Shown(kFormPayee), L"");
    TypeText(L"Florist");  // the payee field is in edit mode
    PickOn(kFormAccountButton, kAccountPickerScreen, L"Checking");
    CalculateOn(*Form().GetChild(kFormAmount), L"7");
    PickOn(kFormCategoryButton, kCategoryPickerScreen, L"Dining");
    Command(kSave);

    for (const TransactionRecord& kept : {grocer, baker}) {
        const std::vector<TransactionRecord> stored = WithPayee(kept.payee.GetText());
        ASSERT_EQ(stored.size(), 1u) << std::wstring(kept.payee.GetText());
        EXPECT_EQ(stored[0].objectId, kept.objectId);
        EXPECT_EQ(stored[0].amount, kept.amount);
    }
    const std::vector<TransactionRecord> added = WithPayee(L"Florist");
    ASSERT_EQ(added.size(), 1u);
    EXPECT_EQ(added[0].amount, -7.0);
    EXPECT_DOUBLE_EQ(Balance(), -57.0);
}

TEST_F(EntryNewAndDuplicateTest, DuplicateCopiesTheSimilarTransactionTheUserSelected) {
    OpenRegister(L"Checking");
    NewFromRegister(kNewExpenseItem);
    TapText(L"-20.00 USD");  // Baker, below Grocer in the similar transactions
    Answer(IDYES);           // "Copy data from selected past transaction?"
    Command(kDuplicate);
    EXPECT_EQ(Shown(kFormPayee), L"Baker");
    EXPECT_EQ(Shown(kFormAmount), L"20.00");
    Command(kSave);

    EXPECT_EQ(WithPayee(L"Baker").size(), 2u);
    EXPECT_EQ(WithPayee(L"Grocer").size(), 1u);
    EXPECT_DOUBLE_EQ(Balance(), -70.0);
}

// Back from a page, or laid out again, the entry screen keeps what the user did on it: the
// entry, the typed payee and the earlier transaction selected, which Duplicate then copies.
TEST_F(EntryNewAndDuplicateTest, APageVisitOrARelayoutKeepsTheEntryAndTheSelection) {
    const struct {
        const char* way;
        std::function<void()> awayAndBack;
    } ways[] = {
        {"the Memo page and its title tab",
         [] {
             TapText(L"Memo");
             TypeText(L"for the party");
             TapText(L"New Expense");
         }},
        {"a relayout", [] { g_MainFrame->RelayoutCurrentScreen(); }},
    };
    for (const auto& w : ways) {
        SCOPED_TRACE(w.way);
        OpenRegister(L"Checking");
        NewFromRegister(kNewExpenseItem);
        TypeText(L"Cook");       // the payee field is in edit mode
        TapText(L"-20.00 USD");  // Baker, below Grocer in the similar transactions
        w.awayAndBack();
        platform::test::PumpUntilIdle();
        ASSERT_EQ(CurrentScreen(), kIncomeExpenseEditScreen);
        EXPECT_EQ(Form().entry.objectId, 0u);
        EXPECT_EQ(Shown(kFormPayee), L"Cook");

        Answer(IDYES);
        Command(kDuplicate);
        EXPECT_EQ(Shown(kFormPayee), L"Baker");
        Command(kCancel);
    }
    EXPECT_EQ(Stored().size(), 2u) << "nothing stored";
}

// Whichever way a split income comes about, it is stored as an income: the balance rises.
TEST_F(EntryNewAndDuplicateTest, ASplitIncomeIsStoredAsAnIncomeOnEveryWayToIt) {
    const TransactionRecord payroll = AddSplitIncome(L"Payroll", Hours(2026, 12, 2), 0);
    AddSplitIncome(L"Payroll template", Hours(2026, 11, 1), 1);
    const struct {
        const char* way;
        double added;
        std::function<void()> enter;
    } ways[] = {
        {"Duplicate in the register", 100.0,
         [] {
             OpenRegister(L"Checking");
             TapText(L"Payroll");
             TapRegisterButton(kDuplicateButton);
         }},
        {"an income template picked", 100.0,
         [] {
             Command(kIncomeFromTemplate);
             TapText(L"100.00 USD");
         }},
        {"New Income with split rows", 50.0,
         [] {
             OpenRegister(L"Checking");
             NewFromRegister(kNewIncomeItem);
             TapText(L"Split");
             AddSplitRow(L"Salary", L"30");
             AddSplitRow(L"Bonus", L"20");
             Command(kSave);  // the page's
         }},
        {"New on the entry of an income, with split rows", 50.0,
         [&payroll] {
             OpenRegister(L"Checking");
             TapText(L"Payroll");
             TapRegisterButton(kEditButton);
             ASSERT_EQ(Form().entry.objectId, payroll.objectId);
             Command(kNew);
             PickOn(kFormAccountButton, kAccountPickerScreen, L"Checking");
             TapText(L"Split");
             AddSplitRow(L"Salary", L"30");
             AddSplitRow(L"Bonus", L"20");
             Command(kSave);  // the page's
         }},
    };
    for (const auto& w : ways) {
        SCOPED_TRACE(w.way);
        const double before = Balance();
        const std::vector<TransactionRecord> earlier = Stored();
        w.enter();
        ASSERT_EQ(CurrentScreen(), kIncomeExpenseEditScreen);
        EXPECT_EQ(Form().entry.objectId, 0u);
        Command(kSave);
        const std::vector<TransactionRecord> added = AddedSince(earlier);
        ASSERT_EQ(added.size(), 1u);
        EXPECT_EQ(added[0].amount, w.added);
        EXPECT_DOUBLE_EQ(Balance(), before + w.added);
        SplitTable rows;
        g_DataManager.allSplits.CollectForTransaction(added[0].storedId, rows);
        EXPECT_DOUBLE_EQ(rows.SumAmounts(), w.added) << "the rows add up to the income";
        ASSERT_TRUE(g_DataManager.DeleteTransaction(added[0].objectId, true, true));
    }
}

// A copy of a monthly entry goes on in the entry's recurrence: no second recurrence is written,
// and a copy dated as its source adds nothing to the months to come.
TEST_F(EntryNewAndDuplicateTest, ACopyOfARecurringEntryKeepsItsSourcesRecurrence) {
    RecurrenceRecord monthly;
    monthly.period = kRecurMonthly;
    ASSERT_TRUE(g_DataManager.AddRecurrence(monthly, 0, true));
    TransactionRecord rent = Transaction(checking, -500.0, Hours(2026, 12, 1), &dining);
    rent.recurrenceId = monthly.recurrenceId;
    rent = AddWithPayee(rent, L"Landlord");
    g_DataManager.Reload(true, false);
    const struct {
        const char* way;
        DWORD copyDate;
        std::function<void()> copy;
    } ways[] = {
        {"Duplicate on the entry screen", Hours(2026, 12, 1),
         [] {
             NewFromRegister(kNewExpenseItem);
             TapText(L"-500.00 USD");  // the third similar transaction
             Answer(IDYES);
             Command(kDuplicate);
         }},
        {"Duplicate in the register", g_AppContext.DateToHours(CeDateTime::GetCurrentTime()),
         [] {
             TapText(L"Landlord");
             TapRegisterButton(kDuplicateButton);
         }},
    };
    for (const auto& w : ways) {
        SCOPED_TRACE(w.way);
        OpenRegister(L"Checking");
        const int recurrences = g_DataManager.recurrences.GetCount();
        const std::vector<TransactionRecord> earlier = Stored();
        w.copy();
        ASSERT_EQ(CurrentScreen(), kIncomeExpenseEditScreen);
        Command(kSave);

        const std::vector<TransactionRecord> added = AddedSince(earlier);
        ASSERT_EQ(added.size(), 1u);
        EXPECT_EQ(added[0].payee.GetText(), std::wstring(L"Landlord"));
        EXPECT_EQ(added[0].date, w.copyDate);
        EXPECT_EQ(added[0].recurrenceId, rent.recurrenceId);
        EXPECT_EQ(g_DataManager.recurrences.GetCount(), recurrences) << "no second recurrence";
        const RecurrenceRecord* series = g_DataManager.recurrences.FindByRecurrenceId(rent.recurrenceId);
        ASSERT_NE(series, nullptr);
        EXPECT_EQ(series->period, kRecurMonthly);
        if (w.copyDate == rent.date) {
            // A month on, the recurring run books January once.
            platform::test::SetLocalTime(2027, 1, 2, 10);
            SendMessageW(g_MainFrame->GetHandle(), WM_USER, MainFrame::kRequestRecurringRun, 0);
            platform::test::PumpUntilIdle();
            platform::test::SetLocalTime(2026, 12, 14, 10);
            int january = 0;
            for (const TransactionRecord& t : WithPayee(L"Landlord")) january += t.date >= Hours(2027, 1, 1) ? 1 : 0;
            EXPECT_EQ(january, 1);
        }
        for (const TransactionRecord& t : AddedSince(earlier))
            ASSERT_TRUE(g_DataManager.DeleteTransaction(t.objectId, true, true));
    }
}

}  // namespace

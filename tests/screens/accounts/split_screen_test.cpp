// The Split page in the started program, opened from the expense entry and driven as a user:
// rows added through the blank row with the category picker and the calculator, refused while
// a row lacks its category, the split entry stored with the expense's sign, and a calculator
// that keeps no cell of the page once its run has ended or the page has made its cells anew
// (these run in the sanitizer build too, where a write into a cell that is gone faults). Split
// entries made, opened again, edited and saved untouched from the register: the page shows the
// rows as they were entered, the store gives them and the entry the entry's sign, and a total of
// zero or less is refused as any amount is.
#include "lists_fixture.h"
#include "../reports/picker_taps.h"

#include <screens/accounts/EntryState.h>

#include <screens/accounts/IncomeExpenseEditScreen.h>
#include <screens/accounts/SplitScreen.h>

#include <app/MainFrame.h>
#include <app/ScreenIds.h>

#include <platform/dialog.h>
#include <platform/test/input.h>
#include <platform/test/modal.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr UINT kSave = 32837;
constexpr UINT kCancel = 32838;
// The register's header buttons, and the items of its New menu.
constexpr int kNewButton = 1;
constexpr int kEditButton = 2;
constexpr UINT kNewExpenseItem = 1;
constexpr UINT kNewIncomeItem = 3;

class SplitScreenTest : public lists_test::ListsTest {
protected:
    void SetUp() override {
        ListsTest::SetUp();
        ForgetEntryBeingEdited();
        checking = AddAccount(L"Checking");
        for (const wchar_t* name : {L"Books", L"Cinema", L"Coffee"}) AddCategory(name);
        g_DataManager.Reload(true, false);
        g_DisplayState.SetCurrentAccountId(checking.objectId);
        g_AppContext.GetScreenManager().ShowScreen(kIncomeExpenseEditScreen, ScreenManager::kPush, 8, true);
        platform::test::PumpUntilIdle();
        TapText(L"Split");
    }
    SplitRowsGrid& Grid() { return ScreenOf<SplitScreen>(kSplitPageScreen)->GetGrid(); }
    TransactionForm& Form() { return ScreenOf<IncomeExpenseEditScreen>(kIncomeExpenseEditScreen)->GetForm(); }
    // The amounts of the rows, and what the page shows in the amount column.
    std::vector<double> Amounts() {
        std::vector<double> amounts;
        for (int i = 0; i < Grid().Rows().GetCount(); ++i) amounts.push_back(Grid().Rows().GetAt(i)->amount);
        return amounts;
    }
    std::vector<std::wstring> ShownAmounts() {
        std::vector<std::wstring> shown;
        for (int row = Grid().headerRows; row < Grid().firstFooterRow; ++row)
            if (const CeElement* cell = Grid().GetCell(row, SplitRowsGrid::kAmountColumn); !cell->text.IsEmpty())
                shown.push_back(cell->text.GetText());
        return shown;
    }

    AccountRecord checking;
};

TEST_F(SplitScreenTest, ThreeRowsBecomeAnExpenseOfTheirTotalStoredNegative) {
    ASSERT_EQ(CurrentScreen(), kSplitPageScreen);
    AddSplitRow(L"Books", L"10");
    AddSplitRow(L"Cinema", L"15");
    AddSplitRow(L"Coffee", L"5");
    ASSERT_EQ(Grid().Rows().GetCount(), 3);
    Command(kSave);  // the page's
    ASSERT_EQ(CurrentScreen(), kIncomeExpenseEditScreen);
    EXPECT_EQ(std::wstring(Form().ChildText(kFormAmount).GetText()), L"30.00");
    EXPECT_EQ(std::wstring(Form().ChildText(kFormCategory).GetText()), L"-- split --");

    Command(kSave);  // the entry's
    const TransactionRecord* stored = nullptr;
    for (int i = 0; i < g_DataManager.transactions.GetCount(); ++i)
        if (const TransactionRecord* t = g_DataManager.transactions.GetAt(i); t->objectId) stored = t;
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->amount, -30.0);
    EXPECT_EQ(stored->hasSplits, 3u);
    SplitTable rows;
    g_DataManager.allSplits.CollectForTransaction(stored->storedId, rows);
    ASSERT_EQ(rows.GetCount(), 3);
    EXPECT_DOUBLE_EQ(rows.SumAmounts(), -30.0);
    EXPECT_DOUBLE_EQ(g_DataManager.accounts.FindById(checking.objectId)->sumAll, -30.0);
}

TEST_F(SplitScreenTest, ARowWithoutCategoryIsRefusedUntilItHasOne) {
    const int blank = Grid().Rows().GetCount();
    QueueTapOnSplitCell(blank, SplitRowsGrid::kAmountColumn);
    CalculatorKeysWhenShown(L"7");
    platform::test::PumpUntilIdle();
    ASSERT_EQ(Grid().Rows().GetCount(), 1);
    Answer(IDOK);
    Command(kSave);
    ASSERT_EQ(platform::test::MessageBoxes().size(), 1u);
    EXPECT_EQ(platform::test::MessageBoxes()[0].text, L"Please fill all split rows.");
    EXPECT_EQ(CurrentScreen(), kSplitPageScreen);

    QueueTapOnSplitCell(0, SplitRowsGrid::kArrowColumn);
    TapPickerRowWhenShown(kCategoryPickerScreen, L"Books");
    platform::test::PumpUntilIdle();
    platform::test::ClearMessageBoxes();
    Command(kSave);
    EXPECT_TRUE(platform::test::MessageBoxes().empty());
    EXPECT_EQ(CurrentScreen(), kIncomeExpenseEditScreen);
    EXPECT_EQ(g_DataManager.editSplits.GetCount(), 1);
}

// The calculator opened on its own (command 32779) after the page was left and shown again
// has no field: its keys change no row and no cell.
TEST_F(SplitScreenTest, ACalculatorOpenedOnItsOwnLaterWritesIntoNoCell) {
    AddSplitRow(L"Books", L"10");
    AddSplitRow(L"Cinema", L"15");
    Command(kSave);  // the page's: the rows go to the entry
    ASSERT_EQ(CurrentScreen(), kIncomeExpenseEditScreen);
    TapText(L"Split");  // the page again, its cells made anew
    ASSERT_EQ(CurrentScreen(), kSplitPageScreen);
    ASSERT_EQ(Amounts(), (std::vector<double>{10.0, 15.0}));

    CalculatorKeysWhenShown(L"5");
    Command(32779);
    EXPECT_EQ(Amounts(), (std::vector<double>{10.0, 15.0}));
    EXPECT_EQ(ShownAmounts(), (std::vector<std::wstring>{L"10.00", L"15.00"}));
}

// The page laid out anew while the calculator runs on a row's amount (the device turned) ends
// the run: the row keeps its amount, and no key reaches the cell that is gone.
TEST_F(SplitScreenTest, ALayoutDuringACalculationEndsItAndKeepsTheRow) {
    AddSplitRow(L"Books", L"10");
    AddSplitRow(L"Cinema", L"15");
    QueueTapOnSplitCell(1, SplitRowsGrid::kAmountColumn);
    platform::test::Call([] {
        g_MainFrame->RelayoutCurrentScreen();
        // Were the run still on, a key is pressed and a tap outside ends it.
        if (g_CalculatorPopup->GetPanel(0)->IsModalLoopRunning()) CalculatorKeysWhenShown(L"5");
    });
    platform::test::PumpUntilIdle();
    EXPECT_FALSE(g_CalculatorPopup->GetPanel(0)->IsPopupActive());
    EXPECT_EQ(CurrentScreen(), kSplitPageScreen);
    EXPECT_EQ(Amounts(), (std::vector<double>{10.0, 15.0}));
}

// A row as the user enters it on the split page: an expense's rows positive, a refund within
// it negative.
struct EnteredRow {
    const wchar_t* category;
    double entered;
};

// A split entry as stored: its amount and rows, compared to the bit.
struct StoredSplit {
    double amount = 0.0;
    std::vector<SplitRecord> rows;

    bool operator==(const StoredSplit& other) const {
        auto same = [](double a, double b) {
            return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
        };
        if (!same(amount, other.amount) || rows.size() != other.rows.size()) return false;
        for (size_t i = 0; i < rows.size(); ++i)
            if (!same(rows[i].amount, other.rows[i].amount) || rows[i].categoryId != other.rows[i].categoryId ||
                rows[i].order != other.rows[i].order)
                return false;
        return true;
    }
};

void PrintTo(const StoredSplit& split, std::ostream* out) {
    *out << "amount " << split.amount << ", rows";
    for (const SplitRecord& row : split.rows)
        *out << " (" << row.order << ": category " << row.categoryId << ", " << row.amount << ")";
}

class SplitEntriesTest : public lists_test::ListsTest {
protected:
    void SetUp() override {
        ListsTest::SetUp();
        ForgetEntryBeingEdited();
        checking = AddAccount(L"Checking");
        for (const wchar_t* name : {L"Bus", L"Air", L"Cabin"}) AddCategory(name);
        for (const wchar_t* name : {L"Salary", L"Bonus"}) AddCategory(name, kIncomeKind);
        g_DataManager.Reload(true, false);
    }
    static SplitRowsGrid& Grid() { return ScreenOf<SplitScreen>(kSplitPageScreen)->GetGrid(); }
    static std::wstring Shown(int child) {
        return ScreenOf<IncomeExpenseEditScreen>(kIncomeExpenseEditScreen)->GetForm().ChildText(child).GetText();
    }
    // What the page shows in its amount column, row by row.
    static std::vector<std::wstring> ShownRows() {
        std::vector<std::wstring> shown;
        for (int row = Grid().headerRows; row < Grid().firstFooterRow; ++row)
            if (const CeElement* cell = Grid().GetCell(row, SplitRowsGrid::kAmountColumn); !cell->text.IsEmpty())
                shown.push_back(cell->text.GetText());
        return shown;
    }
    // The calculator's keys for an amount: its digits, then the sign key for one below zero.
    static std::wstring Keys(double amount) {
        return std::to_wstring(static_cast<int>(std::abs(amount))) + (amount < 0 ? L"-" : L"");
    }
    static DWORD CategoryId(const wchar_t* name) {
        const CategoryRecord* category = g_DataManager.categories.FindByFullName(name);
        EXPECT_NE(category, nullptr);
        return category ? category->storedId : 0;
    }
    // A split entry as it must be stored: its amount, and its rows by category name in order.
    static StoredSplit Split(double amount, std::initializer_list<std::pair<const wchar_t*, double>> rows) {
        StoredSplit split{amount, {}};
        for (const auto& [category, rowAmount] : rows) {
            SplitRecord& row = split.rows.emplace_back();
            row.order = static_cast<DWORD>(split.rows.size());
            row.categoryId = CategoryId(category);
            row.amount = rowAmount;
        }
        return split;
    }
    // The live entry with that payee, as stored.
    static StoredSplit StoredEntry(const wchar_t* payee) {
        StoredSplit found;
        int entries = 0;
        for (const TransactionRecord& t : Stored()) {
            if (!t.payee.IsEqual(payee)) continue;
            ++entries;
            found.amount = t.amount;
            SplitTable rows;
            g_DataManager.allSplits.CollectForTransaction(t.storedId, rows);
            EXPECT_EQ(t.hasSplits, static_cast<DWORD>(rows.GetCount()));
            for (int i = 0; i < rows.GetCount(); ++i) found.rows.push_back(*rows.GetAt(i));
        }
        EXPECT_EQ(entries, 1);
        return found;
    }
    double Balance() const { return g_DataManager.accounts.FindById(checking.objectId)->sumAll; }
    // From the register, the entry of that payee selected (a tap on the row selected already
    // would show its details) and opened for editing.
    static void OpenAgain(const wchar_t* payee) {
        OpenRegister(L"Checking");
        const TransactionRecord* selected = g_DataManager.transactions.FindById(g_DisplayState.currentTransactionId);
        if (!selected || !selected->payee.IsEqual(payee)) TapText(payee);
        TapRegisterButton(kEditButton);
        ASSERT_EQ(CurrentScreen(), kIncomeExpenseEditScreen);
    }
    // A new entry from the register's New menu with that payee, its rows added on the split
    // page, which is left with its Save.
    static void NewSplitEntry(UINT newItem, const wchar_t* payee, const std::vector<EnteredRow>& rows) {
        OpenRegister(L"Checking");
        platform::test::AnswerPopupMenu(newItem);
        TapRegisterButton(kNewButton);
        ASSERT_EQ(CurrentScreen(), kIncomeExpenseEditScreen);
        TypeText(payee);  // the payee field opens for typing
        TapText(L"Split");
        for (const EnteredRow& row : rows) AddSplitRow(row.category, Keys(row.entered));
        Command(kSave);  // the page's
        ASSERT_EQ(CurrentScreen(), kIncomeExpenseEditScreen);
    }

    AccountRecord checking;
};

// An expense's rows are entered and shown positive (a refund within it negative) and stored
// negative; an income's are entered, shown and stored as they are. Each entry is opened again
// and saved untouched, from the entry and after a look at its page, and then with one row
// changed: the page and the entry show the numbers entered, and the rows stored keep the sense
// of their entry.
TEST_F(SplitEntriesTest, RowsShowAsEnteredAndAreStoredWithTheEntrysSign) {
    using Texts = std::vector<std::wstring>;
    const struct Case {
        const char* name;
        const wchar_t* payee;
        // The register's New menu item; 0 for an entry written straight into the data as the
        // previous version stored it after an edit that turned the untouched row into a refund.
        UINT newItem;
        std::vector<EnteredRow> entered;
        StoredSplit stored;
        const wchar_t* total;
        Texts rows;
        // The row changed on the calculator, its new amount, and what then shows and is stored.
        int edited;
        double changed;
        StoredSplit storedChanged;
        const wchar_t* totalChanged;
        Texts rowsChanged;
    } cases[] = {
        {"expense", L"Commute", kNewExpenseItem, {{L"Bus", 10}, {L"Air", 5}},
         Split(-15, {{L"Bus", -10}, {L"Air", -5}}), L"15.00", {L"10.00", L"5.00"},
         0, 20, Split(-25, {{L"Bus", -20}, {L"Air", -5}}), L"25.00", {L"20.00", L"5.00"}},
        {"expense with a refund row", L"Journey", kNewExpenseItem, {{L"Bus", 40}, {L"Cabin", -15}, {L"Air", 5}},
         Split(-30, {{L"Bus", -40}, {L"Cabin", 15}, {L"Air", -5}}), L"30.00", {L"40.00", L"-15.00", L"5.00"},
         2, 10, Split(-35, {{L"Bus", -40}, {L"Cabin", 15}, {L"Air", -10}}), L"35.00", {L"40.00", L"-15.00", L"10.00"}},
        {"income", L"Payroll", kNewIncomeItem, {{L"Salary", 30}, {L"Bonus", 20}},
         Split(50, {{L"Salary", 30}, {L"Bonus", 20}}), L"50.00", {L"30.00", L"20.00"},
         1, 25, Split(55, {{L"Salary", 30}, {L"Bonus", 25}}), L"55.00", {L"30.00", L"25.00"}},
        {"expense stored by the previous version", L"Holiday", 0, {},
         Split(-15, {{L"Bus", -20}, {L"Air", 5}}), L"15.00", {L"20.00", L"-5.00"},
         1, 5, Split(-25, {{L"Bus", -20}, {L"Air", -5}}), L"25.00", {L"20.00", L"5.00"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const double before = Balance();
        if (c.newItem != 0) {
            NewSplitEntry(c.newItem, c.payee, c.entered);
            EXPECT_EQ(Shown(kFormAmount), c.total);
            Command(kSave);  // the entry's
        } else {
            TransactionRecord t = Transaction(checking, c.stored.amount, Hours(2026, 12, 1));
            t.payee = c.payee;
            t.hasSplits = static_cast<DWORD>(c.stored.rows.size());
            const TransactionRecord stored = Add(t);
            SplitTable rows;
            for (const SplitRecord& row : c.stored.rows) rows.Add(row, false);
            rows.SetTransactionId(stored.storedId);
            ASSERT_TRUE(g_DataManager.SaveSplits(rows, true));
        }
        EXPECT_EQ(StoredEntry(c.payee), c.stored);
        EXPECT_DOUBLE_EQ(Balance(), before + c.stored.amount);

        // Opened and saved as it is, from the entry and after a look at its rows.
        OpenAgain(c.payee);
        EXPECT_EQ(Shown(kFormAmount), c.total);
        EXPECT_EQ(Shown(kFormCategory), L"-- split --");
        Command(kSave);
        EXPECT_EQ(StoredEntry(c.payee), c.stored);
        OpenAgain(c.payee);
        TapText(L"Split");
        EXPECT_EQ(ShownRows(), c.rows);
        Command(kSave);  // the page's
        EXPECT_EQ(Shown(kFormAmount), c.total);
        Command(kSave);
        EXPECT_EQ(StoredEntry(c.payee), c.stored);
        EXPECT_DOUBLE_EQ(Balance(), before + c.stored.amount);

        // One row changed: the others keep their sense.
        OpenAgain(c.payee);
        TapText(L"Split");
        CalculateOn(*Grid().GetCell(Grid().headerRows + c.edited, SplitRowsGrid::kAmountColumn), Keys(c.changed));
        Command(kSave);  // the page's
        EXPECT_EQ(Shown(kFormAmount), c.totalChanged);
        TapText(L"Split");  // the rows as the entry now holds them
        EXPECT_EQ(ShownRows(), c.rowsChanged);
        Command(kSave);  // the page's
        Command(kSave);
        EXPECT_EQ(StoredEntry(c.payee), c.storedChanged);
        EXPECT_DOUBLE_EQ(Balance(), before + c.storedChanged.amount);
    }
}

// Rows that add up to nothing or to less are refused with the messages of any amount of 0 or
// below, and nothing is stored.
TEST_F(SplitEntriesTest, RowsTotallingZeroOrLessAreRefused) {
    const struct {
        const wchar_t* payee;
        std::vector<EnteredRow> rows;
        const wchar_t* total;
        const wchar_t* message;
    } cases[] = {
        {L"Even", {{L"Bus", 10}, {L"Cabin", -10}}, L"0.00", L"Please enter a non-zero amount."},
        {L"Refunded", {{L"Bus", 5}, {L"Cabin", -10}}, L"-5.00", L"Transaction amount should be greater than zero."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        NewSplitEntry(kNewExpenseItem, c.payee, c.rows);
        EXPECT_EQ(Shown(kFormAmount), c.total);
        platform::test::ClearMessageBoxes();
        Answer(IDOK);
        Command(kSave);  // the entry's
        ASSERT_EQ(platform::test::MessageBoxes().size(), 1u);
        EXPECT_EQ(platform::test::MessageBoxes()[0].text, c.message);
        EXPECT_EQ(CurrentScreen(), kIncomeExpenseEditScreen);
        EXPECT_TRUE(Stored().empty());
        EXPECT_EQ(g_DataManager.allSplits.GetCount(), 0);
        EXPECT_EQ(Balance(), 0.0);
        Command(kCancel);
    }
}

}  // namespace

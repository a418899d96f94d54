// The Split page in the started program, opened from the expense entry and driven as a user:
// rows added through the blank row with the category picker and the calculator, refused while
// a row lacks its category, and the split entry stored with the expense's sign.
#include "lists_fixture.h"
#include "../reports/picker_taps.h"

#include <screens/accounts/EntryState.h>

#include <screens/accounts/EntryScreenIds.h>
#include <screens/accounts/IncomeExpenseEditScreen.h>
#include <screens/accounts/SplitScreen.h>
#include <screens/lists/ListScreenIds.h>

#include <platform/dialog.h>
#include <platform/test/input.h>
#include <platform/test/modal.h>

#include <string>
#include <vector>

namespace {

constexpr UINT kSave = 32837;

class SplitScreenTest : public lists_test::ListsTest {
protected:
    void SetUp() override {
        ListsTest::SetUp();
        // What an earlier test of the process left in the entry being edited.
        ResetEntryState();
        g_DataManager.editSplits.Clear();
        g_DisplayState.resumeEntry = 0;
        checking = AddAccount(L"Checking");
        for (const wchar_t* name : {L"Books", L"Cinema", L"Coffee"}) AddCategory(name);
        g_DataManager.Reload(true, false);
        g_DisplayState.SetCurrentAccountId(checking.objectId);
        g_AppContext.GetScreenManager().ShowScreen(kIncomeExpenseEditScreen, ScreenManager::kPush, 8, true);
        platform::test::PumpUntilIdle();
        TapText(L"Split");
    }
    SplitRowsGrid& Grid() { return ScreenOf<SplitScreen>(kSplitPageScreen)->GetGrid(); }
    // A tap on a cell of the list: the row of a record (the blank row after the last) and a column.
    void QueueTapOnCell(int record, int column) {
        SplitRowsGrid& grid = Grid();
        TapMiddleOf(*grid.GetCell(grid.headerRows + record - grid.topRecord, column));
    }
    // A row added through the blank row: its category picked, then its amount typed.
    void AddRow(const wchar_t* category, const std::wstring& amount) {
        const int blank = Grid().Rows().GetCount();
        QueueTapOnCell(blank, SplitRowsGrid::kArrowColumn);
        TapPickerRowWhenShown(kCategoryPickerScreen, category);
        platform::test::PumpUntilIdle();
        QueueTapOnCell(blank, SplitRowsGrid::kAmountColumn);
        CalculatorKeysWhenShown(amount);
        platform::test::PumpUntilIdle();
    }
    TransactionForm& Form() { return ScreenOf<IncomeExpenseEditScreen>(kIncomeExpenseEditScreen)->GetForm(); }

    AccountRecord checking;
};

TEST_F(SplitScreenTest, ThreeRowsBecomeAnExpenseOfTheirTotalStoredNegative) {
    ASSERT_EQ(CurrentScreen(), kSplitPageScreen);
    AddRow(L"Books", L"10");
    AddRow(L"Cinema", L"15");
    AddRow(L"Coffee", L"5");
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
    QueueTapOnCell(blank, SplitRowsGrid::kAmountColumn);
    CalculatorKeysWhenShown(L"7");
    platform::test::PumpUntilIdle();
    ASSERT_EQ(Grid().Rows().GetCount(), 1);
    Answer(IDOK);
    Command(kSave);
    ASSERT_EQ(platform::test::MessageBoxes().size(), 1u);
    EXPECT_EQ(platform::test::MessageBoxes()[0].text, L"Please fill all split rows.");
    EXPECT_EQ(CurrentScreen(), kSplitPageScreen);

    QueueTapOnCell(0, SplitRowsGrid::kArrowColumn);
    TapPickerRowWhenShown(kCategoryPickerScreen, L"Books");
    platform::test::PumpUntilIdle();
    platform::test::ClearMessageBoxes();
    Command(kSave);
    EXPECT_TRUE(platform::test::MessageBoxes().empty());
    EXPECT_EQ(CurrentScreen(), kIncomeExpenseEditScreen);
    EXPECT_EQ(g_DataManager.editSplits.GetCount(), 1);
}

}  // namespace

// The Split page in the started program, opened from the expense entry and driven as a user:
// rows added through the blank row with the category picker and the calculator, refused while
// a row lacks its category, and the split entry stored with the expense's sign.
#include "lists_fixture.h"

#include <screens/accounts/EntryState.h>

#include <screens/accounts/CalculatorPopup.h>
#include <screens/accounts/CategoryPickerPopup.h>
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
        const CeElement* cell = grid.GetCell(grid.headerRows + record - grid.topRecord, column);
        RECT at = cell->bounds;
        cell->MapFromPanel(at, false);
        platform::test::Tap((at.left + at.right) / 2, (at.top + at.bottom) / 2);
    }
    // Once the category picker is up, taps the named category twice (select, choose).
    static void ChooseCategoryWhenShown(const wchar_t* name) {
        for (int tap = 0; tap < 2; ++tap)
            platform::test::Call([name] {
                auto* picker = dynamic_cast<CategoryPickerPopup*>(g_AppContext.GetScreenManager().GetScreen(kCategoryPickerScreen));
                CategoryListGrid* grid = picker->Grid();
                for (int row = grid->headerRows; row < grid->firstFooterRow; ++row)
                    if (CeElement* cell = grid->GetCell(row, 1); cell->text.IsEqual(name)) {
                        RECT at = cell->bounds;
                        cell->MapFromPanel(at, false);
                        platform::test::Tap((at.left + at.right) / 2, (at.top + at.bottom) / 2);
                        return;
                    }
                ADD_FAILURE() << "not listed";
            });
    }
    static void KeysWhenShown(const std::wstring& digits) {
        for (wchar_t digit : digits)
            platform::test::Call([digit] {
                auto* calculator = dynamic_cast<CalculatorPopup*>(g_AppContext.GetScreenManager().GetScreen(kCalculatorScreen));
                CalculatorKeypadPanel* keypad = calculator->GetKeypad();
                for (int i = 0; i < keypad->GetChildCount(); ++i)
                    if (CeElement* key = keypad->GetChild(i); key->text.IsEqual(std::wstring(1, digit).c_str())) {
                        RECT at = key->bounds;
                        key->MapFromPanel(at, false);
                        platform::test::Tap((at.left + at.right) / 2, (at.top + at.bottom) / 2);
                        return;
                    }
                ADD_FAILURE() << "no key";
            });
        TapOutsideWhenShown();
    }
    // A row added through the blank row: its category picked, then its amount typed.
    void AddRow(const wchar_t* category, const std::wstring& amount) {
        const int blank = Grid().Rows().GetCount();
        QueueTapOnCell(blank, SplitRowsGrid::kArrowColumn);
        ChooseCategoryWhenShown(category);
        platform::test::PumpUntilIdle();
        QueueTapOnCell(blank, SplitRowsGrid::kAmountColumn);
        KeysWhenShown(amount);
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
    KeysWhenShown(L"7");
    platform::test::PumpUntilIdle();
    ASSERT_EQ(Grid().Rows().GetCount(), 1);
    Answer(IDOK);
    Command(kSave);
    ASSERT_EQ(platform::test::MessageBoxes().size(), 1u);
    EXPECT_EQ(platform::test::MessageBoxes()[0].text, L"Please fill all split rows.");
    EXPECT_EQ(CurrentScreen(), kSplitPageScreen);

    QueueTapOnCell(0, SplitRowsGrid::kArrowColumn);
    ChooseCategoryWhenShown(L"Books");
    platform::test::PumpUntilIdle();
    platform::test::ClearMessageBoxes();
    Command(kSave);
    EXPECT_TRUE(platform::test::MessageBoxes().empty());
    EXPECT_EQ(CurrentScreen(), kIncomeExpenseEditScreen);
    EXPECT_EQ(g_DataManager.editSplits.GetCount(), 1);
}

}  // namespace

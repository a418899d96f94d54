// The Split page in the started program, opened from the expense entry and driven as a user:
// rows added through the blank row with the category picker and the calculator, refused while
// a row lacks its category, the split entry stored with the expense's sign, and a calculator
// that keeps no cell of the page once its run has ended or the page has made its cells anew
// (these run in the sanitizer build too, where a write into a cell that is gone faults).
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

#include <string>
#include <vector>

namespace {

constexpr UINT kSave = 32837;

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

}  // namespace

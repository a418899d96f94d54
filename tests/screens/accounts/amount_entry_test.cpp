// Amounts beyond what is kept to the cent, calculated where the entries take an amount: the
// expense's and the transfer's amount and a split row. Each is refused with a message and
// nothing of it is stored, while the largest amount kept to the cent is stored as typed.
#include "lists_fixture.h"
#include "../reports/picker_taps.h"

#include <app/ScreenIds.h>
#include <screens/accounts/EntryState.h>
#include <screens/accounts/IncomeExpenseEditScreen.h>
#include <screens/accounts/SplitScreen.h>
#include <screens/accounts/TransferEditScreen.h>

#include <platform/dialog.h>
#include <platform/test/locale.h>
#include <platform/test/modal.h>

#include <functional>
#include <string>
#include <vector>

namespace {

constexpr UINT kSave = 32837;
constexpr UINT kCancel = 32838;
constexpr UINT kNewExpense = 32873;
constexpr UINT kNewTransfer = 32878;
constexpr const wchar_t* kBeyondTheCent = L"99999999999999999999";
// 2^53 cents is 90,071,992,547,409.92: the largest amount below it with two decimals.
constexpr const wchar_t* kLargestKept = L"90071992547409.91";
constexpr const wchar_t* kRefusal = L"This amount is too large to be kept exactly. Please enter a smaller amount.";

class AmountEntryTest : public lists_test::ListsTest {
protected:
    void SetUp() override {
        ListsTest::SetUp();
        // What an earlier test of the process left in the entry being edited.
        ResetEntryState();
        g_DataManager.editSplits.Clear();
        g_DisplayState.resumeEntry = 0;
        checking = AddAccount(L"Checking");
        savings = AddAccount(L"Savings");
        AddCategory(L"Food");
        g_DataManager.Reload(true, false);
        g_DisplayState.SetCurrentAccountId(checking.objectId);
    }
    static std::vector<std::wstring> Messages() {
        std::vector<std::wstring> texts;
        for (const auto& box : platform::test::MessageBoxes()) texts.push_back(box.text);
        return texts;
    }
    static IncomeExpenseEditScreen* Entry() { return ScreenOf<IncomeExpenseEditScreen>(kIncomeExpenseEditScreen); }
    static TransferEditScreen* Transfer() { return ScreenOf<TransferEditScreen>(kTransferEditScreen); }

    AccountRecord checking, savings;
};

// A new expense and a new transfer from the New menu, with the amount calculated: saving the
// amount beyond the cent stores nothing and keeps the screen; the largest kept is stored.
TEST_F(AmountEntryTest, AnEntryRefusesAnAmountBeyondTheCentAndStoresTheLargestKept) {
    const struct {
        const wchar_t* name;
        UINT command;
        int screen;
        std::function<CeElement*()> amount;
        std::function<void()> complete;  // picks what the entry needs besides its amount
    } entries[] = {
        {L"expense", kNewExpense, kIncomeExpenseEditScreen, [] { return Entry()->GetForm().GetChild(kFormAmount); },
         [] {
             TapMiddleOf(*Entry()->GetForm().GetChild(kFormCategoryButton));
             TapPickerRowWhenShown(kCategoryPickerScreen, L"Food");
         }},
        {L"transfer", kNewTransfer, kTransferEditScreen, [] { return Transfer()->GetForm().GetChild(kTransferAmount); },
         [] {
             TapMiddleOf(*Transfer()->GetForm().GetChild(kTransferToArrow));
             TapPickerRowWhenShown(kAccountPickerScreen, L"Savings");
         }},
    };
    for (const auto& entry : entries) {
        SCOPED_TRACE(std::wstring(entry.name));
        Command(entry.command);
        ASSERT_EQ(CurrentScreen(), entry.screen);
        entry.complete();
        platform::test::PumpUntilIdle();
        CalculateOn(*entry.amount(), kBeyondTheCent);
        platform::test::ClearMessageBoxes();
        Answer(IDOK);
        Command(kSave);
        EXPECT_EQ(Messages(), std::vector<std::wstring>{kRefusal});
        EXPECT_EQ(CurrentScreen(), entry.screen);
        EXPECT_TRUE(Stored().empty());

        CalculateOn(*entry.amount(), kLargestKept);
        Command(kSave);
        EXPECT_NE(CurrentScreen(), entry.screen);
        const std::vector<TransactionRecord> stored = Stored();
        ASSERT_FALSE(stored.empty());
        EXPECT_EQ(stored[0].amount < 0 ? -stored[0].amount : stored[0].amount, 90071992547409.91);
        // Gone again (a transfer with its other side) for the next entry.
        ASSERT_TRUE(g_DataManager.DeleteTransaction(stored[0].objectId, true, true));
    }
}

// On the split page the row refuses the amount at once and keeps what it had.
TEST_F(AmountEntryTest, ASplitRowRefusesAnAmountBeyondTheCent) {
    Command(kNewExpense);
    TapText(L"Split");
    ASSERT_EQ(CurrentScreen(), kSplitPageScreen);
    SplitRowsGrid& grid = ScreenOf<SplitScreen>(kSplitPageScreen)->GetGrid();
    CalculateOn(*grid.GetCell(grid.headerRows, SplitRowsGrid::kAmountColumn), L"12");
    ASSERT_EQ(grid.Rows().GetCount(), 1);
    Answer(IDOK);
    CalculateOn(*grid.GetCell(grid.headerRows, SplitRowsGrid::kAmountColumn), kBeyondTheCent);
    EXPECT_EQ(Messages(), std::vector<std::wstring>{kRefusal});
    ASSERT_EQ(grid.Rows().GetCount(), 1);
    EXPECT_EQ(grid.Rows().GetAt(0)->amount, 12.0);
    EXPECT_EQ(std::wstring(grid.GetCell(grid.headerRows, SplitRowsGrid::kAmountColumn)->text.GetText()), L"12.00");
    // A new row from the blank one is not made of it either.
    Answer(IDOK);
    CalculateOn(*grid.GetCell(grid.headerRows + 1, SplitRowsGrid::kAmountColumn), kBeyondTheCent);
    EXPECT_EQ(grid.Rows().GetCount(), 1);
    Command(kCancel);
}

// The calculator writes a plain number into the row whatever the locale; with '.' grouping the
// thousands, 12.5 is still 12.5.
TEST_F(AmountEntryTest, ASplitRowTakesTheCalculatedAmountInEveryLocale) {
    platform::test::SetLocale(L"de-DE");
    g_AppContext.ReadLocale();
    Command(kNewExpense);
    TapText(L"Split");
    SplitRowsGrid& grid = ScreenOf<SplitScreen>(kSplitPageScreen)->GetGrid();
    CalculateOn(*grid.GetCell(grid.headerRows, SplitRowsGrid::kAmountColumn), L"12.5");
    ASSERT_EQ(grid.Rows().GetCount(), 1);
    EXPECT_EQ(grid.Rows().GetAt(0)->amount, 12.5);
    EXPECT_EQ(std::wstring(grid.GetCell(grid.headerRows, SplitRowsGrid::kAmountColumn)->text.GetText()), L"12,50");
    Command(kCancel);
}

}  // namespace

// The totals of a category as its Info pop-up shows them, right after the user has saved an
// expense split over categories, edited it so that a row goes to another category, and deleted
// it: each total counts what was just stored, split rows included; and a budget of a category
// counts the split rows as the Info pop-up does, in its sums and its alert.
#include "lists_fixture.h"
#include "data/alert_fixture.h"
#include "../reports/picker_taps.h"

#include <screens/accounts/IncomeExpenseEditScreen.h>
#include <screens/accounts/SplitScreen.h>
#include <screens/accounts/TransactionListScreen.h>
#include <screens/lists/BudgetEditScreen.h>
#include <screens/lists/CategoryBalancesPopup.h>
#include <screens/lists/CategoryListScreen.h>

#include <app/AppContext.h>
#include <app/HeaderButtonBar.h>
#include <app/ScreenIds.h>

#include <context/DisplayState.h>

#include <platform/dialog.h>
#include <platform/notify.h>
#include <platform/test/input.h>
#include <platform/test/modal.h>
#include <platform/test/screen.h>

#include <algorithm>
#include <string>
#include <vector>

namespace lists_test {
namespace {

constexpr UINT kNewExpense = 32873;
constexpr UINT kShowCategories = 32800;
constexpr UINT kShowBudgets = 32859;
constexpr UINT kSave = 32837;
constexpr int kEditButton = 2;
constexpr int kDeleteButton = 3;
constexpr int kInfoButton = 5;

class CategoryTotalsTest : public ListsTest {
protected:
    // A location holding only the categories the test uses, and an account.
    void SetUp() override {
        ListsTest::SetUp();
        ForgetEntryBeingEdited();
        while (g_DataManager.categories.GetCount() > 0)
            ASSERT_TRUE(g_DataManager.DeleteCategory(g_DataManager.categories.GetAtStorage(0)->objectId, 0, true));
        for (const wchar_t* name : {L"Fares", L"Fares:Train", L"Fares:Other fares", L"Food"}) AddCategory(name);
        const CEOID checking = AddAccount(L"Checking").objectId;
        g_DataManager.Reload(true, false);  // the category list in its tree order
        g_DisplayState.SetCurrentAccountId(checking);
    }
    static const CategoryRecord* Find(const std::wstring& fullName) {
        return g_DataManager.categories.FindByFullName(fullName.c_str());
    }
    static SplitRowsGrid& SplitRows() { return ScreenOf<SplitScreen>(kSplitPageScreen)->GetGrid(); }

    // What the Info pop-up of the category shows, the list shown and the category's row tapped
    // first (unless the list shows it selected already, where a tap would open the pop-up): the
    // balance within the period, the number of transactions within it and of all.
    static std::vector<std::wstring> Info(const std::wstring& fullName) {
        platform::test::ClearDrawnTexts();
        Command(kShowCategories);
        CategoryListScreen* list = ScreenOf<CategoryListScreen>(kCategoryListScreen);
        const CEOID id = Find(fullName)->objectId;
        if (list->Grid()->GetSelectedCategory() != id)
            TapText(fullName.substr(fullName.find(L':') + 1));  // the list shows the last part
        EXPECT_EQ(list->Grid()->GetSelectedCategory(), id);
        TapMiddleOf(*list->Buttons()->GetChild(kInfoButton));
        TapOutsideWhenShown();
        platform::test::PumpUntilIdle();
        const CategoryBalancesPanel* panel = ScreenOf<CategoryBalancesPopup>(kCategoryBalancesPopup)->Panel();
        return {panel->GetChild(7)->text.GetText(), panel->GetChild(10)->text.GetText(),
                panel->GetChild(11)->text.GetText()};
    }
    using Shown = std::vector<std::wstring>;

    // The register of the account with the entry of the payee selected (tapped, unless the
    // register shows it selected already, where a tap would open it), then a button of its bar.
    static void OnTheEntry(const wchar_t* payee, int button) {
        OpenRegister(L"Checking");
        const std::vector<TransactionRecord> stored = Stored();
        const auto entry = std::find_if(stored.begin(), stored.end(),
                                        [payee](const TransactionRecord& t) { return t.payee.IsEqual(payee); });
        ASSERT_NE(entry, stored.end());
        if (g_DisplayState.currentTransactionId != entry->objectId) TapText(payee);
        ASSERT_EQ(g_DisplayState.currentTransactionId, entry->objectId);
        TapElement(*ScreenOf<TransactionListScreen>(kTransactionListScreen)->GetHeaderBar()->GetChild(button));
    }
};

TEST_F(CategoryTotalsTest, InfoCountsASplitEntryAsSavedMovedAndDeleted) {
    // A new expense split over two sub-categories.
    Command(kNewExpense);
    ASSERT_EQ(CurrentScreen(), kIncomeExpenseEditScreen);
    TypeText(L"Rail");
    TapText(L"Split");
    ASSERT_EQ(CurrentScreen(), kSplitPageScreen);
    AddSplitRow(L"Train", L"2");
    AddSplitRow(L"Other fares", L"1");
    Command(kSave);  // the page's
    Command(kSave);  // the entry's
    ASSERT_EQ(Stored().size(), 1u);
    EXPECT_EQ(Info(L"Fares:Train"), (Shown{L"-2.00 USD", L"1", L"1"}));
    EXPECT_EQ(Info(L"Fares:Other fares"), (Shown{L"-1.00 USD", L"1", L"1"}));
    EXPECT_EQ(Info(L"Food"), (Shown{L"0.00 USD", L"0", L"0"}));

    // Edited: the row of Train goes to Food.
    OnTheEntry(L"Rail", kEditButton);
    ASSERT_EQ(CurrentScreen(), kIncomeExpenseEditScreen);
    TapText(L"Split");
    ASSERT_EQ(CurrentScreen(), kSplitPageScreen);
    ASSERT_EQ(SplitRows().Rows().GetCount(), 2);
    QueueTapOnSplitCell(0, SplitRowsGrid::kArrowColumn);
    TapPickerRowWhenShown(kCategoryPickerScreen, L"Food");
    platform::test::PumpUntilIdle();
    Command(kSave);  // the page's
    Command(kSave);  // the entry's
    EXPECT_EQ(Info(L"Food"), (Shown{L"-2.00 USD", L"1", L"1"}));
    EXPECT_EQ(Info(L"Fares:Train"), (Shown{L"0.00 USD", L"0", L"0"}));
    EXPECT_EQ(Info(L"Fares:Other fares"), (Shown{L"-1.00 USD", L"1", L"1"}));

    // Deleted.
    platform::test::AnswerMessageBox(IDYES);
    OnTheEntry(L"Rail", kDeleteButton);
    EXPECT_TRUE(Stored().empty());
    EXPECT_EQ(Info(L"Food"), (Shown{L"0.00 USD", L"0", L"0"}));
    EXPECT_EQ(Info(L"Fares:Other fares"), (Shown{L"0.00 USD", L"0", L"0"}));
}

// A split expense from Checking with a refund row into Entertainment, and an expense in euros
// from a euro account: the Info pop-up converts the euros into dollars, the budget of 30 in and
// 50 out on Entertainment counts them as they stand (converted, 50.05, they would be beyond it),
// and both count the refund row: the budget shows it as its income, and its alert comes.
TEST_F(CategoryTotalsTest, ABudgetCountsSplitRowsAsTheCategoryTotalsDo) {
    for (const wchar_t* name : {L"Fares:Airfare", L"Entertainment"}) AddCategory(name);
    const AccountRecord euro = AddAccount(L"Euro", L"Bank", Eur());
    ASSERT_TRUE(g_DataManager.WriteNewExchangeRate(Rate(Eur(), 1, Usd(), 1.1)));
    g_DataManager.Reload(true, false);
    const CategoryRecord entertainment(*Find(L"Entertainment"));
    Add(Transaction(euro, -45.5, Hours(2026, 12, 3), &entertainment));
    SaveNewBudget(L"Dec", Hours(2026, 12, 1), Hours(2026, 12, 31), {Row(entertainment.storedId, Usd(), 30.0, 50.0)});

    Command(kNewExpense);  // from Checking, today
    ASSERT_EQ(CurrentScreen(), kIncomeExpenseEditScreen);
    TypeText(L"Travel agent");
    TapText(L"Split");
    ASSERT_EQ(CurrentScreen(), kSplitPageScreen);
    AddSplitRow(L"Airfare", L"100");
    AddSplitRow(L"Train", L"25");
    AddSplitRow(L"Entertainment", L"35-");  // the refund
    Command(kSave);  // the page's
    Command(kSave);  // the entry's
    ASSERT_EQ(Stored().size(), 2u);
    std::vector<std::wstring> warnings;
    for (const auto& n : platform::StandingNotifications()) warnings.push_back(n.html);
    EXPECT_EQ(warnings, std::vector<std::wstring>{L"Budget alert! Category Entertainment has income 35.00 that's "
                                                  L"more than budget planned value of 30.00"});
    EXPECT_EQ(Info(L"Entertainment"), (Shown{L"-15.05 USD", L"2", L"2"}));

    Command(kShowBudgets);
    HoldText(L"Dec", 2);  // Edit
    ASSERT_EQ(CurrentScreen(), kBudgetEditScreen);
    const BudgetRowsGrid& rows = *ScreenOf<BudgetEditScreen>(kBudgetEditScreen)->Grid();
    EXPECT_EQ(std::wstring(rows.GetCell(2, 0)->text.GetText()), L"35.00");  // Deposit
    EXPECT_EQ(std::wstring(rows.GetCell(2, 5)->text.GetText()), L"45.50");  // Expense
}

}  // namespace
}  // namespace lists_test

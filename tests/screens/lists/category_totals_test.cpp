// The totals of a category as its Info pop-up shows them, right after the user has saved an
// expense split over categories, edited it so that a row goes to another category, and deleted
// it: each total counts what was just stored, split rows included.
#include "lists_fixture.h"
#include "../reports/picker_taps.h"

#include <screens/accounts/IncomeExpenseEditScreen.h>
#include <screens/accounts/SplitScreen.h>
#include <screens/accounts/TransactionListScreen.h>
#include <screens/lists/CategoryBalancesPopup.h>
#include <screens/lists/CategoryListScreen.h>

#include <app/AppContext.h>
#include <app/HeaderButtonBar.h>
#include <app/ScreenIds.h>

#include <context/DisplayState.h>

#include <platform/dialog.h>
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

}  // namespace
}  // namespace lists_test

// The category list and a two-row budget as they look at both scales: saved as pictures for a
// person to look at, and checked where the layout matters (indents that do not double, the
// selection's colour, every row on the screen).
#include "category_fixture.h"

#include <screens/lists/BudgetEditScreen.h>
#include <screens/lists/BudgetListScreen.h>
#include <screens/lists/CategoryListScreen.h>
#include <app/ScreenIds.h>

#include <data/DataManager.h>

#include <context/DisplayState.h>

#include <platform/test/input.h>
#include <platform/test/screen.h>

#include <filesystem>

namespace lists_test {
namespace {

namespace fs = std::filesystem;

// The parameter is the display scale, 1 or 2 from the instantiation at the end, so every test here
// runs once at each scale.
class ScreenshotTest : public CategoryScreensTest, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        CategoryScreensTest::SetUp();
        // Scale 1 is kept as the fixture starts it. Any other scale restarts at that scale before
        // the categories are made, so they are drawn at it.
        if (GetParam() != 1) StartAtScale(GetParam());
        Category(L"Food");
        // Food, Food:Lunch and Food:Lunch:Coffee give three levels, which is what lets
        // CategoryList measure one indent against the next.
        Category(L"Food:Lunch");
        Category(L"Food:Lunch:Coffee");
        Category(L"Salary", 'I');
    }
    // Each run writes its own file in one shared folder under the test temp directory; "budget" at
    // scale 2, for example, becomes budget-x2.png. create_directories leaves an existing folder as
    // it is.
    fs::path Picture(const char* name) const {
        const fs::path folder = fs::path(::testing::TempDir()) / "orvik-pursa-screenshots";
        fs::create_directories(folder);
        return folder / (std::string(name) + "-x" + std::to_string(GetParam()) + ".png");
    }
};

TEST_P(ScreenshotTest, CategoryList) {
    const LONG s = g_DisplayState.displayScale;
    // The fixture must have started at the parameter's scale, because the pixel offset below is
    // multiplied by it.
    ASSERT_EQ(s, GetParam());
    g_DisplayState.SetCurrentCategoryId(Find(L"Food:Lunch")->objectId);
    Command(32800);
    const auto food = platform::test::FindDrawnText(L"Food");
    const auto lunch = platform::test::FindDrawnText(L"Lunch");
    const auto coffee = platform::test::FindDrawnText(L"Coffee");
    ASSERT_TRUE(food && lunch && coffee);
    // Each level sits 8 units right of its parent. Coffee's 8 from Lunch matches Lunch's 8 from
    // Food, so a deeper level does not get a doubled indent.
    EXPECT_EQ(lunch->rect.left - food->rect.left, 8);
    EXPECT_EQ(coffee->rect.left - lunch->rect.left, 8);
    EXPECT_EQ(lunch->color, RGB(255, 255, 255));  // the selected row
    // A point 3 scaled pixels past the end of the selected name must still show the selection
    // fill, so the highlight reaches beyond the text.
    EXPECT_EQ(platform::test::PixelAt(lunch->rect.right + 3 * s, (lunch->rect.top + lunch->rect.bottom) / 2),
              RGB(64, 128, 255));
    EXPECT_TRUE(platform::test::SaveScreenshot(Picture("category-list")));
}

TEST_P(ScreenshotTest, TwoRowBudget) {
    const DWORD june = Hours(2026, 6, 1);
    const BudgetHeaderRecord budget = AddBudget(L"June", june, june + 24 * 29,
                                                {{Find(L"Food")->storedId, 120.0}, {Find(L"Salary")->storedId, 0.0}});
    AddTransaction(L"Food", -45.5, june + 24 * 3);
    BudgetListScreen::EditBudget(budget.objectId);
    platform::test::PumpUntilIdle();
    const auto food = platform::test::FindDrawnText(L"Food");
    const auto salary = platform::test::FindDrawnText(L"Salary");
    const auto spent = platform::test::FindDrawnText(L"45.50");
    ASSERT_TRUE(food && salary && spent);
    // The spent 45.50 comes from the -45.5 transaction three days into the period. It must sit
    // below Food and above Salary, and Salary's bottom must still fit in the work area.
    EXPECT_LT(food->rect.top, spent->rect.top);
    EXPECT_LT(spent->rect.top, salary->rect.top);
    EXPECT_LE(salary->rect.bottom, g_WorkAreaHeight);
    EXPECT_TRUE(platform::test::SaveScreenshot(Picture("budget")));
}

INSTANTIATE_TEST_SUITE_P(BothScales, ScreenshotTest, ::testing::Values(1, 2));

}  // namespace
}  // namespace lists_test

// Deleting categories: what the list refuses, the question, and the replacement screen that
// takes over every transaction, split row and budget row of a category still in use; the
// balances pop-up of a category.
#include "category_fixture.h"

#include <screens/lists/CategoryBalancesPopup.h>
#include <screens/lists/CategoryListScreen.h>
#include <screens/lists/CategoryReplacementScreen.h>

#include <data/DataManager.h>

#include <app/AppContext.h>
#include <app/ScreenIds.h>

#include <context/DisplayState.h>
#include <context/StringIds.h>

#include <platform/dialog.h>
#include <platform/test/input.h>
#include <platform/test/locale.h>
#include <platform/test/modal.h>
#include <platform/test/screen.h>

namespace lists_test {
namespace {

constexpr UINT kShowCategories = 32800;
constexpr UINT kDelete = 32850;
constexpr UINT kClose = 32838;

class CategoryDeleteTest : public CategoryScreensTest {
protected:
    void SetUp() override {
        CategoryScreensTest::SetUp();
        Category(L"Food");
        Category(L"Food:Lunch");
        Category(L"Dining");
        Category(L"Salary", 'I');
    }
    static CategoryListScreen* List() { return ScreenOf<CategoryListScreen>(kCategoryListScreen); }
    static CategoryReplacementScreen* Replacement() {
        return ScreenOf<CategoryReplacementScreen>(kCategoryReplacementScreen);
    }
    // The list shown with the category selected, then its Delete button tapped.
    static void DeleteFromList(const wchar_t* name) {
        // A null name leaves no category current (id 0), so Delete has no category to act on.
        g_DisplayState.SetCurrentCategoryId(name ? Find(name)->objectId : 0);
        Command(kShowCategories);
        // Drawn texts are cleared once the list is up, so later lookups see only what the delete
        // brings up, such as the replacement screen's entries.
        platform::test::ClearDrawnTexts();
        TapElement(*List()->Buttons()->GetChild(3));
    }
};

// All cases share one set of data and run in order, each starting from what the one before left.
TEST_F(CategoryDeleteTest, WhatTheListRefusesAsksOrHandsToTheReplacement) {
    const DWORD june = Hours(2026, 6, 10);
    struct Case {
        const wchar_t* name;
        // Where given, use adds a transaction, a split or a budget row naming Dining before the
        // delete, so Dining is in use.
        void (*use)(DWORD date);  // what names the category besides itself
        int answer;               // 0: no question asked
        UINT message;             // 0: none
        int screen;
        bool kept;
    };
    // Food has Food:Lunch below it and is refused without a question. Dining is in use only in the
    // cases whose use named it, because the replacement branch below deletes and remakes it each
    // time. The last case therefore finds it unused, answers Yes and loses it.
    const Case cases[] = {
        {nullptr, nullptr, 0, 32918, kCategoryListScreen, true},
        {L"Food", nullptr, 0, 33026, kCategoryListScreen, true},
        {L"Dining", nullptr, IDNO, 33204, kCategoryListScreen, true},
        {L"Dining", [](DWORD d) { AddTransaction(L"Dining", -12.0, d); }, IDOK, 33025, kCategoryReplacementScreen, true},
        {L"Dining", [](DWORD d) { AddSplit(AddTransaction(L"Food:Lunch", -30.0, d), L"Dining", -10.0); }, IDOK, 33025,
         kCategoryReplacementScreen, true},
        {L"Dining", [](DWORD d) { AddBudget(L"June", d, d + 240, {{Find(L"Dining")->storedId, 50.0}}); }, IDOK, 33025,
         kCategoryReplacementScreen, true},
        {L"Dining", nullptr, IDYES, 33204, kCategoryListScreen, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_wstring(c.message) + L" " + std::to_wstring(c.answer));
        if (c.use) c.use(june);
        NewMessages();
        platform::test::ResetBeepCount();
        // One answer is queued for the dialog each case raises. Cases with no question still get
        // IDOK for their message box.
        Answer(c.answer ? c.answer : IDOK);
        DeleteFromList(c.name);
        // Each case shows exactly one message, the text of its string id.
        EXPECT_EQ(NewMessages(), std::vector<std::wstring>{Text(c.message)});
        EXPECT_EQ(CurrentScreen(), c.screen);
        EXPECT_EQ(Find(L"Dining") != nullptr, c.kept);
        if (c.screen == kCategoryReplacementScreen) {
            // Handing the delete over to the replacement screen beeps at least once.
            EXPECT_GE(platform::test::BeepCount(), 1);
            EXPECT_EQ(Replacement()->GetRecordToReplace(), Find(L"Dining")->objectId);
            Answer(IDYES);
            Command(kClose);  // the deletion given up
            // Each case starts from a category nothing names.
            const DWORD dining = Find(L"Dining")->objectId;
            // Dining is deleted through the data manager, passing Food:Lunch's id, and then made
            // again, so the next case starts with a Dining that nothing names.
            ASSERT_TRUE(g_DataManager.DeleteCategory(dining, Find(L"Food:Lunch")->objectId, true));
            Category(L"Dining");
        }
    }
    // The last case deleted the selected Dining, so the list ends with no category selected.
    EXPECT_EQ(List()->Grid()->GetSelectedCategory(), 0u);
}

TEST_F(CategoryDeleteTest, TheReplacementTakesEveryReferenceOver) {
    const DWORD june = Hours(2026, 6, 10);
    const TransactionRecord lunch = AddTransaction(L"Food:Lunch", -30.0, june);
    AddSplit(lunch, L"Dining", -10.0);
    AddTransaction(L"Dining", -12.0, june);
    const BudgetHeaderRecord budget = AddBudget(L"June", june, june + 240, {{Find(L"Dining")->storedId, 50.0}});
    // The stored id is taken now, because Find returns nothing for Dining once it is deleted.
    const DWORD diningStored = Find(L"Dining")->storedId;

    Answer(IDOK);
    DeleteFromList(L"Dining");
    ASSERT_EQ(CurrentScreen(), kCategoryReplacementScreen);
    // Only expense categories are offered.
    EXPECT_FALSE(platform::test::FindDrawnText(L"Salary").has_value());

    // Three refusals in turn: Delete with nothing picked, Delete with Dining itself picked, and
    // Close answered No. Each shows its message, and the screen stays.
    NewMessages();
    Answer(IDOK);
    Command(kDelete);
    Answer(IDOK);
    TapText(L"Dining");
    Command(kDelete);
    Answer(IDNO);
    Command(kClose);
    EXPECT_EQ(NewMessages(), (std::vector<std::wstring>{Text(33049), Text(33048), Text(33050)}));
    EXPECT_EQ(CurrentScreen(), kCategoryReplacementScreen);

    TapText(L"Food");
    Command(32821);  // OK acts as Delete
    EXPECT_EQ(CurrentScreen(), kCategoryListScreen);
    ASSERT_EQ(Find(L"Dining"), nullptr);
    const DWORD food = Find(L"Food")->storedId;
    // Entries whose objectId is 0 are skipped. Every other transaction must no longer carry
    // Dining's stored id.
    for (int i = 0; i < g_DataManager.transactions.GetCount(); ++i) {
        const TransactionRecord* entry = g_DataManager.transactions.GetAt(i);
        if (entry->objectId) {
            EXPECT_NE(entry->categoryId, diningStored);
        }
    }
    // The one split and the one budget row now name Food, and the budget row stays in its own
    // budget.
    ASSERT_EQ(g_DataManager.allSplits.GetCount(), 1);
    EXPECT_EQ(g_DataManager.allSplits.GetAt(0)->categoryId, food);
    ASSERT_EQ(g_DataManager.budgetRows.GetCount(), 1);
    EXPECT_EQ(g_DataManager.budgetRows.GetAt(0)->categoryId, food);
    EXPECT_EQ(g_DataManager.budgetRows.GetAt(0)->budgetId, budget.storedId);
    // Back on the list, the category that took over is the selected one.
    EXPECT_EQ(List()->Grid()->GetSelectedCategory(), Find(L"Food")->objectId);
}

TEST_F(CategoryDeleteTest, AReloadOrAFailedWriteWhileTheReplacementIsShownLosesNothing) {
    AddTransaction(L"Dining", -12.0, Hours(2026, 6, 10));
    Answer(IDOK);
    DeleteFromList(L"Dining");
    ASSERT_EQ(CurrentScreen(), kCategoryReplacementScreen);
    TapText(L"Food");

    // The category goes while the screen is shown (and the table is read again).
    const TransactionRecord* entry = g_DataManager.transactions.GetAt(0);
    CategoryRecord moved = *Find(L"Dining");
    ASSERT_TRUE(g_DataManager.DeleteCategory(moved.objectId, Find(L"Food:Lunch")->objectId, true));
    ASSERT_NE(entry, nullptr);
    NewMessages();
    Answer(IDOK);
    // Delete finds that the category it was to replace is already gone. It reports it as not
    // replaced and keeps the screen.
    Command(kDelete);
    EXPECT_EQ(NewMessages(), std::vector<std::wstring>{Text(kTextCategoryNotReplaced)});
    EXPECT_EQ(CurrentScreen(), kCategoryReplacementScreen);

    // A store that refuses every write: the category and its transaction stay.
    Answer(IDYES);
    Command(kClose);
    Category(L"Dining");
    AddTransaction(L"Dining", -12.0, Hours(2026, 6, 11));
    Answer(IDOK);
    DeleteFromList(L"Dining");
    TapText(L"Food");
    // Only the Delete command runs while writes are refused. back() is checked because the message
    // wanted is the last one shown.
    RefuseWrites(true);
    Answer(IDOK);
    Command(kDelete);
    RefuseWrites(false);
    EXPECT_EQ(NewMessages().back(), Text(kTextCategoryNotReplaced));
    EXPECT_EQ(CurrentScreen(), kCategoryReplacementScreen);
    ASSERT_NE(Find(L"Dining"), nullptr);

    // A plain delete refused by the store is reported too.
    Answer(IDYES);
    Command(kClose);
    Category(L"Travel");
    RefuseWrites(true);
    // Two answers are queued: Yes for the delete question, then OK for the report of the refused
    // write.
    Answer(IDYES);
    Answer(IDOK);
    DeleteFromList(L"Travel");
    RefuseWrites(false);
    EXPECT_EQ(NewMessages().back(), Text(kTextCategoryNotDeleted));
    EXPECT_NE(Find(L"Travel"), nullptr);
}

TEST_F(CategoryDeleteTest, TheBalancesPopUpShowsTheCategorysTotals) {
    // Today in hours. The two Dining entries fall two days and one day before it.
    const DWORD today = g_AppContext.DateToHours(CeDateTime::GetCurrentTime());
    AddTransaction(L"Dining", -134.5, today - 48);
    AddTransaction(L"Dining", 100.0, today - 24);
    // Forty days ahead, this entry counts in the last column but not in the balance or the first
    // count.
    AddTransaction(L"Salary", 10.0, today + 24 * 40);  // after the period
    struct Case {
        const wchar_t* locale;
        const wchar_t* category;
        const wchar_t* balance;
        COLORREF color;
        const wchar_t* count;
        const wchar_t* all;
    };
    // Dining's balance is -134.5 + 100 = -34.50, drawn red and written with each locale's decimal
    // mark. Salary's only entry lies after the period, so it shows 0.00 with counts 0 and 1.
    const Case cases[] = {
        {L"en-US", L"Dining", L"-34.50 USD", RGB(255, 0, 0), L"2", L"2"},
        {L"de-DE", L"Dining", L"-34,50 USD", RGB(255, 0, 0), L"2", L"2"},
        {L"en-US", L"Salary", L"0.00 USD", RGB(0, 0, 64), L"0", L"1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::wstring(c.locale) + L" " + c.category);
        platform::test::SetLocale(c.locale);
        g_AppContext.ReadLocale();
        g_DisplayState.SetCurrentCategoryId(Find(c.category)->objectId);
        Command(kShowCategories);
        platform::test::ClearDrawnTexts();
        // Info, then (once the pop-up waits) a look at it and a tap outside.
        TapMiddleOf(*List()->Buttons()->GetChild(5));
        std::optional<platform::test::DrawnText> balance;
        // The lookup runs inside Call, while the pop-up waits, because the tap outside closes it.
        platform::test::Call([&] { balance = platform::test::FindDrawnText(c.balance); });
        TapOutsideWhenShown();
        platform::test::PumpUntilIdle();
        ASSERT_TRUE(balance.has_value());
        EXPECT_EQ(balance->color, c.color);
        const CategoryBalancesPanel* panel = ScreenOf<CategoryBalancesPopup>(kCategoryBalancesPopup)->Panel();
        // Children 10 and 11 of the panel hold the two counts the cases compare.
        EXPECT_EQ(std::wstring(panel->GetChild(10)->text.GetText()), c.count);
        EXPECT_EQ(std::wstring(panel->GetChild(11)->text.GetText()), c.all);
    }
}

}  // namespace
}  // namespace lists_test

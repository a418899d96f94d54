// Budgets: the row tables' rules, and adding, replacing and deleting budgets with their rows.
#include "data/alert_fixture.h"

namespace {

using BudgetTest = DataTest;

// Every row it builds has currency 1 and zero amounts, so the tests below differ only in the
// budget and category pair.
BudgetRowRecord RowOf(DWORD budgetId, DWORD categoryId) {
    BudgetRowRecord row = Row(categoryId, 1, 0.0, 0.0, 0);
    row.budgetId = budgetId;
    return row;
}

TEST(BudgetRowTableTest, OneRowPerCategoryWithinABudget) {
    BudgetRowTable table;
    EXPECT_TRUE(table.Add(RowOf(1, 5)));
    // A pair already present is refused: category 5 may appear once in budget 1 and again in
    // budget 2.
    EXPECT_FALSE(table.Add(RowOf(1, 5)));
    EXPECT_TRUE(table.Add(RowOf(2, 5)));  // the same category in another budget
    EXPECT_TRUE(table.Add(RowOf(1, 0)));
    EXPECT_FALSE(table.Add(RowOf(1, 0)));  // a second row without a category
    EXPECT_EQ(table.GetCount(), 3);
    // The arguments are category, budget and a row to leave out. With -1 no row is left out, so
    // category 5 in budget 1 is taken; 0 leaves out row 0, which holds that very pair.
    EXPECT_FALSE(table.IsPairFree(5, 1, -1));
    EXPECT_TRUE(table.IsPairFree(5, 1, 0));
    EXPECT_FALSE(table.IsCategoryFree(5, 0));
    // Three rows were accepted, so index 3 is past the end.
    EXPECT_EQ(table.GetAt(3), nullptr);
}

// Each case fills a fresh table and compares HasIncompleteRows. Going by the cases, a row without
// a currency is incomplete, zero amounts never make a row incomplete, and an untouched row is
// overlooked only when it is the sole row.
TEST(BudgetRowTableTest, WhichTablesAreComplete) {
    struct Case {
        std::vector<BudgetRowRecord> rows;
        bool incomplete;
    } cases[] = {
        {{}, false},
        {{Row(0, 0, 0.0, 0.0)}, false},  // one untouched row counts as none
        {{Row(0, 0, 10.0, 0.0)}, true},
        {{Row(4, 1, 0.0, 0.0)}, false},  // zero amounts are amounts
        {{Row(4, 1, 1.0, 1.0), Row(5, 0, 1.0, 1.0)}, true},
        {{Row(4, 1, 1.0, 1.0), Row(5, 2, 0.0, 3.0)}, false},
    };
    for (const Case& c : cases) {
        BudgetRowTable table;
        // Add must accept every row, as no case repeats a pair.
        for (const BudgetRowRecord& row : c.rows) ASSERT_TRUE(table.Add(row));
        EXPECT_EQ(table.HasIncompleteRows(), c.incomplete) << "rows: " << c.rows.size();
    }
}

TEST(BudgetRowTableTest, AppendAllGrowsTheAllRowsTableByItsStep) {
    BudgetRowTable forty;
    for (DWORD c = 1; c <= 40; ++c) forty.Add(RowOf(3, c));
    AllBudgetRowsTable all;
    all.AppendAll(forty);
    EXPECT_EQ(all.GetCount(), 40);
    // AppendAll copies all 40 rows and leaves room for 64.
    EXPECT_EQ(all.GetCapacity(), 64);

    BudgetRowTable collected;
    // A row of budget 9 is added so that CollectForBudget has to skip it and gather only budget
    // 3's forty.
    all.Add(RowOf(9, 1));
    all.CollectForBudget(3, collected);
    EXPECT_EQ(collected.GetCount(), 40);
}

TEST(BudgetHeaderTableTest, SortingByStoredIdKeepsTheObjectIdsFound) {
    BudgetHeaderTable table;
    for (DWORD id : {7u, 3u, 5u}) {
        BudgetHeaderRecord budget;
        budget.storedId = id;
        table.Add(100 + id, budget);
    }
    // Sorting orders records by stored id, 3, 5, 7. Each object id, 100 plus the stored id, still
    // finds its own record, and FindIdByStoredId gives 0 for a stored id not present.
    table.SortByStoredId();
    EXPECT_EQ(table.GetAt(0)->storedId, 3u);
    EXPECT_EQ(table.GetAt(2)->storedId, 7u);
    for (DWORD id : {7u, 3u, 5u}) EXPECT_EQ(table.FindById(100 + id)->storedId, id);
    EXPECT_EQ(table.FindIdByStoredId(5), 105u);
    EXPECT_EQ(table.FindIdByStoredId(4), 0u);
    EXPECT_EQ(table.GetAt(3), nullptr);
}

TEST_F(BudgetTest, ABudgetIsStoredWithItsRows) {
    BudgetHeaderRecord budget = SaveNewBudget(L"Holiday", Hours(2026, 7, 1), Hours(2026, 7, 31),
                                              {Row(11, Usd(), 0.0, 500.0), Row(12, Eur(), 20.0, 0.0, 0)});
    // SaveNewBudget gives the header a stored id, and each row written with it carries that id as
    // its budgetId after the reload.
    EXPECT_NE(budget.storedId, 0u);
    g_DataManager.Reload(true, false);
    ASSERT_EQ(g_DataManager.budgetHeaders.GetCount(), 1);
    const BudgetHeaderRecord& stored = *g_DataManager.budgetHeaders.GetAt(0);
    EXPECT_STREQ(stored.name.GetText(), L"Holiday");
    EXPECT_EQ(stored.fromDate, Hours(2026, 7, 1));
    EXPECT_EQ(stored.toDate, Hours(2026, 7, 31));
    ASSERT_EQ(g_DataManager.budgetRows.GetCount(), 2);
    const BudgetRowRecord& row = *g_DataManager.budgetRows.GetAt(0);
    EXPECT_EQ(row.budgetId, budget.storedId);
    EXPECT_EQ(row.categoryId, 11u);
    EXPECT_EQ(row.plannedExpense, 500.0);
    EXPECT_EQ(row.alert, 1);
    EXPECT_EQ(g_DataManager.budgetRows.GetAt(1)->currencyId, Eur());
}

TEST_F(BudgetTest, SavingABudgetKeepsItsStoredIdAndDropsItsRows) {
    BudgetHeaderRecord budget = SaveNewBudget(L"Old", Hours(2026, 1, 1), Hours(2026, 2, 1), {Row(11, Usd(), 1.0, 1.0)});
    CEOID oldObjectId = budget.objectId;
    budget.name = L"New";
    ASSERT_TRUE(g_DataManager.SaveBudgetHeader(budget));
    // The header is written as a new object, so its object id changes, while its stored id is kept
    // for the rows the screen writes again.
    EXPECT_NE(budget.objectId, oldObjectId);
    ASSERT_EQ(g_DataManager.budgetHeaders.GetCount(), 1);
    EXPECT_EQ(g_DataManager.budgetHeaders.GetAt(0)->storedId, budget.storedId);
    EXPECT_STREQ(g_DataManager.budgetHeaders.FindById(budget.objectId)->name.GetText(), L"New");
    EXPECT_EQ(StoredCount(kBudgetHeaderDatabase), 1);
    EXPECT_EQ(StoredCount(kBudgetDatabase), 0);  // until the screen writes them again
    EXPECT_EQ(g_DataManager.budgetRows.GetCount(), 0);
}

TEST_F(BudgetTest, AFailedSaveKeepsTheStoredBudget) {
    BudgetHeaderRecord budget = SaveNewBudget(L"Kept", Hours(2026, 1, 1), Hours(2026, 2, 1), {Row(11, Usd(), 1.0, 1.0)});
    RefuseWrites(true);
    // With writes refused the save fails, and the reload shows the header and its one row still
    // stored.
    EXPECT_FALSE(g_DataManager.SaveBudgetHeader(budget));
    RefuseWrites(false);
    g_DataManager.Reload(true, false);
    EXPECT_EQ(g_DataManager.budgetHeaders.GetCount(), 1);
    EXPECT_EQ(g_DataManager.budgetRows.GetCount(), 1);
}

TEST_F(BudgetTest, DeletingABudgetDeletesOnlyItsRows) {
    // Rows of two budgets stored in turn, so that the first budget's rows are not adjacent.
    BudgetHeaderRecord first = SaveNewBudget(L"First", 1, 2, {});
    BudgetHeaderRecord second = SaveNewBudget(L"Second", 1, 2, {});
    // Rows are written alternately for the two budgets, three categories each, giving six stored
    // rows.
    for (DWORD c = 1; c <= 3; ++c) {
        for (const BudgetHeaderRecord* budget : {&first, &second}) {
            BudgetRowRecord row = Row(c, Usd(), 1.0, 1.0, 0);
            row.budgetId = budget->storedId;
            ASSERT_TRUE(g_DataManager.AddBudgetRow(row));
        }
    }
    // Only the first budget's three rows go; the second budget's three stay in the store and in
    // the table.
    ASSERT_TRUE(g_DataManager.DeleteBudget(first.objectId));
    EXPECT_EQ(g_DataManager.budgetHeaders.GetCount(), 1);
    EXPECT_EQ(StoredCount(kBudgetDatabase), 3);
    ASSERT_EQ(g_DataManager.budgetRows.GetCount(), 3);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(g_DataManager.budgetRows.GetAt(i)->budgetId, second.storedId);

    EXPECT_FALSE(g_DataManager.DeleteBudget(first.objectId));  // no longer in the table
    EXPECT_EQ(StoredCount(kBudgetDatabase), 3);

    // Rows that cannot be deleted end the deletion; the budget stays.
    RefuseWrites(true);
    EXPECT_FALSE(g_DataManager.DeleteBudget(g_DataManager.budgetHeaders.GetAt(0)->objectId));
    RefuseWrites(false);
    // The refused deletion leaves all three rows and the remaining budget.
    EXPECT_EQ(StoredCount(kBudgetDatabase), 3);
    EXPECT_EQ(g_DataManager.budgetHeaders.GetCount(), 1);
}

}  // namespace

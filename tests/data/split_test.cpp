// Split rows: the table's order and rules, and storing a transaction's rows.
#include "data/data_test.h"

#include <data/BulkWriteScope.h>
#include <data/EntrySplits.h>

#include <vector>

namespace {

using SplitTest = DataTest;

// Builds one split row for the given transaction and row number. Category 0 with amount 0.0 is the
// default, and the tests below treat that as a blank row.
SplitRecord Row(DWORD transaction, DWORD order, DWORD category = 0, double amount = 0.0) {
    SplitRecord row;
    row.transactionId = transaction;
    row.order = order;
    row.categoryId = category;
    row.amount = amount;
    return row;
}

}  // namespace

// A row whose transaction id is 0 counts as detached.
TEST_F(SplitTest, SortingOrdersByTransactionAndRowAndDropsDetachedRows) {
    SplitTable table;
    table.Add(Row(7, 2), false);
    table.Add(Row(0, 1), false);
    table.Add(Row(3, 1), false);
    table.Add(Row(7, 1), false);
    // The four rows (7,2), (0,1), (3,1) and (7,1) sort to (3,1), (7,1), (7,2). The (0,1) row is
    // gone, which leaves a count of 3.
    table.Sort();
    ASSERT_EQ(table.GetCount(), 3);
    EXPECT_EQ(table.GetAt(0)->transactionId, 3u);
    EXPECT_EQ(table.GetAt(1)->order, 1u);
    EXPECT_EQ(table.GetAt(2)->order, 2u);
    // The count is read only after the next Sort, which is expected to have dropped the row of
    // transaction 3 and left the two rows of 7.
    table.DetachTransaction(3);
    table.Sort();
    EXPECT_EQ(table.GetCount(), 2);
}

// Detaching takes the rows of the transactions named and no other, whether the table is sorted
// (where a transaction's rows are found by halving) or not.
TEST_F(SplitTest, DetachingTakesTheRowsOfTheNamedTransactionsOnly) {
    // Each case detaches first the ids in one, one call per id, and then all ids in many with a
    // single call. The sorted flag chooses whether the table is sorted before any detaching.
    const struct {
        bool sorted;
        std::vector<DWORD> one;   // detached one at a time
        std::vector<DWORD> many;  // detached together
        std::vector<DWORD> left;  // the transaction ids of the rows left, sorted
    } cases[] = {
        {true, {4, 5}, {}, {3, 3, 9}},
        {false, {5}, {}, {3, 3, 4, 9}},
        {true, {6, 10, 1}, {}, {3, 3, 4, 5, 5, 5, 9}},
        {true, {}, {9, 3, 0}, {4, 5, 5, 5}},
        {false, {}, {4, 9}, {3, 3, 5, 5, 5}},
    };
    // Each case starts from a fresh table, so the detaching of one case cannot carry into the
    // next.
    for (const auto& c : cases) {
        SplitTable table;
        // The ids 5, 3, 9, 5, 4, 3, 5 get row numbers 1 to 7, since each Add raises GetCount by
        // one. Detaching 4 and 5 from this table leaves 3, 3, 9. Ids that no row has, such as 6,
        // 10 and 1, or 0 inside many, take nothing.
        for (DWORD id : {5u, 3u, 9u, 5u, 4u, 3u, 5u}) table.Add(Row(id, static_cast<DWORD>(table.GetCount() + 1)), false);
        if (c.sorted) table.Sort();
        for (DWORD id : c.one) table.DetachTransaction(id);
        // In the cases that detach one at a time, many is empty, and the call must take no row.
        table.DetachTransactions(c.many);
        // The closing Sort drops the detached rows and puts the rest in ascending transaction
        // order whether or not the table was sorted earlier, so left can be compared with the
        // sorted expectation.
        table.Sort();
        std::vector<DWORD> left;
        for (int i = 0; i < table.GetCount(); ++i) left.push_back(table.GetAt(i)->transactionId);
        // The message names the failing case by its flag and the sizes of its two id lists.
        EXPECT_EQ(left, c.left) << c.sorted << " " << c.one.size() << " " << c.many.size();
    }
}

// Every transaction from 1 to 5 has rows of category 5, 5 and 9. The first category-5 row holds
// the amount t and the second holds 2.0. Collecting for transaction 4 keeps the first row of each
// category, so the rows are category 5 at 4.0 and category 9.
TEST_F(SplitTest, CollectingTakesOneRowPerCategoryOfTheTransaction) {
    SplitTable all;
    for (DWORD t = 1; t <= 5; ++t) {
        all.Add(Row(t, 1, 5, 1.0 * t), false);
        all.Add(Row(t, 2, 5, 2.0), false);
        all.Add(Row(t, 3, 9, 3.0), false);
    }
    all.Sort();
    SplitTable target;
    all.CollectForTransaction(4, target);
    // Collecting also sets the target's transaction id.
    EXPECT_EQ(target.GetTransactionId(), 4u);
    ASSERT_EQ(target.GetCount(), 2);
    EXPECT_EQ(target.GetAt(0)->categoryId, 5u);
    EXPECT_EQ(target.GetAt(0)->amount, 4.0);
    EXPECT_EQ(target.GetAt(1)->categoryId, 9u);
    // After the detach, the collect for transaction 4 still finds both of its rows in the unsorted
    // table. The collect for 2 finds none and leaves the target with 0 rows instead of the 2 it
    // held, so each collect replaces what the target had.
    all.DetachTransaction(2);  // out of order until the next sort
    all.CollectForTransaction(4, target);
    EXPECT_EQ(target.GetCount(), 2);
    all.CollectForTransaction(2, target);
    EXPECT_EQ(target.GetCount(), 0);
}

// A single row with category 0 and amount 0.0 does not count as incomplete. Once it has an amount
// but no category, it does. Passing true to Add refuses a second row of a category already present
// by returning nullptr, while rows with category 0 may be added again and again.
TEST_F(SplitTest, RowsAreCompleteWhenEachHasACategory) {
    SplitTable table;
    EXPECT_FALSE(table.HasIncompleteRows());
    table.Add(Row(1, 1, 0, 0.0), false);
    EXPECT_FALSE(table.HasIncompleteRows()) << "one blank row counts as none";
    table.GetAt(0)->amount = 10.0;
    EXPECT_TRUE(table.HasIncompleteRows());
    table.GetAt(0)->categoryId = 4;
    EXPECT_TRUE(table.IsCategoryFree(5));
    EXPECT_EQ(table.Add(Row(1, 2, 4), true), nullptr) << "one row per category";
    EXPECT_NE(table.Add(Row(1, 2, 0), true), nullptr);
    EXPECT_NE(table.Add(Row(1, 3, 0), true), nullptr) << "rows without category repeat";
    EXPECT_TRUE(table.HasIncompleteRows());
    // Only the first row carries an amount (10.0), because both rows added later are blank.
    EXPECT_DOUBLE_EQ(table.SumAmounts(), 10.0);
    SplitTable copy;
    copy.AssignFrom(table);
    EXPECT_TRUE(SplitTable::Equals(copy, table));
    copy.RemoveAt(1);
    EXPECT_FALSE(SplitTable::Equals(copy, table));
    // Index 5 is past the last row, and the table keeps both of its rows.
    copy.RemoveAt(5);
    EXPECT_EQ(copy.GetCount(), 2);
    // Assigning from an empty table empties the copy.
    copy.AssignFrom(SplitTable());
    EXPECT_EQ(copy.GetCount(), 0);
}

// The other transaction's row is saved first, so that the later replace can show that it leaves
// that row in the store.
TEST_F(SplitTest, SavingStoresTheRowsAndTheSplitCount) {
    AccountRecord account = AddAccount(L"Checking");
    TransactionRecord split = Add(Transaction(account, -100, Hours(2026, 2, 1)));
    TransactionRecord other = Add(Transaction(account, -5, Hours(2026, 2, 2)));
    SplitTable otherRows;
    otherRows.Add(Row(0, 1, 3, -5), false);
    otherRows.SetTransactionId(other.storedId);
    ASSERT_TRUE(g_DataManager.SaveSplits(otherRows, true));
    SplitTable& rows = g_EntrySplitTable;
    rows.Clear();
    rows.Add(Row(0, 1, 1, -60), true);
    rows.Add(Row(0, 2, 2, -40), true);
    rows.SetTransactionId(split.storedId);
    ASSERT_TRUE(g_DataManager.SaveSplits(rows, true));
    // Saving sets the transaction's split count to the number of rows saved, here 2.
    EXPECT_EQ(g_DataManager.transactions.FindByStoredId(split.storedId)->hasSplits, 2u);

    // After the reload, the rows and the split count are read back from the store rather than
    // taken from memory.
    g_DataManager.Reload(true, false);
    SplitTable read;
    g_DataManager.allSplits.CollectForTransaction(split.storedId, read);
    ASSERT_EQ(read.GetCount(), 2);
    EXPECT_EQ(read.GetAt(1)->amount, -40.0);
    EXPECT_EQ(g_DataManager.transactions.FindByStoredId(split.storedId)->hasSplits, 2u);

    SplitTable none;
    none.SetTransactionId(split.storedId);
    // An empty replacement deletes the transaction's rows and sets its split count back to 0.
    ASSERT_TRUE(g_DataManager.ReplaceSplits(none, true));
    EXPECT_EQ(g_DataManager.transactions.FindByStoredId(split.storedId)->hasSplits, 0u);
    g_DataManager.Reload(true, false);
    g_DataManager.allSplits.CollectForTransaction(split.storedId, read);
    EXPECT_EQ(read.GetCount(), 0);
    EXPECT_EQ(StoredCount(kSplitDatabase), 1) << "the other transaction's row stays";
    none.SetTransactionId(99999);
    // Replacing the rows of a stored id that belongs to no transaction fails.
    EXPECT_FALSE(g_DataManager.ReplaceSplits(none, true));
}

TEST_F(SplitTest, AReloadReadsTheStoredRowsAlsoInsideARunOfWrites) {
    // A reload reads the rows through a connection of their own, which sees what is committed;
    // inside a run of writes only the volume's own connection sees the run's rows.
    AccountRecord account = AddAccount(L"Checking");
    TransactionRecord split = Add(Transaction(account, -100, Hours(2026, 2, 1)));
    SplitTable read;
    {
        // The run stays open until Commit. The rows are saved and reloaded inside it, before
        // anything is committed.
        BulkWriteScope run(g_DataManager);
        SplitTable rows;
        rows.Add(Row(0, 1, 1, -60), false);
        rows.Add(Row(0, 2, 2, -40), false);
        rows.SetTransactionId(split.storedId);
        ASSERT_TRUE(g_DataManager.SaveSplits(rows, true));
        g_DataManager.Reload(true, false);
        g_DataManager.allSplits.CollectForTransaction(split.storedId, read);
        EXPECT_EQ(read.GetCount(), 2) << "inside the run";
        // Only after Commit does the reload at 196 find the rows outside the run.
        ASSERT_TRUE(run.Commit());
    }
    g_DataManager.Reload(true, false);
    g_DataManager.allSplits.CollectForTransaction(split.storedId, read);
    ASSERT_EQ(read.GetCount(), 2) << "after it";
    EXPECT_EQ(read.GetAt(0)->amount, -60.0);
}

TEST_F(SplitTest, DeletingASplitTransactionDeletesItsRows) {
    AccountRecord account = AddAccount(L"Checking");
    TransactionRecord split = Add(Transaction(account, -100, Hours(2026, 2, 1)));
    SplitTable rows;
    rows.Add(Row(0, 1, 1, -100), false);
    rows.SetTransactionId(split.storedId);
    ASSERT_TRUE(g_DataManager.SaveSplits(rows, true));
    // Deleting the transaction removes its one row from both the store and the in-memory table of
    // all rows.
    ASSERT_TRUE(g_DataManager.DeleteTransaction(split.objectId, true, true));
    EXPECT_EQ(StoredCount(kSplitDatabase), 0);
    EXPECT_EQ(g_DataManager.allSplits.GetCount(), 0);
}

TEST_F(SplitTest, TheRowsOfOneTransactionAreReadAndDeletedByItsStoredId) {
    AccountRecord account = AddAccount(L"Checking");
    TransactionRecord split = Add(Transaction(account, -100, Hours(2026, 2, 1)));
    TransactionRecord other = Add(Transaction(account, -5, Hours(2026, 2, 2)));
    SplitTable rows;
    rows.Add(Row(0, 1, 1, -60), false);
    rows.Add(Row(0, 2, 2, -30), false);
    // This is the first of the three stored rows that belong to the split.
    rows.Add(Row(0, 3, 1, -10), false);  // a second row of category 1, as an old file may hold
    rows.SetTransactionId(split.storedId);
    ASSERT_TRUE(g_DataManager.SaveSplits(rows, true));
    SplitTable otherRows;
    otherRows.Add(Row(0, 1, 1, -5), false);
    otherRows.SetTransactionId(other.storedId);
    ASSERT_TRUE(g_DataManager.SaveSplits(otherRows, true));

    SplitTable read;
    // The three stored rows come back as two, because the second row of category 1 (-10) is
    // skipped and the first (-60) is kept.
    EXPECT_TRUE(g_DataManager.LoadSplitsOfTransaction(split.storedId, read));
    ASSERT_EQ(read.GetCount(), 2) << "a repeated category is left out";
    EXPECT_EQ(read.GetAt(0)->amount, -60.0);
    EXPECT_EQ(read.GetAt(1)->categoryId, 2u);
    // An unknown stored id gives false and also empties the table that was passed in.
    EXPECT_FALSE(g_DataManager.LoadSplitsOfTransaction(424242, read));
    EXPECT_EQ(read.GetCount(), 0);

    EXPECT_FALSE(g_DataManager.DeleteSplits(424242, true));
    ASSERT_TRUE(g_DataManager.DeleteSplits(split.storedId, true));
    EXPECT_EQ(StoredCount(kSplitDatabase), 1);
    ASSERT_EQ(g_DataManager.allSplits.GetCount(), 1);
    EXPECT_EQ(g_DataManager.allSplits.GetAt(0)->transactionId, other.storedId);
    // SaveSplits set the count to 3 from the three rows that were written. DeleteSplits removes
    // the rows but leaves the count alone.
    EXPECT_EQ(g_DataManager.transactions.FindByStoredId(split.storedId)->hasSplits, 3u)
        << "the split count stays as it was";

    // The table of every row takes a transaction's rows in place of those it had.
    AllSplitsTable all;
    all.AppendAll(rows);
    all.AppendAll(otherRows);
    all.Sort();
    SplitTable replacement;
    replacement.Add(Row(0, 1, 7, -100), false);
    replacement.SetTransactionId(split.storedId);
    // The result of 2 is the one replacement row plus the other transaction's row. This means all
    // three appended rows of the split were taken out.
    all.ReplaceSplitsOf(replacement);
    all.Sort();
    all.CollectForTransaction(split.storedId, read);
    ASSERT_EQ(read.GetCount(), 1);
    EXPECT_EQ(read.GetAt(0)->categoryId, 7u);
    EXPECT_EQ(all.GetCount(), 2);
}

TEST_F(SplitTest, AFailedWriteKeepsTheStoredRows) {
    AccountRecord account = AddAccount(L"Checking");
    TransactionRecord split = Add(Transaction(account, -100, Hours(2026, 2, 1)));
    SplitTable rows;
    rows.Add(Row(0, 1, 1, -100), false);
    rows.SetTransactionId(split.storedId);
    ASSERT_TRUE(g_DataManager.SaveSplits(rows, true));
    // This change exists only in memory. The save that follows is refused, so the stored row must
    // still read -100 after the reload.
    rows.GetAt(0)->amount = -1;
    RefuseWrites(true);
    EXPECT_FALSE(g_DataManager.SaveSplits(rows, true));
    RefuseWrites(false);
    g_DataManager.Reload(true, false);
    SplitTable read;
    g_DataManager.allSplits.CollectForTransaction(split.storedId, read);
    ASSERT_EQ(read.GetCount(), 1);
    EXPECT_EQ(read.GetAt(0)->amount, -100.0);
}

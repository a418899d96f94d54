// Splits: SplitRecord, one part of a transaction divided over several categories, and
// SplitTable, a table of such rows. The data manager keeps every row of the split database in
// one AllSplitsTable, sorted by transaction and row order, and the rows of the transaction being
// edited in tables of their own.
#pragma once

#include <data/IdLookup.h>

#include <platform/types.h>

#include <algorithm>
#include <utility>
#include <vector>

class SplitRecord {
public:
    SplitRecord() { Reset(); }
    virtual ~SplitRecord() = default;
    SplitRecord(const SplitRecord&) = default;
    SplitRecord& operator=(const SplitRecord&) = default;

    void Reset() {
        transactionId = 0;
        order = 0;
        categoryId = 0;
        amount = 0.0;
    }
    void Assign(const SplitRecord& source) { *this = source; }

    DWORD transactionId;  // stored id of the transaction; 0: a row to be dropped
    DWORD order;          // 1-based place among the transaction's rows
    DWORD categoryId;     // STORED id of the category; 0 while none is chosen
    double amount;        // in the transaction's currency
};

class SplitTable {
public:
    SplitTable();
    virtual ~SplitTable();
    SplitTable(const SplitTable&) = delete;
    SplitTable& operator=(const SplitTable&) = delete;

    // No rows; transaction id 0.
    void Clear();
    // Appends a copy and returns the new row; with `refuseRepeat`, a row whose category is not
    // 0 and already in the table is refused (null, nothing changed).
    SplitRecord* Add(const SplitRecord& record, bool refuseRepeat);
    // Makes room for `count` rows in all, so that adding up to that many takes no new memory.
    void Reserve(int count) { rows_.reserve(static_cast<size_t>(std::max(count, 0))); }
    // Removes the row, moving later rows down; nothing outside 0 to count - 1.
    void RemoveAt(int index);
    // The row, or null outside 0 to count - 1.
    SplitRecord* GetAt(int index);
    const SplitRecord* GetAt(int index) const;
    int GetCount() const { return static_cast<int>(rows_.size()); }
    // A copy of the other's rows (an empty other clears this table); the transaction id stays.
    void AssignFrom(const SplitTable& other);
    // Appends every row of the other table without refusing any.
    void AppendAll(const SplitTable& other);
    // Writes the stored id into every row and into the table's transaction id.
    void SetTransactionId(DWORD storedId);
    // Every row of the old transaction id gets the new one.
    void ReplaceTransactionId(DWORD oldId, DWORD newId);
    DWORD GetTransactionId() const { return transactionId_; }
    // True when the table is empty or no row has that category.
    bool IsCategoryFree(DWORD categoryId) const;
    // False for an empty table and for one whose only row has category 0 and amount 0.0;
    // otherwise true when some row has category 0.
    bool HasIncompleteRows() const;
    double SumAmounts() const;
    // Same number of rows, and row i of each with the same amount, category and transaction.
    static bool Equals(const SplitTable& a, const SplitTable& b);
    // Fills `target` (cleared, its transaction id set) with the rows of that transaction in
    // order, leaving out a second row of the same category. Meant for a sorted table; on an
    // unsorted one it walks from the first row and stops after the transaction's first run.
    void CollectForTransaction(DWORD storedId, SplitTable& target) const;
    // Calls `visit` with each row CollectForTransaction would collect, in the same order, where
    // the row stands. The table must not change during the walk.
    template <class Visit>
    void ForEachRowOf(DWORD storedId, Visit&& visit) const {
        const auto [first, end] = RunOf(storedId);
        for (size_t i = first; i < end; ++i) {
            const SplitRecord& row = rows_[i];
            bool repeat = false;
            for (size_t j = first; row.categoryId != 0 && j < i && !repeat; ++j)
                repeat = rows_[j].categoryId == row.categoryId;
            if (!repeat) visit(row);
        }
    }
    // Sets the transaction id of every row of that transaction to 0 (the rows drop out at the
    // next Sort).
    void DetachTransaction(DWORD storedId);
    // The same for every one of those transactions, in one pass over the rows (ids of 0 are
    // passed over).
    void DetachTransactions(const std::vector<DWORD>& storedIds);
    // Orders the rows by transaction id and order, rows with transaction id 0 last, and drops
    // those.
    void Sort();

protected:
    // Every change of the rows drops the index of first rows.
    void Changed() { firstRowsValid_ = false; }
    // The places [first, end) of the transaction's first run of rows: through the index in a
    // sorted table, else from the first row on; empty when it has none.
    std::pair<size_t, size_t> RunOf(DWORD storedId) const;

    std::vector<SplitRecord> rows_;
    DWORD transactionId_ = 0;
    // Set by Sort and kept while every change keeps the rows in order.
    bool sorted_ = true;
    // Where each transaction's rows start in a sorted table, built when it is first searched.
    mutable IdLookup<int> firstRows_;
    mutable bool firstRowsValid_ = false;
};

// The table of every split row of the database.
class AllSplitsTable : public SplitTable {
public:
    AllSplitsTable();
    ~AllSplitsTable() override;
    // DetachTransaction of the other table's transaction id, then AppendAll of its rows.
    void ReplaceSplitsOf(const SplitTable& table);
};

// Budgets: BudgetHeaderRecord and BudgetHeaderTable, the named periods; BudgetRowRecord,
// BudgetRowTable and AllBudgetRowsTable, the planned income and expense of one category in one
// currency within a budget. A row names its budget, category and currency by stored id; within
// one budget a category is named by at most one row.
#pragma once

#include <foundation/CeMaps.h>
#include <foundation/CeString.h>

#include <platform/propdb.h>
#include <platform/types.h>

#include <vector>

struct BudgetHeaderRecord {
    BudgetHeaderRecord() { Reset(); }

    // The name empty, the other fields 0.
    void Reset();
    // Object id, stored id and both dates 0; the name stays.
    void ClearIdsAndDates();
    // Copies every field (the name shared).
    void Assign(const BudgetHeaderRecord& source) { *this = source; }

    CEOID objectId;  // 0 for a budget not stored
    DWORD storedId;
    CeString name;
    DWORD toDate;    // last date of the period, hours since 1900
    DWORD fromDate;  // first date of the period, hours since 1900
};

// A budget's period covers whole days: from the first hour of From's day to the last hour of
// To's day (hours since 1900), whatever hours the two dates carry.
struct BudgetPeriod {
    DWORD first;
    DWORD last;
};
BudgetPeriod BudgetPeriodOf(DWORD fromDate, DWORD toDate);

class BudgetHeaderTable {
public:
    BudgetHeaderTable();
    BudgetHeaderTable(const BudgetHeaderTable&) = delete;
    BudgetHeaderTable& operator=(const BudgetHeaderTable&) = delete;
    virtual ~BudgetHeaderTable();

    // No budgets.
    void Clear();
    int GetCount() const { return static_cast<int>(records_.size()); }
    // The budget at the position, or null outside 0 to count - 1.
    BudgetHeaderRecord* GetAt(int index);
    // The same without the range test.
    BudgetHeaderRecord* GetAtUnchecked(int index) { return &records_[static_cast<size_t>(index)]; }
    // Appends a copy with that object id.
    void Add(CEOID objectId, const BudgetHeaderRecord& budget);
    // The budget with that object id, or null.
    BudgetHeaderRecord* FindById(CEOID objectId);
    // The object id of the first budget with that stored id, or 0.
    CEOID FindIdByStoredId(DWORD storedId) const;
    // Orders the budgets by stored id, unsigned ascending.
    void SortByStoredId();
    // Assigns the budget to the slot at the position when it is in range.
    void SetAt(int index, const BudgetHeaderRecord& budget);
    // Removes the budget at the position, moving later ones down; nothing outside the range.
    void RemoveAt(int index);
    // Removes the budget with that object id.
    void RemoveById(CEOID objectId);
    // ClearIdsAndDates on every budget.
    void ClearIdsAndDates();

private:
    void Reindex();

    std::vector<BudgetHeaderRecord> records_;
    CePtrMap idIndex_;  // object id -> position + 1
};

class BudgetRowRecord {
public:
    BudgetRowRecord() {
        objectId = 0;
        Reset();
    }
    BudgetRowRecord(const BudgetRowRecord&) = default;
    BudgetRowRecord& operator=(const BudgetRowRecord&) = default;
    virtual ~BudgetRowRecord() = default;

    // Every field but the object id to 0.
    void Reset() {
        sortKey = 0;
        budgetId = 0;
        reserved = 0;
        categoryId = 0;
        currencyId = 0;
        plannedIncome = 0.0;
        plannedExpense = 0.0;
        alert = 0;
    }
    void Assign(const BudgetRowRecord& source) { *this = source; }

    CEOID objectId;  // the database record the row was read from
    DWORD sortKey;
    DWORD budgetId;    // stored id of the budget
    DWORD reserved;    // stored and copied unchanged
    DWORD categoryId;  // stored id; 0 not chosen yet
    DWORD currencyId;  // stored id; 0 not chosen yet
    double plannedIncome;
    double plannedExpense;  // a positive amount
    SHORT alert;            // non-zero: watched by the budget alert
};

class BudgetRowTable {
public:
    BudgetRowTable();
    BudgetRowTable(const BudgetRowTable&) = delete;
    BudgetRowTable& operator=(const BudgetRowTable&) = delete;
    virtual ~BudgetRowTable();

    // No rows; the capacity stays, the spare value 0.
    void Clear();
    int GetCount() const { return static_cast<int>(rows_.size()); }
    // Slots allocated: grows by the grow step (16, or 32 for the table of every row).
    int GetCapacity() const { return capacity_; }
    // The row, or null outside 0 to count - 1.
    BudgetRowRecord* GetAt(int index);
    // Appends a copy; false and nothing changed when a row has the same category and budget.
    bool Add(const BudgetRowRecord& row);
    // Removes the row, moving later rows down; nothing outside the range.
    void RemoveAt(int index);
    // True when no row but the one at `skip` (-1: none) has that category in that budget.
    bool IsPairFree(DWORD categoryId, DWORD budgetId, int skip) const;
    // True when no row but the one at `skip` has that category.
    bool IsCategoryFree(DWORD categoryId, int skip) const;
    // False for an empty table and for one whose only row has no category, no currency and
    // both amounts 0; otherwise true when a row lacks its category or its currency.
    bool HasIncompleteRows() const;
    // Writes the budget's stored id into every row.
    void SetBudgetId(DWORD budgetStoredId);
    // Orders the rows by sort key, unsigned ascending.
    void Sort();
    // Appends copies of all rows of the other table without the pair test.
    void AppendAll(const BudgetRowTable& other);
    // Clears `target`, then adds the rows of that budget in order, stopping at the first row of
    // another budget once one was taken.
    void CollectForBudget(DWORD budgetStoredId, BudgetRowTable& target) const;
    // Sort key 0 in every row whose sort key equals the value.
    void ClearSortKey(DWORD value);
    LONG GetSpare() const { return spare_; }

protected:
    explicit BudgetRowTable(int growStep);

private:
    void Grow(int needed);

    int growStep_;
    std::vector<BudgetRowRecord> rows_;
    int capacity_ = 0;
    LONG spare_ = 0;
};

// The data manager's table of every budget row.
class AllBudgetRowsTable : public BudgetRowTable {
public:
    AllBudgetRowsTable();
    ~AllBudgetRowsTable() override;
};

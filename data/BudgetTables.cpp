/*
 * Keeps budget headers in a vector with a map from object id to position plus one, so no stored
 * position is 0 and FindById takes 0 as not found. Every change that moves records or changes
 * their ids rebuilds that map. Budget rows sit in a vector whose capacity counter grows by the
 * table's step. Add refuses a second row for one category in one budget. BudgetPeriodOf widens a
 * budget's dates to whole days.
 */
#include <data/BudgetTables.h>

#include <algorithm>

// ---- BudgetHeaderRecord ----

void BudgetHeaderRecord::Reset() {
    objectId = 0;
    storedId = 0;
    name.Empty();
    toDate = 0;
    fromDate = 0;
}

void BudgetHeaderRecord::ClearIdsAndDates() {
    objectId = 0;
    storedId = 0;
    toDate = 0;
    fromDate = 0;
}

// ---- BudgetHeaderTable ----

BudgetHeaderTable::BudgetHeaderTable() = default;

BudgetHeaderTable::~BudgetHeaderTable() = default;

void BudgetHeaderTable::Reindex() {
    idIndex_.RemoveAll();
    // When two records share an object id, the later position wins.
    for (size_t i = 0; i < records_.size(); ++i) idIndex_.SetAt(records_[i].objectId, i + 1);
}

void BudgetHeaderTable::Clear() {
    records_.clear();
    idIndex_.RemoveAll();
}

BudgetHeaderRecord* BudgetHeaderTable::GetAt(int index) {
    if (index < 0 || index >= GetCount()) return nullptr;
    return &records_[static_cast<size_t>(index)];
}

void BudgetHeaderTable::Add(CEOID objectId, const BudgetHeaderRecord& budget) {
    records_.push_back(budget);
    records_.back().objectId = objectId;
    // After the push, records_.size() is the new record's position plus one.
    idIndex_.SetAt(objectId, records_.size());
}

BudgetHeaderRecord* BudgetHeaderTable::FindById(CEOID objectId) {
    ULONG_PTR position = idIndex_.ValueOf(objectId);
    // The range and object id tests turn a map entry that does not match the vector into null.
    if (position == 0 || position > records_.size()) return nullptr;
    BudgetHeaderRecord& budget = records_[position - 1];
    return budget.objectId == objectId ? &budget : nullptr;
}

CEOID BudgetHeaderTable::FindIdByStoredId(DWORD storedId) const {
    for (const BudgetHeaderRecord& budget : records_)
        if (budget.storedId == storedId) return budget.objectId;
    return 0;
}

void BudgetHeaderTable::SortByStoredId() {
    std::sort(records_.begin(), records_.end(),
              [](const BudgetHeaderRecord& a, const BudgetHeaderRecord& b) { return a.storedId < b.storedId; });
    // Sorting moves records, so the map is rebuilt.
    Reindex();
}

void BudgetHeaderTable::SetAt(int index, const BudgetHeaderRecord& budget) {
    if (index < 0 || index >= GetCount()) return;
    records_[static_cast<size_t>(index)].Assign(budget);
    // The assigned budget may carry another object id.
    Reindex();
}

void BudgetHeaderTable::RemoveAt(int index) {
    if (index < 0 || index >= GetCount()) return;
    records_.erase(records_.begin() + index);
    Reindex();
}

void BudgetHeaderTable::RemoveById(CEOID objectId) {
    ULONG_PTR position = idIndex_.ValueOf(objectId);
    if (position != 0 && position <= records_.size()) RemoveAt(static_cast<int>(position - 1));
}

void BudgetHeaderTable::ClearIdsAndDates() {
    for (BudgetHeaderRecord& budget : records_) budget.ClearIdsAndDates();
    // Every object id is now 0, so the map holds only key 0.
    Reindex();
}

// ---- BudgetRowTable ----

BudgetRowTable::BudgetRowTable() : BudgetRowTable(16) {}

BudgetRowTable::BudgetRowTable(int growStep) : growStep_(growStep) {}

BudgetRowTable::~BudgetRowTable() = default;

void BudgetRowTable::Clear() {
    rows_.clear();
    spare_ = 0;
}

void BudgetRowTable::Grow(int needed) {
    if (capacity_ - GetCount() >= needed) return;
    // Adds whole steps, one more than needed divides into. With step 16, needed 1 adds 16 and
    // needed 20 adds 32.
    capacity_ += (needed / growStep_ + 1) * growStep_;
    rows_.reserve(static_cast<size_t>(capacity_));
}

BudgetRowRecord* BudgetRowTable::GetAt(int index) {
    if (index < 0 || index >= GetCount()) return nullptr;
    return &rows_[static_cast<size_t>(index)];
}

bool BudgetRowTable::Add(const BudgetRowRecord& row) {
    // -1 skips no row, since no index is negative.
    if (!IsPairFree(row.categoryId, row.budgetId, -1)) return false;
    Grow(1);
    rows_.push_back(row);
    return true;
}

void BudgetRowTable::RemoveAt(int index) {
    if (index < 0 || index >= GetCount()) return;
    rows_.erase(rows_.begin() + index);
}

bool BudgetRowTable::IsPairFree(DWORD categoryId, DWORD budgetId, int skip) const {
    for (int i = 0; i < GetCount(); ++i) {
        const BudgetRowRecord& row = rows_[static_cast<size_t>(i)];
        if (i != skip && row.categoryId == categoryId && row.budgetId == budgetId) return false;
    }
    return true;
}

bool BudgetRowTable::IsCategoryFree(DWORD categoryId, int skip) const {
    for (int i = 0; i < GetCount(); ++i)
        if (i != skip && rows_[static_cast<size_t>(i)].categoryId == categoryId) return false;
    return true;
}

bool BudgetRowTable::HasIncompleteRows() const {
    if (rows_.empty()) return false;
    const BudgetRowRecord& first = rows_[0];
    // A lone row with no category, no currency and both amounts 0 does not count. Its sort key,
    // alert and reserved field are not looked at.
    if (rows_.size() == 1 && first.categoryId == 0 && first.currencyId == 0 && first.plannedIncome == 0.0 &&
        first.plannedExpense == 0.0)
        return false;
    return std::any_of(rows_.begin(), rows_.end(),
                       [](const BudgetRowRecord& r) { return r.categoryId == 0 || r.currencyId == 0; });
}

void BudgetRowTable::SetBudgetId(DWORD budgetStoredId) {
    for (BudgetRowRecord& row : rows_) row.budgetId = budgetStoredId;
}

void BudgetRowTable::Sort() {
    std::sort(rows_.begin(), rows_.end(),
              [](const BudgetRowRecord& a, const BudgetRowRecord& b) { return a.sortKey < b.sortKey; });
}

void BudgetRowTable::AppendAll(const BudgetRowTable& other) {
    // Copying first lets a table append itself, since inserting straight from its own rows could
    // read storage that the insert reallocates.
    std::vector<BudgetRowRecord> added(other.rows_);
    Grow(static_cast<int>(added.size()));
    rows_.insert(rows_.end(), added.begin(), added.end());
}

void BudgetRowTable::CollectForBudget(DWORD budgetStoredId, BudgetRowTable& target) const {
    target.Clear();
    // After the first run of matching rows the scan stops, so later rows of the same budget are
    // not collected. Add into the target still applies the pair test.
    bool taken = false;
    for (const BudgetRowRecord& row : rows_) {
        if (row.budgetId == budgetStoredId) {
            target.Add(row);
            taken = true;
        } else if (taken) {
            break;
        }
    }
}

void BudgetRowTable::ClearSortKey(DWORD value) {
    for (BudgetRowRecord& row : rows_)
        if (row.sortKey == value) row.sortKey = 0;
}

AllBudgetRowsTable::AllBudgetRowsTable() : BudgetRowTable(32) {}

AllBudgetRowsTable::~AllBudgetRowsTable() = default;

BudgetPeriod BudgetPeriodOf(DWORD fromDate, DWORD toDate) {
    // Days of 24 hours. A from and to of 100 give first 96 and last 119.
    return {fromDate - fromDate % 24, toDate - toDate % 24 + 23};
}

/*
 * Holds balance alert rows in a vector in the order they were added, with a capacity counter that
 * grows sixteen slots at a time and is reserved ahead. Add keeps each non-zero account on a single
 * row. GetAt and RemoveAt ignore indexes out of range.
 */
#include <data/BalanceAlertTable.h>

#include <algorithm>
#include <new>

void CopyBalanceAlertRecord(BalanceAlertRecord* target, const BalanceAlertRecord& source) {
    // Placement new builds over target without destroying what was there, so target must be raw
    // storage.
    new (target) BalanceAlertRecord(source);
}

BalanceAlertTable::BalanceAlertTable() = default;

BalanceAlertTable::~BalanceAlertTable() = default;

void BalanceAlertTable::Clear() { rows_.clear(); }

BalanceAlertRecord* BalanceAlertTable::GetAt(int index) {
    if (index < 0 || index >= GetCount()) return nullptr;
    return &rows_[static_cast<size_t>(index)];
}

bool BalanceAlertTable::Add(const BalanceAlertRecord& record) {
    if (record.accountId != 0 && !IsAccountFree(record.accountId)) return false;
    // With 16 rows and capacity 16, the capacity becomes 32 before the append.
    if (GetCount() == capacity_) {
        capacity_ += kGrowStep;
        rows_.reserve(static_cast<size_t>(capacity_));
    }
    rows_.push_back(record);
    return true;
}

void BalanceAlertTable::RemoveAt(int index) {
    if (index < 0 || index >= GetCount()) return;
    rows_.erase(rows_.begin() + index);
}

bool BalanceAlertTable::IsAccountFree(DWORD accountId) const {
    return std::none_of(rows_.begin(), rows_.end(),
                        [accountId](const BalanceAlertRecord& r) { return r.accountId == accountId; });
}

bool BalanceAlertTable::HasIncompleteRows() const {
    if (rows_.empty()) return false;
    const BalanceAlertRecord& first = rows_[0];
    // A lone row with account, currency and limit all 0 does not count as incomplete; its sort key
    // is not looked at.
    if (rows_.size() == 1 && first.accountId == 0 && first.currencyId == 0 && first.limit == 0.0) return false;
    return std::any_of(rows_.begin(), rows_.end(),
                       [](const BalanceAlertRecord& r) { return r.accountId == 0 || r.currencyId == 0; });
}

void BalanceAlertTable::Sort() {
    std::sort(rows_.begin(), rows_.end(),
              [](const BalanceAlertRecord& a, const BalanceAlertRecord& b) { return a.sortKey < b.sortKey; });
}

/*
 * Keeps split rows in one vector, with two aids to finding them: a sorted_ flag that each change
 * updates by checking the new rows against RowLess, and an index of where each transaction's rows
 * start, which is built on first search and dropped by Changed. Detaching a transaction does not
 * erase its rows; it sets their transaction id to 0. Sort then orders the table by RowLess, which
 * puts those rows last, and cuts them off. RunOf serves ForEachRowOf and CollectForTransaction,
 * and AllSplitsTable chains a detach and an append to replace one transaction's rows.
 */
#include <data/SplitTable.h>

#include <algorithm>
#include <tuple>

namespace {

bool RowLess(const SplitRecord& a, const SplitRecord& b) {
    // Rows with transaction id 0 sort after all others: a=5, b=0 gives true and a=0, b=5 gives
    // false, while two zeros fall through to the comparison of order.
    if ((a.transactionId == 0) != (b.transactionId == 0)) return b.transactionId == 0;
    if (a.transactionId != b.transactionId) return a.transactionId < b.transactionId;
    return a.order < b.order;
}

}  // namespace

SplitTable::SplitTable() = default;

SplitTable::~SplitTable() = default;

void SplitTable::Clear() {
    Changed();
    rows_.clear();
    transactionId_ = 0;
    sorted_ = true;
}

SplitRecord* SplitTable::Add(const SplitRecord& record, bool refuseRepeat) {
    if (refuseRepeat && record.categoryId != 0 && !IsCategoryFree(record.categoryId)) return nullptr;
    // Appending keeps the table in order unless the new row sorts before the current last one.
    if (!rows_.empty() && RowLess(record, rows_.back())) sorted_ = false;
    Changed();
    rows_.push_back(record);
    // The pointer lies inside the vector, so it holds only until a later add makes the vector
    // grow.
    return &rows_.back();
}

void SplitTable::RemoveAt(int index) {
    if (index < 0 || index >= GetCount()) return;
    Changed();
    rows_.erase(rows_.begin() + index);
}

SplitRecord* SplitTable::GetAt(int index) {
    if (index < 0 || index >= GetCount()) return nullptr;
    return &rows_[static_cast<size_t>(index)];
}

const SplitRecord* SplitTable::GetAt(int index) const {
    if (index < 0 || index >= GetCount()) return nullptr;
    return &rows_[static_cast<size_t>(index)];
}

void SplitTable::AssignFrom(const SplitTable& other) {
    if (&other == this) return;
    if (other.rows_.empty()) {
        Clear();
        return;
    }
    Changed();
    rows_ = other.rows_;
    sorted_ = other.sorted_;
}

void SplitTable::AppendAll(const SplitTable& other) {
    // The rows are copied first so that appending a table to itself does not walk a vector that
    // push_back may reallocate.
    std::vector<SplitRecord> added(other.rows_);
    Changed();
    for (const SplitRecord& row : added) {
        if (!rows_.empty() && RowLess(row, rows_.back())) sorted_ = false;
        rows_.push_back(row);
    }
}

void SplitTable::SetTransactionId(DWORD storedId) {
    Changed();
    for (SplitRecord& row : rows_) row.transactionId = storedId;
    transactionId_ = storedId;
    // Every row now has the same id, so the rows' order values alone decide whether the table is
    // still sorted.
    sorted_ = std::is_sorted(rows_.begin(), rows_.end(), RowLess);
}

void SplitTable::ReplaceTransactionId(DWORD oldId, DWORD newId) {
    Changed();
    for (SplitRecord& row : rows_)
        if (row.transactionId == oldId) row.transactionId = newId;
    sorted_ = std::is_sorted(rows_.begin(), rows_.end(), RowLess);
}

bool SplitTable::IsCategoryFree(DWORD categoryId) const {
    return std::none_of(rows_.begin(), rows_.end(), [categoryId](const SplitRecord& r) { return r.categoryId == categoryId; });
}

bool SplitTable::HasIncompleteRows() const {
    if (rows_.empty()) return false;
    // A lone row with category 0 and amount 0.0 does not count, while a lone row with category 0
    // and amount 12.5 does.
    if (rows_.size() == 1 && rows_[0].categoryId == 0 && rows_[0].amount == 0.0) return false;
    return !IsCategoryFree(0);
}

double SplitTable::SumAmounts() const {
    double sum = 0.0;
    for (const SplitRecord& row : rows_) sum += row.amount;
    return sum;
}

bool SplitTable::Equals(const SplitTable& a, const SplitTable& b) {
    if (a.rows_.size() != b.rows_.size()) return false;
    for (size_t i = 0; i < a.rows_.size(); ++i) {
        const SplitRecord& x = a.rows_[i];
        const SplitRecord& y = b.rows_[i];
        if (x.amount != y.amount || x.categoryId != y.categoryId || x.transactionId != y.transactionId) return false;
    }
    return true;
}

std::pair<size_t, size_t> SplitTable::RunOf(DWORD storedId) const {
    size_t first = 0;
    // In a sorted table the transaction's rows are one run, found through the index.
    if (sorted_ && storedId != 0) {
        // After any change the index is rebuilt from every row on the next search; a const method
        // can rebuild it because both members are mutable.
        if (!firstRowsValid_) {
            firstRows_.Reset(rows_.size());
            for (size_t i = 0; i < rows_.size(); ++i) firstRows_.Add(rows_[i].transactionId, static_cast<int>(i));
            firstRowsValid_ = true;
        }
        int found = firstRows_.Find(storedId, -1);
        if (found < 0) return {0, 0};
        first = static_cast<size_t>(found);
    }
    while (first < rows_.size() && rows_[first].transactionId != storedId) ++first;
    size_t end = first;
    while (end < rows_.size() && rows_[end].transactionId == storedId) ++end;
    return {first, end};
}

void SplitTable::CollectForTransaction(DWORD storedId, SplitTable& target) const {
    target.Clear();
    target.transactionId_ = storedId;
    // Repeats are not refused here because ForEachRowOf already skips a second row of the same
    // category.
    ForEachRowOf(storedId, [&target](const SplitRecord& row) { target.Add(row, false); });
}

void SplitTable::DetachTransaction(DWORD storedId) {
    // In a sorted table the transaction's rows are one run, found by halving (a transaction
    // just added has none): a run of writes detaches as many transactions as it stores.
    auto first = rows_.begin();
    auto end = rows_.end();
    if (sorted_ && storedId != 0) {
        SplitRecord key;
        key.transactionId = storedId;
        auto byTransaction = [](const SplitRecord& a, const SplitRecord& b) {
            // Comparing by transaction id alone (id 0 still last) lets equal_range take in the
            // whole run whatever each row's order is.
            return RowLess(a, b) && a.transactionId != b.transactionId;
        };
        std::tie(first, end) = std::equal_range(rows_.begin(), rows_.end(), key, byTransaction);
    }
    for (auto row = first; row != end; ++row) {
        if (row->transactionId != storedId) continue;
        row->transactionId = 0;
        // A zeroed row in the middle of the table breaks the order, since RowLess wants id 0 last.
        sorted_ = false;
        Changed();
    }
}

void SplitTable::DetachTransactions(const std::vector<DWORD>& storedIds) {
    IdLookup<bool> leaving(storedIds.size());
    for (DWORD id : storedIds) leaving.Add(id, true);
    for (SplitRecord& row : rows_) {
        if (!leaving.Find(row.transactionId, false)) continue;
        row.transactionId = 0;
        sorted_ = false;
        Changed();
    }
}

void SplitTable::Sort() {
    if (!sorted_) {
        Changed();
        std::sort(rows_.begin(), rows_.end(), RowLess);
    }
    sorted_ = true;
    // After the sort the rows with id 0 form the tail, so the first of them marks where to cut.
    auto firstDetached = std::find_if(rows_.begin(), rows_.end(), [](const SplitRecord& r) { return r.transactionId == 0; });
    if (firstDetached != rows_.end()) Changed();
    rows_.erase(firstDetached, rows_.end());
}

AllSplitsTable::AllSplitsTable() = default;

AllSplitsTable::~AllSplitsTable() = default;

void AllSplitsTable::ReplaceSplitsOf(const SplitTable& table) {
    // The old rows only get id 0 and stay until the next Sort: for example, 3 old rows and 2 new
    // ones leave 5 rows, 3 of them with id 0.
    DetachTransaction(table.GetTransactionId());
    AppendAll(table);
}

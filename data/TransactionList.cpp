#include <data/TransactionList.h>

#include <data/BulkWriteScope.h>
#include <data/DataManager.h>
#include <data/TransactionFilter.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cwchar>
#include <functional>
#include <map>
#include <unordered_map>
#include <utility>

namespace {

constexpr CEOID kAnyId = 0xFFFFFFFFu;

bool IsCrossCurrency(const TransactionRecord& t) { return t.currencyId != t.transferCurrencyId; }

// Whether `b` is the transfer partner that `r` still lacks (see FindTransferPartner).
bool IsTransferPartner(const TransactionRecord& r, const TransactionRecord& b) {
    if (b.accountObjectId != r.transferAccountObjectId || b.transferAccountObjectId != r.accountObjectId) return false;
    if (r.categoryObjectId != 0 || b.categoryObjectId != 0) return false;
    if (b.date != r.date || b.objectId == 0 || b.partnerObjectId != 0) return false;
    // A side whose stored link names another record belongs to that pair, even while the list
    // has not linked it yet after a load: taking it would leave two records naming it.
    if (b.partnerId != 0 && b.partnerId != r.storedId) return false;
    // Two sides between different currencies hold the same amount with opposite signs; their
    // account amounts are in two currencies and do not cancel.
    double sum = IsCrossCurrency(r) || IsCrossCurrency(b) ? r.amount + b.amount : r.AccountAmount() + b.AccountAmount();
    return std::fabs(sum) < 0.01;
}

template <class T>
int CompareKeys(const T& a, const T& b) {
    return a < b ? -1 : (b < a ? 1 : 0);
}

// The date key: the date, equal dates by stored id.
int CompareDates(const TransactionRecord& a, const TransactionRecord& b) {
    int c = CompareKeys(a.date, b.date);
    return c ? c : CompareKeys(a.storedId, b.storedId);
}

// The result of a key comparison (a below b: negative) under a direction: a key of a below
// b's gives 1 - d, above it d - 1, so that direction 0 puts larger keys first, direction 2
// smaller ones, and any other direction leaves every key equal.
int Directed(int c, LONG direction) {
    if (c < 0) return 1 - direction;
    if (c > 0) return direction - 1;
    return 0;
}

int CompareTexts(const CeString& a, const CeString& b) {
    int c = std::wcscmp(a.GetText(), b.GetText());
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

}  // namespace

// ---- TransactionRecord ----

TransactionRecord::TransactionRecord() { Reset(); }

TransactionRecord::~TransactionRecord() = default;

void TransactionRecord::Reset() {
    objectId = partnerObjectId = accountObjectId = transferAccountObjectId = 0;
    categoryObjectId = payeeObjectId = 0;
    currencyObjectId = transferCurrencyObjectId = walletObjectId = transferWalletObjectId = 0;
    storedId = partnerId = accountId = transferAccountId = categoryId = 0;
    currencyId = transferCurrencyId = walletId = transferWalletId = 0;
    date = 0;
    amount = 0.0;
    rate = 0.0;
    state = kStatePending;
    number.Empty();
    payee.Empty();
    memo.Empty();
    hasSplits = 0;
    flags = 0;
    templateKind = 0;
    recurrenceId = 0;
}

void CopyTransactionRecord(TransactionRecord& target, const TransactionRecord& source) { target = source; }

void CopyConstructTransactionRecord(TransactionRecord* target, const TransactionRecord& source) {
    new (target) TransactionRecord(source);
}

// ---- TransactionList ----

TransactionList::TransactionList() = default;

TransactionList::~TransactionList() = default;

void TransactionList::Clear() {
    entries_.clear();
    view_.clear();
    blocks_.clear();
    usedInLastBlock_ = kGrowStep;
    Changed(true);
}

void TransactionList::Changed(bool keysChanged) {
    ++changes_;
    if (keysChanged) sortedCount_ = 0;
}

TransactionRecord* TransactionList::OwnEntry(const TransactionRecord* entry) const {
    std::less<const TransactionRecord*> before;
    for (const auto& block : blocks_) {
        const TransactionRecord* first = block.get();
        if (!before(entry, first) && before(entry, first + kGrowStep))
            return block.get() + (entry - first);
    }
    return nullptr;
}

TransactionRecord* TransactionList::NewRecord() {
    if (usedInLastBlock_ == kGrowStep) {
        blocks_.push_back(std::make_unique<TransactionRecord[]>(kGrowStep));
        usedInLastBlock_ = 0;
    }
    return &blocks_.back()[usedInLastBlock_++];
}

void TransactionList::Add(const TransactionRecord& record, bool sort) {
    TransactionRecord* entry = NewRecord();
    CopyTransactionRecord(*entry, record);
    entries_.push_back(entry);
    // The entries before it stay in order.
    Changed(false);
    if (sort) Sort();
}

void TransactionList::Update(const TransactionRecord& record, bool sort) {
    if (TransactionRecord* entry = EntryWithId(record.objectId)) {
        CopyTransactionRecord(*entry, record);
        Changed(true);
    }
    if (sort) Sort();
}

bool TransactionList::UpdateEntry(const TransactionRecord* entry, const TransactionRecord& record) {
    TransactionRecord* own = entry ? OwnEntry(entry) : nullptr;
    if (!own) return false;
    CopyTransactionRecord(*own, record);
    Changed(true);
    return true;
}

void TransactionList::MarkRemoved(CEOID objectId, bool sort) {
    if (TransactionRecord* entry = EntryWithId(objectId)) {
        entry->objectId = 0;
        entry->amount = 0.0;
        Changed(true);
    }
    if (sort) Sort();
}

int TransactionList::CountLive() const {
    return static_cast<int>(
        std::count_if(entries_.begin(), entries_.end(), [](const TransactionRecord* e) { return e->objectId != 0; }));
}

const TransactionRecord* TransactionList::GetAt(int index) const {
    if (index < 0 || index >= GetCount()) return nullptr;
    return entries_[static_cast<size_t>(index)];
}

const TransactionRecord* TransactionList::FindById(CEOID objectId) const { return EntryWithId(objectId); }

TransactionRecord* TransactionList::EntryWithId(CEOID objectId) const {
    if (objectId == 0) return nullptr;
    for (TransactionRecord* entry : entries_)
        if (entry->objectId == objectId) return entry;
    return nullptr;
}

const TransactionRecord* TransactionList::FindByStoredId(DWORD storedId) const {
    for (TransactionRecord* entry : entries_)
        if (entry->storedId == storedId) return entry;
    return nullptr;
}

int TransactionList::CompareTransactions(const TransactionRecord& a, const TransactionRecord& b) const {
    if (a.objectId == 0 || b.objectId == 0) return (a.objectId == 0) - (b.objectId == 0);
    int c = 0;
    switch (sortField) {
    case kSortByDate:
        c = CompareDates(a, b);
        break;
    case kSortByPayeeCategory:
        c = CompareTexts(a.payee, b.payee);
        if (c == 0) c = CompareTexts(CategoryNameOf(a.categoryObjectId), CategoryNameOf(b.categoryObjectId));
        break;
    case kSortByState:
        c = CompareKeys(a.state, b.state);
        break;
    case kSortByAmount:
        c = CompareKeys(a.AccountAmount(), b.AccountAmount());
        break;
    case kSortByPayee:
        c = CompareTexts(a.payee, b.payee);
        break;
    case kSortByCategory:
        c = CompareTexts(CategoryNameOf(a.categoryObjectId), CategoryNameOf(b.categoryObjectId));
        break;
    default:
        break;
    }
    return Directed(c, sortDirection);
}

void TransactionList::Sort() {
    auto less = [this](const TransactionRecord* a, const TransactionRecord* b) {
        return CompareTransactions(*a, *b) < 0;
    };
    const size_t n = entries_.size();
    auto sortedFrom = [&](size_t p) {
        while (p < n && !less(entries_[p], entries_[p - 1])) ++p;
        return p;
    };
    // The part found in order by the last sort under the same keys still is, unless the keys
    // are category names, which change outside the list.
    const bool keysKept = sortedField_ == sortField && sortedDirection_ == sortDirection &&
                          sortField != kSortByPayeeCategory && sortField != kSortByCategory;
    sortedField_ = sortField;
    sortedDirection_ = sortDirection;
    if (n < 2) {
        sortedCount_ = n;
        return;
    }
    size_t prefix = sortedFrom(keysKept ? std::clamp<size_t>(sortedCount_, 1, n) : 1);
    sortedCount_ = n;
    if (prefix == n) return;
    // A list that is in order but for entries added at its end (the usual case after an add)
    // sorts in linear time; a list read in the opposite order is turned round first.
    Changed(false);
    if (prefix == 1) {
        std::reverse(entries_.begin(), entries_.end());
        prefix = sortedFrom(1);
        if (prefix == n) return;
    }
    if (n - prefix <= kStableTail) {
        // Each entry goes after the last one that does not follow it, as a stable sort puts it.
        for (size_t i = prefix; i < n; ++i) {
            auto at = entries_.begin() + static_cast<std::ptrdiff_t>(i);
            std::rotate(std::upper_bound(entries_.begin(), at, *at, less), at, at + 1);
        }
        return;
    }
    auto middle = entries_.begin() + static_cast<std::ptrdiff_t>(prefix);
    if (!SortByDateKeys(middle, entries_.end())) std::sort(middle, entries_.end(), less);
    std::inplace_merge(entries_.begin(), middle, entries_.end(), less);
}

bool TransactionList::SortByDateKeys(std::vector<TransactionRecord*>::iterator first,
                                     std::vector<TransactionRecord*>::iterator last) const {
    if (sortField != kSortByDate || (sortDirection != 0 && sortDirection != 2)) return false;
    // The keys side by side: a sort of a whole list (a load) then does not chase every
    // record's pointer at every comparison.
    struct Keyed {
        bool empty;         // empty entries last
        std::uint64_t key;  // then by date and stored id, in the direction
        TransactionRecord* entry;
    };
    const bool ascending = sortDirection == 2;
    std::vector<Keyed> keyed;
    keyed.reserve(static_cast<size_t>(last - first));
    for (auto it = first; it != last; ++it) {
        const TransactionRecord& r = **it;
        std::uint64_t dated = std::uint64_t{r.date} << 32 | r.storedId;
        keyed.push_back({r.objectId == 0, ascending ? dated : ~dated, *it});
    }
    std::sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
        return a.empty != b.empty ? b.empty : a.key < b.key;
    });
    for (const Keyed& k : keyed) *first++ = k.entry;
    return true;
}

CeString TransactionList::CategoryNameOf(CEOID categoryObjectId) {
    CategoryRecord* category = g_DataManager.categories.FindById(categoryObjectId);
    return category ? category->fullName : CeString();
}

LONG TransactionList::HighestChequeNumber(CEOID accountObjectId) const {
    LONG highest = 0;
    for (const auto& entry : entries_) {
        if (entry->accountObjectId != accountObjectId || entry->number.IsEmpty()) continue;
        LONG value = static_cast<LONG>(std::wcstol(entry->number.GetText(), nullptr, 10));
        if (value > highest) highest = value;
    }
    return highest;
}

bool TransactionList::HasIncomeTemplate() const {
    return std::any_of(entries_.begin(), entries_.end(), [](const auto& e) {
        return e->templateKind != 0 && !e->IsTransfer() && e->AccountAmount() >= 0;
    });
}

bool TransactionList::HasExpenseTemplate() const {
    return std::any_of(entries_.begin(), entries_.end(), [](const auto& e) {
        return e->templateKind != 0 && !e->IsTransfer() && e->AccountAmount() < 0;
    });
}

bool TransactionList::HasTransferTemplate() const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [](const auto& e) { return e->templateKind != 0 && e->IsTransfer(); });
}

int TransactionList::Filter(CEOID accountObjectId, CEOID transferAccountObjectId, CEOID categoryObjectId,
                            CEOID payeeObjectId, DWORD flagMask) {
    view_.clear();
    for (const auto& entry : entries_) {
        if (accountObjectId != kAnyId && entry->accountObjectId != accountObjectId) continue;
        if (transferAccountObjectId != kAnyId && entry->transferAccountObjectId != transferAccountObjectId) continue;
        if (categoryObjectId != kAnyId && entry->categoryObjectId != categoryObjectId) continue;
        if (payeeObjectId != kAnyId && entry->payeeObjectId != payeeObjectId) continue;
        if ((entry->flags & flagMask) == 0) continue;
        view_.push_back(entry);
    }
    return GetFilteredCount();
}

int TransactionList::FilterByMatch(const TransactionFilter& filter) {
    view_.clear();
    for (const auto& entry : entries_)
        if (filter.Matches(*entry)) view_.push_back(entry);
    return GetFilteredCount();
}

const TransactionRecord* TransactionList::GetFilteredAt(int index) const {
    if (index < 0 || index >= GetFilteredCount()) return nullptr;
    return view_[static_cast<size_t>(index)];
}

namespace {

bool CanHavePartner(const TransactionRecord* r) {
    return r && r->transferAccountObjectId != 0 && r->transferAccountObjectId != r->accountObjectId;
}

}  // namespace

void TransactionList::LinkSides(TransactionRecord& r, TransactionRecord& b, bool save) {
    r.partnerObjectId = b.objectId;
    r.partnerId = b.storedId;
    b.partnerObjectId = r.objectId;
    b.partnerId = r.storedId;
    Changed(false);
    if (save) {
        g_DataManager.UpdateTransactionRecord(r);
        g_DataManager.UpdateTransactionRecord(b);
    }
}

const TransactionRecord* TransactionList::FindTransferPartner(const TransactionRecord* record, bool save) {
    TransactionRecord* own = CanHavePartner(record) ? OwnEntry(record) : nullptr;
    if (!own) return nullptr;
    for (const auto& entry : entries_) {
        if (!IsTransferPartner(*own, *entry)) continue;
        LinkSides(*own, *entry, save);
        return entry;
    }
    return nullptr;
}

void TransactionList::LinkTransferPartners() {
    // Every pair saved would check the alerts over the whole list: they are checked once, at the
    // end, when a pair was saved.
    BulkWriteScope once(g_DataManager);
    // Entries by stored id (the first of each) and by account and date (in list order), so
    // that linking the whole list stays linear.
    // The second is made only when a side without a stored partner needs it.
    std::unordered_map<DWORD, TransactionRecord*> byStoredId;
    std::map<std::pair<CEOID, DWORD>, std::vector<TransactionRecord*>> byAccountAndDate;
    byStoredId.reserve(entries_.size());
    for (const auto& entry : entries_) byStoredId.emplace(entry->storedId, entry);
    for (const auto& entry : entries_) {
        TransactionRecord& a = *entry;
        if (!CanHavePartner(&a) || a.partnerObjectId != 0) continue;
        if (a.partnerId != 0) {
            auto found = byStoredId.find(a.partnerId);
            if (found == byStoredId.end()) continue;
            a.partnerObjectId = found->second->objectId;
            found->second->partnerObjectId = a.objectId;
            Changed(false);
            continue;
        }
        if (byAccountAndDate.empty())
            for (const auto& e : entries_) byAccountAndDate[{e->accountObjectId, e->date}].push_back(e);
        auto candidates = byAccountAndDate.find({a.transferAccountObjectId, a.date});
        if (candidates == byAccountAndDate.end()) continue;
        for (TransactionRecord* b : candidates->second) {
            if (!IsTransferPartner(a, *b)) continue;
            LinkSides(a, *b, true);
            break;
        }
    }
}

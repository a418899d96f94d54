#include <data/TransactionList.h>

#include <data/BulkWriteScope.h>
#include <data/DataManager.h>
#include <data/IdLookup.h>
#include <data/TransactionFilter.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cwchar>
#include <functional>
#include <new>
#include <optional>
#include <unordered_map>
#include <utility>

namespace {

constexpr CEOID kAnyId = 0xFFFFFFFFu;

// An entry with its sort key.
struct KeyedEntry {
    std::uint64_t key;
    TransactionRecord* entry;
};

// Sorts by the low `bits` bits of the key, equal keys in the order they come: one pass counts
// every digit, then a pass per digit places the entries, passing over a digit that every key
// shares. Linear in the entries, where a comparison sort of a whole list mispredicts a branch
// at nearly every step.
void SortByKey(std::vector<KeyedEntry>& items, int bits) {
    constexpr int kDigitBits = 11;
    constexpr std::uint64_t kDigitMask = (1u << kDigitBits) - 1;
    if (items.size() < 2 || bits <= 0) return;
    const int digits = (bits + kDigitBits - 1) / kDigitBits;
    std::vector<std::array<size_t, kDigitMask + 1>> counts(static_cast<size_t>(digits));
    for (const KeyedEntry& k : items)
        for (int d = 0; d < digits; ++d) ++counts[static_cast<size_t>(d)][(k.key >> (d * kDigitBits)) & kDigitMask];
    std::vector<KeyedEntry> sorted(items.size());
    for (int d = 0; d < digits; ++d) {
        const int shift = d * kDigitBits;
        auto& at = counts[static_cast<size_t>(d)];
        if (at[(items.front().key >> shift) & kDigitMask] == items.size()) continue;
        size_t first = 0;
        for (size_t& count : at) first += std::exchange(count, first);
        for (const KeyedEntry& k : items) sorted[at[(k.key >> shift) & kDigitMask]++] = k;
        items.swap(sorted);
    }
}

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

// ---- TransactionBlocks ----

TransactionRecord* TransactionBlocks::Own(const TransactionRecord* entry) const {
    std::less<const TransactionRecord*> before;
    for (const auto& block : blocks_) {
        const TransactionRecord* first = block->records;
        if (!before(entry, first) && before(entry, first + block->made))
            return block->records + (entry - first);
    }
    return nullptr;
}

TransactionBlocks::Block::Block(size_t size) : capacity(size) {
    if (capacity < kLargeStep) {
        records = std::allocator<TransactionRecord>().allocate(capacity);
        return;
    }
    records = static_cast<TransactionRecord*>(platform::AllocateLargeBlock(capacity * sizeof(TransactionRecord)));
    if (!records) throw std::bad_alloc();
}

TransactionBlocks::Block::~Block() {
    std::destroy_n(records, made);
    if (capacity < kLargeStep)
        std::allocator<TransactionRecord>().deallocate(records, capacity);
    else
        platform::FreeLargeBlock(records, capacity * sizeof(TransactionRecord));
}

TransactionRecord* TransactionBlocks::NewRecord() {
    if (blocks_.empty() || usedInLastBlock_ == blocks_.back()->capacity) {
        size_t held = 0;
        for (const auto& block : blocks_) held += block->capacity;
        blocks_.push_back(std::make_unique<Block>(held < kLargeStep ? kGrowStep : kLargeStep));
        usedInLastBlock_ = 0;
    }
    Block& block = *blocks_.back();
    TransactionRecord* record = block.records + usedInLastBlock_++;
    // A slot handed out before and given back is made and reset already.
    if (usedInLastBlock_ > block.made) {
        new (record) TransactionRecord();
        block.made = usedInLastBlock_;
    }
    return record;
}

void TransactionBlocks::Take(TransactionBlocks&& other) {
    if (other.blocks_.empty()) return;
    // The free slots of the last block taken are the next ones handed out; those of the last
    // block before stay unused.
    for (auto& block : other.blocks_) blocks_.push_back(std::move(block));
    usedInLastBlock_ = other.usedInLastBlock_;
    other.Clear();
}

void TransactionBlocks::Clear() {
    blocks_.clear();
    usedInLastBlock_ = 0;
}

// ---- TransactionList ----

TransactionList::TransactionList() = default;

TransactionList::~TransactionList() = default;

void TransactionList::Clear() {
    entries_.clear();
    view_.clear();
    blocks_.Clear();
    Changed(Change::kRewritten);
}

void TransactionList::Changed(Change change) {
    ++changes_;
    if (change == Change::kLinks) return;
    dateKeys_.clear();
    keyedSides_.clear();
    if (change == Change::kOrder) return;
    sidesLinked_ = false;
    if (change == Change::kRewritten) sortedCount_ = 0;
}

TransactionRecord* TransactionList::OwnEntry(const TransactionRecord* entry) const { return blocks_.Own(entry); }

void TransactionList::Reserve(size_t count) {
    entries_.reserve(count);
    if (entries_.empty() || dateKeys_.size() == entries_.size()) dateKeys_.reserve(count);
}

void TransactionList::Append(TransactionRun&& run) {
    std::vector<std::uint64_t> keys = std::move(dateKeys_);
    std::vector<TransferSide> sides = std::move(keyedSides_);
    const bool keyed = run.keyed_ && keys.size() == entries_.size();
    blocks_.Take(std::move(run.blocks_));
    entries_.insert(entries_.end(), run.entries_.begin(), run.entries_.end());
    run.entries_.clear();
    Changed(Change::kAdded);
    if (keyed) {
        keys.insert(keys.end(), run.dateKeys_.begin(), run.dateKeys_.end());
        dateKeys_ = std::move(keys);
        sides.insert(sides.end(), run.sides_.begin(), run.sides_.end());
        keyedSides_ = std::move(sides);
    }
    run.dateKeys_.clear();
    run.sides_.clear();
}

void TransactionList::Add(const TransactionRecord& record, bool sort) {
    AddFilled([&](TransactionRecord& entry) {
        CopyTransactionRecord(entry, record);
        return true;
    });
    if (sort) Sort();
}

void TransactionList::Update(const TransactionRecord& record, bool sort) {
    if (TransactionRecord* entry = EntryWithId(record.objectId)) {
        CopyTransactionRecord(*entry, record);
        Changed(Change::kRewritten);
    }
    if (sort) Sort();
}

bool TransactionList::UpdateEntry(const TransactionRecord* entry, const TransactionRecord& record) {
    TransactionRecord* own = entry ? OwnEntry(entry) : nullptr;
    if (!own) return false;
    CopyTransactionRecord(*own, record);
    Changed(Change::kRewritten);
    return true;
}

void TransactionList::MarkRemoved(CEOID objectId, bool sort) {
    if (TransactionRecord* entry = EntryWithId(objectId)) {
        entry->objectId = 0;
        entry->amount = 0.0;
        Changed(Change::kRewritten);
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
    // A list just loaded sorts at once by the keys its runs brought.
    if (dateKeys_.size() == n && SortByDateKeys()) {
        sortedCount_ = n;
        Changed(Change::kOrder);
        return;
    }
    size_t prefix = sortedFrom(keysKept ? std::clamp<size_t>(sortedCount_, 1, n) : 1);
    sortedCount_ = n;
    if (prefix == n) return;
    // A list that is in order but for entries added at its end (the usual case after an add)
    // sorts in linear time; a list read in the opposite order is turned round first.
    Changed(Change::kOrder);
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
    // Under the date sort the whole list is sorted again by its keys, in linear time; under
    // another sort the tail is sorted and merged in.
    if (SortByDateKeys()) return;
    auto middle = entries_.begin() + static_cast<std::ptrdiff_t>(prefix);
    std::sort(middle, entries_.end(), less);
    std::inplace_merge(entries_.begin(), middle, entries_.end(), less);
}

bool TransactionList::SortByDateKeys() {
    if (sortField != kSortByDate || (sortDirection != 0 && sortDirection != 2)) return false;
    // The keys side by side, so that a sort of a whole list (a load) does not chase every
    // record's pointer; empty entries apart, to go last.
    const bool ascending = sortDirection == 2;
    std::vector<KeyedEntry> live, empty;
    live.reserve(entries_.size());
    if (dateKeys_.size() == entries_.size()) {
        for (size_t i = 0; i < entries_.size(); ++i) live.push_back({dateKeys_[i], entries_[i]});
        dateKeys_.clear();
    } else {
        ForEachEntry([&](TransactionRecord* entry) {
            const std::uint64_t dated = DateSortKey(*entry);
            if (entry->objectId == 0)
                empty.push_back({ascending ? dated : ~dated, entry});
            else
                live.push_back({dated, entry});
        });
    }
    // The dates and stored ids of a list span far fewer bits than the key holds: measured from
    // the smallest of each, they pack into a key of just the bits they need, which takes fewer
    // passes to sort.
    std::uint32_t firstDate = UINT32_MAX, lastDate = 0, firstId = UINT32_MAX, lastId = 0;
    for (const KeyedEntry& k : live) {
        const auto date = static_cast<std::uint32_t>(k.key >> 32), id = static_cast<std::uint32_t>(k.key);
        firstDate = std::min(firstDate, date);
        lastDate = std::max(lastDate, date);
        firstId = std::min(firstId, id);
        lastId = std::max(lastId, id);
    }
    const int idBits = std::bit_width(lastId - firstId);
    const int bits = idBits + std::bit_width(lastDate - firstDate);
    const std::uint64_t all = bits == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << bits) - 1;
    for (KeyedEntry& k : live) {
        const std::uint64_t packed = (((k.key >> 32) - firstDate) << idBits) | (static_cast<std::uint32_t>(k.key) - firstId);
        k.key = ascending ? packed : all ^ packed;
    }
    SortByKey(live, bits);
    SortByKey(empty, 64);
    auto next = entries_.begin();
    for (const KeyedEntry& k : live) *next++ = k.entry;
    for (const KeyedEntry& k : empty) *next++ = k.entry;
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

void TransactionList::LinkSides(TransactionRecord& r, TransactionRecord& b, bool save) {
    r.partnerObjectId = b.objectId;
    r.partnerId = b.storedId;
    b.partnerObjectId = r.objectId;
    b.partnerId = r.storedId;
    Changed(Change::kLinks);
    if (save) {
        g_DataManager.UpdateTransactionRecord(r);
        g_DataManager.UpdateTransactionRecord(b);
    }
}

const TransactionRecord* TransactionList::FindTransferPartner(const TransactionRecord* record, bool save) {
    TransactionRecord* own = record && CanHavePartner(*record) ? OwnEntry(record) : nullptr;
    if (!own) return nullptr;
    for (const auto& entry : entries_) {
        if (!IsTransferPartner(*own, *entry)) continue;
        LinkSides(*own, *entry, save);
        return entry;
    }
    return nullptr;
}

bool TransactionList::LinkLoadedPartners() {
    if (dateKeys_.size() != entries_.size()) return false;
    // The stored id each side names, and the entry holding each such id. The keys hold every
    // entry's stored id and the sides what else is needed: no record is read.
    IdLookup<bool> wanted(keyedSides_.size());
    for (const TransferSide& side : keyedSides_) {
        if (!side.unlinked || side.partnerId == 0 || side.objectId == 0) return false;
        wanted.Add(side.partnerId, true);
    }
    // Each stored id named is held by one entry alone, and that entry is a side.
    IdLookup<bool> held(keyedSides_.size());
    for (const std::uint64_t key : dateKeys_) {
        const auto storedId = static_cast<DWORD>(key);
        if (!wanted.Find(storedId, false)) continue;
        if (held.Find(storedId, false)) return false;
        held.Add(storedId, true);
    }
    IdLookup<const TransferSide*> sideWithId(keyedSides_.size());
    for (const TransferSide& side : keyedSides_) sideWithId.Add(side.storedId, &side);
    for (const TransferSide& side : keyedSides_) {
        const TransferSide* partner = sideWithId.Find(side.partnerId, nullptr);
        if (!partner || partner == &side || partner->partnerId != side.storedId) return false;
    }
    for (const TransferSide& side : keyedSides_) {
        const TransferSide* partner = sideWithId.Find(side.partnerId, nullptr);
        side.entry->partnerObjectId = partner->objectId;
        // Counted once for each pair, as linking a pair counts.
        if (&side < partner) Changed(Change::kLinks);
    }
    // The keys stay for the sort; the sides are linked and done with.
    keyedSides_.clear();
    sidesLinked_ = true;
    return true;
}

void TransactionList::LinkTransferPartners() {
    if (sidesLinked_) return;
    // Only the sides of transfers pair up; they are a small part of a list, so linking works on
    // them alone and stays linear in the list. The records lie scattered: one pass over them
    // notes the sides and every stored id.
    std::vector<TransactionRecord*> sides;
    std::vector<std::pair<DWORD, TransactionRecord*>> storedIds;
    storedIds.reserve(entries_.size());
    ForEachEntry([&](TransactionRecord* entry) {
        storedIds.emplace_back(entry->storedId, entry);
        if (CanHavePartner(*entry)) sides.push_back(entry);
    });
    if (sides.empty()) return;
    // The entry that each stored partner id names: the first with that stored id.
    IdLookup<bool> partnerIds(sides.size());
    bool anyPartnerId = false;
    for (const TransactionRecord* side : sides) {
        partnerIds.Add(side->partnerId, true);
        anyPartnerId = anyPartnerId || side->partnerId != 0;
    }
    IdLookup<TransactionRecord*> named(sides.size());
    if (anyPartnerId)
        for (const auto& [storedId, entry] : storedIds)
            if (partnerIds.Find(storedId, false)) named.Add(storedId, entry);
    // Sides by account and date, in list order: made only when a side without a stored partner
    // needs it (a partner found this way is a transfer side itself).
    std::unordered_map<std::uint64_t, std::vector<TransactionRecord*>> byAccountAndDate;
    std::optional<BulkWriteScope> savingPairs;
    auto accountAndDate = [](CEOID account, DWORD date) { return std::uint64_t{account} << 32 | date; };
    for (TransactionRecord* side : sides) {
        TransactionRecord& a = *side;
        if (a.partnerObjectId != 0) continue;
        if (a.partnerId != 0) {
            TransactionRecord* partner = named.Find(a.partnerId, nullptr);
            if (!partner) continue;
            a.partnerObjectId = partner->objectId;
            partner->partnerObjectId = a.objectId;
            Changed(Change::kLinks);
            continue;
        }
        if (byAccountAndDate.empty())
            for (TransactionRecord* b : sides) byAccountAndDate[accountAndDate(b->accountObjectId, b->date)].push_back(b);
        auto candidates = byAccountAndDate.find(accountAndDate(a.transferAccountObjectId, a.date));
        if (candidates == byAccountAndDate.end()) continue;
        for (TransactionRecord* b : candidates->second) {
            if (!IsTransferPartner(a, *b)) continue;
            // Every pair saved would check the alerts over the whole list: they are checked
            // once, at the end, and the pairs are stored in one run.
            if (!savingPairs) savingPairs.emplace(g_DataManager);
            LinkSides(a, *b, true);
            break;
        }
    }
    // The links stand in the list whether or not they could be stored: a load finds the pairs
    // again.
    if (savingPairs) savingPairs->Commit();
}

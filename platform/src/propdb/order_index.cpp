/*
 * Keeps entries sorted by key, then object id, in sorted blocks, with starts_ giving each block's
 * first position so that At and LowerBound each take two binary searches. Assign cuts sorted
 * entries into half-full blocks. Insert and Erase find a block through BlockFor, change only that
 * block, split or drop it, then call Restart to recount later starts and take a fresh stamp.
 */
#include "propdb/order_index.h"

#include <algorithm>
#include <atomic>

namespace platform::propdb {

namespace {

bool Before(const OrderIndex::Entry& e, const SortKey& key, CEOID oid) {
    int c = CompareKeys(e.key, key);
    return c < 0 || (c == 0 && e.oid < oid);
}

std::uint64_t NewStamp() {
    // Shared by every index, so no two indexes, and no two states of one index, get the same
    // stamp.
    static std::atomic<std::uint64_t> last{0};
    return ++last;
}

}  // namespace

OrderIndex::OrderIndex() : stamp_(NewStamp()) {}

void OrderIndex::Assign(std::vector<Entry> entries) {
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return Before(a, b.key, b.oid); });
    blocks_.clear();
    size_ = entries.size();
    // Blocks start half full, leaving room for inserts before a split; 600 entries give blocks of
    // 256, 256 and 88.
    for (std::size_t at = 0; at < entries.size(); at += kMaxBlock / 2) {
        std::size_t end = std::min(entries.size(), at + kMaxBlock / 2);
        blocks_.emplace_back(std::make_move_iterator(entries.begin() + at), std::make_move_iterator(entries.begin() + end));
    }
    Restart(0);
}

const OrderIndex::Entry& OrderIndex::At(std::size_t position) const {
    // The last block whose start is at most position: with starts 0, 256, 512, position 300 gives
    // block 1, offset 44.
    std::size_t block = std::upper_bound(starts_.begin(), starts_.end(), position) - starts_.begin() - 1;
    return blocks_[block][position - starts_[block]];
}

std::size_t OrderIndex::BlockFor(const SortKey& key, CEOID oid) const {
    // The first block whose last entry does not come before (key, oid); the last block when
    // every entry does.
    std::size_t lo = 0, hi = blocks_.size();
    while (lo < hi) {
        std::size_t mid = (lo + hi) / 2;
        if (Before(blocks_[mid].back(), key, oid))
            lo = mid + 1;
        else
            hi = mid;
    }
    return std::min(lo, blocks_.size() - 1);
}

std::size_t OrderIndex::LowerBound(const SortKey& key, CEOID oid) const {
    if (blocks_.empty()) return 0;
    std::size_t block = BlockFor(key, oid);
    const auto& entries = blocks_[block];
    auto it = std::lower_bound(entries.begin(), entries.end(), 0,
                               [&](const Entry& e, int) { return Before(e, key, oid); });
    // When (key, oid) comes after every entry, BlockFor gives the last block and this equals
    // Size().
    return starts_[block] + static_cast<std::size_t>(it - entries.begin());
}

void OrderIndex::Insert(Entry entry) {
    ++size_;
    if (blocks_.empty()) {
        blocks_.emplace_back().push_back(std::move(entry));
        Restart(0);
        return;
    }
    std::size_t block = BlockFor(entry.key, entry.oid);
    auto& entries = blocks_[block];
    auto it = std::lower_bound(entries.begin(), entries.end(), 0,
                               [&](const Entry& e, int) { return Before(e, entry.key, entry.oid); });
    entries.insert(it, std::move(entry));
    // A block of 513 entries splits into 256 and 257, both under the limit.
    if (entries.size() > kMaxBlock) {
        std::vector<Entry> upper(std::make_move_iterator(entries.begin() + kMaxBlock / 2),
                                 std::make_move_iterator(entries.end()));
        entries.resize(kMaxBlock / 2);
        blocks_.insert(blocks_.begin() + static_cast<std::ptrdiff_t>(block) + 1, std::move(upper));
    }
    Restart(block);
}

bool OrderIndex::Erase(const SortKey& key, CEOID oid) {
    if (blocks_.empty()) return false;
    std::size_t block = BlockFor(key, oid);
    auto& entries = blocks_[block];
    auto it = std::lower_bound(entries.begin(), entries.end(), 0, [&](const Entry& e, int) { return Before(e, key, oid); });
    if (it == entries.end() || it->oid != oid) return false;
    entries.erase(it);
    --size_;
    // An empty block is dropped, so back() in BlockFor never meets one.
    if (entries.empty()) blocks_.erase(blocks_.begin() + static_cast<std::ptrdiff_t>(block));
    Restart(block);
    return true;
}

void OrderIndex::Restart(std::size_t fromBlock) {
    stamp_ = NewStamp();
    starts_.resize(blocks_.size());
    // Blocks before fromBlock are unchanged, so their starts stand.
    for (std::size_t i = fromBlock; i < blocks_.size(); ++i)
        starts_[i] = i == 0 ? 0 : starts_[i - 1] + blocks_[i - 1].size();
}

}  // namespace platform::propdb

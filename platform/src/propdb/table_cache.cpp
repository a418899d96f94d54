/*
 * Caches one database's records by object id, together with at most one OrderIndex per order slot.
 * Index builds a slot's index from every cached record the first time it is asked for. After that,
 * Put and Remove update each index already built by erasing the entry under the record's old key
 * and inserting it under the new one. Index entries point at the strings held in records_, so a
 * record's data must stay in the map for as long as any index refers to it.
 */
#include "propdb/table_cache.h"

namespace platform::propdb {

TableCache::TableCache(std::vector<SORTORDERSPEC> orders, std::unordered_map<CEOID, std::string> records)
    : orders_(std::move(orders)), records_(std::move(records)) {}

// The pointer refers into the map node. It stays valid until Put replaces that record or Remove
// erases it.
const std::string* TableCache::Find(CEOID oid) const {
    auto it = records_.find(oid);
    return it == records_.end() ? nullptr : &it->second;
}

std::size_t TableCache::Slot(CEPROPID sortProp) const {
    // Property 0 and a property that matches none of the database's orders both fall back to slot
    // 0.
    if (sortProp == 0) return 0;
    for (std::size_t i = 0; i < orders_.size(); ++i)
        if (orders_[i].propid == sortProp) return i + 1;
    return 0;
}

const SORTORDERSPEC* TableCache::OrderOf(CEPROPID sortProp) const {
    std::size_t slot = Slot(sortProp);
    return slot == 0 ? nullptr : &orders_[slot - 1];
}

SortKey TableCache::KeyIn(std::size_t slot, const std::string& data) const {
    // In the order of addition every record is keyless, so object ids alone decide: they grow.
    return slot == 0 ? SortKey{} : KeyOfRecord(data, orders_[slot - 1]);
}

SortKey TableCache::KeyOf(const std::string& data, CEPROPID sortProp) const { return KeyIn(Slot(sortProp), data); }

const OrderIndex& TableCache::Index(CEPROPID sortProp) {
    std::size_t slot = Slot(sortProp);
    auto& index = indexes_[slot];
    if (!index) {
        std::vector<OrderIndex::Entry> entries;
        entries.reserve(records_.size());
        // Entries point at strings inside the unordered_map. Its nodes do not move when the map
        // rehashes, so later emplaces in Put leave these pointers valid.
        for (const auto& [oid, data] : records_) entries.push_back({KeyIn(slot, data), oid, &data});
        index = std::make_unique<OrderIndex>();
        index->Assign(std::move(entries));
    }
    return *index;
}

void TableCache::Put(CEOID oid, std::string data) {
    auto it = records_.find(oid);
    if (it != records_.end()) {
        // The old entry has to be erased before the data is overwritten, because its key can only
        // be computed from the old data.
        for (std::size_t slot = 0; slot < indexes_.size(); ++slot)
            if (indexes_[slot]) indexes_[slot]->Erase(KeyIn(slot, it->second), oid);
        it->second = std::move(data);
    } else {
        it = records_.emplace(oid, std::move(data)).first;
    }
    // Only indexes already built are updated; one that is not yet built picks up the record from
    // records_ when it is first requested.
    for (std::size_t slot = 0; slot < indexes_.size(); ++slot)
        if (indexes_[slot]) indexes_[slot]->Insert({KeyIn(slot, it->second), oid, &it->second});
}

void TableCache::Remove(CEOID oid) {
    auto it = records_.find(oid);
    if (it == records_.end()) return;
    for (std::size_t slot = 0; slot < indexes_.size(); ++slot)
        if (indexes_[slot]) indexes_[slot]->Erase(KeyIn(slot, it->second), oid);
    // The map entry is erased only after the indexes, because KeyIn still needs its data to find
    // each index entry.
    records_.erase(it);
}

}  // namespace platform::propdb

// The records of one database in one order, as an ordered sequence that answers "the record at
// position n" and "the position of this record" in logarithmic time and stays ordered across
// inserts and removals. Entries are ordered by key, then by object id.
#pragma once

#include "propdb/sort_key.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform::propdb {

class OrderIndex {
public:
    OrderIndex();

    struct Entry {
        SortKey key;
        CEOID oid;
        const std::string* data;  // the record's stored form, held by the table cache
    };

    // Replaces the contents with `entries`, in any order.
    void Assign(std::vector<Entry> entries);

    std::size_t Size() const { return size_; }

    // Changes with every change of the contents, and differs between any two indexes: a
    // position taken at one stamp names the same entry while the stamp stays.
    std::uint64_t Stamp() const { return stamp_; }

    // The entry at `position` (< Size()).
    const Entry& At(std::size_t position) const;

    // The number of entries that come before (key, oid): the position of that entry when it is
    // present, else the position it would take.
    std::size_t LowerBound(const SortKey& key, CEOID oid) const;

    void Insert(Entry entry);

    // Removes the entry (key, oid); false when there is none.
    bool Erase(const SortKey& key, CEOID oid);

private:
    // The sequence is cut into blocks of at most kMaxBlock entries, so that an insert or a
    // removal moves few entries; starts_[i] is the position of block i's first entry.
    static constexpr std::size_t kMaxBlock = 512;

    // The block that holds, or would hold, (key, oid).
    std::size_t BlockFor(const SortKey& key, CEOID oid) const;
    // Recounts the starts from `fromBlock` on after a change, and takes a new stamp.
    void Restart(std::size_t fromBlock);

    std::vector<std::vector<Entry>> blocks_;
    std::vector<std::size_t> starts_;
    std::size_t size_ = 0;
    std::uint64_t stamp_;
};

}  // namespace platform::propdb

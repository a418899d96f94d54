// One database's records as this process last saw them, with the orders that handles walk.
// The cache is filled from the volume in one go and then kept right by every change made
// through this process; a change by another process makes the volume drop it (Volume::Refresh).
#pragma once

#include "propdb/order_index.h"

#include <platform/propdb.h>

#include <array>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace platform::propdb {

class TableCache {
public:
    TableCache(std::vector<SORTORDERSPEC> orders, std::unordered_map<CEOID, std::string> records);

    // The stored form of a record of this database; null when it holds no such record.
    const std::string* Find(CEOID oid) const;

    // The sort order a handle opened on `sortProp` walks: null for the order of addition (also
    // when the database no longer has that sort order).
    const SORTORDERSPEC* OrderOf(CEPROPID sortProp) const;

    // The records in that order, built on first use.
    const OrderIndex& Index(CEPROPID sortProp);

    // The key of a stored record in that order.
    SortKey KeyOf(const std::string& data, CEPROPID sortProp) const;

    // Adds or replaces a record, keeping every built order right.
    void Put(CEOID oid, std::string data);
    // Removes a record (nothing when absent).
    void Remove(CEOID oid);

private:
    // 0 is the order of addition, i + 1 the database's sort order i.
    std::size_t Slot(CEPROPID sortProp) const;
    SortKey KeyIn(std::size_t slot, const std::string& data) const;

    std::vector<SORTORDERSPEC> orders_;
    std::unordered_map<CEOID, std::string> records_;
    std::array<std::unique_ptr<OrderIndex>, CEDB_MAXSORTORDER + 1> indexes_;
};

}  // namespace platform::propdb

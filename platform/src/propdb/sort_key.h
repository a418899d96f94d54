// Sort orders: which sort orders a database may have, and the key by which a record
// takes its place in one.
#pragma once

#include <platform/propdb.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace platform::propdb {

// A record's key in one sort order. A record lacking the property has no key and sorts after
// every record that has one. Numbers are mapped so that unsigned comparison of `number` gives
// the type's own order (signed, unsigned or floating); texts are UTF-8, whose byte order is
// code-point order, and folded to one case for a case-insensitive order.
struct SortKey {
    bool present = false;
    std::uint64_t number = 0;
    std::string text;
};

// <0, 0, >0 as a sorts before, with, after b. (Inline: sorting and every look-up in an order
// call it many times.)
inline int CompareKeys(const SortKey& a, const SortKey& b) {
    if (a.present != b.present) return a.present ? -1 : 1;
    if (a.number != b.number) return a.number < b.number ? -1 : 1;
    return a.text.compare(b.text);
}

// 0 when `count` sort orders can define a database, else the error to refuse them
// with: ERROR_INVALID_PARAMETER for too many or for a type that cannot be sorted,
// ERROR_NOT_SUPPORTED for a flag other than CEDB_SORT_CASEINSENSITIVE.
DWORD CheckSortOrders(const SORTORDERSPEC* orders, std::size_t count);

// The key of a stored record in `order`.
SortKey KeyOfRecord(std::string_view data, const SORTORDERSPEC& order);

// The key of a value to seek for in `order`; false when the value's type is not the order's.
bool KeyOfValue(const CEPROPVAL& value, const SORTORDERSPEC& order, SortKey& key);

}  // namespace platform::propdb

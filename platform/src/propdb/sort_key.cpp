/*
 * Turns a record's property, or a value to seek for, into a SortKey that CompareKeys can order.
 * KeyOfRecord reads the property from a stored record and KeyOfValue takes it from a CEPROPVAL;
 * both go through OrderedNumber and TextKey, so a seek value's key compares directly with the keys
 * of the records in the same order. Numbers become unsigned values whose plain comparison keeps
 * their type's order, and texts stay UTF-8, lowercased when the order is case-insensitive.
 * CheckSortOrders vets the orders before a database is defined with them.
 */
#include "propdb/sort_key.h"

#include "core/casefold.h"
#include "propdb/properties.h"

#include <platform/errors.h>
#include <platform/utf16.h>

#include <bit>

namespace platform::propdb {

namespace {

constexpr std::uint64_t kSignBit = std::uint64_t{1} << 63;

// Flipping the sign bit maps the signed range onto the unsigned one in the same order: -1 becomes
// 0x7FFFFFFFFFFFFFFF, 0 becomes 0x8000000000000000 and 1 becomes 0x8000000000000001.
std::uint64_t FromSigned(std::int64_t v) { return static_cast<std::uint64_t>(v) ^ kSignBit; }

std::uint64_t FromDouble(double d) {
    // Without this, -0.0 would keep its sign bit and sort below 0.0, so an equal-value seek for
    // 0.0 would miss a stored -0.0.
    if (d == 0.0) d = 0.0;  // -0.0 equals 0.0
    auto bits = std::bit_cast<std::uint64_t>(d);
    // A negative number has all its bits inverted, so a larger magnitude sorts lower. A positive
    // number gets the sign bit set, so it sorts above every negative. For example, 1.0 (0x3FF0…)
    // becomes 0xBFF0… and -1.0 (0xBFF0…) becomes 0x400F….
    return (bits & kSignBit) ? ~bits : bits | kSignBit;
}

// The ordered number of a fixed-size value given as its raw little-endian bits.
std::uint64_t OrderedNumber(WORD type, std::uint64_t raw) {
    switch (type) {
    case CEVT_I2:
        // The cast keeps only the low 16 bits and sign-extends them, so a raw 0xFFFF is read as
        // -1.
        return FromSigned(static_cast<std::int16_t>(raw));
    case CEVT_I4:
    case CEVT_BOOL:
        return FromSigned(static_cast<std::int32_t>(raw));
    case CEVT_R8:
        return FromDouble(std::bit_cast<double>(raw));
    // These are already unsigned and little-endian, so their raw bits compare in the right order.
    default:  // CEVT_UI2, CEVT_UI4, CEVT_FILETIME
        return raw;
    }
}

std::string TextKey(std::string utf8, DWORD flags) {
    if (!(flags & CEDB_SORT_CASEINSENSITIVE)) return utf8;
    std::wstring wide = FromUtf8(utf8);
    // Each UTF-16 unit is lowercased on its own, and the result goes back to UTF-8 so the byte
    // comparison in CompareKeys still follows code-point order.
    for (auto& c : wide) c = core::ToLowerChar(c);
    return ToUtf8(wide);
}

}  // namespace

DWORD CheckSortOrders(const SORTORDERSPEC* orders, std::size_t count) {
    // A null array is accepted only when count is 0.
    if (count > CEDB_MAXSORTORDER || (count > 0 && !orders)) return ERROR_INVALID_PARAMETER;
    for (std::size_t i = 0; i < count; ++i) {
        WORD type = TypeFromPropID(orders[i].propid);
        // An unknown type or a BLOB cannot define an order.
        if (!IsKnownType(type) || type == CEVT_BLOB) return ERROR_INVALID_PARAMETER;
        if (orders[i].dwFlags & ~DWORD{CEDB_SORT_CASEINSENSITIVE}) return ERROR_NOT_SUPPORTED;
    }
    return 0;
}

SortKey KeyOfRecord(std::string_view data, const SORTORDERSPEC& order) {
    SortKey key;
    StoredProperty property;
    // A record without the property keeps present false, so it sorts after every record that has
    // the property.
    if (!FindStoredProperty(data, order.propid, property)) return key;
    key.present = true;
    WORD type = TypeFromPropID(order.propid);
    if (type == CEVT_LPWSTR) {
        key.text = TextKey(std::string(property.bytes), order.dwFlags);
        return key;
    }
    key.number = OrderedNumber(type, property.raw);
    return key;
}

bool KeyOfValue(const CEPROPVAL& value, const SORTORDERSPEC& order, SortKey& key) {
    WORD type = TypeFromPropID(order.propid);
    // The type is checked before key is reset, so on false the caller's key is left unchanged.
    if (TypeFromPropID(value.propid) != type) return false;
    key = SortKey{};
    key.present = true;
    const CEVALUNION& v = value.val;
    switch (type) {
    case CEVT_LPWSTR:
        // A null string seeks like the empty text.
        key.text = TextKey(v.lpwstr ? ToUtf8(v.lpwstr) : std::string(), order.dwFlags);
        return true;
    case CEVT_I2:
        // Widening through uint16 puts the value's bits in the low 16 bits, just as a stored raw
        // value holds them; OrderedNumber then sign-extends them again.
        key.number = OrderedNumber(type, static_cast<std::uint16_t>(v.iVal));
        return true;
    case CEVT_UI2:
        key.number = OrderedNumber(type, v.uiVal);
        return true;
    case CEVT_I4:
        key.number = OrderedNumber(type, static_cast<std::uint32_t>(v.lVal));
        return true;
    case CEVT_UI4:
        key.number = OrderedNumber(type, v.ulVal);
        return true;
    case CEVT_BOOL:
        key.number = OrderedNumber(type, static_cast<std::uint32_t>(v.boolVal));
        return true;
    case CEVT_R8:
        key.number = OrderedNumber(type, std::bit_cast<std::uint64_t>(v.dblVal));
        return true;
    case CEVT_FILETIME:
        // The same high:low composition as a stored FILETIME, compared unsigned.
        key.number = (std::uint64_t{v.filetime.dwHighDateTime} << 32) | v.filetime.dwLowDateTime;
        return true;
    default:
        return false;
    }
}

}  // namespace platform::propdb

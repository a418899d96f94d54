#include "propdb/properties.h"

#include <platform/errors.h>
#include <platform/utf16.h>

#include <algorithm>
#include <bit>
#include <cstring>

namespace platform::propdb {

namespace {

// Byte width of a fixed-size type; 0 for texts and blobs.
std::size_t FixedWidth(WORD type) {
    switch (type) {
    case CEVT_I2:
    case CEVT_UI2:
        return 2;
    case CEVT_I4:
    case CEVT_UI4:
    case CEVT_BOOL:
        return 4;
    case CEVT_R8:
    case CEVT_FILETIME:
        return 8;
    default:
        return 0;
    }
}

// The packed form's mark, at the start of every record written in it.
constexpr char kPackedMark[] = {'\x00', '\x01'};
constexpr std::size_t kPackedMarkSize = sizeof kPackedMark;
// The fewest bytes a property takes: 8 in the earlier form; in the packed form its type, id and
// a one-byte value or count.
constexpr std::size_t kLeastPropertyBytes = 3;

bool IsPacked(std::string_view data) {
    return data.size() >= kPackedMarkSize && data[0] == kPackedMark[0] && data[1] == kPackedMark[1];
}

void PutVarint(std::string& out, std::uint64_t value) {
    char bytes[10];
    std::size_t n = 0;
    for (; value >= 0x80; value >>= 7) bytes[n++] = static_cast<char>((value & 0x7F) | 0x80);
    bytes[n++] = static_cast<char>(value);
    out.append(bytes, n);
}

// Every property of every record read passes through the routines marked always_inline: they
// are kept inline in the loops that decode records.

// Reads a varint at `at` and moves past it; false when it overruns the data or 64 bits.
[[gnu::always_inline]] inline bool GetVarint(std::string_view data, std::size_t& at, std::uint64_t& value) {
    // One byte, the common case (ids, small numbers, short counts), without the loop.
    if (at < data.size() && static_cast<unsigned char>(data[at]) < 0x80) {
        value = static_cast<unsigned char>(data[at++]);
        return true;
    }
    value = 0;
    for (unsigned shift = 0; shift < 64 && at < data.size(); shift += 7) {
        const auto byte = static_cast<unsigned char>(data[at++]);
        value |= std::uint64_t{byte & 0x7Fu} << shift;
        if (byte < 0x80) return shift < 63 || byte <= 1;
    }
    return false;
}

std::uint64_t ZigZag(std::int64_t value) {
    return (static_cast<std::uint64_t>(value) << 1) ^ static_cast<std::uint64_t>(value >> 63);
}
std::int64_t UnZigZag(std::uint64_t value) {
    return static_cast<std::int64_t>(value >> 1) ^ -static_cast<std::int64_t>(value & 1);
}

[[gnu::always_inline]] inline std::uint64_t GetLE(const char* p, std::size_t width) {
    std::uint64_t value = 0;
    if constexpr (std::endian::native == std::endian::little) {
        // Every field of every record read comes through here: copies of a fixed width.
        switch (width) {
        case 2: {
            std::uint16_t v;
            std::memcpy(&v, p, 2);
            return v;
        }
        case 4: {
            std::uint32_t v;
            std::memcpy(&v, p, 4);
            return v;
        }
        case 8:
            std::memcpy(&value, p, 8);
            return value;
        }
    }
    for (std::size_t i = 0; i < width; ++i) value |= std::uint64_t{static_cast<unsigned char>(p[i])} << (8 * i);
    return value;
}

void PutLE(std::string& out, std::uint64_t value, std::size_t width) {
    char bytes[8];
    for (std::size_t i = 0; i < width; ++i) bytes[i] = static_cast<char>((value >> (8 * i)) & 0xFF);
    out.append(bytes, width);
}

bool IsSignedInteger(WORD type) { return type == CEVT_I2 || type == CEVT_I4 || type == CEVT_BOOL; }

// The packed value of a fixed-size integer type given its bits at its width, and back; the
// latter false for a value outside the width.
std::uint64_t PackedInteger(WORD type, std::uint64_t raw) {
    if (!IsSignedInteger(type)) return raw;
    return ZigZag(type == CEVT_I2 ? std::int64_t{static_cast<std::int16_t>(raw)} : std::int64_t{static_cast<std::int32_t>(raw)});
}
[[gnu::always_inline]] inline bool RawInteger(WORD type, std::uint64_t packed, std::uint64_t& raw) {
    const std::size_t width = FixedWidth(type);
    if (!IsSignedInteger(type)) {
        raw = packed;
        return width == 8 || packed >> (8 * width) == 0;
    }
    const std::int64_t value = UnZigZag(packed);
    const std::int64_t limit = std::int64_t{1} << (8 * width - 1);
    raw = static_cast<std::uint64_t>(value) & ((std::uint64_t{1} << (8 * width)) - 1);
    return value >= -limit && value < limit;
}

// Appends a property in the packed form after the one whose id's high word is `previous` (0
// for the first), and sets `previous` to its own.
void PutPacked(std::string& out, CEPROPID id, std::string_view bytes, std::uint64_t raw, std::int64_t& previous) {
    const WORD type = TypeFromPropID(id);
    const std::int64_t high = id >> 16;
    out.push_back(static_cast<char>(type));
    PutVarint(out, ZigZag(high - previous));
    previous = high;
    if (type == CEVT_LPWSTR || type == CEVT_BLOB) {
        PutVarint(out, bytes.size());
        out.append(bytes);
    } else if (type == CEVT_R8) {
        PutLE(out, raw, 8);
    } else {
        PutVarint(out, PackedInteger(type, raw));
    }
}

// Gives the value of a written property: a fixed-size value's bits in `raw`, a text's or blob's
// bytes appended to `bytes`; false for an unknown type or a blob without an address.
bool TakeValue(const CEPROPVAL& value, std::string& bytes, std::uint64_t& raw) {
    const CEVALUNION& v = value.val;
    raw = 0;
    switch (TypeFromPropID(value.propid)) {
    case CEVT_I2:
        raw = static_cast<std::uint16_t>(v.iVal);
        return true;
    case CEVT_UI2:
        raw = v.uiVal;
        return true;
    case CEVT_I4:
        raw = static_cast<std::uint32_t>(v.lVal);
        return true;
    case CEVT_UI4:
        raw = v.ulVal;
        return true;
    case CEVT_BOOL:
        raw = static_cast<std::uint32_t>(v.boolVal);
        return true;
    case CEVT_R8:
        raw = std::bit_cast<std::uint64_t>(v.dblVal);
        return true;
    case CEVT_FILETIME:
        raw = (std::uint64_t{v.filetime.dwHighDateTime} << 32) | v.filetime.dwLowDateTime;
        return true;
    case CEVT_LPWSTR:
        if (v.lpwstr) {
            const std::wstring_view text(v.lpwstr);
            const std::size_t at = bytes.size();
            bytes.resize(at + EncodeUtf8(text, nullptr));
            EncodeUtf8(text, bytes.data() + at);
        }
        return true;
    case CEVT_BLOB:
        if (v.blob.dwCount == 0) return true;
        if (!v.blob.lpb) return false;
        bytes.append(reinterpret_cast<const char*>(v.blob.lpb), v.blob.dwCount);
        return true;
    default:
        return false;
    }
}

// Sets the field of a zeroed value straight where it lies (a copy of a whole union built
// aside is a stall per property).
[[gnu::always_inline]] inline void DecodeFixed(WORD type, std::uint64_t raw, CEVALUNION& v) {
    switch (type) {
    case CEVT_I2:
        v.iVal = static_cast<SHORT>(raw);
        break;
    case CEVT_UI2:
        v.uiVal = static_cast<USHORT>(raw);
        break;
    case CEVT_I4:
        v.lVal = static_cast<LONG>(raw);
        break;
    case CEVT_UI4:
        v.ulVal = static_cast<ULONG>(raw);
        break;
    case CEVT_BOOL:
        v.boolVal = static_cast<BOOL>(raw);
        break;
    case CEVT_R8:
        v.dblVal = std::bit_cast<double>(raw);
        break;
    case CEVT_FILETIME:
        v.filetime.dwLowDateTime = static_cast<DWORD>(raw);
        v.filetime.dwHighDateTime = static_cast<DWORD>(raw >> 32);
        break;
    }
}

bool IsAscii(std::string_view utf8) {
    for (char c : utf8)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

// Characters of a stored text read as wide characters; plain ASCII, the common case, without
// a detour.
std::size_t WideLength(std::string_view utf8) { return IsAscii(utf8) ? utf8.size() : FromUtf8(utf8).size(); }

// Writes a stored text as wide characters with its terminator; the first character behind it.
WCHAR* PutWide(WCHAR* out, std::string_view utf8) {
    if (IsAscii(utf8)) {
        for (char c : utf8) *out++ = static_cast<WCHAR>(c);
    } else {
        std::wstring wide = FromUtf8(utf8);
        out = std::copy(wide.begin(), wide.end(), out);
    }
    *out++ = L'\0';
    return out;
}

// Reads the property of the earlier form that starts at `at` and moves past it; false when the
// bytes are damaged (a count that overruns, a fixed-size value of the wrong width, an unknown
// type).
[[gnu::always_inline]] inline bool ReadEarlierProperty(std::string_view data, std::size_t& at, StoredProperty& property) {
    if (data.size() - at < 8) return false;
    auto id = static_cast<CEPROPID>(GetLE(data.data() + at, 4));
    auto size = static_cast<std::size_t>(GetLE(data.data() + at + 4, 4));
    at += 8;
    WORD type = TypeFromPropID(id);
    if (size > data.size() - at || !IsKnownType(type)) return false;
    const std::size_t width = FixedWidth(type);
    if (width != 0 && width != size) return false;
    property = {id, data.substr(at, size), width != 0 ? GetLE(data.data() + at, width) : 0};
    at += size;
    return true;
}

// Reads the packed property that starts at `at`, after the one whose id's high word is
// `previous`, and moves past it; false when the bytes are damaged (a varint or count that
// overruns, an id or value outside its range, an unknown type).
[[gnu::always_inline]] inline bool ReadPackedProperty(std::string_view data, std::size_t& at, std::int64_t& previous,
                                                      StoredProperty& property) {
    const auto type = static_cast<WORD>(static_cast<unsigned char>(data[at++]));
    std::uint64_t step = 0;
    if (!IsKnownType(type) || !GetVarint(data, at, step)) return false;
    // Added modulo 2^64, so that no step overflows: one that leads outside the ids, however
    // large, is damage.
    const std::uint64_t high = static_cast<std::uint64_t>(previous) + static_cast<std::uint64_t>(UnZigZag(step));
    if (high > 0xFFFF) return false;
    previous = static_cast<std::int64_t>(high);
    property.id = static_cast<CEPROPID>(high << 16 | type);
    property.bytes = {};
    property.raw = 0;
    if (type == CEVT_LPWSTR || type == CEVT_BLOB) {
        std::uint64_t size = 0;
        if (!GetVarint(data, at, size) || size > data.size() - at) return false;
        property.bytes = data.substr(at, static_cast<std::size_t>(size));
        at += static_cast<std::size_t>(size);
        return true;
    }
    if (type == CEVT_R8) {
        if (data.size() - at < 8) return false;
        property.raw = GetLE(data.data() + at, 8);
        at += 8;
        return true;
    }
    std::uint64_t packed = 0;
    return GetVarint(data, at, packed) && RawInteger(type, packed, property.raw);
}

// Calls `take` with each property of a stored record of either form, in stored order, while it
// returns true; false when the record is damaged before `take` said stop.
template <class Take>
[[gnu::always_inline]] inline bool ForEachStored(std::string_view data, Take&& take) {
    StoredProperty property;
    if (IsPacked(data)) {
        // A write that leaves no property stores the record empty, never as the mark alone.
        if (data.size() == kPackedMarkSize) return false;
        std::int64_t previous = 0;
        for (std::size_t at = kPackedMarkSize; at < data.size();) {
            if (!ReadPackedProperty(data, at, previous, property)) return false;
            if (!take(property)) return true;
        }
        return true;
    }
    for (std::size_t at = 0; at < data.size();) {
        if (!ReadEarlierProperty(data, at, property)) return false;
        if (!take(property)) return true;
    }
    return true;
}

// Sets a zeroed entry to a stored property: a text goes to `text`, a blob's bytes to `blob`,
// each moved past what it took.
[[gnu::always_inline]] inline void PutValue(CEPROPVAL& entry, const StoredProperty& property, WCHAR*& text, BYTE*& blob) {
    std::string_view bytes = property.bytes;
    WORD type = TypeFromPropID(property.id);
    if (type == CEVT_LPWSTR) {
        entry.val.lpwstr = text;
        text = PutWide(text, bytes);
    } else if (type == CEVT_BLOB) {
        entry.val.blob.dwCount = static_cast<DWORD>(bytes.size());
        entry.val.blob.lpb = bytes.empty() ? nullptr : blob;
        if (!bytes.empty()) std::memcpy(blob, bytes.data(), bytes.size());
        blob += bytes.size();
    } else {
        DecodeFixed(type, property.raw, entry.val);
    }
}

}  // namespace

bool IsKnownType(WORD type) { return FixedWidth(type) != 0 || type == CEVT_LPWSTR || type == CEVT_BLOB; }

bool ParseRecord(std::string_view data, std::vector<StoredProperty>& out) {
    out.clear();
    return ForEachStored(data, [&out](const StoredProperty& property) {
        out.push_back(property);
        return true;
    });
}

bool FindStoredProperty(std::string_view data, CEPROPID id, StoredProperty& property) {
    bool found = false;
    const bool whole = ForEachStored(data, [&](const StoredProperty& stored) {
        found = stored.id == id;
        if (found) property = stored;
        return !found;
    });
    return whole && found;
}

DWORD ApplyWrite(std::string_view old, const CEPROPVAL* values, WORD count, std::string& out) {
    // The texts and blobs are encoded one after another into one buffer, and the lists are kept
    // from write to write: a write names as many properties as a record has, and a string of
    // its own for each would cost an allocation apiece.
    struct Change {
        CEPROPID id;
        bool remove;
        bool used;
        std::uint64_t raw;  // a fixed-size value
        std::size_t at;     // a text's or blob's bytes in `encoded`
        std::size_t size;
    };
    thread_local std::vector<Change> changes;
    thread_local std::string encoded;
    thread_local std::vector<StoredProperty> stored;
    changes.clear();
    encoded.clear();
    for (WORD i = 0; i < count; ++i) {
        const CEPROPVAL& value = values[i];
        if (!IsKnownType(TypeFromPropID(value.propid))) return ERROR_INVALID_PARAMETER;
        bool remove = (value.wFlags & CEDB_PROPDELETE) != 0;
        if (!remove && (value.wFlags & CEDB_PROPNOTFOUND)) continue;
        Change* change = nullptr;
        for (auto& c : changes)
            if (c.id == value.propid) change = &c;
        if (!change) change = &changes.emplace_back(Change{value.propid, false, false, 0, 0, 0});
        change->remove = remove;
        if (remove) continue;
        change->at = encoded.size();
        if (!TakeValue(value, encoded, change->raw)) return ERROR_INVALID_PARAMETER;
        change->size = encoded.size() - change->at;
    }
    std::int64_t previous = 0;
    auto put = [&out, &previous](const Change& c) {
        PutPacked(out, c.id, std::string_view(encoded).substr(c.at, c.size), c.raw, previous);
    };

    if (!ParseRecord(old, stored)) return ERROR_FILE_CORRUPT;
    out.clear();
    out.reserve(kPackedMarkSize + old.size() + encoded.size() + 12 * changes.size());
    out.append(kPackedMark, kPackedMarkSize);
    std::size_t total = 0;
    for (const auto& property : stored) {
        Change* change = nullptr;
        for (auto& c : changes)
            if (c.id == property.id) change = &c;
        if (!change) {
            PutPacked(out, property.id, property.bytes, property.raw, previous);
            ++total;
        } else if (!change->used) {
            change->used = true;
            if (change->remove) continue;
            put(*change);
            ++total;
        }
    }
    for (auto& c : changes) {
        if (c.used || c.remove) continue;
        put(c);
        ++total;
    }
    if (total == 0) out.clear();
    return total > 0xFFFF ? ERROR_INVALID_PARAMETER : 0;
}

bool ReadLayout::Plan(std::string_view data, const CEPROPID* ids, WORD count) {
    if (!ParseRecord(data, stored_)) return false;
    picks_.clear();
    if (!ids) {
        if (stored_.size() > 0xFFFF) return false;
        for (const auto& property : stored_) picks_.push_back({property.id, &property});
    } else {
        for (WORD i = 0; i < count; ++i) {
            const StoredProperty* found = nullptr;
            for (const auto& property : stored_)
                if (property.id == ids[i]) {
                    found = &property;
                    break;
                }
            picks_.push_back({ids[i], found});
        }
    }
    textChars_ = 0;
    std::size_t blobBytes = 0;
    for (const Pick& pick : picks_) {
        if (!pick.property) continue;
        WORD type = TypeFromPropID(pick.id);
        if (type == CEVT_LPWSTR) textChars_ += WideLength(pick.property->bytes) + 1;
        if (type == CEVT_BLOB) blobBytes += pick.property->bytes.size();
    }
    size_ = picks_.size() * sizeof(CEPROPVAL) + textChars_ * sizeof(WCHAR) + blobBytes;
    return true;
}

void ReadLayout::Fill(BYTE* buffer) const {
    auto* entry = reinterpret_cast<CEPROPVAL*>(buffer);
    // Texts first (their characters need the alignment the entries leave), blobs behind them.
    auto* text = reinterpret_cast<WCHAR*>(buffer + picks_.size() * sizeof(CEPROPVAL));
    BYTE* blob = reinterpret_cast<BYTE*>(text + textChars_);
    for (const Pick& pick : picks_) {
        CEPROPVAL& e = *entry++;
        std::memset(&e, 0, sizeof e);
        e.propid = pick.id;
        if (pick.property) PutValue(e, *pick.property, text, blob);
        else e.wFlags = CEDB_PROPNOTFOUND;
    }
}

bool RecordView::Decode(std::string_view data) {
    // A property takes a few bytes at least and a text no more characters than bytes: room for
    // the most a record of this size can hold, so that nothing moves while it is filled.
    const std::size_t most = data.size() / kLeastPropertyBytes;
    if (entries_.size() < most) entries_.resize(most);
    if (texts_.size() < data.size() + most) texts_.resize(data.size() + most);
    if (blobs_.size() < data.size()) blobs_.resize(data.size());
    CEPROPVAL* entry = entries_.data();
    WCHAR* text = texts_.data();
    BYTE* blob = blobs_.data();
    const bool whole = ForEachStored(data, [&](const StoredProperty& property) {
        std::memset(entry, 0, sizeof *entry);
        entry->propid = property.id;
        PutValue(*entry++, property, text, blob);
        return true;
    });
    if (!whole) return false;
    const auto count = static_cast<std::size_t>(entry - entries_.data());
    if (count > 0xFFFF) return false;
    count_ = static_cast<WORD>(count);
    return true;
}

}  // namespace platform::propdb

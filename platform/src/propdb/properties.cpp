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

void PutLE(std::string& out, std::uint64_t value, std::size_t width) {
    char bytes[8];
    for (std::size_t i = 0; i < width; ++i) bytes[i] = static_cast<char>((value >> (8 * i)) & 0xFF);
    out.append(bytes, width);
}

// Every property of every record read passes through the routines marked always_inline: they
// are kept inline in the loops that decode records.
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

void PutProperty(std::string& out, CEPROPID id, std::string_view bytes) {
    PutLE(out, id, 4);
    PutLE(out, bytes.size(), 4);
    out.append(bytes);
}

// Appends the stored bytes of a written value; false for an unknown type or a blob without an
// address.
bool AppendValue(const CEPROPVAL& value, std::string& bytes) {
    const CEVALUNION& v = value.val;
    switch (TypeFromPropID(value.propid)) {
    case CEVT_I2:
        PutLE(bytes, static_cast<std::uint16_t>(v.iVal), 2);
        return true;
    case CEVT_UI2:
        PutLE(bytes, v.uiVal, 2);
        return true;
    case CEVT_I4:
        PutLE(bytes, static_cast<std::uint32_t>(v.lVal), 4);
        return true;
    case CEVT_UI4:
        PutLE(bytes, v.ulVal, 4);
        return true;
    case CEVT_BOOL:
        PutLE(bytes, static_cast<std::uint32_t>(v.boolVal), 4);
        return true;
    case CEVT_R8:
        PutLE(bytes, std::bit_cast<std::uint64_t>(v.dblVal), 8);
        return true;
    case CEVT_FILETIME:
        PutLE(bytes, v.filetime.dwLowDateTime, 4);
        PutLE(bytes, v.filetime.dwHighDateTime, 4);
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
[[gnu::always_inline]] inline void DecodeFixed(WORD type, std::string_view bytes, CEVALUNION& v) {
    std::uint64_t raw = GetLE(bytes.data(), bytes.size());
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

// Reads the property that starts at `at` and moves past it; false when the bytes are damaged
// (a count that overruns, a fixed-size value of the wrong width, an unknown type).
[[gnu::always_inline]] inline bool ReadProperty(std::string_view data, std::size_t& at, StoredProperty& property) {
    if (data.size() - at < 8) return false;
    auto id = static_cast<CEPROPID>(GetLE(data.data() + at, 4));
    auto size = static_cast<std::size_t>(GetLE(data.data() + at + 4, 4));
    at += 8;
    WORD type = TypeFromPropID(id);
    if (size > data.size() - at || !IsKnownType(type)) return false;
    if (std::size_t width = FixedWidth(type); width != 0 && width != size) return false;
    property = {id, data.substr(at, size)};
    at += size;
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
        DecodeFixed(type, bytes, entry.val);
    }
}

}  // namespace

bool IsKnownType(WORD type) { return FixedWidth(type) != 0 || type == CEVT_LPWSTR || type == CEVT_BLOB; }

bool ParseRecord(std::string_view data, std::vector<StoredProperty>& out) {
    out.clear();
    StoredProperty property;
    for (std::size_t at = 0; at < data.size();) {
        if (!ReadProperty(data, at, property)) return false;
        out.push_back(property);
    }
    return true;
}

bool FindStoredProperty(std::string_view data, CEPROPID id, std::string_view& bytes) {
    std::size_t at = 0;
    while (data.size() - at >= 8) {
        auto storedId = static_cast<CEPROPID>(GetLE(data.data() + at, 4));
        auto size = static_cast<std::size_t>(GetLE(data.data() + at + 4, 4));
        at += 8;
        if (size > data.size() - at) return false;
        if (storedId == id) {
            std::size_t width = FixedWidth(TypeFromPropID(id));
            if (width != 0 && width != size) return false;
            bytes = data.substr(at, size);
            return true;
        }
        at += size;
    }
    return false;
}

DWORD ApplyWrite(std::string_view old, const CEPROPVAL* values, WORD count, std::string& out) {
    // The values are encoded one after another into one buffer, and the lists are kept from
    // write to write: a write names as many properties as a record has, and a string of its own
    // for each would cost an allocation apiece.
    struct Change {
        CEPROPID id;
        bool remove;
        bool used;
        std::size_t at;  // the value's bytes in `encoded`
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
        if (!change) change = &changes.emplace_back(Change{value.propid, false, false, 0, 0});
        change->remove = remove;
        if (remove) continue;
        change->at = encoded.size();
        if (!AppendValue(value, encoded)) return ERROR_INVALID_PARAMETER;
        change->size = encoded.size() - change->at;
    }
    auto bytesOf = [](const Change& c) { return std::string_view(encoded).substr(c.at, c.size); };

    if (!ParseRecord(old, stored)) return ERROR_FILE_CORRUPT;
    out.clear();
    out.reserve(old.size() + encoded.size() + 8 * changes.size());
    std::size_t total = 0;
    for (const auto& property : stored) {
        Change* change = nullptr;
        for (auto& c : changes)
            if (c.id == property.id) change = &c;
        if (!change) {
            PutProperty(out, property.id, property.bytes);
            ++total;
        } else if (!change->used) {
            change->used = true;
            if (change->remove) continue;
            PutProperty(out, change->id, bytesOf(*change));
            ++total;
        }
    }
    for (auto& c : changes) {
        if (c.used || c.remove) continue;
        PutProperty(out, c.id, bytesOf(c));
        ++total;
    }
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
    // A property takes 8 bytes at least and a text no more characters than bytes: room for the
    // most a record of this size can hold, so that nothing moves while it is filled.
    const std::size_t most = data.size() / 8;
    if (entries_.size() < most) entries_.resize(most);
    if (texts_.size() < data.size() + most) texts_.resize(data.size() + most);
    if (blobs_.size() < data.size()) blobs_.resize(data.size());
    CEPROPVAL* entry = entries_.data();
    WCHAR* text = texts_.data();
    BYTE* blob = blobs_.data();
    StoredProperty property;
    for (std::size_t at = 0; at < data.size();) {
        if (!ReadProperty(data, at, property)) return false;
        std::memset(entry, 0, sizeof *entry);
        entry->propid = property.id;
        PutValue(*entry++, property, text, blob);
    }
    const auto count = static_cast<std::size_t>(entry - entries_.data());
    if (count > 0xFFFF) return false;
    count_ = static_cast<WORD>(count);
    return true;
}

}  // namespace platform::propdb

// How a record's properties are kept in a volume, and how they reach the caller's buffer.
//
// Every write keeps a record in the packed form: the two bytes 00 01, then each property as its
// type (one byte), the step from the high word of the id before it (0 for the first) to its own
// as a zigzagged varint, and its value: an integer type (I2, UI2, I4, UI4, BOOL, FILETIME) as a
// varint, the signed ones zigzagged; R8 as its 8 bytes; a text (UTF-8) or a blob as a varint byte
// count and the bytes. Varints are little-endian groups of 7 bits, each but the last with its
// high bit set. A record written before the packed form keeps the earlier one until its next
// change: a run of property id (u32), byte count (u32), bytes, all little-endian, fixed-size
// values at their width. No record of the earlier form starts with the packed form's mark (its
// first word would be type 0x0100, which is none), and an empty record is empty in both: the
// mark alone is no record.
// Properties keep the order in which they were first written.
#pragma once

#include <platform/propdb.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform::propdb {

// One stored property: its id, and its value: the bytes of a text or blob, the bits of a
// fixed-size value (at its width, as a little-endian read of them gives).
struct StoredProperty {
    CEPROPID id;
    std::string_view bytes;
    std::uint64_t raw;
};

// True for the property types a record can hold.
bool IsKnownType(WORD type);

// Splits a stored record (of either form) into its properties, in stored order. False when the
// bytes are damaged (a count that overruns, a value out of its type's range or of the wrong
// width, an unknown type).
bool ParseRecord(std::string_view data, std::vector<StoredProperty>& out);

// Property `id` of a stored record; false when the record lacks it or is damaged before it.
bool FindStoredProperty(std::string_view data, CEPROPID id, StoredProperty& property);

// Applies a write to a stored record (`old` is empty for a new one) and gives the new stored
// form in `out`, packed (empty when no property is left): listed values replace stored ones of the same id or are appended, entries
// flagged CEDB_PROPDELETE remove theirs, entries flagged CEDB_PROPNOTFOUND are passed over; a
// later entry for an id wins over an earlier one. Returns 0 or ERROR_INVALID_PARAMETER (an
// unknown type, a blob with bytes but no address, more than 0xFFFF properties) or
// ERROR_FILE_CORRUPT (`old` is damaged); `out` is then unspecified.
DWORD ApplyWrite(std::string_view old, const CEPROPVAL* values, WORD count, std::string& out);

// What a read hands back, measured before anything is written into the caller's buffer. One
// layout can serve read after read: it keeps its room.
class ReadLayout {
public:
    // Lays out the properties of a stored record: all of them when `ids` is null, else the
    // `count` listed ones (a missing one flagged CEDB_PROPNOTFOUND). False when the record is
    // damaged or has more than 0xFFFF properties. The record's bytes must outlive Fill.
    bool Plan(std::string_view data, const CEPROPID* ids, WORD count);

    WORD Count() const { return static_cast<WORD>(picks_.size()); }
    // Bytes the buffer needs: the entries, then the texts with their terminators, then the blobs.
    std::size_t Size() const { return size_; }

    // Writes the entries and the data they point to into `buffer` (Size() bytes at least,
    // aligned for CEPROPVAL), decoding the stored values straight into it.
    void Fill(BYTE* buffer) const;

private:
    // One entry of the read: its id and its stored property, or null when the record lacks it.
    struct Pick {
        CEPROPID id;
        const StoredProperty* property;
    };

    std::vector<StoredProperty> stored_;
    std::vector<Pick> picks_;
    std::size_t textChars_ = 0;  // every text's characters with their terminators
    std::size_t size_ = 0;
};

// Every property of a stored record, decoded in one pass, as a walk hands a record on: the
// entries, and the texts and blobs they point to, lie in room the view keeps from record to
// record.
class RecordView {
public:
    // False when the record is damaged or has more than 0xFFFF properties.
    bool Decode(std::string_view data);

    const CEPROPVAL* Entries() const { return entries_.data(); }
    WORD Count() const { return count_; }

private:
    std::vector<CEPROPVAL> entries_;
    std::vector<WCHAR> texts_;
    std::vector<BYTE> blobs_;
    WORD count_ = 0;
};

}  // namespace platform::propdb

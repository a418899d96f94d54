// CeRecord: one record of a property database held as an array of typed properties in the
// platform's own layout: the CEPROPVAL entries one after the other in one block and, behind
// them, the texts and blob bytes they point to.
//
// A record is empty after construction, a write template after DefineProperties (every
// property present with a zero value), and filled after a read. Properties are found by number
// and type together (number << 16 | type). An entry flagged exactly CEDB_PROPNOTFOUND is
// absent: getters report false for it and setters make it present again.
#pragma once

#include <foundation/CeString.h>

#include <platform/propdb.h>
#include <platform/types.h>

#include <type_traits>
#include <vector>

class CeDatabase;

class CeRecord {
public:
    CeRecord();
    CeRecord(const CeRecord&) = delete;
    CeRecord& operator=(const CeRecord&) = delete;
    // Releases the property block (LocalFree when it came from a read) and owned blob blocks.
    virtual ~CeRecord();

    CEOID GetOid() const { return oid_; }
    void SetOid(CEOID oid) { oid_ = oid; }
    WORD GetPropertyCount() const { return count_; }
    DWORD GetBufferSize() const { return bufferSize_; }
    const CEPROPVAL* GetProperties() const { return Entries(); }

    // Index of the first entry with this full property id, or -1.
    int FindProperty(CEPROPID id) const;
    // Appends a present property with a zero value; the block is rebuilt to hold it. True.
    bool AddProperty(WORD number, WORD type);
    // AddProperty for each id of the list in order (number = id >> 16, type = id & 0xFFFF).
    bool DefineProperties(const CEPROPID* ids, int count);

    // Getters: false when the id is missing or absent, else the value and true.
    bool GetInt16(WORD number, SHORT* value, WORD type = CEVT_I2) const;
    bool GetUInt16(WORD number, WORD* value, WORD type = CEVT_UI2) const;
    bool GetLong(WORD number, LONG* value, WORD type = CEVT_I4) const;
    bool GetInt32(WORD number, DWORD* value, WORD type = CEVT_UI4) const;
    bool GetDouble(WORD number, double* value, WORD type = CEVT_R8) const;
    bool GetFileTime(WORD number, FILETIME* value, WORD type = CEVT_FILETIME) const;
    // 1 when the stored 32-bit value is non-zero, else 0.
    bool GetBool(WORD number, BYTE* value, WORD type = CEVT_BOOL) const;
    // A copy of the blob in a zero-filled LocalAlloc block of its length rounded up to even,
    // which the caller frees with LocalFree. Missing or absent: length 0 and null, false. A
    // present empty blob: length 0, nothing allocated, *data left as it was, true.
    bool GetBlob(WORD number, DWORD* length, BYTE** data, WORD type = CEVT_BLOB) const;
    // Copies the text into the caller's buffer of `bufferSize` characters, cut to fit and
    // terminated. Missing or absent: an empty text and false. Another type than CEVT_LPWSTR:
    // false, nothing written. A null text gives an empty text.
    bool GetStringInto(WORD number, wchar_t* buffer, size_t bufferSize, WORD type = CEVT_LPWSTR) const;
    // The property of any type as text: numbers in decimal, doubles with 3 decimals, "true" or
    // "false", the text itself, a file time as short date and time without seconds in the
    // system locale (empty for year 10000 and later), a blob as hexadecimal byte pairs each
    // followed by a blank. Missing or absent: the string emptied and false. An unknown type:
    // false, the string unchanged.
    bool GetAsText(WORD number, CeString& text, WORD type) const;

    // Setters: false and nothing changed when the id is missing; otherwise the value is stored,
    // the entry made present and true returned.
    bool SetInt16(WORD number, SHORT value, WORD type = CEVT_I2);
    bool SetUInt16(WORD number, WORD value, WORD type = CEVT_UI2);
    bool SetLong(WORD number, LONG value, WORD type = CEVT_I4);
    bool SetInt32(WORD number, DWORD value, WORD type = CEVT_UI4);
    bool SetDouble(WORD number, double value, WORD type = CEVT_R8);
    bool SetFileTime(WORD number, const FILETIME& value, WORD type = CEVT_FILETIME);
    // Stores the low byte of the value as the 32-bit value.
    bool SetBool(WORD number, BYTE value, WORD type = CEVT_BOOL);
    // A text that fits in the old one's room is copied over it; otherwise the block is rebuilt
    // with the new text and every other text and blob kept. False when no block can be had
    // (the record then unchanged). A null text is stored as empty.
    bool SetString(WORD number, const wchar_t* text, WORD type = CEVT_LPWSTR);
    // A blob that fits in the old one's bytes is copied over them; otherwise the record takes
    // a block of its own of exactly that length.
    bool SetBlob(WORD number, DWORD length, const BYTE* data, WORD type = CEVT_BLOB);

private:
    friend class CeDatabase;

    CEPROPVAL* Entries() const { return reinterpret_cast<CEPROPVAL*>(buffer_); }
    CEPROPVAL* Present(WORD number, WORD type) const;
    CEPROPVAL* Entry(WORD number, WORD type) const;
    // The value of a present property from its field of the value union.
    template <class Field, class T>
    bool GetField(WORD number, WORD type, Field CEVALUNION::*field, T* value) const {
        const CEPROPVAL* e = Present(number, type);
        if (!e) return false;
        *value = static_cast<T>(e->val.*field);
        return true;
    }
    // Stores the value in its field and makes the property present.
    template <class Field>
    bool SetField(WORD number, WORD type, Field CEVALUNION::*field, std::type_identity_t<Field> value) {
        CEPROPVAL* e = Entry(number, type);
        if (!e) return false;
        e->val.*field = value;
        e->wFlags = 0;
        return true;
    }
    // Builds a new block for the entries plus `extra` zeroed ones, copying every text and blob
    // behind them. False when no memory could be had (nothing changed).
    bool Rebuild(int extra);
    void ReleaseBuffer();
    void ReleaseOwnedBlobs();
    // Takes a block the platform filled (released with LocalFree).
    void TakeReadBuffer(BYTE* buffer, DWORD size, WORD count);
    // Shows the properties of a walk's record, held by the platform and never released here
    // (null: none). A setter that rebuilds the block makes the record a copy of its own.
    void ViewProperties(CEOID oid, const CEPROPVAL* props, WORD count);

    CEOID oid_;
    WORD count_;
    DWORD bufferSize_;
    BYTE* buffer_;
    bool fromRead_;
    bool borrowed_;  // buffer_ is a walk's: not released
    std::vector<HLOCAL> ownedBlobs_;  // blob blocks from SetBlob that entries point into
};

// Copies a wide text into an 8-bit buffer of `destSize` bytes, keeping the low byte of each
// character and stopping after the first character whose low byte is 0; always terminated.
// Returns dest.
char* CopyWideToNarrow(char* dest, size_t destSize, const wchar_t* source);

// Each byte as two upper-case hexadecimal digits followed by a blank.
CeString FormatBytesAsHex(const BYTE* bytes, DWORD count);

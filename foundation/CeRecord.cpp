/*
 * Holds one database record as an array of CEPROPVAL entries, each found by its property number
 * and type packed into the property id, with texts and blobs pointing to storage the record
 * tracks. The entry array comes from a read and is freed with LocalFree, is borrowed from the
 * caller and never freed, or is a block built by Rebuild and freed with delete[]. Adding a
 * property or growing a text rebuilds that block, copying every entry, text and blob into it.
 * Blobs that outgrow their storage get separate local blocks until the next rebuild.
 */
#include <foundation/CeRecord.h>

#include <platform/platform.h>

#include <cstring>
#include <cwchar>
#include <new>

namespace {

// Flag for entries with no value; Present skips them, and SetString and SetBlob clear it.
constexpr WORD kAbsent = CEDB_PROPNOTFOUND;

// Pieces behind the entries start on 8-byte boundaries, so that every text is aligned.
size_t Aligned(size_t n) { return (n + 7) & ~static_cast<size_t>(7); }

// Only text entries with a pointer, and blob entries with bytes and a pointer, get space behind
// the entries in Rebuild.
bool HoldsText(const CEPROPVAL& e) { return TypeFromPropID(e.propid) == CEVT_LPWSTR && e.val.lpwstr; }
bool HoldsBlob(const CEPROPVAL& e) { return TypeFromPropID(e.propid) == CEVT_BLOB && e.val.blob.dwCount && e.val.blob.lpb; }

}  // namespace

CeRecord::CeRecord() : oid_(0), count_(0), bufferSize_(0), buffer_(nullptr), fromRead_(false), borrowed_(false) {}

CeRecord::~CeRecord() {
    ReleaseBuffer();
    ReleaseOwnedBlobs();
}

// The free call must match where the buffer came from: LocalFree for a read buffer, delete[] for a
// rebuilt block, nothing for borrowed entries.
void CeRecord::ReleaseBuffer() {
    if (buffer_ && !borrowed_) {
        if (fromRead_) LocalFree(buffer_);
        else delete[] buffer_;
    }
    buffer_ = nullptr;
    bufferSize_ = 0;
    borrowed_ = false;
}

void CeRecord::ReleaseOwnedBlobs() {
    for (HLOCAL block : ownedBlobs_) LocalFree(block);
    ownedBlobs_.clear();
}

// The record takes over a buffer filled by a read and frees it with LocalFree; the oid is left as
// it was.
void CeRecord::TakeReadBuffer(BYTE* buffer, DWORD size, WORD count) {
    ReleaseBuffer();
    ReleaseOwnedBlobs();
    buffer_ = buffer;
    bufferSize_ = size;
    count_ = count;
    fromRead_ = true;
}

// Points the record at the caller's entries without copying them, so they must outlive the record
// or its next rebuild, which copies them into an owned block. A null array leaves the record
// empty.
void CeRecord::ViewProperties(CEOID oid, const CEPROPVAL* props, WORD count) {
    ReleaseBuffer();
    ReleaseOwnedBlobs();
    buffer_ = reinterpret_cast<BYTE*>(const_cast<CEPROPVAL*>(props));
    bufferSize_ = static_cast<DWORD>(count * sizeof(CEPROPVAL));
    count_ = props ? count : 0;
    oid_ = oid;
    fromRead_ = false;
    borrowed_ = props != nullptr;
}

// Linear search on the full property id, so the first entry matching both number and type wins; -1
// when none does.
int CeRecord::FindProperty(CEPROPID id) const {
    for (int i = 0; i < count_; ++i)
        if (Entries()[i].propid == id) return i;
    return -1;
}

CEPROPVAL* CeRecord::Entry(WORD number, WORD type) const {
    int index = FindProperty(static_cast<CEPROPID>(number) << 16 | type);
    return index < 0 ? nullptr : &Entries()[index];
}

// Unlike Entry, this also rejects entries flagged kAbsent, so getters fail on them.
CEPROPVAL* CeRecord::Present(WORD number, WORD type) const {
    CEPROPVAL* e = Entry(number, type);
    return (e && e->wFlags != kAbsent) ? e : nullptr;
}

// Sizes one block for count_ + extra entries plus each text and blob rounded to 8 bytes: a text
// "ab" takes (2 + 1) * 2 = 6 bytes, rounded to 8. It copies the entries, leaves the new ones
// zeroed and points each text or blob at its copy in the block. The old storage is freed only
// after every copy has succeeded, so a failure leaves the record unchanged.
bool CeRecord::Rebuild(int extra) {
    size_t count = static_cast<size_t>(count_) + static_cast<size_t>(extra);
    size_t size = Aligned(count * sizeof(CEPROPVAL));
    for (int i = 0; i < count_; ++i) {
        const CEPROPVAL& e = Entries()[i];
        if (HoldsText(e)) size += Aligned((std::wcslen(e.val.lpwstr) + 1) * sizeof(wchar_t));
        else if (HoldsBlob(e)) size += Aligned(e.val.blob.dwCount);
    }
    auto* block = new (std::nothrow) BYTE[size];
    if (!block) return false;
    std::memset(block, 0, size);
    auto* entries = reinterpret_cast<CEPROPVAL*>(block);
    if (count_) std::memcpy(entries, Entries(), count_ * sizeof(CEPROPVAL));
    BYTE* free = block + Aligned(count * sizeof(CEPROPVAL));
    for (int i = 0; i < count_; ++i) {
        CEPROPVAL& e = entries[i];
        if (HoldsText(e)) {
            size_t bytes = (std::wcslen(e.val.lpwstr) + 1) * sizeof(wchar_t);
            std::memcpy(free, e.val.lpwstr, bytes);
            e.val.lpwstr = reinterpret_cast<wchar_t*>(free);
            free += Aligned(bytes);
        } else if (HoldsBlob(e)) {
            std::memcpy(free, e.val.blob.lpb, e.val.blob.dwCount);
            e.val.blob.lpb = free;
            free += Aligned(e.val.blob.dwCount);
        }
    }
    ReleaseBuffer();
    ReleaseOwnedBlobs();  // their bytes now live in the block
    buffer_ = block;
    bufferSize_ = static_cast<DWORD>(size);
    fromRead_ = false;
    count_ = static_cast<WORD>(count);
    return true;
}

// Every added property costs a full rebuild; the new last entry is zeroed, so it counts as present
// with a zero value and a null pointer.
bool CeRecord::AddProperty(WORD number, WORD type) {
    if (!Rebuild(1)) return false;
    CEPROPVAL& e = Entries()[count_ - 1];
    std::memset(&e, 0, sizeof e);
    e.propid = static_cast<CEPROPID>(number) << 16 | type;
    return true;
}

// Stops at the first failed addition; properties added before it stay in the record.
bool CeRecord::DefineProperties(const CEPROPID* ids, int count) {
    for (int i = 0; i < count; ++i)
        if (!AddProperty(static_cast<WORD>(ids[i] >> 16), static_cast<WORD>(ids[i] & 0xFFFF))) return false;
    return true;
}

// --- Getters ---

bool CeRecord::GetInt16(WORD number, SHORT* value, WORD type) const {
    return GetField(number, type, &CEVALUNION::iVal, value);
}

bool CeRecord::GetUInt16(WORD number, WORD* value, WORD type) const {
    return GetField(number, type, &CEVALUNION::uiVal, value);
}

bool CeRecord::GetLong(WORD number, LONG* value, WORD type) const {
    return GetField(number, type, &CEVALUNION::lVal, value);
}

bool CeRecord::GetInt32(WORD number, DWORD* value, WORD type) const {
    return GetField(number, type, &CEVALUNION::ulVal, value);
}

bool CeRecord::GetDouble(WORD number, double* value, WORD type) const {
    return GetField(number, type, &CEVALUNION::dblVal, value);
}

bool CeRecord::GetFileTime(WORD number, FILETIME* value, WORD type) const {
    return GetField(number, type, &CEVALUNION::filetime, value);
}

// Any nonzero stored BOOL becomes 1.
bool CeRecord::GetBool(WORD number, BYTE* value, WORD type) const {
    BOOL stored = 0;
    if (!GetField(number, type, &CEVALUNION::boolVal, &stored)) return false;
    *value = stored != 0 ? 1 : 0;
    return true;
}

// For a blob with bytes, *data is a new zero-filled local block of the length rounded up to even
// (5 bytes give a 6-byte block), which the caller frees with LocalFree. A present empty blob
// returns true and leaves *data untouched.
bool CeRecord::GetBlob(WORD number, DWORD* length, BYTE** data, WORD type) const {
    const CEPROPVAL* e = Present(number, type);
    if (!e) {
        *length = 0;
        *data = nullptr;
        return false;
    }
    *length = e->val.blob.dwCount;
    if (*length == 0) return true;
    auto* copy = static_cast<BYTE*>(LocalAlloc(LMEM_FIXED | LMEM_ZEROINIT, (*length + 1) & ~1u));
    if (copy && e->val.blob.lpb) std::memcpy(copy, e->val.blob.lpb, *length);
    *data = copy;
    return true;
}

bool CeRecord::GetStringInto(WORD number, wchar_t* buffer, size_t bufferSize, WORD type) const {
    const CEPROPVAL* e = Present(number, type);
    if (!e) {
        if (buffer && bufferSize) buffer[0] = 0;
        return false;
    }
    // A present entry of another type writes nothing to the buffer and fails.
    if (type != CEVT_LPWSTR) return false;
    if (!buffer || bufferSize == 0) return true;
    const wchar_t* text = e->val.lpwstr ? e->val.lpwstr : L"";
    size_t n = std::wcslen(text);
    // Cuts the text to fit with its terminator: a size of 4 and "hello" give "hel".
    if (n >= bufferSize) n = bufferSize - 1;
    std::wmemcpy(buffer, text, n);
    buffer[n] = 0;
    return true;
}

bool CeRecord::GetAsText(WORD number, CeString& text, WORD type) const {
    const CEPROPVAL* e = Present(number, type);
    if (!e) {
        text.Empty();
        return false;
    }
    // Formats by the requested type; an unlisted type fails and leaves the text as it was.
    switch (type) {
        case CEVT_I2: text.FromInt32(e->val.iVal, 10); break;
        case CEVT_UI2: text.FromUInt32(e->val.uiVal, 10); break;
        case CEVT_I4: text.FromInt32(e->val.lVal, 10); break;
        case CEVT_UI4: text.FromUInt32(e->val.ulVal, 10); break;
        case CEVT_R8: text.FromDouble(e->val.dblVal, 3); break;
        case CEVT_BOOL: text.AssignText(e->val.boolVal ? L"true" : L"false"); break;
        case CEVT_LPWSTR: text.AssignText(e->val.lpwstr); break;
        // Each byte becomes two hex digits and a space, so {0x0A, 0xFF} gives "0A FF ".
        case CEVT_BLOB: text.Assign(FormatBytesAsHex(e->val.blob.lpb, e->val.blob.dwCount)); break;
        case CEVT_FILETIME: {
            SYSTEMTIME st;
            // A time that fails to convert, or falls in year 10000 or later, gives empty text, yet
            // the call still returns true.
            if (!FileTimeToSystemTime(&e->val.filetime, &st) || st.wYear >= 10000) {
                text.Empty();
                break;
            }
            wchar_t date[32] = L"", time[32] = L"";
            GetDateFormatW(LOCALE_SYSTEM_DEFAULT, DATE_SHORTDATE, &st, nullptr, date, 32);
            GetTimeFormatW(LOCALE_SYSTEM_DEFAULT, TIME_NOSECONDS, &st, nullptr, time, 32);
            text.AssignText(date);
            text.AppendText(L" ");
            text.AppendText(time);
            break;
        }
        default:
            return false;
    }
    return true;
}

// --- Setters ---

bool CeRecord::SetInt16(WORD number, SHORT value, WORD type) {
    return SetField(number, type, &CEVALUNION::iVal, value);
}

bool CeRecord::SetUInt16(WORD number, WORD value, WORD type) {
    return SetField(number, type, &CEVALUNION::uiVal, value);
}

bool CeRecord::SetLong(WORD number, LONG value, WORD type) { return SetField(number, type, &CEVALUNION::lVal, value); }
bool CeRecord::SetInt32(WORD number, DWORD value, WORD type) {
    return SetField(number, type, &CEVALUNION::ulVal, value);
}

bool CeRecord::SetDouble(WORD number, double value, WORD type) {
    return SetField(number, type, &CEVALUNION::dblVal, value);
}

bool CeRecord::SetFileTime(WORD number, const FILETIME& value, WORD type) {
    return SetField(number, type, &CEVALUNION::filetime, value);
}

bool CeRecord::SetBool(WORD number, BYTE value, WORD type) {
    return SetField(number, type, &CEVALUNION::boolVal, static_cast<BOOL>(value));
}

bool CeRecord::SetString(WORD number, const wchar_t* text, WORD type) {
    CEPROPVAL* e = Entry(number, type);
    if (!e) return false;
    if (!text) text = L"";
    // Both counts add 2, so the text is rewritten in place when the new length is at most the old
    // one. Old "hello" gives room 7 and new "hi" needs 4, so its 2 characters and terminator
    // overwrite it; "hello!" needs 8 and forces a rebuild.
    size_t need = std::wcslen(text) + 2;
    size_t room = (e->wFlags == kAbsent || !e->val.lpwstr) ? 0 : std::wcslen(e->val.lpwstr) + 2;
    if (room >= need) {
        std::wmemmove(e->val.lpwstr, text, need - 1);
    } else {
        // The index survives the rebuild but the entry pointer does not, so the entry is looked up
        // again afterwards.
        int index = static_cast<int>(e - Entries());
        wchar_t* old = e->val.lpwstr;
        e->val.lpwstr = const_cast<wchar_t*>(text);  // copied behind the entries by the rebuild
        if (!Rebuild(0)) {
            e->val.lpwstr = old;
            return false;
        }
        e = &Entries()[index];
    }
    e->wFlags = 0;
    return true;
}

bool CeRecord::SetBlob(WORD number, DWORD length, const BYTE* data, WORD type) {
    CEPROPVAL* e = Entry(number, type);
    if (!e) return false;
    // A zero length only sets the count and keeps the old pointer.
    if (length > 0) {
        // The stored count is the only capacity known, so after a blob shrinks to 2 bytes, a later
        // 4-byte value gets a new block.
        bool fits = e->wFlags != kAbsent && e->val.blob.lpb && e->val.blob.dwCount >= length;
        if (!fits) {
            auto* block = static_cast<BYTE*>(LocalAlloc(LMEM_FIXED, length));
            if (!block) return false;
            // The block is freed by the destructor, the next rebuild, TakeReadBuffer or
            // ViewProperties.
            ownedBlobs_.push_back(block);
            e->val.blob.lpb = block;
        }
        std::memmove(e->val.blob.lpb, data, length);
    }
    e->val.blob.dwCount = length;
    e->wFlags = 0;
    return true;
}

// --- Free functions ---

char* CopyWideToNarrow(char* dest, size_t destSize, const wchar_t* source) {
    if (!dest || destSize == 0) return dest;
    // Keeps the low byte of each character and stops at the terminator or after destSize - 1
    // characters: destSize 4 and L"hello" give "hel". A null source gives an empty text.
    size_t i = 0;
    for (; source && i + 1 < destSize; ++i) {
        dest[i] = static_cast<char>(source[i] & 0xFF);
        if (dest[i] == 0) return dest;
    }
    dest[i] = 0;
    return dest;
}

CeString FormatBytesAsHex(const BYTE* bytes, DWORD count) {
    static const wchar_t kDigits[] = L"0123456789ABCDEF";
    CeString text;
    // Null or empty input gives an empty text without taking a buffer.
    if (!bytes || count == 0) return text;
    wchar_t* out = text.GetBuffer(static_cast<int>(count * 3));
    for (DWORD i = 0; i < count; ++i) {
        out[i * 3] = kDigits[bytes[i] >> 4];
        out[i * 3 + 1] = kDigits[bytes[i] & 15];
        out[i * 3 + 2] = L' ';
    }
    out[count * 3] = 0;
    text.ReleaseBuffer();
    return text;
}

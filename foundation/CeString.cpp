/*
 * Implements a reference-counted wide string. text_ points at the characters that directly follow
 * a CeStringData header holding a reference count and a length. Copy construction and the text
 * setters allocate a new block. Assign shares the other string's block and raises its count. Every
 * in-place change first calls CopyOnWrite, so shared blocks are never written. Empty strings share
 * one static block that is never counted or freed, and Release returns a string to it.
 */
#include <foundation/CeString.h>

#include <foundation/StringUtils.h>
#include <foundation/SystemServices.h>

#include <platform/platform.h>
#include <platform/resource.h>

#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <new>
#include <string>

namespace {

// The shared empty block: header and one 0 character, never counted, freed or written.
struct EmptyBlock {
    // refs and length are both 0, and nothing ever raises them.
    CeStringData header;
    wchar_t terminator;
};
EmptyBlock g_EmptyStringData = {{0, 0}, 0};

wchar_t* EmptyChars() { return &g_EmptyStringData.terminator; }

size_t Measure(const wchar_t* text) { return text ? std::wcslen(text) : 0; }

}  // namespace

static_assert(offsetof(EmptyBlock, terminator) == sizeof(CeStringData),
              "the characters follow the header directly");

CeStringData* CeStringData::Allocate(size_t n) {
    // Room is made for n characters plus a terminator. The terminator is set here, so callers fill
    // only the n characters.
    void* memory = std::malloc(sizeof(CeStringData) + (n + 1) * sizeof(wchar_t));
    // Allocation failure throws rather than returning null, so callers never check the result.
    if (!memory) throw std::bad_alloc();
    auto* data = static_cast<CeStringData*>(memory);
    data->refs = 1;
    data->length = static_cast<DWORD>(n);
    data->Chars()[n] = 0;
    return data;
}

// --- Construction ---

CeString::CeString() { Init(); }

CeString::CeString(wchar_t ch) {
    Init();
    AllocCopy(&ch, 1);
}

CeString::CeString(const wchar_t* text, int n) {
    Init();
    // With n < 0 the length is measured, and with n == 0 the string stays empty.
    if (text && n != 0) AllocCopy(text, n);
}

CeString::CeString(const char* text, int n) {
    Init();
    if (!text) return;
    // Any n of 0 or less means measure with strlen.
    size_t count = n > 0 ? static_cast<size_t>(n) : std::strlen(text);
    if (count == 0) return;
    CeStringData* data = CeStringData::Allocate(count);
    // Each byte widens as an unsigned value, so byte 0xE9 becomes U+00E9 with no code page
    // conversion.
    for (size_t i = 0; i < count; ++i) data->Chars()[i] = static_cast<unsigned char>(text[i]);
    text_ = data->Chars();
}

CeString::CeString(const CeString& other) {
    Init();
    // A copy gets its own block rather than sharing the other string's block.
    AllocCopy(other.text_, -1);
}

CeString::CeString(const wchar_t* textOrId) {
    Init();
    if (!textOrId) return;
    // A pointer value small enough to be a resource identifier loads that string resource from the
    // application module instead of copying text.
    if (IS_INTRESOURCE(textOrId)) {
        LoadString(static_cast<UINT>(reinterpret_cast<ULONG_PTR>(textOrId)), nullptr);
        return;
    }
    AllocCopy(textOrId, -1);
}

CeString::CeString(wchar_t ch, int count) {
    Init();
    if (count <= 0) return;
    CeStringData* data = CeStringData::Allocate(static_cast<size_t>(count));
    std::wmemset(data->Chars(), ch, static_cast<size_t>(count));
    text_ = data->Chars();
}

CeString::CeString(HWND window) {
    Init();
    FromWindowText(window);
}

CeString::CeString(short value, int radix) {
    Init();
    FromInt16(value, radix);
}

CeString::CeString(LONG value, int radix) {
    Init();
    FromInt32(value, radix);
}

CeString::CeString(DWORD value, int radix) {
    Init();
    FromUInt32(value, radix);
}

CeString::CeString(double value, int decimals) {
    Init();
    FromDouble(value, decimals);
}

CeString::~CeString() { Release(); }

// --- Block management ---

void CeString::Init() { text_ = EmptyChars(); }

void CeString::Release() {
    CeStringData* data = Data();
    // The static empty block is skipped. A shared block is freed only by its last holder.
    if (text_ != EmptyChars() && InterlockedDecrement(&data->refs) <= 0) std::free(data);
    Init();
}

void CeString::CopyOnWrite() {
    CeStringData* data = Data();
    // Empty strings use the static block, and a block with only one holder can already be written,
    // so both return without copying.
    if (data->length == 0 || data->refs <= 1) return;
    CeStringData* own = CeStringData::Allocate(data->length);
    // length+1 copies the terminator too.
    std::wmemcpy(own->Chars(), text_, data->length + 1);
    // Only the count is lowered. Another holder still owns the old block.
    InterlockedDecrement(&data->refs);
    text_ = own->Chars();
}

void CeString::AllocCopy(const wchar_t* text, int n) {
    size_t count = n < 0 ? Measure(text) : static_cast<size_t>(n);
    // A zero count gives the shared empty block rather than a zero-length allocation.
    if (count == 0) {
        Init();
        return;
    }
    CeStringData* data = CeStringData::Allocate(count);
    std::wmemcpy(data->Chars(), text, count);
    text_ = data->Chars();
}

void CeString::AssignCopy(const wchar_t* text, int n) {
    // The text may lie in this string's own block: copy it before letting the block go.
    size_t count = n < 0 ? Measure(text) : static_cast<size_t>(n);
    CeStringData* data = nullptr;
    if (count > 0) {
        data = CeStringData::Allocate(count);
        std::wmemcpy(data->Chars(), text, count);
    }
    Release();
    if (data) text_ = data->Chars();
}

void CeString::AppendChars(const wchar_t* text, int n) {
    size_t count = n < 0 ? Measure(text) : static_cast<size_t>(n);
    if (count == 0) return;
    size_t length = Data()->length;
    if (length == 0) {
        // This string is empty, so the text is simply copied in.
        AssignCopy(text, static_cast<int>(count));
        return;
    }
    // For example, "ab" plus "cd" allocates a block of 4, then copies 2 and 2 characters.
    CeStringData* data = CeStringData::Allocate(length + count);
    std::wmemcpy(data->Chars(), text_, length);
    std::wmemcpy(data->Chars() + length, text, count);
    Release();  // only now: the appended text may have come from the old block
    text_ = data->Chars();
}

void CeString::TakeHeapText(wchar_t* text) {
    // A null from a heap-text producer is treated as an allocation failure.
    if (!text) throw std::bad_alloc();
    AssignCopy(text, -1);
    std::free(text);
}

// --- Assignment and building ---

CeString& CeString::Assign(const CeString& other) {
    // This check prevents releasing a block that would then be shared again. It also avoids
    // miscounting the block.
    if (text_ == other.text_) return *this;
    Release();
    text_ = other.text_;
    // The static empty block is never counted.
    if (text_ != EmptyChars()) InterlockedIncrement(&Data()->refs);
    return *this;
}

CeString& CeString::AssignText(const wchar_t* text) {
    AssignCopy(text, -1);
    return *this;
}

CeString& CeString::AssignNarrow(const char* text) {
    // A count of 0 means measure the narrow text.
    CeString wide(text, 0);
    return Assign(wide);
}

CeString& CeString::AssignChar(wchar_t ch) {
    AssignCopy(&ch, 1);
    return *this;
}

CeString& CeString::AssignRepeated(char ch, int count) {
    CeString repeated(static_cast<wchar_t>(static_cast<unsigned char>(ch)), count);
    return Assign(repeated);
}

int CeString::LoadString(UINT id, HINSTANCE module) {
    if (!module) module = GetAppInstance();
    auto entry = reinterpret_cast<const wchar_t*>(LoadStringW(module, id, nullptr, 0));
    if (!entry) return 0;
    // The resource entry is copied by its measured length, not up to a terminator.
    int length = static_cast<int>(StringResourceLength(entry));
    AssignCopy(entry, length);
    return length;
}

// The short value widens to LONG with its sign kept.
CeString& CeString::FromInt16(short value, int radix) { return FromInt32(value, radix); }

CeString& CeString::FromInt32(LONG value, int radix) {
    wchar_t digits[40];
    _ltow(value, digits, radix);
    return AssignText(digits);
}

CeString& CeString::FromUInt32(DWORD value, int radix) {
    wchar_t digits[40];
    _ultow(value, digits, radix);
    return AssignText(digits);
}

CeString& CeString::FromDouble(double value, int decimals) {
    int point = 0, negative = 0;
    // _fcvt returns the digits with no point, plus the position of the decimal point. For 3.14159
    // with 2 decimals that is "314" with point 1, which gives "3.14".
    const char* digits = _fcvt(value, decimals, &point, &negative);
    std::string text = negative ? "-" : "";
    // Out-of-range point positions switch to _gcvt on the absolute value, because the sign has
    // already been written.
    if (point < -40 || point > 40) {
        char general[80];
        text += _gcvt(value < 0 ? -value : value, decimals, general);
    } else if (point <= 0) {
        text += "0.";
        text.append(static_cast<size_t>(-point), '0');
        text += digits;
    } else {
        // When the digit string is shorter than the point position, all digits are used and the
        // fraction is empty.
        size_t whole = std::strlen(digits) < static_cast<size_t>(point) ? std::strlen(digits) : static_cast<size_t>(point);
        text.append(digits, whole);
        text += '.';
        text += digits + whole;
    }
    // The result is cut to 65 characters.
    if (text.size() > 65) text.resize(65);
    CeString result(text.c_str(), 0);
    return Assign(result);
}

CeString& CeString::Format(const wchar_t* format, ...) {
    wchar_t work[1024];
    va_list args;
    va_start(args, format);
    int count = wvsprintfW(work, format, args);
    va_end(args);
    // The count returned by the formatter sets the length copied.
    AssignCopy(work, count);
    return *this;
}

CeString& CeString::FormatSystemError(DWORD code) {
    wchar_t* message = nullptr;
    DWORD count = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                 nullptr, code, 0x0800, reinterpret_cast<LPWSTR>(&message), 0, nullptr);
    if (count > 0 && message) {
        AssignCopy(message, static_cast<int>(count));
        // The system allocated this message buffer, so it is freed with LocalFree.
        LocalFree(message);
        return *this;
    }
    return Format(L"Error %d occured", static_cast<int>(code));
}

int CeString::FromWindowText(HWND window) {
    // Any old text is dropped first, so a failure leaves the string empty.
    Release();
    if (!window || !IsWindow(window)) return 0;
    int length = GetWindowTextLengthW(window);
    if (length <= 0) return 0;
    // GetBuffer makes room for length characters. The buffer size passed is one more, for the
    // terminator.
    int read = GetWindowTextW(window, GetBuffer(length), length + 1);
    // The length is re-measured, which keeps the string consistent if the window returned fewer
    // characters.
    ReleaseBuffer();
    return read;
}

BOOL CeString::ToWindowText(HWND window) const {
    if (!window || !IsWindow(window)) return 0;
    return SetWindowTextW(window, text_);
}

CeString& CeString::Empty() {
    Release();
    return *this;
}

CeString& CeString::Append(const CeString& other) {
    // Append passes the stored length, while the operators below measure up to the first 0.
    AppendChars(other.text_, other.GetLength());
    return *this;
}

CeString& CeString::AppendText(const wchar_t* text) {
    AppendChars(text, -1);
    return *this;
}

CeString& CeString::operator+=(const CeString& other) {
    AppendChars(other.text_, -1);
    return *this;
}

CeString& CeString::operator+=(const wchar_t* text) {
    AppendChars(text, -1);
    return *this;
}

// --- Reading ---

wchar_t CeString::GetAtChecked(int index) const {
    // A negative index reads the first character. Any index at or past the end gives 0.
    if (index < 0) index = 0;
    if (index >= GetLength()) return 0;
    return text_[index];
}

wchar_t* CeString::GetCharPtr(int index) {
    // Unshares first, so writing through the pointer never changes another string.
    CopyOnWrite();
    return text_ + index;
}

wchar_t* CeString::DupText() const {
    size_t n = Measure(text_);
    // The caller owns the copy and frees it with free. The result is null if malloc fails.
    auto* copy = static_cast<wchar_t*>(std::malloc((n + 1) * sizeof(wchar_t)));
    if (copy) std::wmemcpy(copy, text_, n + 1);
    return copy;
}

LONG CeString::ToLong() const { return _wtol(text_); }

double CeString::ToDouble() const { return std::wcstod(text_, nullptr); }

// --- Comparison ---

int CeString::Compare(const wchar_t* text) const {
    // A null argument compares as greater than this string.
    if (!text) return -1;
    return std::wcscmp(text_, text);
}

int CeString::CompareNoCase(const wchar_t* text) const {
    if (!text) return -1;
    return _wcsicmp(text_, text);
}

// --- Search ---

const wchar_t* CeString::FindText(const wchar_t* text) const {
    if (!text) return nullptr;
    return std::wcsstr(text_, text);
}

int CeString::Find(const wchar_t* text) const {
    const wchar_t* at = FindText(text);
    return at ? static_cast<int>(at - text_) : -1;
}

const wchar_t* CeString::FindChar(wchar_t ch) const { return std::wcschr(text_, ch); }

int CeString::Find(wchar_t ch) const {
    const wchar_t* at = FindChar(ch);
    return at ? static_cast<int>(at - text_) : -1;
}

const wchar_t* CeString::ReverseFindChar(wchar_t ch) const { return std::wcsrchr(text_, ch); }

int CeString::ReverseFind(wchar_t ch) const {
    const wchar_t* at = ReverseFindChar(ch);
    return at ? static_cast<int>(at - text_) : -1;
}

const wchar_t* CeString::FindOneOf(const wchar_t* set) const {
    if (!set) return nullptr;
    return std::wcspbrk(text_, set);
}

const wchar_t* CeString::FindFirstNotOf(const wchar_t* set) const {
    // A null set counts as empty, so the result is the start of the text unless the text is empty.
    size_t at = std::wcsspn(text_, set ? set : L"");
    return text_[at] ? text_ + at : nullptr;
}

// --- Changing ---

CeString& CeString::TrimLeft() {
    int length = GetLength();
    // Left trimming also removes the character 0xFFA0, which TrimRight does not remove.
    auto trimmed = [](wchar_t c) { return IsSpaceChar(c) || c == 0xFFA0; };
    // The copy is skipped when nothing needs trimming.
    if (length == 0 || !trimmed(text_[0])) return *this;
    int first = 0;
    while (first < length && trimmed(text_[first])) ++first;
    if (first >= length) return Empty();
    AssignCopy(text_ + first, length - first);
    return *this;
}

CeString& CeString::TrimRight() {
    int length = GetLength();
    if (length == 0 || !IsSpaceChar(text_[length - 1])) return *this;
    int last = length - 1;
    while (last >= 0 && IsSpaceChar(text_[last])) --last;
    if (last < 0) return Empty();
    AssignCopy(text_, last + 1);
    return *this;
}

CeString& CeString::Trim() {
    // Trimming the right first means TrimLeft copies a shorter text.
    TrimRight();
    return TrimLeft();
}

CeString& CeString::Truncate(int n) {
    // A count outside 0 up to length minus 1 leaves the string unchanged.
    if (n >= 0 && n < GetLength()) AssignCopy(text_, n);
    return *this;
}

CeString& CeString::MakeUpper() {
    CopyOnWrite();
    if (GetLength() > 0) _wcsupr(text_);
    return *this;
}

CeString& CeString::MakeLower() {
    CopyOnWrite();
    if (GetLength() > 0) _wcslwr(text_);
    return *this;
}

CeString& CeString::MakeReverse() {
    CopyOnWrite();
    if (GetLength() > 0) _wcsrev(text_);
    return *this;
}

CeString& CeString::SetAll(char ch) {
    CopyOnWrite();
    int length = GetLength();
    for (int i = 0; i < length; ++i) text_[i] = static_cast<unsigned char>(ch);
    return *this;
}

int CeString::SetAt(int index, wchar_t ch) {
    // A negative index writes the first character. An index past the end changes nothing, and the
    // result is the length either way.
    if (index < 0) index = 0;
    if (index < GetLength()) {
        CopyOnWrite();
        text_[index] = ch;
    }
    return GetLength();
}

CeString& CeString::InsertChar(int index, wchar_t ch) {
    int length = GetLength();
    if (index < 0) index = 0;
    // The index is clamped into range, so inserting 'b' at 1 in "ac" gives "abc", and an index
    // past the end appends.
    if (index > length) index = length;
    CeStringData* data = CeStringData::Allocate(static_cast<size_t>(length) + 1);
    std::wmemcpy(data->Chars(), text_, static_cast<size_t>(index));
    data->Chars()[index] = ch;
    std::wmemcpy(data->Chars() + index + 1, text_ + index, static_cast<size_t>(length - index));
    Release();
    text_ = data->Chars();
    return *this;
}

CeString& CeString::Replace(const wchar_t* find, const wchar_t* with, int start, BOOL caseSensitive) {
    // ReplaceText returns a heap text. TakeHeapText copies it into a new block and frees it.
    TakeHeapText(ReplaceText(text_, find, with, start, caseSensitive));
    return *this;
}

// --- Substrings ---

namespace {

CeString FromHeapText(wchar_t* text) {
    if (!text) throw std::bad_alloc();
    // Copying into a CeString first is what allows the heap text to be freed before returning.
    CeString result(text, -1);
    std::free(text);
    return result;
}

}  // namespace

CeString CeString::Left(int n) const { return FromHeapText(LeftText(text_, n)); }

CeString CeString::Right(int n) const { return FromHeapText(RightText(text_, n)); }

CeString CeString::Mid(int start, int count) const { return FromHeapText(MidText(text_, start, count)); }

CeString CeString::RemoveCharAt(int index) const {
    int length = static_cast<int>(Measure(text_));
    // A negative index returns a copy of the text, and an index past the end returns an empty
    // string.
    if (index < 0) return CeString(text_, -1);
    if (index > length - 1) return CeString();
    CeString result;
    // For example, with "abcd" and index 1, this joins Left(1) "a" and Right(2) "cd" to give
    // "acd".
    if (index >= 1) result = Left(index);
    if (index < length - 1) result += Right(length - index - 1);
    return result;
}

// --- Writable buffers ---

wchar_t* CeString::GetBuffer(int n) {
    int length = GetLength();
    if (n <= length) {
        CopyOnWrite();
        return text_;
    }
    // The header records n characters, but only the old text and its terminator are filled.
    // ReleaseBuffer must follow so that the length matches the text.
    CeStringData* data = CeStringData::Allocate(static_cast<size_t>(n));
    std::wmemcpy(data->Chars(), text_, static_cast<size_t>(length) + 1);
    Release();
    text_ = data->Chars();
    return text_;
}

wchar_t* CeString::GetBufferSetLength(int n) {
    int length = GetLength();
    // A length of 0 or less, or an unchanged length, only unshares the current block.
    if (n <= 0 || n == length) {
        CopyOnWrite();
        return text_;
    }
    CeStringData* data = CeStringData::Allocate(static_cast<size_t>(n));
    int kept = length < n ? length : n;
    std::wmemcpy(data->Chars(), text_, static_cast<size_t>(kept));
    // When the buffer grows, the added characters are zeroed. When it shrinks, the copied prefix
    // is ended by Allocate's terminator.
    std::wmemset(data->Chars() + kept, 0, static_cast<size_t>(n - kept));
    Release();
    text_ = data->Chars();
    return text_;
}

CeString& CeString::ReleaseBuffer() {
    size_t length = Measure(text_);
    if (length == 0) return Empty();
    // The block is rebuilt only when the text written is shorter than the header's length. Text
    // with no 0 inside keeps the block as it is.
    if (length != Data()->length) AssignCopy(text_, static_cast<int>(length));
    return *this;
}

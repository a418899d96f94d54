/*
 * Implements counted texts as malloc'd blocks whose 32-bit length header sits just before the
 * characters, and wraps one such block in CeStringBuffer. Every block is built by
 * AllocCountedText. SetCountedText and AppendCountedText change the pointer held at a place only
 * after the new block exists, so on failure the old text stays. CeStringBuffer's members pass the
 * stored length instead of measuring, so characters after an embedded 0 are copied and compared
 * too.
 */
#include <foundation/CeStringBuffer.h>

#include <platform/platform.h>

#include <cstdlib>
#include <cstring>
#include <cwchar>

namespace {

struct CountedHeader {
    DWORD length;
};

// Steps back one header from the first character, so it is only meaningful for pointers made by
// AllocCountedText or reallocated by AppendCountedText.
CountedHeader* HeaderOf(const wchar_t* text) {
    return reinterpret_cast<CountedHeader*>(const_cast<wchar_t*>(text)) - 1;
}

size_t Measure(const wchar_t* text) { return text ? std::wcslen(text) : 0; }

}  // namespace

wchar_t* AllocCountedText(const wchar_t* text, size_t n) {
    // The block holds the header, n characters and the terminator: with 2-byte wchar_t, n = 3 asks
    // for 4 + 8 = 12 bytes.
    auto* header = static_cast<CountedHeader*>(std::malloc(sizeof(CountedHeader) + (n + 1) * sizeof(wchar_t)));
    if (!header) return nullptr;
    header->length = static_cast<DWORD>(n);
    auto* chars = reinterpret_cast<wchar_t*>(header + 1);
    // Skipping the copy when text is null or n is 0 lets AllocCountedText(nullptr, 0) make an
    // empty counted text that holds only the terminator.
    if (text && n) std::memcpy(chars, text, n * sizeof(wchar_t));
    chars[n] = 0;
    return chars;
}

wchar_t* AllocCountedText(const wchar_t* text) { return AllocCountedText(text, Measure(text)); }

INT SetCountedText(wchar_t** place, const wchar_t* text, size_t n) {
    if (!place) return 0;
    wchar_t* made = AllocCountedText(text, n);
    if (!made) return 0;
    // The old block is freed only after the new one is made, so the source text may point into the
    // old block, as when a buffer is assigned its own text.
    FreeCountedText(*place);
    *place = made;
    return 1;
}

INT SetCountedText(wchar_t** place, const wchar_t* text) { return SetCountedText(place, text, Measure(text)); }

INT AppendCountedText(wchar_t** place, const wchar_t* text, size_t n) {
    // A null held text is not treated as empty here: appending to it fails, and so does appending
    // zero characters.
    if (!place || n == 0 || !*place) return 0;
    size_t old = CountedTextLength(*place);
    auto* header = static_cast<CountedHeader*>(
        std::realloc(HeaderOf(*place), sizeof(CountedHeader) + (old + n + 1) * sizeof(wchar_t)));
    if (!header) return 0;
    auto* chars = reinterpret_cast<wchar_t*>(header + 1);
    std::memcpy(chars + old, text, n * sizeof(wchar_t));
    chars[old + n] = 0;
    header->length = static_cast<DWORD>(old + n);
    *place = chars;
    return 1;
}

INT AppendCountedText(wchar_t** place, const wchar_t* text) {
    if (!text) return 0;
    return AppendCountedText(place, text, Measure(text));
}

void FreeCountedText(wchar_t* text) {
    if (text) std::free(HeaderOf(text));
}

size_t CountedTextLength(const wchar_t* text) { return text ? HeaderOf(text)->length : 0; }

CeStringBuffer::CeStringBuffer() : text_(AllocCountedText(nullptr, 0)) {}
CeStringBuffer::CeStringBuffer(const wchar_t* text) : text_(AllocCountedText(text)) {}
CeStringBuffer::CeStringBuffer(const CeStringBuffer& other) : text_(other.Duplicate()) {}
CeStringBuffer::~CeStringBuffer() { FreeCountedText(text_); }

CeStringBuffer& CeStringBuffer::operator=(const CeStringBuffer& other) {
    // Passing the stored length copies characters beyond an embedded 0 as well.
    if (this != &other) SetCountedText(&text_, other.text_, other.GetLength());
    return *this;
}

CeStringBuffer& CeStringBuffer::operator=(const wchar_t* text) {
    SetCountedText(&text_, text);
    return *this;
}

CeStringBuffer& CeStringBuffer::operator+=(const CeStringBuffer& other) {
    if (this == &other) {
        // Appending a buffer to itself reallocs the very block that other.text_ points at, so the
        // source is copied first.
        CeStringBuffer copy(other);
        AppendCountedText(&text_, copy.text_, copy.GetLength());
    } else {
        AppendCountedText(&text_, other.text_, other.GetLength());
    }
    return *this;
}

CeStringBuffer& CeStringBuffer::operator+=(const wchar_t* text) {
    AppendCountedText(&text_, text);
    return *this;
}

wchar_t* CeStringBuffer::Duplicate() const { return AllocCountedText(text_, GetLength()); }

void CeStringBuffer::Empty() {
    FreeCountedText(text_);
    // If this allocation fails, text_ becomes null, which GetText and GetLength read as the empty
    // text.
    text_ = AllocCountedText(nullptr, 0);
}

int CeStringBuffer::Compare(const wchar_t* text, int length) const {
    // A null text compares as empty. A length of -1, as IsEqual(const wchar_t*) passes, makes the
    // platform measure that text to its terminator.
    return CompareStringW(LOCALE_USER_DEFAULT, SORT_STRINGSORT, GetText(), static_cast<int>(GetLength()),
                          text ? text : L"", length);
}

bool CeStringBuffer::IsLess(const CeStringBuffer& o) const { return Compare(o.GetText(), static_cast<int>(o.GetLength())) < CSTR_EQUAL; }
bool CeStringBuffer::IsLessOrEqual(const CeStringBuffer& o) const { return Compare(o.GetText(), static_cast<int>(o.GetLength())) <= CSTR_EQUAL; }
bool CeStringBuffer::IsEqual(const wchar_t* text) const { return Compare(text, -1) == CSTR_EQUAL; }
bool CeStringBuffer::IsEqual(const CeStringBuffer& o) const { return Compare(o.GetText(), static_cast<int>(o.GetLength())) == CSTR_EQUAL; }
bool CeStringBuffer::IsGreater(const CeStringBuffer& o) const { return Compare(o.GetText(), static_cast<int>(o.GetLength())) > CSTR_EQUAL; }
bool CeStringBuffer::IsGreaterOrEqual(const CeStringBuffer& o) const { return Compare(o.GetText(), static_cast<int>(o.GetLength())) >= CSTR_EQUAL; }
bool CeStringBuffer::IsNotEqual(const CeStringBuffer& o) const { return Compare(o.GetText(), static_cast<int>(o.GetLength())) != CSTR_EQUAL; }

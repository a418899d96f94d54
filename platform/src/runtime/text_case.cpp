/*
 * Case-insensitive comparison, in-place case change, reversal and duplication of strings. Wide
 * functions use the shared case folding; narrow ones change only ASCII letters.
 */
#include "core/casefold.h"

#include <platform/textcase.h>

#include <cstdlib>
#include <cstring>
#include <cwchar>

using platform::core::ToLowerChar;
using platform::core::ToUpperChar;

namespace {

char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }
char AsciiUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; }

}  // namespace

// Compares lowered characters and returns -1, 0 or 1; it stops after count characters or at a
// terminator both texts share.
int _wcsnicmp(const wchar_t* a, const wchar_t* b, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        wchar_t ca = ToLowerChar(a[i]);
        wchar_t cb = ToLowerChar(b[i]);
        if (ca != cb) return ca < cb ? -1 : 1;
        if (ca == 0) break;
    }
    return 0;
}

// The largest count leaves only a shared terminator or a difference to end the comparison.
int _wcsicmp(const wchar_t* a, const wchar_t* b) { return _wcsnicmp(a, b, static_cast<std::size_t>(-1)); }

int _stricmp(const char* a, const char* b) {
    for (;; ++a, ++b) {
        // Compared as unsigned bytes, so bytes above 0x7F sort after every ASCII character.
        auto ca = static_cast<unsigned char>(AsciiLower(*a));
        auto cb = static_cast<unsigned char>(AsciiLower(*b));
        if (ca != cb) return ca < cb ? -1 : 1;
        if (ca == 0) return 0;
    }
}

wchar_t* _wcsupr(wchar_t* text) {
    for (wchar_t* p = text; *p; ++p) *p = ToUpperChar(*p);
    return text;
}

wchar_t* _wcslwr(wchar_t* text) {
    for (wchar_t* p = text; *p; ++p) *p = ToLowerChar(*p);
    return text;
}

// Swaps the ends inward; in an odd-length text the middle character stays in place.
wchar_t* _wcsrev(wchar_t* text) {
    std::size_t n = std::wcslen(text);
    for (std::size_t i = 0; i < n / 2; ++i) {
        wchar_t c = text[i];
        text[i] = text[n - 1 - i];
        text[n - 1 - i] = c;
    }
    return text;
}

char* _strupr(char* text) {
    for (char* p = text; *p; ++p) *p = AsciiUpper(*p);
    return text;
}

// Copies the terminator too; the copy comes from malloc, and null is returned when malloc fails.
wchar_t* _wcsdup(const wchar_t* text) {
    std::size_t bytes = (std::wcslen(text) + 1) * sizeof(wchar_t);
    auto* copy = static_cast<wchar_t*>(std::malloc(bytes));
    if (copy) std::memcpy(copy, text, bytes);
    return copy;
}

char* _strdup(const char* text) {
    std::size_t bytes = std::strlen(text) + 1;
    auto* copy = static_cast<char*>(std::malloc(bytes));
    if (copy) std::memcpy(copy, text, bytes);
    return copy;
}

#include "core/casefold.h"
#include "locale/locale_table.h"

#include <platform/errors.h>
#include <platform/textcase.h>

#include <cwchar>
#include <vector>

using platform::core::ToLowerChar;

namespace {

// One collation element: the primary weight orders base characters (class in the high bits:
// symbols, then digits, then letters, then everything else), the secondary the accent, the
// tertiary the case.
struct Element {
    std::uint64_t primary;
    wchar_t secondary;
    int tertiary;
    bool wordSortIgnored;  // hyphen and apostrophe, outside the string sort
    bool symbol;
};

enum Class : std::uint64_t { kSymbol = 0, kDigit = 1, kLetter = 2, kOther = 3 };

std::uint64_t Weight(Class c, std::uint64_t value) { return (static_cast<std::uint64_t>(c) << 32) | value; }

// Base letters of U+00C0-U+017F; '*' marks the characters that are no plain letter (the
// multiplication and division signs, and those expanded below).
constexpr wchar_t kLatinBase[] =
    L"AAAAAA*CEEEEIIIIDNOOOOO*OUUUUY**aaaaaa*ceeeeiiiidnooooo*ouuuuy*y"  // U+00C0-U+00FF
    L"AaAaAaCcCcCcCcDdDdEeEeEeEeEeGgGgGgGgHhHhIiIiIiIiIiIiJjKkkLlLlLlLlLl"
    L"NnNnNnnNnOoOoOo**RrRrRrSsSsSsSsTtTtTtUuUuUuUuUuUuWwYyYZzZzZzs";  // U+0100-U+017F

static_assert(sizeof(kLatinBase) / sizeof(wchar_t) == 0x180 - 0xC0 + 1);

// Characters that sort as two letters.
const wchar_t* Expansion(wchar_t c) {
    switch (c) {
    case 0x00DF: return L"ss";
    case 0x00C6: return L"AE";
    case 0x00E6: return L"ae";
    case 0x0152: return L"OE";
    case 0x0153: return L"oe";
    default: return nullptr;
    }
}

void AddElements(wchar_t c, bool stringSort, std::vector<Element>& out) {
    if (const wchar_t* pair = Expansion(c)) {
        for (const wchar_t* p = pair; *p; ++p) {
            wchar_t lower = ToLowerChar(*p);
            out.push_back({Weight(kLetter, lower), ToLowerChar(c), *p != lower, false, false});
        }
        return;
    }
    const wchar_t lower = ToLowerChar(c);
    const int tertiary = c != lower;
    if (c >= L'0' && c <= L'9') {
        out.push_back({Weight(kDigit, c - L'0'), 0, 0, false, false});
    } else if ((c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z')) {
        out.push_back({Weight(kLetter, lower), 0, tertiary, false, false});
    } else if (c >= 0xC0 && c <= 0x17F && kLatinBase[c - 0xC0] != L'*') {
        wchar_t base = kLatinBase[c - 0xC0];
        out.push_back({Weight(kLetter, ToLowerChar(base)), lower, tertiary, false, false});
    } else if (c == 0xDE || c == 0xFE) {
        out.push_back({Weight(kLetter, L'z' + 1), 0, tertiary, false, false});  // thorn follows z
    } else if ((c >= 0x370 && c <= 0x3FF) || (c >= 0x400 && c <= 0x4FF)) {
        out.push_back({Weight(kLetter, lower), 0, tertiary, false, false});  // Greek, Cyrillic after Latin
    } else if (c >= 0x300 && c <= 0x36F) {
        out.push_back({0, c, 0, false, false});  // a combining accent weighs only as an accent
    } else if (c < 0xC0 || (c >= 0x2000 && c <= 0x2BFF) || c == 0xD7 || c == 0xF7 || (c >= 0x3000 && c <= 0x303F)) {
        bool ignorable = !stringSort && (c == L'-' || c == L'\'');
        out.push_back({Weight(kSymbol, c), 0, 0, ignorable, true});
    } else {
        out.push_back({Weight(kOther, lower), 0, tertiary, false, false});
    }
}

std::vector<Element> Elements(const wchar_t* text, int count, DWORD flags) {
    std::vector<Element> out;
    std::size_t length = count < 0 ? std::wcslen(text) : static_cast<std::size_t>(count);
    for (std::size_t i = 0; i < length; ++i) AddElements(text[i], flags & SORT_STRINGSORT, out);
    if (flags & NORM_IGNORESYMBOLS) std::erase_if(out, [](const Element& e) { return e.symbol; });
    return out;
}

// Compares one level over the elements of both lists that `counts` selects.
template <class Counts, class Key>
int CompareLevel(const std::vector<Element>& a, const std::vector<Element>& b, Counts counts, Key key) {
    std::size_t i = 0, j = 0;
    for (;;) {
        while (i < a.size() && !counts(a[i])) ++i;
        while (j < b.size() && !counts(b[j])) ++j;
        if (i == a.size() || j == b.size()) return (i < a.size()) - (j < b.size());
        auto ka = key(a[i]), kb = key(b[j]);
        if (ka != kb) return ka < kb ? -1 : 1;
        ++i, ++j;
    }
}

int Compare(const std::vector<Element>& a, const std::vector<Element>& b, DWORD flags) {
    // An element without a primary weight (a combining accent) counts only from the second level.
    auto weighs = [](const Element& e) { return !e.wordSortIgnored && e.primary != 0; };
    auto counts = [](const Element& e) { return !e.wordSortIgnored; };
    if (int r = CompareLevel(a, b, weighs, [](const Element& e) { return e.primary; })) return r;
    if (!(flags & NORM_IGNORENONSPACE))
        if (int r = CompareLevel(a, b, counts, [](const Element& e) { return e.secondary; })) return r;
    if (!(flags & NORM_IGNORECASE))
        if (int r = CompareLevel(a, b, counts, [](const Element& e) { return e.tertiary; })) return r;
    // Otherwise equal texts: in the word sort the hyphens and apostrophes decide last, so "coop"
    // comes just before "co-op".
    return CompareLevel(a, b, [](const Element& e) { return e.wordSortIgnored; }, [](const Element& e) { return e.primary; });
}

}  // namespace

int CompareStringW(LCID locale, DWORD flags, LPCWSTR text1, int count1, LPCWSTR text2, int count2) {
    if (!platform::locale::ResolveLocale(locale)) return 0;
    if (flags & ~static_cast<DWORD>(NORM_IGNORECASE | NORM_IGNORENONSPACE | NORM_IGNORESYMBOLS | SORT_STRINGSORT)) {
        SetLastError(ERROR_INVALID_FLAGS);
        return 0;
    }
    if (!text1 || !text2 || count1 < -1 || count2 < -1) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    return CSTR_EQUAL + Compare(Elements(text1, count1, flags), Elements(text2, count2, flags), flags);
}

/*
 * Text helpers over wide and 8-bit strings. Functions such as MidText, TrimText and ReplaceText
 * return a malloc copy made by HeapCopy, which the caller frees with free. TrimRightInPlace,
 * ReplaceChar and NextToken change the text they are given, and CopyTextN, MidTextInto and
 * AppendTextAt fill a caller's buffer. Token positions count from 1 and are found by walking to
 * the n-th delimiter.
 */
#include <foundation/StringUtils.h>

#include <platform/platform.h>

#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <cwctype>
#include <string>

namespace {

template <class C>
size_t Length(const C* text) {
    size_t n = 0;
    if (text)
        while (text[n]) ++n;
    return n;
}

// A heap copy of n characters of the text (null text: n must be 0).
template <class C>
C* HeapCopy(const C* text, size_t n) {
    // n + 1 characters leave room for the terminator, and the copy is skipped when n is 0, so a
    // null text is accepted then.
    auto* copy = static_cast<C*>(std::malloc((n + 1) * sizeof(C)));
    if (!copy) return nullptr;
    if (n) std::memcpy(copy, text, n * sizeof(C));
    copy[n] = 0;
    return copy;
}

wchar_t* EmptyText() { return HeapCopy<wchar_t>(L"", 0); }

template <class C>
const C* NthDelimiterOf(const C* text, INT n, C delim) {
    if (!text || n < 1) return nullptr;
    for (; *text; ++text)
        if (*text == delim && --n == 0) return text;
    return nullptr;
}

template <class C>
C* NthTokenOf(const C* text, INT n, C delim) {
    const C* first = NthDelimiterOf(text, 1, delim);
    // With no delimiter, the whole text is token 1 and any other n yields null.
    if (!first) return n == 1 ? HeapCopy(text, Length(text)) : nullptr;
    const C* begin = text;
    if (n >= 2) {
        // Token n begins after delimiter n - 1: in "a;b;c", token 2 starts after the first ';' and
        // is "b", and token 4 finds no third delimiter and gives null.
        const C* before = NthDelimiterOf(text, n - 1, delim);
        if (!before) return nullptr;
        begin = before + 1;
    }
    const C* end = begin;
    while (*end && *end != delim) ++end;
    return HeapCopy(begin, static_cast<size_t>(end - begin));
}

}  // namespace

BSTR AllocBstr(const wchar_t* text) {
    // Null and empty texts both give a zero-length BSTR, not null.
    if (!text || !*text) return SysAllocStringLen(nullptr, 0);
    return SysAllocString(text);
}

void FreeBstr(BSTR bstr) {
    if (bstr) SysFreeString(bstr);
}

UINT BstrLength(BSTR bstr) {
    // A BSTR whose first character is 0 also counts as length 0.
    if (!bstr || !*bstr) return 0;
    return SysStringLen(bstr);
}

const wchar_t* FindTextNoCase(const wchar_t* text, const wchar_t* find) {
    if (!text || !*text || !find || !*find) return nullptr;
    std::wstring upperText(text), upperFind(find);
    // Upper-casing both copies character for character keeps offsets equal, so the offset found in
    // the copy points into the original text.
    _wcsupr(upperText.data());
    _wcsupr(upperFind.data());
    size_t at = upperText.find(upperFind);
    return at == std::wstring::npos ? nullptr : text + at;
}

INT FindTextFrom(const wchar_t* text, const wchar_t* find, INT start, BOOL caseSensitive) {
    size_t length = Length(text);
    if (!text || !find || !*find || start < 0 || static_cast<size_t>(start) > length) return -1;
    // The result counts from the start of text, not from start: "abcabc" searched for "bc" from 2
    // gives 4. start may equal the length, and then nothing is found.
    const wchar_t* at = caseSensitive ? std::wcsstr(text + start, find) : FindTextNoCase(text + start, find);
    return at ? static_cast<INT>(at - text) : -1;
}

INT FindCharFrom(const wchar_t* text, wchar_t ch, INT start) {
    size_t length = Length(text);
    if (!text || start < 0 || static_cast<size_t>(start) > length) return -1;
    for (size_t i = static_cast<size_t>(start); i < length; ++i)
        if (text[i] == ch) return static_cast<INT>(i);
    return -1;
}

wchar_t* MidText(const wchar_t* text, INT start, INT count) {
    size_t length = Length(text);
    if (length == 0 || count == 0 || start < 0 || static_cast<size_t>(start) >= length) return EmptyText();
    size_t rest = length - static_cast<size_t>(start);
    // A negative count, or one past the end, takes the rest: "hello" from 1 for 3 gives "ell", and
    // from 3 for -1 gives "lo".
    size_t n = (count < 0 || static_cast<size_t>(count) > rest) ? rest : static_cast<size_t>(count);
    return HeapCopy(text + start, n);
}

wchar_t* MidTextInto(const wchar_t* text, wchar_t* buffer, size_t bufferSize, INT start, INT count) {
    size_t length = Length(text);
    if (length == 0 || count == 0 || start < 0 || static_cast<size_t>(start) >= length)
        return CopyTextN(buffer, bufferSize, L"", 0);
    return CopyTextN(buffer, bufferSize, text + start, count < 0 ? -1 : count);
}

wchar_t* LeftText(const wchar_t* text, INT n) {
    size_t length = Length(text);
    if (length == 0 || n == 0) return EmptyText();
    if (n < 0 || static_cast<size_t>(n) > length) return HeapCopy(text, length);
    return HeapCopy(text, static_cast<size_t>(n));
}

wchar_t* RightText(const wchar_t* text, INT n) {
    size_t length = Length(text);
    if (length == 0 || n == 0) return EmptyText();
    if (n < 0 || static_cast<size_t>(n) > length) return HeapCopy(text, length);
    // A negative n, or one beyond the length, returns the whole text; RightText("hello", 2) copies
    // from offset 3 and gives "lo".
    return HeapCopy(text + length - static_cast<size_t>(n), static_cast<size_t>(n));
}

bool IsSpaceChar(wchar_t ch) { return std::iswspace(static_cast<wint_t>(ch)) != 0; }

wchar_t* TrimLeftText(const wchar_t* text) {
    if (!text) return nullptr;
    while (*text && IsSpaceChar(*text)) ++text;
    return HeapCopy(text, Length(text));
}

wchar_t* TrimRightText(const wchar_t* text) {
    if (!text) return nullptr;
    size_t n = Length(text);
    while (n > 0 && IsSpaceChar(text[n - 1])) --n;
    return HeapCopy(text, n);
}

wchar_t* TrimText(const wchar_t* text) {
    if (!text) return nullptr;
    wchar_t* left = TrimLeftText(text);
    if (!left) return nullptr;
    // The left-trimmed copy is an intermediate and is freed once the right trim has made the
    // result.
    wchar_t* both = TrimRightText(left);
    std::free(left);
    return both;
}

wchar_t* TrimRightInPlace(wchar_t* text) {
    if (!text) return text;
    size_t n = Length(text);
    while (n > 0 && (text[n - 1] == L' ' || text[n - 1] == L'\r' || text[n - 1] == L'\n')) text[--n] = 0;
    return text;
}

wchar_t* ReplaceText(const wchar_t* text, const wchar_t* find, const wchar_t* with, INT start,
                     BOOL caseSensitive) {
    if (!text) return EmptyText();
    size_t length = Length(text);
    size_t findLength = Length(find);
    if (!find || length == 0 || findLength == 0 || start < 0 || static_cast<size_t>(start) >= length)
        return HeapCopy(text, length);
    size_t withLength = Length(with);
    std::wstring working(text, length);
    INT at = FindTextFrom(working.c_str(), find, start, caseSensitive);
    while (at >= 0) {
        working.replace(static_cast<size_t>(at), findLength, with ? with : L"", withLength);
        // Searching resumes after the inserted text, so a replacement that contains the found text
        // is not scanned again: replacing "a" by "aa" turns "aa" into "aaaa" and stops. A null
        // with deletes each match.
        size_t resume = static_cast<size_t>(at) + withLength;
        if (resume >= working.size()) break;
        at = FindTextFrom(working.c_str(), find, static_cast<INT>(resume), caseSensitive);
    }
    return HeapCopy(working.c_str(), working.size());
}

void ReplaceChar(wchar_t* text, wchar_t from, wchar_t to) {
    if (!text) return;
    for (; *text; ++text)
        if (*text == from) *text = to;
}

INT TokenCount(const wchar_t* text, wchar_t delim) {
    INT count = 1;
    if (text)
        for (; *text; ++text)
            if (*text == delim) ++count;
    return count;
}

const wchar_t* NthDelimiter(const wchar_t* text, INT n, wchar_t delim) { return NthDelimiterOf(text, n, delim); }

wchar_t* NthToken(const wchar_t* text, INT n, wchar_t delim) { return NthTokenOf(text ? text : L"", n, delim); }

wchar_t* NextToken(TokenState* state) {
    if (!state) return nullptr;
    wchar_t* at;
    // A pending text starts a new run and is split in place, with each delimiter overwritten by 0.
    // Only the first character of delimiter is used, and without one the rest of the text is a
    // single token.
    if (state->pendingText) {
        at = state->pendingText;
        state->pendingText = nullptr;
        if (!*at) {
            state->next = nullptr;
            return nullptr;
        }
    } else if (state->next) {
        at = state->next;
    } else {
        return nullptr;
    }
    // A text ending in a delimiter yields one last empty token: "a," gives "a", then "", then
    // null.
    if (!*at) {
        state->next = nullptr;
        return at;
    }
    wchar_t delim = state->delimiter ? state->delimiter[0] : 0;
    for (wchar_t* p = at; *p; ++p) {
        if (*p == delim) {
            *p = 0;
            state->next = p + 1;
            return at;
        }
    }
    state->next = nullptr;
    return at;
}

wchar_t* FileNameOf(const wchar_t* path) {
    if (!path) return EmptyText();
    // The last backslash-delimited token is the name: \dir\f.txt gives f.txt. A path without a
    // backslash gives itself, and one ending in a backslash gives an empty text.
    return NthToken(path, TokenCount(path, L'\\'), L'\\');
}

wchar_t* FolderOf(const wchar_t* path) {
    if (!path) return EmptyText();
    size_t length = Length(path);
    const wchar_t* last = std::wcsrchr(path, L'\\');
    size_t folder = last ? static_cast<size_t>(last - path) + 1 : 0;
    // The folder keeps its trailing backslash, so \dir\f.txt gives \dir\, and a path without a
    // backslash gives the root \.
    if (folder == 0 || folder > length) return HeapCopy(L"\\", 1);
    return HeapCopy(path, folder);
}

wchar_t* CopyTextN(wchar_t* dest, size_t destSize, const wchar_t* text, INT n) {
    if (!dest || destSize == 0) return dest;
    size_t i = 0;
    if (text)
        while (i + 1 < destSize && text[i] && (n < 0 || i < static_cast<size_t>(n))) {
            dest[i] = text[i];
            ++i;
        }
    dest[i] = 0;
    return dest;
}

void AppendTextAt(wchar_t* dest, size_t destSize, INT* position, const wchar_t* text, INT n) {
    if (!dest || !position || *position < 0 || static_cast<size_t>(*position) >= destSize) return;
    size_t at = static_cast<size_t>(*position);
    CopyTextN(dest + at, destSize - at, text, n);
    *position += static_cast<INT>(Length(dest + at));
}

INT CheckFileName(wchar_t* name, BOOL checkOnly) {
    static const wchar_t kRefused[] = L"\t\n\r\"*/:<>?\\|";
    if (!name) return 0;
    size_t length = 0;
    for (; name[length]; ++length) {
        if (!std::wcschr(kRefused, name[length])) continue;
        if (checkOnly) return 1;
        name[length] = L'_';
    }
    if (checkOnly) return 0;
    return length > 225 ? 225 : static_cast<INT>(length);
}

namespace {

enum class Match { Yes, No, Abort };

Match MatchFrom(const wchar_t* name, const wchar_t* pattern) {
    for (;;) {
        // No means this alignment fails but an outer '*' may try a later position. Abort means the
        // name ran out or every position was tried, so the enclosing '*' loops stop at once.
        if (!*pattern) return *name ? Match::No : Match::Yes;
        if (!*name) return (pattern[0] == L'*' && !pattern[1]) ? Match::Yes : Match::Abort;
        switch (*pattern) {
            case L'*': {
                // A trailing '*' takes the rest; otherwise each remaining suffix of name is tried
                // against the rest of the pattern.
                if (!pattern[1]) return Match::Yes;
                for (; *name; ++name) {
                    Match m = MatchFrom(name, pattern + 1);
                    if (m != Match::No) return m;
                }
                return Match::Abort;
            }
            case L'?':
                break;
            case L'\\':
                // A backslash makes the next pattern character literal, and a backslash at the
                // pattern's end matches a backslash itself.
                if (pattern[1]) ++pattern;
                if (*pattern != *name) return Match::No;
                break;
            default:
                if (*pattern != *name) return Match::No;
                break;
        }
        ++pattern;
        ++name;
    }
}

}  // namespace

bool WildcardMatch(const wchar_t* name, const wchar_t* pattern) {
    if (!name) name = L"";
    if (!pattern) pattern = L"";
    // A name beginning with '.' matches only a pattern that does not start with a wildcard:
    // .profile fails "*" but matches ".*".
    if ((pattern[0] == L'?' || pattern[0] == L'*') && name[0] == L'.') return false;
    return MatchFrom(name, pattern) == Match::Yes;
}

bool IsLeapYear(INT year) {
    // Years up to 1752 are leap every fourth year, and later years follow the Gregorian rule with
    // years divisible by 4000 also common. So 1700 and 2000 are leap while 1900 and 4000 are not,
    // unlike GregorianMonthLength.
    if (year <= 1752) return year % 4 == 0;
    if (year % 4000 == 0) return false;
    if (year % 400 == 0) return true;
    if (year % 100 == 0) return false;
    return year % 4 == 0;
}

INT DaysInMonth(INT month, INT year) {
    if (month == 2) return IsLeapYear(year) ? 29 : 28;
    // Any month other than 2, 4, 6, 9 and 11, out-of-range values included, has 31 days.
    if (month == 4 || month == 6 || month == 9 || month == 11) return 30;
    return 31;
}

INT DayOfYear(const SYSTEMTIME& date) {
    static const INT kDaysBefore[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
    INT month = date.wMonth;
    INT days = (month >= 1 && month <= 12) ? kDaysBefore[month - 1] : 0;
    days += date.wDay;
    // A day is added after February in leap years, so 1 March 2024 gives 59 + 1 + 1 = 61. An
    // out-of-range month counts the day alone.
    if (month > 2 && IsLeapYear(date.wYear)) ++days;
    return days;
}

INT FindTextNoCaseA(const char* text, const char* find) {
    if (!text || !*text || !find || !*find) return -1;
    std::string upperText(text), upperFind(find);
    _strupr(upperText.data());
    _strupr(upperFind.data());
    size_t at = upperText.find(upperFind);
    return at == std::string::npos ? -1 : static_cast<INT>(at);
}

const char* NthDelimiterA(const char* text, INT n, char delim) { return NthDelimiterOf(text, n, delim); }

char* NthTokenA(const char* text, INT n, char delim) { return NthTokenOf(text ? text : "", n, delim); }

// Plain functions over terminated wide texts (and a few 8-bit twins): system strings,
// search, substrings, trimming, replacing, tokens, paths, bounded copies, file-name checks,
// wildcard matching and three calendar functions.
//
// A function that returns a new text returns a block from the standard heap (malloc), which
// the caller frees with free. Where the input gives nothing, the result is a heap copy of the
// empty text rather than null, unless a function says otherwise; null also means the heap is
// exhausted. Lengths and positions count characters from 0; "not found" is -1 or null. A null
// text counts as the empty text unless a function says otherwise.
#pragma once

#include <platform/types.h>

// --- System strings ---

// A system-string copy of the text; an empty system string for a null or empty text.
BSTR AllocBstr(const wchar_t* text);
// Frees a system string; null is ignored.
void FreeBstr(BSTR bstr);
// The length of a system string; 0 for null.
UINT BstrLength(BSTR bstr);

// --- Search ---

// Pointer into `text` at the first occurrence of `find`, compared without regard to case;
// null when either is null or empty or when there is none.
const wchar_t* FindTextNoCase(const wchar_t* text, const wchar_t* find);
// Index of the first occurrence of `find` at or after `start` (ordinal when `caseSensitive`,
// else as FindTextNoCase); -1 when there is none or `start` lies outside the text.
INT FindTextFrom(const wchar_t* text, const wchar_t* find, INT start, BOOL caseSensitive);
// Index of the first occurrence of the character at or after `start`, or -1.
INT FindCharFrom(const wchar_t* text, wchar_t ch, INT start);

// --- Substrings and trimming (new heap texts) ---

// `count` characters from `start`. The empty text for a null or empty text, a count of 0, a
// negative start or a start past the last character; a negative count, or one that runs past
// the end, takes the rest.
wchar_t* MidText(const wchar_t* text, INT start, INT count);
// The same characters written into the caller's buffer of `bufferSize` characters, cut to
// fit and always terminated (nothing is written when the size is 0). Returns the buffer.
wchar_t* MidTextInto(const wchar_t* text, wchar_t* buffer, size_t bufferSize, INT start, INT count);
// The first `n` characters; a negative n or one above the length gives the whole text.
wchar_t* LeftText(const wchar_t* text, INT n);
// The last `n` characters, with the same rules.
wchar_t* RightText(const wchar_t* text, INT n);
// A copy without leading white space; null for a null text.
wchar_t* TrimLeftText(const wchar_t* text);
// A copy without trailing white space; null for a null text.
wchar_t* TrimRightText(const wchar_t* text);
// A copy without leading and trailing white space; null for a null text.
wchar_t* TrimText(const wchar_t* text);
// Removes trailing blanks, carriage returns and line feeds in place; returns the text.
wchar_t* TrimRightInPlace(wchar_t* text);
// True when the platform's character classification calls the character white space.
bool IsSpaceChar(wchar_t ch);

// --- Replacing ---

// A new heap text with every occurrence of `find` at or after `start` replaced by `with`
// (null counts as empty); the search resumes after the inserted text, so that text is never
// searched again. Case-insensitive comparison works on upper-cased copies. A copy of the text
// when the text or `find` is empty or `start` lies outside it; null only when the heap is
// exhausted.
wchar_t* ReplaceText(const wchar_t* text, const wchar_t* find, const wchar_t* with, INT start,
                     BOOL caseSensitive);
// Replaces every occurrence of one character by another, in place.
void ReplaceChar(wchar_t* text, wchar_t from, wchar_t to);

// --- Tokens by a delimiter character (counted from 1) ---

// 1 + the number of delimiters in the text.
INT TokenCount(const wchar_t* text, wchar_t delim);
// Pointer to the n-th delimiter, or null when there are fewer (or n < 1).
const wchar_t* NthDelimiter(const wchar_t* text, INT n, wchar_t delim);
// A heap copy of the n-th token (n of 1 or less: the first); null when there is no such
// token. Empty tokens are empty texts.
wchar_t* NthToken(const wchar_t* text, INT n, wchar_t delim);

// State of a text split in place by NextToken.
struct TokenState {
    wchar_t* next = nullptr;          // where the next token starts; null when used up
    wchar_t* pendingText = nullptr;   // a new text to split, taken by the next call
    const wchar_t* delimiter = L",";  // only its first character is used
};
// The next token of the text being split: each delimiter that ends a token is overwritten
// with 0; consecutive delimiters give empty tokens, and a text that ends in the delimiter
// gives an empty last token. Null when the text is used up (or a pending text is empty).
wchar_t* NextToken(TokenState* state);

// --- Paths (backslash-separated) ---

// A heap copy of the part after the last backslash (the whole path when it has none).
wchar_t* FileNameOf(const wchar_t* path);
// A heap copy of the path up to and including its last backslash; "\" when it has none; the
// empty text for a null path.
wchar_t* FolderOf(const wchar_t* path);

// --- Bounded copies into a caller's buffer ---

// Copies characters of the text until its end or `n` characters (n = -1: all), cut to the
// buffer's `destSize` characters with the terminator, and terminates. Returns dest.
wchar_t* CopyTextN(wchar_t* dest, size_t destSize, const wchar_t* text, INT n);
// Copies characters of the text into dest from *position on, until its end or `n` characters
// (n = -1: all), cut to `destSize` with the terminator; advances *position by as many and
// terminates after them.
void AppendTextAt(wchar_t* dest, size_t destSize, INT* position, const wchar_t* text, INT n);

// --- Names and patterns ---

// Tab, line feed, carriage return and " * / : < > ? \ | are not allowed in a file name. With
// `checkOnly`: 1 at the first such character, else 0. Otherwise each is replaced by '_' in
// place and the result is the name's length, at most 225.
INT CheckFileName(wchar_t* name, BOOL checkOnly);
// True when the name matches the pattern: '?' one character, '*' any run, '\' takes the next
// pattern character literally, case counts; a leading '.' of the name is matched only by a
// '.' in the pattern.
bool WildcardMatch(const wchar_t* name, const wchar_t* pattern);

// --- Calendar ---

// Up to 1752 every fourth year; later the Gregorian rule, except that years divisible by
// 4000 are common.
bool IsLeapYear(INT year);
// 28 to 31 days of the month in that year.
INT DaysInMonth(INT month, INT year);
// Day of the year (1 January is 1) of the date's year, month and day.
INT DayOfYear(const SYSTEMTIME& date);

// --- 8-bit twins ---

// Index of `find` in `text` compared without regard to case; -1 when not found or either is
// null or empty.
INT FindTextNoCaseA(const char* text, const char* find);
const char* NthDelimiterA(const char* text, INT n, char delim);
char* NthTokenA(const char* text, INT n, char delim);

// Case mapping and comparison of texts, from the layer's own fixed case table (ASCII, Latin-1,
// Latin Extended-A, Greek and Cyrillic), never the host's locale; 8-bit forms fold ASCII only.
#pragma once

#include <platform/types.h>

#include <cstddef>

// Compares without regard to case, character by character after folding both to lower case:
// negative, 0 or positive.
int _wcsicmp(const wchar_t* a, const wchar_t* b);
// The same over at most `count` characters.
int _wcsnicmp(const wchar_t* a, const wchar_t* b, std::size_t count);
int _stricmp(const char* a, const char* b);

// In place: upper case, lower case, reversed. Each returns its argument.
wchar_t* _wcsupr(wchar_t* text);
wchar_t* _wcslwr(wchar_t* text);
wchar_t* _wcsrev(wchar_t* text);
char* _strupr(char* text);

// Copies on the C library heap (freed with free); null when memory runs out.
wchar_t* _wcsdup(const wchar_t* text);
char* _strdup(const char* text);

// Linguistic comparison, the same for every locale of the layer: symbols before digits before
// letters; letters by their base letter first, then accents, then case (lower before upper);
// "ß", "æ" and "œ" as "ss", "ae" and "oe". Unless SORT_STRINGSORT is given, hyphens and
// apostrophes count only when the texts are otherwise equal.
#define NORM_IGNORECASE 0x00000001
#define NORM_IGNORENONSPACE 0x00000002
#define NORM_IGNORESYMBOLS 0x00000004
#define SORT_STRINGSORT 0x00001000

#define CSTR_LESS_THAN 1
#define CSTR_EQUAL 2
#define CSTR_GREATER_THAN 3

// Compares `count1` characters of `text1` with `count2` of `text2` (-1: up to the terminator).
// Returns CSTR_LESS_THAN, CSTR_EQUAL or CSTR_GREATER_THAN; 0 with ERROR_INVALID_PARAMETER for a
// null text or an unknown locale, ERROR_INVALID_FLAGS for flags other than those above.
int CompareStringW(LCID locale, DWORD flags, LPCWSTR text1, int count1, LPCWSTR text2, int count2);

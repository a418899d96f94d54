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

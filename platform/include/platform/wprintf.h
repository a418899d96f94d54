// The device's wide printf family.
//
// Rules (which differ from the C library's wide printf on this host):
// - %s, %ls, %ws take a wide string; %S and %hs a narrow one, read in the ANSI code page
//   (Windows-1252). %c, %lc, %wc take a wide character; %C and %hc a narrow one.
//   A null string prints as "(null)".
// - "l" means 32 bits (LONG, DWORD): %ld, %lu, %lx. "h" means 16 bits. "ll", "I64" mean 64 bits,
//   "I32" 32 bits, "I" the size of a pointer.
// - %d %i %u %o %x %X %p %f %F %e %E %g %G %%, width, precision, "*" for either, and the flags
//   "-", "+", "0", " ", "#". Floating-point output is that of the "C" locale, whatever the host's.
// - %n writes nothing (its argument is consumed and ignored); an unknown conversion character is
//   printed as it stands.
// Never use the host's swprintf for wide text: its %s is narrow.
#pragma once

#include <platform/types.h>

#include <cstdarg>
#include <cstddef>

// Formats into `buffer`, which must hold 1024 characters: the output is cut at 1023 characters
// and always terminated. Returns the number of characters stored, without the terminator.
int wsprintfW(LPWSTR buffer, LPCWSTR format, ...);
int wvsprintfW(LPWSTR buffer, LPCWSTR format, va_list args);

// Formats at most `count` characters into `buffer`, never writing past them. Let n be the length
// of the whole output: when n < count the output and a terminator are stored and n is returned;
// when n == count the output is stored without a terminator and n is returned; when n > count the
// first `count` characters are stored without a terminator and the result is -1. With a null
// buffer and count 0, nothing is written and n is returned.
int _snwprintf(wchar_t* buffer, std::size_t count, const wchar_t* format, ...);
int _vsnwprintf(wchar_t* buffer, std::size_t count, const wchar_t* format, va_list args);

// The device runtime's number conversions, independent of the host's locale.
#pragma once

#include <platform/types.h>

// Writes `value` in `radix` (2 to 36) into `buffer` and returns `buffer`. Digits above 9 are
// lower-case letters; a minus sign is written only for negative values in radix 10 (in any other
// radix the value's bits are written as unsigned). An invalid radix writes the empty text.
// The buffer must hold 33 characters (65 for the 64-bit form).
wchar_t* _itow(int value, wchar_t* buffer, int radix);
wchar_t* _ltow(LONG value, wchar_t* buffer, int radix);
wchar_t* _ultow(ULONG value, wchar_t* buffer, int radix);
wchar_t* _i64tow(LONGLONG value, wchar_t* buffer, int radix);

// Reads a decimal integer: leading white space, an optional sign, then digits up to the first
// other character. No digits give 0; a value beyond the type's range gives its limit.
LONG _wtol(const wchar_t* text);
int _wtoi(const wchar_t* text);

// Fixed-point digits of `value` rounded to `count` places after the point (a negative count
// counts as 0). Returns the digits without leading zeros (for a value that rounds to zero:
// `count` zeros), sets *decimalPoint to the position of the point relative to them (0 or
// negative when the value is below 1: 0.05 with 2 places gives "5" and -1) and *sign to 1 for a
// negative value, else 0. The text lives in a buffer of the calling thread that the next call
// overwrites. Places beyond 340 count as 340.
char* _fcvt(double value, int count, int* decimalPoint, int* sign);

// `value` with `digits` significant digits (at least 1, at most 340) in the C library's %g form,
// written into `buffer` (which must hold digits + 8 characters); returns `buffer`.
char* _gcvt(double value, int digits, char* buffer);

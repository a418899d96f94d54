// Conversions between wide text and 8-bit text: the ANSI code page (Windows-1252) and UTF-8.
//
// CP_ACP and 1252: each byte is one character, 0x80-0x9F mapped as Windows-1252 maps them (the
// five bytes it leaves undefined become the control characters of the same value); a character
// without a byte becomes the default character ('?'). CP_UTF8: a malformed sequence becomes
// U+FFFD; wide characters are whole code points (no surrogate pairs).
#pragma once

#include <platform/types.h>

#define CP_ACP 0
#define CP_UTF8 65001

#define MB_PRECOMPOSED 0x00000001
#define MB_ERR_INVALID_CHARS 0x00000008

// Converts `byteCount` bytes of `text` (-1: through its terminator, which is converted too) into
// `out` of `outCount` characters. Returns the characters written, or with outCount 0 the number
// needed. Fails with 0 and: ERROR_INSUFFICIENT_BUFFER (nothing is written), ERROR_INVALID_PARAMETER
// (null text, byteCount 0 or below -1, unknown code page), ERROR_INVALID_FLAGS, or
// ERROR_NO_UNICODE_TRANSLATION when MB_ERR_INVALID_CHARS is given and UTF-8 input is malformed.
int MultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR text, int byteCount, LPWSTR out, int outCount);

// Converts `charCount` characters (-1: through the terminator) into `out` of `outBytes` bytes,
// with the same counting and errors (flags must be 0). For the ANSI code page, an unmappable
// character becomes *defaultChar (or '?') and sets *usedDefault; for UTF-8 both must be null.
int WideCharToMultiByte(UINT codePage, DWORD flags, LPCWSTR text, int charCount, LPSTR out, int outBytes,
                        LPCSTR defaultChar, LPBOOL usedDefault);

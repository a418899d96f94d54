// The ANSI code page of the device (Windows-1252), one character at a time.
#pragma once

namespace platform::runtime {

// The character of one byte.
wchar_t WideFromAnsi(unsigned char byte);

// The byte of a character, or -1 when the code page has none for it.
int AnsiFromWide(wchar_t c);

}  // namespace platform::runtime

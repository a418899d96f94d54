// The bytes of a QIF file read whole, and their text: UTF-8 or UTF-16 by their mark, 8-bit text
// without one as UTF-8 when it is valid, else Windows-1252.
#pragma once

#include <screens/reports/QifEngine.h>

#include <string>

namespace QifReading {

// The text of a file's bytes: a mark says UTF-8 or UTF-16; 8-bit text without one is UTF-8
// when it is valid UTF-8, else Windows-1252.
void DecodeText(const std::string& bytes, bool eightBit, std::wstring& text);

// The whole file at `path` into `bytes`; false, with `error` CannotOpen (or TooLarge over
// kQifMaxFileSize), when it cannot be read whole.
bool ReadBytes(const wchar_t* path, std::string& bytes, QifError& error);

}  // namespace QifReading

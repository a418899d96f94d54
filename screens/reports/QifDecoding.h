// The bytes of a QIF file read whole, and their text line by line: UTF-8 or UTF-16 by their
// mark, 8-bit text without one as UTF-8 when it is valid, else Windows-1252.
#pragma once

#include <screens/reports/QifEngine.h>

#include <string>
#include <string_view>

namespace QifReading {

// The lines of a file's text. A mark says UTF-8 or UTF-16; 8-bit text without one is UTF-8 when
// the whole of it is valid UTF-8, else Windows-1252; without `eightBit`, UTF-16LE. 8-bit text is
// widened a line at a time, so that a large file is never held widened whole (a line end is the
// same byte in every one of these forms, and no character of them spans it).
class TextLines {
public:
    // `bytes` is read, not copied: it must outlive the lines.
    TextLines(const std::string& bytes, bool eightBit);
    TextLines(const TextLines&) = delete;
    TextLines& operator=(const TextLines&) = delete;

    // The number (from 1) of the first line that is not UTF-8 when the text was read as
    // Windows-1252 for it; 0 when it was read as UTF-8 or UTF-16.
    int NotUtf8Line() const { return notUtf8Line_; }
    // The number (from 1) of the first line that holds the character 0, 0 when none does; asked
    // before the first Next.
    int NulLine() const;
    // The next line without its end (CR LF, LF or CR), valid until the next call; false after
    // the last line. A text that ends with a line end has no empty line after it.
    bool Next(std::wstring_view& line);

private:
    std::string_view bytes_;  // 8-bit text not yet read
    UINT codePage_ = 0;
    std::wstring line_;       // the 8-bit line last widened
    std::wstring wide_;       // the whole text of a UTF-16 file
    std::wstring_view rest_;  // of it, the text not yet read
    bool utf16_ = false;
    int notUtf8Line_ = 0;
};

// The whole file at `path` into `bytes`; false, with `error` CannotOpen (or TooLarge over
// kQifMaxFileSize), when it cannot be read whole.
bool ReadBytes(const wchar_t* path, std::string& bytes, QifError& error);

}  // namespace QifReading

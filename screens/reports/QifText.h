// QifText: the bytes of a QIF file as the writer makes them, one line at a time, each ending
// with CR LF; a field line is its code followed directly by its value. The bytes go into an open
// file a piece at a time as they are made: a large export is never held whole in memory.
//
// Every text is written on one line: a line break in it (CR LF, a lone CR or a lone LF, as the
// multi-line editor lets a user type into any field) is written as a blank, for a reader would
// take the text after it for a line of its own, and one that begins with a field code for a
// field.
//
// The text is made either in Windows-1252 or in UTF-8 with a mark in front. A Windows-1252 text
// that meets a character without a byte there stops (NeedsUtf8): nothing more is written, and
// the writer makes the whole file again in UTF-8, so that every character keeps its own bytes.
// So it does when the Windows-1252 bytes above ASCII all happen to form UTF-8 ("É’" is C9 92,
// the UTF-8 of 'ɒ'): a reader takes a file without mark for UTF-8 when the whole of it is, and
// the mark tells it what the file is.
#pragma once

#include <platform/types.h>

#include <cstddef>
#include <cwchar>
#include <memory>
#include <string>
#include <string_view>

class QifText {
public:
    // Writes into `file`, an open handle at the start of an empty file; the UTF-8 mark first
    // when `utf8`.
    QifText(HANDLE file, bool utf8);
    QifText(const QifText&) = delete;
    QifText& operator=(const QifText&) = delete;

    void Line(std::wstring_view text) {
        Append(text);
        char* end = Room(2);
        end[0] = '\r';
        end[1] = '\n';
        size_ += 2;
    }
    // Codes are ASCII letters, digits or marks: one byte in either encoding.
    void Field(wchar_t code, std::wstring_view value) {
        *Room(1) = static_cast<char>(code);
        ++size_;
        Line(value);
    }
    // A field left out when its value is empty.
    void FieldIfAny(wchar_t code, const wchar_t* value) {
        if (value && *value) Field(code, value);
    }
    // Numbers: unsigned or signed decimal, or fixed with 2 or 4 decimals and '.' as point.
    void Number(wchar_t code, DWORD value) { Formatted(code, L"%u", value); }
    void Signed(wchar_t code, LONG value) { Formatted(code, L"%d", value); }
    void Fixed(wchar_t code, double value, int decimals) { Formatted(code, decimals == 4 ? L"%.4f" : L"%.2f", value); }

    // Whether a Windows-1252 text met a character without a byte there, and stopped; or, once
    // it is whole, whether its bytes would read as UTF-8 with some of them above ASCII.
    bool NeedsUtf8() const { return needsUtf8_ || (aboveAscii_ && !notUtf8_); }
    // Writes the bytes still held; false when the text stopped or any write failed.
    bool Finish();

private:
    template <class Value>
    void Formatted(wchar_t code, const wchar_t* format, Value value) {
        wchar_t buffer[64];
        std::swprintf(buffer, 64, format, value);
        Field(code, buffer);
    }
    void Append(std::wstring_view text);
    // The text with each line break in it made a blank.
    static std::wstring WithoutLineBreaks(std::wstring_view text);
    // Where `count` more bytes go, with room made for them (what is held written out first
    // when they do not fit); the text ends where it did until size_ is moved past them.
    char* Room(size_t count) {
        if (capacity_ - size_ < count) MakeRoom(count);
        return buffer_.get() + size_;
    }
    void MakeRoom(size_t count);
    // Writes the bytes held and empties the buffer.
    void Flush();

    HANDLE file_;
    bool utf8_;
    bool needsUtf8_ = false;
    // Windows-1252: some byte is above ASCII; some of those bytes form no UTF-8.
    bool aboveAscii_ = false;
    bool notUtf8_ = false;
    bool failed_ = false;
    std::unique_ptr<char[]> buffer_;
    size_t size_ = 0;
    size_t capacity_ = 0;
};

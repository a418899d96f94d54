// QifText: the bytes of a QIF file as the writer builds it, one line at a time, each ending with
// CR LF; a field line is its code followed directly by its value. The text is kept in
// Windows-1252 while every character has a byte there; the first one that has none turns all of
// it into UTF-8, which then takes a mark in front. Built as bytes, a large file is held once, not
// as wide text and then again as its bytes.
#pragma once

#include <platform/types.h>

#include <cstddef>
#include <cwchar>
#include <memory>
#include <string_view>

class QifText {
public:
    QifText();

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

    // Makes room for that many bytes: room never written costs no memory, and a large export
    // is then not copied as it grows.
    void Reserve(size_t bytes);
    // Whether the text is UTF-8 (else Windows-1252).
    bool Utf8() const { return utf8_; }
    // The file's bytes, the UTF-8 mark first when the text is UTF-8; valid until the text grows.
    std::string_view Bytes() const;

private:
    template <class Value>
    void Formatted(wchar_t code, const wchar_t* format, Value value) {
        wchar_t buffer[64];
        std::swprintf(buffer, 64, format, value);
        Field(code, buffer);
    }
    void Append(std::wstring_view text);
    // Where `count` more bytes go, with room made for them; the text ends where it did until
    // size_ is moved past them. The room is not cleared: each byte is written once.
    char* Room(size_t count) {
        if (capacity_ - size_ < count) Grow(size_ + count);
        return buffer_.get() + size_;
    }
    void Grow(size_t needed);

    // The buffer starts with the room for the UTF-8 mark, which is written there from the start
    // and is part of the bytes once the text is UTF-8.
    std::unique_ptr<char[]> buffer_;
    size_t size_ = 0;
    size_t capacity_ = 0;
    bool utf8_ = false;
};

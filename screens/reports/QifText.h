// QifText: the text of a QIF file as the writer builds it, one line at a time, each ending with
// CR LF; a field line is its code followed directly by its value.
#pragma once

#include <platform/types.h>

#include <cwchar>
#include <string>

class QifText {
public:
    void Line(const wchar_t* text) {
        text_ += text;
        text_ += L"\r\n";
    }
    void Field(wchar_t code, const wchar_t* value) {
        text_ += code;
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
    const std::wstring& Text() const { return text_; }

private:
    template <class Value>
    void Formatted(wchar_t code, const wchar_t* format, Value value) {
        wchar_t buffer[64];
        std::swprintf(buffer, 64, format, value);
        Field(code, buffer);
    }
    std::wstring text_;
};

// Counted texts: one heap block holding a 32-bit length, the characters and a terminator. The
// counted text is the pointer to the first character, so it is also a terminated text; its
// length is the word in front of it and may differ from the terminated length when characters
// were written into it. A null pointer is the empty text of length 0. Blocks carry no spare
// room: every change reallocates.
#pragma once

#include <platform/types.h>

// A new counted text of `n` characters of the text (a null text only with n = 0); null when
// the heap is exhausted.
wchar_t* AllocCountedText(const wchar_t* text, size_t n);
// The same, measuring the text up to its terminator (null gives an empty counted text).
wchar_t* AllocCountedText(const wchar_t* text);
// Replaces the counted text held at `place` by a new one; 1, or 0 when `place` is null or the
// heap is exhausted (the old text then stays).
INT SetCountedText(wchar_t** place, const wchar_t* text, size_t n);
INT SetCountedText(wchar_t** place, const wchar_t* text);
// Appends `n` characters to the counted text at `place`; 1, or 0 when `place` is null, n is
// 0, no counted text is held there or the heap is exhausted (the old text then stays).
INT AppendCountedText(wchar_t** place, const wchar_t* text, size_t n);
// The same measuring the text; 0 for a null text.
INT AppendCountedText(wchar_t** place, const wchar_t* text);
// Frees a counted text; null is ignored.
void FreeCountedText(wchar_t* text);
// The stored length; 0 for null.
size_t CountedTextLength(const wchar_t* text);

// An owner of one counted text. Comparisons go through CompareStringW (user default locale,
// string sort) over the stored lengths; a failed comparison counts as "less".
class CeStringBuffer {
public:
    CeStringBuffer();
    explicit CeStringBuffer(const wchar_t* text);
    CeStringBuffer(const CeStringBuffer& other);
    ~CeStringBuffer();

    // Copies the other's stored length of characters.
    CeStringBuffer& operator=(const CeStringBuffer& other);
    CeStringBuffer& operator=(const wchar_t* text);
    CeStringBuffer& operator+=(const CeStringBuffer& other);
    CeStringBuffer& operator+=(const wchar_t* text);

    const wchar_t* GetText() const { return text_ ? text_ : L""; }
    size_t GetLength() const { return CountedTextLength(text_); }
    // A new counted text with the same characters (the caller frees it with FreeCountedText).
    wchar_t* Duplicate() const;
    // Frees the text and holds a new empty counted text.
    void Empty();

    bool IsLess(const CeStringBuffer& other) const;
    bool IsLessOrEqual(const CeStringBuffer& other) const;
    bool IsEqual(const wchar_t* text) const;
    bool IsEqual(const CeStringBuffer& other) const;
    bool IsGreater(const CeStringBuffer& other) const;
    bool IsGreaterOrEqual(const CeStringBuffer& other) const;
    bool IsNotEqual(const CeStringBuffer& other) const;

private:
    int Compare(const wchar_t* text, int length) const;

    wchar_t* text_;
};

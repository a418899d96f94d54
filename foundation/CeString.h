// CeString: the reference-counted wide string of the whole program.
//
// The characters live in a CeStringData block whose header (reference count, length) stands
// right before the first character, and which always ends in a 0 character, so GetText can be
// handed to any call that takes a terminated text. Assignment shares a block; the copy
// constructor never does. Every change that alters the text builds a new block of exactly the
// new length; characters are changed in place only through the writable-pointer operations
// (GetCharPtr, GetBuffer, GetBufferSetLength, SetAt and the case and fill operations), which
// first give the string a block of its own. Every empty string points at one shared block that
// is never counted, freed or written.
//
// The recorded length is what GetLength returns; after a caller has written a shorter text
// into a buffer from GetBuffer it stays at the buffer size until ReleaseBuffer.
#pragma once

#include <platform/types.h>

struct CeStringData {
    volatile LONG refs;  // strings that point into this block; 0 for the shared empty block
    DWORD length;        // characters, not counting the terminator

    wchar_t* Chars() { return reinterpret_cast<wchar_t*>(this + 1); }
    // A block for n characters and the terminator, count 1, length n, terminator written; the
    // characters are not initialised.
    static CeStringData* Allocate(size_t n);
};

class CeString {
public:
    CeString();
    // A string of exactly one character; the character 0 gives length 1 (and IsEmpty).
    explicit CeString(wchar_t ch);
    // The first n characters of the text; -1 up to its terminator, 0 the empty string.
    CeString(const wchar_t* text, int n);
    // The first n bytes of 8-bit text (0: up to its terminator), each byte becoming the
    // character of the same value.
    CeString(const char* text, int n = 0);
    // A new block with the other's characters up to its first 0 character; never shared.
    CeString(const CeString& other);
    // A pointer whose value has its high bits zero (and is not 0) is a string-table id: the
    // string is loaded from the program's string table (empty when the id has no entry). Null
    // gives the empty string; any other pointer is copied up to its terminator.
    CeString(const wchar_t* textOrId);
    // The character repeated count times.
    CeString(wchar_t ch, int count);
    // The window's text; empty when the handle is no window.
    explicit CeString(HWND window);
    // The number written in the radix (see FromInt16, FromInt32, FromUInt32).
    CeString(short value, int radix);
    CeString(LONG value, int radix);
    CeString(DWORD value, int radix);
    // The number in fixed-point form with that many decimals (see FromDouble).
    CeString(double value, int decimals);
    virtual ~CeString();

    CeString& operator=(const CeString& other) { return Assign(other); }
    CeString& operator=(const wchar_t* text) { return AssignText(text); }

    // --- Assignment and building ---

    // Shares the other's block (no change when both hold the same block).
    CeString& Assign(const CeString& other);
    // A copy of the text up to its terminator (null or empty: the empty string).
    CeString& AssignText(const wchar_t* text);
    // 8-bit text widened byte for byte.
    CeString& AssignNarrow(const char* text);
    CeString& AssignChar(wchar_t ch);
    // Count copies of the character of the byte's value.
    CeString& AssignRepeated(char ch, int count);
    // The text of a string-table entry of the module (the program's own when null); returns
    // its length, or 0 when the id has no entry, in which case the string is unchanged.
    int LoadString(UINT id, HINSTANCE module = nullptr);
    // The number in the radix: digits above 9 as lower-case letters, a minus only for negative
    // values in radix 10. The 16-bit form widens its value as a signed number.
    CeString& FromInt16(short value, int radix);
    CeString& FromInt32(LONG value, int radix);
    CeString& FromUInt32(DWORD value, int radix);
    // Fixed-point form: the value rounded to `decimals` places, the point always written
    // ("1234." with 0 decimals), "0." before values below 1; an exponent form when the point
    // would lie more than 40 places away.
    CeString& FromDouble(double value, int decimals);
    // The platform's printf rules (%s is wide text); at most 1023 characters are kept.
    CeString& Format(const wchar_t* format, ...);
    // The system's message text for a Win32 error code, or "Error %d occured" without one.
    CeString& FormatSystemError(DWORD code);
    // Takes the window's text; returns the number of characters read (0 when the handle is no
    // window or its text is empty, the string then empty).
    int FromWindowText(HWND window);
    // Sets the window's text to the string when the handle is a window; the platform's
    // result, or 0.
    BOOL ToWindowText(HWND window) const;
    CeString& Empty();
    // Appends the other's recorded length of characters.
    CeString& Append(const CeString& other);
    // Appends the text up to its terminator.
    CeString& AppendText(const wchar_t* text);
    // Appends the other's characters up to its first 0 character.
    CeString& operator+=(const CeString& other);
    CeString& operator+=(const wchar_t* text);

    // --- Reading ---

    const wchar_t* GetText() const { return text_; }
    int GetLength() const { return static_cast<int>(Data()->length); }
    // True when the first character is 0, whatever the recorded length.
    bool IsEmpty() const { return text_[0] == 0; }
    // The character at the index, unchecked (0 to length).
    wchar_t GetAt(int index) const { return text_[index]; }
    // A negative index counts as 0; an index at or past the length gives 0.
    wchar_t GetAtChecked(int index) const;
    // Unshares the block, then a writable pointer to the character at the index (unchecked).
    // On the empty string it points at the shared terminator, which must not be written.
    wchar_t* GetCharPtr(int index);
    // A heap copy of the text up to its terminator; the caller frees it with free.
    wchar_t* DupText() const;
    LONG ToLong() const;
    double ToDouble() const;

    // --- Comparison ---

    // Ordinal comparison (negative, 0, positive); -1 for a null text.
    int Compare(const wchar_t* text) const;
    // The same without regard to case; -1 for a null text.
    int CompareNoCase(const wchar_t* text) const;
    bool IsEqual(const wchar_t* text) const { return Compare(text) == 0; }
    bool IsNotEqual(const wchar_t* text) const { return Compare(text) != 0; }
    bool IsLess(const wchar_t* text) const { return Compare(text) < 0; }
    bool IsLessOrEqual(const wchar_t* text) const { return Compare(text) <= 0; }
    bool IsGreater(const wchar_t* text) const { return Compare(text) > 0; }
    bool IsGreaterOrEqual(const wchar_t* text) const { return Compare(text) >= 0; }

    // --- Search (positions from 0; pointers point into the string's own characters) ---

    const wchar_t* FindText(const wchar_t* text) const;
    int Find(const wchar_t* text) const;
    const wchar_t* FindChar(wchar_t ch) const;
    int Find(wchar_t ch) const;
    const wchar_t* ReverseFindChar(wchar_t ch) const;
    int ReverseFind(wchar_t ch) const;
    // The first character that is in the set, or null.
    const wchar_t* FindOneOf(const wchar_t* set) const;
    // The first character that is not in the set, or null.
    const wchar_t* FindFirstNotOf(const wchar_t* set) const;

    // --- Changing ---

    // Removes leading white space and U+FFA0.
    CeString& TrimLeft();
    // Removes trailing white space.
    CeString& TrimRight();
    CeString& Trim();
    // Keeps the first n characters when 0 <= n < length.
    CeString& Truncate(int n);
    CeString& MakeUpper();
    CeString& MakeLower();
    CeString& MakeReverse();
    // Sets every character to the character of the byte's value.
    CeString& SetAll(char ch);
    // Writes the character (a negative index counts as 0; at or past the length nothing);
    // returns the length.
    int SetAt(int index, wchar_t ch);
    // Inserts the character before the index (0 to length).
    CeString& InsertChar(int index, wchar_t ch);
    // Replaces every occurrence of `find` from `start` on by `with` (null: removes it),
    // case-sensitively when the flag is non-zero; the inserted text is never searched again.
    // Nothing changes when the text or `find` is empty or start lies outside the text.
    CeString& Replace(const wchar_t* find, const wchar_t* with, int start = 0, BOOL caseSensitive = TRUE);

    // --- Substrings (new strings; the source's length is that of its text up to its first 0) ---

    // The first n characters; n = 0 gives the empty string, a negative n or one above the
    // length the whole text.
    CeString Left(int n) const;
    CeString Right(int n) const;
    // Count characters from start; empty for count 0, a negative start or one past the last
    // character; a negative count or one that runs past the end means to the end.
    CeString Mid(int start, int count = -1) const;
    // The text without the character at the index; a negative index removes nothing, an index
    // past the last character gives the empty string.
    CeString RemoveCharAt(int index) const;

    // --- Writable buffers for calls that fill in text ---

    // A writable buffer with room for n characters and a terminator. When n is not above the
    // length it is the string's own (unshared) characters; otherwise a new block of n
    // characters whose front holds the text, and the recorded length becomes n.
    wchar_t* GetBuffer(int n);
    // A writable block of exactly n characters holding the first n current characters (the
    // rest zero); n equal to the length keeps the characters, n = 0 only unshares them.
    wchar_t* GetBufferSetLength(int n);
    // Sets the recorded length to the text up to its first 0. Earlier pointers are invalid.
    CeString& ReleaseBuffer();

    // The reference count of the block (0 for the shared empty block), for tests.
    LONG GetRefCount() const { return Data()->refs; }

protected:
    void Init();
    void Release();
    void CopyOnWrite();
    void AllocCopy(const wchar_t* text, int n);
    void AssignCopy(const wchar_t* text, int n);
    void AppendChars(const wchar_t* text, int n);

private:
    CeStringData* Data() const { return reinterpret_cast<CeStringData*>(text_) - 1; }
    void TakeHeapText(wchar_t* text);

    wchar_t* text_;  // never null
};

/*
 * Exercises CeString, a wide-character string whose text blocks are shared by reference count and
 * copied on write. The tests cover construction from wide, narrow, numeric and repeated-character
 * input, number formatting, comparison, search, in-place edits, substrings and writable buffers.
 * Each test builds local strings and checks three things: the text, the recorded length and the
 * reference count, so a writer that changes a block another holder still sees fails here. Several
 * checks depend on the recorded length differing from the text up to the first zero after
 * GetBuffer.
 */
#include <foundation/CeString.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

// Copies the text up to its zero so EXPECT_EQ compares contents; comparing two GetText results
// directly compares pointers instead, which the sharing checks use on purpose.
std::wstring Text(const CeString& s) { return s.GetText(); }

// --- Sharing and copy on write ---

TEST(CeStringTest, AssignmentSharesAndEveryWriterUnsharesFirst) {
    CeString a(L"shared");
    CeString b;
    b.Assign(a);
    // Raw pointers are compared, so equality means both strings point at one block, not merely
    // equal text.
    EXPECT_EQ(a.GetText(), b.GetText());
    EXPECT_EQ(a.GetRefCount(), 2);

    // Each writable-pointer operation gives the writer a block of its own.
    struct Writer {
        const char* name;
        void (*write)(CeString&);
    };
    // Each entry reaches a writable pointer on a string that shares its block; the name is
    // streamed into failure messages to show which writer broke.
    const Writer writers[] = {
        {"GetCharPtr", [](CeString& s) { *s.GetCharPtr(0) = L'S'; }},
        {"GetBuffer within length", [](CeString& s) { s.GetBuffer(3)[0] = L'S'; }},
        {"GetBufferSetLength same length", [](CeString& s) { s.GetBufferSetLength(s.GetLength())[0] = L'S'; }},
        {"SetAt", [](CeString& s) { s.SetAt(0, L'S'); }},
        {"MakeUpper", [](CeString& s) { s.MakeUpper(); }},
        {"SetAll", [](CeString& s) { s.SetAll('x'); }},
    };
    for (const auto& w : writers) {
        // A fresh pair for each writer, so one writer's unsharing cannot hide another's.
        CeString original(L"shared");
        CeString copy;
        copy.Assign(original);
        w.write(copy);
        EXPECT_EQ(Text(original), L"shared") << w.name;
        // Once the copy has taken a block of its own, the original is the sole holder again.
        EXPECT_EQ(original.GetRefCount(), 1) << w.name;
        EXPECT_NE(Text(copy), L"shared") << w.name;
    }
}

TEST(CeStringTest, CopyConstructorNeverSharesAndStopsAtFirstZero) {
    CeString a(L"abc");
    a.GetBuffer(10);  // recorded length 10, text still "abc"
    // Unlike Assign, the copy constructor builds a new block from the text up to the first zero,
    // so the copy records 3 while the source still records 10.
    CeString copy(a);
    EXPECT_NE(copy.GetText(), a.GetText());
    EXPECT_EQ(copy.GetLength(), 3);
    EXPECT_EQ(a.GetLength(), 10);

    CeString appended(L"x");
    appended += a;  // up to the first 0
    // 1 + 3 = 4: operator+= takes "abc" and stops at the zero.
    EXPECT_EQ(appended.GetLength(), 4);
    CeString whole(L"x");
    whole.Append(a);  // the recorded length
    // 1 + 10 = 11: Append copies all ten recorded characters.
    EXPECT_EQ(whole.GetLength(), 11);
    // ReleaseBuffer recounts the length from the text, bringing it back to 3.
    a.ReleaseBuffer();
    EXPECT_EQ(a.GetLength(), 3);
}

TEST(CeStringTest, CountsStayBalancedThroughAssignmentsAndDestruction) {
    // On the heap so it can be deleted while another string still holds its block.
    CeString* a = new CeString(L"block");
    {
        CeString b, c;
        b.Assign(*a);
        c.Assign(b);
        c.Assign(c);  // self: no change
        b.Assign(*a);  // already shared: no change
        // a, b and c hold one block, so the count is 3; the self-assignment and the repeated
        // Assign left it unchanged.
        EXPECT_EQ(a->GetRefCount(), 3);
    }
    // Leaving the scope destroys b and c, each giving up one count.
    EXPECT_EQ(a->GetRefCount(), 1);
    CeString survivor;
    survivor.Assign(*a);
    delete a;  // the block lives on in the survivor
    EXPECT_EQ(Text(survivor), L"block");
    EXPECT_EQ(survivor.GetRefCount(), 1);

    CeString empty1, empty2;
    empty1.Assign(empty2);
    EXPECT_EQ(empty1.GetRefCount(), 0);  // the shared empty block is never counted
    EXPECT_EQ(empty1.GetText(), empty2.GetText());
}

TEST(CeStringTest, AppendingAStringToItselfDoublesIt) {
    CeString s(L"ab");
    // Source and destination are the same string; "abab" shows the whole original text is
    // appended, not a read of the growing result.
    s += s;
    EXPECT_EQ(Text(s), L"abab");
    // GetText() + 1 points into the string's own block at "bab"; appending it to "abab" gives
    // "ababbab".
    s.AppendText(s.GetText() + 1);
    EXPECT_EQ(Text(s), L"ababbab");
}

// --- Construction ---

TEST(CeStringTest, Constructors) {
    // One zero character gives a recorded length of 1, yet IsEmpty is still true.
    CeString zero(L'\0');
    EXPECT_EQ(zero.GetLength(), 1);
    EXPECT_TRUE(zero.IsEmpty());

    EXPECT_EQ(Text(CeString(L"abcdef", 3)), L"abc");
    EXPECT_EQ(Text(CeString(L"abcdef", -1)), L"abcdef");
    // For wide input a count of 0 gives an empty string, while -1 takes the whole text.
    EXPECT_TRUE(CeString(L"abcdef", 0).IsEmpty());
    // For narrow input a count of 0 takes the whole text; each byte becomes the character of the
    // same value, so 0xE9 becomes U+00E9.
    EXPECT_EQ(Text(CeString("caf\xE9", 0)), L"caf\u00E9");  // byte for byte, no code page
    EXPECT_EQ(Text(CeString("abc", 2)), L"ab");
    EXPECT_EQ(Text(CeString(L'-', 3)), L"---");
    EXPECT_TRUE(CeString(static_cast<const wchar_t*>(nullptr)).IsEmpty());
    EXPECT_EQ(Text(CeString(static_cast<short>(-5), 10)), L"-5");
    // Radix 16 writes lowercase digits.
    EXPECT_EQ(Text(CeString(static_cast<LONG>(255), 16)), L"ff");
    // A DWORD above the LONG range is written unsigned.
    EXPECT_EQ(Text(CeString(static_cast<DWORD>(4000000000u), 10)), L"4000000000");
}

TEST(CeStringTest, AssignmentFormsReplaceTheTextOfThisStringOnly) {
    CeString s(L"old");
    CeString other;
    other.Assign(s);
    // AssignNarrow returns this string, so its result can be passed straight to Text.
    EXPECT_EQ(Text(s.AssignNarrow("caf\xE9")), L"caf\u00E9");
    EXPECT_EQ(Text(other), L"old");  // the other holder keeps the old block
    EXPECT_EQ(Text(s.AssignRepeated('\xE9', 2)), L"\u00E9\u00E9");  // byte values, not signed chars
    EXPECT_EQ(Text(s.AssignChar(L'x')), L"x");
    // A null pointer empties the string.
    EXPECT_TRUE(s.AssignText(nullptr).IsEmpty());
    // Lowering reaches Latin-1 letters too: U+00C9 becomes U+00E9.
    EXPECT_EQ(Text(CeString(L"MiXed \u00C9").MakeLower()), L"mixed \u00E9");
}

TEST(CeStringTest, StringTableIds) {
    CeString product(MAKEINTRESOURCEW(32884));  // the product name in the program's string table
    EXPECT_EQ(Text(product), L"Orvik Pursa");
    CeString loaded;
    // LoadString returns the number of characters loaded, 11 for that entry.
    EXPECT_EQ(loaded.LoadString(32884), 11);
    // An id with no entry leaves the constructed string empty.
    CeString missing(MAKEINTRESOURCEW(65000));
    EXPECT_TRUE(missing.IsEmpty());
    CeString kept(L"kept");
    // A failed load returns 0 and keeps the old text.
    EXPECT_EQ(kept.LoadString(65000), 0);
    EXPECT_EQ(Text(kept), L"kept");
}

// --- Numbers and formatting ---

TEST(CeStringTest, FromDoubleWritesFixedPointWithThePointAlways) {
    struct Case {
        double value;
        int decimals;
        const wchar_t* expected;
    };
    // Worked cases: 999.999 rounds up to 1000.00; 1234.4 with no decimals keeps the point as
    // "1234."; -0.25 with three decimals pads to "-0.250".
    const Case cases[] = {
        {1234.5, 2, L"1234.50"}, {0.05, 2, L"0.05"},   {-7.5, 2, L"-7.50"},
        {1234.4, 0, L"1234."},   {0.0, 2, L"0.00"},    {-0.25, 3, L"-0.250"},
        {999.999, 2, L"1000.00"},
    };
    for (const auto& c : cases) EXPECT_EQ(Text(CeString(c.value, c.decimals)), c.expected) << c.value;
    std::wstring huge = Text(CeString(1e50, 2));
    EXPECT_NE(huge.find(L'e'), std::wstring::npos);  // exponent form beyond 40 places
}

TEST(CeStringTest, FormatFollowsThePlatformPrintfRules) {
    CeString s;
    // %s takes a wide string here; 0.126 rounds to 0.13 and 1/3 to 0.3333.
    s.Format(L"%s=%d %.2f %0.2f %.4f %c", L"wide", -3, 2.5, 0.126, 1.0 / 3, L'x');
    EXPECT_EQ(Text(s), L"wide=-3 2.50 0.13 0.3333 x");
    std::wstring longText(2000, L'a');
    s.Format(L"%s", longText.c_str());
    // Format caps its output: 2000 characters in, 1023 kept.
    EXPECT_EQ(s.GetLength(), 1023);
}

TEST(CeStringTest, SystemErrorText) {
    CeString s;
    // Code 2 has a system message, so the text is non-empty.
    s.FormatSystemError(2);
    EXPECT_FALSE(s.IsEmpty());
    s.FormatSystemError(0x7FFF1234);
    // A code with no system message falls back to a text holding the code in decimal: 0x7FFF1234
    // is 2147422772.
    EXPECT_EQ(Text(s), L"Error 2147422772 occured");
}

// --- Reading and comparison ---

TEST(CeStringTest, ComparisonWithNullCountsNullAsGreatest) {
    CeString s(L"b");
    // Null counts as greater than any text, so Compare returns -1 and every ordering test below
    // follows from that.
    EXPECT_EQ(s.Compare(nullptr), -1);
    EXPECT_EQ(s.CompareNoCase(nullptr), -1);
    EXPECT_FALSE(s.IsEqual(nullptr));
    EXPECT_TRUE(s.IsLess(nullptr));
    EXPECT_TRUE(s.IsNotEqual(nullptr));
    EXPECT_FALSE(s.IsGreaterOrEqual(nullptr));
    EXPECT_TRUE(s.IsGreater(L"a"));
    EXPECT_TRUE(s.IsLessOrEqual(L"b"));
    // Case is ignored for accented letters as well.
    EXPECT_EQ(CeString(L"\u00C9T\u00C9").CompareNoCase(L"\u00E9t\u00E9"), 0);
    // With a one-character string, -4 reads the first character and index 1, the length, reads the
    // terminating zero.
    EXPECT_EQ(s.GetAtChecked(-4), L'b');
    EXPECT_EQ(s.GetAtChecked(1), L'\0');
}

TEST(CeStringTest, Search) {
    CeString s(L"a,b;c,d");
    // Find and ReverseFind return indexes; FindOneOf, FindFirstNotOf and FindChar return pointers
    // into the string's own text.
    EXPECT_EQ(s.Find(L','), 1);
    EXPECT_EQ(s.ReverseFind(L','), 5);
    EXPECT_EQ(s.Find(L"c,"), 4);
    EXPECT_EQ(s.Find(L"zz"), -1);
    EXPECT_EQ(s.FindOneOf(L";"), s.GetText() + 3);
    // Skips 'a' and ',' and stops at 'b', offset 2.
    EXPECT_EQ(s.FindFirstNotOf(L"a,"), s.GetText() + 2);
    // When every character is in the set, the result is null.
    EXPECT_EQ(CeString(L"aaa").FindFirstNotOf(L"a"), nullptr);
    EXPECT_EQ(s.FindChar(L'x'), nullptr);
    // ToLong skips the leading space and stops at 'x'.
    EXPECT_EQ(CeString(L" 42x").ToLong(), 42);
    EXPECT_DOUBLE_EQ(CeString(L"-1.25").ToDouble(), -1.25);
}

// --- Changing ---

TEST(CeStringTest, Trimming) {
    // A leading U+FFA0, space and tab, plus a trailing space, carriage return and line feed.
    CeString s(L"\uFFA0 \t text \r\n");
    s.TrimLeft();
    // TrimLeft drops U+FFA0 along with the whitespace.
    EXPECT_EQ(Text(s), L"text \r\n");
    s.TrimRight();
    EXPECT_EQ(Text(s), L"text");
    CeString tail(L"x\uFFA0");
    tail.TrimRight();
    EXPECT_EQ(Text(tail), L"x\uFFA0");  // only the left side drops U+FFA0
    CeString blank(L"   ");
    blank.Trim();
    EXPECT_TRUE(blank.IsEmpty());
    // Trimming away every character leaves a length of 0, not merely an empty text.
    EXPECT_EQ(blank.GetLength(), 0);
}

TEST(CeStringTest, ReplaceInsertTruncate) {
    CeString s(L"aab");
    // Each 'a' becomes "cc" and inserted text is not searched again: "aab" becomes "ccccb".
    s.Replace(L"a", L"cc");
    EXPECT_EQ(Text(s), L"ccccb");
    CeString t(L"aaa");
    // The replacement contains the search text, yet the scan continues after each insertion, so
    // "aaa" becomes "ababab" and does not loop.
    t.Replace(L"a", L"ab");
    EXPECT_EQ(Text(t), L"ababab");
    CeString c(L"Total TOTAL");
    // Start 0 and FALSE make the match ignore case, so both "Total" and "TOTAL" are replaced.
    c.Replace(L"total", L"x", 0, FALSE);
    EXPECT_EQ(Text(c), L"x x");
    CeString removed(L"1,234,567");
    // A null replacement removes each match.
    removed.Replace(L",", nullptr);
    EXPECT_EQ(Text(removed), L"1234567");
    CeString unchanged(L"abc");
    // A start index at the end of the text finds nothing.
    unchanged.Replace(L"a", L"z", 3);
    EXPECT_EQ(Text(unchanged), L"abc");

    CeString amount(L"123.45");
    amount.InsertChar(0, L'-');
    EXPECT_EQ(Text(amount), L"-123.45");
    // Inserting at the length appends.
    amount.InsertChar(amount.GetLength(), L'!');
    EXPECT_EQ(Text(amount), L"-123.45!");
    amount.Truncate(4);
    EXPECT_EQ(Text(amount), L"-123");
    // Truncating to more than the length leaves the text as is.
    amount.Truncate(10);
    EXPECT_EQ(Text(amount), L"-123");
    // Index 99 lies past the end; the call returns 4, the current length.
    EXPECT_EQ(amount.SetAt(99, L'x'), 4);
    EXPECT_EQ(Text(CeString(L"abc").MakeReverse()), L"cba");
}

TEST(CeStringTest, Substrings) {
    CeString s(L"abc");
    // Left(-1) and Right(5) both yield the whole text; Mid clamps a count of -1 to the rest but
    // returns empty for a start of -1 or at the end.
    EXPECT_EQ(Text(s.Left(-1)), L"abc");
    EXPECT_EQ(Text(s.Left(2)), L"ab");
    EXPECT_TRUE(s.Left(0).IsEmpty());
    EXPECT_EQ(Text(s.Right(5)), L"abc");
    EXPECT_EQ(Text(s.Right(1)), L"c");
    EXPECT_TRUE(s.Mid(3).IsEmpty());
    EXPECT_EQ(Text(s.Mid(1, -1)), L"bc");
    EXPECT_EQ(Text(s.Mid(1, 1)), L"b");
    EXPECT_TRUE(s.Mid(-1, 2).IsEmpty());
    // RemoveCharAt returns a new string and leaves s as it was; index -1 gives the whole text,
    // index 3 an empty one.
    EXPECT_EQ(Text(s.RemoveCharAt(0)), L"bc");
    EXPECT_EQ(Text(s.RemoveCharAt(1)), L"ac");
    EXPECT_EQ(Text(s.RemoveCharAt(-1)), L"abc");
    EXPECT_TRUE(s.RemoveCharAt(3).IsEmpty());
    EXPECT_EQ(Text(s), L"abc");
}

// --- Buffers ---

TEST(CeStringTest, BuffersForCallsThatFillInText) {
    CeString s(L"abc");
    // GetBuffer(10) keeps the old text and records length 10 until ReleaseBuffer recounts it.
    wchar_t* buffer = s.GetBuffer(10);
    EXPECT_EQ(std::wstring(buffer), L"abc");
    EXPECT_EQ(s.GetLength(), 10);
    wcscpy(buffer, L"0123456789");
    s.ReleaseBuffer();
    EXPECT_EQ(Text(s), L"0123456789");

    CeString line(L"line\n");
    // Setting a shorter length cuts "line\n" to "line".
    line.GetBufferSetLength(4);
    EXPECT_EQ(Text(line), L"line");
    EXPECT_EQ(line.GetLength(), 4);
    CeString longer(L"ab");
    wchar_t* room = longer.GetBufferSetLength(4);
    // Growing "ab" to 4 leaves a zero at index 2, so the text still reads "ab".
    EXPECT_EQ(room[2], L'\0');
    EXPECT_EQ(longer.GetLength(), 4);

    CeString cleared(L"text");
    // Writing a zero through the buffer and releasing it puts the string back on the shared empty
    // block, whose count is 0.
    cleared.GetBuffer(0)[0] = 0;
    cleared.ReleaseBuffer();
    EXPECT_TRUE(cleared.IsEmpty());
    EXPECT_EQ(cleared.GetRefCount(), 0);  // back on the shared empty block

    CeString empty;
    EXPECT_EQ(empty.GetBuffer(0)[0], L'\0');
    // The temporary CeString ends with this statement; the copy from DupText outlives it and is
    // released with std::free.
    wchar_t* dup = CeString(L"dup").DupText();
    EXPECT_EQ(std::wstring(dup), L"dup");
    std::free(dup);
}

}  // namespace

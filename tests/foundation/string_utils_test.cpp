/*
 * Unit tests for the foundation text helpers: substrings, trimming, search and replace, delimited
 * tokens, paths, bounded copies, file-name checks, wildcard matching, HTML entity decoding,
 * calendar arithmetic, counted texts, and the string buffer and tokenizer classes. Most helpers
 * hand back heap texts that Take turns into std::wstring and frees, so each expectation compares
 * plain strings and a null result shows as "<null>". Table-driven cases keep input and expected
 * output side by side, with edge cases such as null input, negative counts and starts past the
 * end.
 */
#include <foundation/CeStringBuffer.h>
#include <foundation/CeTokenizer.h>
#include <foundation/HtmlText.h>
#include <foundation/StringUtils.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

// Takes a heap text from the functions under test; null stays distinguishable.
std::wstring Take(wchar_t* text) {
    // Frees with std::free, so only results allocated in a way std::free accepts may be passed
    // here.
    if (!text) return L"<null>";
    std::wstring s(text);
    std::free(text);
    return s;
}

TEST(StringUtilsTest, Substrings) {
    struct Case {
        const wchar_t* text;
        int start, count;
        const wchar_t* mid;
    };
    // A negative count takes the rest of the text. A start at the end or below zero gives an empty
    // text, and so does a null text. A count past the end is cut, so "abc" from 1 for 10 gives
    // "bc".
    const Case cases[] = {
        {L"abc", 2, -1, L"c"}, {L"abc", 3, 1, L""},  {L"abc", 1, -5, L"bc"}, {L"abc", 0, 0, L""},
        {L"abc", -1, 2, L""},  {nullptr, 0, 2, L""}, {L"abc", 1, 10, L"bc"},
    };
    for (const auto& c : cases) EXPECT_EQ(Take(MidText(c.text, c.start, c.count)), c.mid);
    // LeftText and RightText clamp in the same way: 9 characters of "abc" give the whole text, and
    // so does a negative count to RightText.
    EXPECT_EQ(Take(LeftText(L"abc", 9)), L"abc");
    EXPECT_EQ(Take(LeftText(L"abc", 0)), L"");
    EXPECT_EQ(Take(RightText(L"abc", 2)), L"bc");
    EXPECT_EQ(Take(RightText(L"abc", -1)), L"abc");
    // Room for three characters means two characters plus the terminator, so "bcdef" from position
    // 1 is cut to "bc".
    wchar_t small[3];
    MidTextInto(L"abcdef", small, 3, 1, -1);  // cut to the buffer
    EXPECT_EQ(std::wstring(small), L"bc");
}

TEST(StringUtilsTest, TrimAndReplace) {
    // Spaces, tabs, CR and LF go at both ends, while the inner space stays.
    EXPECT_EQ(Take(TrimText(L" \t a b \r\n")), L"a b");
    // The trim helpers pass a null input through as null, unlike MidText and ReplaceText, which
    // give an empty text.
    EXPECT_EQ(Take(TrimLeftText(nullptr)), L"<null>");
    EXPECT_EQ(Take(TrimRightText(L"")), L"");
    wchar_t line[] = L"text \r\n";
    // The in-place form writes into the array and returns it, so its result is read directly and
    // not freed.
    EXPECT_EQ(std::wstring(TrimRightInPlace(line)), L"text");

    struct Case {
        const wchar_t* text;
        const wchar_t* find;
        const wchar_t* with;
        int start;
        BOOL caseSensitive;
        const wchar_t* result;
    };
    // The replacement is never searched again, so "aaa" with a→ab gives "ababab". With start 1,
    // "abab" keeps the "ab" that begins before the start and drops the second, leaving "ab". A
    // null replacement deletes, an empty find changes nothing, and a null text gives an empty
    // text.
    const Case cases[] = {
        {L"aab", L"a", L"cc", 0, TRUE, L"ccccb"},  {L"aaa", L"a", L"ab", 0, TRUE, L"ababab"},
        {L"abc", L"a", L"x", 3, TRUE, L"abc"},     {L"aXa", L"x", L"-", 0, FALSE, L"a-a"},
        {L"aXa", L"x", L"-", 0, TRUE, L"aXa"},     {L"abab", L"ab", nullptr, 1, TRUE, L"ab"},
        {L"abc", L"", L"x", 0, TRUE, L"abc"},      {nullptr, L"a", L"b", 0, TRUE, L""},
    };
    for (const auto& c : cases) EXPECT_EQ(Take(ReplaceText(c.text, c.find, c.with, c.start, c.caseSensitive)), c.result);
    // The search begins at index 2 and skips the "bc" at 1. The answer is an index into the whole
    // text, and a start past the end gives -1.
    EXPECT_EQ(FindTextFrom(L"abcabc", L"BC", 2, FALSE), 4);
    EXPECT_EQ(FindTextFrom(L"abc", L"c", 9, TRUE), -1);
    // Searching from 1 skips the leading 'a' and finds the next one at 3.
    EXPECT_EQ(FindCharFrom(L"abcabc", L'a', 1), 3);
    EXPECT_EQ(FindTextNoCaseA("Hello", "LLO"), 2);
}

TEST(StringUtilsTest, TokensAndPaths) {
    // Empty fields count as tokens, so "a,b,,c" has four.
    EXPECT_EQ(TokenCount(L"a,b,,c", L','), 4);
    // Token numbers start at 1. The third token is the empty field, the fifth is past the end and
    // comes back null, and a text with no delimiter is its own single token.
    EXPECT_EQ(Take(NthToken(L"a,b,,c", 3, L',')), L"");
    EXPECT_EQ(Take(NthToken(L"a,b,,c", 4, L',')), L"c");
    EXPECT_EQ(Take(NthToken(L"a,b,,c", 5, L',')), L"<null>");
    EXPECT_EQ(Take(NthToken(L"abc", 1, L',')), L"abc");
    EXPECT_EQ(Take(NthToken(L"abc", 2, L',')), L"<null>");
    EXPECT_EQ(NthDelimiter(L"a,b", 0, L','), nullptr);
    char* narrow = NthTokenA("x;y", 2, ';');
    EXPECT_STREQ(narrow, "y");
    std::free(narrow);

    // NextToken works through a writable array held in the state. A trailing delimiter yields a
    // last empty token before the null that ends the loop.
    wchar_t text[] = L"a,b,";
    TokenState state;
    state.pendingText = text;
    std::vector<std::wstring> tokens;
    while (wchar_t* t = NextToken(&state)) tokens.push_back(t);
    EXPECT_EQ(tokens, (std::vector<std::wstring>{L"a", L"b", L""}));

    // Folders keep their trailing backslash, a bare name lies in the root "\", and a null path
    // gives an empty text rather than null.
    EXPECT_EQ(Take(FileNameOf(L"\\My Documents\\x.qif")), L"x.qif");
    EXPECT_EQ(Take(FolderOf(L"\\My Documents\\x.qif")), L"\\My Documents\\");
    EXPECT_EQ(Take(FolderOf(L"x.qif")), L"\\");
    EXPECT_EQ(Take(FolderOf(nullptr)), L"");
}

TEST(StringUtilsTest, BoundedCopiesNeverPassTheBuffer) {
    // The buffer is filled with '#' so that any write past the given size would show in buffer[3].
    wchar_t buffer[4] = {L'#', L'#', L'#', L'#'};
    // Size 3 leaves room for two characters and the terminator.
    CopyTextN(buffer, 3, L"abcdef", -1);
    EXPECT_EQ(std::wstring(buffer), L"ab");
    EXPECT_EQ(buffer[3], L'#');
    // A count of 1 copies just one character even though the buffer has room for more.
    CopyTextN(buffer, 4, L"abcdef", 1);
    EXPECT_EQ(std::wstring(buffer), L"a");
    wchar_t out[6];
    INT at = 0;
    // The position advances by what was appended: 3 after "abc". Then only "de" fits before the
    // terminator in six places, leaving the position at 5.
    AppendTextAt(out, 6, &at, L"abc", -1);
    AppendTextAt(out, 6, &at, L"defgh", -1);
    EXPECT_EQ(std::wstring(out), L"abcde");
    EXPECT_EQ(at, 5);
}

TEST(StringUtilsTest, FileNamesAndWildcards) {
    wchar_t name[] = L"a:b?c";
    EXPECT_EQ(CheckFileName(name, TRUE), 1);
    // The FALSE call answers 5 and leaves the name as "a_b_c", with ':' and '?' turned into '_'.
    // After that, the TRUE check reports 0.
    EXPECT_EQ(CheckFileName(name, FALSE), 5);
    EXPECT_EQ(std::wstring(name), L"a_b_c");
    EXPECT_EQ(CheckFileName(name, TRUE), 0);

    struct Case {
        const wchar_t* name;
        const wchar_t* pattern;
        bool match;
    };
    // A leading dot is matched only by a dot in the pattern, and '*' may match nothing. A
    // backslash makes the next '*' literal, case matters, and the whole name must match the whole
    // pattern.
    const Case cases[] = {
        {L".profile", L"*file", false}, {L"a.qif", L"*.qif", true}, {L"abc", L"a?c", true},
        {L"ab", L"abc", false},         {L"abc", L"ab", false},     {L"ab", L"ab*", true},
        {L"a*c", L"a\\*c", true},       {L"abc", L"a\\*c", false},  {L"ABC", L"abc", false},
        {L".x", L".*", true},
    };
    for (const auto& c : cases) EXPECT_EQ(WildcardMatch(c.name, c.pattern), c.match) << c.name << L" " << c.pattern;
}

TEST(StringUtilsTest, HtmlToText) {
    // An entity is replaced only with its closing semicolon. Tags vanish, and an unclosed tag
    // swallows the rest of the text.
    EXPECT_EQ(Take(HtmlToText(L"a&amp;b")), L"a&b");
    EXPECT_EQ(Take(HtmlToText(L"&amp x")), L"&amp x");
    EXPECT_EQ(Take(HtmlToText(L"a<b>c")), L"ac");
    EXPECT_EQ(Take(HtmlToText(L"x<unclosed")), L"x");
    // Named and decimal entities become characters, but &#1000; is left as written.
    EXPECT_EQ(Take(HtmlToText(L"&Agrave;&agrave;&#233;&#1000;")), L"\u00C0\u00E0\u00E9&#1000;");
    EXPECT_EQ(Take(HtmlToText(nullptr)), L"");
    // A single entity gives its character code. The hexadecimal form gives 0, and so does a name
    // in the wrong case.
    EXPECT_EQ(HtmlEntityChar(L"&yuml;"), 255);
    EXPECT_EQ(HtmlEntityChar(L"&nbsp;"), 160);
    EXPECT_EQ(HtmlEntityChar(L"&#34;"), 34);
    EXPECT_EQ(HtmlEntityChar(L"&#x22;"), 0);
    EXPECT_EQ(HtmlEntityChar(L"&AMP;"), 0);
}

TEST(StringUtilsTest, Calendar) {
    EXPECT_TRUE(IsLeapYear(1700));  // the old rule up to 1752
    EXPECT_TRUE(IsLeapYear(2000));
    EXPECT_FALSE(IsLeapYear(1900));
    EXPECT_FALSE(IsLeapYear(4000));
    EXPECT_FALSE(IsLeapYear(2001));
    // February 2004 has 29 days, since 2004 is a leap year.
    EXPECT_EQ(DaysInMonth(2, 2004), 29);
    EXPECT_EQ(DaysInMonth(11, 2004), 30);
    // The field order is year, month, day of week, then day, so this is March 1 of 2004: 31 + 29 +
    // 1 = 61.
    SYSTEMTIME march{2004, 3, 0, 1, 0, 0, 0, 0};
    EXPECT_EQ(DayOfYear(march), 61);
}

TEST(StringUtilsTest, CountedTexts) {
    wchar_t* text = AllocCountedText(L"abc");
    EXPECT_EQ(CountedTextLength(text), 3u);
    // Append and Set answer 1 on success, and the stored length follows each change: 5 after
    // appending "de", and 2 after setting "xy".
    EXPECT_EQ(AppendCountedText(&text, L"de"), 1);
    EXPECT_EQ(std::wstring(text), L"abcde");
    EXPECT_EQ(AppendCountedText(&text, L"", 0), 0);
    EXPECT_EQ(SetCountedText(&text, L"xy"), 1);
    EXPECT_EQ(CountedTextLength(text), 2u);
    // A null address of a text is refused with 0, and a null text has length 0.
    EXPECT_EQ(SetCountedText(nullptr, L"z"), 0);
    FreeCountedText(text);
    EXPECT_EQ(CountedTextLength(nullptr), 0u);

    // CeStringBuffer compares by character order, so "apple" is less than "banana". += appends,
    // and = takes the other buffer's text.
    CeStringBuffer a(L"apple"), b(L"banana");
    EXPECT_TRUE(a.IsLess(b));
    EXPECT_TRUE(b.IsGreaterOrEqual(a));
    EXPECT_TRUE(a.IsEqual(L"apple"));
    a += b;
    EXPECT_EQ(std::wstring(a.GetText()), L"applebanana");
    a = b;
    EXPECT_TRUE(a.IsEqual(b));
}

TEST(StringUtilsTest, TokenizerSplitsAtAnyDelimiter) {
    // Each character of ",;" splits on its own, so ";;" leaves an empty third token. Tokens are
    // numbered from 1, and one past the last gives an empty token.
    CeTokenizer tokens("a,b;;c", ",;", 0);
    EXPECT_EQ(tokens.GetTokenCount(), 4);
    EXPECT_EQ(std::wstring(tokens.GetToken(1).GetText()), L"a");
    EXPECT_TRUE(tokens.GetToken(3).IsEmpty());
    EXPECT_EQ(std::wstring(tokens.GetToken(4).GetText()), L"c");
    EXPECT_TRUE(tokens.GetToken(5).IsEmpty());
    EXPECT_EQ(tokens.SetText("x", ",", 0), 0);  // refused while a text is held
    // Clear drops the held text, after which SetText is accepted again and splits "x|y" into two
    // tokens.
    tokens.Clear();
    EXPECT_EQ(tokens.SetText("x|y", "|", 0), 1);
    EXPECT_EQ(tokens.GetTokenCount(), 2);
}

}  // namespace

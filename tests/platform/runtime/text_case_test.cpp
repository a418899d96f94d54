/*
 * Checks the runtime's case-insensitive comparisons across Latin, Greek and Cyrillic letters, and
 * its in-place upper-casing, lower-casing and reversal. It also checks that _wcsdup and _strdup
 * return copies that std::free releases.
 */
#include <platform/textcase.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

// Reduces a comparison result to -1, 0 or 1, because the table fixes only the sign: Sign(-7) is
// -1.
int Sign(int v) { return (v > 0) - (v < 0); }

TEST(TextCaseTest, CaseInsensitiveComparison) {
    struct Case {
        const wchar_t* a;
        const wchar_t* b;
        int sign;
    };
    const Case cases[] = {
        {L"Savings", L"SAVINGS", 0},
        {L"K\u00d6LN", L"k\u00f6ln", 0},                 // Latin-1
        {L"\u0141\u00f3d\u017a", L"\u0142\u00d3D\u0179", 0},  // Latin Extended-A
        {L"\u0391\u0392", L"\u03b1\u03b2", 0},             // Greek
        {L"\u0416\u0401", L"\u0436\u0451", 0},             // Cyrillic
        {L"abc", L"abd", -1},
        {L"ab", L"abc", -1},
        {L"b", L"A", 1},
        {L"_", L"a", -1},  // folded to lower case: '_' (0x5F) sorts before 'a'
        {L"", L"", 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Sign(_wcsicmp(c.a, c.b)), c.sign) << c.a << L" " << c.b;
        // Swapping the arguments must flip the sign.
        EXPECT_EQ(Sign(_wcsicmp(c.b, c.a)), -c.sign);
    }
    // A count of 3 stops before the differing 'x' and 'y', and a count of 4 reaches them.
    EXPECT_EQ(_wcsnicmp(L"ABCx", L"abcy", 3), 0);
    EXPECT_NE(_wcsnicmp(L"ABCx", L"abcy", 4), 0);
    EXPECT_EQ(_stricmp("Hello", "hELLO"), 0);
    EXPECT_LT(_stricmp("apple", "Banana"), 0);
}

TEST(TextCaseTest, InPlaceChanges) {
    wchar_t upper[] = L"stra\u00dfe \u00e9t\u00e9 \u00ff \u0161 abc";
    EXPECT_STREQ(_wcsupr(upper), L"STRA\u00dfE \u00c9T\u00c9 \u0178 \u0160 ABC");  // sharp s has no single capital
    EXPECT_STREQ(_wcslwr(upper), L"stra\u00dfe \u00e9t\u00e9 \u00ff \u0161 abc");
    wchar_t reversed[] = L"abcd";
    EXPECT_STREQ(_wcsrev(reversed), L"dcba");
    char narrow[] = "Mixed \xe9";
    // Narrow upper-casing changes only the ASCII letters here; the byte \xe9 is left as it is.
    EXPECT_STREQ(_strupr(narrow), "MIXED \xe9");
}

TEST(TextCaseTest, DuplicatesLiveOnTheCHeap) {
    wchar_t* wide = _wcsdup(L"copy");
    char* narrow = _strdup("copy");
    EXPECT_STREQ(wide, L"copy");
    EXPECT_STREQ(narrow, "copy");
    std::free(wide);
    std::free(narrow);
}

}  // namespace

/*
 * Checks CompareStringW against a table of expected orderings, then against explicit character
 * counts and rejected arguments. Each table row runs in both argument orders, so one expected
 * value also fixes the mirrored result. The second test shows that a count cuts a string before it
 * is compared, and that a bad string, locale or flag makes the call return 0 with its own
 * last-error code.
 */
#include <platform/errors.h>
#include <platform/localeinfo.h>
#include <platform/textcase.h>

#include <gtest/gtest.h>

namespace {

// Both lengths are -1, so each string is read up to its terminator, and the user's default locale
// decides the order.
int Compare(DWORD flags, const wchar_t* a, const wchar_t* b) {
    return CompareStringW(LOCALE_USER_DEFAULT, flags, a, -1, b, -1);
}

TEST(CompareStringTest, LinguisticOrder) {
    struct Case {
        DWORD flags;
        const wchar_t* a;
        const wchar_t* b;
        int expected;
    };
    const int LT = CSTR_LESS_THAN, EQ = CSTR_EQUAL, GT = CSTR_GREATER_THAN;
    const Case cases[] = {
        {0, L"apple", L"banana", LT},
        {0, L"Zebra", L"apple", GT},  // by letter, not by code
        {0, L"apple", L"Apple", LT},  // lower case first
        {NORM_IGNORECASE, L"apple", L"APPLE", EQ},
        {NORM_IGNORECASE, L"K\u00f6ln", L"K\u00d6LN", EQ},
        {0, L"resume", L"r\u00e9sum\u00e9", LT},  // accents after base letters ...
        {0, L"r\u00e9sum\u00e9", L"resumf", LT},  // ... which decide first
        {NORM_IGNORENONSPACE, L"r\u00e9sum\u00e9", L"resume", EQ},
        {0, L"\u00e9t\u00e9", L"f", LT},
        {NORM_IGNORENONSPACE, L"Stra\u00dfe", L"Strasse", EQ},
        {0, L"\u00c6gir", L"Aegis", LT},  // as "Aegir"
        {NORM_IGNORENONSPACE | NORM_IGNORECASE, L"\u00c6gir", L"aegir", EQ},
        {0, L"a1", L"ab", LT},            // digits before letters
        {0, L" a", L"a", LT},             // symbols before both
        {0, L"10", L"9", LT},
        {0, L"z", L"\u03b1", LT},         // Greek after Latin
        {0, L"\u00fe", L"z", GT},         // thorn after z
        {0, L"coop", L"co-op", LT},       // the hyphen only breaks a tie ...
        {0, L"co-op", L"cook", GT},       // ... in the word sort
        {SORT_STRINGSORT, L"co-op", L"coop", LT},
        {SORT_STRINGSORT, L"co-op", L"cook", LT},
        {NORM_IGNORESYMBOLS, L"a.b-c", L"abc", EQ},
        {0, L"", L"", EQ},
        {0, L"", L"a", LT},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Compare(c.flags, c.a, c.b), c.expected) << c.a << L" / " << c.b;
        // The result codes are 1, 2 and 3 for less, equal and greater, so 4 - expected mirrors
        // them: a row expecting LT (1) must give GT (3) with the arguments swapped, and EQ (2)
        // stays 2.
        EXPECT_EQ(Compare(c.flags, c.b, c.a), 4 - c.expected) << c.b << L" / " << c.a;
    }
}

TEST(CompareStringTest, CountsAndErrors) {
    // A count of 3 compares only "abc" of "abcdef", so that prefix equals the terminated "abc".
    EXPECT_EQ(CompareStringW(0x0407, 0, L"abcdef", 3, L"abc", -1), CSTR_EQUAL);
    // With both counts at 2 only "ab" is compared, so the differing third characters never count.
    EXPECT_EQ(CompareStringW(0x0407, 0, L"abc", 2, L"abd", 2), CSTR_EQUAL);
    // The last error is cleared first so that the code checked next can only come from this call.
    SetLastError(0);
    EXPECT_EQ(CompareStringW(0x0409, 0, nullptr, -1, L"a", -1), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    SetLastError(0);
    // Locale 0x0411 is refused the same way as a missing string: 0 and ERROR_INVALID_PARAMETER.
    EXPECT_EQ(CompareStringW(0x0411, 0, L"a", -1, L"a", -1), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    SetLastError(0);
    // Flag value 0x100 gets a separate code, ERROR_INVALID_FLAGS, rather than
    // ERROR_INVALID_PARAMETER.
    EXPECT_EQ(CompareStringW(0x0409, 0x100, L"a", -1, L"a", -1), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_FLAGS));
}

}  // namespace

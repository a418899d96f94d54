/*
 * Checks GetNumberFormatW and GetCurrencyFormatW: each locale's defaults, the effect of each
 * NUMBERFMTW field, all sixteen negative and four positive currency orders, and the errors for bad
 * input, formats and flags. Number and Currency call with flags 0, so a null format means the
 * locale's own conventions, and they turn a zero return into "<failed>".
 */
#include <platform/errors.h>
#include <platform/localeinfo.h>

#include <gtest/gtest.h>

#include <string>

namespace {

std::wstring Number(LCID locale, const wchar_t* value, const NUMBERFMTW* format = nullptr) {
    wchar_t buffer[64];
    int n = GetNumberFormatW(locale, 0, value, format, buffer, 64);
    return n > 0 ? std::wstring(buffer, n - 1) : L"<failed>";
}

std::wstring Currency(LCID locale, const wchar_t* value, const CURRENCYFMTW* format = nullptr) {
    wchar_t buffer[64];
    int n = GetCurrencyFormatW(locale, 0, value, format, buffer, 64);
    return n > 0 ? std::wstring(buffer, n - 1) : L"<failed>";
}

TEST(NumberFormatTest, EachLocalesOwnConventions) {
    struct Row {
        LCID locale;
        const wchar_t* number;
        const wchar_t* negativeCurrency;
        const wchar_t* positiveCurrency;
    };
    const Row rows[] = {
        {0x0409, L"-1,234,567.89", L"($1,234.50)", L"$0.50"},
        {0x0809, L"-1,234,567.89", L"-\u00a31,234.50", L"\u00a30.50"},
        {0x0407, L"-1.234.567,89", L"-1.234,50 \u20ac", L"0,50 \u20ac"},
        {0x040C, L"-1\u00a0234\u00a0567,89", L"-1\u00a0234,50 \u20ac", L"0,50 \u20ac"},
    };
    for (const Row& row : rows) {
        // Every locale here uses two fraction digits, so .891 rounds to .89; the same value then
        // shows each locale's separators and negative layout.
        EXPECT_EQ(Number(row.locale, L"-1234567.891"), row.number);
        EXPECT_EQ(Currency(row.locale, L"-1234.5"), row.negativeCurrency);
        // A value with no digit before the point is accepted, and the locales' leading-zero
        // setting adds the 0.
        EXPECT_EQ(Currency(row.locale, L".5"), row.positiveCurrency);
    }
    EXPECT_EQ(Number(LOCALE_NEUTRAL, L"1234.50"), L"1,234.50");  // the pinned user locale
}

TEST(NumberFormatTest, RoundingGroupingAndLeadingZero) {
    wchar_t dot[] = L".", comma[] = L",";
    struct Row {
        const wchar_t* value;
        UINT digits, leadingZero, grouping, negativeOrder;
        const wchar_t* expected;
    };
    // Grouping 3 groups by thousands, 32 takes a group of three and then repeats groups of two
    // (1234567 becomes 12,34,567), 30 takes one group of three without repeating, and 0 does not
    // group. Rounding is half up and may add a digit, as 999.5 becoming 1,000 shows; leading zeros
    // of the input are dropped and a bare 0 keeps its 0 even without a leading zero.
    const Row rows[] = {
        {L"1234567.8915", 3, 1, 3, 1, L"1,234,567.892"},
        {L"1234567", 0, 1, 32, 1, L"12,34,567"},
        {L"1234567", 0, 1, 30, 1, L"1234,567"},  // the group does not repeat
        {L"1234567", 0, 1, 0, 1, L"1234567"},
        {L"0.995", 2, 1, 3, 1, L"1.00"},
        {L"9.999", 2, 1, 3, 1, L"10.00"},
        {L"999.5", 0, 1, 3, 1, L"1,000"},
        {L"-0.004", 2, 1, 3, 1, L"0.00"},  // no negative zero
        {L"0.5", 3, 0, 3, 1, L".500"},
        {L"0", 0, 0, 3, 1, L"0"},
        {L"5.", 2, 1, 3, 1, L"5.00"},
        {L"007", 1, 1, 3, 1, L"7.0"},
        {L"-0.5", 1, 0, 3, 0, L"(.5)"},
        {L"-1.5", 1, 1, 3, 2, L"- 1.5"},
        {L"-1.5", 1, 1, 3, 3, L"1.5-"},
        {L"-1.5", 1, 1, 3, 4, L"1.5 -"},
    };
    for (const Row& row : rows) {
        // NegativeOrder takes 0 to 4: parentheses, a leading minus, a minus and a space, a
        // trailing minus, and a space and a trailing minus.
        NUMBERFMTW format{row.digits, row.leadingZero, row.grouping, dot, comma, row.negativeOrder};
        EXPECT_EQ(Number(0x0409, row.value, &format), row.expected) << row.value;
    }
}

TEST(NumberFormatTest, EveryCurrencyOrder) {
    wchar_t dot[] = L".", comma[] = L",", dollar[] = L"$";
    const wchar_t* negative[] = {L"($1.1)", L"-$1.1", L"$-1.1", L"$1.1-", L"(1.1$)", L"-1.1$", L"1.1-$", L"1.1$-",
                                 L"-1.1 $", L"-$ 1.1", L"1.1 $-", L"$ 1.1-", L"$ -1.1", L"1.1- $", L"($ 1.1)", L"(1.1 $)"};
    // negative[order] is the expected text for each NegativeOrder from 0 to 15, and positive below
    // for each PositiveOrder from 0 to 3, all with one fraction digit and a dollar sign.
    for (UINT order = 0; order < 16; ++order) {
        CURRENCYFMTW format{1, 1, 3, dot, comma, order, 0, dollar};
        EXPECT_EQ(Currency(0x0409, L"-1.1", &format), negative[order]) << order;
    }
    const wchar_t* positive[] = {L"$1.1", L"1.1$", L"$ 1.1", L"1.1 $"};
    for (UINT order = 0; order < 4; ++order) {
        CURRENCYFMTW format{1, 1, 3, dot, comma, 0, order, dollar};
        EXPECT_EQ(Currency(0x0409, L"1.1", &format), positive[order]) << order;
    }
}

TEST(NumberFormatTest, MalformedInputIsRefused) {
    wchar_t out[32];
    // Input may hold only an optional leading minus, digits and at most one point, with at least
    // one digit: grouping commas, spaces, a plus sign, exponents, empty text and a lone minus or
    // point are all refused by both calls.
    for (const wchar_t* bad : {L"abc", L"1,000", L" 1", L"+1", L"1e5", L"", L"-", L".", L"1.2.3", L"--1"}) {
        SetLastError(0);
        EXPECT_EQ(GetNumberFormatW(0x0409, 0, bad, nullptr, out, 32), 0) << bad;
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER)) << bad;
        EXPECT_EQ(GetCurrencyFormatW(0x0409, 0, bad, nullptr, out, 32), 0) << bad;
    }
    wchar_t dot[] = L".", comma[] = L",";
    // A negative order of 5 lies outside the 0 to 4 that numbers allow, so the call fails.
    NUMBERFMTW wrongOrder{2, 1, 3, dot, comma, 5};
    EXPECT_EQ(GetNumberFormatW(0x0409, 0, L"1", &wrongOrder, out, 32), 0);
    NUMBERFMTW good{2, 1, 3, dot, comma, 1};
    SetLastError(0);
    EXPECT_EQ(GetNumberFormatW(0x0409, LOCALE_NOUSEROVERRIDE, L"1", &good, out, 32), 0);  // flags only without a format
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_FLAGS));
    EXPECT_EQ(GetNumberFormatW(0x0409, 0, L"1234", nullptr, nullptr, 0), 9);  // "1,234.00" and the terminator
    // Eight characters hold "1,234.00" but not its terminator, so the call fails rather than
    // cutting the text short.
    EXPECT_EQ(GetNumberFormatW(0x0409, 0, L"1234", nullptr, out, 8), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
}

}  // namespace

/*
 * Checks the runtime's conversions between numbers and text, row by row against expected results.
 * Integers are written in several radixes and widths, with the minus sign only in radix 10. Text
 * is parsed past leading blanks, signs, trailing junk and out-of-range values. _fcvt yields a bare
 * digit string with the decimal point position and the sign returned apart, and _gcvt yields a
 * general form limited to a number of significant digits.
 */
#include <platform/numconv.h>

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace {

TEST(NumberConversionTest, IntegersToText) {
    // 70 characters are enough for the longest result in the table, including sign and terminator.
    wchar_t buffer[70];
    struct Case {
        std::wstring actual;
        const wchar_t* expected;
    };
    // Every call writes into the same buffer, but each result is copied into its row's
    // std::wstring as that row is built, so later calls cannot change earlier rows.
    const Case cases[] = {
        {_itow(-1234, buffer, 10), L"-1234"},
        {_itow(0, buffer, 10), L"0"},
        {_itow(-1, buffer, 16), L"ffffffff"},  // the sign only in radix 10
        {_itow(255, buffer, 2), L"11111111"},
        {_itow(35, buffer, 36), L"z"},
        {_itow(5, buffer, 1), L""},
        {_ltow(INT_MIN, buffer, 10), L"-2147483648"},
        {_ultow(4294967295u, buffer, 10), L"4294967295"},
        {_i64tow(-9223372036854775807LL - 1, buffer, 10), L"-9223372036854775808"},
        {_i64tow(-1, buffer, 16), L"ffffffffffffffff"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.actual, c.expected);
}

TEST(NumberConversionTest, TextToIntegers) {
    struct Case {
        const wchar_t* text;
        long expected;
    };
    const Case cases[] = {
        {L"42", 42},       {L"  -17abc", -17}, {L"+8", 8},       {L"\t\n 3", 3},
        {L"abc", 0},       {L"", 0},           {L"- 5", 0},      {L"99999999999", INT_MAX},
        {L"-99999999999", INT_MIN},            {L"2147483647", INT_MAX},
    };
    // Both parsers are held to one table, so _wtol saturates at the 32-bit limits just as _wtoi
    // does: "99999999999" gives INT_MAX. A blank between sign and digits, as in "- 5", stops
    // parsing and gives 0.
    for (const Case& c : cases) {
        EXPECT_EQ(_wtol(c.text), c.expected) << c.text;
        EXPECT_EQ(_wtoi(c.text), c.expected) << c.text;
    }
}

TEST(NumberConversionTest, FixedPointDigits) {
    struct Case {
        double value;
        int places;
        const char* digits;
        int point;
        int sign;
    };
    // The digits carry no decimal point. For 1234.5 with 2 places the string is "123450", and
    // point 4 puts the decimal point after "1234". For 0.05 the point is -1, meaning one zero
    // stands between the decimal point and "5".
    const Case cases[] = {
        {1234.5, 2, "123450", 4, 0},
        {0.05, 2, "5", -1, 0},
        {-7.5, 2, "750", 1, 1},
        {1234.4, 0, "1234", 4, 0},
        {0.0, 2, "00", 0, 0},
        {0.001, 2, "00", 0, 0},     // rounds to zero
        {0.996, 2, "100", 1, 0},    // rounding carries into a new digit
        {2.675, 2, "267", 1, 0},    // 2.675 is 2.67499999... in binary
        {1e20, 1, "1000000000000000000000", 21, 0},
        {3.1415926535, 7, "31415927", 1, 0},
        {12.0, -3, "12", 2, 0},
    };
    for (const Case& c : cases) {
        // Both outputs start at 99, so a call that leaves either one unset fails its check.
        int point = 99, sign = 99;
        EXPECT_STREQ(_fcvt(c.value, c.places, &point, &sign), c.digits) << c.value;
        EXPECT_EQ(point, c.point) << c.value;
        EXPECT_EQ(sign, c.sign) << c.value;
    }
}

TEST(NumberConversionTest, GeneralForm) {
    char buffer[32];
    // With 3 significant digits 1.5e41 needs an exponent, while -123.456 keeps plain form and
    // rounds to 5 digits, giving -123.46.
    EXPECT_STREQ(_gcvt(1.5e41, 3, buffer), "1.5e+41");
    EXPECT_STREQ(_gcvt(-123.456, 5, buffer), "-123.46");
    EXPECT_STREQ(_gcvt(2.0, 0, buffer), "2");
}

}  // namespace

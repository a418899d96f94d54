/*
 * Checks wvsprintfW, wsprintfW and _snwprintf for integer, string, character, floating-point,
 * pointer and %n conversions. The Format helper forwards its arguments to wvsprintfW through a
 * 1024-character buffer and also checks that the returned count equals the text's length, so every
 * table row tests both the text and the count. The last two tests cover wsprintfW's cut at 1023
 * characters and the rule that _snwprintf never writes past its count.
 */
#include <platform/wprintf.h>

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <limits>
#include <string>

namespace {

std::wstring Format(const wchar_t* format, ...) {
    wchar_t buffer[1024];
    va_list args;
    va_start(args, format);
    int n = wvsprintfW(buffer, format, args);
    va_end(args);
    EXPECT_EQ(static_cast<std::size_t>(n), std::wcslen(buffer));
    return buffer;
}

struct Case {
    std::wstring actual;
    const wchar_t* expected;
};

TEST(WprintfTest, IntegerConversions) {
    // Worked from the rows: %.3d pads 7 to "007", %08.3d drops the 0 flag once a precision is
    // given, and %.0d of 0 prints nothing. %hd of 70000 keeps the low 16 bits, 70000 - 65536 =
    // 4464, and a negative * width such as -4 left-aligns.
    const Case cases[] = {
        {Format(L"%d|%i|%u", -42, 7, 3000000000u), L"-42|7|3000000000"},
        {Format(L"%x|%X|%o", 0xBEEFu, 0xBEEFu, 8u), L"beef|BEEF|10"},
        {Format(L"%#x|%#X|%#o|%#x", 255u, 255u, 8u, 0u), L"0xff|0XFF|010|0"},
        {Format(L"%5d|%-5d|%05d|%+d|% d", 42, 42, -42, 42, 42), L"   42|42   |-0042|+42| 42"},
        {Format(L"%.3d|%8.3d|%08.3d|%.0d", 7, -7, 7, 0), L"007|    -007|     007|"},
        {Format(L"%*d|%-*d|%.*d", 4, 1, 3, 2, 3, 5), L"   1|2  |005"},
        {Format(L"%*d", -4, 9), L"9   "},
        // "l" is 32 bits, as on the device: a 64-bit long argument is read as its low half.
        {Format(L"%ld|%lu|%lx", static_cast<std::int32_t>(-5), 4000000000u, 0xABCDu), L"-5|4000000000|abcd"},
        {Format(L"%lld|%I64d|%I64u|%llx", -9000000000LL, 9000000000LL, 18446744073709551615ULL, 0x123456789ULL),
         L"-9000000000|9000000000|18446744073709551615|123456789"},
        {Format(L"%hd|%hu|%hx", 70000, 70000, 0x12345), L"4464|4464|2345"},
        {Format(L"%d|%d", INT_MIN, INT_MAX), L"-2147483648|2147483647"},
        {Format(L"%I32d|%Id", -1, static_cast<std::intptr_t>(-2)), L"-1|-2"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.actual, c.expected);
}

TEST(WprintfTest, StringsAndCharactersAreWideUnlessMarkedNarrow) {
    // %s and %c take wide arguments, while %S, %hs, %C and %hc take narrow ones. Null strings
    // print as "(null)", and an unknown conversion such as %q prints just its letter.
    const Case cases[] = {
        {Format(L"[%s]", L"K\u00f6ln \u20ac"), L"[K\u00f6ln \u20ac]"},
        {Format(L"[%ls|%ws]", L"a", L"b"), L"[a|b]"},
        {Format(L"[%S|%hs]", "narrow", "x\x80y"), L"[narrow|x\u20acy]"},  // ANSI code page
        {Format(L"[%6s|%-6s|%.2s|%6.2s]", L"abc", L"abc", L"abc", L"abc"), L"[   abc|abc   |ab|    ab]"},
        {Format(L"[%.1S]", "xyz"), L"[x]"},
        {Format(L"[%s|%S]", static_cast<const wchar_t*>(nullptr), static_cast<const char*>(nullptr)), L"[(null)|(null)]"},
        {Format(L"[%c|%3c|%-3c|%C|%hc|%lc]", L'\u00e9', L'a', L'b', 'c', '\x80', L'\u20ac'), L"[\u00e9|  a|b  |c|\u20ac|\u20ac]"},
        {Format(L"100%% %q"), L"100% q"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.actual, c.expected);
}

TEST(WprintfTest, FloatingPointInTheCLocale) {
    const double kInf = std::numeric_limits<double>::infinity();
    // Rounding follows the stored binary value, so 2.675 gives 2.67. %g switches to exponent form
    // at 1e+06 and at 1e-05, infinities print as inf and -inf, and %F writes NaN in capitals,
    // padded to width 5.
    const Case cases[] = {
        {Format(L"%f|%.2f|%0.2f|%.4f|%.2f", 1.5, 2.675, 0.005, -2.0, 1234.565), L"1.500000|2.67|0.01|-2.0000|1234.57"},
        {Format(L"%.0f|%#.0f|%.2f|%.2f", 2.5, 3.0, -0.001, 1e15), L"2|3.|-0.00|1000000000000000.00"},
        {Format(L"%8.2f|%-8.2f|%08.2f|%+.1f|% .1f", 3.14159, 3.14159, -3.14159, 1.0, 1.0),
         L"    3.14|3.14    |-0003.14|+1.0| 1.0"},
        {Format(L"%e|%.2E|%.0e", 12345.678, 0.000123, 5.0), L"1.234568e+04|1.23E-04|5e+00"},
        {Format(L"%g|%g|%g|%g|%G", 100000.0, 1000000.0, 0.0001, 0.00001, 1e-10), L"100000|1e+06|0.0001|1e-05|1E-10"},
        {Format(L"%.3g|%#.3g|%g|%.0g", 3.14159, 1.0, 0.0, 123.0), L"3.14|1.00|0|1e+02"},
        {Format(L"%f|%f|%5.1F", kInf, -kInf, std::numeric_limits<double>::quiet_NaN()), L"inf|-inf|  NAN"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.actual, c.expected);
}

TEST(WprintfTest, PointerAndPercentN) {
    int target = 7;
    // %p prints 16 upper-case hex digits with leading zeros.
    EXPECT_EQ(Format(L"%p", reinterpret_cast<void*>(0xABCDu)), L"000000000000ABCD");
    // %n must not write anywhere; its argument is consumed so the rest lines up.
    EXPECT_EQ(Format(L"ab%nc%d", &target, 5), L"abc5");
    EXPECT_EQ(target, 7);
}

TEST(WprintfTest, WsprintfCutsAt1023Characters) {
    std::wstring big(2000, L'x');
    wchar_t buffer[1100];
    std::fill(std::begin(buffer), std::end(buffer), L'#');
    // The text is cut to 1023 characters plus a terminator, so 1024 slots are written and
    // buffer[1024] keeps its '#' fill.
    EXPECT_EQ(wsprintfW(buffer, L"%s", big.c_str()), 1023);
    EXPECT_EQ(buffer[1023], L'\0');
    EXPECT_EQ(buffer[1024], L'#');
    EXPECT_EQ(wsprintfW(buffer, L"%d-%s", 12, L"ab"), 5);
    EXPECT_STREQ(buffer, L"12-ab");
}

TEST(WprintfTest, SizedFormNeverWritesPastItsCount) {
    struct Row {
        std::size_t count;
        int result;
        const wchar_t* stored;  // the first min(count, 5) characters
        bool terminated;
    };
    const Row rows[] = {
        {10, 5, L"hello", true},
        {6, 5, L"hello", true},
        {5, 5, L"hello", false},  // exactly full: no terminator
        {3, -1, L"hel", false},   // too small: cut, no terminator, -1
        {0, -1, L"", false},
    };
    for (const Row& row : rows) {
        wchar_t buffer[16];
        std::fill(std::begin(buffer), std::end(buffer), L'#');
        EXPECT_EQ(_snwprintf(buffer, row.count, L"%s", L"hello"), row.result) << row.count;
        std::size_t n = std::wcslen(row.stored);
        EXPECT_EQ(std::wstring(buffer, n), row.stored);
        EXPECT_EQ(buffer[n], row.terminated ? L'\0' : L'#') << row.count;
        // Every slot after the stored text, and after its terminator if one was written, must keep
        // its '#' fill.
        for (std::size_t i = n + 1; i < 16; ++i) EXPECT_EQ(buffer[i], L'#');
    }
    // A null buffer with count 0 writes nothing and returns the full length: "10+200" is 6
    // characters.
    EXPECT_EQ(_snwprintf(nullptr, 0, L"%d+%d", 10, 200), 6);
}

}  // namespace

/*
 * Tests the platform's MultiByteToWideChar and WideCharToMultiByte for the ANSI code page, which
 * matches Windows-1252, and for UTF-8. The Widen and Narrow helpers call each function twice,
 * first with no buffer to learn the size and then to convert. The tests check how characters map
 * both ways, replacement and default characters, invalid UTF-8, the counts returned for explicit
 * and −1 lengths, and the errors for bad arguments and short buffers.
 */
#include <platform/codepage.h>
#include <platform/errors.h>

#include <gtest/gtest.h>

#include <string>

namespace {

std::wstring Widen(UINT codePage, const std::string& bytes, DWORD flags = 0) {
    // The first call, with no buffer, returns the number of UTF-16 units needed; the second must
    // write exactly that many. A result of 0 leaves an empty string.
    int n = MultiByteToWideChar(codePage, flags, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
    std::wstring out(n, L'\0');
    if (n > 0) {
        EXPECT_EQ(MultiByteToWideChar(codePage, flags, bytes.data(), static_cast<int>(bytes.size()), out.data(), n), n);
    }
    return out;
}

std::string Narrow(UINT codePage, const std::wstring& text, BOOL* usedDefault = nullptr) {
    // usedDefault is passed on both calls, so it ends up reporting the second conversion.
    int n = WideCharToMultiByte(codePage, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, usedDefault);
    std::string out(n, '\0');
    if (n > 0) {
        EXPECT_EQ(WideCharToMultiByte(codePage, 0, text.data(), static_cast<int>(text.size()), out.data(), n, nullptr, usedDefault), n);
    }
    return out;
}

TEST(CodePageTest, AnsiIsWindows1252) {
    EXPECT_EQ(Widen(CP_ACP, "Caf\xe9 \x80\x85\x99\x9f"), L"Caf\u00e9 \u20ac\u2026\u2122\u0178");
    // Bytes that Windows-1252 leaves unassigned map to the control characters with the same
    // values.
    EXPECT_EQ(Widen(CP_ACP, "\x81\x8d\x8f\x90\x9d"), L"\u0081\u008d\u008f\u0090\u009d");  // undefined bytes
    EXPECT_EQ(Widen(1252, "\xff"), L"\u00ff");

    BOOL used = FALSE;
    EXPECT_EQ(Narrow(CP_ACP, L"\u20ac5 \u00e9\u2013", &used), "\x80" "5 \xe9\x96");
    EXPECT_FALSE(used);
    // U+0080 has no byte here because 0x80 holds the euro sign, so it is replaced like the other
    // two.
    EXPECT_EQ(Narrow(CP_ACP, L"\u0100\u4e2d\u0080x", &used), "???x");  // nothing to map to
    EXPECT_TRUE(used);

    char out[4];
    // A caller-given default character replaces the usual "?".
    EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, L"\u4e2d", 1, out, 4, "#", nullptr), 1);
    EXPECT_EQ(out[0], '#');
}

TEST(CodePageTest, EveryAnsiByteSurvivesARoundTrip) {
    std::string all;
    // Starts at 1 and covers every other byte. Because unassigned bytes map to same-valued
    // characters, the whole string must come back unchanged with no default used.
    for (int b = 1; b < 256; ++b) all.push_back(static_cast<char>(b));
    BOOL used = TRUE;
    EXPECT_EQ(Narrow(CP_ACP, Widen(CP_ACP, all), &used), all);
    EXPECT_FALSE(used);
}

TEST(CodePageTest, Utf8) {
    EXPECT_EQ(Widen(CP_UTF8, "K\xc3\xb6ln \xe2\x82\xac \xf0\x9f\x98\x80"), L"K\u00f6ln \u20ac \U0001F600");
    EXPECT_EQ(Narrow(CP_UTF8, L"\u00e9\U0001F600"), "\xc3\xa9\xf0\x9f\x98\x80");
    // Without MB_ERR_INVALID_CHARS, an invalid byte becomes U+FFFD and the bytes around it are
    // kept.
    EXPECT_EQ(Widen(CP_UTF8, "a\xff" "b"), L"a\uFFFDb");
    // An encoded U+FFFD is valid input; a damaged sequence is refused when asked to.
    EXPECT_EQ(Widen(CP_UTF8, "\xef\xbf\xbd", MB_ERR_INVALID_CHARS), L"\uFFFD");
    wchar_t out[8];
    // A cut sequence, U+FFFD written in too many bytes, an encoded surrogate.
    for (const std::string damaged : {"a\xc3", "\xf0\x8f\xbf\xbd", "\xed\xa0\x80"}) {
        SetLastError(0);
        EXPECT_EQ(MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, damaged.data(), static_cast<int>(damaged.size()),
                                      out, 8),
                  0);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_UNICODE_TRANSLATION));
    }
    // The size asked for is the characters, not the bytes.
    EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, "K\xc3\xb6ln \xf0\x9f\x98\x80", 10, nullptr, 0), 6);
    // 'K', 'l' and 'n' take one byte each and 'ö' takes two: 5 bytes.
    EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, L"K\u00f6ln", 4, nullptr, 0, nullptr, nullptr), 5);
}

TEST(CodePageTest, CountsAndErrors) {
    wchar_t wide[8];
    // -1 converts the terminator too and counts it.
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, MB_PRECOMPOSED, "abc", -1, wide, 8), 4);
    // Four units are written, so the buffer is terminated.
    EXPECT_STREQ(wide, L"abc");
    char narrow[8];
    // 'é' gives two bytes plus the terminator: 3.
    EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, L"\u00e9", -1, narrow, 8, nullptr, nullptr), 3);
    EXPECT_STREQ(narrow, "\xc3\xa9");

    struct Failure {
        int (*call)();
        DWORD error;
    };
    // Each call must return 0 and set the matching error. The first call returns −1 if it touched
    // its buffer, so a partial write also fails the check.
    const Failure failures[] = {
        {[] { wchar_t w[3] = {L'#'}; int r = MultiByteToWideChar(CP_ACP, 0, "abcdef", 6, w, 3);
              return w[0] == L'#' ? r : -1; },  // a short buffer receives nothing
         ERROR_INSUFFICIENT_BUFFER},
        {[] { wchar_t w[8]; return MultiByteToWideChar(CP_ACP, 0, "abc", 0, w, 8); }, ERROR_INVALID_PARAMETER},
        {[] { wchar_t w[8]; return MultiByteToWideChar(CP_ACP, 0, nullptr, 3, w, 8); }, ERROR_INVALID_PARAMETER},
        {[] { wchar_t w[8]; return MultiByteToWideChar(437, 0, "abc", 3, w, 8); }, ERROR_INVALID_PARAMETER},
        {[] { wchar_t w[8]; return MultiByteToWideChar(CP_ACP, 0x40, "abc", 3, w, 8); }, ERROR_INVALID_FLAGS},
        {[] { char b[8]; return WideCharToMultiByte(CP_UTF8, 0, L"a", 1, b, 8, "?", nullptr); }, ERROR_INVALID_PARAMETER},
        {[] { char b[2]; return WideCharToMultiByte(CP_ACP, 0, L"abcd", 4, b, 2, nullptr, nullptr); },
         ERROR_INSUFFICIENT_BUFFER},
    };
    for (const Failure& f : failures) {
        SetLastError(0);
        EXPECT_EQ(f.call(), 0);
        EXPECT_EQ(GetLastError(), f.error);
    }
}

}  // namespace

/*
 * Checks the conversions between wide strings, UTF-16 little-endian bytes and UTF-8, including a
 * character outside the Basic Multilingual Plane, and how damaged input is replaced rather than
 * rejected.
 */
#include <platform/utf16.h>

#include <gtest/gtest.h>

namespace {

TEST(Utf16Test, RoundTripsThroughLittleEndianBytes) {
    std::wstring text = L"A\u00e9\u20ac\U0001F600";
    std::string bytes = platform::ToUtf16LE(text);
    // Ten bytes: one code unit each for the first three characters and a surrogate pair for
    // U+1F600, that is 3 + 2 = 5 units of 2 bytes.
    ASSERT_EQ(bytes.size(), 10u);
    EXPECT_EQ(bytes.substr(0, 2), std::string("A\0", 2));
    EXPECT_EQ(static_cast<unsigned char>(bytes[4]), 0xAC);  // U+20AC, low byte first
    EXPECT_EQ(static_cast<unsigned char>(bytes[5]), 0x20);
    EXPECT_EQ(platform::FromUtf16LE(bytes), text);
    // Counts code units, not characters, so the surrogate pair counts twice: 1 + 1 + 1 + 2 = 5.
    EXPECT_EQ(platform::Utf16Length(text), 5u);
}

TEST(Utf16Test, DamagedInputBecomesReplacementCharacters) {
    const unsigned char loneHigh[] = {0x00, 0xD8, 0x41, 0x00, 0x42};  // lone surrogate, 'A', odd byte
    // Only the lone surrogate becomes U+FFFD; the odd trailing byte is dropped without a
    // replacement character.
    EXPECT_EQ(platform::FromUtf16LE(loneHigh, sizeof loneHigh), L"\uFFFDA");
    EXPECT_EQ(platform::FromUtf8("a\xC3"), L"a\uFFFD");
    EXPECT_EQ(platform::FromUtf8("\xE2\x82\xAC"), L"\u20AC");
    // A lone surrogate has no UTF-8 form, so the encoder writes the replacement character instead.
    EXPECT_EQ(platform::ToUtf8(std::wstring(1, static_cast<wchar_t>(0xD800))), "\xEF\xBF\xBD");
}

}  // namespace

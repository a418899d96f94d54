// The clipboard of the headless display: one text, read in either format, owned by the clipboard.
#include <platform/clipboard.h>
#include <platform/errors.h>
#include <platform/runtime.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Copies the bytes into a zero-initialised LocalAlloc block, the kind SetClipboardData takes; a
// stack array is refused in the next test.
HLOCAL Block(const void* bytes, std::size_t size) {
    HLOCAL block = LocalAlloc(LPTR, size);
    std::memcpy(block, bytes, size);
    return block;
}

TEST(Clipboard, TextSetInOneFormatReadsInTheOther) {
    ASSERT_TRUE(OpenClipboard(nullptr));
    ASSERT_TRUE(EmptyClipboard());
    const wchar_t wide[] = L"Caf\u00e9 \u20ac5";
    HLOCAL block = Block(wide, sizeof wide);
    EXPECT_EQ(SetClipboardData(CF_UNICODETEXT, block), block);
    EXPECT_EQ(GetClipboardData(CF_UNICODETEXT), block) << "the block given is the block read";
    // The same text read as CF_TEXT comes back converted to the single-byte string the test spells
    // out.
    auto ansi = static_cast<const char*>(GetClipboardData(CF_TEXT));
    ASSERT_TRUE(ansi);
    EXPECT_STREQ(ansi, "Caf\xe9 \x80" "5");
    EXPECT_TRUE(CloseClipboard());

    ASSERT_TRUE(OpenClipboard(nullptr));
    const char bytes[] = "plain \xe9";
    SetClipboardData(CF_TEXT, Block(bytes, sizeof bytes));
    EXPECT_EQ(std::wstring(static_cast<const wchar_t*>(GetClipboardData(CF_UNICODETEXT))), L"plain \u00e9");
    CloseClipboard();
    // Availability is asked with the clipboard closed: once either text format was set, both count
    // as present, while format 2 does not.
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_UNICODETEXT));
    EXPECT_FALSE(IsClipboardFormatAvailable(2));

    ASSERT_TRUE(OpenClipboard(nullptr));
    // Emptying drops the text in every format, so reads give null and availability turns false.
    EmptyClipboard();
    EXPECT_EQ(GetClipboardData(CF_UNICODETEXT), nullptr);
    CloseClipboard();
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_UNICODETEXT));
}

// Every change needs the clipboard open, and a second open fails while it is held. Only a
// LocalAlloc block in a text format is taken. Each refusal returns null and sets its own last
// error.
TEST(Clipboard, ChangesNeedItOpenAndABlockOfTheLayer) {
    const wchar_t text[] = L"x";
    HLOCAL block = Block(text, sizeof text);
    EXPECT_EQ(SetClipboardData(CF_UNICODETEXT, block), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLIPBOARD_NOT_OPEN));
    EXPECT_FALSE(EmptyClipboard());
    EXPECT_FALSE(CloseClipboard());

    ASSERT_TRUE(OpenClipboard(nullptr));
    EXPECT_FALSE(OpenClipboard(nullptr)) << "open already";
    wchar_t onTheStack[] = L"not a block";
    EXPECT_EQ(SetClipboardData(CF_UNICODETEXT, onTheStack), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    EXPECT_EQ(SetClipboardData(2, block), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    // A text without its terminator is read no further than its block, and what is handed out
    // again is terminated.
    HLOCAL unterminated = Block(L"abc", 3 * sizeof(wchar_t));
    // Three characters and no terminator: reading stops at the block's 3 * 2 = 6 bytes.
    ASSERT_EQ(SetClipboardData(CF_UNICODETEXT, unterminated), unterminated);
    EXPECT_EQ(std::wstring(static_cast<const wchar_t*>(GetClipboardData(CF_UNICODETEXT))), L"abc");
    EXPECT_STREQ(static_cast<const char*>(GetClipboardData(CF_TEXT)), "abc");
    CloseClipboard();
    // `block` was refused each time it was offered, so it is still the test's to free; the
    // accepted block is not freed here.
    LocalFree(block);
}

}  // namespace

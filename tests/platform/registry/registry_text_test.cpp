/*
 * Tests platform::RegQueryText and platform::RegSetTextValue over the registry calls. Reading
 * accepts only a REG_SZ value of at most the given number of characters, with or without a stored
 * terminator, and leaves the output text untouched when it refuses. Writing makes the key path as
 * needed and stores the text with its terminator, sized in UTF-16 bytes.
 */
#include <platform/errors.h>
#include <platform/registry.h>
#include <platform/registry_text.h>
#include <platform/utf16.h>

#include <gtest/gtest.h>

#include <string>

namespace {

// Texts of every length and shape the registry can hold are read whole and terminated, and
// anything else is refused.
TEST(RegistryTextTest, ReadsStoredTextsOfAnyShape) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, L"Software\\Test", 0, nullptr, 0, 0, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    // Source for the limit cases; only its first 260 or 261 characters are written.
    const std::wstring longText(300, L'a');
    const DWORD number = 7;
    // read is the expected return. text is the expected output, which stays "kept" whenever the
    // read is refused.
    struct Case {
        const char* what;
        DWORD type;
        const void* data;
        DWORD size;  // UTF-16 bytes for text
        bool read;
        std::wstring text;
    } cases[] = {
        {"plain", REG_SZ, L"\\Folder", 16, true, L"\\Folder"},
        {"without terminator", REG_SZ, L"\\Folder", 14, true, L"\\Folder"},
        {"empty", REG_SZ, L"", 2, true, L""},
        {"one character", REG_SZ, L"a", 4, true, L"a"},
        {"beyond the basic plane", REG_SZ, L"\\\U0001D11E\U0001D11E", 12, true, L"\\\U0001D11E\U0001D11E"},
        {"at the limit", REG_SZ, longText.c_str(), 260 * 2, true, longText.substr(0, 260)},
        {"over the limit", REG_SZ, longText.c_str(), 261 * 2, false, L"kept"},
        {"a number", REG_DWORD, &number, 4, false, L"kept"},
        {"expandable text", REG_EXPAND_SZ, L"\\Folder", 16, false, L"kept"},
    };
    // Every case overwrites the same value, so each read sees only that case's data.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(RegSetValueExW(key, L"Value", 0, c.type, static_cast<const BYTE*>(c.data), c.size), ERROR_SUCCESS);
        std::wstring text = L"kept";
        // Take the beyond-the-basic-plane case: 1 + 2 + 2 + 1 = 6 units make 12 bytes, and they
        // come back as 3 program characters. At the limit, 520 bytes are 260 unterminated units,
        // which is accepted; 261 units are one over 260 and refused.
        EXPECT_EQ(platform::RegQueryText(key, L"Value", 260, &text), c.read);
        EXPECT_EQ(text, c.text);
    }
    std::wstring text = L"kept";
    // A missing value returns false and keeps the output, just as a refused one does.
    EXPECT_FALSE(platform::RegQueryText(key, L"Missing", 260, &text));
    EXPECT_EQ(text, L"kept");
    RegCloseKey(key);
}

// A text is written with its terminator and sized in UTF-16 bytes, into a key made on the way.
TEST(RegistryTextTest, WritesATextSizedInUtf16Bytes) {
    // size is the expected stored size. For "Both" that is 4 + 1 units, so 10 bytes; for U+1D11E
    // it is 2 + 1 units, so 6 bytes.
    struct Case {
        const char* what;
        std::wstring text;
        DWORD size;
    } cases[] = {
        {"plain", L"Both", 10},
        {"empty", L"", 2},
        {"beyond the basic plane", L"\U0001D11E", 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The key "New\\Key" is made on the first write and reused by the later ones, each of
        // which replaces the value.
        ASSERT_EQ(platform::RegSetTextValue(HKEY_CLASSES_ROOT, L"New\\Key", L"Value", c.text), ERROR_SUCCESS);
        HKEY key = nullptr;
        ASSERT_EQ(RegOpenKeyExW(HKEY_CLASSES_ROOT, L"New\\Key", 0, KEY_READ, &key), ERROR_SUCCESS);
        DWORD type = 0, size = 0;
        EXPECT_EQ(RegQueryValueExW(key, L"Value", nullptr, &type, nullptr, &size), ERROR_SUCCESS);
        EXPECT_EQ(type, REG_SZ);
        EXPECT_EQ(size, c.size);
        std::wstring text;
        EXPECT_TRUE(platform::RegQueryText(key, L"Value", 260, &text));
        EXPECT_EQ(text, c.text);
        RegCloseKey(key);
    }
    // A handle that was never handed out is refused with ERROR_INVALID_HANDLE, here with a null
    // value name.
    EXPECT_EQ(platform::RegSetTextValue(reinterpret_cast<HKEY>(0x1234), L"Key", nullptr, L"x"), ERROR_INVALID_HANDLE);
}

}  // namespace

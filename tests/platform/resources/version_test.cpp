/*
 * Tests the version-information calls on the program's own executable. ReadVersionBlock sizes and
 * fetches the whole block, then VerQueryValueW looks up strings, fixed fields and translations in
 * it by backslash paths. The remaining tests cover files without version data, missing files,
 * buffers that are too small, and blocks that are not, or no longer fully, version information.
 */
#include <platform/errors.h>
#include <platform/host.h>
#include <platform/process.h>
#include <platform/resource.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// The program's own file, as the About box finds it.
std::wstring ProgramFile() {
    wchar_t path[MAX_PATH];
    // The module file name is the path that the version calls receive.
    EXPECT_GT(GetModuleFileNameW(nullptr, path, MAX_PATH), 0u);
    return path;
}

std::vector<BYTE> ReadVersionBlock(const std::wstring& file) {
    // The 7 is a marker: the size call must overwrite the handle with 0.
    DWORD handle = 7;
    DWORD size = GetFileVersionInfoSizeW(file.c_str(), &handle);
    EXPECT_EQ(handle, 0u);
    std::vector<BYTE> block(size);
    // A size of 0 means there is no block, so the empty vector is returned unfilled.
    if (size) {
        EXPECT_TRUE(GetFileVersionInfoW(file.c_str(), 0, size, block.data()));
    }
    return block;
}

std::wstring QueryText(const std::vector<BYTE>& block, const wchar_t* path) {
    LPVOID value = nullptr;
    UINT length = 0;
    if (!VerQueryValueW(block.data(), path, &value, &length)) return L"<none>";
    auto* text = static_cast<const wchar_t*>(value);
    // The reported length includes the terminator, so the text is taken without its last unit.
    EXPECT_EQ(text[length - 1], L'\0') << "length counts the terminator";
    return std::wstring(text, length - 1);
}

TEST(VersionInfoTest, ProgramFileVersionReadsAsWideText) {
    std::vector<BYTE> block = ReadVersionBlock(ProgramFile());
    ASSERT_FALSE(block.empty());
    // 040904b0 is language 0x0409 with code page 0x04b0, which is 1200, as the Translation value
    // confirms.
    EXPECT_EQ(QueryText(block, L"\\StringFileInfo\\040904b0\\FileVersion"), L"1, 2, 3, 4");
    // Both the path keys and the hex block name are matched without regard to case.
    EXPECT_EQ(QueryText(block, L"\\stringfileinfo\\040904B0\\productname"), L"Fixture \u00fc");
    EXPECT_EQ(QueryText(block, L"\\StringFileInfo\\040904b0\\CompanyName"), L"<none>");
    EXPECT_EQ(QueryText(block, L"\\StringFileInfo\\040704b0\\FileVersion"), L"<none>");
    // An absent key, an unlisted language and a trailing backslash each make the query fail.
    EXPECT_EQ(QueryText(block, L"\\StringFileInfo\\040904b0\\FileVersion\\"), L"<none>");
}

TEST(VersionInfoTest, FixedInfoAndTranslations) {
    std::vector<BYTE> block = ReadVersionBlock(ProgramFile());
    LPVOID value = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueW(block.data(), L"\\", &value, &length));
    // The root path gives the fixed structure and exactly its size.
    ASSERT_EQ(length, sizeof(VS_FIXEDFILEINFO));
    auto* fixed = static_cast<const VS_FIXEDFILEINFO*>(value);
    EXPECT_EQ(fixed->dwSignature, 0xFEEF04BDu);
    // Each version is split into high and low words: 0x00010002 and 0x00030004 read as 1, 2, 3, 4,
    // matching the FileVersion string.
    EXPECT_EQ(fixed->dwFileVersionMS, 0x00010002u);
    EXPECT_EQ(fixed->dwFileVersionLS, 0x00030004u);
    EXPECT_EQ(fixed->dwProductVersionMS, 0x00050006u);
    EXPECT_EQ(fixed->dwProductVersionLS, 0x00070008u);
    ASSERT_TRUE(VerQueryValueW(block.data(), L"\\VarFileInfo\\Translation", &value, &length));
    ASSERT_EQ(length, 4u);
    EXPECT_EQ(static_cast<const WORD*>(value)[0], 0x0409);
    EXPECT_EQ(static_cast<const WORD*>(value)[1], 1200);
}

TEST(VersionInfoTest, OtherFilesHaveNoVersion) {
    // notes.txt is created so that an existing file without version data can be told apart from a
    // missing one by the error code.
    std::filesystem::create_directories(platform::DeviceFolder() / "My Documents");
    std::ofstream(platform::DeviceFolder() / "My Documents" / "notes.txt") << "text";
    struct Case {
        const wchar_t* file;
        DWORD error;
    } cases[] = {
        {L"\\My Documents\\notes.txt", ERROR_RESOURCE_DATA_NOT_FOUND},
        {L"\\My Documents\\missing.exe", ERROR_FILE_NOT_FOUND},
        {L"\\Windows\\..\\Program Files\\Orvik Pursa\\x.exe", ERROR_FILE_NOT_FOUND},
    };
    for (const Case& c : cases) {
        SetLastError(0);
        EXPECT_EQ(GetFileVersionInfoSizeW(c.file, nullptr), 0u) << c.file;
        EXPECT_EQ(GetLastError(), c.error) << c.file;
        BYTE block[64];
        EXPECT_FALSE(GetFileVersionInfoW(c.file, 0, sizeof block, block));
    }
}

TEST(VersionInfoTest, ShortBufferIsRefusedUntouched) {
    DWORD size = GetFileVersionInfoSizeW(ProgramFile().c_str(), nullptr);
    ASSERT_GT(size, 16u);
    // The 0xAB filling lets the test prove that a refused call writes nothing.
    std::vector<BYTE> block(size, 0xAB);
    SetLastError(0);
    EXPECT_FALSE(GetFileVersionInfoW(ProgramFile().c_str(), 0, size - 1, block.data()));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
    EXPECT_EQ(block, std::vector<BYTE>(size, 0xAB));
}

TEST(VersionInfoTest, QueryRefusesBlocksThatAreNotVersionInfo) {
    std::vector<BYTE> block = ReadVersionBlock(ProgramFile());
    LPVOID value;
    UINT length;
    // A block of zeros has none of the version layout, so even the root query fails.
    std::vector<BYTE> other(block.size(), 0);
    EXPECT_FALSE(VerQueryValueW(other.data(), L"\\", &value, &length));
    // A block whose recorded size was cut keeps queries inside it.
    block[4] = 16;
    // Sets the four bytes at offset 4 to the little-endian value 16, so a query that reached the
    // FileVersion string would have to read past that bound.
    block[5] = block[6] = block[7] = 0;
    EXPECT_FALSE(VerQueryValueW(block.data(), L"\\StringFileInfo\\040904b0\\FileVersion", &value, &length));
}

}  // namespace

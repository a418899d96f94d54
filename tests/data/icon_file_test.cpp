// Reading an icon picture file for an account or category: the whole file, or nothing at all
// when it is missing, empty or too large, leaving the icon held before.
#include "data/data_test.h"

#include <data/IconBuffer.h>

#include <platform/host.h>

#include <fstream>
#include <string>

namespace {

class IconFileTest : public DataTest {
protected:
    // Writes `bytes` into "\My Documents\<name>" and returns the device path.
    static std::wstring WriteFile(const char* name, const std::string& bytes) {
        const auto folder = platform::DeviceFolder() / "My Documents";
        std::filesystem::create_directories(folder);
        std::ofstream(folder / name, std::ios::binary) << bytes;
        return L"\\My Documents\\" + std::wstring(name, name + strlen(name));
    }
};

TEST_F(IconFileTest, AFileThatCannotBeReadWholeLeavesTheIconAsItWas) {
    struct Case {
        const char* what;
        std::wstring path;
    };
    const Case cases[] = {
        {"missing", L"\\My Documents\\none.gif"},
        {"empty", WriteFile("empty.gif", "")},
        {"too large", WriteFile("large.gif", std::string(kMaxIconFileSize + 1, 'x'))},
        {"a folder", L"\\My Documents"},
    };
    BYTE* data = DuplicateIcon(reinterpret_cast<const BYTE*>("GIF89a"), 6);
    DWORD size = 6;
    for (const Case& c : cases) {
        EXPECT_FALSE(ReadIconFile(c.path.c_str(), data, size)) << c.what;
        ASSERT_EQ(size, 6u) << c.what;
        EXPECT_EQ(std::string(reinterpret_cast<char*>(data), 6), "GIF89a") << c.what;
    }
    ReleaseIcon(data, size);
}

TEST_F(IconFileTest, AReadableFileReplacesTheIconByItsBytesUpToTheLimit) {
    const std::string picture = "BM" + std::string(kMaxIconFileSize - 2, '\x7f');
    const std::wstring path = WriteFile("icon.bmp", picture);
    BYTE* data = DuplicateIcon(reinterpret_cast<const BYTE*>("old"), 3);
    DWORD size = 3;
    ASSERT_TRUE(ReadIconFile(path.c_str(), data, size));
    ASSERT_EQ(size, kMaxIconFileSize);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(data), size), picture);
    ReleaseIcon(data, size);
}

}  // namespace

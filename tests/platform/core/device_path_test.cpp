/*
 * Checks that ResolveDevicePath maps a backslash device path onto the host folder from
 * platform::DeviceFolder, matching each existing component without regard to case, and that
 * DevicePathOf maps host paths back. The fixture builds a small tree before every test, and each
 * test reads the error, exists, isDirectory and host fields of the result.
 */
#include "core/device_folder.h"

#include <platform/errors.h>
#include <platform/host.h>

#include <gtest/gtest.h>

#include <fstream>

namespace fs = std::filesystem;
using platform::core::ResolveDevicePath;

namespace {

class DevicePathTest : public ::testing::Test {
protected:
    // Uses mixed-case names on disk so that lower- or upper-case lookups can only succeed by a
    // case-insensitive match. The ofstream temporary closes at the end of its statement, so
    // Budget.QIF holds its one byte before any test runs.
    void SetUp() override {
        root = platform::DeviceFolder();
        fs::create_directories(root / "My Documents" / "Reports");
        std::ofstream(root / "My Documents" / "Budget.QIF") << "x";
    }
    fs::path root;
};

TEST_F(DevicePathTest, ComponentsMatchWithoutRegardToCase) {
    // Both components are spelled in lower case, and the host path must come back with the
    // spelling on disk.
    auto r = ResolveDevicePath(L"\\my documents\\budget.qif");
    ASSERT_EQ(r.error, 0u);
    EXPECT_TRUE(r.exists);
    EXPECT_FALSE(r.isDirectory);
    EXPECT_EQ(r.host, root / "My Documents" / "Budget.QIF");
}

TEST_F(DevicePathTest, MissingLastComponentKeepsItsSpelling) {
    // The directory is found whatever its case, but the missing file is appended as given, with
    // error 0 and exists false, so it names a file that can still be created.
    auto r = ResolveDevicePath(L"\\MY DOCUMENTS\\New File.txt");
    ASSERT_EQ(r.error, 0u);
    EXPECT_FALSE(r.exists);
    EXPECT_EQ(r.host, root / "My Documents" / "New File.txt");
}

TEST_F(DevicePathTest, RefusesWhatWouldLeaveTheDevice) {
    // Points a link inside the device at a folder outside it; both naming the link and going
    // through it must be refused.
    fs::create_symlink("/etc", root / "My Documents" / "link");
    struct Case {
        const wchar_t* path;
        DWORD error;
    } cases[] = {
        {L"\\..\\etc\\passwd", ERROR_ACCESS_DENIED},
        {L"\\My Documents\\..\\..\\x", ERROR_ACCESS_DENIED},
        {L"/My Documents/../../x", ERROR_ACCESS_DENIED},
        {L"\\My Documents\\link\\passwd", ERROR_ACCESS_DENIED},
        {L"\\My Documents\\link", ERROR_ACCESS_DENIED},
        {L"\\Nowhere\\x.txt", ERROR_PATH_NOT_FOUND},
        {L"\\My Documents\\Budget.QIF\\x", ERROR_PATH_NOT_FOUND},
        {L"\\My Documents\\a?b", ERROR_INVALID_NAME},
    };
    // ".." above the root, with either slash, and the link give ERROR_ACCESS_DENIED; a missing
    // directory or a file used as one gives ERROR_PATH_NOT_FOUND; a '?' gives ERROR_INVALID_NAME.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.path)));
        EXPECT_EQ(ResolveDevicePath(c.path).error, c.error);
    }
}

TEST_F(DevicePathTest, ProgramFolderAppearsUnderProgramFiles) {
    // The program folder must appear under "\Program Files" and match case-insensitively like any
    // other component.
    std::ofstream(platform::ProgramFolder() / "English.lang") << "x";
    auto r = ResolveDevicePath(L"\\Program Files\\ORVIK PURSA\\english.LANG");
    ASSERT_EQ(r.error, 0u);
    EXPECT_EQ(r.host, platform::ProgramFolder() / "English.lang");
    // The reverse mapping gives the device's own spelling, not the caller's, and a host path
    // outside both folders gives an empty string.
    EXPECT_EQ(platform::core::DevicePathOf(r.host), L"\\Program Files\\Orvik Pursa\\English.lang");
    EXPECT_EQ(platform::core::DevicePathOf(root / "My Documents" / "a.qif"), L"\\My Documents\\a.qif");
    EXPECT_EQ(platform::core::DevicePathOf("/etc/passwd"), L"");
}

}  // namespace

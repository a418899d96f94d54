// The device password as the registry keeps it, and the tool that sets it.
#include <platform/device_password.h>
#include <platform/errors.h>
#include <platform/host.h>
#include <platform/registry.h>
#include <platform/utf16.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

// Whatever the registry holds under the device password's key, as text.
std::wstring StoredValues() {
    // Returns an empty string when the key cannot be opened, which is the case while no password
    // has been stored.
    std::wstring all;
    HKEY key;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"ControlPanel\\Password", 0, KEY_READ, &key) != ERROR_SUCCESS) return all;
    for (DWORD i = 0;; ++i) {
        wchar_t name[64], data[512] = {};
        // nameLength and size are in-out arguments that the call overwrites, so they are reset on
        // every pass; data starts zeroed so that a value stored without a terminator still ends as
        // text.
        DWORD nameLength = 64, type = 0, size = sizeof data / 2;
        // Stops at the first failure: ERROR_NO_MORE_ITEMS after the last value, or earlier if a
        // value does not fit the buffers.
        if (RegEnumValueW(key, i, name, &nameLength, nullptr, &type, reinterpret_cast<BYTE*>(data), &size) != ERROR_SUCCESS)
            break;
        all += std::wstring(name) + L"=" + data + L"\n";
    }
    RegCloseKey(key);
    return all;
}

TEST(DevicePasswordTest, OnlyTheRightPasswordMatches) {
    // Expects a fresh store with no password, and an empty guess must not count as a match for the
    // missing one.
    EXPECT_EQ(platform::DevicePasswordState(), DWORD{ERROR_FILE_NOT_FOUND});
    EXPECT_FALSE(platform::CheckDevicePassword(L"")) << "no password set is no match either";

    // Non-ASCII letters and a space check that the whole text takes part in the comparison.
    ASSERT_TRUE(platform::SetDevicePassword(L"Pässwört 1"));
    EXPECT_EQ(platform::DevicePasswordState(), DWORD{ERROR_SUCCESS});
    struct Case {
        const wchar_t* given;
        bool matches;
    } cases[] = {
        {L"Pässwört 1", true}, {L"pässwört 1", false}, {L"Pässwört", false},
        {L"Pässwört 1 ", false}, {L"", false},       {L"Passwort 1", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(platform::ToUtf8(c.given));
        EXPECT_EQ(platform::CheckDevicePassword(c.given), c.matches);
    }

    EXPECT_FALSE(platform::SetDevicePassword(L"")) << "an empty password is refused";
    EXPECT_TRUE(platform::CheckDevicePassword(L"Pässwört 1")) << "and the old one stays";
    EXPECT_TRUE(platform::ClearDevicePassword());
    EXPECT_EQ(platform::DevicePasswordState(), DWORD{ERROR_FILE_NOT_FOUND});
    EXPECT_FALSE(platform::CheckDevicePassword(L"Pässwört 1"));
}

TEST(DevicePasswordTest, TheRegistryKeepsASaltedHashOnly) {
    // Sets the same password twice: the stored text must differ each time, which shows a fresh
    // salt, and "$y$" after the equals sign marks the yescrypt format.
    ASSERT_TRUE(platform::SetDevicePassword(L"secret"));
    std::wstring first = StoredValues();
    EXPECT_EQ(first.find(L"secret"), std::wstring::npos) << platform::ToUtf8(first);
    EXPECT_NE(first.find(L"=$y$"), std::wstring::npos) << "a yescrypt hash: " << platform::ToUtf8(first);
    ASSERT_TRUE(platform::SetDevicePassword(L"secret"));
    EXPECT_NE(StoredValues(), first) << "each setting draws a new salt";
    EXPECT_TRUE(platform::CheckDevicePassword(L"secret"));
}

// The tool reads the password from standard input, never from its arguments.
TEST(DevicePasswordTest, TheToolSetsAndClearsThePassword) {
    // Single quotes keep a device root with spaces as one argument of the shell command.
    std::string tool = std::string(PURSA_DEVICE_TOOL) + " --device-root '" + platform::DeviceFolder().string() + "' ";
    // The "w" mode connects the test to the tool's standard input, and pclose returns the tool's
    // exit status, which is 0 on success.
    FILE* setting = ::popen((tool + "set-password").c_str(), "w");
    ASSERT_NE(setting, nullptr);
    std::fputs("from the tool\n", setting);
    EXPECT_EQ(::pclose(setting), 0);
    EXPECT_TRUE(platform::CheckDevicePassword(L"from the tool"));

    // An empty line must make the tool fail and leave the old password in place; its error output
    // is discarded to keep the test output quiet.
    FILE* empty = ::popen((tool + "set-password 2>/dev/null").c_str(), "w");
    ASSERT_NE(empty, nullptr);
    std::fputs("\n", empty);
    EXPECT_NE(::pclose(empty), 0);
    EXPECT_TRUE(platform::CheckDevicePassword(L"from the tool"));

    EXPECT_EQ(std::system((tool + "clear-password").c_str()), 0);
    EXPECT_EQ(platform::DevicePasswordState(), DWORD{ERROR_FILE_NOT_FOUND});
}

}  // namespace

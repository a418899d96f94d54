// Choosing a New-menu item starts the program named by the per-user "AppPath" with the item's
// argument, or nothing when that setting names no program; it never fails or crashes.
#include "new_menu_fixture.h"

#include <platform/newmenu.h>
#include <platform/test/process.h>
#include <platform/utf16.h>


namespace {

namespace fs = std::filesystem;

constexpr const wchar_t* kProgram = L"\\Program Files\\Orvik Pursa\\Orvik Pursa.exe";

void RegisterBoth() {
    for (const auto& b : kItemBuilds) ASSERT_EQ(platform::RegisterServerModule(b.module), S_OK);
}

// Chooses the build's item as the shell does and returns what was started.
std::vector<platform::test::StartedProcess> Choose(const ItemBuild& b) {
    platform::test::RecordStartedProcesses(true);
    EXPECT_EQ(platform::ChooseNewMenuItem(Guid(b.clsid)), S_OK);
    auto started = platform::test::StartedProcesses();
    platform::test::RecordStartedProcesses(false);
    EXPECT_EQ(GetModuleHandleW(b.module), nullptr) << "the shell unloaded the module: nothing was left in it";
    return started;
}

TEST_F(NewMenuTest, TheItemStartsTheProgramOnlyWhenAppPathNamesOne) {
    RegisterBoth();
    const std::wstring folder = L"\\Program Files\\Orvik Pursa";
    const std::wstring tooLong = L"\\" + std::wstring(299, L'a');
    const DWORD number = 1;
    struct Case {
        const char* what;
        DWORD type;        // REG_NONE: no "AppPath" value
        const void* data;  // for text: wchar_t text of `size` UTF-16 bytes
        DWORD size;
        std::wstring started;  // the program path started, empty for none
    } cases[] = {
        {"plain", REG_SZ, folder.c_str(), 54, kProgram},
        {"trailing backslash", REG_SZ, L"\\Program Files\\Orvik Pursa\\", 56,
         L"\\Program Files\\Orvik Pursa\\\\Orvik Pursa.exe"},
        {"without terminator", REG_SZ, folder.c_str(), 52, kProgram},
        {"beyond the basic plane", REG_SZ, L"\\\U0001D11E\U0001D11E\U0001D11E", 16,
         L"\\\U0001D11E\U0001D11E\U0001D11E\\Orvik Pursa.exe"},
        {"missing", REG_NONE, nullptr, 0, L""},
        {"empty", REG_SZ, L"", 2, L""},
        {"a number", REG_DWORD, &number, 4, L""},
        {"300 characters", REG_SZ, tooLong.c_str(), 602, L""},
        {"relative", REG_SZ, L"Program Files\\Orvik Pursa", 52, L""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RegDeleteKeyW(HKEY_CURRENT_USER, L"Software\\Orvik\\Pursa");
        if (c.type != REG_NONE) SetAppPath(c.type, c.data, c.size);
        for (const auto& b : kItemBuilds) {
            SCOPED_TRACE(b.name);
            auto started = Choose(b);
            if (c.started.empty()) {
                EXPECT_TRUE(started.empty());
                continue;
            }
            ASSERT_EQ(started.size(), 1u);
            EXPECT_EQ(started[0].application, c.started);
            EXPECT_EQ(started[0].commandLine, b.argument);
        }
    }
    // No settings key at all.
    RegDeleteKeyW(HKEY_CURRENT_USER, L"Software\\Orvik\\Pursa");
    EXPECT_TRUE(Choose(kIncomeItem).empty());
}

// Really started, the program gets the argument whole, runs in its folder, and only from there.
TEST_F(NewMenuTest, TheProgramIsStartedFromItsFolderOnly) {
    RegisterBoth();
    const fs::path documents = platform::DeviceFolder() / "My Documents";
    for (const char* name : {"orvik-pursa", "Orvik Pursa.exe"}) InstallRecordingProgram(documents / name, "outside");
    InstallRecordingProgram(platform::ProgramFolder() / "orvik-pursa", "started");
    fs::remove(platform::ProgramFolder() / "started");

    SetAppPath(L"\\My Documents");
    EXPECT_EQ(platform::ChooseNewMenuItem(Guid(kExpenseItem.clsid)), S_OK);
    SetAppPath(L"\\Program Files\\Orvik Pursa");
    EXPECT_EQ(platform::ChooseNewMenuItem(Guid(kExpenseItem.clsid)), S_OK);

    EXPECT_EQ(WaitForFile(platform::ProgramFolder() / "started"), "1\ncr_expense\n");
    EXPECT_FALSE(fs::exists(documents / "outside"));
    EXPECT_FALSE(fs::exists(platform::ProgramFolder() / "outside"));
}

}  // namespace

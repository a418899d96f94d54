// `pursa-device new-menu` plays the shell from the command line: it registers the program's
// items, lists them and chooses one.
#include "new_menu_fixture.h"

#include <cstdio>

namespace {

namespace fs = std::filesystem;

struct ToolRun {
    int status;
    std::string output;
};

// Runs the tool from the program folder (its own folder is the program folder it serves).
ToolRun RunTool(const std::string& arguments) {
    std::string command = "'" + (platform::ProgramFolder() / "pursa-device").string() + "' --device-root '" +
                          platform::DeviceFolder().string() + "' new-menu " + arguments + " 2>/dev/null";
    ToolRun run{-1, {}};
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return run;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe)) run.output += buffer;
    int status = ::pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

TEST_F(NewMenuTest, TheDeviceToolRegistersListsAndRunsTheItems) {
    const fs::path folder = platform::ProgramFolder();
    if (!fs::exists(folder / "pursa-device")) fs::copy_file(PURSA_DEVICE_TOOL, folder / "pursa-device");
    InstallRecordingProgram(folder / "orvik-pursa", "started");
    fs::remove(folder / "started");

    EXPECT_EQ(RunTool("list").output, "");
    EXPECT_EQ(RunTool("register").status, 0);
    EXPECT_EQ(RunTool("list").output,
              "{C320E1A2-9E3B-48BE-A23A-05ED7BCBD872}  Orvik Pursa Income\n"
              "{F4485C25-3148-4C71-8393-D2E95C627AA3}  Orvik Pursa Expense\n");
    EXPECT_EQ(RunTool("run 'Orvik Pursa Income'").status, 0);
    EXPECT_EQ(WaitForFile(folder / "started"), "1\ncr_income\n");

    EXPECT_EQ(RunTool("run 'Orvik Pursa'").status, 1) << "no such item";
    EXPECT_EQ(RunTool("frobnicate").status, 2);
    EXPECT_EQ(RunTool("unregister").status, 0);
    EXPECT_EQ(RunTool("list").output, "");
}

}  // namespace

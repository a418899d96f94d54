// The program's own options as a user types them in a terminal: what it knows it does, anything
// else it refuses with the usage before a setting is touched; and a start where no window can be
// opened says so and ends.
#include "shell_fixture.h"

#include <platform/host.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace shell_test {
namespace {

struct Outcome {
    int status = -1;  // the exit status; -1 when the program did not end by itself
    std::string out;
    std::string err;
};

std::string FileText(const std::filesystem::path& file) {
    std::ostringstream text;
    text << std::ifstream(file).rdbuf();
    return text.str();
}

class ProgramOptionsTest : public ShellTest {
protected:
    // The program on this test's device with the arguments (as a shell splits them), under
    // `environment` (a prefix for env); ended after 30 seconds if it does not end by itself.
    static Outcome Run(const std::string& arguments, const std::string& environment = "") {
        const std::filesystem::path folder = FreshFolder("run-");
        const std::string command = "env " + environment + " PURSA_DEVICE_ROOT='" +
                                    platform::DeviceFolder().string() + "' timeout 30 '" PURSA_PROGRAM "' " +
                                    arguments + " >'" + (folder / "out").string() + "' 2>'" +
                                    (folder / "err").string() + "'";
        const int status = std::system(command.c_str());
        Outcome outcome;
        if (WIFEXITED(status) && WEXITSTATUS(status) != 124) outcome.status = WEXITSTATUS(status);
        outcome.out = FileText(folder / "out");
        outcome.err = FileText(folder / "err");
        return outcome;
    }
};

TEST_F(ProgramOptionsTest, HelpAndVersionAnswerOnTheStandardOutput) {
    const Outcome help = Run("--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.out.rfind("usage: orvik-pursa", 0), 0u) << help.out;
    EXPECT_EQ(help.err, "");

    const Outcome version = Run("--version");
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "Orvik Pursa 2.1.0.0\n");
    EXPECT_EQ(TextSetting(L"DB File"), L"") << "neither is a data location";
}

TEST_F(ProgramOptionsTest, WhatIsNotAnOptionIsRefusedBeforeAnySettingIsTouched) {
    SetLocation(kLocationVolumeFile, L"\\My Documents\\Books.QLXDB");
    const char* const refused[] = {
        "--frobnicate",         // unknown
        "--Help",               // options are matched exactly
        "-h",                   // no device path starts with "-"
        "-",
        "--scale -5",           // out of range
        "--scale 3",
        "--scale",              // no value
        "--zoom 0",
        "--zoom 2x",
        "--screenshot",
        "Other.QLXDB --verbose",  // a command line does not make an unknown option welcome
        "Other.QLXDB Third.QLXDB",
    };
    for (const char* arguments : refused) {
        SCOPED_TRACE(arguments);
        const Outcome outcome = Run(arguments);
        EXPECT_EQ(outcome.status, 2);
        EXPECT_NE(outcome.err.find("usage: orvik-pursa"), std::string::npos) << outcome.err;
        if (arguments[0] == '-' && arguments[1] != '-') {
            EXPECT_NE(outcome.err.find("unknown option " + std::string(arguments)), std::string::npos) << outcome.err;
        }
        EXPECT_EQ(outcome.out, "");
        EXPECT_EQ(TextSetting(L"DB File"), L"\\My Documents\\Books.QLXDB") << "the data stays where it is";
    }
}

TEST_F(ProgramOptionsTest, AStartWithoutADisplaySaysSoAndEnds) {
    // No X server and no Wayland: not even the default Wayland socket of a desktop session.
    const Outcome outcome = Run("", "-u DISPLAY -u WAYLAND_DISPLAY -u XDG_RUNTIME_DIR -u SDL_VIDEODRIVER");
    EXPECT_EQ(outcome.status, 1) << "ended, and not as a success";
    EXPECT_NE(outcome.err.find("cannot open a window"), std::string::npos) << outcome.err;
    ASSERT_TRUE(g_DataManager.Open());
    g_DataManager.Reload(true, false);
    EXPECT_EQ(g_DataManager.categories.GetCountOfKind('A'), 0) << "the start went no further";
}

}  // namespace
}  // namespace shell_test

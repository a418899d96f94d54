// A held start: the child process exists (its pid and start time are known) before the program
// runs anything, and runs it only once the starter lets it go.
#include "process/process_identity.h"
#include "process/start_program.h"

#include "program_fixture.h"

#include <platform/errors.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <thread>

namespace {

namespace fs = std::filesystem;
using platform::process::ProcessIdentity;
using platform::process::StartProgram;

class StartProgramTest : public ProgramTest {
protected:
    void SetUp() override {
        InstallProgram("touch", "touch");
        made_ = platform::ProgramFolder() / "made";
    }
    fs::path made_;
};

// Let go, the program runs; refused, it runs nothing and the refusal is the start's error; and a
// file that cannot be run is told as an unheld start tells it.
TEST_F(StartProgramTest, TheProgramRunsOnlyOnceLetGo) {
    const fs::path notes = platform::ProgramFolder() / "notes";
    std::ofstream(notes) << "not a program";
    fs::permissions(notes, fs::perms::owner_all);
    pid_t unheld = 0;
    const DWORD notRun = StartProgram(L"\\Program Files\\Orvik Pursa\\Notes.exe", L"made", &unheld);
    ASSERT_NE(notRun, 0u);
    const struct {
        const wchar_t* application;
        DWORD refusal;  // what the hold answers
        DWORD error;
    } cases[] = {
        {L"\\Program Files\\Orvik Pursa\\Touch.exe", 0, 0},
        {L"\\Program Files\\Orvik Pursa\\Touch.exe", ERROR_SHARING_VIOLATION, ERROR_SHARING_VIOLATION},
        {L"\\Program Files\\Orvik Pursa\\Notes.exe", 0, notRun},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.application)) + " held " + std::to_string(c.refusal));
        fs::remove(made_);
        pid_t held = 0, pid = 0;
        const DWORD error = StartProgram(c.application, L"made", &pid, [&](pid_t child) {
            held = child;
            EXPECT_NE(ProcessIdentity(child), "") << "the child exists";
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            EXPECT_FALSE(fs::exists(made_)) << "and has run nothing";
            return c.refusal;
        });
        EXPECT_EQ(error, c.error);
        EXPECT_NE(held, 0);
        if (error) {
            EXPECT_EQ(pid, 0);
            EXPECT_EQ(ProcessIdentity(held), "") << "the child was waited for";
        } else {
            EXPECT_EQ(pid, held);
            int status = -1;
            ASSERT_EQ(::waitpid(pid, &status, 0), pid);
            EXPECT_EQ(status, 0);
        }
        EXPECT_EQ(fs::exists(made_), c.error == 0);
    }
}

// The starter ends (killed, say) while it holds the child: the program never runs.
TEST_F(StartProgramTest, TheProgramDoesNotRunWhenItsStarterEndsFirst) {
    GTEST_FLAG_SET(death_test_style, "fast");  // the child shares the program folder
    const fs::path told = platform::ProgramFolder() / "held";
    EXPECT_EXIT(
        {
            pid_t pid = 0;
            StartProgram(L"\\Program Files\\Orvik Pursa\\Touch.exe", L"made", &pid, [&](pid_t child) {
                std::ofstream(told) << child;
                ::_exit(0);
                return DWORD{0};  // not reached
            });
        },
        ::testing::ExitedWithCode(0), "");
    pid_t held = 0;
    std::ifstream(told) >> held;
    ASSERT_NE(held, 0);
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (ProcessIdentity(held) != "" && std::chrono::steady_clock::now() < giveUp)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(ProcessIdentity(held), "") << "the held child ended";
    EXPECT_FALSE(fs::exists(made_));
}

}  // namespace

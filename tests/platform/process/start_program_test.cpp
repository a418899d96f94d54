// A held start: the child process exists (its pid and start time are known) before the program
// runs anything, and runs it only once the starter lets it go.
#include "process/process_identity.h"
#include "process/start_program.h"

#include "program_fixture.h"

#include <platform/errors.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <string>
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

// At the gate the child already has every signal at its default and none blocked, whatever its
// starter set: a signal then ends it alone. A held start of a bare name, which only exec would
// look up on PATH, is refused before anything starts.
TEST_F(StartProgramTest, AtTheGateTheChildHasNoneOfItsStartersSignalSettings) {
    struct sigaction before {};
    struct sigaction handled {};
    handled.sa_handler = [](int) {};
    ASSERT_EQ(::sigaction(SIGUSR1, &handled, &before), 0);
    sigset_t blocked, mask;
    sigemptyset(&blocked);
    sigaddset(&blocked, SIGUSR2);
    ASSERT_EQ(::pthread_sigmask(SIG_BLOCK, &blocked, &mask), 0);
    // The standard signals (1 to 31) a process blocks and catches, as the host shows them; the C
    // library's own, above them, cannot be set back.
    const auto signalSettings = [](pid_t pid) {
        std::ifstream status("/proc/" + std::to_string(pid) + "/status");
        std::string line, settings;
        while (std::getline(status, line))
            if (line.rfind("SigBlk:", 0) == 0 || line.rfind("SigCgt:", 0) == 0)
                settings += line.substr(0, 7) + std::to_string(std::stoull(line.substr(7), nullptr, 16) & 0x7FFFFFFFu) + " ";
        return settings;
    };
    pid_t pid = 0;
    const DWORD error = StartProgram(L"\\Program Files\\Orvik Pursa\\Touch.exe", L"made", &pid, [&](pid_t child) {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        std::string settings;
        while ((settings = signalSettings(child)) != "SigBlk:0 SigCgt:0 " && std::chrono::steady_clock::now() < giveUp)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        EXPECT_EQ(settings, "SigBlk:0 SigCgt:0 ");
        ::kill(child, SIGUSR1);
        siginfo_t ended{};
        while (::waitid(P_PID, static_cast<id_t>(child), &ended, WEXITED | WNOHANG | WNOWAIT) == 0 && ended.si_pid == 0 &&
               std::chrono::steady_clock::now() < giveUp)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        EXPECT_EQ(ended.si_code, CLD_KILLED) << "the signal was caught";
        EXPECT_EQ(ended.si_status, SIGUSR1);
        return DWORD{ERROR_BUSY};
    });
    ::pthread_sigmask(SIG_SETMASK, &mask, nullptr);
    ::sigaction(SIGUSR1, &before, nullptr);
    EXPECT_EQ(error, static_cast<DWORD>(ERROR_BUSY));
    EXPECT_FALSE(fs::exists(made_));

    bool asked = false;
    EXPECT_EQ(platform::process::SpawnHost("touch", {"touch", made_.string()}, &pid, [&](pid_t) {
        asked = true;
        return DWORD{0};
    }),
              static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    EXPECT_FALSE(asked);
    EXPECT_FALSE(fs::exists(made_));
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

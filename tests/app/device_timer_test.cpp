// The device's timer as an operator runs it: `pursa-device run-due` starting the program for a
// timed start, and `pursa-device list`, each a process of its own on the test's device, with the
// program and the tool installed in the program folder as the device has them.
#include "shell_fixture.h"


#include <platform/host.h>
#include <platform/notify.h>
#include <platform/instances.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <thread>
#include <vector>

extern char** environ;

namespace shell_test {
namespace {

namespace fs = std::filesystem;

struct ToolRun {
    int status;
    std::string said;  // the standard error
    std::string output;
};

class DeviceTimerTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        // Copies: the device runs no program through a link, and the tool serves the folder it is in.
        fs::copy_file(PURSA_PROGRAM, platform::ProgramFolder() / "orvik-pursa");
        fs::copy_file(PURSA_DEVICE_TOOL, platform::ProgramFolder() / "pursa-device");
        before_ = StoreRentDueInBooks();
        RegisterDueTimedStart();
        platform::SetDeviceFolder(platform::DeviceFolder());  // lets go of the device's store
    }

    // `pursa-device COMMAND` on the test's device, with no desktop, as cron runs it.
    static ToolRun Tool(const std::string& command) {
        const std::string line = "env -u DISPLAY -u WAYLAND_DISPLAY '" + (platform::ProgramFolder() / "pursa-device").string() +
                                 "' --device-root '" + platform::DeviceFolder().string() + "' " + command + " >'" +
                                 Output().string() + "' 2>'" + Said().string() + "'";
        const int status = std::system(line.c_str());
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, FileBytes(Said()), FileBytes(Output())};
    }

    // `pursa-device run-due` started by a parent that ignores SIGCHLD, which the tool inherits
    // (a shell in between would set it back). The child makes only calls safe after a fork.
    static ToolRun RunDueIgnoringChildEnds() {
        const std::string tool = (platform::ProgramFolder() / "pursa-device").string();
        const std::string root = platform::DeviceFolder().string(), output = Output().string(), said = Said().string();
        std::vector<std::string> environment;
        for (char** e = environ; *e; ++e)
            if (std::strncmp(*e, "DISPLAY=", 8) != 0 && std::strncmp(*e, "WAYLAND_DISPLAY=", 16) != 0) environment.push_back(*e);
        std::vector<char*> envp;
        for (auto& e : environment) envp.push_back(e.data());
        envp.push_back(nullptr);
        const char* argv[] = {tool.c_str(), "--device-root", root.c_str(), "run-due", nullptr};
        const pid_t parent = ::fork();
        if (parent == 0) {
            ::signal(SIGCHLD, SIG_IGN);
            const int out = ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            const int err = ::open(said.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            if (out < 0 || err < 0 || ::dup2(out, STDOUT_FILENO) < 0 || ::dup2(err, STDERR_FILENO) < 0) ::_exit(120);
            ::execve(tool.c_str(), const_cast<char* const*>(argv), envp.data());
            ::_exit(121);
        }
        int status = -1;
        EXPECT_EQ(::waitpid(parent, &status, 0), parent);
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, FileBytes(Said()), FileBytes(Output())};
    }

    // The processes of the program `file` in the program folder.
    static std::vector<pid_t> Processes(const char* file) {
        std::vector<pid_t> found;
        std::error_code error;
        for (const auto& entry : fs::directory_iterator("/proc", error)) {
            const std::string name = entry.path().filename().string();
            if (name.find_first_not_of("0123456789") == std::string::npos &&
                fs::read_symlink(entry.path() / "exe", error) == platform::ProgramFolder() / file)
                found.push_back(static_cast<pid_t>(std::stoi(name)));
        }
        return found;
    }
    // The process of the program `file` once it runs; 0 when none came within twenty seconds.
    static pid_t Running(const char* file) {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        for (; std::chrono::steady_clock::now() < giveUp; std::this_thread::sleep_for(std::chrono::milliseconds(5)))
            if (const auto found = Processes(file); !found.empty()) return found[0];
        return 0;
    }

    int before_ = 0;

private:
    static fs::path Said() { return platform::DeviceFolder() / "said.txt"; }  // the standard error
    static fs::path Output() { return platform::DeviceFolder() / "output.txt"; }
};

// A run that the program does not finish leaves its timed start registered as it was, and the
// next run-due starts it again: the program killed mid-run (as an out-of-memory kill or a power
// cut would), not there to be started, or handing over to an instance that does not answer.
// Once the program can do the run, it enters what is due and the timed start moves on.
TEST_F(DeviceTimerTest, ATimedStartStaysUntilTheProgramHasDoneItsRun) {
    const fs::path data = platform::DeviceFolder() / "My Documents/Books.QLXDB";
    const fs::path program = platform::ProgramFolder() / "orvik-pursa";
    const struct {
        const char* name;
        std::function<ToolRun()> run;  // run-due, the program kept from its run
        const char* said;
    } cases[] = {
        {"killed",
         [&] {
             // It waits for another program's write on the data: killed then, it has stored nothing.
             WriteLock other(data);
             ToolRun run;
             std::thread timer([&] { run = Tool("run-due"); });
             const pid_t running = Running("orvik-pursa");
             EXPECT_NE(running, 0) << "the program was not started";
             if (running) ::kill(running, SIGKILL);
             timer.join();
             return run;
         },
         "Orvik Pursa.exe cr_recur ended with the status 137"},
        {"missing",
         [&] {
             fs::rename(program, program.string() + ".away");
             ToolRun run = Tool("run-due");
             fs::rename(program.string() + ".away", program);
             return run;
         },
         "cannot start \\Program Files\\Orvik Pursa\\Orvik Pursa.exe cr_recur (error 2)"},
        {"an instance that does not answer",
         [&] {
             // This process takes the device's first-instance lock and has no window to answer with.
             EXPECT_EQ(FindWindowW(nullptr, L"no such window"), nullptr);
             ToolRun run = Tool("run-due");
             platform::SetDeviceFolder(platform::DeviceFolder());  // lets go of the lock
             return run;
         },
         "the program runs already on this device but does not answer"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ToolRun undone = c.run();
        EXPECT_EQ(undone.status, 1);
        EXPECT_NE(undone.said.find(c.said), std::string::npos) << undone.said;
        EXPECT_EQ(Stored(), before_) << "nothing entered";
        ASSERT_EQ(TimedStarts().size(), 1u) << "the timed start stays";
        EXPECT_EQ(TimedStarts()[0].start.wDay, 14);
        EXPECT_EQ(TimedStarts()[0].start.wHour, 2);
    }

    const ToolRun done = Tool("run-due");
    EXPECT_EQ(done.status, 0) << done.said;
    EXPECT_GT(Stored(), before_) << "the rents due";
    ASSERT_EQ(TimedStarts().size(), 1u) << "the next one, as the run registered it";
    EXPECT_NE(TimedStarts()[0].start.wDay, 14);
    EXPECT_EQ(Tool("run-due").status, 0);
}

// The timer that started a run is killed (a cron job cut short) while the program runs: a timer
// meanwhile starts it no second time, and once the program has done its run the timed start it
// registered waits for its day.
TEST_F(DeviceTimerTest, ARunningProgramIsNotStartedAgainWhenItsTimerIsGone) {
    WriteLock other(platform::DeviceFolder() / "My Documents/Books.QLXDB");  // the program waits for it
    std::thread timer([] { Tool("run-due"); });
    const pid_t program = Running("orvik-pursa");
    const pid_t tool = Running("pursa-device");
    ASSERT_NE(program, 0);
    ASSERT_NE(tool, 0);
    ::kill(tool, SIGKILL);
    timer.join();

    const ToolRun meanwhile = Tool("run-due");
    EXPECT_EQ(meanwhile.status, 0) << meanwhile.said;
    EXPECT_EQ(Processes("orvik-pursa"), std::vector<pid_t>{program}) << "started a second time";
    other.Release();
    while (!Processes("orvik-pursa").empty()) std::this_thread::sleep_for(std::chrono::milliseconds(5));

    EXPECT_EQ(Tool("run-due").status, 0);
    EXPECT_TRUE(Processes("orvik-pursa").empty());
    EXPECT_GT(Stored(), before_) << "the rents due";
    ASSERT_EQ(TimedStarts().size(), 1u);
    EXPECT_NE(TimedStarts()[0].start.wDay, 14);
}

// Started by a parent that ignores SIGCHLD (so the host would collect its children unseen),
// run-due still sees how the program ended: a run that failed (its data file gone) keeps the
// timed start and is said, and the run done once the file is back moves it on.
TEST_F(DeviceTimerTest, RunDueSeesHowTheProgramEndedWhateverItsParentLeftIt) {
    const fs::path data = platform::DeviceFolder() / "My Documents/Books.QLXDB";
    fs::rename(data, data.string() + ".away");
    const ToolRun failed = RunDueIgnoringChildEnds();
    fs::rename(data.string() + ".away", data);
    EXPECT_EQ(failed.status, 1);
    EXPECT_NE(failed.said.find("Orvik Pursa.exe cr_recur ended with the status 1;"), std::string::npos) << failed.said;
    ASSERT_EQ(TimedStarts().size(), 1u) << "the timed start stays";
    EXPECT_EQ(TimedStarts()[0].start.wDay, 14);

    const ToolRun done = RunDueIgnoringChildEnds();
    EXPECT_EQ(done.status, 0) << done.said;
    EXPECT_GT(Stored(), before_) << "the rents due";
    ASSERT_EQ(TimedStarts().size(), 1u);
    EXPECT_NE(TimedStarts()[0].start.wDay, 14);
}

// An operator tells a device store that cannot be used from one that holds nothing: run-due and
// list say why and end with 1, and nothing is started or changed. Under another program's write
// the store is still read, so list shows what is registered.
TEST_F(DeviceTimerTest, RunDueAndListSayWhyTheDeviceStoreCannotBeUsed) {
    const fs::path folder = platform::DeviceFolder() / "Windows";
    const fs::path store = folder / "objectstore.db";
    const std::string bytes = FileBytes(store);
    const std::string busy = "objectstore.db) is in use: another program is writing to it";
    const std::string registered = "timed 2026-12-14 02:00:00  \\Program Files\\Orvik Pursa\\Orvik Pursa.exe cr_recur\n";
    enum Lock { kNoLock, kWrite, kExclusive };  // another program's lock on the store meanwhile
    const struct {
        const char* name;
        std::function<void()> spoil, mend;
        Lock lock;
        std::string runDueSays, listSays, listed;  // runDueSays empty: not run (it waits as long as list)
    } cases[] = {
        {"written by another program", [] {}, [] {}, kWrite, busy, "", registered},
        {"kept by another program from readers too", [] {}, [] {}, kExclusive, "", busy, ""},
        {"read-only", [&] { fs::permissions(folder, fs::perms::owner_write, fs::perm_options::remove); },
         [&] { fs::permissions(folder, fs::perms::owner_write, fs::perm_options::add); }, kNoLock,
         "objectstore.db) is read-only", "objectstore.db) is read-only", ""},
        {"damaged", [&] { ZeroRootPage(store, "user_notifications"); },
         [&] { std::ofstream(store, std::ios::binary | std::ios::trunc) << bytes; }, kNoLock,
         "objectstore.db) is damaged", "objectstore.db) is damaged", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.spoil();
        const std::string spoiled = FileBytes(store);
        ToolRun runDue{}, list;
        {
            std::optional<WriteLock> other;
            if (c.lock != kNoLock) other.emplace(store, c.lock == kExclusive);
            if (!c.runDueSays.empty()) runDue = Tool("run-due");
            list = Tool("list");
        }
        EXPECT_TRUE(FileBytes(store) == spoiled) << "the store was written";
        c.mend();
        if (!c.runDueSays.empty()) {
            EXPECT_EQ(runDue.status, 1);
            EXPECT_NE(runDue.said.find("no timed start was run: the device's store"), std::string::npos) << runDue.said;
            EXPECT_NE(runDue.said.find(c.runDueSays), std::string::npos) << runDue.said;
        }
        EXPECT_EQ(list.status, c.listSays.empty() ? 0 : 1);
        EXPECT_NE(list.said.find(c.listSays), std::string::npos) << list.said;
        EXPECT_EQ(list.output, c.listed);
        EXPECT_EQ(Stored(), before_) << "nothing entered";
        EXPECT_EQ(TimedStarts().size(), 1u);
        platform::SetDeviceFolder(platform::DeviceFolder());  // lets go of the device's store
    }
}

}  // namespace
}  // namespace shell_test

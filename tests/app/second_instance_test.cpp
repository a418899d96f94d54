// A second start of the program while one runs: the real program, started as a process of its
// own on the same device, hands its request over to this test's running instance.
#include "shell_fixture.h"

#include "data/alert_fixture.h"

#include <app/AppContext.h>
#include <app/MainFrame.h>
#include <app/ProgramMain.h>
#include <app/ScreenManager.h>

#include <framework/CeElementPanel.h>

#include <platform/errors.h>
#include <platform/handle.h>
#include <platform/host.h>
#include <platform/notify.h>
#include <platform/process.h>
#include <platform/propdb.h>
#include <platform/queue.h>
#include <platform/test/clock.h>
#include <platform/test/input.h>
#include <platform/test/modal.h>

#include <ipc/peer_socket.h>

#include <sqlite3.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

namespace shell_test {
namespace {

using Lines = std::vector<std::string>;
namespace fs = std::filesystem;


// The program installed on the device, so that it can be started as a process of its own.
class ProgramProcessTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        // The program itself, where the device looks for it.
        // (a copy: the device runs no program through a link)
        std::filesystem::copy_file(PURSA_PROGRAM, platform::ProgramFolder() / "orvik-pursa",
                                   std::filesystem::copy_options::skip_existing);
        // Requests of other processes arrive in real time.
        platform::test::UseRealClock();
    }
    void TearDown() override {
        ShellTest::TearDown();
        platform::test::SetLocalTime(2026, 12, 14, 10, 0, 0);
    }
    // Starts the program with the command line.
    static PROCESS_INFORMATION Launch(const wchar_t* commandLine) {
        PROCESS_INFORMATION process{};
        std::wstring line = commandLine;
        EXPECT_TRUE(CreateProcessW(L"\\Program Files\\Orvik Pursa\\Orvik Pursa.exe", line.data(), nullptr,
                                   nullptr, FALSE, 0, nullptr, nullptr, nullptr, &process));
        return process;
    }
    // Starts the program with the command line and serves this instance until that process
    // has ended; returns its exit code.
    static DWORD SecondStart(const wchar_t* commandLine) {
        PROCESS_INFORMATION process = Launch(commandLine);
        DWORD code = STILL_ACTIVE;
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (GetExitCodeProcess(process.hProcess, &code) && code == STILL_ACTIVE &&
               std::chrono::steady_clock::now() < giveUp) {
            ServeFor(std::chrono::milliseconds(5));
        }
        CloseHandle(process.hProcess);
        ServeFor(std::chrono::milliseconds(20));
        return code;
    }
    // The user is there and taps nothing while `waiting()` holds: a step that takes itself again.
    static void StayWhile(std::function<bool()> waiting) {
        platform::test::Call([waiting] {
            if (!waiting()) return;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            StayWhile(waiting);
        });
    }
    // Handles what arrives for a while.
    static void ServeFor(std::chrono::milliseconds time) {
        const auto until = std::chrono::steady_clock::now() + time;
        do {
            MSG message;
            while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
                TranslateMessage(&message);
                DispatchMessageW(&message);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        } while (std::chrono::steady_clock::now() < until);
    }
};

class SecondInstanceTest : public ProgramProcessTest {
protected:
    void SetUp() override {
        ProgramProcessTest::SetUp();
        ASSERT_TRUE(Start());
        AddAccount(L"Checking");
        Log().clear();
    }
};

TEST_F(SecondInstanceTest, EachRequestReachesTheRunningInstance) {
    const struct {
        const wchar_t* line;
        Lines operations;
        int screen;
    } cases[] = {
        {L"cr_income", {"op NewIncome 0"}, 10},
        {L"cr_expense", {"op NewExpense 0"}, 10},
        {L"cr_transfer", {"op NewTransfer 0"}, 10},
        {L"", {}, 0},
        {L"\\My Documents\\Other.QLXDB", {}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.line, c.line + std::wcslen(c.line)));
        Command(32777);  // Home
        Log().clear();
        EXPECT_EQ(SecondStart(c.line), 0u);
        EXPECT_EQ(LogOf("op"), c.operations);
        EXPECT_EQ(CurrentScreen(), c.screen);
        if (c.screen == 10) {
            EXPECT_EQ(LogOf("activate 10 1"), Lines{"activate 10 1 4"}) << "opened for a request";
        }
    }
    EXPECT_EQ(TextSetting(L"DB File"), L"\\My Documents\\Other.QLXDB") << "for the next start";
    EXPECT_TRUE(CeIsDBVol(L"\\My Documents\\Other.QLXDB")) << "its new data file is made at once";
    EXPECT_TRUE(g_DataManager.GetLiveVolumePath().IsEmpty()) << "the running instance keeps its data";

    // Only the program's own codes are acted on.
    Log().clear();
    for (WPARAM stranger : {0x1, 0x11, 0x80, 0x44}) SendMessageW(g_MainFrame->GetHandle(), WM_USER, stranger, 0);
    EXPECT_TRUE(Log().empty());
}

// Forty connections to this instance that send nothing: a second start's request still reaches
// it, and the second start does not become an instance of its own.
TEST_F(SecondInstanceTest, SilentConnectionsDoNotKeepASecondStartAway) {
    std::vector<int> silent;
    for (int i = 0; i < 40; ++i) {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const std::string path = platform::ipc::ChannelPathOf(::getpid()).string();
        ASSERT_LT(path.size(), sizeof address.sun_path);
        path.copy(address.sun_path, path.size());
        ASSERT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        silent.push_back(fd);
    }
    EXPECT_EQ(SecondStart(L"cr_expense"), 0u);
    EXPECT_EQ(LogOf("op"), Lines{"op NewExpense 0"});
    for (int fd : silent) ::close(fd);
}

// A start for a screenshot or for a script while the program runs hands its request over as any
// other start does, which leaves what it was asked for undone: it says so and ends as a failure,
// no screenshot written.
TEST_F(SecondInstanceTest, AScreenshotOrScriptStartThatHandsItsRequestOverEndsAsAFailure) {
    const fs::path folder = FreshFolder("run-");
    const fs::path shot = folder / "shot.png";
    std::ofstream(folder / "user.script") << "screenshot " << shot.string() << "\n";
    const struct {
        std::string option, file, commandLine, said;
        const char* operation;
    } cases[] = {
        {"--screenshot", shot.string(), "cr_expense", "no screenshot was written", "op NewExpense 0"},
        {"--script", (folder / "user.script").string(), "cr_income", "the script was not run", "op NewIncome 0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.option);
        Command(32777);  // Home
        Log().clear();
        const std::string root = "PURSA_DEVICE_ROOT=" + platform::DeviceFolder().string();
        const std::string err = (folder / "err").string();
        char* environment[] = {const_cast<char*>(root.c_str()), nullptr};
        char* arguments[] = {const_cast<char*>(PURSA_PROGRAM), const_cast<char*>(c.option.c_str()),
                             const_cast<char*>(c.file.c_str()), const_cast<char*>(c.commandLine.c_str()), nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        pid_t start = 0;
        ASSERT_EQ(::posix_spawn(&start, PURSA_PROGRAM, &actions, nullptr, arguments, environment), 0);
        posix_spawn_file_actions_destroy(&actions);
        int status = 0;
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        pid_t ended = 0;
        while ((ended = ::waitpid(start, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < giveUp)
            ServeFor(std::chrono::milliseconds(5));
        if (ended == 0) {
            ::kill(start, SIGKILL);
            ::waitpid(start, &status, 0);
        }
        std::stringstream said;
        said << std::ifstream(err).rdbuf();

        ASSERT_TRUE(WIFEXITED(status)) << said.str();
        EXPECT_EQ(WEXITSTATUS(status), 1);
        EXPECT_NE(said.str().find(c.said), std::string::npos) << said.str();
        EXPECT_EQ(LogOf("op"), Lines{c.operation}) << "the running instance got the request";
        EXPECT_FALSE(fs::exists(shot));
    }
}

TEST_F(SecondInstanceTest, ARequestEndsAnOpenPickerAndIsDroppedOnAnEditingScreen) {
    // The account picker runs its own loop when the request comes, the user there and tapping
    // nothing (a pop-up no one can answer would not wait for it).
    PROCESS_INFORMATION process = Launch(L"cr_expense");
    ASSERT_NE(process.hProcess, nullptr);
    DWORD code = STILL_ACTIVE;
    const auto running = [&] { return GetExitCodeProcess(process.hProcess, &code) && code == STILL_ACTIVE; };
    StayWhile(running);
    const int picked = Screens().GetScreen(24)->ShowPanels(true, 0, 0, 1);
    EXPECT_EQ(picked, CeElementPanel::kPopupEndedByProgram) << "ended by the request, not a choice of the first row";
    platform::test::ClearInput();
    while (running()) ServeFor(std::chrono::milliseconds(5));
    CloseHandle(process.hProcess);
    EXPECT_EQ(LogOf("op"), Lines{"op NewExpense 0"});

    // On the income and expense entry what is typed stays: the request is dropped.
    Screens().ShowScreen(11, ScreenManager::kPush, 0, true);
    Log().clear();
    EXPECT_EQ(SecondStart(L"cr_income"), 0u);
    EXPECT_TRUE(LogOf("op").empty());
    EXPECT_EQ(CurrentScreen(), 11);
}

TEST_F(SecondInstanceTest, ATimedStartLetsTheRunningInstanceEnterWhatIsDue) {
    const AccountRecord checking = *g_DataManager.accounts.GetAtStorage(0, false);
    AddMonthlyRent(checking, Hours(2026, 1, 31, 2));
    SaveBalanceAlerts({Alert(checking.storedId, 0.0, Usd())});
    for (const auto& shown : platform::StandingNotifications()) SHNotificationRemove(&shown.clsid, shown.id);
    const int before = g_DataManager.transactions.GetCount();
    EXPECT_EQ(SecondStart(L"cr_recur"), 0u);
    EXPECT_GT(g_DataManager.transactions.GetCount(), before) << "the missing rents";
    EXPECT_EQ(platform::StandingNotifications().size(), 1u) << "the balance alert checked";
    EXPECT_EQ(platform::TimedNotifications().size(), 1u) << "the next run scheduled";
    EXPECT_EQ(LogOf("op"), Lines{"op RelayoutAccountList 0"}) << "the home screen's list shows them";
    EXPECT_EQ(CurrentScreen(), 0) << "no navigation";
}

// The running instance has no data it may write a run into: it could not open it (only the
// Options are up) or could not read it whole. A timed start that reaches it enters nothing,
// touches no location, and leaves a timed start registered, also for the start after the one
// that finds the data again; it ends as a run not done.
TEST_F(ProgramProcessTest, ATimedStartTheRunningInstanceCannotDoStaysRegistered) {
    const struct {
        const char* name;
        std::function<void(const fs::path&)> spoil;
        int screen;
    } cases[] = {
        {"not there", [](const fs::path& f) { fs::remove(f); }, 22},
        {"damaged", [](const fs::path& f) { DamageStoredRecords(f, "OrvikPursa21_Transaction", 1); }, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EndProgram();
        platform::SetDeviceFolder(FreshFolder("handed-"));
        SetSetting(L"FirstLaunch", 0);
        StoreRentDueInBooks();
        c.spoil(platform::DeviceFolder() / "My Documents/Books.QLXDB");
        ASSERT_TRUE(Start());
        ASSERT_EQ(CurrentScreen(), c.screen);
        for (const auto& timed : platform::TimedNotifications()) CeClearUserNotification(timed.handle);
        const int read = g_DataManager.transactions.GetCount();
        Log().clear();
        const std::string logBefore = DebugLogText();

        EXPECT_EQ(SecondStart(L"cr_recur"), 1u);
        EXPECT_EQ(DebugLogText(), logBefore) << "nothing was read from or written to the location";
        EXPECT_TRUE(Log().empty()) << "no screen moved";
        EXPECT_EQ(CurrentScreen(), c.screen);
        const auto timed = platform::TimedNotifications();
        ASSERT_EQ(timed.size(), 1u);
        EXPECT_EQ(timed[0].arguments, L"cr_recur");
        g_DataManager.Reload(true, false);
        EXPECT_EQ(g_DataManager.transactions.GetCount(), read) << "nothing entered";
    }
}

// A timed start as the device makes it, with no display, that the host asks to end (SIGTERM,
// SIGINT, SIGHUP) once it has opened the data.
class EndedTimedStartTest : public ProgramProcessTest {
protected:
    void SetUp() override {
        ProgramProcessTest::SetUp();
        stored_ = StoreRentDueInBooks();
        file_ = platform::DeviceFolder() / "My Documents/Books.QLXDB";
        // The registration that started the run is used up.
        for (const auto& timed : platform::TimedNotifications()) CeClearUserNotification(timed.handle);
        platform::SetDeviceFolder(platform::DeviceFolder());  // lets go of the device's store
    }

    // Whether the process holds the data file open.
    bool HoldsOpen(pid_t process) const {
        const fs::path fds = "/proc/" + std::to_string(process) + "/fd";
        std::error_code error;
        for (const auto& fd : fs::directory_iterator(fds, error))
            if (fs::read_symlink(fd.path(), error) == file_) return true;
        return false;
    }
    // Whether the process holds the data file's write lock (byte 120 of the index beside it): a
    // write of its own has begun and is not committed yet.
    bool HoldsWriteLock(pid_t process) const {
        struct stat index {};
        if (::stat((file_.string() + "-shm").c_str(), &index) != 0) return false;
        const std::string inode = ":" + std::to_string(index.st_ino);
        std::ifstream locks("/proc/locks");
        for (std::string line; std::getline(locks, line);) {
            std::istringstream fields(line);
            std::string number, kind, advisory, mode, file, from;
            pid_t owner = 0;
            if (fields >> number >> kind >> advisory >> mode >> owner >> file >> from && kind == "POSIX" &&
                mode == "WRITE" && owner == process && file.ends_with(inode) && from == "120")
                return true;
        }
        return false;
    }

    // Starts the run, sends `signal` once `ready` holds for it, and waits until it ends: its exit
    // code, and the seconds from the signal to its end.
    std::pair<DWORD, double> RunEndedBy(int signal, const std::function<bool(pid_t)>& ready) {
        PROCESS_INFORMATION run = Launch(L"cr_recur");
        EXPECT_NE(run.hProcess, nullptr);
        const pid_t process = static_cast<pid_t>(run.dwProcessId);
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        // What was seen is what counts: a lock seen may be let go before a second look.
        bool reached = false;
        while (!(reached = ready(process)) && std::chrono::steady_clock::now() < giveUp)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        EXPECT_TRUE(reached) << "the run did not get so far";
        ::kill(process, signal);
        const auto signalled = std::chrono::steady_clock::now();
        DWORD code = STILL_ACTIVE;
        while (GetExitCodeProcess(run.hProcess, &code) && code == STILL_ACTIVE && std::chrono::steady_clock::now() < giveUp)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        CloseHandle(run.hProcess);
        return {code, std::chrono::duration<double>(std::chrono::steady_clock::now() - signalled).count()};
    }

    fs::path file_;
    int stored_ = 0;
};

// Another program holds the data file's write lock throughout: the run's wait for it ends at
// the signal (its time-out is ten seconds), the run enters nothing and ends as a failure, its
// files closed, and a timed start stays registered to try again.
TEST_F(EndedTimedStartTest, ARequestToEndEndsTheWaitForAnotherWritersLock) {
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file_.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    const auto [code, seconds] = RunEndedBy(SIGTERM, [this](pid_t run) { return HoldsOpen(run); });
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_EQ(code, 1u) << "its work was not done";
    EXPECT_LT(seconds, 5.0) << "it waited for the lock";
    EXPECT_FALSE(fs::exists(platform::DeviceFolder() / "Windows/objectstore.db-wal")) << "the device's store closed";
    EXPECT_FALSE(fs::exists(file_.string() + "-wal")) << "the data file closed";
    EXPECT_EQ(Stored(), stored_) << "nothing entered";
    EXPECT_EQ(platform::TimedNotifications().size(), 1u) << "a timed start stays registered";
}

// Weekly series since 1950, forty of them: the run's one write holds some 160,000 occurrences.
// Each of the three requests, sent once that write has begun, ends the run before its commit,
// and nothing of it is entered.
TEST_F(EndedTimedStartTest, ARequestToEndBeforeALongRunIsStoredEntersNothing) {
    ASSERT_TRUE(g_DataManager.Open());
    g_DataManager.Reload(true, false);
    const AccountRecord checking = *g_DataManager.accounts.GetAtStorage(0, false);
    for (int series = 0; series < 40; ++series) {
        RecurrenceRecord weekly;
        weekly.period = 1;
        ASSERT_TRUE(g_DataManager.AddRecurrence(weekly, 0, true));
        TransactionRecord first = Transaction(checking, -1.0, Hours(1950, 1, 2, 2));
        first.recurrenceId = weekly.recurrenceId;
        Add(first);
    }
    g_DataManager.CloseLocation();
    const int before = Stored();
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(signal);
        // Held on two looks apart: the run's own write, not a moment's lock of the start before it.
        const auto writing = [this](pid_t run) {
            if (!HoldsWriteLock(run)) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            return HoldsWriteLock(run);
        };
        EXPECT_EQ(RunEndedBy(signal, writing).first, 1u) << "its work was not done";
        EXPECT_EQ(Stored(), before) << "nothing entered";
    }
}

// Two starts of the program at the same moment, on a device where none runs yet.
class SimultaneousStartTest : public ProgramProcessTest {
protected:
    void SetUp() override {
        ProgramProcessTest::SetUp();
        // The first instance opens its real window; where the machine has no window system it
        // draws it off screen.
        ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    }
    void TearDown() override {
        ::unsetenv("SDL_VIDEODRIVER");
        ProgramProcessTest::TearDown();
    }
    static DWORD ExitCode(const PROCESS_INFORMATION& process) {
        DWORD code = STILL_ACTIVE;
        GetExitCodeProcess(process.hProcess, &code);
        return code;
    }
    // Ends the process (the program has no way to be closed from outside) and waits for it.
    static void End(PROCESS_INFORMATION& process) {
        ::kill(static_cast<pid_t>(process.dwProcessId), SIGKILL);
        while (ExitCode(process) == STILL_ACTIVE) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        CloseHandle(process.hProcess);
    }
};

TEST_F(SimultaneousStartTest, OneOfTwoStartsRunsAndTheOtherHandsItsRequestOver) {
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        // Plain starts: the request is the activation, which the first instance answers at once
        // (an entry screen request on this device without accounts would stop at a message).
        PROCESS_INFORMATION starts[] = {Launch(L""), Launch(L"")};
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        auto ended = [&] { return (ExitCode(starts[0]) != STILL_ACTIVE) + (ExitCode(starts[1]) != STILL_ACTIVE); };
        while (ended() == 0 && std::chrono::steady_clock::now() < giveUp)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        // Had both become the first instance, neither would end; a second that had not found
        // the first would run on as well.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        EXPECT_EQ(ended(), 1) << "exactly one start handed over and ended";
        if (ended() == 1) {
            const int second = ExitCode(starts[0]) != STILL_ACTIVE ? 0 : 1;
            EXPECT_EQ(ExitCode(starts[second]), 0u);
            // The other one runs the program: its main window is there and answers a request.
            HWND running = FindMainWindow();
            EXPECT_NE(running, nullptr);
            SetLastError(0);
            SendMessageW(running, WM_USER, MainFrame::kRequestActivation, 0);
            EXPECT_EQ(GetLastError(), 0u) << "the first instance serves requests";
            EXPECT_EQ(ExitCode(starts[1 - second]), STILL_ACTIVE);
        }
        for (PROCESS_INFORMATION& start : starts) End(start);
    }
}

}  // namespace
}  // namespace shell_test

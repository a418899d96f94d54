/*
 * Tests CreateProcessW and ShellExecuteExW. Device paths under the program folder map,
 * case-insensitively, to host programs that ProgramTest::InstallProgram copies in. The child runs
 * in the program folder and gets the command line as a single argument. Its handle supports
 * waiting and exit codes until it is closed. Other paths, verbs and record sizes are refused with
 * specific errors, and with recording on, starts are recorded instead.
 */
#include "program_fixture.h"

#include <platform/errors.h>
#include <platform/process.h>
#include <platform/test/process.h>
#include <platform/utf16.h>

#include <signal.h>
#include <sys/wait.h>

#include <fstream>

namespace {

namespace fs = std::filesystem;
using CreateProcessTest = ProgramTest;

// CreateProcessW takes a writable command line buffer, so the line is copied into a local string
// first.
BOOL Start(const wchar_t* application, const std::wstring& commandLine, PROCESS_INFORMATION* info) {
    std::wstring line = commandLine;
    return CreateProcessW(application, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, nullptr, info);
}

// Waits for the end, reads the code and closes the handle. Starting from 0xFFFF keeps a failed
// GetExitCodeProcess from passing as exit code 0.
DWORD WaitForExit(HANDLE process) {
    EXPECT_EQ(WaitForSingleObject(process, INFINITE), WAIT_OBJECT_0);
    DWORD code = 0xFFFF;
    EXPECT_TRUE(GetExitCodeProcess(process, &code));
    CloseHandle(process);
    return code;
}

// The command line reaches the child as one argument, exactly as given: blanks, quotes and shell
// metacharacters included, since no shell ever sees it.
TEST_F(CreateProcessTest, CommandLineReachesTheChildVerbatim) {
    // "Touch File.exe" maps to the host name "touch-file": lowercase, with the blank as a hyphen.
    InstallProgram("touch", "touch-file");
    std::string name = "a b;$(touch pwned) `id` 'q' \"r\" | & > * ? ~ %s";
    fs::path target = platform::DeviceFolder().parent_path() / "verbatim" / name;
    fs::create_directories(target.parent_path());
    PROCESS_INFORMATION info{};
    ASSERT_TRUE(Start(L"\\Program Files\\Orvik Pursa\\Touch File.exe", platform::FromUtf8(target.string()), &info));
    EXPECT_NE(info.dwProcessId, 0u);
    EXPECT_EQ(WaitForExit(info.hProcess), 0u);
    EXPECT_TRUE(fs::exists(target));
    // Exactly one entry in that folder: the whole line became a single file name.
    EXPECT_EQ(std::distance(fs::directory_iterator(target.parent_path()), {}), 1) << "nothing else was created";
    EXPECT_FALSE(fs::exists(platform::ProgramFolder() / "pwned"));
    fs::remove_all(target.parent_path());
}

TEST_F(CreateProcessTest, ChildRunsInTheProgramFolder) {
    InstallProgram("touch", "touch");
    PROCESS_INFORMATION info{};
    // The path differs from the installed name only in case. The relative name "made-here" lands
    // in the program folder, which shows the child's working directory.
    ASSERT_TRUE(Start(L"\\PROGRAM FILES\\orvik pursa\\TOUCH.EXE", L"made-here", &info));
    EXPECT_EQ(WaitForExit(info.hProcess), 0u);
    EXPECT_TRUE(fs::exists(platform::ProgramFolder() / "made-here"));
}

TEST_F(CreateProcessTest, WaitingAndExitCodes) {
    InstallProgram("sleep", "sleep");
    InstallProgram("false", "false");
    PROCESS_INFORMATION info{};
    // Sleep 1 is still running, so a zero-timeout wait times out and its exit code reads
    // STILL_ACTIVE.
    ASSERT_TRUE(Start(L"\\Program Files\\Orvik Pursa\\Sleep.exe", L"1", &info));
    EXPECT_EQ(WaitForSingleObject(info.hProcess, 0), WAIT_TIMEOUT);
    DWORD code = 0;
    EXPECT_TRUE(GetExitCodeProcess(info.hProcess, &code));
    EXPECT_EQ(code, STILL_ACTIVE);
    EXPECT_EQ(WaitForExit(info.hProcess), 0u);

    ASSERT_TRUE(Start(L"\\Program Files\\Orvik Pursa\\False.exe", L"", &info));
    EXPECT_EQ(WaitForExit(info.hProcess), 1u);
    // WaitForExit closed the handle, so waiting on it again fails.
    EXPECT_EQ(WaitForSingleObject(info.hProcess, 0), WAIT_FAILED) << "the handle is closed";
}

// An end this process did not see is never told as success: a process started while SIGCHLD is
// ignored (as a parent may leave it) is still seen to fail, and one whose end another waiter took
// reports EXIT_CODE_UNSEEN, not 0.
TEST_F(CreateProcessTest, AnEndNotSeenIsNeverReportedAsSuccess) {
    InstallProgram("false", "false");
    struct sigaction before {};
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    // With SIGCHLD ignored, POSIX lets the kernel reap children itself. The exit code of 1 must
    // still be reported, and the old action is restored afterwards.
    ASSERT_EQ(::sigaction(SIGCHLD, &ignore, &before), 0);
    PROCESS_INFORMATION info{};
    ASSERT_TRUE(Start(L"\\Program Files\\Orvik Pursa\\False.exe", L"", &info));
    EXPECT_EQ(WaitForExit(info.hProcess), 1u) << "seen, SIGCHLD ignored before the start";
    ::sigaction(SIGCHLD, &before, nullptr);

    ASSERT_TRUE(Start(L"\\Program Files\\Orvik Pursa\\False.exe", L"", &info));
    int status = 0;
    // The test reaps the child itself, so the layer cannot see its status and must not report 0.
    ASSERT_EQ(::waitpid(static_cast<pid_t>(info.dwProcessId), &status, 0), static_cast<pid_t>(info.dwProcessId));
    EXPECT_EQ(WaitForExit(info.hProcess), EXIT_CODE_UNSEEN);
}

TEST_F(CreateProcessTest, RefusedPrograms) {
    InstallProgram("touch", "touch");
    // The file has no execute bit, so its start is refused with ERROR_ACCESS_DENIED.
    std::ofstream(platform::ProgramFolder() / "notes") << "not a program";
    fs::permissions(platform::ProgramFolder() / "notes", fs::perms::owner_read | fs::perms::owner_write);
    // A copy under \Windows shows that folder is not searched.
    fs::copy_file(platform::ProgramFolder() / "touch", platform::DeviceFolder() / "Windows" / "touch");
    struct Case {
        const wchar_t* application;
        DWORD error;
    } cases[] = {
        {L"touch.exe", ERROR_FILE_NOT_FOUND},  // a bare name is looked up nowhere
        {L"\\Windows\\touch.exe", ERROR_FILE_NOT_FOUND},  // only the program folder holds programs
        {L"\\Program Files\\Orvik Pursa\\None.exe", ERROR_FILE_NOT_FOUND},
        {L"\\Program Files\\Orvik Pursa\\..\\..\\touch.exe", ERROR_FILE_NOT_FOUND},
        {L"\\Program Files\\Orvik Pursa\\Notes.exe", ERROR_ACCESS_DENIED},
        {L"", ERROR_INVALID_PARAMETER},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.application)));
        PROCESS_INFORMATION info{};
        EXPECT_FALSE(Start(c.application, L"x", &info));
        EXPECT_EQ(GetLastError(), c.error);
        // A refused start leaves the process handle null.
        EXPECT_EQ(info.hProcess, nullptr);
    }
}

TEST_F(CreateProcessTest, ShellExecuteOpensPrograms) {
    InstallProgram("touch", "touch");
    SHELLEXECUTEINFO info{};
    info.cbSize = sizeof info;
    // SEE_MASK_NOCLOSEPROCESS makes the call fill hProcess so the test can wait on it.
    info.fMask = SEE_MASK_NOCLOSEPROCESS;
    info.lpVerb = L"Open";
    info.lpFile = L"\\Program Files\\Orvik Pursa\\touch.exe";
    info.lpParameters = L"by shell";
    ASSERT_TRUE(ShellExecuteExW(&info));
    // A value above 32 is the ShellExecute convention for success.
    EXPECT_GT(reinterpret_cast<INT_PTR>(info.hInstApp), 32);
    EXPECT_EQ(WaitForExit(info.hProcess), 0u);
    EXPECT_TRUE(fs::exists(platform::ProgramFolder() / "by shell"));

    struct Case {
        DWORD size;
        const wchar_t* verb;
        const wchar_t* file;
        DWORD error;
    } refused[] = {
        {sizeof info, L"print", L"\\Program Files\\Orvik Pursa\\touch.exe", ERROR_NO_ASSOCIATION},
        {sizeof info, L"open", L"\\My Documents\\Budget.qif", ERROR_NO_ASSOCIATION},
        {sizeof info, nullptr, L"\\Program Files\\Orvik Pursa\\None.exe", ERROR_FILE_NOT_FOUND},
        {12, L"open", L"\\Program Files\\Orvik Pursa\\touch.exe", ERROR_INVALID_PARAMETER},
    };
    // Refusals: "print" has no association, and neither does a data file. A null verb is taken as
    // open and reaches the missing file. A record size of 12 is an invalid parameter.
    for (const auto& c : refused) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.file)));
        SHELLEXECUTEINFO bad{};
        bad.cbSize = c.size;
        bad.lpVerb = c.verb;
        bad.lpFile = c.file;
        EXPECT_FALSE(ShellExecuteExW(&bad));
        EXPECT_EQ(GetLastError(), c.error);
        EXPECT_EQ(bad.hProcess, nullptr);
    }
}

TEST_F(CreateProcessTest, StartsAreRecordedWhenATestAsks) {
    platform::test::RecordStartedProcesses(true);
    PROCESS_INFORMATION info{};
    ASSERT_TRUE(Start(L"peghelp.exe", L"file:OrvikPursa.htm#Main_Contents", &info));
    EXPECT_EQ(WaitForExit(info.hProcess), 0u);
    SHELLEXECUTEINFO shell{};
    shell.cbSize = 60;  // the device's size of the record
    shell.lpVerb = L"Open";
    shell.lpFile = L"\\Program Files\\Orvik Pursa\\Orvik Pursa.exe";
    shell.lpParameters = L"cr_income";
    EXPECT_TRUE(ShellExecuteExW(&shell));
    platform::test::RecordStartedProcesses(false);

    auto started = platform::test::StartedProcesses();
    ASSERT_EQ(started.size(), 2u);
    EXPECT_EQ(started[0].application, L"peghelp.exe");
    EXPECT_EQ(started[0].commandLine, L"file:OrvikPursa.htm#Main_Contents");
    EXPECT_EQ(started[1].application, L"\\Program Files\\Orvik Pursa\\Orvik Pursa.exe");
    EXPECT_EQ(started[1].commandLine, L"cr_income");
}

}  // namespace

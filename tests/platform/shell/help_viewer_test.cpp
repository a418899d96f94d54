// The help viewer: "peghelp.exe file:NAME#anchor" shows NAME of the program folder in the
// desktop's viewer, and is recorded instead while there is no desktop.
#include "shell/help_viewer.h"

#include <platform/errors.h>
#include <platform/host.h>
#include <platform/process.h>
#include <platform/test/process.h>

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace {

namespace fs = std::filesystem;

// Writes a small page into the program folder under the given name, so that HelpFileUri can find
// it there.
void WriteHelpFile(const std::string& name) { std::ofstream(platform::ProgramFolder() / name) << "<html></html>"; }

TEST(HelpViewerTest, CommandLineToTheHelpFileUri) {
    WriteHelpFile("OrvikPursa.htm");
    WriteHelpFile("Help File.htm");
    // A directory with an .htm name, which must yield no URI.
    fs::create_directory(platform::ProgramFolder() / "Folder.htm");
    // Every expected URI is this prefix followed by the file's name as it is stored on disk.
    std::string folder = "file://" + platform::ProgramFolder().string() + "/";
    struct Case {
        const wchar_t* commandLine;
        // nullopt where the command line must be rejected.
        std::optional<std::string> uri;
    } cases[] = {
        {L"file:OrvikPursa.htm#Main_Contents", folder + "OrvikPursa.htm#Main_Contents"},
        {L"FILE:orvikpursa.HTM", folder + "OrvikPursa.htm"},  // names match without regard to case
        {L"OrvikPursa.htm#Budgets", folder + "OrvikPursa.htm#Budgets"},
        {L"file:Help File.htm#a b&c", folder + "Help%20File.htm#a%20b%26c"},
        {L"file:Missing.htm#Main_Contents", std::nullopt},
        {L"file:Folder.htm", std::nullopt},
        {L"file:..\\..\\etc\\passwd", std::nullopt},
        {L"file:/etc/passwd", std::nullopt},
        {L"file:#Main_Contents", std::nullopt},
    };
    // The rows show that a blank becomes %20 and & becomes %26 in both the name and the anchor,
    // and that the "file:" prefix may be left out. They also show that missing files, directories,
    // paths outside the folder and an empty name give no URI.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.commandLine)));
        EXPECT_EQ(platform::shell::HelpFileUri(c.commandLine), c.uri);
    }
}

TEST(HelpViewerTest, RecordedWhileThereIsNoDesktop) {
    // CreateProcessW may write into its command line, so the command line is kept in a writable
    // array.
    wchar_t commandLine[] = L"file:OrvikPursa.htm#Main_Contents";
    PROCESS_INFORMATION info{};
    ASSERT_TRUE(CreateProcessW(L"peghelp.exe", commandLine, nullptr, nullptr, FALSE, 0, nullptr, nullptr, nullptr, &info));
    EXPECT_EQ(WaitForSingleObject(info.hProcess, INFINITE), WAIT_OBJECT_0);
    CloseHandle(info.hProcess);
    // Exactly one process must be recorded, named peghelp.exe and carrying the command line
    // unchanged.
    auto started = platform::test::StartedProcesses();
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0].application, L"peghelp.exe");
    EXPECT_EQ(started[0].commandLine, commandLine);
}

// xdg-open gets the URI as its one argument: blanks and shell characters in names reach it
// unchanged, since no shell ever sees them.
TEST(HelpViewerTest, TheDesktopViewerGetsTheUriAlone) {
    WriteHelpFile("a;b $(x).htm");
    fs::path tools = platform::ProgramFolder() / "host-tools";
    fs::create_directory(tools);
    fs::path log = platform::ProgramFolder() / "arguments";
    // The script writes each argument it receives on its own line into the log, so the test sees
    // exactly what the opener was given.
    std::ofstream(tools / "xdg-open") << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" << log.string()
                                      << "'\n";
    // owner_all includes the execute bit the script needs.
    fs::permissions(tools / "xdg-open", fs::perms::owner_all);
    // Putting the tools folder first on PATH makes this script the xdg-open that gets found.
    std::string path = tools.string() + ":" + std::getenv("PATH");
    ::setenv("PATH", path.c_str(), 1);

    pid_t pid = 0;
    // OpenHelp returns 0 on success and the child's process id through pid; waiting for the child
    // makes sure the log is complete before it is read.
    ASSERT_EQ(platform::shell::OpenHelp(L"file:a;b $(x).htm#Main_Contents", &pid), 0u);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    std::ifstream arguments(log);
    std::string first, second;
    std::getline(arguments, first);
    // Each special character is percent-encoded: ';' becomes %3B, a blank %20, '$' %24, and the
    // parentheses %28 and %29.
    EXPECT_EQ(first, "file://" + platform::ProgramFolder().string() + "/a%3Bb%20%24%28x%29.htm#Main_Contents");
    EXPECT_FALSE(std::getline(arguments, second)) << "one argument only";
    // A missing file fails with ERROR_FILE_NOT_FOUND.
    EXPECT_EQ(platform::shell::OpenHelp(L"file:Missing.htm", &pid), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
}

}  // namespace

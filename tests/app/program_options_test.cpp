// The program's own options as a user types them in a terminal: what it knows it does, anything
// else it refuses with the usage before a setting is touched; a start where no window can be
// opened says so and ends; and a start without a window never waits on a message, says it on the
// standard error and ends with a status that tells failure from success.
#include "shell_fixture.h"

#include <platform/host.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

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
        "--screenshot shot.png cr_recur",  // a timed start shows no screen
        "--script user.script cr_recur",
        "--screenshot shot.png --script user.script",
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

// Each start without a window (a hang would end it after 30 seconds: the status is then -1):
// what a message box would have said is on the standard error, the start ends at once, as a
// failure where it could not use a file, and the data setting and the files stay as they were.
TEST_F(ProgramOptionsTest, AStartWithoutAWindowSaysWhatItCannotUseAndEnds) {
    namespace fs = std::filesystem;
    // Paths in the device of the case.
    auto documents = [] { return platform::DeviceFolder() / "My Documents"; };
    auto store = [] { return platform::DeviceFolder() / "Windows" / "objectstore.db"; };
    auto books = [&] { return documents() / "Books.QLXDB"; };
    auto garble = [](const fs::path& file) {
        std::fstream f(file, std::ios::binary | std::ios::in | std::ios::out);
        f.write("not a database!!", 16);
    };
    const std::wstring kept = L"\\My Documents\\Books.QLXDB";
    struct Case {
        const char* name;
        std::function<fs::path()> prepare;  // returns a file whose bytes must stay as they are
        std::string commandLine;
        int status;
        std::string said;            // a part of the standard error ("": nothing said)
        std::wstring dataFile;       // "DB File" afterwards ("": the store cannot be read)
    };
    const Case cases[] = {
        {"a QIF file",
         [&] {
             std::ofstream(documents() / "in.qif") << "!Type:Bank\nT-5.00\n^\n";
             return documents() / "in.qif";
         },
         "'\\My Documents\\in.qif'", 2,
         "orvik-pursa: \"\\My Documents\\in.qif\" is neither a command nor a data file (.QLXDB)\nusage:", kept},
        {"a folder", books, "'\\My Documents'", 2,
         "orvik-pursa: \"\\My Documents\" is neither a command nor a data file (.QLXDB)\nusage:", kept},
        {"a file of another kind named as a data file",
         [&] {
             std::ofstream(documents() / "in.QLXDB") << "!Type:Bank\nT-5.00\n^\n";
             return documents() / "in.QLXDB";
         },
         "'\\My Documents\\in.QLXDB'", 1,
         "Orvik Pursa: \"\\My Documents\\in.QLXDB\" is no data file of this program", kept},
        {"a data file not made yet", books, "'My Documents\\New.QLXDB'", 0, "", L"\\My Documents\\New.QLXDB"},
        {"a damaged device database",
         [&] {
             garble(store());
             return store();
         },
         "", 1, "Orvik Pursa: The device's internal database (\\Windows\\objectstore.db) is damaged", L""},
        {"a damaged data file",
         [&] {
             garble(books());
             return books();
         },
         "", 1, "Orvik Pursa: ", kept},
        {"a timed start on a damaged data file",
         [&] {
             garble(books());
             return books();
         },
         "cr_recur", 1, "Orvik Pursa: The database file \"\\My Documents\\Books.QLXDB\" is damaged", kept},
    };
    for (const Case& c : cases) {
        // A headless start that goes well runs on (for requests of other starts): only the
        // screenshot ends it.
        for (const char* mode : {"--screenshot", "--headless"}) {
            if (c.status == 0 && std::string(mode) == "--headless") continue;
            // A timed start shows no screen to take (refused, above).
            if (c.commandLine == "cr_recur" && std::string(mode) == "--screenshot") continue;
            SCOPED_TRACE(std::string(c.name) + ", " + mode);
            platform::SetDeviceFolder(FreshFolder("device-"));
            SetSetting(L"FirstLaunch", 0);
            SetLocation(kLocationVolumeFile, kept.c_str());
            ASSERT_TRUE(g_DataManager.Open());  // makes Books.QLXDB
            g_DataManager.CloseLocation();
            platform::SetDeviceFolder(platform::DeviceFolder());  // lets go of the object store
            const fs::path untouched = c.prepare();
            const std::string bytes = FileBytes(untouched);
            const fs::path shot = FreshFolder("shot-") / "shot.png";
            const std::string option = std::string(mode) == "--screenshot" ? "--screenshot '" + shot.string() + "'" : mode;
            const Outcome outcome = Run(option + " " + c.commandLine);
            EXPECT_EQ(outcome.status, c.status) << outcome.err;
            if (c.said.empty()) {
                EXPECT_EQ(outcome.err, "");
            } else {
                EXPECT_NE(outcome.err.find(c.said), std::string::npos) << outcome.err;
            }
            EXPECT_EQ(FileBytes(untouched), bytes) << "nothing was written to it";
            if (!c.dataFile.empty()) {
                EXPECT_EQ(TextSetting(L"DB File"), c.dataFile);
            }
            if (c.status == 0) {
                EXPECT_TRUE(fs::exists(documents() / "New.QLXDB")) << "made, as the path asked";
            }
        }
    }
}

// A command line that would leave the data where no start can open it is refused before anything
// is made or stored: a name the storage gives a data file's log (a file of that name is taken for
// the log of the data file beside it, and deleted with what was entered there), a command word
// mistyped (it would become a new, empty data file), a path longer than the settings keep (no
// start could read it back). "DB File" still names the data, and the next start opens it.
TEST_F(ProgramOptionsTest, ACommandLineNoStartCouldOpenTheDataFromIsRefusedAndTheDataKept) {
    namespace fs = std::filesystem;
    const std::string longFolders = std::string(100, 'a') + "/" + std::string(100, 'b') + "/" + std::string(60, 'c');
    const std::string longPath =
        "\\" + std::string(100, 'a') + "\\" + std::string(100, 'b') + "\\" + std::string(60, 'c') + "\\Long.QLXDB";
    const struct {
        std::string commandLine;
        std::string made;  // what a start that took it would have made, under the device folder
        int status;
        std::string said;
    } cases[] = {
        {"'\\My Documents\\Data.QLXDB-wal'", "My Documents/Data.QLXDB-wal", 2,
         "\"\\My Documents\\Data.QLXDB-wal\" is neither a command nor a data file (.QLXDB)\nusage:"},
        {"'\\My Documents\\Data.QLXDB-SHM'", "My Documents/Data.QLXDB-SHM", 2, "usage:"},
        {"'\\My Documents\\Data.QLXDB-journal'", "My Documents/Data.QLXDB-journal", 2, "usage:"},
        {"cr_Income", "cr_Income", 2, "\"cr_Income\" is neither a command nor a data file (.QLXDB)\nusage:"},
        {"'" + longPath + "'", longFolders + "/Long.QLXDB", 1,
         "Orvik Pursa: \"" + longPath + "\" was not opened: the settings keep a data file's path of at most 256 "
         "characters, and this one is longer. The data is where it was."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.commandLine);
        platform::SetDeviceFolder(FreshFolder("device-"));
        SetSetting(L"FirstLaunch", 0);
        SetLocation(kLocationVolumeFile, L"\\My Documents\\Data.QLXDB");
        ASSERT_TRUE(g_DataManager.Open());
        g_DataManager.Reload(true, true);
        AddAccount(L"Checking");
        g_DataManager.CloseLocation();
        platform::SetDeviceFolder(platform::DeviceFolder());  // lets go of the object store
        fs::create_directories(platform::DeviceFolder() / longFolders);
        const fs::path shot = FreshFolder("shot-") / "shot.png";
        const std::string screenshot = "--screenshot '" + shot.string() + "' ";

        const Outcome refused = Run(screenshot + c.commandLine);
        EXPECT_EQ(refused.status, c.status) << refused.err;
        EXPECT_NE(refused.err.find(c.said), std::string::npos) << refused.err;
        EXPECT_FALSE(fs::exists(platform::DeviceFolder() / c.made)) << "nothing made";
        EXPECT_EQ(TextSetting(L"DB File"), L"\\My Documents\\Data.QLXDB");
        EXPECT_EQ(Setting(L"LocType"), 2u);

        // The next start, and one that names the data file itself, open the data.
        for (const std::string again : {"", "'\\My Documents\\Data.QLXDB'"}) {
            const Outcome next = Run(screenshot + again);
            EXPECT_EQ(next.status, 0) << next.err;
            EXPECT_EQ(next.err, "");
        }
        ASSERT_TRUE(g_DataManager.Open());
        g_DataManager.Reload(true, false);
        EXPECT_NE(g_DataManager.accounts.FindByName(L"Checking"), nullptr);
        g_DataManager.CloseLocation();
    }
}

// A script whose last lines leave a file dialog, a menu or a pop-up open (a hang would end it
// after 30 seconds: the status is then -1): what is open says so on the standard error and takes
// the answer that changes nothing, the program ends as the script's end takes it, and nothing
// is stored that the script did not choose: no backup under the name typed, no account.
TEST_F(ProgramOptionsTest, AScriptThatEndsWithSomethingOpenClosesItUnansweredAndEnds) {
    namespace fs = std::filesystem;
    const struct {
        const char* name;
        const char* lines;
        const char* said;
    } cases[] = {
        {"the backup's file dialog, a name typed", "command 32789\ntype Nightly\n",
         "Save As: \\My Documents Name: Type: [Cancel: no one can answer]\n"},
        {"the New menu", "tap-text New\n",
         "Menu: Budget, Account, Category, Wallet, Currency, Expense, Income, Transfer [Nothing chosen: no one can "
         "answer]\n"},
        {"the currency picker of a new account",
         "tap-text New\ntap-text Account\ntype Savings\ntap-text 100 0 Currency:\n",
         "Pop-up: US Dollar, USD, Euro, EUR, British Pound, GBP, Japanese Yen, JPY [Closed: no one can answer]\n"},
        {"the calculator of a new account's balance, a key tapped",
         "tap-text New\ntap-text Account\ntype Savings\ntap-text 0.00\ntap-text 4\n",
         "Pop-up: MC, 7, 8, 9, /, MR, 4, 5, 6, X, C, MS, 1, 2, 3, -, CE, M+, 0, ., +/-, +, = [Closed: no one can "
         "answer]\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        platform::SetDeviceFolder(FreshFolder("device-"));
        SetSetting(L"FirstLaunch", 0);
        SetLocation(kLocationVolumeFile, L"\\My Documents\\Books.QLXDB");
        ASSERT_TRUE(g_DataManager.Open());
        g_DataManager.CloseLocation();
        platform::SetDeviceFolder(platform::DeviceFolder());  // lets go of the object store
        const fs::path script = FreshFolder("script-") / "user.script";
        std::ofstream(script) << c.lines;

        const Outcome outcome = Run("--script '" + script.string() + "'");
        EXPECT_EQ(outcome.status, 0) << outcome.err;
        EXPECT_EQ(outcome.err, c.said);
        std::vector<fs::path> documents;
        for (const fs::directory_entry& entry : fs::directory_iterator(platform::DeviceFolder() / "My Documents"))
            documents.push_back(entry.path().filename());
        EXPECT_EQ(documents, std::vector<fs::path>{"Books.QLXDB"}) << "no backup was made";
        ASSERT_TRUE(g_DataManager.Open());
        g_DataManager.Reload(true, false);
        EXPECT_EQ(g_DataManager.accounts.GetCount(false), 0);
        g_DataManager.CloseLocation();
    }
}

// The host asks a script's program to end (SIGTERM) while it reads the QIF file the script chose
// on the import screen: the program ends as its Exit does, and nothing of the file is stored,
// neither the account it names nor, with the script's next lines, its rows; the run ends as one
// not done. The same script on a small file stores it all, so that its lines are seen to reach
// the accept, and ends as a success.
TEST_F(ProgramOptionsTest, AnImportAskedToEndWhileItReadsItsFileStoresNothing) {
    namespace fs = std::filesystem;
    const struct {
        const char* name;
        int rows;
        bool ended;
    } cases[] = {{"a small file, left alone", 3, false}, {"400,000 rows, ended while read", 400000, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        platform::SetDeviceFolder(FreshFolder("device-"));
        SetSetting(L"FirstLaunch", 0);
        SetSetting(L"QIFDate", 1);
        SetLocation(kLocationVolumeFile, L"\\My Documents\\Books.QLXDB");
        ASSERT_TRUE(g_DataManager.Open());
        g_DataManager.CloseLocation();
        platform::SetDeviceFolder(platform::DeviceFolder());  // lets go of the object store
        const fs::path file = platform::DeviceFolder() / "My Documents" / "Rows.QIF";
        {
            std::ofstream qif(file);
            qif << "!Account\nNSavings\nTBank\n^\n!Type:Bank\n";
            for (int i = 0; i < c.rows; ++i) qif << "D" << 1 + i % 28 << "/" << 1 + i % 12 << "/2025\nT-1.00\nPShop\n^\n";
        }
        const fs::path folder = FreshFolder("script-");
        std::ofstream(folder / "user.script") << "command 32774\n"  // the program menu's Import QIF
                                                 "command 32852\n"  // Open
                                                 "type Rows.QIF\n"
                                                 "tap-text OK\n"
                                                 "answer 1\n"
                                                 "tap-text 40 0 Wallet:\n"
                                                 "tap-text Default\n"
                                                 "tap-text Default\n"
                                                 "tap-text 40 0 Currency:\n"
                                                 "tap-text USD\n"
                                                 "tap-text USD\n"
                                                 "command 32854\n"  // Select All: the accept
                                                 "answer 7\n"       // the register not cleared
                                                 "answer 1\n";

        // The program's reading of the file is seen as it happens.
        const int watch = ::inotify_init1(IN_CLOEXEC);
        ASSERT_GE(watch, 0);
        ASSERT_GE(::inotify_add_watch(watch, file.c_str(), IN_ACCESS), 0);
        const std::string root = "PURSA_DEVICE_ROOT=" + platform::DeviceFolder().string();
        std::vector<char*> environment{const_cast<char*>(root.c_str())};
        for (char** variable = environ; *variable; ++variable) environment.push_back(*variable);
        environment.push_back(nullptr);
        const std::string script = (folder / "user.script").string(), err = (folder / "err").string();
        char* arguments[] = {const_cast<char*>(PURSA_PROGRAM), const_cast<char*>("--script"),
                             const_cast<char*>(script.c_str()), nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        pid_t program = 0;
        ASSERT_EQ(::posix_spawn(&program, PURSA_PROGRAM, &actions, nullptr, arguments, environment.data()), 0);
        posix_spawn_file_actions_destroy(&actions);
        if (c.ended) {
            pollfd read{watch, POLLIN, 0};
            EXPECT_EQ(::poll(&read, 1, 30000), 1) << "the file was not read";
            ::kill(program, SIGTERM);
        }
        ::close(watch);
        int status = 0;
        ASSERT_EQ(::waitpid(program, &status, 0), program);
        const std::string said = FileText(err);
        EXPECT_TRUE(WIFEXITED(status)) << "ended by its own end, not by the signal";
        EXPECT_EQ(WEXITSTATUS(status), c.ended ? 1 : 0) << said;
        EXPECT_EQ(said.find("asked to end before the script was done") != std::string::npos, c.ended) << said;

        ASSERT_TRUE(g_DataManager.Open());
        g_DataManager.Reload(true, false);
        EXPECT_EQ(g_DataManager.transactions.CountLive(), c.ended ? 0 : c.rows) << said;
        EXPECT_EQ(g_DataManager.accounts.GetCount(false), c.ended ? 0 : 1) << "the account the file names";
        g_DataManager.CloseLocation();
    }
}

// A script's program on data whose path is not all ASCII, damaged: what the start's message box
// said and the text the script looked for in vain come out whole in UTF-8, each on a line of
// its own, as the program's other lines on the standard error.
TEST_F(ProgramOptionsTest, AScriptWritesTheTextsItSawWholeInUtf8) {
    namespace fs = std::filesystem;
    SetSetting(L"FirstLaunch", 0);
    fs::create_directories(platform::DeviceFolder() / "Gône");
    SetLocation(kLocationVolumeFile, L"\\Gône\\Bücher.QLXDB");
    ASSERT_TRUE(g_DataManager.Open());
    g_DataManager.CloseLocation();
    platform::SetDeviceFolder(platform::DeviceFolder());  // lets go of the object store
    std::fstream(platform::DeviceFolder() / "Gône" / "Bücher.QLXDB", std::ios::binary | std::ios::in | std::ios::out)
        .write("not a database!!", 16);
    const fs::path script = FreshFolder("script-") / "user.script";
    std::ofstream(script) << "tap-text Zürich\n";

    const Outcome outcome = Run("--script '" + script.string() + "'");
    EXPECT_EQ(outcome.status, 1) << "the data could not be opened";
    const std::string said =
        "The database file \"\\Gône\\Bücher.QLXDB\" is damaged and cannot be opened: none of its records could "
        "be read. Please specify another database location.";
    EXPECT_EQ(outcome.err, "Orvik Pursa: " + said + "\nscript: \"Zürich\" is not shown\nmessage: " + said + "\n");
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

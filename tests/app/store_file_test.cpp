// The device's store file as the program leaves it: whole on its own after every end of the
// program (no log beside it that a copy of the file would leave behind), and its log written
// back while the program runs.
#include "shell_fixture.h"

#include <app/ProgramMain.h>

#include <platform/device_password.h>
#include <platform/dialog.h>
#include <platform/host.h>
#include <platform/propdb.h>
#include <platform/test/modal.h>
#include <platform/test/store_faults.h>

#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <functional>

namespace shell_test {
namespace {

namespace fs = std::filesystem;

fs::path StoreFile(const fs::path& device) { return device / "Windows" / "objectstore.db"; }

bool HasLogOrIndex(const fs::path& device) {
    const std::string store = StoreFile(device).string();
    return fs::exists(store + "-wal") || fs::exists(store + "-shm");
}

class StoreFileTest : public ShellTest {
protected:
    // The store file of `device` copied alone onto a new device, as a user backs it up, which
    // becomes this process's device; its data opened and read.
    static void OpenCopyOfStore(const fs::path& device) {
        const fs::path copy = FreshFolder("copy-");
        fs::create_directories(copy / "Windows");
        fs::copy_file(StoreFile(device), StoreFile(copy));
        platform::SetDeviceFolder(copy);
        ASSERT_TRUE(g_DataManager.Open());
        g_DataManager.Reload(true, true);
    }
    // A device with an account "Checking" and a monthly rent due since November, closed.
    static fs::path DeviceWithData() {
        platform::SetDeviceFolder(FreshFolder("device-"));
        SetSetting(L"FirstLaunch", 0);
        EXPECT_TRUE(g_DataManager.Open());
        g_DataManager.Reload(true, true);
        AddMonthlyRent(AddAccount(L"Checking"), Hours(2026, 10, 31, 2));
        g_DataManager.CloseLocation();
        return platform::DeviceFolder();
    }
};

TEST_F(StoreFileTest, EveryEndOfTheProgramLeavesTheStoreWholeOnItsOwn) {
    struct Case {
        const char* name;
        const wchar_t* commandLine;
        std::function<void()> prepare;
    } cases[] = {
        {"a start", L"", [] {}},
        {"a timed run", L"cr_recur", [] {}},
        {"the password not given",
         L"",
         [] {
             SetSetting(L"RequirePassword", 1);
             ASSERT_TRUE(platform::SetDevicePassword(L"secret"));
             platform::test::AnswerDialog({{}, IDCANCEL});
             platform::test::AnswerMessageBox(IDOK);
         }},
        // The store cannot even be read where its log's index cannot be made: the start says so
        // and ends, and what it opened of the store goes with it.
        {"a start on a full device",
         L"",
         [] {
             ASSERT_TRUE(CeCloseObjectStore());
             platform::test::LimitDeviceSpace(0);
             platform::test::AnswerMessageBox(IDOK);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path device = DeviceWithData();
        c.prepare();
        Start(c.commandLine);
        EndProgram();
        EXPECT_FALSE(HasLogOrIndex(device));
        platform::test::UnlimitDeviceSpace();
        OpenCopyOfStore(device);
        EXPECT_EQ(g_DataManager.accounts.GetCount(false), 1);
        EXPECT_GE(g_DataManager.transactions.GetCount(), 1);
        g_DataManager.CloseLocation();
    }
}

// The program as a process of its own: what its first start and a timed run stored is in the
// store file alone once it has ended.
TEST_F(StoreFileTest, TheProgramEndsWithItsStoreWholeOnItsOwn) {
    const fs::path fresh = FreshFolder("program-");
    const std::string screenshot = "PURSA_DEVICE_ROOT='" + fresh.string() + "' '" PURSA_PROGRAM "' --screenshot '" +
                                   (fresh / "first.png").string() + "'";
    ASSERT_EQ(std::system(screenshot.c_str()), 0);
    EXPECT_FALSE(HasLogOrIndex(fresh));
    OpenCopyOfStore(fresh);
    EXPECT_GT(g_DataManager.categories.GetCountOfKind('A'), 0) << "the categories of the first start";
    EXPECT_EQ(Setting(L"FirstLaunch"), 0u);
    g_DataManager.CloseLocation();

    const fs::path device = DeviceWithData();
    ASSERT_TRUE(g_DataManager.Open());
    g_DataManager.Reload(true, false);
    const int before = g_DataManager.transactions.GetCount();
    g_DataManager.CloseLocation();
    ASSERT_TRUE(CeCloseObjectStore()) << "the program's close is the last one";
    const std::string timedRun = "env -u DISPLAY -u WAYLAND_DISPLAY PURSA_DEVICE_ROOT='" + device.string() + "' '" +
                                 PURSA_PROGRAM "' cr_recur";
    ASSERT_EQ(std::system(timedRun.c_str()), 0);
    EXPECT_FALSE(HasLogOrIndex(device));
    OpenCopyOfStore(device);
    EXPECT_GT(g_DataManager.transactions.GetCount(), before) << "the rents the run entered";
}

// Nothing the running program keeps open holds the log back: SQLite can write every change it
// holds into the file, so that the log never grows without end.
TEST_F(StoreFileTest, WhileTheProgramRunsItsLogCanBeWrittenBackWhole) {
    ASSERT_TRUE(Start());
    const AccountRecord checking = AddAccount(L"Checking");
    for (int i = 0; i < 20; ++i) Add(Transaction(checking, -10.0 - i, Hours(2026, 11, 2 + i)));
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(StoreFile(platform::DeviceFolder()).c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "SELECT count(*) FROM sqlite_schema", nullptr, nullptr, nullptr), SQLITE_OK);
    int logged = -1, written = -1;
    ASSERT_EQ(sqlite3_wal_checkpoint_v2(other, nullptr, SQLITE_CHECKPOINT_PASSIVE, &logged, &written), SQLITE_OK);
    sqlite3_close(other);
    EXPECT_GT(logged, 0);
    EXPECT_EQ(written, logged);
}

}  // namespace
}  // namespace shell_test

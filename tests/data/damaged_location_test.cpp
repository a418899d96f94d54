// A location whose file is damaged: a reload says what it could not read (which databases, how
// many records), and a backup of it holds what could be read, never less, and says it whole.
#include "data/data_test.h"

#include <platform/errors.h>
#include <platform/host.h>
#include <platform/propdb.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

// Where the data is: the object store, or a volume file; and the host file that holds it.
struct Location {
    const char* name;
    const wchar_t* file;  // null: the object store
    const char* hostFile;
};
constexpr Location kLocations[] = {
    {"object store", nullptr, "Windows/objectstore.db"},
    {"volume file", L"\\Live.QLXDB", "Live.QLXDB"},
};

class DamagedLocationTest : public DataTest {
protected:
    // A location with `count` transactions on one account, closed again.
    void StoreAndClose(const Location& location, int count = 40) {
        g_DataManager.CloseLocation();
        SetLocation(location.file ? kLocationVolumeFile : kLocationObjectStore, location.file);
        ASSERT_TRUE(g_DataManager.Open());
        g_DataManager.Reload(true, true);
        const AccountRecord account = AddAccount(L"Checking");
        for (int i = 0; i < count; ++i) {
            TransactionRecord t = Transaction(account, -1.0 - i, Hours(2026, 11, 1 + i % 28));
            t.memo = L"a memo long enough that the transactions take many pages of the file";
            Add(t);
        }
        g_DataManager.CloseLocation();
        platform::SetDeviceFolder(platform::DeviceFolder());  // lets go of the object store too
    }
    static void OpenAndReload() {
        ASSERT_TRUE(g_DataManager.Open());
        g_DataManager.Reload(true, true);
    }
};

TEST_F(DamagedLocationTest, AReloadCountsTheRecordsItCouldNotRead) {
    for (const Location& location : kLocations) {
        SCOPED_TRACE(location.name);
        StoreAndClose(location);
        DamageStoredRecords(platform::DeviceFolder() / location.hostFile, "OrvikPursa21_Transaction", 3);
        OpenAndReload();
        EXPECT_EQ(g_DataManager.unreadAtLoad.databases, 1);
        EXPECT_EQ(g_DataManager.unreadAtLoad.records, 3u);
        EXPECT_FALSE(g_DataManager.unreadAtLoad.uncounted);
        EXPECT_EQ(g_DataManager.transactions.GetCount(), 37);
        EXPECT_NE(DebugLogText().find("OrvikPursa21_Transaction could not be read whole"), std::string::npos);

        // A backup holds what could be read, and opens with all of it.
        ASSERT_TRUE(g_DataManager.BackupToFile(kLocationVolumeFile, L"\\Backup.QLXDB")) << GetLastError();
        EXPECT_EQ(RecordsInFile(L"\\Backup.QLXDB", kTransactionDatabase), 37);

        // A sound location reads whole again.
        g_DataManager.CloseLocation();
        fs::remove(platform::DeviceFolder() / location.hostFile);
        platform::SetDeviceFolder(platform::DeviceFolder());
        SetLocation(location.file ? kLocationVolumeFile : kLocationObjectStore, location.file);
        OpenAndReload();
        EXPECT_EQ(g_DataManager.unreadAtLoad.databases, 0);
    }
}

// The default currencies and wallet go only into a table read whole and found empty: one whose
// records cannot be read gets nothing written into it.
TEST_F(DamagedLocationTest, DefaultsGoOnlyIntoATableReadWholeAndEmpty) {
    for (const Location& location : kLocations) {
        SCOPED_TRACE(location.name);
        StoreAndClose(location, 1);
        const fs::path file = platform::DeviceFolder() / location.hostFile;
        DamageStoredRecords(file, "OrvikPursa21_Currencies", 4);
        DamageStoredRecords(file, "OrvikPursa21_Entities", 1);
        OpenAndReload();
        EXPECT_EQ(g_DataManager.currencies.GetCount(), 0);
        EXPECT_EQ(StoredCount(kCurrencyDatabase), 4) << "the damaged ones alone";
        EXPECT_EQ(StoredCount(kEntityDatabase), 1);
    }
}

TEST_F(DamagedLocationTest, ADamagedPartOfTheFileIsReportedUncounted) {
    const Location& location = kLocations[1];
    StoreAndClose(location, 400);
    const fs::path file = platform::DeviceFolder() / location.hostFile;
    const std::uintmax_t pages = fs::file_size(file) / 4096;
    ASSERT_GE(pages, 20u);
    {
        // A page amid the transactions is garbage: what lies there cannot be walked, nor
        // counted.
        std::fstream f(file, std::ios::binary | std::ios::in | std::ios::out);
        f.seekp(static_cast<std::streamoff>(pages / 2 * 4096));
        std::string garbage(4096, '\x5A');
        f.write(garbage.data(), static_cast<std::streamsize>(garbage.size()));
    }
    OpenAndReload();
    EXPECT_GT(g_DataManager.unreadAtLoad.databases, 0);
    EXPECT_TRUE(g_DataManager.unreadAtLoad.uncounted);
    EXPECT_LT(g_DataManager.transactions.GetCount(), 400);
}

}  // namespace

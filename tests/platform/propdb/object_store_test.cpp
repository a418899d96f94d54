// The object store's file at the end of a program, and beside a store it refuses: whole on its
// own after a close, whoever else has it open.
#include "propdb_fixture.h"

#include <platform/device_password.h>
#include <platform/host.h>

#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace propdb_test;

namespace {

const CEGUID kStore{};

fs::path StoreFolder() { return platform::DeviceFolder() / "Windows"; }
fs::path StoreFile() { return StoreFolder() / "objectstore.db"; }

// A device folder beside the test's, with nothing in it yet.
fs::path OtherDevice(const char* name) {
    fs::path folder = platform::DeviceFolder().parent_path() / (platform::DeviceFolder().filename().string() + name);
    fs::remove_all(folder);
    return folder;
}

Db OpenInStore(const wchar_t* name) {
    CEOID oid = 0;
    return Db(CeOpenDatabaseEx(&kStore, &oid, name, 0, 0, nullptr));
}

// A database "Accounts" in the object store with `count` records, property 1 numbering them.
void FillStore(DWORD count) {
    CEDBASEINFO info{};
    info.dwFlags = CEDB_VALIDNAME;
    wcscpy(info.szDbaseName, L"Accounts");
    ASSERT_NE(CeCreateDatabaseEx(&kStore, &info), 0u) << GetLastError();
    Db h = OpenInStore(L"Accounts");
    const std::string memo(300, 'm');
    for (DWORD i = 0; i < count; ++i) {
        std::vector<CEPROPVAL> values{Ui4(1, i), Blob(2, memo)};
        ASSERT_NE(CeWriteRecordProps(h, 0, 2, values.data()), 0u);
    }
}

// The records of "Accounts" in the object store of the device at `folder`: -1 when it does not
// open.
long long RecordsOnDevice(const fs::path& folder) {
    const fs::path before = platform::DeviceFolder();
    platform::SetDeviceFolder(folder);
    Db h = OpenInStore(L"Accounts");
    const long long records = h.get() == INVALID_HANDLE_VALUE ? -1 : static_cast<long long>(Walk(h).size());
    h = Db();
    platform::SetDeviceFolder(before);
    return records;
}

bool HasLogOrIndex(const fs::path& store) {
    return fs::exists(store.string() + "-wal") || fs::exists(store.string() + "-shm");
}

TEST(ObjectStoreTest, AClosedStoreHoldsItsDataInItsFileAlone) {
    FillStore(200);
    Db open = OpenInStore(L"Accounts");
    ASSERT_TRUE(HasLogOrIndex(StoreFile()));

    ASSERT_TRUE(CeCloseObjectStore()) << GetLastError();
    EXPECT_FALSE(HasLogOrIndex(StoreFile()));
    EXPECT_EQ(CeSeekDatabase(open, CEDB_SEEK_BEGINNING, 0, nullptr), 0u) << "a handle of before the close";
    EXPECT_EQ(GetLastError(), DWORD{ERROR_INVALID_HANDLE});

    // The file copied alone, as a user backs it up, is the whole store.
    const fs::path copy = OtherDevice("-copy");
    fs::create_directories(copy / "Windows");
    fs::copy_file(StoreFile(), copy / "Windows" / "objectstore.db");
    EXPECT_EQ(RecordsOnDevice(copy), 200);
    // And the store opens again in this process after its close.
    EXPECT_EQ(RecordsOnDevice(platform::DeviceFolder()), 200);
}

TEST(ObjectStoreTest, AStoreClosedWhileAnotherProcessHasItOpenLosesNothing) {
    FillStore(300);
    // Another process (the device tool, a second start) reading the store meanwhile.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(StoreFile().c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "SELECT count(*) FROM pdb_objects", nullptr, nullptr, nullptr), SQLITE_OK);

    EXPECT_TRUE(CeCloseObjectStore()) << GetLastError();
    EXPECT_EQ(RecordsOnDevice(platform::DeviceFolder()), 300) << "opened again beside the other";
    EXPECT_TRUE(CeCloseObjectStore()) << GetLastError();

    // The last one to close leaves the file whole on its own.
    ASSERT_EQ(sqlite3_close(other), SQLITE_OK);
    EXPECT_FALSE(HasLogOrIndex(StoreFile()));
    const fs::path copy = OtherDevice("-copy");
    fs::create_directories(copy / "Windows");
    fs::copy_file(StoreFile(), copy / "Windows" / "objectstore.db");
    EXPECT_EQ(RecordsOnDevice(copy), 300);
}

// The device tool calls nothing to close the store: its exit does.
TEST(ObjectStoreTest, AProcessThatEndsClosesTheStore) {
    ASSERT_TRUE(platform::SetDevicePassword(L"before"));
    ASSERT_TRUE(CeCloseObjectStore()) << "the tool's close is the last one";
    const std::string tool =
        std::string(PURSA_DEVICE_TOOL) + " --device-root '" + platform::DeviceFolder().string() + "' ";
    FILE* setting = ::popen((tool + "set-password").c_str(), "w");
    ASSERT_NE(setting, nullptr);
    std::fputs("from the tool\n", setting);
    ASSERT_EQ(::pclose(setting), 0);
    EXPECT_FALSE(HasLogOrIndex(StoreFile()));

    const fs::path copy = OtherDevice("-copy");
    fs::create_directories(copy / "Windows");
    fs::copy_file(StoreFile(), copy / "Windows" / "objectstore.db");
    platform::SetDeviceFolder(copy);
    EXPECT_TRUE(platform::CheckDevicePassword(L"from the tool"));
}

}  // namespace

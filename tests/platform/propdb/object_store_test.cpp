// The object store's file at the end of a program, and beside a store it refuses: whole on its
// own after a close, whoever else has it open; nothing written or left beside a refused one.
#include "propdb_fixture.h"

#include <platform/device_password.h>
#include <platform/host.h>

#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace propdb_test;

namespace {

const CEGUID kStore{};

fs::path StoreFolder() { return platform::DeviceFolder() / "Windows"; }
fs::path StoreFile() { return StoreFolder() / "objectstore.db"; }

std::string Bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The files of a folder, each with a hash of its bytes.
std::map<std::string, std::size_t> Contents(const fs::path& folder) {
    std::map<std::string, std::size_t> files;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.is_regular_file())
            files[entry.path().filename().string()] = std::hash<std::string>{}(Bytes(entry.path()));
    return files;
}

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

// A store whose damage the process finds is refused, and the folder is left as it was: no log
// or index laid beside the file, and a log that was there (the only copy of what was last
// stored, after a crash) neither written into the file nor removed.
TEST(ObjectStoreTest, ARefusedStoreLeavesItsFolderAsItWas) {
    struct Case {
        const char* name;
        bool withLog;  // a log left by a crash beside the file
        std::function<void(const fs::path&)> spoil;
    };
    auto setByte = [](int offset, char value) {
        return [offset, value](const fs::path& file) {
            std::fstream f(file, std::ios::binary | std::ios::in | std::ios::out);
            f.seekp(offset);
            f.put(value);
        };
    };
    // The first page of the databases' table zeroed: only a check of the whole file finds it.
    auto zeroDatabasesTable = [](const fs::path& file) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
        sqlite3_stmt* st = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT rootpage FROM sqlite_schema WHERE name = 'pdb_databases'", -1, &st,
                                     nullptr),
                  SQLITE_OK);
        ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
        const std::int64_t page = sqlite3_column_int64(st, 0);
        sqlite3_finalize(st);
        sqlite3_close(db);
        std::fstream f(file, std::ios::binary | std::ios::in | std::ios::out);
        f.seekp((page - 1) * 4096);
        const std::string zeros(4096, '\0');
        f.write(zeros.data(), static_cast<std::streamsize>(zeros.size()));
    };
    const Case cases[] = {
        {"the header's write format changed", false, setByte(18, 3)},
        {"the header's read format changed", false, setByte(19, 3)},
        {"the header's write format changed, a log beside it", true, setByte(18, '\xFF')},
        {"a page zeroed, a log beside it", true, zeroDatabasesTable},
    };
    const fs::path device = platform::DeviceFolder();
    FillStore(300);
    ASSERT_TRUE(CeCloseObjectStore());
    // A crash: the store's files as they lie while a process has just stored a change.
    const fs::path crashed = OtherDevice("-crashed");
    {
        sqlite3* writer = nullptr;
        ASSERT_EQ(sqlite3_open(StoreFile().c_str(), &writer), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(writer, "PRAGMA wal_autocheckpoint = 0; UPDATE pdb_objects SET data = x'00' WHERE "
                                       "oid = (SELECT max(oid) FROM pdb_objects)",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        fs::create_directories(crashed);
        fs::copy(StoreFolder(), crashed);
        sqlite3_close(writer);
    }
    ASSERT_TRUE(fs::file_size(crashed / "objectstore.db-wal") > 0);

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path folder = OtherDevice("-refused");
        fs::create_directories(folder / "Windows");
        for (const char* name : {"objectstore.db", "objectstore.db-wal", "objectstore.db-shm"})
            if (c.withLog || std::string(name) == "objectstore.db")
                fs::copy_file((c.withLog ? crashed : StoreFolder()) / name, folder / "Windows" / name);
        c.spoil(folder / "Windows" / "objectstore.db");
        auto before = Contents(folder / "Windows");

        platform::SetDeviceFolder(folder);
        EXPECT_EQ(OpenInStore(L"Accounts").get(), INVALID_HANDLE_VALUE);
        EXPECT_EQ(GetLastError(), DWORD{ERROR_FILE_CORRUPT});
        EXPECT_TRUE(CeCloseObjectStore());
        platform::SetDeviceFolder(device);

        auto after = Contents(folder / "Windows");
        // The index holds only what SQLite rebuilds from the log at every open.
        before.erase("objectstore.db-shm");
        EXPECT_EQ(after.erase("objectstore.db-shm"), c.withLog ? 1u : 0u);
        EXPECT_EQ(after, before);
    }
}

}  // namespace

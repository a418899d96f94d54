// A bulk write: many calls on a volume as one step, kept whole on commit and undone whole
// without it.
#include "propdb_fixture.h"

#include "core/store_file.h"
#include "propdb/volumes.h"

#include <platform/bulk_write.h>
#include <platform/notify.h>
#include <platform/registry.h>
#include <platform/test/store_faults.h>

#include <sqlite3.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>

using namespace propdb_test;

namespace {

constexpr CEGUID kSystemVolume{0, 0, 0, 0};

class BulkWriteTest : public VolumeTest {
protected:
    // A database "Log" in order of addition with records of serials 1 and 2.
    void SetUp() override {
        VolumeTest::SetUp();
        ASSERT_NE(Create(L"Log"), 0u);
        log = Open(L"Log");
        first = Write(log, {Ui4(1, 1)});
        second = Write(log, {Ui4(1, 2)});
        ASSERT_TRUE(first && second);
    }
    void TearDown() override {
        log = Db();
        VolumeTest::TearDown();
    }

    // Adds serial 3, changes serial 1 to 10, deletes serial 2 and creates the database "New".
    void ChangeEverything() {
        ASSERT_NE(Write(log, {Ui4(1, 3)}), 0u);
        ASSERT_EQ(Write(log, {Ui4(1, 10)}, first), first);
        ASSERT_TRUE(CeDeleteRecord(log, second));
        ASSERT_NE(Create(L"New"), 0u);
    }

    // The serials of "Log" in order, and whether "New" exists: as this process sees them, and
    // after the volume was mounted afresh.
    std::vector<long long> Serials() {
        std::vector<long long> serials;
        for (CEOID oid : Walk(log)) {
            CeSeekDatabase(log, CEDB_SEEK_CEOID, oid, nullptr);
            serials.push_back(ReadUi4(log, 1));
        }
        return serials;
    }
    bool NewExists() {
        CEOID oid = 0;
        return Db(CeOpenDatabaseEx(&volume, &oid, L"New", 0, 0, nullptr)).get() != INVALID_HANDLE_VALUE;
    }
    void ExpectStored(const std::vector<long long>& serials, bool withNew) {
        EXPECT_EQ(Serials(), serials);
        EXPECT_EQ(NewExists(), withNew);
        log = Db();
        Remount();
        log = Open(L"Log");
        EXPECT_EQ(Serials(), serials) << "after a fresh mount";
        EXPECT_EQ(NewExists(), withNew) << "after a fresh mount";
    }

    Db log;
    CEOID first = 0, second = 0;
};

TEST_F(BulkWriteTest, ACommitKeepsEveryChange) {
    {
        platform::BulkWrite bulk(volume);
        ASSERT_TRUE(bulk.ok());
        ChangeEverything();
        EXPECT_TRUE(bulk.Commit());
        EXPECT_FALSE(bulk.Commit()) << "a bulk write commits once";
    }
    ExpectStored({10, 3}, true);
}

TEST_F(BulkWriteTest, WithoutACommitNothingHappens) {
    {
        platform::BulkWrite bulk(volume);
        ASSERT_TRUE(bulk.ok());
        ChangeEverything();
        EXPECT_EQ(Serials(), (std::vector<long long>{10, 3})) << "the changes are seen while it is open";
    }
    ExpectStored({1, 2}, false);
}

TEST_F(BulkWriteTest, AnInnerBulkWriteWithoutACommitUndoesOnlyItsOwn) {
    {
        platform::BulkWrite outer(volume);
        ASSERT_NE(Write(log, {Ui4(1, 3)}), 0u);
        {
            platform::BulkWrite inner(volume);
            ASSERT_TRUE(inner.ok());
            ASSERT_NE(Write(log, {Ui4(1, 4)}), 0u);
        }
        {
            platform::BulkWrite inner(volume);
            ASSERT_NE(Write(log, {Ui4(1, 5)}), 0u);
            ASSERT_TRUE(inner.Commit());
        }
        ASSERT_TRUE(outer.Commit());
    }
    ExpectStored({1, 2, 3, 5}, false);
}

// A disk that fills: the commit fails with ERROR_DISK_FULL and leaves the volume as it was
// before the bulk write, in this process and after a fresh mount; a lone change fails alike.
// Once there is room again the volume takes writes as before.
TEST_F(BulkWriteTest, OnAFullDiskTheCommitFailsAndNothingIsStored) {
    {
        platform::BulkWrite bulk(volume);
        ASSERT_TRUE(bulk.ok());
        EXPECT_FALSE(bulk.Changed());
        ChangeEverything();
        EXPECT_TRUE(bulk.Changed());
        platform::test::SetStoreDiskFull(true);
        EXPECT_FALSE(bulk.Commit());
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DISK_FULL));
    }
    EXPECT_EQ(Write(log, {Ui4(1, 4)}), 0u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DISK_FULL));
    platform::test::SetStoreDiskFull(false);
    ExpectStored({1, 2}, false);
    EXPECT_NE(Write(log, {Ui4(1, 4)}), 0u);
}

// A test's limit of changes lets that many through and refuses the rest with ERROR_DISK_FULL,
// whatever the kind of change; a refused change leaves no trace.
TEST_F(BulkWriteTest, ALimitOfChangesRefusesTheOnesAfterIt) {
    platform::test::RefuseStoreWritesAfter(2);
    EXPECT_NE(Write(log, {Ui4(1, 3)}), 0u);
    EXPECT_TRUE(CeDeleteRecord(log, second));
    EXPECT_EQ(Write(log, {Ui4(1, 10)}, first), 0u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DISK_FULL));
    EXPECT_FALSE(CeDeleteRecord(log, first));
    EXPECT_EQ(Create(L"New"), 0u);
    platform::test::RefuseStoreWritesAfter(-1);
    ExpectStored({1, 3}, false);
}

// What a bulk write learns of its file (the databases it found) does not outlast an inner one
// that is undone: a database that inner one made is gone, and takes no record.
TEST_F(BulkWriteTest, ADatabaseAnUndoneInnerBulkWriteMadeTakesNoMoreRecords) {
    platform::BulkWrite outer(volume);
    ASSERT_TRUE(outer.ok());
    Db made;
    {
        platform::BulkWrite inner(volume);
        ASSERT_NE(Create(L"New"), 0u);
        made = Open(L"New");
        ASSERT_NE(Write(made, {Ui4(1, 1)}), 0u);
    }
    EXPECT_EQ(Write(made, {Ui4(1, 2)}), 0u);
    EXPECT_NE(Write(log, {Ui4(1, 3)}), 0u);
    made = Db();
    ASSERT_TRUE(outer.Commit());
    ExpectStored({1, 2, 3}, false);
}

// A change inside a bulk write builds on the record as stored, also when another connection
// changed it after this process last read it (here, before the bulk write began).
TEST_F(BulkWriteTest, AChangeBuildsOnWhatAnotherConnectionStoredBeforeTheBulkWrite) {
    ASSERT_EQ(Serials(), (std::vector<long long>{1, 2}));  // read, and so held in memory
    sqlite3* other = nullptr;
    const std::string file = (platform::DeviceFolder() / "My Documents" / "Test.vol").string();
    ASSERT_EQ(sqlite3_open_v2(file.c_str(), &other, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    sqlite3_busy_timeout(other, 10000);
    // The serial of the first record becomes 7: its last byte is the value (a small number
    // takes one byte).
    sqlite3_stmt* change = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(other,
                                 "UPDATE pdb_objects SET data = substr(data, 1, length(data) - 1) || x'07' "
                                 "WHERE oid = ?1",
                                 -1, &change, nullptr),
              SQLITE_OK);
    sqlite3_bind_int64(change, 1, first);
    EXPECT_EQ(sqlite3_step(change), SQLITE_DONE);
    sqlite3_finalize(change);
    sqlite3_close(other);
    {
        platform::BulkWrite bulk(volume);
        ASSERT_TRUE(bulk.ok());
        ASSERT_EQ(Write(log, {Ui4(2, 99)}, first), first);
        ASSERT_TRUE(bulk.Commit());
    }
    ASSERT_EQ(CeSeekDatabase(log, CEDB_SEEK_CEOID, first, nullptr), first);
    EXPECT_EQ(ReadUi4(log, 1), 7);
    EXPECT_EQ(ReadUi4(log, 2), 99);
}

// Another program holds the file's write lock for longer than the bulk write waits to begin:
// the changes meant for it are refused, also once the lock is gone, rather than stored one by
// one; once the bulk write ends, changes are made again.
TEST_F(BulkWriteTest, ABulkWriteThatCouldNotBeginRefusesItsChanges) {
    const std::string file = (platform::DeviceFolder() / "My Documents" / "Test.vol").string();
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open_v2(file.c_str(), &other, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    // The test waits a moment for the lock, not the layer's ten seconds.
    platform::core::WaitWhileBusy(platform::propdb::FindVolume(&volume)->Store().Connection(), 100);
    {
        platform::BulkWrite bulk(volume);
        EXPECT_FALSE(bulk.ok());
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
        ASSERT_EQ(sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr), SQLITE_OK);
        EXPECT_EQ(Write(log, {Ui4(1, 3)}), 0u);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
        EXPECT_FALSE(CeDeleteRecord(log, second));
        EXPECT_FALSE(bulk.Commit());
    }
    sqlite3_close(other);
    ExpectStored({1, 2}, false);
    EXPECT_NE(Write(log, {Ui4(1, 3)}), 0u) << "changes are made again once the bulk write has ended";
}

// SQLite abandons a transaction after some I/O errors; the changes that follow must not then
// be committed one by one.
TEST(BulkWriteObjectStoreTest, AfterSQLiteAbandonedTheTransactionNothingIsStored) {
    CEOID earlier = 0;  // left by an earlier run in this device
    if (HANDLE h = CeOpenDatabaseEx(&kSystemVolume, &earlier, L"Abandoned", 0, 0, nullptr); h != INVALID_HANDLE_VALUE) {
        CloseHandle(h);
        ASSERT_TRUE(CeDeleteDatabaseEx(&kSystemVolume, earlier));
    }
    CEDBASEINFO info{};
    info.dwFlags = CEDB_VALIDNAME;
    wcscpy(info.szDbaseName, L"Abandoned");
    CEOID db = CeCreateDatabaseEx(&kSystemVolume, &info);
    ASSERT_NE(db, 0u);
    Db h(CeOpenDatabaseEx(&kSystemVolume, &db, nullptr, 0, 0, nullptr));
    {
        platform::BulkWrite bulk(kSystemVolume);
        CEPROPVAL value = Ui4(1, 1);
        ASSERT_NE(CeWriteRecordProps(h, 0, 1, &value), 0u);
        std::lock_guard lock(platform::core::StoreLock());
        ASSERT_EQ(sqlite3_exec(platform::core::ObjectStore(), "ROLLBACK", nullptr, nullptr, nullptr), SQLITE_OK);
        value = Ui4(1, 2);
        EXPECT_EQ(CeWriteRecordProps(h, 0, 1, &value), 0u);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CAN_NOT_COMPLETE));
        EXPECT_FALSE(CeDeleteDatabaseEx(&kSystemVolume, db));
        EXPECT_FALSE(bulk.Commit());
    }
    EXPECT_TRUE(Walk(h).empty());
    CEPROPVAL value = Ui4(1, 3);
    EXPECT_NE(CeWriteRecordProps(h, 0, 1, &value), 0u) << "writes work again once the bulk write has ended";
}

// Another program holds the object store's write lock for longer than a bulk write on it waits
// to begin, and lets it go later: what the process writes to the store meanwhile (the registry,
// a notification, a bulk write begun inside) is refused as the bulk write's records are, the
// registry with the same error and without a wait of its own, and none of it is stored once the
// lock is gone, also after a bulk write begun and ended inside; a notification added or a timed
// start cleared is refused with the same error. Once the bulk write has ended, the store takes writes again. So also where
// the store's tables of databases are not made yet, which the bulk write would make first.
TEST(BulkWriteObjectStoreTest, ABulkWriteThatCouldNotBeginRefusesEveryWriteToTheStore) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, L"Software\\HeldOff", 0, nullptr, 0, 0, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    const auto setDword = [key](const wchar_t* name, DWORD value) {
        return RegSetValueExW(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
    };
    const auto queryDword = [key](const wchar_t* name) -> LONG {
        DWORD value = 0, size = sizeof value;
        const LONG result = RegQueryValueExW(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size);
        return result == ERROR_SUCCESS ? static_cast<LONG>(value) : -result;
    };
    constexpr CLSID kHeldOff{0x6E1D0FF5, 0x1234, 0x4321, {1, 2, 3, 4, 5, 6, 7, 8}};
    SHNOTIFICATIONDATA notification{};
    notification.cbStruct = sizeof notification;
    notification.clsid = kHeldOff;
    notification.pszHTML = L"held off";
    const auto standing = [&] {
        const auto all = platform::StandingNotifications();
        return std::count_if(all.begin(), all.end(), [&](const auto& n) { return n.clsid == kHeldOff; });
    };
    const std::string file = (platform::DeviceFolder() / "Windows" / "objectstore.db").string();
    constexpr const wchar_t* kTimedProgram = L"\\Program Files\\Orvik Pursa\\Orvik Pursa.exe";

    for (const bool tablesMade : {false, true}) {
        SCOPED_TRACE(tablesMade ? "the tables of databases there" : "no tables of databases yet");
        if (tablesMade) platform::BulkWrite makesThem(kSystemVolume);
        ASSERT_EQ(setDword(L"Kept", 1), ERROR_SUCCESS);
        ASSERT_EQ(standing(), 0);
        SYSTEMTIME at{2030, 1, 2, 1, 9, 0, 0, 0};
        ASSERT_TRUE(CeRunAppAtTime(kTimedProgram, &at));
        const HANDLE timed = platform::TimedNotifications().at(0).handle;
        sqlite3* other = nullptr;
        ASSERT_EQ(sqlite3_open_v2(file.c_str(), &other, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
        int waits = 0;  // the waits for the lock that ran out
        platform::test::ShortenStoreWaits(0, [&waits] { ++waits; });
        {
            platform::BulkWrite bulk(kSystemVolume);
            EXPECT_FALSE(bulk.ok());
            EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
            EXPECT_EQ(setDword(L"Added", 2), ERROR_SHARING_VIOLATION);
            EXPECT_EQ(waits, 1) << "the registry's write waited for the lock again";
            {
                // Begun and ended inside it, a bulk write leaves the hold to the one that took it.
                platform::BulkWrite inner(kSystemVolume);
                EXPECT_FALSE(inner.ok());
                EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
            }
            ASSERT_EQ(sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr), SQLITE_OK);

            EXPECT_EQ(setDword(L"Added", 2), ERROR_SHARING_VIOLATION);
            EXPECT_EQ(setDword(L"Kept", 3), ERROR_SHARING_VIOLATION);
            EXPECT_EQ(RegDeleteValueW(key, L"Kept"), ERROR_SHARING_VIOLATION);
            HKEY made = nullptr;
            EXPECT_EQ(RegCreateKeyExW(key, L"Made", 0, nullptr, 0, 0, nullptr, &made, nullptr),
                      ERROR_SHARING_VIOLATION);
            EXPECT_EQ(SHNotificationAdd(&notification), ERROR_SHARING_VIOLATION);
            EXPECT_FALSE(CeClearUserNotification(timed));
            EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
            EXPECT_FALSE(CeRunAppAtTime(kTimedProgram, nullptr));
            EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
            platform::BulkWrite inner(kSystemVolume);
            EXPECT_FALSE(inner.ok());
            EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
            EXPECT_EQ(queryDword(L"Kept"), 1) << "reads go on";
            EXPECT_EQ(waits, 1);
        }
        platform::test::ShortenStoreWaits(-1);
        sqlite3_close(other);
        EXPECT_EQ(queryDword(L"Added"), -ERROR_FILE_NOT_FOUND);
        EXPECT_EQ(queryDword(L"Kept"), 1);
        HKEY made = nullptr;
        EXPECT_EQ(RegOpenKeyExW(key, L"Made", 0, 0, &made), ERROR_FILE_NOT_FOUND);
        EXPECT_EQ(standing(), 0);
        EXPECT_EQ(platform::TimedNotifications().size(), 1u);

        EXPECT_TRUE(CeClearUserNotification(timed));
        EXPECT_EQ(setDword(L"Added", 2), ERROR_SUCCESS) << "the store takes writes again once the bulk write ended";
        EXPECT_EQ(queryDword(L"Added"), 2);
        EXPECT_EQ(SHNotificationAdd(&notification), ERROR_SUCCESS);
        EXPECT_EQ(standing(), 1);
        EXPECT_EQ(RegDeleteValueW(key, L"Added"), ERROR_SUCCESS);
        EXPECT_EQ(SHNotificationRemove(&kHeldOff, 0), ERROR_SUCCESS);
    }
    RegCloseKey(key);
}

TEST_F(BulkWriteTest, NoVolumeNoBulkWrite) {
    CEGUID unmounted{12345, 1, 2, 3};
    platform::BulkWrite none(unmounted);
    EXPECT_FALSE(none.ok());
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    EXPECT_FALSE(none.Commit());

    // Unmounting ends an open one without its changes.
    platform::BulkWrite bulk(volume);
    ASSERT_NE(Write(log, {Ui4(1, 3)}), 0u);
    log = Db();
    ASSERT_TRUE(CeUnmountDBVol(&volume));
    EXPECT_FALSE(bulk.Commit());
    ASSERT_TRUE(CeMountDBVol(&volume, kPath, OPEN_EXISTING));
    log = Open(L"Log");
    EXPECT_EQ(Serials(), (std::vector<long long>{1, 2}));
}

// A writer killed inside a bulk write leaves nothing of it; killed after the commit, all of it.
TEST(BulkWriteCrashTest, AKilledProgramKeepsOnlyCommittedBulkWrites) {
    const wchar_t* path = L"\\My Documents\\BulkCrash.vol";
    const std::filesystem::path file = platform::DeviceFolder() / "My Documents" / "BulkCrash.vol";
    for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(file.string() + suffix);
    for (bool commit : {false, true}) {
        SCOPED_TRACE(commit ? "committed" : "open");
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        pid_t child = ::fork();
        if (child == 0) {
            CEGUID volume{};
            if (!CeMountDBVol(&volume, path, OPEN_ALWAYS)) ::_exit(2);
            CEDBASEINFO info{};
            info.dwFlags = CEDB_VALIDNAME;
            swprintf(info.szDbaseName, CEDB_MAXDBASENAMELEN, L"Run%d", int{commit});
            CEOID db = CeCreateDatabaseEx(&volume, &info);
            HANDLE h = CeOpenDatabaseEx(&volume, &db, nullptr, 0, 0, nullptr);
            platform::BulkWrite bulk(volume);
            for (DWORD serial = 0; serial < 500; ++serial) {
                CEPROPVAL value = Ui4(1, serial);
                if (!CeWriteRecordProps(h, 0, 1, &value)) ::_exit(3);
            }
            if (commit && !bulk.Commit()) ::_exit(4);
            char done = 1;
            if (::write(ready[1], &done, 1) != 1) ::_exit(5);
            ::pause();
            ::_exit(6);
        }
        ::close(ready[1]);
        char done = 0;
        ASSERT_EQ(::read(ready[0], &done, 1), 1);
        ::close(ready[0]);
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status));

        CEGUID volume{};
        ASSERT_TRUE(CeMountDBVol(&volume, path, OPEN_EXISTING)) << GetLastError();
        {
            CEOID db = 0;
            Db h(CeOpenDatabaseEx(&volume, &db, commit ? L"Run1" : L"Run0", 0, 0, nullptr));
            ASSERT_NE(h.get(), INVALID_HANDLE_VALUE) << "the database was made before the bulk write";
            EXPECT_EQ(Walk(h).size(), commit ? 500u : 0u);
        }
        ASSERT_TRUE(CeUnmountDBVol(&volume));
    }
}

}  // namespace

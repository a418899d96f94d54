/*
 * Covers mounting database volumes. One file under any spelling is one volume with a mount count,
 * and files in use are locked against deletion, moves and writes. Separate volumes keep separate
 * databases, object ids are not reused across remounts, and files of an earlier schema are
 * upgraded on mount. Non-volumes, the object store's files and damaged files are refused with a
 * specific error and left byte for byte as they were, and handles die with their volume. Helpers
 * map relative paths to host files under platform::DeviceFolder, read whole files and build
 * foreign SQLite files.
 */
#include "propdb_fixture.h"

#include <platform/files.h>
#include <platform/host.h>
#include <platform/test/store_faults.h>
#include <platform/utf16.h>

#include <sqlite3.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;
using namespace propdb_test;

namespace {

// Host path of a file below the device folder, written with forward slashes, as "My
// Documents/Test.vol" for the volume the fixture mounts at kPath.
fs::path HostPath(const char* relative) { return platform::DeviceFolder() / relative; }

// The whole file as raw bytes, compared before and after a refused mount to show it was not
// written.
std::string Bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// A well-formed SQLite file with one table and one row, whose header application_id is set to
// applicationId; such a file opens in SQLite but, as the tests expect, is no volume.
void MakeSqliteFile(const fs::path& file, int applicationId) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    std::string sql = "PRAGMA application_id=" + std::to_string(applicationId) + "; CREATE TABLE t(x); INSERT INTO t VALUES (42);";
    ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
}

using MountTest = VolumeTest;

// A mount under different letter case returns the same GUID and adds to the mount count. The
// volume stays usable until every mount is matched by an unmount, and a further unmount fails.
TEST_F(MountTest, SameFileUnderAnySpellingIsOneVolumeWithAMountCount) {
    CEGUID again{};
    ASSERT_TRUE(CeMountDBVol(&again, L"\\MY DOCUMENTS\\test.VOL", OPEN_EXISTING));
    EXPECT_TRUE(again == volume);
    // The volume's GUID is not the system GUID.
    EXPECT_FALSE(CHECK_SYSTEMGUID(&volume));

    ASSERT_TRUE(CeUnmountDBVol(&again));
    EXPECT_NE(Create(L"StillMounted"), 0u) << "one mount is left";
    ASSERT_TRUE(CeUnmountDBVol(&volume));
    // With the last mount gone, a database can no longer be created on the GUID.
    EXPECT_EQ(Create(L"Gone"), 0u);
    EXPECT_EQ(GetLastError(), DWORD{ERROR_INVALID_PARAMETER});
    EXPECT_FALSE(CeUnmountDBVol(&volume));
    // The test unmounted the fixture's volume itself, so the GUID is set back to the system GUID.
    CREATE_SYSTEMGUID(&volume);
}

// A file in use as a volume, under whatever name, is neither deleted nor replaced nor moved
// away nor opened for writing; nor is the log beside it, or the object store's file.
TEST_F(MountTest, TheFilesOfAVolumeInUseStayWhereTheyAre) {
    ASSERT_NE(Create(L"Accounts"), 0u);
    {
        Db h = Open(L"Accounts");
        // Writing a record is what makes the -wal file beside the volume exist, asserted next.
        ASSERT_NE(Write(h, {Ui4(1, 7)}), 0u);
    }
    ASSERT_TRUE(fs::exists(HostPath("My Documents/Test.vol-wal")));
    // A file to move over the protected ones.
    std::ofstream(HostPath("My Documents/Other.vol")) << "other";
    // Each file is tried four ways: delete, replace by a move, move away and open for writing; all
    // four fail with ERROR_SHARING_VIOLATION.
    for (const wchar_t* file :
         {L"\\My Documents\\TEST.VOL", L"\\My Documents\\Test.vol-wal", L"\\Windows\\objectstore.db"}) {
        SCOPED_TRACE(platform::ToUtf8(file));
        EXPECT_FALSE(DeleteFileW(file));
        EXPECT_EQ(GetLastError(), DWORD{ERROR_SHARING_VIOLATION});
        EXPECT_FALSE(MoveFileExW(L"\\My Documents\\Other.vol", file, MOVEFILE_REPLACE_EXISTING));
        EXPECT_EQ(GetLastError(), DWORD{ERROR_SHARING_VIOLATION});
        EXPECT_FALSE(MoveFileW(file, L"\\My Documents\\Moved.vol"));
        EXPECT_EQ(GetLastError(), DWORD{ERROR_SHARING_VIOLATION});
        EXPECT_EQ(CreateFileW(file, GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr), INVALID_HANDLE_VALUE);
        EXPECT_EQ(GetLastError(), DWORD{ERROR_SHARING_VIOLATION});
    }
    Db h = Open(L"Accounts");
    // The record written before is still there after every refused attempt.
    EXPECT_EQ(Walk(h).size(), 1u);
    h = Db();

    // Unmounted, it is a file like any other.
    ASSERT_TRUE(CeUnmountDBVol(&volume));
    CREATE_SYSTEMGUID(&volume);
    // After the unmount, the same path deletes.
    EXPECT_TRUE(DeleteFileW(kPath)) << GetLastError();
}

TEST_F(MountTest, TwoVolumesKeepTheirOwnDatabases) {
    CEGUID backup{};
    // OPEN_ALWAYS creates Backup.vol, a second file, which gets its own GUID.
    ASSERT_TRUE(CeMountDBVol(&backup, L"\\My Documents\\Backup.vol", OPEN_ALWAYS));
    EXPECT_FALSE(backup == volume);

    ASSERT_NE(Create(L"Accounts"), 0u);
    CEDBASEINFO info{};
    info.dwFlags = CEDB_VALIDNAME;
    wcscpy(info.szDbaseName, L"Accounts");
    ASSERT_NE(CeCreateDatabaseEx(&backup, &info), 0u) << "the same name on another volume";

    Db live = Open(L"Accounts");
    CEOID oid = 0;
    Db copy(CeOpenDatabaseEx(&backup, &oid, L"Accounts", 0, 0, nullptr));
    ASSERT_NE(Write(live, {Ui4(1, 111)}), 0u);
    ASSERT_NE(Write(copy, {Ui4(1, 222)}), 0u);
    ASSERT_NE(Write(copy, {Ui4(1, 333)}), 0u);

    EXPECT_EQ(Walk(live).size(), 1u);
    EXPECT_EQ(Walk(copy).size(), 2u);
    // Position 0 in live holds 111 and position 1 in copy holds 333: each handle sees only its own
    // volume's records, in the order of addition.
    CeSeekDatabase(live, CEDB_SEEK_BEGINNING, 0, nullptr);
    EXPECT_EQ(ReadUi4(live, 1), 111);
    CeSeekDatabase(copy, CEDB_SEEK_BEGINNING, 1, nullptr);
    EXPECT_EQ(ReadUi4(copy, 1), 333);
    EXPECT_TRUE(CeUnmountDBVol(&backup));
}

// The deleted third record's id must stay below any new one after a remount. After the whole
// database is deleted and the volume remounted, a new database id must still be above every id
// given out before.
TEST_F(MountTest, ObjectIdsSurviveARemountAndAreNeverGivenOutAgain) {
    CEOID db = Create(L"Payees", {{Id(1, CEVT_UI4), 0}});
    ASSERT_NE(db, 0u);
    std::vector<CEOID> written;
    {
        Db h = Open(L"Payees", Id(1, CEVT_UI4));
        for (DWORD i = 0; i < 3; ++i) written.push_back(Write(h, {Ui4(1, i)}));
        ASSERT_TRUE(CeDeleteRecord(h, written[2]));
    }
    Remount();

    CEOID oid = 0;
    // Passing oid 0 with a name lets the open report the database id, which must match the one
    // Create returned.
    Db h(CeOpenDatabaseEx(&volume, &oid, L"Payees", Id(1, CEVT_UI4), 0, nullptr));
    EXPECT_EQ(oid, db);
    EXPECT_EQ(Walk(h), (std::vector<CEOID>{written[0], written[1]}));
    CEOID fresh = Write(h, {Ui4(1, 9)});
    EXPECT_GT(fresh, written[2]) << "the deleted record's id is not given out again";

    // Nor are the ids of a deleted database and its records, after a remount.
    h = Db();
    ASSERT_TRUE(CeDeleteDatabaseEx(&volume, db));
    Remount();
    CEOID next = Create(L"Accounts", {{Id(1, CEVT_UI4), 0}});
    EXPECT_GT(next, fresh);
}

// A volume of the earlier form kept its objects in the order of their ids, with an index by
// database and SQLite's AUTOINCREMENT sequence: its first mount brings it to the present form
// with every record, id and sort order as it was, and an id that the sequence had given out is
// still never given again.
TEST_F(MountTest, AFileOfTheEarlierFormOpensWithItsDataAndIds) {
    CEOID db = Create(L"Payees", {{Id(1, CEVT_UI4), 0}});
    std::vector<CEOID> written;
    {
        Db h = Open(L"Payees", Id(1, CEVT_UI4));
        // Keys 30, 10, 20 make the sorted order differ from the order of addition, so the upgrade
        // must keep the sort order, not just the rows.
        for (DWORD i : {30u, 10u, 20u}) written.push_back(Write(h, {Ui4(1, i), Text(2, L"name")}));
    }
    ASSERT_TRUE(CeUnmountDBVol(&volume));
    const fs::path file = HostPath("My Documents/Test.vol");
    sqlite3* raw = nullptr;
    // The volume is unmounted first, so the raw connection is the only one on the file.
    ASSERT_EQ(sqlite3_open(file.c_str(), &raw), SQLITE_OK);
    // The earlier form, as that version wrote it; its sequence had gone past a deleted record.
    const std::string earlier =
        "BEGIN; CREATE TABLE old(oid INTEGER PRIMARY KEY AUTOINCREMENT, parent INTEGER NOT NULL, data BLOB);"
        "INSERT INTO old SELECT oid, parent, data FROM pdb_objects; DROP TABLE pdb_objects; DROP TABLE pdb_id_floor;"
        "ALTER TABLE old RENAME TO pdb_objects; CREATE INDEX pdb_objects_by_parent ON pdb_objects(parent);"
        "UPDATE sqlite_sequence SET seq = " + std::to_string(written.back() + 5) + " WHERE name = 'pdb_objects'; COMMIT;";
    // One transaction moves the rows into an AUTOINCREMENT table under the old name, drops
    // pdb_id_floor and sets sqlite_sequence 5 beyond the last written id.
    ASSERT_EQ(sqlite3_exec(raw, earlier.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(raw);
    sqlite3_close(raw);

    // This first mount performs the upgrade.
    ASSERT_TRUE(CeMountDBVol(&volume, kPath, OPEN_EXISTING)) << GetLastError();
    CEOID oid = 0;
    Db h(CeOpenDatabaseEx(&volume, &oid, L"Payees", Id(1, CEVT_UI4), 0, nullptr));
    EXPECT_EQ(oid, db);
    // Sorted on property 1 the keys are 10, 20, 30, which are the ids written[1], written[2] and
    // written[0].
    EXPECT_EQ(Walk(h), (std::vector<CEOID>{written[1], written[2], written[0]}));
    std::vector<Prop> props;
    CeSeekDatabase(h, CEDB_SEEK_BEGINNING, 0, nullptr);
    ASSERT_EQ(Read(h, props), written[1]);
    ASSERT_EQ(props.size(), 2u);
    EXPECT_EQ(props[1].text, L"name");
    // The new id follows the raised sequence: the last written id plus 5, then plus 1.
    EXPECT_EQ(Write(h, {Ui4(1, 40)}), written.back() + 6) << "the earlier sequence is kept";
    h = Db();
    ASSERT_TRUE(CeUnmountDBVol(&volume));

    ASSERT_EQ(sqlite3_open(file.c_str(), &raw), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    // After the upgrade, the table's stored CREATE statement must contain WITHOUT ROWID.
    ASSERT_EQ(sqlite3_prepare_v2(raw, "SELECT sql FROM sqlite_master WHERE name = 'pdb_objects'", -1, &st, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    EXPECT_NE(std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))).find("WITHOUT ROWID"), std::string::npos);
    sqlite3_finalize(st);
    sqlite3_close(raw);
    // Leaves the fixture's volume mounted, as the test found it.
    ASSERT_TRUE(CeMountDBVol(&volume, kPath, OPEN_EXISTING));
}

TEST_F(MountTest, RefusesFilesThatAreNotVolumesWithoutTouchingThem) {
    fs::path text = HostPath("My Documents/notes.txt");
    std::ofstream(text, std::ios::binary) << "Groceries 12.50\nRent 700\n";
    fs::path foreign = HostPath("My Documents/foreign.db");
    // Two SQLite files differing only in application_id, 0 and 0x12345678, plus plain text; all
    // three are refused with ERROR_BAD_FORMAT.
    MakeSqliteFile(foreign, 0);
    fs::path other = HostPath("My Documents/other.db");
    MakeSqliteFile(other, 0x12345678);

    struct Case {
        const wchar_t* device;
        fs::path host;
    } cases[] = {{L"\\My Documents\\notes.txt", text}, {L"\\My Documents\\foreign.db", foreign}, {L"\\My Documents\\other.db", other}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.host.filename().string());
        std::string before = Bytes(c.host);
        CEGUID id{};
        // OPEN_ALWAYS must not overwrite or convert an existing file that is not a volume either.
        for (DWORD flags : {OPEN_EXISTING, OPEN_ALWAYS}) {
            EXPECT_FALSE(CeMountDBVol(&id, c.device, flags));
            EXPECT_EQ(GetLastError(), DWORD{ERROR_BAD_FORMAT});
        }
        EXPECT_EQ(Bytes(c.host), before);
        // No -wal file was created beside it.
        EXPECT_FALSE(fs::exists(c.host.string() + "-wal"));
    }
}

// Mounted, the object store's file would be a volume and the object store at once: whatever the
// volume empties is gone from the live data too.
TEST_F(MountTest, TheObjectStoresFilesAreNoVolumeUnderAnyName) {
    CEGUID store{};
    // The object store is reached through the system GUID; writing a record there makes its -wal
    // file exist.
    CREATE_SYSTEMGUID(&store);
    CEDBASEINFO info{};
    info.dwFlags = CEDB_VALIDNAME;
    wcscpy(info.szDbaseName, L"Live");
    ASSERT_NE(CeCreateDatabaseEx(&store, &info), 0u);
    CEOID oid = 0;
    Db live(CeOpenDatabaseEx(&store, &oid, L"Live", 0, 0, nullptr));
    ASSERT_NE(Write(live, {Ui4(1, 7)}), 0u);
    ASSERT_TRUE(fs::exists(HostPath("Windows/objectstore.db-wal")));
    // A hard link gives the object store's file a second name inside My Documents.
    fs::create_hard_link(HostPath("Windows/objectstore.db"), HostPath("My Documents/Linked.vol"));

    // Case and slash variants, the -wal file and the hard link are all refused with
    // ERROR_SHARING_VIOLATION, so the check follows the file and not its spelling.
    for (const wchar_t* path : {L"\\Windows\\objectstore.db", L"\\WINDOWS\\ObjectStore.DB", L"/windows/objectstore.db",
                                L"\\Windows\\objectstore.db-wal", L"\\My Documents\\Linked.vol"}) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(path)));
        for (DWORD flags : {OPEN_EXISTING, OPEN_ALWAYS}) {
            CEGUID id{};
            EXPECT_FALSE(CeMountDBVol(&id, path, flags));
            EXPECT_EQ(GetLastError(), DWORD{ERROR_SHARING_VIOLATION});
        }
    }
    // The live database still holds its one record.
    EXPECT_EQ(Walk(live).size(), 1u);
}

// What a file is, from its header alone: a path is checked before it is kept, and nothing is
// written to the file or beside it.
TEST_F(MountTest, IsDBVolTellsAVolumeFromItsHeaderAndTouchesNothing) {
    // Unmounted, so Test.vol is a closed file whose header CeIsDBVol can read.
    ASSERT_TRUE(CeUnmountDBVol(&volume));
    CREATE_SYSTEMGUID(&volume);
    // A directory named like a volume.
    fs::create_directories(HostPath("My Documents/Folder.vol"));
    std::ofstream(HostPath("My Documents/notes.txt"), std::ios::binary) << "Groceries 12.50\n";
    // An empty file.
    std::ofstream(HostPath("My Documents/Empty.vol"), std::ios::binary);
    MakeSqliteFile(HostPath("My Documents/other.db"), 0x12345678);
    // A volume whose schema, right after the header, is garbage: damaged, but a volume all the same.
    fs::copy_file(HostPath("My Documents/Test.vol"), HostPath("My Documents/Damaged.vol"));
    {
        // Overwrites bytes 100 to 499, past the 100-byte SQLite file header, which stays as it
        // was.
        std::fstream f(HostPath("My Documents/Damaged.vol"), std::ios::binary | std::ios::in | std::ios::out);
        f.seekp(100);
        f << std::string(400, 'x');
    }
    // One whose header names a format the layer never writes: refused as damaged when mounted.
    fs::copy_file(HostPath("My Documents/Test.vol"), HostPath("My Documents/Format.vol"));
    {
        std::fstream f(HostPath("My Documents/Format.vol"), std::ios::binary | std::ios::in | std::ios::out);
        // Offset 18 lies inside the SQLite header, among the bytes that give the file format
        // versions.
        f.seekp(18);
        f.put('\x07');
    }
    struct Case {
        const wchar_t* path;
        DWORD error;  // 0: a volume
    } cases[] = {
        {kPath, 0},
        {L"\\MY DOCUMENTS\\test.VOL", 0},
        {L"\\My Documents\\Damaged.vol", 0},
        {L"\\My Documents\\Format.vol", 0},
        {L"\\My Documents\\Missing.vol", ERROR_FILE_NOT_FOUND},
        {L"\\Nowhere\\Missing.vol", ERROR_PATH_NOT_FOUND},
        {L"\\My Documents\\Folder.vol", ERROR_ACCESS_DENIED},
        {L"\\..\\Outside.vol", ERROR_ACCESS_DENIED},
        {L"\\My Documents\\notes.txt", ERROR_BAD_FORMAT},
        {L"\\My Documents\\other.db", ERROR_BAD_FORMAT},
        {L"\\My Documents\\Empty.vol", ERROR_BAD_FORMAT},
        {L"\\Windows\\objectstore.db", ERROR_SHARING_VIOLATION},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.path)));
        // Cleared, so a matching error cannot be left over from the previous case.
        SetLastError(0);
        // A volume's header makes CeIsDBVol true even when the rest is damaged; every other case
        // returns FALSE and sets its error.
        EXPECT_EQ(CeIsDBVol(c.path), c.error == 0 ? TRUE : FALSE);
        if (c.error) {
            EXPECT_EQ(GetLastError(), c.error);
        }
    }
    // None of the checks created a -wal file.
    for (const char* name : {"Test.vol", "Damaged.vol", "Empty.vol"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(fs::exists(HostPath(("My Documents/" + std::string(name) + "-wal").c_str())));
    }
    // The empty file stays empty.
    EXPECT_EQ(fs::file_size(HostPath("My Documents/Empty.vol")), 0u);
}

TEST_F(MountTest, MountFailuresSayWhy) {
    fs::create_directories(HostPath("My Documents/Folder.vol"));
    // A volume is written: one that is read-only, or lies in a read-only folder, is refused.
    CEGUID locked{};
    ASSERT_TRUE(CeMountDBVol(&locked, L"\\My Documents\\Locked.vol", CREATE_NEW));
    ASSERT_TRUE(CeUnmountDBVol(&locked));
    // Locked.vol is made as a real volume and then loses owner write permission, as does the
    // Locked folder.
    fs::permissions(HostPath("My Documents/Locked.vol"), fs::perms::owner_write, fs::perm_options::remove);
    fs::create_directories(HostPath("My Documents/Locked"));
    fs::permissions(HostPath("My Documents/Locked"), fs::perms::owner_write, fs::perm_options::remove);
    struct Case {
        const wchar_t* path;
        DWORD flags;
        DWORD error;
    } cases[] = {
        {L"\\My Documents\\Missing.vol", OPEN_EXISTING, ERROR_FILE_NOT_FOUND},
        {kPath, CREATE_NEW, ERROR_FILE_EXISTS},
        {L"\\..\\Outside.vol", OPEN_ALWAYS, ERROR_ACCESS_DENIED},
        {L"\\My Documents\\Folder.vol", OPEN_ALWAYS, ERROR_ACCESS_DENIED},
        {L"\\Nowhere\\New.vol", OPEN_ALWAYS, ERROR_PATH_NOT_FOUND},
        {L"\\My Documents\\New.vol", CREATE_ALWAYS, ERROR_INVALID_PARAMETER},
        {L"\\My Documents\\Locked.vol", OPEN_EXISTING, ERROR_ACCESS_DENIED},
        {L"\\My Documents\\Locked\\New.vol", OPEN_ALWAYS, ERROR_ACCESS_DENIED},
    };
    // Each case fails with its own error.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.path)));
        CEGUID id{};
        EXPECT_FALSE(CeMountDBVol(&id, c.path, c.flags));
        EXPECT_EQ(GetLastError(), c.error);
    }
    // No refused mount left a new file behind.
    EXPECT_FALSE(fs::exists(HostPath("My Documents/Missing.vol")));
    EXPECT_FALSE(fs::exists(HostPath("My Documents/New.vol")));
    EXPECT_FALSE(fs::exists(HostPath("My Documents/Locked/New.vol")));
    // Gives write permission back to the folder so it can be removed later.
    fs::permissions(HostPath("My Documents/Locked"), fs::perms::owner_write, fs::perm_options::add);

    CEGUID objectStore{};
    EXPECT_FALSE(CeUnmountDBVol(&objectStore));
    EXPECT_EQ(GetLastError(), DWORD{ERROR_INVALID_PARAMETER});
}

TEST_F(MountTest, CreateNewMakesAFreshVolume) {
    CEGUID id{};
    ASSERT_TRUE(CeMountDBVol(&id, L"\\My Documents\\Fresh.vol", CREATE_NEW));
    EXPECT_TRUE(fs::exists(HostPath("My Documents/Fresh.vol")));
    EXPECT_FALSE(id == volume);
    EXPECT_TRUE(CeUnmountDBVol(&id));
}

TEST_F(MountTest, HandlesOfAnUnmountedVolumeFailButClose) {
    ASSERT_NE(Create(L"Splits"), 0u);
    CEOID oid = 0;
    // A raw HANDLE instead of Db, so the test closes it itself after the unmount.
    HANDLE h = CeOpenDatabaseEx(&volume, &oid, L"Splits", 0, 0, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    ASSERT_NE(Write(h, {Ui4(1, 5)}), 0u);
    ASSERT_TRUE(CeUnmountDBVol(&volume));
    CREATE_SYSTEMGUID(&volume);

    // After the unmount, seeks and writes through the handle fail with ERROR_INVALID_HANDLE, yet
    // closing it still succeeds.
    EXPECT_EQ(CeSeekDatabase(h, CEDB_SEEK_BEGINNING, 0, nullptr), 0u);
    EXPECT_EQ(GetLastError(), DWORD{ERROR_INVALID_HANDLE});
    EXPECT_EQ(Write(h, {Ui4(1, 6)}), 0u);
    EXPECT_EQ(GetLastError(), DWORD{ERROR_INVALID_HANDLE});
    EXPECT_TRUE(CloseHandle(h));
}

TEST_F(MountTest, ChangingTheDeviceFolderDropsEveryVolume) {
    ASSERT_NE(Create(L"Wallets"), 0u);
    Db h = Open(L"Wallets");
    fs::path old = platform::DeviceFolder();
    // Pointing the device folder elsewhere drops the mounted volume: creating a database fails and
    // the open handle is invalid.
    platform::SetDeviceFolder(old.parent_path() / "other-device");

    EXPECT_EQ(Create(L"Later"), 0u);
    EXPECT_EQ(GetLastError(), DWORD{ERROR_INVALID_PARAMETER});
    EXPECT_EQ(CeSeekDatabase(h, CEDB_SEEK_BEGINNING, 0, nullptr), 0u);
    EXPECT_EQ(GetLastError(), DWORD{ERROR_INVALID_HANDLE});

    platform::SetDeviceFolder(old);
    // Back at the old folder, the same file mounts again and its database opens.
    ASSERT_TRUE(CeMountDBVol(&volume, kPath, OPEN_EXISTING));
    EXPECT_NE(Open(L"Wallets").get(), INVALID_HANDLE_VALUE) << "the file itself is unharmed";
}

// A volume of 500 records, unmounted; returns its host file.
fs::path FillAndUnmount(CEGUID& volume, CEOID db) {
    // Opens the database by its id in db with no name, then writes 500 records with 200-byte blobs
    // so the file spans many pages; write results go unchecked.
    CEOID oid = db;
    HANDLE h = CeOpenDatabaseEx(&volume, &oid, nullptr, 0, 0, nullptr);
    std::string memo(200, 'm');
    for (DWORD i = 0; i < 500; ++i) {
        std::vector<CEPROPVAL> values{Ui4(1, i), Blob(2, memo)};
        CeWriteRecordProps(h, 0, 2, values.data());
    }
    CloseHandle(h);
    // Unmounts and sets the GUID back to the system GUID.
    CeUnmountDBVol(&volume);
    CREATE_SYSTEMGUID(&volume);
    return HostPath("My Documents/Test.vol");
}

// A file that cannot be read is refused, saying why, and left as it is: the mount reads nothing
// of a file whose header counts more pages than it holds (SQLite would answer it now
// "malformed", now with records missing), and a device without room cannot give the shared
// memory a reader needs.
TEST_F(MountTest, AVolumeThatCannotBeReadIsRefusedAndLeftAsItIs) {
    fs::path file = FillAndUnmount(volume, Create(L"Transactions"));
    // sound holds the intact volume; each case restores it, damages the file and expects a refused
    // mount that leaves the damaged bytes as they were.
    const std::string sound = Bytes(file);
    // Writes pages as a big-endian 32-bit number at offset 28, the SQLite header's count of
    // database pages.
    const auto pageCount = [&](std::uint32_t pages) {
        std::fstream f(file, std::ios::binary | std::ios::in | std::ios::out);
        f.seekp(28);
        const char bytes[] = {static_cast<char>(pages >> 24), static_cast<char>(pages >> 16),
                              static_cast<char>(pages >> 8), static_cast<char>(pages)};
        f.write(bytes, 4);
    };
    struct Case {
        const char* name;
        std::function<void()> spoil;
        DWORD error;
    } cases[] = {
        {"cut short", [&] { fs::resize_file(file, 4096 * 2); }, ERROR_FILE_CORRUPT},
        {"its count of pages raised", [&] { pageCount(static_cast<std::uint32_t>(sound.size() / 4096 + 1)); },
         ERROR_FILE_CORRUPT},
        {"on a device without room", [] { platform::test::LimitDeviceSpace(0); }, ERROR_DISK_FULL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Restores the intact bytes before each case spoils them.
        std::ofstream(file, std::ios::binary | std::ios::trunc) << sound;
        c.spoil();
        const std::string before = Bytes(file);
        CEGUID id{};
        EXPECT_FALSE(CeMountDBVol(&id, kPath, OPEN_EXISTING));
        EXPECT_EQ(GetLastError(), c.error);
        // Room is given back before the comparison, so the read and the next case run on an
        // unlimited device.
        platform::test::UnlimitDeviceSpace();
        EXPECT_EQ(Bytes(file), before);
    }
    // Whole again, it mounts.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << sound;
    ASSERT_TRUE(CeMountDBVol(&volume, kPath, OPEN_EXISTING));
    EXPECT_NE(Open(L"Transactions").get(), INVALID_HANDLE_VALUE);
}

// The header is intact, so the mount succeeds; the damage shows only when a seek reads records and
// fails with ERROR_FILE_CORRUPT.
TEST_F(MountTest, ADamagedPageGivesACorruptFileError) {
    fs::path file = FillAndUnmount(volume, Create(L"Transactions"));
    {
        std::fstream f(file, std::ios::binary | std::ios::in | std::ios::out);
        // Overwrites four 4096-byte pages from page 8 onward: 16384 bytes from offset 32768.
        f.seekp(4096 * 8);
        std::string garbage(4096 * 4, '\x5A');
        f.write(garbage.data(), static_cast<std::streamsize>(garbage.size()));
    }
    ASSERT_TRUE(CeMountDBVol(&volume, kPath, OPEN_EXISTING));
    Db h = Open(L"Transactions");
    ASSERT_NE(h.get(), INVALID_HANDLE_VALUE);
    EXPECT_EQ(CeSeekDatabase(h, CEDB_SEEK_BEGINNING, 0, nullptr), 0u);
    EXPECT_EQ(GetLastError(), DWORD{ERROR_FILE_CORRUPT});
}

}  // namespace

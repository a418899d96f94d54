// Whole volumes: unmounting on a full disk, copying a volume into a new file and replacing one
// volume's content by another's, each whole or not at all; and counting a database's records.
#include "propdb_fixture.h"

#include <platform/bulk_write.h>
#include <platform/test/store_faults.h>
#include <platform/volume_copy.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;
using namespace propdb_test;

namespace {

fs::path HostPath(const std::string& relative) { return platform::DeviceFolder() / relative; }

bool Exists(const std::string& relative) { return fs::exists(HostPath(relative)); }

class WholeVolumeTest : public VolumeTest {
protected:
    static constexpr const wchar_t* kCopy = L"\\My Documents\\Copy.vol";

    // Store files are counted from here on; the room is unlimited again after each test.
    void SetUp() override {
        platform::test::UnlimitDeviceSpace();
        for (const char* left : {"Copy.vol", "Copy.vol-wal", "Copy.vol-shm", "Copy.vol-journal"})
            fs::remove(HostPath(std::string("My Documents/") + left));
        VolumeTest::SetUp();
    }
    void TearDown() override {
        platform::test::UnlimitDeviceSpace();
        VolumeTest::TearDown();
    }

    // `count` records of the serials 0 to count - 1 and a memo, in one bulk write; true when it
    // committed.
    bool Fill(const wchar_t* name, DWORD count, const CEGUID& on) {
        CEOID oid = 0;
        Db h(CeOpenDatabaseEx(&on, &oid, name, 0, 0, nullptr));
        std::string memo(200, 'm');
        platform::BulkWrite bulk(on);
        for (DWORD i = 0; i < count; ++i) {
            std::vector<CEPROPVAL> values{Ui4(1, i), Blob(2, memo)};
            if (!CeWriteRecordProps(h, 0, 2, values.data())) {
                ADD_FAILURE() << "write " << i << ": " << GetLastError();
                return false;
            }
        }
        if (!bulk.Commit()) ADD_FAILURE() << "commit: " << GetLastError();
        return true;
    }
    // The serials of a database of a volume, in the order of addition.
    static std::vector<long long> Serials(const CEGUID& on, const wchar_t* name) {
        CEOID oid = 0;
        Db h(CeOpenDatabaseEx(&on, &oid, name, 0, 0, nullptr));
        std::vector<long long> serials;
        for (CEOID record : Walk(h)) {
            CeSeekDatabase(h, CEDB_SEEK_CEOID, record, nullptr);
            serials.push_back(ReadUi4(h, 1));
        }
        return serials;
    }
    // The volume's "Log" holds the serials 0 to 2; `other`, mounted new at kCopy, has a "Log" of
    // its own holding `records` of them.
    void TwoLogs(CEGUID& other, DWORD records) {
        ASSERT_NE(Create(L"Log"), 0u);
        ASSERT_TRUE(Fill(L"Log", 3, volume));
        ASSERT_TRUE(CeMountDBVol(&other, kCopy, CREATE_NEW));
        CEDBASEINFO info{};
        info.dwFlags = CEDB_VALIDNAME;
        wcscpy(info.szDbaseName, L"Log");
        ASSERT_NE(CeCreateDatabaseEx(&other, &info), 0u);
        ASSERT_TRUE(Fill(L"Log", records, other));
    }
    static std::vector<long long> Range(long long count) {
        std::vector<long long> all;
        for (long long i = 0; i < count; ++i) all.push_back(i);
        return all;
    }
};

TEST_F(WholeVolumeTest, AnUnmountThatCannotWriteTheLogBackSaysSoAndKeepsTheChanges) {
    ASSERT_NE(Create(L"Log"), 0u);
    ASSERT_TRUE(Fill(L"Log", 5, volume));
    Remount();
    // The log of the next bulk write fits (with room for the file growing as it does), but the
    // file cannot grow to take it in.
    const auto wal = HostPath("My Documents/Test.vol-wal");
    platform::test::LimitDeviceSpace(std::uintmax_t{1} << 30);
    ASSERT_TRUE(Fill(L"Log", 500, volume));
    const std::uintmax_t logged = fs::file_size(wal);
    Remount();  // writes it back
    platform::test::LimitDeviceSpace(logged + logged / 4);
    ASSERT_TRUE(Fill(L"Log", 500, volume));

    EXPECT_FALSE(CeUnmountDBVol(&volume));
    EXPECT_EQ(GetLastError(), DWORD{ERROR_DISK_FULL});
    EXPECT_TRUE(fs::exists(wal)) << "the committed changes stay in the log";
    EXPECT_FALSE(CeUnmountDBVol(&volume)) << "unmounted all the same";
    EXPECT_EQ(GetLastError(), DWORD{ERROR_INVALID_PARAMETER});

    platform::test::UnlimitDeviceSpace();
    ASSERT_TRUE(CeMountDBVol(&volume, kPath, OPEN_EXISTING));
    EXPECT_EQ(Serials(volume, L"Log").size(), 1005u);
    EXPECT_TRUE(CeUnmountDBVol(&volume));
    EXPECT_FALSE(fs::exists(wal)) << "written back at last";
    CREATE_SYSTEMGUID(&volume);
}

TEST_F(WholeVolumeTest, ACopyHoldsEveryDatabaseAndRecordAndStandsAlone) {
    const CEOID log = Create(L"Log"), empty = Create(L"Empty");
    ASSERT_TRUE(log && empty);
    ASSERT_TRUE(Fill(L"Log", 300, volume));
    ASSERT_TRUE(platform::CopyVolume(volume, kCopy)) << GetLastError();
    for (const char* left : {"Copy.vol-wal", "Copy.vol-shm", "Copy.vol-journal"})
        EXPECT_FALSE(Exists(std::string("My Documents/") + left)) << left;

    // Changes after the copy stay out of it.
    ASSERT_TRUE(Fill(L"Log", 1, volume));
    CEGUID copy{};
    ASSERT_TRUE(CeMountDBVol(&copy, kCopy, OPEN_EXISTING));
    EXPECT_EQ(Serials(copy, L"Log"), Range(300));
    CEOIDINFO info{};
    ASSERT_TRUE(CeOidGetInfoEx(&copy, empty, &info)) << "the databases keep their ids";
    EXPECT_EQ(std::wstring(info.infDatabase.szDbaseName), L"Empty");
    EXPECT_EQ(Serials(volume, L"Log").size(), 301u);
    EXPECT_TRUE(CeUnmountDBVol(&copy));
}

TEST_F(WholeVolumeTest, ACopyThatCannotBeMadeLeavesNothing) {
    ASSERT_NE(Create(L"Log"), 0u);
    ASSERT_TRUE(Fill(L"Log", 300, volume));
    // A file already there is not replaced.
    std::ofstream(HostPath("My Documents/Copy.vol")) << "kept";
    EXPECT_FALSE(platform::CopyVolume(volume, kCopy));
    EXPECT_EQ(GetLastError(), DWORD{ERROR_FILE_EXISTS});
    std::string kept;
    std::ifstream(HostPath("My Documents/Copy.vol")) >> kept;
    EXPECT_EQ(kept, "kept");
    fs::remove(HostPath("My Documents/Copy.vol"));

    // A disk that fills part of the way.
    platform::test::LimitDeviceSpace(20000);
    EXPECT_FALSE(platform::CopyVolume(volume, kCopy));
    EXPECT_EQ(GetLastError(), DWORD{ERROR_DISK_FULL});
    EXPECT_FALSE(Exists("My Documents/Copy.vol"));
    platform::test::UnlimitDeviceSpace();

    // What a bulk write has not committed cannot go into a copy; nor can the object store.
    {
        platform::BulkWrite bulk(volume);
        EXPECT_FALSE(platform::CopyVolume(volume, kCopy));
        EXPECT_EQ(GetLastError(), DWORD{ERROR_BUSY});
    }
    const CEGUID store{0, 0, 0, 0};
    EXPECT_FALSE(platform::CopyVolume(store, kCopy));
    EXPECT_EQ(GetLastError(), DWORD{ERROR_NOT_SUPPORTED});
    EXPECT_FALSE(Exists("My Documents/Copy.vol"));
}

TEST_F(WholeVolumeTest, AReplacedVolumeHoldsTheOthersDataAndGivesOutNewIds) {
    CEGUID other{};
    ASSERT_NO_FATAL_FAILURE(TwoLogs(other, 200));

    ASSERT_TRUE(platform::ReplaceVolume(volume, other)) << GetLastError();
    EXPECT_EQ(Serials(volume, L"Log"), Range(200));
    // A record added now takes an id no record of the other volume has.
    Db h = Open(L"Log");
    const CEOID added = Write(h, {Ui4(1, 999)});
    ASSERT_NE(added, 0u);
    CEOIDINFO record{};
    EXPECT_FALSE(CeOidGetInfoEx(&other, added, &record)) << "object id " << added << " is the other volume's";
    h = Db();
    Remount();
    EXPECT_EQ(Serials(volume, L"Log").size(), 201u);
    EXPECT_TRUE(CeUnmountDBVol(&other));
}

TEST_F(WholeVolumeTest, AReplaceThatCannotCompleteLeavesTheVolumeAsItWas) {
    CEGUID other{};
    ASSERT_NO_FATAL_FAILURE(TwoLogs(other, 400));

    {
        Db open = Open(L"Log");
        EXPECT_FALSE(platform::ReplaceVolume(volume, other)) << "a database of it is open";
        EXPECT_EQ(GetLastError(), DWORD{ERROR_SHARING_VIOLATION});
    }
    platform::test::LimitDeviceSpace(40000);
    EXPECT_FALSE(platform::ReplaceVolume(volume, other));
    EXPECT_EQ(GetLastError(), DWORD{ERROR_DISK_FULL});
    platform::test::UnlimitDeviceSpace();
    EXPECT_EQ(Serials(volume, L"Log"), Range(3));
    Remount();
    EXPECT_EQ(Serials(volume, L"Log"), Range(3));
    EXPECT_TRUE(CeUnmountDBVol(&other));
}

TEST_F(WholeVolumeTest, RecordsAreCountedBeyondWhatTheDatabaseInformationHolds) {
    ASSERT_NE(Create(L"Log"), 0u);
    {
        Db h = Open(L"Log");
        platform::BulkWrite bulk(volume);
        for (DWORD i = 0; i < 70000; ++i) ASSERT_NE(Write(h, {Ui4(1, i)}), 0u);
        ASSERT_TRUE(bulk.Commit());
    }
    Db h = Open(L"Log");
    DWORD count = 0;
    ASSERT_TRUE(CeCountDatabaseRecords(h, &count));
    EXPECT_EQ(count, 70000u);
    EXPECT_FALSE(CeCountDatabaseRecords(INVALID_HANDLE_VALUE, &count));
    EXPECT_EQ(GetLastError(), DWORD{ERROR_INVALID_HANDLE});
}

}  // namespace

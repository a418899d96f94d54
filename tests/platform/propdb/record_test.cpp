/*
 * Tests of writing and reading records in a database on a freshly mounted volume. RecordTest
 * builds on VolumeTest: it creates and opens "Records" into h, and drops h before the volume is
 * unmounted. Values go in through CeWriteRecordProps and come back through Read, which copies them
 * out of the platform's buffer. Several tests close h, remount and reopen so the values are read
 * back from the volume mounted again. Others reach the stored rows with SQL, through the volume's
 * own connection or a second sqlite3 connection on the same file, to set up states the API cannot
 * make: a record in the earlier form, used-up ids, a foreign object, a page limit.
 */
#include "propdb_fixture.h"

#include "propdb/volumes.h"

#include <cstring>

using namespace propdb_test;

namespace {

class RecordTest : public VolumeTest {
protected:
    void SetUp() override {
        VolumeTest::SetUp();
        ASSERT_NE(Create(L"Records"), 0u);
        h = Open(L"Records");
        ASSERT_NE(h.get(), INVALID_HANDLE_VALUE);
    }
    // Dropping h here closes the handle while the volume is still mounted; left as a member, it
    // would close only in the destructor, after VolumeTest::TearDown has unmounted.
    void TearDown() override {
        h = Db();
        VolumeTest::TearDown();
    }
    sqlite3* Connection() { return platform::propdb::FindVolume(&volume)->Store().Connection(); }

    Db h;
};

TEST_F(RecordTest, EveryTypeComesBackAsWrittenAfterARemount) {
    // The length 4 is given explicitly so the leading zero byte is kept rather than ending the
    // string.
    const std::string bytes("\x00\x01\xFE\xFF", 4);
    std::vector<CEPROPVAL> values(9);
    values[0] = I2(1, -5);
    // Each comma expression builds the id first and then sets the union member that matches its
    // type.
    values[1] = Value(Id(2, CEVT_UI2)), values[1].val.uiVal = 65535;
    values[2] = Value(Id(3, CEVT_I4)), values[2].val.lVal = -100000;
    values[3] = Ui4(4, 0xFFFFFFFF);
    values[4] = R8(5, -1.25);
    values[5] = Value(Id(6, CEVT_BOOL)), values[5].val.boolVal = TRUE;
    values[6] = Value(Id(7, CEVT_FILETIME)), values[6].val.filetime = {0x89ABCDEF, 0x01D9ABCD};
    // An accented letter and a character outside the basic plane, to check that text survives the
    // round trip whole.
    values[7] = Text(8, L"Caf\u00E9 \U0001D11E");
    values[8] = Blob(9, bytes);
    CEOID oid = CeWriteRecordProps(h, 0, 9, values.data());
    ASSERT_NE(oid, 0u);
    // The handle is closed before the remount, so the read below happens only after the volume has
    // been unmounted and mounted again.
    h = Db();
    Remount();
    h = Open(L"Records");

    std::vector<Prop> props;
    ASSERT_EQ(CeSeekDatabase(h, CEDB_SEEK_CEOID, oid, nullptr), oid);
    ASSERT_EQ(Read(h, props), oid);
    ASSERT_EQ(props.size(), 9u);
    for (std::size_t i = 0; i < 9; ++i) {
        EXPECT_EQ(props[i].id, values[i].propid);
        // Flags of 0 mean the property was found.
        EXPECT_EQ(props[i].flags, 0u);
    }
    EXPECT_EQ(props[0].val.iVal, -5);
    EXPECT_EQ(props[1].val.uiVal, 65535);
    EXPECT_EQ(props[2].val.lVal, -100000);
    EXPECT_EQ(props[3].val.ulVal, 0xFFFFFFFFu);
    EXPECT_EQ(props[4].val.dblVal, -1.25);
    EXPECT_EQ(props[5].val.boolVal, TRUE);
    EXPECT_EQ(props[6].val.filetime.dwLowDateTime, 0x89ABCDEFu);
    EXPECT_EQ(props[6].val.filetime.dwHighDateTime, 0x01D9ABCDu);
    EXPECT_EQ(props[7].text, L"Caf\u00E9 \U0001D11E");
    EXPECT_EQ(props[8].blob, bytes);
}

// A record written before the packed form reads, walks and sorts as it always did, and takes a
// change: then it is kept packed, with what the change did not name.
TEST_F(RecordTest, ARecordOfTheEarlierFormReadsAndTakesAChange) {
    ASSERT_NE(Create(L"Numbered", {{Id(1, CEVT_UI4), 0}}), 0u);
    h = Open(L"Numbered", Id(1, CEVT_UI4));
    const CEOID packed = Write(h, {Ui4(1, 9), Text(2, L"z")});
    // Written with 0 only to get an object id; its stored row is replaced below by the hand-built
    // bytes.
    const CEOID earlier = Write(h, {Ui4(1, 0)});
    // UI4 1 = 5, text 2 = "Caf\u00E9", in the earlier form: id, count, bytes.
    const std::string bytes("\x13\x00\x01\x00\x04\x00\x00\x00\x05\x00\x00\x00"
                            "\x1F\x00\x02\x00\x05\x00\x00\x00" "Caf\xC3\xA9", 25);
    // The update goes straight to the row, bypassing the API; SQLITE_STATIC is enough because
    // bytes outlives the step.
    sqlite3_stmt* put = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(Connection(), "UPDATE pdb_objects SET data = ?1 WHERE oid = ?2", -1, &put, nullptr),
              SQLITE_OK);
    sqlite3_bind_blob(put, 1, bytes.data(), static_cast<int>(bytes.size()), SQLITE_STATIC);
    sqlite3_bind_int64(put, 2, earlier);
    EXPECT_EQ(sqlite3_step(put), SQLITE_DONE);
    sqlite3_finalize(put);
    h = Db();
    Remount();
    h = Open(L"Numbered", Id(1, CEVT_UI4));

    // The earlier record now holds 5 in property 1, and 5 < 9, so it walks first.
    EXPECT_EQ(Walk(h), (std::vector<CEOID>{earlier, packed})) << "its number sorts it before the packed 9";
    std::vector<Prop> props;
    ASSERT_EQ(CeSeekDatabase(h, CEDB_SEEK_CEOID, earlier, nullptr), earlier);
    ASSERT_EQ(Read(h, props), earlier);
    ASSERT_EQ(props.size(), 2u);
    EXPECT_EQ(props[0].val.ulVal, 5u);
    EXPECT_EQ(props[1].text, L"Caf\u00E9");

    // An update naming only property 3 keeps properties 1 and 2, read from the earlier form, and
    // appends 3 after them.
    EXPECT_EQ(Write(h, {Ui4(3, 70000)}, earlier), earlier);
    ASSERT_EQ(CeSeekDatabase(h, CEDB_SEEK_CEOID, earlier, nullptr), earlier);
    ASSERT_EQ(Read(h, props), earlier);
    ASSERT_EQ(props.size(), 3u);
    EXPECT_EQ(props[0].val.ulVal, 5u);
    EXPECT_EQ(props[1].text, L"Caf\u00E9");
    EXPECT_EQ(props[2].val.ulVal, 70000u);
    // The hand-built row began with the bytes 13 00, so hex "1300"; reading "0001" shows the row
    // was stored anew by the update.
    sqlite3_stmt* get = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(Connection(), "SELECT hex(substr(data, 1, 2)) FROM pdb_objects WHERE oid = ?1", -1, &get,
                                 nullptr),
              SQLITE_OK);
    sqlite3_bind_int64(get, 1, earlier);
    ASSERT_EQ(sqlite3_step(get), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(get, 0)), "0001") << "rewritten packed";
    sqlite3_finalize(get);
}

TEST_F(RecordTest, AnUpdateChangesTheListedPropertiesAndKeepsTheId) {
    CEOID oid = Write(h, {Ui4(1, 1), Text(2, L"a"), Blob(3, "icon")});
    // CEDB_PROPDELETE removes property 3; the blob's empty value does not matter.
    CEPROPVAL drop = Blob(3, "");
    drop.wFlags = CEDB_PROPDELETE;
    // Property 4 is listed twice in one write, 9 and then 10. The result is three properties: 1,
    // the new text 2 and 4.
    EXPECT_EQ(Write(h, {Text(2, L"a longer text"), Ui4(4, 9), drop, Ui4(4, 10)}, oid), oid);

    std::vector<Prop> props;
    CeSeekDatabase(h, CEDB_SEEK_CEOID, oid, nullptr);
    ASSERT_EQ(Read(h, props), oid);
    ASSERT_EQ(props.size(), 3u);
    EXPECT_EQ(props[0].val.ulVal, 1u) << "unlisted properties stay";
    EXPECT_EQ(props[1].text, L"a longer text");
    EXPECT_EQ(props[2].id, Id(4, CEVT_UI4));
    EXPECT_EQ(props[2].val.ulVal, 10u) << "the last value given for an id wins";
    EXPECT_EQ(Walk(h), std::vector<CEOID>{oid});
}

TEST_F(RecordTest, TextsAndBlobsAreCopiedAndANullTextIsEmpty) {
    wchar_t name[] = L"Groceries";
    std::string icon = "GIF89a";
    // A text property with a null pointer, and a blob of zero bytes, must each still be stored.
    CEPROPVAL none = Text(3, nullptr);
    CEOID oid = Write(h, {Text(1, name), Blob(2, icon), none, Blob(4, "")});
    // Changing the caller's buffers after the write shows the store kept copies, not pointers.
    name[0] = L'X';
    icon[0] = 'X';

    std::vector<Prop> props;
    CeSeekDatabase(h, CEDB_SEEK_CEOID, oid, nullptr);
    ASSERT_EQ(Read(h, props), oid);
    ASSERT_EQ(props.size(), 4u);
    EXPECT_EQ(props[0].text, L"Groceries");
    EXPECT_EQ(props[1].blob, "GIF89a");
    EXPECT_EQ(props[2].text, L"");
    EXPECT_EQ(props[3].val.blob.dwCount, 0u);
    EXPECT_EQ(props[3].flags, 0u) << "an empty blob is present";
}

TEST_F(RecordTest, ReadsIntoTheCallersBufferOnlyWhenItIsLargeEnough) {
    CEOID oid = Write(h, {Ui4(1, 7), Text(2, L"Rent")});
    // Two entries plus "Rent" with its terminator, five wide characters.
    const DWORD needed = 2 * sizeof(CEPROPVAL) + 5 * sizeof(WCHAR);
    alignas(CEPROPVAL) BYTE storage[256];
    // 0xCD marks every byte, so any byte the read writes would show.
    std::memset(storage, 0xCD, sizeof storage);

    LPBYTE buffer = storage;
    // One byte short: the read fails, reports the size needed and leaves both the pointer and the
    // bytes alone.
    DWORD size = needed - 1;
    WORD count = 0;
    EXPECT_EQ(CeReadRecordProps(h, 0, &count, nullptr, &buffer, &size), 0u);
    EXPECT_EQ(GetLastError(), DWORD{ERROR_INSUFFICIENT_BUFFER});
    EXPECT_EQ(size, needed);
    EXPECT_EQ(buffer, storage);
    EXPECT_TRUE(std::all_of(storage, storage + sizeof storage, [](BYTE b) { return b == 0xCD; })) << "nothing written";

    // With no buffer at all and no realloc flag, the read still reports the size needed.
    LPBYTE none = nullptr;
    size = 0;
    EXPECT_EQ(CeReadRecordProps(h, 0, &count, nullptr, &none, &size), 0u);
    EXPECT_EQ(size, needed);

    // The exact size is enough: the entries come first and the text right after them, and the byte
    // at needed stays 0xCD.
    size = needed;
    ASSERT_EQ(CeReadRecordProps(h, 0, &count, nullptr, &buffer, &size), oid);
    EXPECT_EQ(count, 2u);
    const auto* values = reinterpret_cast<const CEPROPVAL*>(storage);
    EXPECT_EQ(values[0].val.ulVal, 7u);
    EXPECT_STREQ(values[1].val.lpwstr, L"Rent");
    EXPECT_EQ(reinterpret_cast<LPBYTE>(values[1].val.lpwstr), storage + 2 * sizeof(CEPROPVAL)) << "texts follow the entries";
    EXPECT_EQ(storage[needed], 0xCD) << "nothing past the size needed";
}

TEST_F(RecordTest, AllowReallocReplacesASmallBlockAndKeepsALargeOne) {
    CEOID oid = Write(h, {Ui4(1, 7), Text(2, L"Rent")});
    // With CEDB_ALLOWREALLOC, a block too small is replaced by one whose LocalSize equals the size
    // reported back.
    auto small = static_cast<LPBYTE>(LocalAlloc(LMEM_FIXED, 8));
    LPBYTE buffer = small;
    DWORD size = 8;
    WORD count = 0;
    ASSERT_EQ(CeReadRecordProps(h, CEDB_ALLOWREALLOC, &count, nullptr, &buffer, &size), oid);
    EXPECT_NE(buffer, small);
    EXPECT_EQ(LocalSize(buffer), size);
    LocalFree(buffer);

    // A block already large enough is kept, and size keeps the block's 4096 rather than shrinking
    // to what was used.
    auto large = static_cast<LPBYTE>(LocalAlloc(LMEM_FIXED, 4096));
    buffer = large;
    size = 4096;
    ASSERT_EQ(CeReadRecordProps(h, CEDB_ALLOWREALLOC, &count, nullptr, &buffer, &size), oid);
    EXPECT_EQ(buffer, large);
    EXPECT_EQ(size, 4096u);
    EXPECT_STREQ(reinterpret_cast<const CEPROPVAL*>(buffer)[1].val.lpwstr, L"Rent");
    LocalFree(buffer);
}

TEST_F(RecordTest, ListedPropertiesTheRecordLacksAreFlagged) {
    CEOID oid = Write(h, {Ui4(1, 7), Text(2, L"Rent")});
    std::vector<Prop> props;
    // Entries come back in the order listed. Number 2 with type UI4 is a different id from the
    // text 2, so it is not found.
    ASSERT_EQ(Read(h, props, {Id(2, CEVT_LPWSTR), Id(9, CEVT_UI4), Id(2, CEVT_UI4), Id(1, CEVT_UI4)}), oid);
    ASSERT_EQ(props.size(), 4u);
    EXPECT_EQ(props[0].text, L"Rent");
    EXPECT_EQ(props[1].flags, CEDB_PROPNOTFOUND);
    EXPECT_EQ(props[1].id, Id(9, CEVT_UI4));
    EXPECT_EQ(props[2].flags, CEDB_PROPNOTFOUND) << "same number, other type";
    EXPECT_EQ(props[3].val.ulVal, 7u);
    EXPECT_EQ(props[3].flags, 0u);

    // The value is picked to differ from the zero-or-not value the not-found entry carried, so
    // only CEDB_PROPNOTFOUND keeps property 9 out, while the write of property 1 still lands.
    CEPROPVAL missing = props[1].val.ulVal == 0 ? Ui4(9, 123) : Ui4(9, 0);
    missing.wFlags = CEDB_PROPNOTFOUND;
    EXPECT_EQ(Write(h, {missing, Ui4(1, 8)}, oid), oid);
    ASSERT_EQ(Read(h, props), oid);
    EXPECT_EQ(props.size(), 2u) << "a value flagged as not found is not written";
}

TEST_F(RecordTest, AReadMovesOnOnlyUnderAutoIncrement) {
    CEOID first = Write(h, {Ui4(1, 1)});
    CEOID second = Write(h, {Ui4(1, 2)});
    std::vector<Prop> props;
    // Without CEDB_AUTOINCREMENT, each read stays on the same record.
    EXPECT_EQ(Read(h, props), first) << "a fresh handle stands on the first record";
    EXPECT_EQ(Read(h, props), first);

    // With CEDB_AUTOINCREMENT, each read moves on by one; past the last record it returns 0 and
    // sets ERROR_NO_MORE_ITEMS.
    Db walker = Open(L"Records", 0, CEDB_AUTOINCREMENT);
    EXPECT_EQ(Read(walker, props), first);
    EXPECT_EQ(Read(walker, props), second);
    EXPECT_EQ(Read(walker, props), 0u);
    EXPECT_EQ(GetLastError(), DWORD{ERROR_NO_MORE_ITEMS});
}

TEST_F(RecordTest, RefusedWritesChangeNothing) {
    CEOID kept = Write(h, {Ui4(1, 1)});
    ASSERT_NE(Create(L"Other"), 0u);
    Db other = Open(L"Other");
    CEOID foreign = Write(other, {Ui4(1, 2)});

    // 99 is not one of the CEVT types.
    CEPROPVAL unknownType = Value(Id(1, 99));
    CEPROPVAL blobWithoutBytes = Blob(2, "");
    blobWithoutBytes.val.blob.dwCount = 4;
    blobWithoutBytes.val.blob.lpb = nullptr;
    // A new record whose only entry deletes would hold nothing.
    CEPROPVAL deleteOnly = Ui4(1, 0);
    deleteOnly.wFlags = CEDB_PROPDELETE;
    struct Case {
        const char* what;
        CEOID oid;
        std::vector<CEPROPVAL> values;
    } cases[] = {
        {"unknown type", 0, {Ui4(1, 5), unknownType}},
        {"blob without bytes", kept, {Ui4(1, 5), blobWithoutBytes}},
        {"another database's record", foreign, {Ui4(1, 5)}},
        {"no such record", foreign + 100, {Ui4(1, 5)}},
        {"a new record of nothing", 0, {deleteOnly}},
    };
    // Every case must fail with ERROR_INVALID_PARAMETER, including the valid Ui4(1, 5) written
    // beside a bad entry.
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(CeWriteRecordProps(h, c.oid, static_cast<WORD>(c.values.size()), c.values.data()), 0u);
        EXPECT_EQ(GetLastError(), DWORD{ERROR_INVALID_PARAMETER});
    }
    // A write of zero properties is refused too.
    EXPECT_EQ(CeWriteRecordProps(h, 0, 0, nullptr), 0u);
    EXPECT_FALSE(CeDeleteRecord(h, foreign));
    EXPECT_EQ(GetLastError(), DWORD{ERROR_INVALID_PARAMETER});

    // Both databases are unchanged: kept still holds 1, and foreign stays in Other.
    EXPECT_EQ(Walk(h), std::vector<CEOID>{kept});
    CeSeekDatabase(h, CEDB_SEEK_BEGINNING, 0, nullptr);
    EXPECT_EQ(ReadUi4(h, 1), 1);
    EXPECT_EQ(Walk(other), std::vector<CEOID>{foreign});
}

TEST_F(RecordTest, ObjectIdsStopShortOfTheLastValue) {
    // Another writer of the file (another process, as the timed start is) has used the ids up
    // to the last but one.
    sqlite3* other = nullptr;
    const std::string file = (platform::DeviceFolder() / "My Documents" / "Test.vol").string();
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    // 4294967293 is 0xFFFFFFFD. The next id given out is 0xFFFFFFFE, and the one after would be
    // 0xFFFFFFFF, the last value, which is never given.
    ASSERT_EQ(sqlite3_exec(other, "INSERT INTO pdb_id_floor(id, top) VALUES (1, 4294967293)", nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(other);
    EXPECT_EQ(Write(h, {Ui4(1, 1)}), 0xFFFFFFFEu);
    EXPECT_EQ(Write(h, {Ui4(1, 2)}), 0u);
    EXPECT_EQ(GetLastError(), DWORD{ERROR_DATABASE_FULL});
    // Creating a database also needs an object id, so it fails the same way.
    EXPECT_EQ(Create(L"More"), 0u);
    EXPECT_EQ(GetLastError(), DWORD{ERROR_DATABASE_FULL});
    EXPECT_EQ(Walk(h), std::vector<CEOID>{0xFFFFFFFEu});
}

TEST_F(RecordTest, AnIdAddedByAnotherWriterIsNeverGivenOutAgain) {
    const CEOID otherDatabase = Create(L"Other");
    ASSERT_NE(otherDatabase, 0u);
    const CEOID first = Write(h, {Ui4(1, 1)});
    ASSERT_NE(first, 0u);
    // Another process adds an object with the next id, to another database.
    sqlite3* other = nullptr;
    const std::string file = (platform::DeviceFolder() / "My Documents" / "Test.vol").string();
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    // The row takes id first + 1 in another database, beside the platform's own writes.
    const std::string add = "INSERT INTO pdb_objects(oid, parent, data) VALUES (" + std::to_string(first + 1) + ", " +
                            std::to_string(otherDatabase) + ", x'')";
    ASSERT_EQ(sqlite3_exec(other, add.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
    const CEOID second = Write(h, {Ui4(1, 2)});
    // For example, first = N: N + 1 is taken, so second must be N + 2 or above, and third follows
    // second directly.
    EXPECT_GT(second, first + 1) << "every object of the volume keeps an id of its own";
    const CEOID third = Write(h, {Ui4(1, 3)});
    EXPECT_EQ(third, second + 1);
}

TEST_F(RecordTest, AFullDiskFailsTheWriteAndLosesNothing) {
    ASSERT_EQ(Walk(h).size(), 0u);  // the records are cached from here on
    sqlite3_stmt* count = nullptr;
    // Caps the file at its current page count plus 8 pages, on the volume's own connection;
    // 1000-byte memos fill that well within 100 writes.
    sqlite3_prepare_v2(Connection(), "PRAGMA page_count", -1, &count, nullptr);
    sqlite3_step(count);
    std::string limit = "PRAGMA max_page_count = " + std::to_string(sqlite3_column_int(count, 0) + 8);
    sqlite3_finalize(count);
    ASSERT_EQ(sqlite3_exec(Connection(), limit.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);

    std::string memo(1000, 'm');
    std::vector<CEOID> written;
    for (DWORD i = 0; i < 100; ++i) {
        CEOID oid = Write(h, {Ui4(1, i), Blob(2, memo)});
        if (!oid) break;
        written.push_back(oid);
    }
    // Proves the limit was hit before the loop ran out.
    ASSERT_LT(written.size(), 100u);
    EXPECT_EQ(GetLastError(), DWORD{ERROR_DISK_FULL});
    std::string larger(64 * 1024, 'l');
    // An update growing the first record to 64 KiB needs pages too, so it fails as well.
    EXPECT_EQ(Write(h, {Blob(2, larger)}, written[0]), 0u) << "a growing update fails too";
    EXPECT_EQ(Walk(h), written) << "the failed writes left no trace";

    // After a remount the file holds exactly the successful writes, and the first still carries
    // number 0.
    h = Db();
    Remount();
    h = Open(L"Records");
    EXPECT_EQ(Walk(h), written);
    CeSeekDatabase(h, CEDB_SEEK_CEOID, written[0], nullptr);
    EXPECT_EQ(ReadUi4(h, 1), 0);
}

}  // namespace

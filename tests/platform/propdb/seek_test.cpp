/*
 * Exercises CeSeekDatabase on a database sorted by a UI4 property, and checks how sort orders rank
 * each property type. SeekTest builds a six-record "Splits" database in SetUp and keeps the object
 * ids in their expected sorted order, so its tests can name records by sorted position. Most tests
 * move the handle's single current position with a seek and confirm it with Read, which returns
 * the object id of the record the handle stands on. Deletions and writes are checked through the
 * same handle, another handle and a forked process.
 */
#include "propdb_fixture.h"

#include <sys/wait.h>
#include <unistd.h>

#include <climits>

using namespace propdb_test;

namespace {

// Property 1 of type UI4: the sort specification of "Splits" and the sort order its handles are
// opened with.
constexpr CEPROPID kKey = Id(1, CEVT_UI4);

// A database sorted on a UI4 key. Records were added with the keys 30, 10, 20, (none), 20, 10,
// so the sorted order is 10 10 20 20 30 (none), ties by object id.
class SeekTest : public VolumeTest {
protected:
    void SetUp() override {
        VolumeTest::SetUp();
        // The database gets one sort order, on kKey with flags 0, and h is opened in that order.
        ASSERT_NE(Create(L"Splits", {{kKey, 0}}), 0u);
        h = Open(L"Splits", kKey);
        ASSERT_NE(h.get(), INVALID_HANDLE_VALUE);
        CEOID o[6];
        o[0] = Write(h, {Ui4(1, 30)});
        o[1] = Write(h, {Ui4(1, 10)});
        o[2] = Write(h, {Ui4(1, 20)});
        // Property 2 instead of 1: this record has no key and so takes the last sorted position.
        o[3] = Write(h, {Ui4(2, 99)});
        o[4] = Write(h, {Ui4(1, 20)});
        o[5] = Write(h, {Ui4(1, 10)});
        // Keys by sorted position are 10, 10, 20, 20, 30 and none, so sorted[2] is the first 20
        // and sorted[4] the 30.
        sorted = {o[1], o[5], o[2], o[4], o[0], o[3]};
    }
    void TearDown() override {
        // Closes the handle before the base fixture's teardown runs.
        h = Db();
        VolumeTest::TearDown();
    }
    // Value seeks take the address of a CEPROPVAL in their DWORD_PTR argument; value lives on this
    // frame for the length of the call, and no index is asked for.
    CEOID SeekValue(DWORD type, DWORD key) {
        CEPROPVAL value = Ui4(1, key);
        return CeSeekDatabase(h, type, reinterpret_cast<DWORD_PTR>(&value), nullptr);
    }

    Db h;
    std::vector<CEOID> sorted;
};

// Each case stands on a sorted position, seeks once and checks where it landed. For example,
// "smaller than 25" reaches the first of the largest keys below 25, the 20 at position 2. "fifth
// from last" counts 5 back from position 5 to 0. "next is one step only" fails because the record
// after position 0 holds 10, not 20.
TEST_F(SeekTest, EverySeekTypeReachesItsRecord) {
    enum : DWORD { kFromStart = 100 };
    struct Case {
        const char* what;
        int start;  // sorted position to stand on first
        DWORD type;
        // For the object id seeks, -2 selects sorted[2] and -1 an id no record holds.
        long long value;  // a key for the value seeks
        int expected;     // sorted position reached, -1 for none
    } cases[] = {
        {"oid", 0, CEDB_SEEK_CEOID, -2, 2},
        {"unknown oid", 0, CEDB_SEEK_CEOID, -1, -1},
        {"first", 3, CEDB_SEEK_BEGINNING, 0, 0},
        {"sixth", 0, CEDB_SEEK_BEGINNING, 5, 5},
        {"past the end", 0, CEDB_SEEK_BEGINNING, 6, -1},
        {"last", 0, CEDB_SEEK_END, 0, 5},
        {"fifth from last", 0, CEDB_SEEK_END, 5, 0},
        {"before the first", 0, CEDB_SEEK_END, 6, -1},
        {"stay", 2, CEDB_SEEK_CURRENT, 0, 2},
        {"next", 2, CEDB_SEEK_CURRENT, 1, 3},
        {"two back", 2, CEDB_SEEK_CURRENT, -2, 0},
        {"past the last", 2, CEDB_SEEK_CURRENT, 4, -1},
        {"before the first", 2, CEDB_SEEK_CURRENT, -3, -1},
        {"first 20", 5, CEDB_SEEK_VALUEFIRSTEQUAL, 20, 2},
        {"first 10", 5, CEDB_SEEK_VALUEFIRSTEQUAL, 10, 0},
        {"no 25", 0, CEDB_SEEK_VALUEFIRSTEQUAL, 25, -1},
        {"next 20", 2, CEDB_SEEK_VALUENEXTEQUAL, 20, 3},
        {"no next 20", 3, CEDB_SEEK_VALUENEXTEQUAL, 20, -1},
        {"next 10", 0, CEDB_SEEK_VALUENEXTEQUAL, 10, 1},
        {"next is one step only", 0, CEDB_SEEK_VALUENEXTEQUAL, 20, -1},
        {"smaller than 20", 5, CEDB_SEEK_VALUESMALLER, 20, 0},
        {"smaller than 25", 5, CEDB_SEEK_VALUESMALLER, 25, 2},
        {"smaller than 1000", 0, CEDB_SEEK_VALUESMALLER, 1000, 4},
        {"nothing smaller than 10", 0, CEDB_SEEK_VALUESMALLER, 10, -1},
        {"greater than 10", 0, CEDB_SEEK_VALUEGREATER, 10, 2},
        {"greater than 5", 5, CEDB_SEEK_VALUEGREATER, 5, 0},
        {"greater than 20", 0, CEDB_SEEK_VALUEGREATER, 20, 4},
        {"keyless records never match", 0, CEDB_SEEK_VALUEGREATER, 30, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // BEGINNING with offset c.start must itself land on sorted[c.start] before the seek under
        // test runs.
        ASSERT_EQ(CeSeekDatabase(h, CEDB_SEEK_BEGINNING, c.start, nullptr), sorted[c.start]);
        // Position seeks take a plain count; a negative count turns into its unsigned 32-bit form,
        // so -2 becomes 0xFFFFFFFE, which the CURRENT cases expect to mean two back.
        DWORD_PTR value = static_cast<DWORD>(c.value);
        CEPROPVAL key = Ui4(1, static_cast<DWORD>(c.value));
        if (c.type >= CEDB_SEEK_VALUESMALLER) value = reinterpret_cast<DWORD_PTR>(&key);
        if (c.type == CEDB_SEEK_CEOID) value = c.value == -2 ? sorted[2] : sorted.back() + 100;
        // A sentinel no case expects, to show that a failed seek leaves the index untouched.
        DWORD index = 12345;
        CEOID reached = CeSeekDatabase(h, c.type, value, &index);
        // A failed seek returns 0 and leaves the handle past the last record, so a following Read
        // also finds nothing and sets ERROR_NO_MORE_ITEMS.
        if (c.expected < 0) {
            EXPECT_EQ(reached, 0u);
            EXPECT_EQ(index, 12345u);
            std::vector<Prop> props;
            EXPECT_EQ(Read(h, props), 0u) << "a failed seek leaves the position past the last record";
            EXPECT_EQ(GetLastError(), DWORD{ERROR_NO_MORE_ITEMS});
        } else {
            EXPECT_EQ(reached, sorted[c.expected]);
            // On success the index reports the sorted position reached.
            EXPECT_EQ(index, static_cast<DWORD>(c.expected));
            std::vector<Prop> props;
            EXPECT_EQ(Read(h, props), reached);
        }
    }
    // 99 from the beginning fails and leaves the handle past the end; one step back from there is
    // the last record.
    CeSeekDatabase(h, CEDB_SEEK_BEGINNING, 99, nullptr);
    EXPECT_EQ(CeSeekDatabase(h, CEDB_SEEK_CURRENT, static_cast<DWORD>(-1), nullptr), sorted[5]) << "one back from the end";
}

// A key of type I2 against the UI4 order, a null key pointer and the unknown seek type 0x400 are
// each refused with ERROR_INVALID_PARAMETER.
TEST_F(SeekTest, BadSeeksAreRefused) {
    CEPROPVAL wrongType = I2(1, 20);
    EXPECT_EQ(CeSeekDatabase(h, CEDB_SEEK_VALUEFIRSTEQUAL, reinterpret_cast<DWORD_PTR>(&wrongType), nullptr), 0u);
    EXPECT_EQ(GetLastError(), DWORD{ERROR_INVALID_PARAMETER});
    EXPECT_EQ(CeSeekDatabase(h, CEDB_SEEK_VALUEFIRSTEQUAL, 0, nullptr), 0u);
    EXPECT_EQ(GetLastError(), DWORD{ERROR_INVALID_PARAMETER});
    EXPECT_EQ(CeSeekDatabase(h, 0x400, 0, nullptr), 0u);
    EXPECT_EQ(GetLastError(), DWORD{ERROR_INVALID_PARAMETER});

    // Opened without a sort property, so the handle has no order to seek values in.
    Db unsorted = Open(L"Splits");
    CEPROPVAL key = Ui4(1, 20);
    EXPECT_EQ(CeSeekDatabase(unsorted, CEDB_SEEK_VALUEFIRSTEQUAL, reinterpret_cast<DWORD_PTR>(&key), nullptr), 0u);
    EXPECT_EQ(GetLastError(), DWORD{ERROR_INVALID_PARAMETER}) << "value seeks need a sort order";
    EXPECT_EQ(CeSeekDatabase(INVALID_HANDLE_VALUE, CEDB_SEEK_BEGINNING, 0, nullptr), 0u);
    EXPECT_EQ(GetLastError(), DWORD{ERROR_INVALID_HANDLE});
}

TEST_F(SeekTest, FirstThenNextWalksTheWholeOrder) {
    std::vector<CEOID> walked;
    // The loop ends when the CURRENT seek by 1 returns 0 past the last record, and each record on
    // the way must be what Read returns.
    for (CEOID oid = CeSeekDatabase(h, CEDB_SEEK_BEGINNING, 0, nullptr); oid;
         oid = CeSeekDatabase(h, CEDB_SEEK_CURRENT, 1, nullptr)) {
        std::vector<Prop> props;
        EXPECT_EQ(Read(h, props), oid);
        walked.push_back(oid);
    }
    EXPECT_EQ(walked, sorted);
    EXPECT_EQ(Walk(h), sorted);

    Db unsorted = Open(L"Splits");
    std::vector<CEOID> added = sorted;
    // The unsorted handle's order is compared with the ids in ascending order, so ids must rise
    // with each addition.
    std::sort(added.begin(), added.end());
    EXPECT_EQ(Walk(unsorted), added) << "sort property 0 walks in the order of addition";
}

// Deleting the record the handle stands on leaves a gap from which VALUENEXTEQUAL still reaches
// the next 20. With a third 20 added, the loop deletes three records and leaves the 10s, the 30
// and the keyless record. deleted < 10 stops the loop should seeks keep returning records.
TEST_F(SeekTest, DeletingTheCurrentRecordThenSeekingNextEqualReachesTheNextEqual) {
    // Three records of key 20 now; delete them the way a caller deletes one key's rows.
    CEOID third = Write(h, {Ui4(1, 20)});
    int deleted = 0;
    for (CEOID oid = SeekValue(CEDB_SEEK_VALUEFIRSTEQUAL, 20); oid && deleted < 10;
         oid = SeekValue(CEDB_SEEK_VALUENEXTEQUAL, 20)) {
        ASSERT_TRUE(CeDeleteRecord(h, oid));
        ++deleted;
    }
    EXPECT_EQ(deleted, 3);
    EXPECT_EQ(Walk(h), (std::vector<CEOID>{sorted[0], sorted[1], sorted[4], sorted[5]}));
    (void)third;
}

TEST_F(SeekTest, DeletingAtPositionNThenSeekingNReachesTheRecordThatFollowed) {
    std::vector<CEOID> kept;
    // Position n only advances past kept records: after a delete, the record that followed moves
    // up to n, so seeking n again reaches it. The 10s and 20s go one by one at n = 0, then the 30
    // and the keyless record are kept at 0 and 1.
    for (DWORD n = 0;;) {
        CEOID oid = CeSeekDatabase(h, CEDB_SEEK_BEGINNING, n, nullptr);
        if (!oid) break;
        // ReadUi4 reads property 1 of the record the handle stands on; the keyless record matches
        // neither key and is kept.
        if (ReadUi4(h, 1) == 20 || ReadUi4(h, 1) == 10) {
            ASSERT_TRUE(CeDeleteRecord(h, oid));
        } else {
            kept.push_back(oid);
            ++n;
        }
    }
    EXPECT_EQ(kept, (std::vector<CEOID>{sorted[4], sorted[5]}));
    EXPECT_EQ(Walk(h), kept);
}

TEST_F(SeekTest, SeekFirstDeleteRepeatEndsWithAnEmptyDatabase) {
    int deleted = 0;
    // Each pass deletes whatever now holds position 0, so six records take six passes; the cap of
    // 10 ends the loop if deleted records were still reached.
    for (CEOID oid; (oid = CeSeekDatabase(h, CEDB_SEEK_BEGINNING, 0, nullptr)) && deleted < 10; ++deleted)
        ASSERT_TRUE(CeDeleteRecord(h, oid));
    EXPECT_EQ(deleted, 6);
    EXPECT_TRUE(Walk(h).empty());
}

TEST_F(SeekTest, TheGapOfADeletedRecordSitsBetweenItsNeighbours) {
    ASSERT_EQ(CeSeekDatabase(h, CEDB_SEEK_BEGINNING, 2, nullptr), sorted[2]);
    ASSERT_TRUE(CeDeleteRecord(h, sorted[2]));
    std::vector<Prop> props;
    // The handle stays on the deleted record's gap, and Read there fails with ERROR_KEY_DELETED.
    EXPECT_EQ(Read(h, props), 0u);
    EXPECT_EQ(GetLastError(), DWORD{ERROR_KEY_DELETED});
    EXPECT_EQ(CeSeekDatabase(h, CEDB_SEEK_CURRENT, 0, nullptr), 0u) << "nothing to stay on";

    // Standing on the 30 and deleting it, one step back from its gap is the second 20.
    ASSERT_EQ(CeSeekDatabase(h, CEDB_SEEK_CEOID, sorted[4], nullptr), sorted[4]);
    ASSERT_TRUE(CeDeleteRecord(h, sorted[4]));
    EXPECT_EQ(CeSeekDatabase(h, CEDB_SEEK_CURRENT, static_cast<DWORD>(-1), nullptr), sorted[3]);

    // Deleting sorted[3], where the handle now stands, and stepping forward skips the 30, already
    // deleted, and reaches the keyless record.
    ASSERT_TRUE(CeDeleteRecord(h, sorted[3]));
    EXPECT_EQ(CeSeekDatabase(h, CEDB_SEEK_CURRENT, 1, nullptr), sorted[5]);

    ASSERT_EQ(CeSeekDatabase(h, CEDB_SEEK_BEGINNING, 0, nullptr), sorted[0]);
    // From sorted[0], with sorted[1] through sorted[4] all deleted now, one step forward lands on
    // sorted[5].
    ASSERT_TRUE(CeDeleteRecord(h, sorted[1])) << "deleting another record leaves the position alone";
    EXPECT_EQ(CeSeekDatabase(h, CEDB_SEEK_CURRENT, 1, nullptr), sorted[5]);
}

// Changes through h must show in the order another handle sees. After the write of 15, the
// rekeying of sorted[0] to 40 and the delete of the 30, the order is 10, 15, 20, 20, 40 and the
// keyless record.
TEST_F(SeekTest, OtherHandlesSeeChangesInTheirOrder) {
    Db other = Open(L"Splits", kKey);
    ASSERT_EQ(Walk(other), sorted);
    ASSERT_EQ(CeSeekDatabase(other, CEDB_SEEK_CEOID, sorted[2], nullptr), sorted[2]);

    CEOID added = Write(h, {Ui4(1, 15)});
    // Write with an object id rewrites that record and returns its id.
    ASSERT_EQ(Write(h, {Ui4(1, 40)}, sorted[0]), sorted[0]);  // the first 10 becomes 40
    ASSERT_TRUE(CeDeleteRecord(h, sorted[4]));               // the 30 goes

    EXPECT_EQ(CeSeekDatabase(other, CEDB_SEEK_CURRENT, 0, nullptr), sorted[2]) << "its position followed its record";
    // One step back from the first 20 is now the added 15.
    EXPECT_EQ(CeSeekDatabase(other, CEDB_SEEK_CURRENT, static_cast<DWORD>(-1), nullptr), added);
    EXPECT_EQ(Walk(other), (std::vector<CEOID>{sorted[1], added, sorted[2], sorted[3], sorted[0], sorted[5]}));
}

TEST(SeekAcrossProcesses, AnotherProcessesWritesAreSeenFromTheNextWalk) {
    int go[2];
    // The pipe only carries a start signal: the child blocks on its read end until the parent has
    // created the database and written 10 and 20.
    ASSERT_EQ(::pipe(go), 0);
    pid_t child = ::fork();
    if (child == 0) {  // forked before this process opened the volume, so it shares nothing
        char byte;
        // Exit codes 3, 4 and 5 tell which step of the child failed: the signal, the mount or the
        // write.
        if (::read(go[0], &byte, 1) != 1) ::_exit(3);
        CEGUID volume{};
        CEOID oid = 0;
        if (!CeMountDBVol(&volume, L"\\My Documents\\Shared.vol", OPEN_EXISTING)) ::_exit(4);
        HANDLE h = CeOpenDatabaseEx(&volume, &oid, L"Splits", kKey, 0, nullptr);
        // A record of key 15 sorts between the parent's 10 and 20.
        CEPROPVAL value = Ui4(1, 15);
        ::_exit(CeWriteRecordProps(h, 0, 1, &value) ? 0 : 5);
    }
    ::close(go[0]);

    CEGUID volume{};
    // OPEN_ALWAYS creates the volume file if it is missing.
    ASSERT_TRUE(CeMountDBVol(&volume, L"\\My Documents\\Shared.vol", OPEN_ALWAYS));
    CEDBASEINFO info{};
    // The flags mark which fields of info are valid: the name and the one sort specification on
    // kKey.
    info.dwFlags = CEDB_VALIDNAME | CEDB_VALIDSORTSPEC;
    wcscpy(info.szDbaseName, L"Splits");
    info.wNumSortOrder = 1;
    info.rgSortSpecs[0] = {kKey, 0};
    ASSERT_NE(CeCreateDatabaseEx(&volume, &info), 0u);
    CEOID oid = 0;
    Db h(CeOpenDatabaseEx(&volume, &oid, L"Splits", kKey, 0, nullptr));
    std::vector<CEPROPVAL> values{Ui4(1, 10), Ui4(1, 20)};
    CEOID ten = CeWriteRecordProps(h, 0, 1, &values[0]);
    CEOID twenty = CeWriteRecordProps(h, 0, 1, &values[1]);
    ASSERT_EQ(Walk(h).size(), 2u);

    // Releases the child, which exits 0 only if its write succeeded.
    ASSERT_EQ(::write(go[1], "x", 1), 1);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;

    // The same handle, walked again, now sees the child's record between the parent's two.
    std::vector<CEOID> now = Walk(h);
    ASSERT_EQ(now.size(), 3u);
    EXPECT_EQ(now[0], ten);
    EXPECT_EQ(now[2], twenty);
    CeSeekDatabase(h, CEDB_SEEK_BEGINNING, 1, nullptr);
    EXPECT_EQ(ReadUi4(h, 1), 15);
    ::close(go[1]);
    h = Db();
    CeUnmountDBVol(&volume);
}

// Sort order by type: each case adds its values in the given order (plus one record without
// the property) and expects them back in the order of the listed input positions.
struct OrderCase {
    const char* what;
    // The property whose type decides the order; flags holds the sort flags, such as
    // CEDB_SORT_CASEINSENSITIVE.
    CEPROPID propid;
    DWORD flags;
    std::vector<CEPROPVAL> values;
    // Input indexes into values in the expected sorted order, without the keyless record, which
    // the test appends.
    std::vector<int> expected;
};

// Builds a value of id's type from v, choosing the union member by the type in id; UI4 and any
// type not listed fall to ulVal.
CEPROPVAL Typed(CEPROPID id, long long v) {
    CEPROPVAL p = Value(id);
    switch (TypeFromPropID(id)) {
    case CEVT_I2:
        p.val.iVal = static_cast<SHORT>(v);
        break;
    case CEVT_UI2:
        p.val.uiVal = static_cast<USHORT>(v);
        break;
    case CEVT_I4:
        p.val.lVal = static_cast<LONG>(v);
        break;
    case CEVT_BOOL:
        p.val.boolVal = static_cast<BOOL>(v);
        break;
    case CEVT_FILETIME:
        // The 64-bit value is split into low and high DWORDs; for example, 0x1FFFFFFFF gives low
        // 0xFFFFFFFF and high 1.
        p.val.filetime = {static_cast<DWORD>(v), static_cast<DWORD>(static_cast<unsigned long long>(v) >> 32)};
        break;
    default:
        p.val.ulVal = static_cast<ULONG>(v);
    }
    return p;
}

// Each case gets its own database, Order0 and upward, sorted on its property. The test reads
// property 100 of each record by position. For I2, the inputs 3, -5, 0, -32768, 32767 sort as
// -32768, -5, 0, 3, 32767, which are the input indexes 3, 1, 2, 0, 4. FILETIME orders 0xFFFFFFFF
// before 0x100000000, so the high DWORD decides first. U+1D11E, whose UTF-16 form starts with a
// surrogate below U+FF21, sorts after U+FF21, so texts compare by code point.
TEST_F(VolumeTest, SortOrdersFollowTheTypeOfTheirProperty) {
    const CEPROPID i2 = Id(1, CEVT_I2), ui2 = Id(1, CEVT_UI2), i4 = Id(1, CEVT_I4), ui4 = Id(1, CEVT_UI4),
                   r8 = Id(1, CEVT_R8), ft = Id(1, CEVT_FILETIME), text = Id(1, CEVT_LPWSTR), zero = Id(0, CEVT_LPWSTR);
    // Under CEDB_SORT_CASEINSENSITIVE, "Apple" and "apple" compare equal and keep the order of
    // their ids, indexes 1 then 3, and "Éclair" still sorts after "cherry".
    std::vector<OrderCase> cases = {
        {"I2 signed", i2, 0, {Typed(i2, 3), Typed(i2, -5), Typed(i2, 0), Typed(i2, -32768), Typed(i2, 32767)}, {3, 1, 2, 0, 4}},
        {"UI2 unsigned", ui2, 0, {Typed(ui2, 65535), Typed(ui2, 1), Typed(ui2, 0)}, {2, 1, 0}},
        {"I4 signed", i4, 0, {Typed(i4, -1), Typed(i4, 2), Typed(i4, INT_MIN)}, {2, 0, 1}},
        {"UI4 unsigned", ui4, 0, {Typed(ui4, 0x80000000), Typed(ui4, 1), Typed(ui4, 0xFFFFFFFF), Typed(ui4, 0)}, {3, 1, 0, 2}},
        {"R8 numeric", r8, 0, {R8(1, 2.0), R8(1, -0.5), R8(1, -1.5), R8(1, 1e300), R8(1, 0.0)}, {2, 1, 4, 0, 3}},
        {"FILETIME", ft, 0, {Typed(ft, 0x100000000LL), Typed(ft, 0xFFFFFFFF), Typed(ft, 0x1FFFFFFFFLL)}, {1, 0, 2}},
        {"ties by object id", ui4, 0, {Typed(ui4, 7), Typed(ui4, 3), Typed(ui4, 7), Typed(ui4, 3)}, {1, 3, 0, 2}},
        {"texts by code point", text, 0,
         {Text(1, L"a"), Text(1, L"B"), Text(1, L"\u00E9"), Text(1, L"\U0001D11E"), Text(1, L""), Text(1, L"ab"),
          Text(1, L"\uFF21")},
         {4, 1, 0, 5, 2, 6, 3}},
        {"texts without regard to case", text, CEDB_SORT_CASEINSENSITIVE,
         {Text(1, L"banana"), Text(1, L"Apple"), Text(1, L"cherry"), Text(1, L"apple"), Text(1, L"\u00C9clair")},
         {1, 3, 0, 2, 4}},
        {"property number 0", zero, 0, {Text(0, L"Wallet B"), Text(0, L"Wallet A")}, {1, 0}},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::wstring name = L"Order" + std::to_wstring(n++);
        ASSERT_NE(Create(name.c_str(), {{c.propid, c.flags}}), 0u);
        Db h = Open(name.c_str(), c.propid);
        std::vector<CEOID> oids;
        // Written first, this record gets the lowest id but still sorts after every record with
        // the property; its tag 999 is what gets appended to expected.
        Write(h, {Ui4(100, 999)});  // lacks the property: sorts last
        for (std::size_t i = 0; i < c.values.size(); ++i)
            oids.push_back(Write(h, {c.values[i], Ui4(100, static_cast<DWORD>(i))}));
        std::vector<int> order;
        // Stops at the first position the seek cannot reach.
        for (DWORD p = 0; CeSeekDatabase(h, CEDB_SEEK_BEGINNING, p, nullptr); ++p)
            order.push_back(static_cast<int>(ReadUi4(h, 100)));
        std::vector<int> expected = c.expected;
        expected.push_back(999);
        EXPECT_EQ(order, expected);
    }
}

}  // namespace

#include "propdb_fixture.h"

#include "propdb/volumes.h"

#include <platform/bulk_write.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <thread>

using namespace propdb_test;

namespace {

// What a walk saw: each record's object id and its UI4 property 1, with its text property 2
// copied while the bytes were valid.
struct Seen {
    std::vector<CEOID> oids;
    std::vector<DWORD> values;
    std::vector<std::wstring> texts;
    std::function<BOOL(CEOID)> then = [](CEOID) { return TRUE; };
};

BOOL Collect(CEOID oid, const CEPROPVAL* props, WORD count, void* context) {
    auto& seen = *static_cast<Seen*>(context);
    seen.oids.push_back(oid);
    DWORD value = 0;
    std::wstring text;
    for (WORD i = 0; i < count; ++i) {
        if (props[i].propid == Id(1, CEVT_UI4)) value = props[i].val.ulVal;
        if (props[i].propid == Id(2, CEVT_LPWSTR)) text = props[i].val.lpwstr;
    }
    seen.values.push_back(value);
    seen.texts.push_back(text);
    return seen.then(oid);
}

class WalkTest : public VolumeTest {
protected:
    void SetUp() override {
        VolumeTest::SetUp();
        ASSERT_NE(Create(L"Walked", {{Id(1, CEVT_UI4), 0}}), 0u);
        h = Open(L"Walked");
        // Added in the order 30, 10, 20, 40: the sort order differs from the order of addition.
        for (DWORD v : {30u, 10u, 20u, 40u}) {
            std::wstring text = L"record " + std::to_wstring(v);
            oids.push_back(Write(h, {Ui4(1, v), Text(2, text.c_str())}));
        }
    }
    void TearDown() override {
        h = Db();
        VolumeTest::TearDown();
    }

    Db h;
    std::vector<CEOID> oids;
};

TEST_F(WalkTest, SeesEveryRecordOnceInTheHandlesOrderWithoutMovingIt) {
    struct Case {
        CEPROPID sortProp;
        std::vector<DWORD> values;
    };
    for (const Case& c : {Case{0, {30, 10, 20, 40}}, Case{Id(1, CEVT_UI4), {10, 20, 30, 40}}})
        for (bool cached : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.sortProp << (cached ? " cached" : " read from the file"));
            Remount();
            Db walked = Open(L"Walked", c.sortProp);
            // A seek reads the database into the layer's cache; the walk then goes over that.
            CEOID second = cached ? CeSeekDatabase(walked, CEDB_SEEK_BEGINNING, 1, nullptr) : 0;
            Seen seen;
            ASSERT_TRUE(CeWalkDatabase(walked, Collect, &seen)) << GetLastError();
            if (cached) {
                EXPECT_EQ(CeSeekDatabase(walked, CEDB_SEEK_CURRENT, 0, nullptr), second);
            }
            EXPECT_EQ(seen.values, c.values);
            EXPECT_EQ(seen.oids, Walk(walked));
            EXPECT_EQ(seen.texts[0], L"record " + std::to_wstring(c.values[0]));
        }
}

TEST_F(WalkTest, CallbackEndsTheWalk) {
    Seen seen;
    seen.then = [](CEOID) { return FALSE; };
    ASSERT_TRUE(CeWalkDatabase(h, Collect, &seen));
    EXPECT_EQ(seen.oids, std::vector<CEOID>{oids[0]});
}

TEST_F(WalkTest, ChangesMadeDuringTheWalkAreStoredAndNoRecordIsSeenTwice) {
    for (CEPROPID sortProp : {CEPROPID{0}, Id(1, CEVT_UI4)}) {
        SCOPED_TRACE(sortProp);
        Db walked = Open(L"Walked", sortProp);
        Seen seen;
        CEOID added = 0;
        seen.then = [&](CEOID oid) {
            // At the first record: rewrite it, delete another and add one.
            if (seen.oids.size() == 1) {
                EXPECT_EQ(Write(h, {Ui4(1, 15)}, oid), oid);
                EXPECT_TRUE(CeDeleteRecord(h, oids[3]));
                added = Write(h, {Ui4(1, 50)});
                EXPECT_NE(added, 0u);
            }
            return TRUE;
        };
        ASSERT_TRUE(CeWalkDatabase(walked, Collect, &seen)) << GetLastError();
        std::vector<CEOID> sorted = seen.oids;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end());
        // The two records left as they were are seen.
        for (CEOID kept : {oids[1], oids[2]}) EXPECT_NE(std::find(sorted.begin(), sorted.end(), kept), sorted.end());

        Seen after;
        ASSERT_TRUE(CeWalkDatabase(walked, Collect, &after));
        EXPECT_EQ(after.oids.size(), 4u);
        EXPECT_EQ(std::find(after.oids.begin(), after.oids.end(), oids[3]), after.oids.end());
        EXPECT_NE(std::find(after.oids.begin(), after.oids.end(), added), after.oids.end());
        // Put the fixture's records back for the next order.
        EXPECT_TRUE(CeDeleteRecord(h, added));
        oids[3] = Write(h, {Ui4(1, 40)});
        EXPECT_EQ(Write(h, {Ui4(1, seen.values[0])}, seen.oids[0]), seen.oids[0]);
    }
}

TEST_F(WalkTest, EveryTypeReachesTheCallbackAsAReadGivesIt) {
    FILETIME when{0x89ABCDEFu, 0x01234567u};
    CEPROPVAL time = Value(Id(8, CEVT_FILETIME));
    time.val.filetime = when;
    CEPROPVAL flag = Value(Id(9, CEVT_BOOL));
    flag.val.boolVal = TRUE;
    CEPROPVAL small = Value(Id(10, CEVT_UI2));
    small.val.uiVal = 0xFEDC;
    CEOID oid = Write(h, {Ui4(1, 0xFFFFFFF0u), I2(3, -12345), R8(4, -0.125), Text(5, L"Caf\u00e9 \u20ac 100 \U0001F600"),
                          Text(6, L""), Blob(7, std::string("\0\x01\xFF", 3)), time, flag, small, Blob(11, "")});
    ASSERT_NE(oid, 0u);
    ASSERT_EQ(CeSeekDatabase(h, CEDB_SEEK_CEOID, oid, nullptr), oid);
    std::vector<Prop> read;
    ASSERT_EQ(Read(h, read), oid);

    struct Walked {
        CEOID oid;
        std::vector<Prop> props;
    } walked{oid, {}};
    auto copy = [](CEOID seen, const CEPROPVAL* props, WORD count, void* context) -> BOOL {
        auto& w = *static_cast<Walked*>(context);
        if (seen != w.oid) return TRUE;
        for (WORD i = 0; i < count; ++i) {
            Prop p{props[i].propid, props[i].wFlags, props[i].val, {}, {}};
            if (TypeFromPropID(p.id) == CEVT_LPWSTR) p.text = props[i].val.lpwstr;
            if (TypeFromPropID(p.id) == CEVT_BLOB && props[i].val.blob.dwCount)
                p.blob.assign(reinterpret_cast<const char*>(props[i].val.blob.lpb), props[i].val.blob.dwCount);
            w.props.push_back(p);
        }
        return TRUE;
    };
    ASSERT_TRUE(CeWalkDatabase(h, copy, &walked));
    ASSERT_EQ(walked.props.size(), read.size());
    for (size_t i = 0; i < read.size(); ++i) {
        const Prop& a = walked.props[i];
        const Prop& b = read[i];
        SCOPED_TRACE(testing::Message() << "property " << (a.id >> 16));
        EXPECT_EQ(a.id, b.id);
        EXPECT_EQ(a.flags, 0);
        EXPECT_EQ(a.text, b.text);
        EXPECT_EQ(a.blob, b.blob);
        switch (TypeFromPropID(a.id)) {
        case CEVT_LPWSTR: break;
        case CEVT_BLOB: EXPECT_EQ(a.val.blob.dwCount, b.val.blob.dwCount); break;
        default: EXPECT_EQ(std::memcmp(&a.val, &b.val, sizeof a.val), 0);
        }
    }
    EXPECT_EQ(walked.props[3].text, L"Caf\u00e9 \u20ac 100 \U0001F600");
    EXPECT_EQ(walked.props[0].val.ulVal, 0xFFFFFFF0u);
    EXPECT_EQ(walked.props[1].val.iVal, -12345);
    EXPECT_EQ(walked.props[2].val.dblVal, -0.125);
    EXPECT_EQ(walked.props[6].val.filetime.dwHighDateTime, when.dwHighDateTime);
    EXPECT_EQ(walked.props[8].val.uiVal, 0xFEDC);
}

TEST_F(WalkTest, Errors) {
    Seen seen;
    EXPECT_FALSE(CeWalkDatabase(h, nullptr, &seen));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    EXPECT_FALSE(CeWalkDatabase(INVALID_HANDLE_VALUE, Collect, &seen));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));

    // A damaged record is passed over, and the walk says so at its end. In the earlier form: a
    // cut header, a count that overruns, an unknown type, a number of the wrong width. In the
    // packed form: the mark alone, an unknown type, an id step that is cut, that leads below 0
    // or above the highest id or past the largest step there is, a number beyond its type (UI2,
    // I4), a text that overruns, a cut R8, a varint that never ends or runs past 64 bits.
    sqlite3* db = platform::propdb::FindVolume(&volume)->Store().Connection();
    for (const char* damaged : {"x'0300'", "x'130001000500000001'", "x'0700010000000000'", "x'1300010002000000FFFF'",
                                "x'0001'", "x'00010702'", "x'000113'", "x'0001130101'", "x'00011380800801'",
                                "x'000113020113FEFFFFFFFFFFFFFFFF0105'",
                                "x'00011202808004'", "x'000103028080808010'", "x'00011F02056162'",
                                "x'0001050200000000'", "x'0001130280'", "x'000113028080808080808080808001'"}) {
        SCOPED_TRACE(damaged);
        std::string sql = std::string("UPDATE pdb_objects SET data = ") + damaged + " WHERE oid = " + std::to_string(oids[2]);
        ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
        seen = Seen();
        EXPECT_FALSE(CeWalkDatabase(h, Collect, &seen));
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_CORRUPT));
        EXPECT_EQ(seen.oids, (std::vector<CEOID>{oids[0], oids[1], oids[3]}));
    }
}

TEST_F(WalkTest, AWalkApartSeesWhatIsCommittedInTheOrderOfAdditionBesideTheVolumesOwnWalks) {
    Db sorted = Open(L"Walked", Id(1, CEVT_UI4));
    HANDLE apart = CeOpenDatabaseApart(sorted);
    ASSERT_NE(apart, INVALID_HANDLE_VALUE) << GetLastError();
    // A record written after the opening is seen: the walk sees what is committed when it begins.
    oids.push_back(Write(h, {Ui4(1, 5), Text(2, L"record 5")}));
    // The volume's own walks go on, on another thread, while the walk apart runs.
    Seen seen, besides;
    std::thread other([&] {
        for (int i = 0; i < 20; ++i) {
            besides = Seen();
            EXPECT_TRUE(CeWalkDatabase(sorted, Collect, &besides));
        }
    });
    for (int i = 0; i < 20; ++i) {
        seen = Seen();
        EXPECT_TRUE(CeWalkDatabaseApart(apart, Collect, &seen)) << GetLastError();
    }
    other.join();
    EXPECT_EQ(seen.oids, oids);
    EXPECT_EQ(seen.values, (std::vector<DWORD>{30, 10, 20, 40, 5}));
    EXPECT_EQ(seen.texts.back(), L"record 5");
    EXPECT_EQ(besides.values, (std::vector<DWORD>{5, 10, 20, 30, 40}));

    // The callback ends the walk; a damaged record is passed over and reported at the end.
    seen = Seen();
    seen.then = [&](CEOID) { return seen.oids.size() < 2 ? TRUE : FALSE; };
    EXPECT_TRUE(CeWalkDatabaseApart(apart, Collect, &seen));
    EXPECT_EQ(seen.oids.size(), 2u);
    sqlite3* db = platform::propdb::FindVolume(&volume)->Store().Connection();
    std::string sql = "UPDATE pdb_objects SET data = x'0300' WHERE oid = " + std::to_string(oids[1]);
    ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    seen = Seen();
    EXPECT_FALSE(CeWalkDatabaseApart(apart, Collect, &seen));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_CORRUPT));
    EXPECT_EQ(seen.oids, (std::vector<CEOID>{oids[0], oids[2], oids[3], oids[4]}));

    // A database deleted since has no records.
    h = Db();
    sorted = Db();
    CEOID walked = 0;
    Db(CeOpenDatabaseEx(&volume, &walked, L"Walked", 0, 0, nullptr));
    ASSERT_TRUE(CeDeleteDatabaseEx(&volume, walked)) << GetLastError();
    seen = Seen();
    EXPECT_TRUE(CeWalkDatabaseApart(apart, Collect, &seen));
    EXPECT_TRUE(seen.oids.empty());
    EXPECT_TRUE(CloseHandle(apart));
}

TEST_F(WalkTest, AWalkApartIsRefusedWhereOnlyTheVolumesConnectionSeesTheRecords) {
    Seen seen;
    EXPECT_EQ(CeOpenDatabaseApart(INVALID_HANDLE_VALUE), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    EXPECT_FALSE(CeWalkDatabaseApart(h, Collect, &seen)) << "a database handle is no handle opened apart";
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    HANDLE apart = CeOpenDatabaseApart(h);
    ASSERT_NE(apart, INVALID_HANDLE_VALUE);
    EXPECT_FALSE(CeWalkDatabaseApart(apart, nullptr, &seen));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    EXPECT_TRUE(CloseHandle(apart));
    {
        // Inside a bulk write the records written so far are the volume's connection's alone.
        platform::BulkWrite bulk(volume);
        Write(h, {Ui4(1, 50)});
        EXPECT_EQ(CeOpenDatabaseApart(h), INVALID_HANDLE_VALUE);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_BUSY));
        ASSERT_TRUE(bulk.Commit());
    }
}

}  // namespace

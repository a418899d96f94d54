#include "propdb_fixture.h"

#include "core/store_file.h"
#include "propdb/volumes.h"

#include <platform/bulk_write.h>

#include <algorithm>
#include <iterator>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <chrono>

using namespace propdb_test;

namespace {

constexpr DWORD kRecords = 2000;

// What a walk on threads saw: per run, the thread it came on and its records in the order
// they came, each record's object id with its UI4 property 1 and a copy of its text property 2.
struct Seen {
    struct Record {
        CEOID oid;
        DWORD value;
        std::wstring text;
    };
    struct Run {
        std::set<DWORD> threads;
        std::vector<Record> records;
    };
    std::mutex lock;
    std::map<DWORD, Run> runs;
    size_t count = 0;
    // The walk ends at this many records.
    size_t stopAt = SIZE_MAX;

    // Every record, runs in order.
    std::vector<Record> All() const {
        std::vector<Record> all;
        for (const auto& [index, run] : runs) all.insert(all.end(), run.records.begin(), run.records.end());
        return all;
    }
};

BOOL Collect(DWORD thread, DWORD run, CEOID oid, const CEPROPVAL* props, WORD count, void* context) {
    auto& seen = *static_cast<Seen*>(context);
    Seen::Record record{oid, 0, {}};
    for (WORD i = 0; i < count; ++i) {
        if (props[i].propid == Id(1, CEVT_UI4)) record.value = props[i].val.ulVal;
        if (props[i].propid == Id(2, CEVT_LPWSTR)) record.text = props[i].val.lpwstr;
    }
    std::lock_guard guard(seen.lock);
    Seen::Run& into = seen.runs[run];
    into.threads.insert(thread);
    into.records.push_back(record);
    return ++seen.count < seen.stopAt;
}

class WalkThreadsTest : public VolumeTest {
protected:
    void SetUp() override {
        VolumeTest::SetUp();
        ASSERT_NE(Create(L"Walked", {{Id(1, CEVT_UI4), 0}}), 0u);
        ASSERT_NE(Create(L"Other"), 0u);
        h = Open(L"Walked");
        Db other = Open(L"Other");
        // Added with falling values, so that the sort order is the reverse of the order of
        // addition; records of another database lie between them.
        for (DWORD i = 0; i < kRecords; ++i) {
            DWORD value = kRecords - i;
            std::wstring text = L"record " + std::to_wstring(value);
            oids.push_back(Write(h, {Ui4(1, value), Text(2, text.c_str())}));
            if (i % 7 == 0) Write(other, {Ui4(1, i)});
        }
    }
    void TearDown() override {
        h = Db();
        VolumeTest::TearDown();
    }

    Db h;
    std::vector<CEOID> oids;
};

TEST_F(WalkThreadsTest, HandsOutEveryRecordOnceInRunsInTheOrderOfAddition) {
    Db sorted = Open(L"Walked", Id(1, CEVT_UI4));
    for (DWORD threads : {0u, 1u, 2u, 4u}) {
        SCOPED_TRACE(threads);
        Seen seen;
        ASSERT_TRUE(CeWalkDatabaseOnThreads(sorted, threads, Collect, &seen)) << GetLastError();
        std::vector<Seen::Record> all = seen.All();
        ASSERT_EQ(all.size(), oids.size());
        for (size_t i = 0; i < all.size(); ++i) {
            ASSERT_EQ(all[i].oid, oids[i]) << i;
            EXPECT_EQ(all[i].value, kRecords - i);
            EXPECT_EQ(all[i].text, L"record " + std::to_wstring(kRecords - i));
        }
        // Runs are numbered in order from 0, and each came on one thread. On several threads
        // this database is read in two halves at once: the second half's numbers go on above
        // any the first half can reach, so they jump once.
        EXPECT_EQ(seen.runs.begin()->first, 0u);
        size_t jumps = 0;
        for (auto run = seen.runs.begin(), next = std::next(run); next != seen.runs.end(); ++run, ++next)
            jumps += next->first != run->first + 1;
        const bool halves = threads >= 2 && std::thread::hardware_concurrency() > 1;
        EXPECT_EQ(jumps, halves ? 1u : 0u);
        std::set<DWORD> threadsSeen;
        for (const auto& [index, run] : seen.runs) {
            EXPECT_EQ(run.threads.size(), 1u) << "run " << index;
            threadsSeen.insert(run.threads.begin(), run.threads.end());
        }
        EXPECT_LT(*threadsSeen.rbegin(), std::max(threads, 1u));
    }
}

TEST_F(WalkThreadsTest, TheReadingThreadLaysOutRunsWhileTheOthersAreBehind) {
    // The other thread is slow: every run the walk keeps is soon read and waiting, and the
    // reading thread lays the waiting ones out itself instead of waiting. The last few runs
    // are laid out by every thread once the reading ends; an earlier one on the reading
    // thread shows it took a run while it was still reading. Inside a bulk write the calling
    // thread is the only one reading.
    platform::BulkWrite bulk(volume);
    for (DWORD i = 0; i < 4 * kRecords; ++i) oids.push_back(Write(h, {Ui4(1, 0)}));
    auto slowCollect = [](DWORD thread, DWORD run, CEOID oid, const CEPROPVAL* props, WORD count, void* context) {
        auto& seen = *static_cast<Seen*>(context);
        bool first = false;
        {
            std::lock_guard guard(seen.lock);
            first = seen.runs.find(run) == seen.runs.end();
        }
        if (thread != 0 && first) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return Collect(thread, run, oid, props, count, context);
    };
    Seen seen;
    ASSERT_TRUE(CeWalkDatabaseOnThreads(h, 2, slowCollect, &seen)) << GetLastError();
    std::vector<CEOID> walked;
    for (const Seen::Record& record : seen.All()) walked.push_back(record.oid);
    EXPECT_EQ(walked, oids);
    // Two threads keep at most four runs.
    const DWORD lastWhileReading = static_cast<DWORD>(seen.runs.size()) - 5;
    bool tookOne = false;
    for (const auto& [index, run] : seen.runs) tookOne = tookOne || (index <= lastWhileReading && run.threads.count(0));
    EXPECT_TRUE(tookOne);
    ASSERT_TRUE(bulk.Commit());
}

TEST_F(WalkThreadsTest, EndsWhenTheCallbackSaysSo) {
    Seen seen;
    seen.stopAt = 100;
    ASSERT_TRUE(CeWalkDatabaseOnThreads(h, 4, Collect, &seen));
    EXPECT_GE(seen.count, 100u);
    EXPECT_LT(seen.count, kRecords);
}

TEST_F(WalkThreadsTest, LeavesThePageCacheAsItWas) {
    // A walk reads through a small page cache of its own. Within a bulk write the cache holds
    // the changed pages and is not touched, and the walk sees what the bulk write has written.
    sqlite3* db = platform::propdb::FindVolume(&volume)->Store().Connection();
    ASSERT_EQ(sqlite3_exec(db, "PRAGMA cache_size = -3000", nullptr, nullptr, nullptr), SQLITE_OK);
    {
        Seen seen;
        ASSERT_TRUE(CeWalkDatabaseOnThreads(h, 2, Collect, &seen));
    }
    EXPECT_EQ(platform::core::CacheSize(db), -3000);
    {
        platform::BulkWrite bulk(volume);
        const int bulkCache = platform::core::CacheSize(db);
        Write(h, {Ui4(1, 50)});
        Seen seen;
        ASSERT_TRUE(CeWalkDatabaseOnThreads(h, 2, Collect, &seen));
        EXPECT_EQ(seen.count, kRecords + 1);
        EXPECT_EQ(platform::core::CacheSize(db), bulkCache);
        ASSERT_TRUE(bulk.Commit());
    }
    EXPECT_EQ(platform::core::CacheSize(db), -3000);
}

TEST_F(WalkThreadsTest, Errors) {
    Seen seen;
    EXPECT_FALSE(CeWalkDatabaseOnThreads(h, 2, nullptr, &seen));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    EXPECT_FALSE(CeWalkDatabaseOnThreads(INVALID_HANDLE_VALUE, 2, Collect, &seen));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));

    // A damaged record is passed over, and the walk says so at its end.
    sqlite3* db = platform::propdb::FindVolume(&volume)->Store().Connection();
    std::string sql = "UPDATE pdb_objects SET data = x'0300' WHERE oid = " + std::to_string(oids[1500]);
    ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    EXPECT_FALSE(CeWalkDatabaseOnThreads(h, 2, Collect, &seen));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_CORRUPT));
    std::vector<CEOID> expected = oids;
    expected.erase(expected.begin() + 1500);
    std::vector<CEOID> walked;
    for (const Seen::Record& record : seen.All()) walked.push_back(record.oid);
    EXPECT_EQ(walked, expected);
}

}  // namespace

// Walking a database's records with the work shared between threads: the calling thread steps
// through the file (a large database's second half is read at the same time, on another
// thread, through a connection of its own), and the others decode what has been read and hand
// it to the callback.
#include "core/store_file.h"
#include "propdb/database_handle.h"
#include "propdb/last_error.h"
#include "propdb/properties.h"

#include <platform/errors.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

using namespace platform;
using namespace platform::propdb;

namespace {

// Records read together and handed to one thread.
constexpr std::size_t kRunRecords = 512;
// The page cache of each reading connection, in pages.
constexpr int kWalkCachePages = 64;
// A database whose record ids span at least this many is read by two threads.
constexpr CEOID kSplitIds = 4 * kRunRecords;

// A run of consecutive stored records, copied out of the file's pages.
struct Run {
    DWORD index = 0;
    std::string bytes;
    struct Placed {
        CEOID oid;
        std::size_t at, size;
    };
    std::vector<Placed> records;
    void Clear() {
        bytes.clear();
        records.clear();
    }
};

// The runs read and not yet taken, and spare ones to read into, shared by the walk's threads.
class RunQueue {
public:
    // At most `runs` runs are made: reading waits for one to be given back rather than
    // copying on into fresh memory. `readers` threads put runs.
    RunQueue(std::size_t runs, int readers) : runs_(runs), readers_(readers) {}

    // A run to fill: a new one while fewer than the most are made, else the next one given back.
    // While every run is out and some wait to be laid out, a reading thread takes the next of
    // those instead of waiting (`read` is then set): it lays that run out itself and fills it
    // after.
    std::unique_ptr<Run> Spare(bool& read) {
        std::unique_lock lock(mutex_);
        read = false;
        if (spare_.empty() && made_ < runs_) {
            ++made_;
            return std::make_unique<Run>();
        }
        given_.wait(lock, [&] { return !spare_.empty() || !ready_.empty(); });
        if (spare_.empty()) {
            read = true;
            std::unique_ptr<Run> run = std::move(ready_.front());
            ready_.pop_front();
            return run;
        }
        std::unique_ptr<Run> run = std::move(spare_.back());
        spare_.pop_back();
        return run;
    }
    void Put(std::unique_ptr<Run> run) {
        {
            std::lock_guard lock(mutex_);
            ready_.push_back(std::move(run));
        }
        wake_.notify_one();
        // The other reader may be waiting for a run, and may lay this one out.
        given_.notify_one();
    }
    // A reader puts no more runs; once every one is done, none will come.
    void Finish() {
        {
            std::lock_guard lock(mutex_);
            if (--readers_ > 0) return;
        }
        wake_.notify_all();
    }
    // The next run read, waiting for one; null once every run is taken and none will come.
    std::unique_ptr<Run> Take() {
        std::unique_lock lock(mutex_);
        wake_.wait(lock, [&] { return !ready_.empty() || readers_ == 0; });
        if (ready_.empty()) return nullptr;
        std::unique_ptr<Run> run = std::move(ready_.front());
        ready_.pop_front();
        return run;
    }
    void GiveBack(std::unique_ptr<Run> run) {
        run->Clear();
        {
            std::lock_guard lock(mutex_);
            spare_.push_back(std::move(run));
        }
        given_.notify_one();
    }

    // Set when the callback ends the walk, or when a damaged record was met.
    std::atomic<bool> stopped{false};
    std::atomic<bool> damaged{false};

private:
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable given_;
    const std::size_t runs_;
    std::size_t made_ = 0;
    std::deque<std::unique_ptr<Run>> ready_;
    std::vector<std::unique_ptr<Run>> spare_;
    int readers_;
};

// What the threads of a walk share.
struct Walk {
    RunQueue& queue;
    CEDB_THREADWALKPROC proc;
    void* context;
};

// Lays out the records of a run and hands them to the callback.
void LayOut(const Run& run, Walk& walk, RecordView& view, DWORD thread) {
    for (const Run::Placed& placed : run.records) {
        if (walk.queue.stopped) return;
        if (!view.Decode(std::string_view(run.bytes).substr(placed.at, placed.size))) {
            walk.queue.damaged = true;
            continue;
        }
        if (!walk.proc(thread, run.index, placed.oid, view.Entries(), view.Count(), walk.context))
            walk.queue.stopped = true;
    }
}

// One thread's share of the laying out: takes runs until none are left.
void LayOutRuns(Walk& walk, DWORD thread) {
    RecordView view;
    while (std::unique_ptr<Run> run = walk.queue.Take()) {
        LayOut(*run, walk, view, thread);
        walk.queue.GiveBack(std::move(run));
    }
}

// A reading thread's runs: fills them with the records read, numbered on from the first, and
// hands each full one on.
class RunReader {
public:
    RunReader(Walk& walk, DWORD thread, DWORD firstRun) : walk_(walk), thread_(thread), next_(firstRun) {}

    // Adds a record read; true when its run is full.
    bool Add(CEOID oid, std::string_view data) {
        if (!run_) {
            bool read = false;
            run_ = walk_.queue.Spare(read);
            if (read) {
                LayOut(*run_, walk_, view_, thread_);
                run_->Clear();
            }
            run_->index = next_++;
        }
        run_->records.push_back({oid, run_->bytes.size(), data.size()});
        run_->bytes.append(data);
        return run_->records.size() == kRunRecords;
    }
    // Hands the run on to the threads that lay out; `alone`, lays it out at once instead.
    void HandOn(bool alone) {
        if (!alone) {
            walk_.queue.Put(std::move(run_));
            return;
        }
        LayOut(*run_, walk_, view_, thread_);
        walk_.queue.GiveBack(std::move(run_));
    }
    // Hands on the last run, reads no more, and lays out runs until none are left.
    void Finish() {
        if (run_) walk_.queue.Put(std::move(run_));
        walk_.queue.Finish();
        LayOutRuns(walk_, thread_);
    }

private:
    Walk& walk_;
    DWORD thread_;
    DWORD next_;
    std::unique_ptr<Run> run_;
    RecordView view_;
};

// The second reader of a split walk: reads the records of `ids` through its own connection,
// which it closes, as thread 1, and then lays out runs.
void ReadApart(Walk& walk, sqlite3* reader, CEOID db, IdRange ids, DWORD firstRun, DWORD& error) {
    RunReader runs(walk, 1, firstRun);
    {
        core::CacheSizeScope smallCache(reader, kWalkCachePages);
        error = VolumeStore::WalkRecordsOn(
            reader, db,
            [&](CEOID oid, std::string_view data) {
                if (runs.Add(oid, data)) runs.HandOn(false);
                return !walk.queue.stopped;
            },
            ids);
    }
    sqlite3_close_v2(reader);
    runs.Finish();
}

}  // namespace

BOOL CeWalkDatabaseOnThreads(HANDLE hDatabase, DWORD threads, CEDB_THREADWALKPROC proc, void* context) {
    if (!proc) return Done(ERROR_INVALID_PARAMETER);
    HandleAccess handle(hDatabase);
    if (!handle) return FALSE;
    if (DWORD error = handle.Stored()) return Done(error);
    VolumeStore& store = handle.GetVolume().Store();
    const CEOID db = handle->Database();

    DWORD helpers = std::min<DWORD>(threads, std::max(1u, std::thread::hardware_concurrency()));
    if (helpers > 0) --helpers;
    // A large database is read in two halves by id at once: the calling thread reads the first
    // through the volume's connection, a helper the second through a reader of its own, which
    // sees what is committed to the file (so never inside a bulk write). The second half's
    // runs are numbered on from above any number the first half can reach.
    CEOID lowest = 0, highest = 0;
    sqlite3* reader = nullptr;
    bool split = helpers > 0 && store.RecordIdRange(db, lowest, highest) == 0 && highest - lowest >= kSplitIds &&
                 store.OpenReader(reader) == 0;
    const CEOID middle = lowest + (highest - lowest) / 2;
    RunQueue queue(2 * (helpers + 1), split ? 2 : 1);
    Walk walk{queue, proc, context};
    std::vector<std::thread> workers;
    DWORD apartError = 0;
    if (split) {
        try {
            workers.emplace_back(ReadApart, std::ref(walk), reader, db, IdRange{middle},
                                 static_cast<DWORD>((middle - lowest) / kRunRecords + 1), std::ref(apartError));
        } catch (const std::system_error&) {
            // No thread for the second half: the calling thread reads everything.
            sqlite3_close_v2(reader);
            queue.Finish();
            split = false;
        }
    }
    // The threads that only lay out start beside a second reader at once, else once there is
    // more than one run's work; a thread the system refuses leaves the work to the others.
    auto startHelpers = [&] {
        try {
            while (workers.size() < helpers)
                workers.emplace_back(LayOutRuns, std::ref(walk), static_cast<DWORD>(workers.size() + 1));
        } catch (const std::system_error&) {
        }
    };
    bool started = split;
    if (started) startHelpers();
    RunReader runs(walk, 0, 0);
    // The calling thread reads each page once: through a small page cache it keeps reusing
    // the same few buffers, where the usual one would take fresh memory for every page read.
    // Inside a transaction the cache holds its changed pages and stays as it is.
    sqlite3* connection = store.Connection();
    std::optional<core::CacheSizeScope> smallCache;
    if (sqlite3_get_autocommit(connection)) smallCache.emplace(connection, kWalkCachePages);
    const DWORD error = VolumeStore::WalkRecordsOn(
        connection, db,
        [&](CEOID oid, std::string_view data) {
            if (!runs.Add(oid, data)) return true;
            if (!started) {
                started = true;
                startHelpers();
            }
            runs.HandOn(workers.empty());
            return !queue.stopped;
        },
        split ? IdRange{0, middle} : IdRange{});
    runs.Finish();
    for (std::thread& worker : workers) worker.join();
    if (error || apartError) return Done(error ? error : apartError);
    return Done(queue.damaged ? ERROR_FILE_CORRUPT : 0);
}

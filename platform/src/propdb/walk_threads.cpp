// Walking a database's records with the laying out shared between threads: the calling thread
// steps through the file, the others decode what it has read and hand it to the callback.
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
// The page cache of the walk, in pages.
constexpr int kWalkCachePages = 64;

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
    // copying on into fresh memory.
    explicit RunQueue(std::size_t runs) : runs_(runs) {}

    // A run to fill: a new one while fewer than the most are made, else the next one given back.
    // While every run is out and some wait to be laid out, the reading thread takes the next of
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
    }
    // No more runs will be put.
    void Finish() {
        {
            std::lock_guard lock(mutex_);
            finished_ = true;
        }
        wake_.notify_all();
    }
    // The next run read, waiting for one; null once every run is taken and none will come.
    std::unique_ptr<Run> Take() {
        std::unique_lock lock(mutex_);
        wake_.wait(lock, [&] { return !ready_.empty() || finished_; });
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
    bool finished_ = false;
};

// Lays out the records of a run and hands them to the callback.
void LayOut(const Run& run, RunQueue& queue, RecordView& view, DWORD thread, CEDB_THREADWALKPROC proc, void* context) {
    for (const Run::Placed& placed : run.records) {
        if (queue.stopped) return;
        if (!view.Decode(std::string_view(run.bytes).substr(placed.at, placed.size))) {
            queue.damaged = true;
            continue;
        }
        if (!proc(thread, run.index, placed.oid, view.Entries(), view.Count(), context)) queue.stopped = true;
    }
}

// One thread's share of the walk: takes runs until none are left.
void LayOutRuns(RunQueue& queue, DWORD thread, CEDB_THREADWALKPROC proc, void* context) {
    RecordView view;
    while (std::unique_ptr<Run> run = queue.Take()) {
        LayOut(*run, queue, view, thread, proc, context);
        queue.GiveBack(std::move(run));
    }
}

}  // namespace

BOOL CeWalkDatabaseOnThreads(HANDLE hDatabase, DWORD threads, CEDB_THREADWALKPROC proc, void* context) {
    if (!proc) return Done(ERROR_INVALID_PARAMETER);
    HandleAccess handle(hDatabase);
    if (!handle) return FALSE;
    if (DWORD error = handle.Stored()) return Done(error);
    Volume& volume = handle.GetVolume();
    const CEOID db = handle->Database();

    DWORD helpers = std::min<DWORD>(threads, std::max(1u, std::thread::hardware_concurrency()));
    if (helpers > 0) --helpers;
    RunQueue queue(2 * (helpers + 1));
    std::vector<std::thread> workers;
    bool started = false;
    std::unique_ptr<Run> run;
    RecordView view;
    DWORD next = 0;
    // The walk reads each page once: through a small page cache it keeps reusing the same few
    // buffers, where the usual one would take fresh memory for every page read. Inside a
    // transaction the cache holds its changed pages and stays as it is.
    sqlite3* connection = volume.Store().Connection();
    std::optional<core::CacheSizeScope> smallCache;
    if (sqlite3_get_autocommit(connection)) smallCache.emplace(connection, kWalkCachePages);
    const DWORD error = volume.Store().WalkRecords(db, [&](CEOID oid, std::string_view data) {
        if (!run) {
            bool read = false;
            run = queue.Spare(read);
            if (read) {
                LayOut(*run, queue, view, 0, proc, context);
                run->Clear();
            }
            run->index = next++;
        }
        run->records.push_back({oid, run->bytes.size(), data.size()});
        run->bytes.append(data);
        if (run->records.size() < kRunRecords) return true;
        if (!started) {
            // The threads start once there is more than one run's work; a thread the system
            // refuses leaves the work to the others.
            started = true;
            try {
                while (workers.size() < helpers)
                    workers.emplace_back(LayOutRuns, std::ref(queue), static_cast<DWORD>(workers.size() + 1), proc,
                                         context);
            } catch (const std::system_error&) {
            }
        }
        if (workers.empty()) {
            // Alone, the calling thread lays out each run as soon as it is read.
            LayOut(*run, queue, view, 0, proc, context);
            queue.GiveBack(std::move(run));
        } else {
            queue.Put(std::move(run));
        }
        return !queue.stopped;
    });
    if (run) queue.Put(std::move(run));
    queue.Finish();
    LayOutRuns(queue, 0, proc, context);
    for (std::thread& worker : workers) worker.join();
    if (error) return Done(error);
    return Done(queue.damaged ? ERROR_FILE_CORRUPT : 0);
}

// Walking a database's records in one pass, through the volume or apart from it.
#include "core/handles.h"
#include "core/store_file.h"
#include "propdb/database_handle.h"
#include "propdb/last_error.h"
#include "propdb/properties.h"
#include "propdb/sort_key.h"

#include <platform/errors.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

using namespace platform;
using namespace platform::propdb;

namespace {

// Lays out one stored record and hands it to the walk's callback.
class WalkVisit {
public:
    WalkVisit(CEDB_WALKPROC proc, void* context) : proc_(proc), context_(context) {}

    // False when the callback ends the walk. A damaged record is passed over and noted.
    bool operator()(CEOID oid, std::string_view data) {
        if (!view_.Decode(data)) {
            error_ = ERROR_FILE_CORRUPT;
            return true;
        }
        return proc_(oid, view_.Entries(), view_.Count(), context_) != FALSE;
    }
    DWORD Error() const { return error_; }

private:
    CEDB_WALKPROC proc_;
    void* context_;
    RecordView view_;
    DWORD error_ = 0;
};

// A walk in a sort order while the database is not cached: the records are read in one pass
// into one block, with their keys beside them, and visited once those are sorted.
DWORD WalkSorted(VolumeStore& store, CEOID db, const SORTORDERSPEC& order, WalkVisit& visit) {
    struct Placed {
        SortKey key;
        CEOID oid;
        std::size_t at, size;
    };
    std::string block;
    std::vector<Placed> placed;
    DWORD error = store.WalkRecords(db, [&](CEOID oid, std::string_view data) {
        placed.push_back({KeyOfRecord(data, order), oid, block.size(), data.size()});
        block.append(data);
        return true;
    });
    if (error) return error;
    std::sort(placed.begin(), placed.end(), [](const Placed& a, const Placed& b) {
        int c = CompareKeys(a.key, b.key);
        return c != 0 ? c < 0 : a.oid < b.oid;
    });
    for (const Placed& p : placed)
        if (!visit(p.oid, std::string_view(block).substr(p.at, p.size))) break;
    return 0;
}

// A database opened for walks through a read-only connection of its own.
class DatabaseApart : public core::KernelObject {
public:
    DatabaseApart(sqlite3* connection, CEOID db) : connection_(connection), db_(db) {}
    ~DatabaseApart() override { sqlite3_close_v2(connection_); }
    DatabaseApart(const DatabaseApart&) = delete;
    DatabaseApart& operator=(const DatabaseApart&) = delete;

    // Walks the database's records in the order they were added, one walk at a time.
    DWORD Walk(WalkVisit& visit) {
        std::lock_guard guard(lock_);
        return VolumeStore::WalkRecordsOn(connection_, db_, std::ref(visit));
    }
    // Checks the whole file (core::QuickCheck).
    DWORD Check() {
        std::lock_guard guard(lock_);
        return core::QuickCheck(connection_);
    }

private:
    sqlite3* connection_;
    CEOID db_;
    std::mutex lock_;
};

}  // namespace

HANDLE CeOpenDatabaseApart(HANDLE hDatabase) {
    HandleAccess handle(hDatabase);
    if (!handle) return INVALID_HANDLE_VALUE;
    if (DWORD error = handle.Stored()) return Fail(error, INVALID_HANDLE_VALUE);
    sqlite3* apart = nullptr;
    if (DWORD error = handle.GetVolume().Store().OpenReader(apart)) return Fail(error, INVALID_HANDLE_VALUE);
    return core::AddHandle(std::make_unique<DatabaseApart>(apart, handle->Database()));
}

BOOL CeWalkDatabaseApart(HANDLE hApart, CEDB_WALKPROC proc, void* context) {
    if (!proc) return Done(ERROR_INVALID_PARAMETER);
    auto* apart = core::FindHandleAs<DatabaseApart>(hApart);
    if (!apart) return FALSE;
    WalkVisit visit(proc, context);
    DWORD error = apart->Walk(visit);
    return Done(visit.Error() ? visit.Error() : error);
}

BOOL CeCheckVolumeApart(HANDLE hApart) {
    auto* apart = core::FindHandleAs<DatabaseApart>(hApart);
    if (!apart) return FALSE;
    return Done(apart->Check());
}

BOOL CeWalkDatabase(HANDLE hDatabase, CEDB_WALKPROC proc, void* context) {
    if (!proc) return Done(ERROR_INVALID_PARAMETER);
    HandleAccess handle(hDatabase);
    if (!handle) return FALSE;
    Volume& volume = handle.GetVolume();
    volume.Refresh();
    CEOID db = handle->Database();
    WalkVisit visit(proc, context);

    TableCache* cached = volume.LoadedTable(db);
    if (!cached || !cached->OrderOf(handle->SortProperty())) {
        DatabaseInfo info;
        DWORD error = volume.Store().GetDatabase(db, info);
        if (error) return Done(error == ERROR_FILE_NOT_FOUND ? ERROR_INVALID_HANDLE : error);
        const SORTORDERSPEC* order = nullptr;
        for (const SORTORDERSPEC& o : info.orders)
            if (handle->SortProperty() != 0 && o.propid == handle->SortProperty()) order = &o;
        // Without a sort order the order of addition is the order of object ids, the order the
        // file keeps a database's records in.
        error = order ? WalkSorted(volume.Store(), db, *order, visit)
                      : volume.Store().WalkRecords(db, std::ref(visit));
        return Done(visit.Error() ? visit.Error() : error);
    }

    // A sort order of the cached database: its index as it stands now; a record the callback
    // removes is passed over.
    const OrderIndex& index = cached->Index(handle->SortProperty());
    std::vector<CEOID> order;
    order.reserve(index.Size());
    for (std::size_t i = 0; i < index.Size(); ++i) order.push_back(index.At(i).oid);
    for (CEOID oid : order) {
        DWORD error = 0;
        TableCache* table = volume.Table(db, error);  // the callback's changes may have dropped it
        if (!table) return Done(error);
        const std::string* data = table->Find(oid);
        if (data && !visit(oid, *data)) break;
    }
    return Done(visit.Error());
}

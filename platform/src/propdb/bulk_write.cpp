#include <platform/bulk_write.h>

#include "core/store_file.h"
#include "propdb/volumes.h"

#include <platform/errors.h>

#include <mutex>

namespace platform {

struct BulkWrite::State {
    std::shared_ptr<propdb::Volume> volume;
    std::unique_lock<std::recursive_mutex> guard;
    bool nested = false;
    bool open = false;

    // Ends the transaction (or the savepoint of a nested bulk write) without its changes. The
    // cached tables may hold some of them: they are read again on next use.
    void Undo() {
        open = false;
        if (!volume->Alive()) return;  // unmounting rolled it back
        sqlite3* db = volume->Store().Connection();
        if (nested)
            core::ExecSql(db, "ROLLBACK TO bulk_write; RELEASE bulk_write");
        else if (!sqlite3_get_autocommit(db))
            core::ExecSql(db, "ROLLBACK");
        volume->ForgetTables();
    }
};

BulkWrite::BulkWrite(const CEGUID& volume) : state_(std::make_unique<State>()) {
    state_->volume = propdb::FindVolume(&volume);
    if (!state_->volume) return;
    state_->guard = std::unique_lock(state_->volume->Lock());
    if (!state_->volume->Alive()) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return;
    }
    sqlite3* db = state_->volume->Store().Connection();
    state_->nested = sqlite3_get_autocommit(db) == 0;
    int rc = sqlite3_exec(db, state_->nested ? "SAVEPOINT bulk_write" : "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        SetLastError(propdb::ErrorFromSqlite(rc));
        return;
    }
    state_->open = true;
}

BulkWrite::~BulkWrite() {
    if (state_->open) state_->Undo();
}

bool BulkWrite::ok() const { return state_->open; }

BOOL BulkWrite::Commit() {
    if (!state_->open || !state_->volume->Alive()) {
        state_->open = false;
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    sqlite3* db = state_->volume->Store().Connection();
    int rc = sqlite3_exec(db, state_->nested ? "RELEASE bulk_write" : "COMMIT", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        state_->Undo();
        SetLastError(propdb::ErrorFromSqlite(rc));
        return FALSE;
    }
    state_->open = false;
    return TRUE;
}

}  // namespace platform

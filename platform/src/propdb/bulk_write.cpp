#include <platform/bulk_write.h>

#include "core/store_file.h"
#include "propdb/volumes.h"

#include <platform/errors.h>

#include <mutex>
#include <string>

namespace platform {

struct BulkWrite::State {
    std::shared_ptr<propdb::Volume> volume;
    std::unique_lock<std::recursive_mutex> guard;
    bool nested = false;
    bool open = false;
    sqlite3* heldOff = nullptr;  // the connection whose writes it holds off (it could not begin)
    int cacheSize = 0;  // the connection's page cache setting before the outermost bulk write
    sqlite3_int64 changesBefore = 0;  // the connection's count of changed rows at the beginning

    // Holds off the connection's writes until this bulk write ends; one begun inside another
    // that holds them off leaves that hold to the other, whose end alone lifts it.
    void TakeHold(sqlite3* db, DWORD error) {
        if (core::HoldOffWrites(db, error)) heldOff = db;
    }

    // A bulk write keeps its changed pages in memory until the commit writes them once: with
    // the usual page cache SQLite would spill them into the log part of the way through, and
    // write many of them twice.
    void WidenCache(sqlite3* db) {
        cacheSize = core::CacheSize(db);
        core::ExecSql(db, "PRAGMA cache_size = -65536");  // 64 MB at most, taken as needed
    }
    void RestoreCache() {
        if (nested || !volume->Alive()) return;
        core::ExecSql(volume->Store().Connection(), ("PRAGMA cache_size = " + std::to_string(cacheSize)).c_str());
    }

    // Ends the transaction (or the savepoint of a nested bulk write) without its changes. The
    // cached tables may hold some of them: they are read again on next use.
    void Undo() {
        open = false;
        if (!volume->Alive()) return;  // unmounting rolled it back
        volume->Store().LeaveBulkWrite();
        sqlite3* db = volume->Store().Connection();
        if (nested)
            core::ExecSql(db, "ROLLBACK TO bulk_write; RELEASE bulk_write");
        else if (!sqlite3_get_autocommit(db))
            core::ExecSql(db, "ROLLBACK");
        RestoreCache();
        volume->ForgetTables();
    }
};

BulkWrite::BulkWrite(const CEGUID& volume) : state_(std::make_unique<State>()) {
    // Inside one held off on the object store, none begins there, at once: finding the store's
    // volume may make its tables of databases, which would wait for the lock again.
    if (CHECK_SYSTEMGUID(&volume)) {
        std::lock_guard guard(core::StoreLock());
        sqlite3* db = core::ObjectStore();
        if (const DWORD held = db ? core::HeldOffWrites(db) : 0) {
            SetLastError(held);
            return;
        }
    }
    state_->volume = propdb::FindVolume(&volume);
    if (!state_->volume) {
        // The object store's tables of databases could not be made, another connection holding
        // its write lock: its writes are held off as where the transaction cannot begin (below),
        // under the lock its volume would take.
        if (CHECK_SYSTEMGUID(&volume) && GetLastError() == ERROR_SHARING_VIOLATION) {
            state_->guard = std::unique_lock(core::StoreLock());
            if (sqlite3* db = core::ObjectStore()) state_->TakeHold(db, ERROR_SHARING_VIOLATION);
            SetLastError(ERROR_SHARING_VIOLATION);
        }
        return;
    }
    state_->guard = std::unique_lock(state_->volume->Lock());
    if (!state_->volume->Alive()) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return;
    }
    sqlite3* db = state_->volume->Store().Connection();
    // Inside one held off, no bulk write begins: its changes would be stored apart from those
    // meant for the one that could not begin.
    if (const DWORD held = core::HeldOffWrites(db)) {
        SetLastError(held);
        return;
    }
    state_->nested = sqlite3_get_autocommit(db) == 0;
    if (!state_->nested) state_->WidenCache(db);
    int rc = sqlite3_exec(db, state_->nested ? "SAVEPOINT bulk_write" : "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        state_->RestoreCache();
        const DWORD error = propdb::ErrorFromSqlite(rc);
        if (!state_->nested && error == ERROR_SHARING_VIOLATION) state_->TakeHold(db, error);
        SetLastError(error);
        return;
    }
    state_->open = true;
    state_->changesBefore = sqlite3_total_changes64(db);
    state_->volume->Store().EnterBulkWrite();
}

BulkWrite::~BulkWrite() {
    if (state_->open) state_->Undo();
    // A connection closed meanwhile (the volume unmounted) has ended the hold with it.
    if (state_->heldOff && (!state_->volume || state_->volume->Alive())) core::EndHeldOffWrites(state_->heldOff);
}

bool BulkWrite::ok() const { return state_->open; }

bool BulkWrite::Changed() const {
    return state_->open && state_->volume->Alive() &&
           sqlite3_total_changes64(state_->volume->Store().Connection()) != state_->changesBefore;
}

BOOL BulkWrite::Commit() {
    if (!state_->open || !state_->volume->Alive()) {
        state_->open = false;
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    sqlite3* db = state_->volume->Store().Connection();
    // A transaction SQLite abandoned part of the way through holds none of the changes.
    int rc = sqlite3_get_autocommit(db) ? SQLITE_ABORT
                                        : sqlite3_exec(db, state_->nested ? "RELEASE bulk_write" : "COMMIT", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        state_->Undo();
        SetLastError(propdb::ErrorFromSqlite(rc));
        return FALSE;
    }
    state_->open = false;
    state_->volume->Store().LeaveBulkWrite();
    state_->RestoreCache();
    return TRUE;
}

}  // namespace platform

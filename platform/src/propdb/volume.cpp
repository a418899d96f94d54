#include "propdb/volume.h"

#include "core/store_file.h"
#include "propdb/volume_store.h"

#include <platform/errors.h>

namespace platform::propdb {

Volume::Volume(const CEGUID& id, sqlite3* db, bool ownsConnection, std::recursive_mutex* sharedLock)
    : id_(id), db_(db), ownsConnection_(ownsConnection), sharedLock_(sharedLock), store_(db) {}

Volume::~Volume() { Close(); }

DWORD Volume::Close() {
    if (!alive_) return 0;
    alive_ = false;
    tables_.clear();
    store_.Finalize();
    DWORD error = 0;
    // A bulk write still open ends without its changes.
    if (ownsConnection_ && !sqlite3_get_autocommit(db_)) core::ExecSql(db_, "ROLLBACK");
    if (ownsConnection_ && sqlite3_db_readonly(db_, "main") != 1) {
        // Closing writes the log back too, but says nothing when that fails (a full disk): the
        // file would then stand without changes that were reported stored. Written back here, a
        // failure is seen. What another process still reads stays in the log until it closes.
        if (sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr) != SQLITE_OK)
            error = ErrorFromSqlite(sqlite3_extended_errcode(db_));
    }
    if (ownsConnection_) core::EndHeldOffWrites(db_);
    if (ownsConnection_ && core::CloseStoreFile(db_) != SQLITE_OK && !error) error = ERROR_CAN_NOT_COMPLETE;
    db_ = nullptr;
    return error;
}

void Volume::Refresh() {
    if (store_.ChangedElsewhere()) tables_.clear();
}

TableCache* Volume::Table(CEOID db, DWORD& error) {
    if (TableCache* table = LoadedTable(db)) return table;
    DatabaseInfo info;
    std::unordered_map<CEOID, std::string> records;
    error = store_.GetDatabase(db, info);
    if (error == ERROR_FILE_NOT_FOUND) error = ERROR_INVALID_HANDLE;
    if (!error) error = store_.LoadRecords(db, records);
    if (error) return nullptr;
    auto& table = tables_[db];
    table = std::make_unique<TableCache>(std::move(info.orders), std::move(records));
    return table.get();
}

TableCache* Volume::LoadedTable(CEOID db) {
    auto it = tables_.find(db);
    return it == tables_.end() ? nullptr : it->second.get();
}

void Volume::RemoveHandle(CEOID db) {
    auto it = handles_.find(db);
    if (it != handles_.end() && --it->second == 0) handles_.erase(it);
}

}  // namespace platform::propdb

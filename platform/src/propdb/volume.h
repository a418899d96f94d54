// A volume as this process holds it: its SQLite connection, its lock, the databases that this
// process has cached, and the count of handles open on each database.
#pragma once

#include "propdb/table_cache.h"
#include "propdb/volume_store.h"

#include <platform/propdb.h>

#include <sys/types.h>

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>

namespace platform::propdb {

class Volume {
public:
    // For the object store the connection and the lock belong to the core (ownsConnection
    // false); a mounted volume owns both.
    Volume(const CEGUID& id, sqlite3* db, bool ownsConnection, std::recursive_mutex* sharedLock);
    ~Volume();
    Volume(const Volume&) = delete;
    Volume& operator=(const Volume&) = delete;

    const CEGUID& Id() const { return id_; }
    // Every use of the volume holds this lock.
    std::recursive_mutex& Lock() { return sharedLock_ ? *sharedLock_ : ownLock_; }
    // False once unmounted or dropped: every use then fails.
    bool Alive() const { return alive_; }
    // Releases the file; the volume is dead afterwards. A file of its own gets its log written
    // back first: 0, or the error that kept the log from being written back or the file from
    // closing (its committed changes then stay in the log, where the next open finds them).
    DWORD Close();

    VolumeStore& Store() { return store_; }

    // Drops every cached database when another process has changed the file since the last
    // look, so that the next use reads them afresh.
    void Refresh();

    // The cached database `db`, loaded from the file when needed; null with `error` set when it
    // cannot be read (ERROR_INVALID_HANDLE when the database is gone).
    TableCache* Table(CEOID db, DWORD& error);
    // The cached database when it is loaded, else null.
    TableCache* LoadedTable(CEOID db);
    void ForgetTable(CEOID db) { tables_.erase(db); }
    // Drops every cached database (after changes to the file were undone).
    void ForgetTables() { tables_.clear(); }

    void AddHandle(CEOID db) { ++handles_[db]; }
    void RemoveHandle(CEOID db);
    bool HasHandles(CEOID db) const { return handles_.count(db) != 0; }
    bool HasHandles() const { return !handles_.empty(); }

    // Which file this is (its host path as mounted), and how many mounts it has; kept by the
    // mount table.
    std::filesystem::path file;
    dev_t device = 0;
    ino_t inode = 0;
    int mounts = 0;

private:
    CEGUID id_;
    sqlite3* db_;
    bool ownsConnection_;
    std::recursive_mutex* sharedLock_;
    std::recursive_mutex ownLock_;
    bool alive_ = true;
    VolumeStore store_;
    std::map<CEOID, std::unique_ptr<TableCache>> tables_;
    std::map<CEOID, int> handles_;
};

}  // namespace platform::propdb

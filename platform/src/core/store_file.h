// The SQLite files of the layer: the object store (always there, in the device's "\Windows"
// folder) and database volume files. Both carry our application id, so that a file that is not
// ours is recognised from its header and never opened for writing.
#pragma once

#include <platform/types.h>

#include <sqlite3.h>
#include <sys/stat.h>

#include <filesystem>
#include <mutex>

namespace platform::core {

inline constexpr std::uint32_t kStoreApplicationId = 0x4F505631;  // "OPV1"

// The journal of the layer's files: a write-ahead log, synced at every commit, so that what a
// commit stored survives a crash of the program and a power loss of the host alike. One user
// action is one commit, so that this costs a user one sync of the log per save. The benchmarks'
// floors open their files with it too.
inline constexpr const char* kStoreJournal = "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL";

// 0 when the file is empty or one of ours by its header (the SQLite header with our application
// id), else the reason to refuse it: ERROR_BAD_FORMAT (another kind of file), ERROR_FILE_CORRUPT
// (one of ours damaged past doubt: a format we never write, pages counted past the file's end),
// ERROR_ACCESS_DENIED (unreadable), ERROR_CANTOPEN. Reads the header only.
DWORD CheckStoreHeader(const std::filesystem::path& file);

// Opens a store file with the layer's settings (kStoreJournal, WaitWhileBusy for kBusyWaitMs so
// that several processes share it). A missing or empty file is created only when `create` is
// set. A file that is not one of ours (no SQLite header, or another application id) is refused
// without being written to. Returns 0 or the error code: ERROR_FILE_NOT_FOUND,
// ERROR_BAD_FORMAT (not ours), ERROR_ACCESS_DENIED (a folder, or a read-only file or folder:
// a store is written), ERROR_FILE_CORRUPT (damaged), ERROR_DISK_FULL, ERROR_CANTOPEN.
DWORD OpenStoreFile(const std::filesystem::path& file, bool create, sqlite3** out);

// Closes a connection that OpenStoreFile opened, as sqlite3_close_v2 does (one with statements
// not finalized stays open until they are). Where it was the file's last connection, of any
// process, the file then holds its data alone, with no log or index beside it: also where the
// close could not write the log back for want of the log's index (a full device cannot make or
// grow it). A log that another connection still uses stays, and so does one that cannot be
// written back (the file cannot grow), where the next open reads it. SQLite's result.
int CloseStoreFile(sqlite3* db);

// How long a statement waits for the lock of another connection, of this process or another,
// before it fails as busy (a test may shorten it: platform/test/store_faults.h).
inline constexpr int kBusyWaitMs = 10000;

// Lets a statement on `db` that finds the file locked by another connection (SQLITE_BUSY) try
// again for up to `milliseconds`, as SQLite's busy time-out does. Once the host has asked the
// program to end (core/end_request.h) a wait goes on no longer than a quarter of a second in
// all, so that a lock held on ends it at once: the statement fails as busy, having changed
// nothing.
void WaitWhileBusy(sqlite3* db, int milliseconds);

// SQLite's quick check of the whole file behind `db`: 0 when it finds the file sound,
// ERROR_FILE_CORRUPT when it reports damage, else the error that kept it from reading the file.
DWORD QuickCheck(sqlite3* db);

// The process's connection to the object store, opened on first use; null (last error set) when
// it cannot be opened. A store file that holds something is checked whole (QuickCheck) before
// anything reads or writes it: a damaged one is refused with ERROR_FILE_CORRUPT, and never
// opened again until it is closed (CloseObjectStore). A refused file is left as it was, with
// nothing beside it that was not there before. Closed when the device folder changes, and at the
// process's exit. Callers hold StoreLock() while they use it.
sqlite3* ObjectStore();
// Closes the connection, so that the store's file holds what was stored on its own: the log is
// written back into it, and SQLite removes the log and its index once no connection of any
// process has the file open (a connection still open elsewhere keeps them, and its close does
// the same). Whoever keeps statements on the connection finalizes them first: until then SQLite
// keeps it open. Forgets the damage found; the next ObjectStore() opens and checks the file
// anew. 0, or the error that kept the log from being written back (ERROR_DISK_FULL ...): what it
// holds then stays beside the file, where the next open reads it.
DWORD CloseObjectStore();
// True when the object store was made anew from an empty file (0 bytes), by whichever process
// opened it first, and the mark of it has not been forgotten since (`forget` forgets it); false
// for a store made where there was none, and when it cannot be opened.
bool ObjectStoreFoundEmpty(bool forget);
std::recursive_mutex& StoreLock();

// True when `file` (as stat gives it) is one of the object store's files: the database, its
// write-ahead log or its shared-memory index. Compared by device and inode, so that every
// spelling of the name, and every link to it, is the same file.
bool IsObjectStoreFile(const struct stat& file);

// ObjectStore() with `schema` (statements such as CREATE TABLE IF NOT EXISTS) run on it once per
// connection, so a module's tables exist whenever it gets the connection. `schema` is identified
// by its address: pass a constant. Null (last error set) when the store cannot be opened or the
// schema fails. Callers hold StoreLock().
sqlite3* ObjectStoreWithSchema(const char* schema);
// ObjectStore() for reading `table`, without making any schema, so that a reader is not kept
// out by another process's write lock on a store that lacks the table. Null when the store
// cannot be opened or read (`error` says why) or holds no such table yet (`error` 0: nothing is
// stored in it). Callers hold StoreLock().
sqlite3* ObjectStoreToRead(const char* table, DWORD& error);

// Runs `sql` (statements without results); false when SQLite reports an error.
bool ExecSql(sqlite3* db, const char* sql);


// The platform error for an SQLite result code (0 for success): ERROR_DISK_FULL,
// ERROR_FILE_CORRUPT, ERROR_ACCESS_DENIED for a file that cannot be written ...
DWORD ErrorFromSqlite(int rc);

// Why a write on `db` did not go through, from its last result: the error of writes held off
// (HoldOffWrites), ERROR_SHARING_VIOLATION when another process held the file's write lock for
// longer than the layer waits, ERROR_DISK_FULL, ERROR_FILE_CORRUPT, ERROR_ACCESS_DENIED;
// ERROR_CANTWRITE for anything else.
DWORD WriteErrorOf(sqlite3* db);

// Writes through `db` held off: a bulk write on the file could not begin because another
// connection held its write lock (BulkWrite). Until EndHeldOffWrites, nothing written through
// the connection is stored on its own, by whatever module writes (the volume's records, the
// registry, the notifications in the object store): a StoreTransaction does not begin, and any
// other commit (a lone statement's) is undone and fails; WriteErrorOf then says `error`. So the
// writes meant for the bulk write are never stored one by one once the lock goes. Reads go on.
// The hold ends too when the connection is closed. True when this call took the hold; false,
// changing nothing, when the connection's writes were held off already: that hold stays with
// whoever took it, and only its EndHeldOffWrites ends it.
bool HoldOffWrites(sqlite3* db, DWORD error);
void EndHeldOffWrites(sqlite3* db);
// The error of writes held off on `db`; 0 when they are not.
DWORD HeldOffWrites(sqlite3* db);

// The connection's page cache setting, as PRAGMA cache_size gives it (0 when unreadable).
int CacheSize(sqlite3* db);
// Sets the connection's page cache (as PRAGMA cache_size takes it) for as long as it lives,
// and back to what it was after.
class CacheSizeScope {
public:
    CacheSizeScope(sqlite3* db, int size);
    ~CacheSizeScope();
    CacheSizeScope(const CacheSizeScope&) = delete;
    CacheSizeScope& operator=(const CacheSizeScope&) = delete;

private:
    sqlite3* db_;
    int before_;
};

}  // namespace platform::core

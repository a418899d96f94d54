#include "core/store_file.h"

#include "core/device_folder.h"
#include "core/end_request.h"
#include "core/sql_statement.h"
#include "core/store_faults.h"

#include <platform/errors.h>
#include <platform/host.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace platform::core {

namespace {

struct StoreState {
    sqlite3* db = nullptr;
    bool damaged = false;  // the check refused the file
    bool hookRegistered = false;
    std::vector<const char*> schemas;  // applied to `db`
};

// Never destroyed, as the lock below: the store is closed at the process's exit (CloseObjectStore,
// from a handler of the exit), which may run after the static objects are gone.
StoreState& State() {
    static StoreState& state = *new StoreState;
    return state;
}

fs::path ObjectStoreFile() { return DeviceFolder() / "Windows" / "objectstore.db"; }

// The header field (user_version) that marks an object store made anew from an empty file, until
// the mark is forgotten.
constexpr int kFoundEmptyMark = 1;
constexpr const char* kMarkFoundEmpty = "PRAGMA user_version = 1";

std::uint32_t BigEndian(const unsigned char* bytes) {
    return (std::uint32_t{bytes[0]} << 24) | (std::uint32_t{bytes[1]} << 16) | (std::uint32_t{bytes[2]} << 8) | bytes[3];
}

// True when a file of `bytes` or more lies beside the store file under its name and `suffix`.
bool BesideHolds(const fs::path& file, const char* suffix, off_t bytes) {
    struct stat beside{};
    return ::stat((file.string() + suffix).c_str(), &beside) == 0 && beside.st_size >= bytes;
}

// True when a log beside the store file holds a commit: more than its header (32 bytes). An empty
// log (an open made it, and nothing was committed into it) holds nothing of the file's.
bool HasLog(const fs::path& file) { return BesideHolds(file, "-wal", 33); }

// True when the header's count of pages holds (SQLite trusts it while the change counter at 24
// matches the one at 92) and reaches past the end of the file, with no log or journal beside it
// that could still hold those pages: the file was cut short, or its header changed. SQLite
// answers such a file now "malformed" and now with records missing, depending on what it read
// first.
bool PagesPastTheEnd(const fs::path& file, const unsigned char* header, off_t size) {
    const std::uint32_t pageSize = header[16] << 8 | header[17];
    const std::uint64_t pages = BigEndian(header + 28);
    if (pages == 0 || std::memcmp(header + 24, header + 92, 4) != 0) return false;
    if (HasLog(file) || BesideHolds(file, "-journal", 1)) return false;
    return pages * (pageSize == 1 ? 65536 : pageSize) > static_cast<std::uint64_t>(size);
}

}  // namespace

// Our files are written in SQLite's formats 1 (rollback journal) and 2 (WAL) alone; a header that
// names another format (bytes 18 and 19) is damaged, and SQLite would open it only to fail its
// first write, having laid a log and an index beside it.
DWORD CheckStoreHeader(const fs::path& file) {
    int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return errno == EACCES ? ERROR_ACCESS_DENIED : ERROR_CANTOPEN;
    unsigned char header[100];
    ssize_t got = ::read(fd, header, sizeof header);
    struct stat st{};
    const bool sized = ::fstat(fd, &st) == 0;
    ::close(fd);
    if (got == 0) return 0;
    if (got < static_cast<ssize_t>(sizeof header)) return ERROR_BAD_FORMAT;
    if (std::memcmp(header, "SQLite format 3", 16) != 0) return ERROR_BAD_FORMAT;
    if (BigEndian(header + 68) != kStoreApplicationId) return ERROR_BAD_FORMAT;
    if (header[18] > 2 || header[19] > 2) return ERROR_FILE_CORRUPT;
    return sized && PagesPastTheEnd(file, header, st.st_size) ? ERROR_FILE_CORRUPT : 0;
}

namespace {

// True when the device sees the entry as read-only: its owner may not write it.
bool IsReadOnly(const fs::path& entry) {
    struct stat st{};
    return ::stat(entry.c_str(), &st) == 0 && (st.st_mode & S_IWUSR) == 0;
}

// Does for the store file what its last connection's close does, where that close could not:
// SQLite writes the log back and removes it and its index through the shared memory of the
// index, which a full device may not give (it cannot be made or grown), and then leaves both
// beside the file. A connection in exclusive locking mode keeps the index in its own memory. Its
// first read takes the file's exclusive lock, which it gets only where no other connection, of
// this process or another, has the file open (the log is then theirs, and so is its removal): it
// fails at once as busy, having changed nothing. While it holds the lock no one can open the log,
// and once the log is written back whole its index is removed, and its close removes the log. A
// log that cannot be written back (the file cannot grow) stays with its index, where the next
// open reads it.
void WriteBackLeftLog(const fs::path& file) {
    if (!BesideHolds(file, "-wal", 0)) return;
    sqlite3* db = nullptr;
    int logged = -1, written = -1;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, StoreFileSystem()) == SQLITE_OK &&
        ExecSql(db, "PRAGMA locking_mode=EXCLUSIVE") && ExecSql(db, "SELECT 1 FROM sqlite_master LIMIT 1") &&
        sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, &logged, &written) == SQLITE_OK &&
        logged >= 0 && written == logged) {
        std::error_code ec;
        fs::remove(file.string() + "-shm", ec);
    }
    sqlite3_close(db);
}

// Closes a connection on a file that is refused, leaving the file as it was. A log that held a
// commit before it was opened (`hadLog`) may be the only copy of what was last stored, and the
// file is damaged: it is neither written back into the file nor removed, as the close would do.
// A log and an index this open made hold nothing; they go as at the close of any connection.
void CloseRefused(sqlite3* db, bool hadLog) {
    if (!hadLog) {
        CloseStoreFile(db);
        return;
    }
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_close_v2(db);
}

// Why a store file did not open on `db`: damaged, read-only, full; ERROR_CANTOPEN otherwise. A
// full device may show only as a failed write of the shared memory beside the log (which even
// a reader needs): the host's error says it.
DWORD OpenError(sqlite3* db) {
    DWORD error = db ? ErrorFromSqlite(sqlite3_extended_errcode(db)) : 0;
    if (db && (sqlite3_extended_errcode(db) & 0xFF) == SQLITE_IOERR && sqlite3_system_errno(db) == ENOSPC)
        return ERROR_DISK_FULL;
    return error && error != ERROR_CAN_NOT_COMPLETE ? error : ERROR_CANTOPEN;
}

}  // namespace

bool ExecSql(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

int CloseStoreFile(sqlite3* db) {
    const char* name = db ? sqlite3_db_filename(db, "main") : nullptr;
    const fs::path file = name ? name : "";
    const int rc = sqlite3_close_v2(db);
    if (!file.empty()) WriteBackLeftLog(file);
    return rc;
}

DWORD ErrorFromSqlite(int rc) {
    switch (rc & 0xFF) {
    case SQLITE_OK:
    case SQLITE_ROW:
    case SQLITE_DONE:
        return 0;
    case SQLITE_FULL:
        return ERROR_DISK_FULL;
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return ERROR_FILE_CORRUPT;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return ERROR_SHARING_VIOLATION;
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_AUTH:
        return ERROR_ACCESS_DENIED;
    case SQLITE_NOMEM:
        return ERROR_NOT_ENOUGH_MEMORY;
    case SQLITE_IOERR:
        return rc == SQLITE_IOERR_READ || rc == SQLITE_IOERR_SHORT_READ ? ERROR_READ_FAULT : ERROR_WRITE_FAULT;
    default:
        return ERROR_CAN_NOT_COMPLETE;
    }
}

namespace {

struct HeldOff {
    sqlite3* db;
    DWORD error;
};

// The connections whose writes are held off. Never destroyed, as the store's lock: a connection
// is closed at the process's exit, which may run after the static objects are gone.
std::mutex& HeldOffLock() {
    static std::mutex& lock = *new std::mutex;
    return lock;
}
std::vector<HeldOff>& HeldOffConnections() {
    static std::vector<HeldOff>& list = *new std::vector<HeldOff>;
    return list;
}
// The entry of `db`, or the list's end; the caller holds HeldOffLock().
std::vector<HeldOff>::iterator FindHeldOff(sqlite3* db) {
    auto& list = HeldOffConnections();
    return std::find_if(list.begin(), list.end(), [db](const HeldOff& h) { return h.db == db; });
}

// SQLite's commit hook while writes are held off: every commit is turned into a rollback.
int RefuseCommit(void*) { return 1; }

}  // namespace

bool HoldOffWrites(sqlite3* db, DWORD error) {
    std::lock_guard guard(HeldOffLock());
    if (FindHeldOff(db) != HeldOffConnections().end()) return false;
    HeldOffConnections().push_back({db, error});
    sqlite3_commit_hook(db, &RefuseCommit, nullptr);
    return true;
}

void EndHeldOffWrites(sqlite3* db) {
    std::lock_guard guard(HeldOffLock());
    auto found = FindHeldOff(db);
    if (found == HeldOffConnections().end()) return;
    HeldOffConnections().erase(found);
    sqlite3_commit_hook(db, nullptr, nullptr);
}

DWORD HeldOffWrites(sqlite3* db) {
    std::lock_guard guard(HeldOffLock());
    auto found = FindHeldOff(db);
    return found == HeldOffConnections().end() ? 0 : found->error;
}

DWORD WriteErrorOf(sqlite3* db) {
    if (const DWORD held = HeldOffWrites(db)) return held;
    switch (const DWORD error = ErrorFromSqlite(sqlite3_extended_errcode(db))) {
    case ERROR_SHARING_VIOLATION:
    case ERROR_DISK_FULL:
    case ERROR_FILE_CORRUPT:
    case ERROR_ACCESS_DENIED:
        return error;
    default:
        return ERROR_CANTWRITE;
    }
}

namespace {

// The pauses between a statement's tries for a lock: short ones first, for a lock held a moment,
// then the last one over again, so that an end request is seen within one of them.
constexpr int kLockPausesMs[] = {1, 2, 5, 10, 15, 20, 25, 25, 25, 50};
// Once the program is asked to end, a statement waits no longer than this in all: another
// program's commit, which holds the lock a moment, is still waited for; a lock held on is not.
constexpr std::intptr_t kEndingWaitMs = 250;

// SQLite's busy handler: before the try numbered `tries` (from 0), pauses and returns 1 to try
// again, or returns 0 to fail as busy once the wait allowed (`limit`, or kEndingWaitMs once an
// end is asked) is spent.
int PauseForLock(void* limit, int tries) {
    std::intptr_t most = StoreWaitLimit(reinterpret_cast<std::intptr_t>(limit));
    if (EndRequested()) most = std::min(most, kEndingWaitMs);
    constexpr int known = static_cast<int>(std::size(kLockPausesMs));
    std::intptr_t paused = 0;  // the pauses of the earlier tries
    for (int i = 0; i < std::min(tries, known); ++i) paused += kLockPausesMs[i];
    if (tries > known) paused += static_cast<std::intptr_t>(tries - known) * kLockPausesMs[known - 1];
    if (paused >= most) {
        StoreWaitRanOut();
        return 0;
    }
    const std::intptr_t pause = std::min<std::intptr_t>(kLockPausesMs[std::min(tries, known - 1)], most - paused);
    std::this_thread::sleep_for(std::chrono::milliseconds(pause));
    return 1;
}

}  // namespace

void WaitWhileBusy(sqlite3* db, int milliseconds) {
    sqlite3_busy_handler(db, &PauseForLock, reinterpret_cast<void*>(static_cast<std::intptr_t>(milliseconds)));
}

DWORD QuickCheck(sqlite3* db) {
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &st, nullptr);
    bool sound = false, damaged = false;
    if (rc == SQLITE_OK)
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            const auto* line = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
            (line && std::strcmp(line, "ok") == 0 ? sound : damaged) = true;
        }
    sqlite3_finalize(st);
    if (damaged) return ERROR_FILE_CORRUPT;
    if (rc != SQLITE_DONE) {
        const DWORD error = ErrorFromSqlite(sqlite3_extended_errcode(db));
        return error ? error : ERROR_CAN_NOT_COMPLETE;
    }
    return sound ? 0 : ERROR_FILE_CORRUPT;
}

int CacheSize(sqlite3* db) {
    int size = 0;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA cache_size", -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
        size = sqlite3_column_int(st, 0);
    sqlite3_finalize(st);
    return size;
}

CacheSizeScope::CacheSizeScope(sqlite3* db, int size) : db_(db), before_(CacheSize(db)) {
    ExecSql(db_, ("PRAGMA cache_size = " + std::to_string(size)).c_str());
}

CacheSizeScope::~CacheSizeScope() { ExecSql(db_, ("PRAGMA cache_size = " + std::to_string(before_)).c_str()); }

DWORD OpenStoreFile(const fs::path& file, bool create, sqlite3** out) {
    *out = nullptr;
    std::error_code ec;
    bool exists = fs::exists(file, ec);
    if (!exists && !create) return ERROR_FILE_NOT_FOUND;
    if (exists) {
        if (fs::is_directory(file, ec)) return ERROR_ACCESS_DENIED;
        if (DWORD bad = CheckStoreHeader(file)) return bad;
    }
    // A store is written, and its log lies beside it: a read-only file or folder would open,
    // and fail at the first write.
    if ((exists && IsReadOnly(file)) || IsReadOnly(file.parent_path())) return ERROR_ACCESS_DENIED;
    const bool hadLog = HasLog(file);
    sqlite3* db = nullptr;
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | (create ? SQLITE_OPEN_CREATE : 0);
    if (sqlite3_open_v2(file.c_str(), &db, flags, StoreFileSystem()) != SQLITE_OK) {
        DWORD error = OpenError(db);
        sqlite3_close(db);
        return error;
    }
    WaitWhileBusy(db, kBusyWaitMs);
    // The application id goes into a new file before it turns to WAL: set later, it would sit in
    // the log until a checkpoint, and a second process (or the next start after a crash) would
    // find a header without it and refuse the file. A file whose id cannot be read (another
    // process keeps readers out for longer than the wait, the device is full) is refused for
    // what kept it from being read, without a second wait to write it.
    sqlite3_stmt* st = nullptr;
    std::uint32_t id = 0;
    int rc = sqlite3_prepare_v2(db, "PRAGMA application_id", -1, &st, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_step(st);
    if (rc == SQLITE_ROW) id = static_cast<std::uint32_t>(sqlite3_column_int64(st, 0));
    sqlite3_finalize(st);
    bool ok = rc == SQLITE_ROW;
    if (ok && id == 0)
        ok = ExecSql(db, ("PRAGMA application_id=" + std::to_string(static_cast<std::int32_t>(kStoreApplicationId))).c_str());
    else if (id != 0 && id != kStoreApplicationId)
        ok = false;
    // A write is durable once its transaction commits: in WAL mode the commit is in the log,
    // which the next open replays, and the log is synced before the commit returns.
    // A statement inside a longer transaction (a bulk write) saves the pages it changes so that
    // it can be undone alone; kept in memory, that costs no file write per statement.
    ok = ok && ExecSql(db, kStoreJournal) && ExecSql(db, "PRAGMA foreign_keys=ON") &&
         ExecSql(db, "PRAGMA temp_store=MEMORY");
    if (!ok) {
        DWORD error = id != 0 && id != kStoreApplicationId ? ERROR_CANTOPEN : OpenError(db);
        CloseRefused(db, hadLog);
        return error;
    }
    *out = db;
    return 0;
}

std::recursive_mutex& StoreLock() {
    static std::recursive_mutex& lock = *new std::recursive_mutex;
    return lock;
}

DWORD CloseObjectStore() {
    std::lock_guard guard(StoreLock());
    StoreState& s = State();
    DWORD error = 0;
    if (s.db) {
        EndHeldOffWrites(s.db);
        // Closing writes the log back too, but says nothing when that fails (a full disk).
        // What other connections still read stays in the log, and a checkpoint another one runs
        // at this moment (SQLITE_BUSY) writes it back for us; the last close removes the log.
        const int rc = sqlite3_wal_checkpoint_v2(s.db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
        if (rc != SQLITE_OK && rc != SQLITE_BUSY) error = ErrorFromSqlite(sqlite3_extended_errcode(s.db));
        CloseStoreFile(s.db);
    }
    s.db = nullptr;
    s.damaged = false;
    s.schemas.clear();
    return error;
}

sqlite3* ObjectStore() {
    std::lock_guard guard(StoreLock());
    StoreState& s = State();
    if (!s.hookRegistered) {
        s.hookRegistered = true;
        OnDeviceFolderChange([] { CloseObjectStore(); });
        // A process that ends without closing it (a tool, a start that hands its request over)
        // closes it at its exit. Not while another thread is inside a call on it: its log then
        // stays, and the next open reads it.
        std::atexit([] {
            std::unique_lock busy(StoreLock(), std::try_to_lock);
            if (busy) CloseObjectStore();
        });
    }
    if (s.damaged) {
        SetLastError(ERROR_FILE_CORRUPT);
        return nullptr;
    }
    if (!s.db) {
        const fs::path file = ObjectStoreFile();
        std::error_code missing;
        const std::uintmax_t size = fs::file_size(file, missing);
        const bool hadLog = HasLog(file);
        if (DWORD error = OpenStoreFile(file, true, &s.db)) {
            s.damaged = error == ERROR_FILE_CORRUPT;
            SetLastError(error);
            return nullptr;
        }
        // Damage found only where a read meets it would come after writes that took what could
        // not be read for missing: the settings of a first start written over the user's.
        if (DWORD error = missing || size == 0 ? 0 : QuickCheck(s.db)) {
            CloseRefused(s.db, hadLog);
            s.db = nullptr;
            s.damaged = error == ERROR_FILE_CORRUPT;
            SetLastError(error);
            return nullptr;
        }
        // Marked in the store itself, so that the program learns of it whoever opened it first.
        if (!missing && size == 0) ExecSql(s.db, kMarkFoundEmpty);
    }
    return s.db;
}

bool ObjectStoreFoundEmpty(bool forget) {
    std::lock_guard guard(StoreLock());
    sqlite3* db = ObjectStore();
    if (!db) return false;
    sqlite3_stmt* st = nullptr;
    bool marked = sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &st, nullptr) == SQLITE_OK &&
                  sqlite3_step(st) == SQLITE_ROW && sqlite3_column_int(st, 0) == kFoundEmptyMark;
    sqlite3_finalize(st);
    if (marked && forget) ExecSql(db, "PRAGMA user_version = 0");
    return marked;
}

bool IsObjectStoreFile(const struct stat& file) {
    std::string store = ObjectStoreFile().string();
    for (const char* suffix : {"", "-wal", "-shm"}) {
        struct stat st{};
        if (::stat((store + suffix).c_str(), &st) == 0 && st.st_dev == file.st_dev && st.st_ino == file.st_ino)
            return true;
    }
    return false;
}

}  // namespace platform::core

namespace platform::core {

sqlite3* ObjectStoreToRead(const char* table, DWORD& error) {
    std::lock_guard guard(StoreLock());
    sqlite3* db = ObjectStore();
    if (!db) {
        error = GetLastError() ? GetLastError() : ERROR_CANTOPEN;
        return nullptr;
    }
    SqlStatement exists(db, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?");
    const int step = exists.BindText(1, table).Step();
    error = ErrorFromSqlite(step);
    return step == SQLITE_ROW ? db : nullptr;
}

sqlite3* ObjectStoreWithSchema(const char* schema) {
    std::lock_guard guard(StoreLock());
    sqlite3* db = ObjectStore();
    if (!db) return nullptr;
    auto& applied = State().schemas;
    if (std::find(applied.begin(), applied.end(), schema) == applied.end()) {
        if (!ExecSql(db, schema)) {
            // A busy, damaged or full store says so: a schema may write (rows it needs).
            SetLastError(WriteErrorOf(db));
            return nullptr;
        }
        applied.push_back(schema);
    }
    return db;
}

}  // namespace platform::core

#include "core/store_file.h"

#include "core/device_folder.h"
#include "core/store_faults.h"

#include <platform/errors.h>
#include <platform/host.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <string>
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

StoreState& State() {
    static StoreState state;
    return state;
}

fs::path ObjectStoreFile() { return DeviceFolder() / "Windows" / "objectstore.db"; }

// The header field (user_version) that marks an object store made anew from an empty file, until
// the mark is forgotten.
constexpr int kFoundEmptyMark = 1;
constexpr const char* kMarkFoundEmpty = "PRAGMA user_version = 1";

}  // namespace

DWORD CheckStoreHeader(const fs::path& file) {
    int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return errno == EACCES ? ERROR_ACCESS_DENIED : ERROR_CANTOPEN;
    unsigned char header[100];
    ssize_t got = ::read(fd, header, sizeof header);
    ::close(fd);
    if (got == 0) return 0;
    if (got < static_cast<ssize_t>(sizeof header)) return ERROR_BAD_FORMAT;
    if (std::memcmp(header, "SQLite format 3", 16) != 0) return ERROR_BAD_FORMAT;
    std::uint32_t id = (std::uint32_t{header[68]} << 24) | (std::uint32_t{header[69]} << 16) |
                       (std::uint32_t{header[70]} << 8) | header[71];
    return id == kStoreApplicationId ? 0 : ERROR_BAD_FORMAT;
}

namespace {

// True when the device sees the entry as read-only: its owner may not write it.
bool IsReadOnly(const fs::path& entry) {
    struct stat st{};
    return ::stat(entry.c_str(), &st) == 0 && (st.st_mode & S_IWUSR) == 0;
}

// Why a store file did not open on `db`: damaged, read-only, full; ERROR_CANTOPEN otherwise.
DWORD OpenError(sqlite3* db) {
    DWORD error = db ? ErrorFromSqlite(sqlite3_extended_errcode(db)) : 0;
    return error && error != ERROR_CAN_NOT_COMPLETE ? error : ERROR_CANTOPEN;
}

}  // namespace

bool ExecSql(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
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
    sqlite3* db = nullptr;
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | (create ? SQLITE_OPEN_CREATE : 0);
    if (sqlite3_open_v2(file.c_str(), &db, flags, StoreFileSystem()) != SQLITE_OK) {
        DWORD error = OpenError(db);
        sqlite3_close(db);
        return error;
    }
    sqlite3_busy_timeout(db, 10000);
    // The application id goes into a new file before it turns to WAL: set later, it would sit in
    // the log until a checkpoint, and a second process (or the next start after a crash) would
    // find a header without it and refuse the file.
    bool ok = true;
    sqlite3_stmt* st = nullptr;
    std::uint32_t id = 0;
    if (sqlite3_prepare_v2(db, "PRAGMA application_id", -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
        id = static_cast<std::uint32_t>(sqlite3_column_int64(st, 0));
    sqlite3_finalize(st);
    if (id == 0)
        ok = ExecSql(db, ("PRAGMA application_id=" + std::to_string(static_cast<std::int32_t>(kStoreApplicationId))).c_str());
    else if (id != kStoreApplicationId)
        ok = false;
    // A write is durable once its transaction commits: in WAL mode the commit is in the log,
    // which the next open replays, and the log is synced before the commit returns.
    // A statement inside a longer transaction (a bulk write) saves the pages it changes so that
    // it can be undone alone; kept in memory, that costs no file write per statement.
    ok = ok && ExecSql(db, kStoreJournal) && ExecSql(db, "PRAGMA foreign_keys=ON") &&
         ExecSql(db, "PRAGMA temp_store=MEMORY");
    if (!ok) {
        DWORD error = id != 0 && id != kStoreApplicationId ? ERROR_CANTOPEN : OpenError(db);
        sqlite3_close(db);
        return error;
    }
    *out = db;
    return 0;
}

std::recursive_mutex& StoreLock() {
    static std::recursive_mutex lock;
    return lock;
}

sqlite3* ObjectStore() {
    std::lock_guard guard(StoreLock());
    StoreState& s = State();
    if (!s.hookRegistered) {
        s.hookRegistered = true;
        OnDeviceFolderChange([] {
            std::lock_guard inner(StoreLock());
            if (State().db) sqlite3_close_v2(State().db);
            State().db = nullptr;
            State().damaged = false;
            State().schemas.clear();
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
        if (DWORD error = OpenStoreFile(file, true, &s.db)) {
            SetLastError(error);
            return nullptr;
        }
        // Damage found only where a read meets it would come after writes that took what could
        // not be read for missing: the settings of a first start written over the user's.
        if (DWORD error = missing || size == 0 ? 0 : QuickCheck(s.db)) {
            sqlite3_close_v2(s.db);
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

sqlite3* ObjectStoreWithSchema(const char* schema) {
    std::lock_guard guard(StoreLock());
    sqlite3* db = ObjectStore();
    if (!db) return nullptr;
    auto& applied = State().schemas;
    if (std::find(applied.begin(), applied.end(), schema) == applied.end()) {
        if (!ExecSql(db, schema)) {
            // A damaged or full store says so; anything else is a store that cannot be written.
            DWORD error = ErrorFromSqlite(sqlite3_extended_errcode(db));
            SetLastError(error == ERROR_FILE_CORRUPT || error == ERROR_DISK_FULL ? error : ERROR_CANTWRITE);
            return nullptr;
        }
        applied.push_back(schema);
    }
    return db;
}

}  // namespace platform::core

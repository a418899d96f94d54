#include <platform/volume_copy.h>

#include "core/device_folder.h"
#include "core/store_faults.h"
#include "propdb/last_error.h"
#include "propdb/volumes.h"

#include <platform/errors.h>

#include <unistd.h>

#include <string>

using namespace platform;
using namespace platform::propdb;

namespace {

// The error of a failed SQLite call on `db`.
DWORD ErrorOf(sqlite3* db, int rc) {
    DWORD error = ErrorFromSqlite(rc);
    if (!error) error = ErrorFromSqlite(sqlite3_extended_errcode(db));
    return error ? error : ERROR_CAN_NOT_COMPLETE;
}

// Copies every page of `from` over `to`, in one transaction on `to`: all of them or none.
DWORD CopyPages(sqlite3* to, sqlite3* from) {
    sqlite3_backup* backup = sqlite3_backup_init(to, "main", from, "main");
    if (!backup) return ErrorOf(to, sqlite3_errcode(to));
    int rc = sqlite3_backup_step(backup, -1);
    int finished = sqlite3_backup_finish(backup);
    if (rc == SQLITE_DONE) rc = finished;
    return rc == SQLITE_OK ? 0 : ErrorOf(to, rc);
}

int PageSize(sqlite3* db) {
    int size = 0;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA page_size", -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
        size = sqlite3_column_int(st, 0);
    sqlite3_finalize(st);
    return size;
}

// A volume file, mounted, outside a bulk write: the source or target of a copy. 0 or the error.
DWORD CheckCopied(const VolumeAccess& volume) {
    if (!volume) return GetLastError();
    if (CHECK_SYSTEMGUID(&volume->Id())) return ERROR_NOT_SUPPORTED;
    return sqlite3_get_autocommit(volume->Store().Connection()) ? 0 : ERROR_BUSY;
}

// Writes the pages of `from` into the new file `file` and closes it.
DWORD WriteCopy(sqlite3* from, const std::string& file) {
    sqlite3* copy = nullptr;
    if (sqlite3_open_v2(file.c_str(), &copy, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, core::StoreFileSystem()) !=
        SQLITE_OK) {
        sqlite3_close(copy);
        return ERROR_CANTOPEN;
    }
    // A file that did not exist needs no journal: a copy that fails is deleted whole. Each
    // page is so written once, and the commit puts the file on disk.
    DWORD error = 0;
    int rc = sqlite3_exec(copy, "PRAGMA journal_mode=OFF; PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) error = ErrorOf(copy, rc);
    if (!error) error = CopyPages(copy, from);
    if (sqlite3_close(copy) != SQLITE_OK && !error) error = ERROR_CAN_NOT_COMPLETE;
    return error;
}

}  // namespace

namespace platform {

BOOL CopyVolume(const CEGUID& from, LPCWSTR to) {
    if (!to) return Fail(ERROR_INVALID_PARAMETER, FALSE);
    core::ResolvedPath path = core::ResolveDevicePath(to);
    DWORD error = path.error;
    if (!error && path.exists) error = ERROR_FILE_EXISTS;
    if (error) return Fail(error, FALSE);
    VolumeAccess source(&from);
    if (DWORD refused = CheckCopied(source)) return Fail(refused, FALSE);
    const std::string file = path.host.string();
    error = WriteCopy(source->Store().Connection(), file);
    if (error) {
        for (const char* suffix : {"", "-journal", "-wal", "-shm"}) ::unlink((file + suffix).c_str());
        return Fail(error, FALSE);
    }
    return TRUE;
}

BOOL ReplaceVolume(const CEGUID& into, const CEGUID& from) {
    VolumeAccess target(&into);
    if (DWORD refused = CheckCopied(target)) return Fail(refused, FALSE);
    VolumeAccess source(&from);
    if (DWORD refused = CheckCopied(source)) return Fail(refused, FALSE);
    if (target->HasHandles()) return Fail(ERROR_SHARING_VIOLATION, FALSE);
    sqlite3* to = target->Store().Connection();
    sqlite3* of = source->Store().Connection();
    // Pages of another size cannot go into a file with a write-ahead log.
    if (PageSize(to) == 0 || PageSize(to) != PageSize(of)) return Fail(ERROR_NOT_SUPPORTED, FALSE);
    DWORD error = CopyPages(to, of);
    // Whatever the target's connection knew of the file may be wrong now.
    target->ForgetTables();
    target->Store().ForgetFile();
    return Done(error);
}

}  // namespace platform

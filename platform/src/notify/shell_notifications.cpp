// The shell's standing notifications, kept in the object store.
#include "core/clock.h"
#include "core/sql_statement.h"
#include "core/store_file.h"
#include "shell/shell_windows.h"

#include <platform/errors.h>
#include <platform/notify.h>
#include <platform/utf16.h>

#include <cstring>
#include <mutex>

namespace {

using platform::core::SqlStatement;

// cbStruct must be this size or this build's sizeof(SHNOTIFICATIONDATA); any other size is
// rejected as an invalid parameter.
constexpr DWORD kDeviceRecordSize = 56;

// One row per class id and notification id, so adding the same pair again replaces the row.
// `added` holds NowFileTime and orders the listing.
constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS shell_notifications(
    clsid BLOB NOT NULL,
    id INTEGER NOT NULL,
    priority INTEGER NOT NULL,
    duration INTEGER NOT NULL,
    flags INTEGER NOT NULL,
    has_icon INTEGER NOT NULL,
    title TEXT NOT NULL,
    html TEXT NOT NULL,
    added INTEGER NOT NULL,
    PRIMARY KEY(clsid, id));
)sql";

// The table is created when it is missing. On failure callers report GetLastError, or
// ERROR_CANTOPEN when that is 0.
sqlite3* Store() { return platform::core::ObjectStoreWithSchema(kSchema); }

// The class id as its 16 bytes in the device's order (little-endian fields).
std::string ClassIdBytes(const CLSID& id) {
    std::string bytes(16, '\0');
    for (int i = 0; i < 4; ++i) bytes[i] = static_cast<char>(id.Data1 >> (8 * i));
    for (int i = 0; i < 2; ++i) bytes[4 + i] = static_cast<char>(id.Data2 >> (8 * i));
    for (int i = 0; i < 2; ++i) bytes[6 + i] = static_cast<char>(id.Data3 >> (8 * i));
    std::memcpy(&bytes[8], id.Data4, 8);
    return bytes;
}

CLSID ClassIdFromBytes(const std::string& bytes) {
    CLSID id{};
    // A blob of any length other than 16 reads back as an all-zero id rather than failing.
    if (bytes.size() != 16) return id;
    auto byte = [&](int i) { return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i])); };
    id.Data1 = byte(0) | byte(1) << 8 | byte(2) << 16 | byte(3) << 24;
    id.Data2 = static_cast<WORD>(byte(4) | byte(5) << 8);
    id.Data3 = static_cast<WORD>(byte(6) | byte(7) << 8);
    std::memcpy(id.Data4, &bytes[8], 8);
    return id;
}

}  // namespace

LRESULT SHNotificationAdd(SHNOTIFICATIONDATA* data) {
    if (!data || (data->cbStruct != kDeviceRecordSize && data->cbStruct != sizeof(SHNOTIFICATIONDATA)))
        return ERROR_INVALID_PARAMETER;
    // The store lock is held from opening the store through the write, so concurrent adds and
    // removes do not interleave.
    std::lock_guard guard(platform::core::StoreLock());
    sqlite3* db = Store();
    if (!db) return GetLastError() ? GetLastError() : ERROR_CANTOPEN;  // why the store cannot be used
    SqlStatement put(db,
                     "INSERT OR REPLACE INTO shell_notifications"
                     "(clsid, id, priority, duration, flags, has_icon, title, html, added) "
                     "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");
    put.BindBlob(1, ClassIdBytes(data->clsid)).Bind(2, data->dwID).Bind(3, data->npPriority).Bind(4, data->csDuration);
    // Only whether an icon was given is stored, not the icon itself.
    put.Bind(5, data->grfFlags).Bind(6, data->hicon != nullptr);
    // A null title or HTML is stored as an empty string, because both columns are NOT NULL.
    put.BindText(7, platform::ToUtf8(data->pszTitle ? data->pszTitle : L""));
    put.BindText(8, platform::ToUtf8(data->pszHTML ? data->pszHTML : L""));
    put.Bind(9, platform::core::NowFileTime());
    if (!put.Run()) return platform::core::WriteErrorOf(db);
    // The shell is told only after the row has been written.
    platform::shell::NotificationsChanged();
    return ERROR_SUCCESS;
}

LRESULT SHNotificationRemove(const CLSID* clsid, DWORD id) {
    if (!clsid) return ERROR_INVALID_PARAMETER;
    std::lock_guard guard(platform::core::StoreLock());
    sqlite3* db = Store();
    if (!db) return GetLastError() ? GetLastError() : ERROR_CANTOPEN;  // why the store cannot be used
    SqlStatement remove(db, "DELETE FROM shell_notifications WHERE clsid = ? AND id = ?");
    if (!remove.BindBlob(1, ClassIdBytes(*clsid)).Bind(2, id).Run()) return platform::core::WriteErrorOf(db);
    // Removing a pair that is not stored reports ERROR_FILE_NOT_FOUND and leaves the shell untold.
    if (!sqlite3_changes(db)) return ERROR_FILE_NOT_FOUND;
    platform::shell::NotificationsChanged();
    return ERROR_SUCCESS;
}

namespace platform {

std::vector<StandingNotification> StandingNotifications(DWORD* error) {
    std::vector<StandingNotification> list;
    DWORD failed = 0;
    // Callers may pass a null `error`; failures are then dropped, and an empty list is all they
    // see.
    if (!error) error = &failed;
    std::lock_guard guard(core::StoreLock());
    // When the store cannot be read, the reason is left in *error and the list returned is empty.
    sqlite3* db = core::ObjectStoreToRead("shell_notifications", *error);
    if (!db) return list;
    SqlStatement rows(db,
                      "SELECT clsid, id, priority, duration, flags, has_icon, title, html, added "
                      "FROM shell_notifications ORDER BY added, rowid");
    int step;
    while ((step = rows.Step()) == SQLITE_ROW) {
        StandingNotification n;
        n.clsid = ClassIdFromBytes(rows.Blob(0));
        n.id = static_cast<DWORD>(rows.Int(1));
        n.priority = static_cast<DWORD>(rows.Int(2));
        n.duration = static_cast<DWORD>(rows.Int(3));
        n.flags = static_cast<DWORD>(rows.Int(4));
        n.hasIcon = rows.Int(5) != 0;
        n.title = FromUtf8(rows.Text(6));
        n.html = FromUtf8(rows.Text(7));
        n.added = rows.Int(8);
        list.push_back(std::move(n));
    }
    // A failed step discards the rows already read, so callers never get a partial list.
    if (step != SQLITE_DONE) {
        list.clear();
        *error = core::ErrorFromSqlite(step);
    }
    return list;
}

}  // namespace platform

// Timed user notifications: kept in the object store, one per program and arguments, started by
// RunDueNotifications when their time has come.
#include "process/process_object.h"
#include "process/start_program.h"
#include "registry/registry_store.h"

#include "core/clock.h"
#include "core/sql_statement.h"
#include "core/store_file.h"
#include "core/store_transaction.h"

#include <platform/datetime.h>
#include <platform/errors.h>
#include <platform/notify.h>
#include <platform/utf16.h>

#include <cstdio>
#include <cstring>
#include <mutex>

namespace {

using platform::core::SqlStatement;

constexpr DWORD kDeviceTriggerSize = 52;
constexpr const wchar_t* kRunAtTimeArguments = L"AppRunAtTime";

// `program` is the folded form of the program's device path, so that one program under two
// spellings keeps one notification per arguments.
constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS user_notifications(
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    application TEXT NOT NULL,
    program TEXT NOT NULL,
    arguments TEXT NOT NULL,
    start BLOB NOT NULL,
    due INTEGER NOT NULL,
    UNIQUE(program, arguments));
)sql";

sqlite3* Store() { return platform::core::ObjectStoreWithSchema(kSchema); }

HANDLE HandleOf(std::int64_t id) { return reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(id)); }
std::int64_t IdOf(HANDLE handle) { return static_cast<std::int64_t>(reinterpret_cast<std::intptr_t>(handle)); }

// The UTC moment of a local SYSTEMTIME on the FILETIME scale; false for an invalid time.
bool DueTime(const SYSTEMTIME& local, std::int64_t* due) {
    FILETIME localFile, utc;
    if (!SystemTimeToFileTime(&local, &localFile) || !LocalFileTimeToFileTime(&localFile, &utc)) return false;
    *due = static_cast<std::int64_t>((std::uint64_t{utc.dwHighDateTime} << 32) | utc.dwLowDateTime);
    return true;
}

std::string_view TimeBytes(const SYSTEMTIME& time) {
    return std::string_view(reinterpret_cast<const char*>(&time), sizeof time);
}

SYSTEMTIME TimeFromBytes(const std::string& bytes) {
    SYSTEMTIME time{};
    if (bytes.size() == sizeof time) std::memcpy(&time, bytes.data(), sizeof time);
    return time;
}

HANDLE Fail(DWORD error) {
    SetLastError(error);
    return nullptr;
}

// Registers (or, with `existing`, changes) the notification; its handle, or null with the error.
HANDLE Register(HANDLE existing, const std::wstring& application, const std::wstring& arguments, const SYSTEMTIME& start) {
    std::int64_t due;
    if (application.empty() || !DueTime(start, &due)) return Fail(ERROR_INVALID_PARAMETER);
    std::lock_guard guard(platform::core::StoreLock());
    sqlite3* db = Store();
    if (!db) return Fail(GetLastError() ? GetLastError() : ERROR_CANTOPEN);  // why the store cannot be used
    platform::core::StoreTransaction transaction(db);
    if (!transaction.ok()) return Fail(platform::core::WriteErrorOf(db));
    std::string program = platform::registry::FoldedName(application);
    std::string args = platform::ToUtf8(arguments);
    if (existing) {
        // The changed notification takes the place of any other of the same program and arguments.
        SqlStatement other(db, "DELETE FROM user_notifications WHERE program = ? AND arguments = ? AND id <> ?");
        SqlStatement change(db,
                            "UPDATE user_notifications SET application = ?, program = ?, arguments = ?, start = ?, "
                            "due = ? WHERE id = ?");
        if (!other.BindText(1, program).BindText(2, args).Bind(3, IdOf(existing)).Run())
            return Fail(platform::core::WriteErrorOf(db));
        change.BindText(1, platform::ToUtf8(application)).BindText(2, program).BindText(3, args);
        if (!change.BindBlob(4, TimeBytes(start)).Bind(5, due).Bind(6, IdOf(existing)).Run())
            return Fail(platform::core::WriteErrorOf(db));
        if (sqlite3_changes(db) == 0) return Fail(ERROR_INVALID_PARAMETER);
    } else {
        SqlStatement put(db,
                         "INSERT INTO user_notifications(application, program, arguments, start, due) "
                         "VALUES (?, ?, ?, ?, ?) ON CONFLICT(program, arguments) DO UPDATE SET "
                         "application = excluded.application, start = excluded.start, due = excluded.due");
        put.BindText(1, platform::ToUtf8(application)).BindText(2, program).BindText(3, args);
        if (!put.BindBlob(4, TimeBytes(start)).Bind(5, due).Run()) return Fail(platform::core::WriteErrorOf(db));
    }
    SqlStatement id(db, "SELECT id FROM user_notifications WHERE program = ? AND arguments = ?");
    if (id.BindText(1, program).BindText(2, args).Step() != SQLITE_ROW) return Fail(ERROR_CANTWRITE);
    HANDLE handle = HandleOf(id.Int(0));
    if (!transaction.Commit()) return Fail(platform::core::WriteErrorOf(db));
    return handle;
}

}  // namespace

HANDLE CeSetUserNotificationEx(HANDLE notification, CE_NOTIFICATION_TRIGGER* trigger, CE_USER_NOTIFICATION* user) {
    if (!trigger || (trigger->dwSize != kDeviceTriggerSize && trigger->dwSize != sizeof(CE_NOTIFICATION_TRIGGER)))
        return Fail(ERROR_INVALID_PARAMETER);
    if (user || (trigger->dwType != CNT_TIME && trigger->dwType != CNT_CLASSICTIME)) return Fail(ERROR_NOT_SUPPORTED);
    if (!trigger->lpszApplication) return Fail(ERROR_INVALID_PARAMETER);
    return Register(notification, trigger->lpszApplication, trigger->lpszArguments ? trigger->lpszArguments : L"",
                    trigger->stStartTime);
}

BOOL CeRunAppAtTime(LPCWSTR application, SYSTEMTIME* time) {
    if (!application || !*application) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (time) return Register(nullptr, application, kRunAtTimeArguments, *time) ? TRUE : FALSE;
    std::lock_guard guard(platform::core::StoreLock());
    sqlite3* db = Store();
    SqlStatement remove(db, "DELETE FROM user_notifications WHERE program = ? AND arguments = ?");
    if (!db || !remove.BindText(1, platform::registry::FoldedName(application))
                    .BindText(2, platform::ToUtf8(kRunAtTimeArguments))
                    .Run()) {
        SetLastError(ERROR_CANTWRITE);
        return FALSE;
    }
    return TRUE;
}

BOOL CeClearUserNotification(HANDLE notification) {
    std::lock_guard guard(platform::core::StoreLock());
    sqlite3* db = Store();
    if (!db) return FALSE;
    SqlStatement remove(db, "DELETE FROM user_notifications WHERE id = ?");
    if (!remove.Bind(1, IdOf(notification)).Run() || sqlite3_changes(db) == 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return TRUE;
}

namespace platform {

std::vector<TimedNotification> TimedNotifications() {
    std::vector<TimedNotification> list;
    std::lock_guard guard(core::StoreLock());
    sqlite3* db = Store();
    if (!db) return list;
    SqlStatement rows(db, "SELECT id, application, arguments, start FROM user_notifications ORDER BY due, id");
    while (rows.Step() == SQLITE_ROW)
        list.push_back({HandleOf(rows.Int(0)), FromUtf8(rows.Text(1)), FromUtf8(rows.Text(2)), TimeFromBytes(rows.Blob(3))});
    return list;
}

int RunDueNotifications() {
    struct Due {
        std::wstring application, arguments;
    };
    std::vector<Due> due;
    {
        // Taken out of the store before they start: each runs once, also when two callers race.
        std::lock_guard guard(core::StoreLock());
        sqlite3* db = Store();
        if (!db) return 0;
        core::StoreTransaction transaction(db);
        if (!transaction.ok()) return 0;
        std::int64_t now = core::NowFileTime();
        SqlStatement rows(db, "SELECT application, arguments FROM user_notifications WHERE due <= ? ORDER BY due, id");
        rows.Bind(1, now);
        while (rows.Step() == SQLITE_ROW) due.push_back({FromUtf8(rows.Text(0)), FromUtf8(rows.Text(1))});
        SqlStatement remove(db, "DELETE FROM user_notifications WHERE due <= ?");
        if (!remove.Bind(1, now).Run() || !transaction.Commit()) return 0;
    }
    int started = 0;
    for (const Due& d : due) {
        pid_t pid;
        if (DWORD error = process::StartProgram(d.application, d.arguments, &pid)) {
            std::fprintf(stderr, "pursa: cannot start %s %s (error %u)\n", ToUtf8(d.application).c_str(),
                         ToUtf8(d.arguments).c_str(), static_cast<unsigned>(error));
            continue;
        }
        process::ProcessObject ended(pid);  // collected once it ends; nobody waits for it here
        ++started;
    }
    return started;
}

}  // namespace platform

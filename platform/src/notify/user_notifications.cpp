// Timed user notifications: kept in the object store, one per program and arguments, started by
// RunDueNotifications when their time has come and kept until their program has done its run.
#include "process/process_identity.h"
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
#include <platform/process.h>
#include <platform/utf16.h>

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>

namespace {

using platform::core::SqlStatement;

constexpr DWORD kDeviceTriggerSize = 52;
constexpr const wchar_t* kRunAtTimeArguments = L"AppRunAtTime";

// `program` is the folded form of the program's device path, so that one program under two
// spellings keeps one notification per arguments.
//
// A notification whose program has been started has a run: `runner` is the process that started
// it and waits for its end, `started` the program's process once it runs (ProcessIdentity), and
// `renewed` is set when the notification is registered again meanwhile. A run whose processes
// have both ended without finishing it (killed, the host restarted) counts as none.
constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS user_notifications(
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    application TEXT NOT NULL,
    program TEXT NOT NULL,
    arguments TEXT NOT NULL,
    start BLOB NOT NULL,
    due INTEGER NOT NULL,
    UNIQUE(program, arguments));
CREATE TABLE IF NOT EXISTS user_notification_runs(
    id INTEGER PRIMARY KEY,
    runner TEXT NOT NULL,
    started TEXT NOT NULL,
    renewed INTEGER NOT NULL);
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
    // A run under way answers for the notification as it was: this one stays when it ends.
    SqlStatement renew(db, "UPDATE user_notification_runs SET renewed = 1 WHERE id = ?");
    if (!renew.Bind(1, IdOf(handle)).Run()) return Fail(platform::core::WriteErrorOf(db));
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
    if (!db) return FALSE;
    SqlStatement remove(db, "DELETE FROM user_notifications WHERE program = ? AND arguments = ?");
    if (!remove.BindText(1, platform::registry::FoldedName(application))
             .BindText(2, platform::ToUtf8(kRunAtTimeArguments))
             .Run()) {
        SetLastError(platform::core::WriteErrorOf(db));
        return FALSE;
    }
    return TRUE;
}

BOOL CeClearUserNotification(HANDLE notification) {
    std::lock_guard guard(platform::core::StoreLock());
    sqlite3* db = Store();
    if (!db) return FALSE;
    SqlStatement remove(db, "DELETE FROM user_notifications WHERE id = ?");
    if (!remove.Bind(1, IdOf(notification)).Run()) {
        SetLastError(platform::core::WriteErrorOf(db));
        return FALSE;
    }
    if (sqlite3_changes(db) == 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return TRUE;
}

namespace platform {

std::vector<TimedNotification> TimedNotifications(DWORD* error) {
    std::vector<TimedNotification> list;
    DWORD failed = 0;
    if (!error) error = &failed;
    std::lock_guard guard(core::StoreLock());
    sqlite3* db = core::ObjectStoreToRead("user_notifications", *error);
    if (!db) return list;
    SqlStatement rows(db, "SELECT id, application, arguments, start FROM user_notifications ORDER BY due, id");
    int step;
    while ((step = rows.Step()) == SQLITE_ROW)
        list.push_back({HandleOf(rows.Int(0)), FromUtf8(rows.Text(1)), FromUtf8(rows.Text(2)), TimeFromBytes(rows.Blob(3))});
    if (step != SQLITE_DONE) {
        list.clear();
        *error = core::ErrorFromSqlite(step);
    }
    return list;
}

namespace {

// A due notification this call runs.
struct DueStart {
    std::int64_t id;
    std::wstring application, arguments;
    std::unique_ptr<process::ProcessObject> program;  // once started
};

std::string Described(const DueStart& d) { return ToUtf8(d.application) + " " + ToUtf8(d.arguments); }

// Takes the due notifications that no run holds (their program started here or by another
// call, still running) as runs of this process, in one step, so that two calls at once start
// each once. 0, or why the store could not be read or written.
DWORD TakeDue(sqlite3* db, const std::string& runner, std::vector<DueStart>& due) {
    core::StoreTransaction transaction(db);
    if (!transaction.ok()) return core::WriteErrorOf(db);
    SqlStatement rows(db,
                      "SELECT n.id, n.application, n.arguments, r.runner, r.started FROM user_notifications n "
                      "LEFT JOIN user_notification_runs r ON r.id = n.id WHERE n.due <= ? ORDER BY n.due, n.id");
    rows.Bind(1, core::NowFileTime());
    int step;
    while ((step = rows.Step()) == SQLITE_ROW) {
        if (process::IsRunning(rows.Text(3)) || process::IsRunning(rows.Text(4))) continue;
        due.push_back({rows.Int(0), FromUtf8(rows.Text(1)), FromUtf8(rows.Text(2)), nullptr});
    }
    if (step != SQLITE_DONE) return core::ErrorFromSqlite(step);
    // The runs of notifications removed meanwhile go, whether their processes still run or not:
    // the end of such a run finds nothing to remove (EndRun names the notification by its id,
    // which no notification registered later takes).
    SqlStatement gone(db, "DELETE FROM user_notification_runs WHERE id NOT IN (SELECT id FROM user_notifications)");
    if (!gone.Run()) return core::WriteErrorOf(db);
    for (const DueStart& d : due) {
        SqlStatement take(db, "INSERT OR REPLACE INTO user_notification_runs(id, runner, started, renewed) VALUES (?, ?, '', 0)");
        if (!take.Bind(1, d.id).BindText(2, runner).Run()) return core::WriteErrorOf(db);
    }
    if (!transaction.Commit()) return core::WriteErrorOf(db);
    return 0;
}

// Ends this process's run of a notification: `done` removes the notification too, unless it was
// registered anew meanwhile. 0, or why the store could not be written.
DWORD EndRun(sqlite3* db, const std::string& runner, std::int64_t id, bool done) {
    core::StoreTransaction transaction(db);
    if (!transaction.ok()) return core::WriteErrorOf(db);
    SqlStatement remove(db,
                        "DELETE FROM user_notifications WHERE id = ? AND EXISTS (SELECT 1 FROM user_notification_runs "
                        "WHERE id = ? AND runner = ? AND renewed = 0)");
    if (done && !remove.Bind(1, id).Bind(2, id).BindText(3, runner).Run()) return core::WriteErrorOf(db);
    SqlStatement end(db, "DELETE FROM user_notification_runs WHERE id = ? AND runner = ?");
    if (!end.Bind(1, id).BindText(2, runner).Run() || !transaction.Commit()) return core::WriteErrorOf(db);
    return 0;
}

// Runs `work` on the store under its lock: its result, or why the store cannot be opened.
DWORD OnStore(const std::function<DWORD(sqlite3*)>& work) {
    std::lock_guard guard(core::StoreLock());
    sqlite3* db = Store();
    if (!db) return GetLastError() ? GetLastError() : ERROR_CANTOPEN;
    return work(db);
}

// Why a program could not be started, with the host file it was looked for as.
std::string WhyNotStarted(DWORD error, const std::filesystem::path& host) {
    const std::string code = "(error " + std::to_string(error) + ")";
    if (error == ERROR_FILE_NOT_FOUND)
        return code + (host.empty() ? ": its path names no program in the program folder" : ": there is no file " + host.string());
    if (error == ERROR_ACCESS_DENIED && !host.empty()) return code + ": " + host.string() + " is not executable";
    return code;
}

constexpr const char* kNoIdentity =
    "this host does not tell when a process started (/proc cannot be read), and a run is held by its processes";

}  // namespace

DueRun RunDueNotifications() {
    DueRun run;
    // Without its identity this process could hold no run: another call would take its runs as
    // ended and start their programs again.
    const std::string runner = process::ProcessIdentity(::getpid());
    if (runner.empty()) {
        std::fprintf(stderr, "pursa: no timed start was run: %s\n", kNoIdentity);
        run.unheld = true;
        return run;
    }
    std::vector<DueStart> due;
    run.error = OnStore([&](sqlite3* db) { return TakeDue(db, runner, due); });
    if (run.error) return run;
    auto end = [&](const DueStart& d, bool done) {
        const DWORD error = OnStore([&](sqlite3* db) { return EndRun(db, runner, d.id, done); });
        if (!error) return;
        std::fprintf(stderr, "pursa: the end of the run of %s could not be noted in the device's store; it stays "
                     "registered and starts again at the next run\n", Described(d).c_str());
        if (!run.error) run.error = error;
    };
    std::vector<DueStart> waiting;
    for (DueStart& d : due) {
        // Beside this process, the program's own holds the run, should this one end first: it is
        // stored before the program runs anything, so that no moment passes without a holder.
        DWORD notNoted = 0;  // why the store did not take that note
        bool unidentified = false;
        auto hold = [&](pid_t pid) {
            const std::string started = process::ProcessIdentity(pid);
            if (started.empty()) {
                unidentified = true;
                return DWORD{ERROR_NOT_SUPPORTED};
            }
            notNoted = OnStore([&](sqlite3* db) {
                SqlStatement note(db, "UPDATE user_notification_runs SET started = ? WHERE id = ? AND runner = ?");
                if (!note.BindText(1, started).Bind(2, d.id).BindText(3, runner).Run()) return core::WriteErrorOf(db);
                return DWORD{0};
            });
            return notNoted;
        };
        std::filesystem::path host;
        pid_t pid = 0;
        if (const DWORD error = process::StartProgram(d.application, d.arguments, &pid, hold, &host)) {
            if (notNoted) {
                std::fprintf(stderr, "pursa: %s was not started: its run could not be noted in the device's store; it "
                             "stays registered and starts at the next run\n", Described(d).c_str());
                if (!run.error) run.error = notNoted;
            } else if (unidentified) {
                std::fprintf(stderr, "pursa: %s was not started: %s; it stays registered\n", Described(d).c_str(), kNoIdentity);
                run.unheld = true;
            } else {
                std::fprintf(stderr, "pursa: cannot start %s %s; it stays registered and starts at the next run\n",
                             Described(d).c_str(), WhyNotStarted(error, host).c_str());
            }
            ++run.notDone;
            end(d, false);
            continue;
        }
        ++run.started;
        d.program = std::make_unique<process::ProcessObject>(pid, pid ? 0 : process::RecordedExitCode());
        waiting.push_back(std::move(d));
    }
    // Each run is settled as its program ends, whichever ends first: a program that takes long,
    // or hangs, holds its own run only.
    while (!waiting.empty()) {
        std::vector<process::ProcessObject*> running;
        for (const DueStart& d : waiting) running.push_back(d.program.get());
        const std::size_t first = process::WaitForFirstEnd(running);
        const DueStart& d = waiting[first];
        const DWORD status = d.program->ExitCode();
        if (status == EXIT_CODE_UNSEEN) {
            std::fprintf(stderr, "pursa: how %s ended could not be seen; it stays registered and starts at the next run\n",
                         Described(d).c_str());
        } else if (status != 0) {
            std::fprintf(stderr, "pursa: %s ended with the status %u; it stays registered and starts at the next run\n",
                         Described(d).c_str(), static_cast<unsigned>(status));
        }
        if (status != 0) ++run.notDone;
        end(d, status == 0);
        waiting.erase(waiting.begin() + static_cast<std::ptrdiff_t>(first));
    }
    return run;
}

}  // namespace platform

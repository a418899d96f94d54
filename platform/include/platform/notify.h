// Notifications: timed user notifications that start a program at a given time, and the shell's
// notifications (a title and a text under an icon, for example an alert) that stand until they
// are removed.
//
// Both are kept in the object store, so they outlive the program that set them and every process
// on the device folder sees the same set.
#pragma once

#include <platform/handle.h>
#include <platform/types.h>

#include <string>
#include <vector>

// ---- Timed user notifications -------------------------------------------------------------

#define CNT_EVENT 1u
#define CNT_TIME 2u
#define CNT_PERIOD 3u
#define CNT_CLASSICTIME 4u

// What starts the program: at stStartTime (local time) for CNT_TIME and CNT_CLASSICTIME. The
// device's record is 52 bytes; dwSize may be that or this host's sizeof.
struct CE_NOTIFICATION_TRIGGER {
    DWORD dwSize;
    DWORD dwType;
    DWORD dwEvent;
    LPWSTR lpszApplication;
    LPWSTR lpszArguments;
    SYSTEMTIME stStartTime;
    SYSTEMTIME stEndTime;
};
using PCE_NOTIFICATION_TRIGGER = CE_NOTIFICATION_TRIGGER*;

// What would be shown to the user when the notification fires (a dialog, a sound).
struct CE_USER_NOTIFICATION {
    DWORD ActionFlags;
    LPWSTR pwszDialogTitle;
    LPWSTR pwszDialogText;
    LPWSTR pwszSound;
    DWORD nMaxSound;
    DWORD dwReserved;
};
using PCE_USER_NOTIFICATION = CE_USER_NOTIFICATION*;

// Registers a timed notification that starts trigger->lpszApplication (a device program path,
// see process.h) with trigger->lpszArguments at trigger->stStartTime. There is one notification
// per program and arguments: a new one replaces the one registered before (and keeps its handle).
// `notification`, when not null, names a registered notification to change instead. Returns the
// notification's handle (usable by CeClearUserNotification from any process), or null with
// ERROR_INVALID_PARAMETER (a missing program, a bad time) or ERROR_NOT_SUPPORTED (a trigger type
// other than CNT_TIME and CNT_CLASSICTIME, or `user` given: nothing can be shown to the user).
// Nothing runs by itself: a notification that is due starts its program at the next
// platform::RunDueNotifications().
HANDLE CeSetUserNotificationEx(HANDLE notification, CE_NOTIFICATION_TRIGGER* trigger, CE_USER_NOTIFICATION* user);

// Starts `application` with the command line "AppRunAtTime" at `time` (local time), replacing its
// earlier such registration; a null `time` removes that registration.
BOOL CeRunAppAtTime(LPCWSTR application, SYSTEMTIME* time);

// Removes a registered notification; FALSE and ERROR_INVALID_PARAMETER when there is none of that
// handle.
BOOL CeClearUserNotification(HANDLE notification);

// ---- Shell notifications --------------------------------------------------------------------

// Priorities: an informing bubble shown for its duration, or an icon only.
#define SHNP_ICONIC 0u
#define SHNP_INFORM 0x1B1u
using SHNP = DWORD;

// The device's record is 56 bytes; cbStruct may be that or this host's sizeof.
struct SHNOTIFICATIONDATA {
    DWORD cbStruct;
    DWORD dwID;
    SHNP npPriority;
    DWORD csDuration;
    HICON hicon;
    DWORD grfFlags;
    CLSID clsid;
    HWND hwndSink;
    LPCWSTR pszHTML;
    LPCWSTR pszTitle;
    LPARAM lParam;
};

// Adds the notification (clsid, dwID) to the standing set, with its priority, duration, flags,
// title and text (null texts count as empty). Adding one that stands already replaces it, so its
// bubble comes up again. The icon, sink window and parameter belong to the calling process and
// are not kept (only whether there was an icon). ERROR_SUCCESS, or ERROR_INVALID_PARAMETER.
LRESULT SHNotificationAdd(SHNOTIFICATIONDATA* data);

// Removes the notification (clsid, id): ERROR_SUCCESS, or ERROR_FILE_NOT_FOUND when it did not
// stand (which changes nothing).
LRESULT SHNotificationRemove(const CLSID* clsid, DWORD id);

// ---- The layer's side ------------------------------------------------------------------------

namespace platform {

// Starts every timed notification whose time has come (by the layer's clock) and removes it;
// returns how many were started. A notification whose program cannot be started is removed too
// and reported on standard error. This is what `pursa-device run-due` calls (see the README).
int RunDueNotifications();

struct TimedNotification {
    HANDLE handle;
    std::wstring application;
    std::wstring arguments;
    SYSTEMTIME start;  // local time, as registered
};

// The registered timed notifications, in the order they fall due.
std::vector<TimedNotification> TimedNotifications();

struct StandingNotification {
    CLSID clsid;
    DWORD id;
    DWORD priority;
    DWORD duration;  // seconds
    DWORD flags;
    bool hasIcon;
    std::wstring title;
    std::wstring html;
    std::int64_t added;  // when it was last added, as a FILETIME value
};

// The standing shell notifications, oldest first; the shell shows these.
std::vector<StandingNotification> StandingNotifications();

}  // namespace platform

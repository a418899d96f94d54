// Notifications: timed user notifications that start a program at a given time, the shell's
// notifications (a title and a text under an icon, for example an alert) that stand until they
// are removed, and the icons a window keeps in the task bar's notification area.
//
// The first two are kept in the object store, so they outlive the program that set them and every
// process on the device folder sees the same set; the icons belong to the process.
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
// ERROR_INVALID_PARAMETER (a missing program, a bad time), ERROR_NOT_SUPPORTED (a trigger type
// other than CNT_TIME and CNT_CLASSICTIME, or `user` given: nothing can be shown to the user), or
// why the object store could not keep it: ERROR_SHARING_VIOLATION while another process holds its
// write lock for longer than the layer waits, ERROR_DISK_FULL, ERROR_FILE_CORRUPT ...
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
// title and text (null texts count as empty). The text is HTML: it is kept as given, and the
// bubble shows it as plain text (see html_text.h). Adding one that stands already replaces it, so its
// bubble comes up again. The icon, sink window and parameter belong to the calling process and
// are not kept (only whether there was an icon). ERROR_SUCCESS, or ERROR_INVALID_PARAMETER.
LRESULT SHNotificationAdd(SHNOTIFICATIONDATA* data);

// Removes the notification (clsid, id): ERROR_SUCCESS, or ERROR_FILE_NOT_FOUND when it did not
// stand (which changes nothing).
LRESULT SHNotificationRemove(const CLSID* clsid, DWORD id);

// ---- Notification-area icons ----------------------------------------------------------------

#define NIM_ADD 0u
#define NIM_MODIFY 1u
#define NIM_DELETE 2u

#define NIF_MESSAGE 0x1u
#define NIF_ICON 0x2u
#define NIF_TIP 0x4u

// The device's record is 152 bytes; cbSize may be that or this host's sizeof.
struct NOTIFYICONDATAW {
    DWORD cbSize;
    HWND hWnd;
    UINT uID;
    UINT uFlags;            // which of the three below count
    UINT uCallbackMessage;  // NIF_MESSAGE
    HICON hIcon;            // NIF_ICON
    WCHAR szTip[64];        // NIF_TIP
};
using NOTIFYICONDATA = NOTIFYICONDATAW;
using PNOTIFYICONDATAW = NOTIFYICONDATAW*;

// The icons a window keeps in the task bar, left of the shell's own items, each known by its
// window and id. NIM_ADD adds one (FALSE when that window already has one of that id), NIM_MODIFY
// changes what uFlags names, NIM_DELETE removes it (both FALSE when there is none). The shell
// draws a copy of the icon: the caller may destroy its own. A tap on the icon posts the
// callback message to the window, with the id in wParam and WM_LBUTTONDOWN, then WM_LBUTTONUP,
// in lParam. An icon goes with its window: once the window no longer exists it is dropped.
// FALSE (ERROR_INVALID_PARAMETER) for another message, a record of the wrong size or a window
// that is none.
BOOL Shell_NotifyIconW(DWORD message, PNOTIFYICONDATAW data);
#define Shell_NotifyIcon Shell_NotifyIconW

// ---- The layer's side ------------------------------------------------------------------------

namespace platform {

// What RunDueNotifications did.
struct DueRun {
    int started = 0;  // programs started
    int notDone = 0;  // due notifications whose program could not start or did not end with 0
    DWORD error = 0;  // why the object store could not be read or written; 0 when it could
    bool unheld = false;  // a program was not started: the host does not tell when a process started
};

// Starts the program of every timed notification whose time has come (by the layer's clock) and
// waits until each has ended, settling each run as its program ends, whichever ends first. A
// notification is removed only once its program was seen ending with the exit code 0, and not
// when the program registered it anew meanwhile (its next time). One whose program cannot be
// started, ends with another code, is killed or ends unseen stays registered, and the next call
// starts it again; this is said on the standard error. While a started program runs, or the call
// that started it waits for it, no call (of this process or another) starts it again, and two
// calls at once start each due notification once. A program is started only once its run is
// noted in the store with its process; where the host does not tell when a process started, none
// is (`unheld`). `error`: ERROR_SHARING_VIOLATION while another process holds the store's write
// lock for longer than the layer waits, ERROR_DISK_FULL, ERROR_FILE_CORRUPT, ERROR_ACCESS_DENIED
// (read-only) ...; nothing is started when the due notifications cannot be taken, a program whose
// run cannot be noted is not started, and a run whose end cannot be stored is started again by a
// later call. This is what `pursa-device run-due` calls (see the README).
DueRun RunDueNotifications();

struct TimedNotification {
    HANDLE handle;
    std::wstring application;
    std::wstring arguments;
    SYSTEMTIME start;  // local time, as registered
};

// The registered timed notifications, in the order they fall due. `error`, when given, is 0, or
// why the object store could not be read (the list is then empty).
std::vector<TimedNotification> TimedNotifications(DWORD* error = nullptr);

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

// A notification-area icon as the shell keeps it.
struct NotifyIcon {
    HWND window;
    UINT id;
    UINT callbackMessage;  // 0: none
    bool hasIcon;
    std::wstring tip;
};

// The notification-area icons, in the order they were added (the task bar shows the first at
// the right).
std::vector<NotifyIcon> NotifyIcons();

// The standing shell notifications, oldest first; the shell shows these. `error`, when given, is
// 0, or why the object store could not be read (the list is then empty).
std::vector<StandingNotification> StandingNotifications(DWORD* error = nullptr);

}  // namespace platform

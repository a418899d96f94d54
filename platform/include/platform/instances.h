// Finding windows, and reaching the top-level windows of the program's other running instances.
//
// Every process on one device folder that has top-level windows of the program's own classes
// answers the others through a channel of its own (a UNIX socket under "\Windows\Instances"),
// which only processes of the same host user may use. Through it:
// - FindWindowW finds such a window of another process and gives a handle for it;
// - SendMessageW to that handle delivers WM_NULL or a message in [WM_USER, 0xBFFF] with its two
//   integers (nothing else can cross: a pointer means nothing in another process). The other
//   process handles it inside whatever loop it is pumping (its main loop, a dialog's, a message
//   box's), and the call returns that handler's result. It waits 10 seconds at most: after that,
//   or when the other process is gone, it returns 0 with ERROR_TIMEOUT or
//   ERROR_INVALID_WINDOW_HANDLE (a handler that runs late is not undone);
// - SetForegroundWindow on that handle activates the window in its process and raises that
//   process's device screen on the desktop.
// While this process waits for such an answer it handles no request of others itself.
//
// Deciding who is first: the device's first-instance lock does. A FindWindowW that finds no
// window takes the lock when no other process holds it, and this process then keeps it until it
// ends, its last top-level window of the program's classes is gone, or the device folder
// changes: it is the first instance. While another process holds the lock and has not answered
// (it is starting and has no window yet, runs without a window, or hangs), FindWindowW looks
// again until it finds the window, that process answers without one or lets go of the lock, or
// 10 seconds have passed (NULL with ERROR_TIMEOUT). So of programs started at the same moment
// that each look for the other's main window and create their own when there is none, only the
// one that holds the lock becomes the first instance, and a start never becomes a second first
// instance beside one it cannot reach. Each connection to a channel is read as its bytes come,
// beside the others, so that connections that send nothing (for a second each at most) hold up
// no other.
//
// A headless display with the real clock waits for other processes' requests as for input; with
// the virtual clock of tests, input can only come from the test's script (see test/input.h), so a
// test process that serves other processes switches to the real clock first.
#pragma once

#include <platform/types.h>

// The first top-level window whose class name (or class atom) and text match, comparing names
// without regard to case; a null class or text matches any. This process's windows are searched
// first (front to back, hidden ones included), then those of the other instances (see above).
// NULL when none matches.
HWND FindWindowW(LPCWSTR className, LPCWSTR windowName);

namespace platform {

// True while this process holds the device's first-instance lock (see above): a program whose
// FindWindowW found no running instance may start as the first one only then.
bool IsFirstInstance();

}  // namespace platform

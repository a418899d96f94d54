// Focus, activation, pen capture, key state and the beep.
#pragma once

#include <platform/types.h>

// Gives the keyboard focus to `hwnd` (NULL: to no window): WM_KILLFOCUS(new) goes to the window
// losing it, then WM_SETFOCUS(old) to the one getting it; a top-level or parented window (not a
// WS_CHILD) is raised, and the top-level window holding it is activated first. Returns the window
// that had the focus; NULL with ERROR_INVALID_WINDOW_HANDLE when `hwnd` is no window, and nothing
// changes for a disabled window.
HWND SetFocus(HWND hwnd);
HWND GetFocus();

// The active top-level window (the one the device's task bar names) and the foreground window,
// which on this single-program device are the same.
HWND GetActiveWindow();
HWND GetForegroundWindow();
// Activates the top-level window holding `hwnd` and raises it: WM_ACTIVATE(WA_INACTIVE, new) to
// the old active window, then WM_ACTIVATE(WA_ACTIVE, old) to the new one. For a window of
// another instance see platform/instances.h.
BOOL SetForegroundWindow(HWND hwnd);

// From now on all pen input goes to `hwnd`, in its client coordinates (a point left of or above
// it is negative, so its 16-bit halves read 32768 or more). The window that had the capture gets
// WM_CAPTURECHANGED with the new one in lParam. Returns the previous capture window.
HWND SetCapture(HWND hwnd);
// Ends the capture; the window that had it gets WM_CAPTURECHANGED(0, 0).
BOOL ReleaseCapture();
HWND GetCapture();

// The state of a key or VK_LBUTTON (the stylus) as the hardware has it now, ahead of the queue:
// bit 15 set while it is down.
SHORT GetAsyncKeyState(int key);

// Sounds a beep (any type; 0xFFFFFFFF is the simple beep). The layer counts beeps for tests.
BOOL MessageBeep(UINT type);

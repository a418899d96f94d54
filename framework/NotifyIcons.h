// The program's icons in the task bar's notification area, each known by its window and id; a
// tap on one reaches the window as kNotifyIconMessage (the id in wParam, WM_LBUTTONDOWN and then
// WM_LBUTTONUP in lParam).
#pragma once

#include <platform/types.h>

inline constexpr UINT kNotifyIconMessage = 3025;

// Adds the icon (the shell keeps a copy of `icon`) with the tip when one is given (at most 63
// characters are kept). False when the window has an icon of that id already or is no window.
bool AddNotifyIcon(HWND window, UINT id, HICON icon, const wchar_t* tip);
// Gives the window's icon of that id the new icon and, when one is given, the new tip. False
// when there is no such icon.
bool ModifyNotifyIcon(HWND window, UINT id, HICON icon, const wchar_t* tip);
// Removes it; false when there is none.
bool DeleteNotifyIcon(HWND window, UINT id);

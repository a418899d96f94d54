// Window, scroll-bar and drawing helpers over the platform's window half.
#pragma once

#include <platform/types.h>

// The top-level ancestor of the active window (the active window itself when it has no
// parent); null when no window is active.
HWND GetTopLevelActiveWindow();
// The window's first child.
HWND GetFirstChildWindow(HWND window);
// GetWindow with the given relation.
HWND GetRelatedWindow(HWND window, UINT relation);
// Scrolls the window's contents, invalidating and erasing what is uncovered; true on success.
bool ScrollWindowBy(HWND window, int dx, int dy, const RECT* scroll, const RECT* clip);
// A one-pixel outline of the rectangle drawn as four one-pixel rectangles with the selected
// pen and brush (top, right, bottom, left edge); stops with false at the first that fails.
BOOL DrawFrameRect(HDC dc, const RECT* rect);
// The bar's position; 0 when it cannot be read.
int GetScrollPosition(HWND window, int bar);
// The bar's range; false, outputs untouched, when it cannot be read.
bool GetScrollRangeOf(HWND window, int bar, int* minimum, int* maximum);

// Painting windows: update regions, WM_PAINT, device contexts of windows, scrolling.
//
// Every window keeps an update region in client coordinates and a pending-erase flag. The queue
// hands out WM_PAINT for a visible window whose update region is not empty once no posted message
// or input is waiting. Every device context of a window draws only on the pixels the window shows:
// its children and the siblings (and ancestors' siblings) stacked above it are clipped away.
#pragma once

#include <platform/gdi.h>
#include <platform/types.h>

struct PAINTSTRUCT {
    HDC hdc;
    BOOL fErase;  // the background still needs erasing (WM_ERASEBKGND answered 0)
    RECT rcPaint;
    BOOL fRestore;
    BOOL fIncUpdate;
    BYTE rgbReserved[32];
};
using LPPAINTSTRUCT = PAINTSTRUCT*;

// Adds `rect` (client coordinates; NULL = the whole client area) to the update region; with
// `erase` the background is erased before the next paint. A NULL window invalidates every window.
BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase);
// Removes `rect` (NULL = everything, which also drops a pending erase) from the update region.
BOOL ValidateRect(HWND hwnd, const RECT* rect);
// Sends WM_PAINT at once to the window and then to each of its visible descendants whose update
// region is not empty; nothing for a hidden window.
BOOL UpdateWindow(HWND hwnd);
// The bounds of the update region in client coordinates (all zero when it is empty); with
// `erase` a pending erase is carried out first. TRUE when the region is not empty.
BOOL GetUpdateRect(HWND hwnd, LPRECT rect, BOOL erase);

// Starts painting: when an erase is pending, WM_ERASEBKGND is sent with the new device context
// and fErase tells whether it was left undone; the update region is validated. The context is
// clipped to the update region (and to what the window shows); rcPaint is the region's bounds.
HDC BeginPaint(HWND hwnd, LPPAINTSTRUCT paint);
// Releases the context of BeginPaint.
BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* paint);

// A device context on the window's client area (GetDC) or on the whole window, its scroll bar
// included (GetWindowDC; windows have no other frame), clipped to what the window shows. Both
// have their origin at the window's top-left corner. A NULL window gives a context on the whole
// screen. Each must be given back with ReleaseDC.
HDC GetDC(HWND hwnd);
HDC GetWindowDC(HWND hwnd);
// 1 when `dc` was a context of GetDC / GetWindowDC of that window and is now released, else 0.
int ReleaseDC(HWND hwnd, HDC dc);

// Scrolls the client area (or `scroll`, further limited to `clip`; both in client coordinates)
// by (dx, dy): the pixels the window shows are moved exactly, the pending update region moves
// with them, and the uncovered part (with any part whose source was not shown) is returned in
// `update` and, with SW_INVALIDATE, invalidated (SW_ERASE: with an erase). SW_SCROLLCHILDREN
// moves the children that lie in the scrolled area with the content. `updateRegion` is not
// filled: pass NULL. Returns the complexity of the uncovered part (NULLREGION, SIMPLEREGION,
// COMPLEXREGION) or RGN_ERROR.
int ScrollWindowEx(HWND hwnd, int dx, int dy, const RECT* scroll, const RECT* clip, HRGN updateRegion,
                   LPRECT update, UINT flags);

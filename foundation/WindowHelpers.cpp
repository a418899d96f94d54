/*
 * Window helpers over the platform that climb to the active window's top-level ancestor, scroll
 * with invalidation, draw a one-pixel frame and read one scroll-bar field at a time.
 */
#include <foundation/WindowHelpers.h>

#include <platform/platform.h>

HWND GetTopLevelActiveWindow() {
    HWND window = GetActiveWindow();
    if (!window) return nullptr;
    while (HWND parent = GetParent(window)) window = parent;
    return window;
}

HWND GetFirstChildWindow(HWND window) { return GetWindow(window, GW_CHILD); }

HWND GetRelatedWindow(HWND window, UINT relation) { return GetWindow(window, relation); }

bool ScrollWindowBy(HWND window, int dx, int dy, const RECT* scroll, const RECT* clip) {
    // No update region or rectangle is asked for, and RGN_ERROR is the only result counted as
    // failure.
    return ScrollWindowEx(window, dx, dy, scroll, clip, nullptr, nullptr, SW_INVALIDATE | SW_ERASE) != RGN_ERROR;
}

BOOL DrawFrameRect(HDC dc, const RECT* r) {
    // Each edge is one pixel thick: for a rect (0, 0, 10, 5) the top edge covers x 0 to 10 and y 0
    // to 1.
    if (!Rectangle(dc, r->left, r->top, r->right, r->top + 1)) return FALSE;
    if (!Rectangle(dc, r->right - 1, r->top, r->right, r->bottom)) return FALSE;
    if (!Rectangle(dc, r->left, r->bottom - 1, r->right, r->bottom)) return FALSE;
    return Rectangle(dc, r->left, r->top, r->left + 1, r->bottom);
}

int GetScrollPosition(HWND window, int bar) {
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    // Only the field named in fMask is filled in, so nPos is the one value read.
    info.fMask = SIF_POS;
    if (!GetScrollInfo(window, bar, &info)) return 0;
    return info.nPos;
}

bool GetScrollRangeOf(HWND window, int bar, int* minimum, int* maximum) {
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_RANGE;
    if (!GetScrollInfo(window, bar, &info)) return false;
    *minimum = info.nMin;
    *maximum = info.nMax;
    return true;
}

// SetScrollInfo and GetScrollInfo: on a scroll-bar control, or on a window's own bars (see
// window/window_scroll_bar.h).
#include "controls/scroll_values.h"
#include "window/window_scroll_bar.h"

#include <platform/controls.h>
#include <platform/window.h>

using namespace platform::controls;

// SB_CTL works only on a scroll-bar control, which ScrollBarValues recognises by answering
// non-null. SB_VERT and SB_HORZ go to the window's own bars, and any other bar value answers 0.
int SetScrollInfo(HWND hwnd, int bar, LPCSCROLLINFO info, BOOL redraw) {
    if (!info || !IsWindow(hwnd)) return 0;
    if (bar == SB_CTL) return ScrollBarValues(hwnd, nullptr) ? SetScrollBarValues(hwnd, *info, redraw) : 0;
    if (bar != SB_VERT && bar != SB_HORZ) return 0;
    return platform::window::SetWindowScrollInfo(hwnd, bar, *info, redraw != FALSE);
}

BOOL GetScrollInfo(HWND hwnd, int bar, LPSCROLLINFO info) {
    // An fMask with none of SIF_ALL's bits fails before the window is looked at.
    if (!info || !(info->fMask & SIF_ALL) || !IsWindow(hwnd)) return FALSE;
    if (bar == SB_CTL) {
        int trackPos = 0;
        // The control's track position comes back through trackPos, so that Fill can report it
        // under SIF_TRACKPOS.
        ScrollValues* values = ScrollBarValues(hwnd, &trackPos);
        if (!values) return FALSE;
        values->Fill(*info, trackPos);
        return TRUE;
    }
    if (bar != SB_VERT && bar != SB_HORZ) return FALSE;
    return platform::window::GetWindowScrollInfo(hwnd, bar, *info) ? TRUE : FALSE;
}

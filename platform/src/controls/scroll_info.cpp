// SetScrollInfo and GetScrollInfo: on a scroll-bar control, or on the values a window keeps for
// its own scrolling (windows here have no frame to draw a bar in).
#include "controls/scroll_values.h"

#include <platform/controls.h>
#include <platform/window.h>

#include <map>
#include <utility>

using namespace platform::controls;

namespace {

std::map<std::pair<HWND, int>, ScrollValues>& WindowBars() {
    static std::map<std::pair<HWND, int>, ScrollValues> bars;
    return bars;
}

// The values kept for a window's own bar; windows that are gone are forgotten on the way.
ScrollValues& WindowBar(HWND hwnd, int bar) {
    auto& bars = WindowBars();
    for (auto it = bars.begin(); it != bars.end();) it = IsWindow(it->first.first) ? std::next(it) : bars.erase(it);
    return bars[{hwnd, bar}];
}

}  // namespace

int SetScrollInfo(HWND hwnd, int bar, LPCSCROLLINFO info, BOOL redraw) {
    if (!info || !IsWindow(hwnd)) return 0;
    if (bar == SB_CTL) return ScrollBarValues(hwnd, nullptr) ? SetScrollBarValues(hwnd, *info, redraw) : 0;
    if (bar != SB_VERT && bar != SB_HORZ) return 0;
    ScrollValues& values = WindowBar(hwnd, bar);
    values.Apply(*info);
    return values.pos;
}

BOOL GetScrollInfo(HWND hwnd, int bar, LPSCROLLINFO info) {
    if (!info || !(info->fMask & SIF_ALL) || !IsWindow(hwnd)) return FALSE;
    if (bar == SB_CTL) {
        int trackPos = 0;
        ScrollValues* values = ScrollBarValues(hwnd, &trackPos);
        if (!values) return FALSE;
        values->Fill(*info, trackPos);
        return TRUE;
    }
    if (bar != SB_VERT && bar != SB_HORZ) return FALSE;
    const ScrollValues& values = WindowBar(hwnd, bar);
    values.Fill(*info, values.pos);
    return TRUE;
}

#include "window/window_scroll_bar.h"

#include "window/modal_loop.h"
#include "window/visible_region.h"
#include "window/window_dc.h"

#include <platform/input.h>
#include <platform/queue.h>
#include <platform/window.h>

namespace platform::window {

namespace {

using controls::VerticalBar;

bool g_barsPending = false;  // some window's barPending is set

// A bar with nothing to scroll is drawn disabled and takes no taps. (A disabled window takes no
// taps at all, but its bar keeps its look, as its content does.)
bool Usable(const Window* window) { return window->verticalBar.values.CanScroll(); }

void Send(HWND hwnd, int code, int position = 0) { SendMessageW(hwnd, WM_VSCROLL, MAKEWPARAM(code, position), 0); }

// The window while its bar is shown and holds the stylus; null otherwise.
Window* Holding(HWND hwnd) {
    Window* window = Lookup(hwnd);
    return window && window->HasScrollBar() && window->verticalBar.Tracking() ? window : nullptr;
}

// The bar lets go of the stylus and of the capture, and only then tells the window
// (SB_THUMBPOSITION after a drag, SB_ENDSCROLL always), so that the window may take the capture.
void Release(HWND hwnd) {
    Window* window = Lookup(hwnd);
    if (!window || !window->verticalBar.Tracking()) return;
    std::optional<int> thumb = window->verticalBar.Release();
    DrawScrollBarSoon(window);
    if (GetCapture() == hwnd) ReleaseCapture();
    if (thumb) Send(hwnd, SB_THUMBPOSITION, *thumb);
    Send(hwnd, SB_ENDSCROLL);
}

// What the tracking loop takes for itself: the stylus on the window and the repeat timer.
bool TakeForBar(HWND hwnd, UINT_PTR timer, const MSG& msg) {
    Window* window = Holding(hwnd);
    if (!window) return false;
    if (msg.message == WM_TIMER && !msg.hwnd && timer && msg.wParam == timer) {
        int code = window->verticalBar.RepeatCode(window->ScrollBarRect());
        if (code >= 0) Send(hwnd, code);
        if (Holding(hwnd)) SetTimer(nullptr, timer, VerticalBar::kNextRepeat, nullptr);
        return true;
    }
    if (msg.hwnd != hwnd) return false;
    if (msg.message == WM_MOUSEMOVE) {
        if (std::optional<int> position = window->verticalBar.PenMove(window->ScrollBarRect(), static_cast<SHORT>(HIWORD(msg.lParam)))) {
            DrawScrollBarSoon(window);
            Send(hwnd, SB_THUMBTRACK, *position);
        }
        return true;
    }
    if (msg.message == WM_LBUTTONUP) {
        Release(hwnd);
        return true;
    }
    return false;
}

}  // namespace

int SetWindowScrollInfo(HWND hwnd, int bar, const SCROLLINFO& info, bool redraw) {
    Window* window = Lookup(hwnd);
    if (!window) return 0;
    if (bar == SB_HORZ) {
        window->horizontalValues.Apply(info);
        return window->horizontalValues.pos;
    }
    controls::ScrollValues& values = window->verticalBar.values;
    values.Apply(info);
    int position = values.pos;
    bool needed = values.CanScroll();
    if (needed != window->HasScrollBar() && (needed || !(info.fMask & SIF_DISABLENOSCROLL))) {
        window->style ^= WS_VSCROLL;  // the layer's own change: no WM_STYLECHANGED
        ScrollBarShownOrHidden(hwnd);
    } else if (redraw && window->HasScrollBar())
        DrawScrollBarSoon(window);
    return position;
}

bool GetWindowScrollInfo(HWND hwnd, int bar, SCROLLINFO& info) {
    Window* window = Lookup(hwnd);
    if (!window) return false;
    if (bar == SB_HORZ) {
        window->horizontalValues.Fill(info, window->horizontalValues.pos);
    } else {
        window->verticalBar.values.Fill(info, window->verticalBar.ShownPos());
    }
    return true;
}

void ScrollBarShownOrHidden(HWND hwnd) {
    Window* window = Lookup(hwnd);
    if (!window) return;
    InvalidateTree(window);
    RefreshWindowDCs();
    RECT client = window->ClientRect();
    SendMessageW(hwnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.right, client.bottom));
}

void DrawScrollBarSoon(Window* window) {
    window->barPending = true;
    g_barsPending = true;
}

void DrawPendingScrollBars() {
    if (!g_barsPending) return;
    g_barsPending = false;
    for (Window* window : AllWindows()) {
        if (!window->barPending) continue;
        window->barPending = false;
        if (!window->HasScrollBar() || !IsShown(window)) continue;
        HDC dc = AcquireWindowDC(window, std::nullopt, true);
        window->verticalBar.Paint(dc, window->ScrollBarRect(), Usable(window));
        ReleaseWindowDC(dc);
    }
}

void TrackScrollBar(HWND hwnd, POINT point) {
    Window* window = Lookup(hwnd);
    if (!window || !window->HasScrollBar() || !Usable(window) || window->verticalBar.Tracking()) return;
    if (!window->verticalBar.PenDown(window->ScrollBarRect(), point.y)) return;
    DrawScrollBarSoon(window);
    SetCapture(hwnd);
    UINT_PTR timer = 0;
    if ((window = Holding(hwnd)) && !window->verticalBar.HoldsThumb()) {
        timer = SetTimer(nullptr, 0, VerticalBar::kFirstRepeat, nullptr);
        Send(hwnd, window->verticalBar.RepeatCode(window->ScrollBarRect()));
    }
    RunModalLoop([hwnd] { return !Holding(hwnd) || GetCapture() != hwnd; },
                 [hwnd, timer](MSG& msg) { return TakeForBar(hwnd, timer, msg); });
    if (timer) KillTimer(nullptr, timer);
    Release(hwnd);  // when the loop ended otherwise: the capture taken, the bar hidden, WM_QUIT
}

}  // namespace platform::window

// The scroll-bar control: arrows, trough and thumb, and the tracking of the stylus on them. While
// the stylus is down the bar holds the capture and runs a loop of its own, so that its repeat
// timer and the stylus reach it whatever window's handler started the tracking.
#include "controls/control_classes.h"
#include "controls/control_states.h"
#include "controls/scroll_values.h"
#include "controls/vertical_bar.h"
#include "window/modal_loop.h"
#include "window/window_class.h"

#include <platform/controls.h>
#include <platform/input.h>
#include <platform/paint.h>
#include <platform/window.h>

namespace platform::controls {

namespace {

// The id of the timer that repeats arrow and trough steps while the stylus is held down.
constexpr UINT_PTR kRepeatTimer = 1;

struct ScrollBar {
    VerticalBar bar;
    // Lets the bar re-enable itself only when it was disabled here, and never a window that was
    // disabled by some other call.
    bool disabledForRange = false;  // disabled by SIF_DISABLENOSCROLL
};

ControlStates<ScrollBar>& Bars() {
    static ControlStates<ScrollBar> bars;
    return bars;
}

RECT ClientOf(HWND hwnd) {
    RECT client;
    GetClientRect(hwnd, &client);
    return client;
}

// Painting and tracking both check this: the bar must have a range to scroll and its window must
// be enabled.
bool Usable(HWND hwnd, const ScrollBar& state) {
    return state.bar.values.CanScroll() && !(GetWindowLongW(hwnd, GWL_STYLE) & WS_DISABLED);
}

// This bar is vertical, so it always sends WM_VSCROLL. MAKEWPARAM keeps only the low 16 bits of
// `position`.
void Send(HWND hwnd, int code, int position = 0) {
    if (HWND parent = GetParent(hwnd))
        SendMessageW(parent, WM_VSCROLL, MAKEWPARAM(code, position), reinterpret_cast<LPARAM>(hwnd));
}

void Paint(HWND hwnd, const ScrollBar& state) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    state.bar.Paint(dc, ClientOf(hwnd), Usable(hwnd, state));
    EndPaint(hwnd, &ps);
}

// The stylus went up (or the capture went elsewhere): the bar lets go before it tells the
// parent, so that the parent may take the capture back when it hears SB_ENDSCROLL.
void EndTracking(HWND hwnd, ScrollBar& state) {
    std::optional<int> thumb = state.bar.Release();
    KillTimer(hwnd, kRepeatTimer);
    // After WM_CAPTURECHANGED the capture already belongs to another window, so it is released
    // only while this bar still holds it.
    if (GetCapture() == hwnd) ReleaseCapture();
    InvalidateRect(hwnd, nullptr, FALSE);
    // SB_THUMBPOSITION goes out only when Release reports that the thumb was held.
    if (thumb) Send(hwnd, SB_THUMBPOSITION, *thumb);
    Send(hwnd, SB_ENDSCROLL);
}

void Track(HWND hwnd, ScrollBar& state, int y) {
    // A press while already tracking, on an unusable bar, or one PenDown turns down starts
    // nothing.
    if (state.bar.Tracking() || !Usable(hwnd, state) || !state.bar.PenDown(ClientOf(hwnd), y)) return;
    SetCapture(hwnd);
    InvalidateRect(hwnd, nullptr, FALSE);
    // A press on an arrow or the trough sends its first step at once; the timer repeats it after
    // kFirstRepeat, then every kNextRepeat.
    if (!state.bar.HoldsThumb()) {
        Send(hwnd, state.bar.RepeatCode(ClientOf(hwnd)));
        SetTimer(hwnd, kRepeatTimer, VerticalBar::kFirstRepeat, nullptr);
    }
    // Track returns only when the loop stops, which happens once tracking ends or the bar's state
    // is gone after destruction, so the caller's WM_LBUTTONDOWN handling waits for the whole drag.
    window::RunModalLoop([hwnd] {
        ScrollBar* current = Bars().Find(hwnd);
        return !current || !current->bar.Tracking();
    });
}

LRESULT ScrollBarProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CREATE) {
        Bars().Create(hwnd);
        return 0;
    }
    ScrollBar* state = Bars().Find(hwnd);
    if (!state) return DefWindowProcW(hwnd, message, wParam, lParam);
    // Sign-extended, because under capture the stylus can be above the bar, giving a negative y.
    int y = static_cast<SHORT>(HIWORD(lParam));
    switch (message) {
        case WM_DESTROY:
            Bars().Erase(hwnd);
            return 0;
        case WM_PAINT:
            Paint(hwnd, *state);
            return 0;
        case WM_ERASEBKGND:
            return 1;
        case WM_SIZE:
        case WM_ENABLE:
        case WM_STYLECHANGED:
            InvalidateRect(hwnd, nullptr, FALSE);
            return 0;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
            Track(hwnd, *state, y);
            return 0;
        case WM_MOUSEMOVE:
            if (!state->bar.Tracking()) return 0;
            // PenMove answers a position only when the thumb moved, so SB_THUMBTRACK goes out only
            // on real moves.
            if (std::optional<int> position = state->bar.PenMove(ClientOf(hwnd), y)) {
                InvalidateRect(hwnd, nullptr, FALSE);
                Send(hwnd, SB_THUMBTRACK, *position);
            }
            return 0;
        case WM_TIMER:
            if (wParam == kRepeatTimer && state->bar.Tracking()) {
                int code = state->bar.RepeatCode(ClientOf(hwnd));
                // A negative code sends nothing this time, but the timer is still re-armed as long
                // as tracking goes on.
                if (code >= 0) Send(hwnd, code);
                // The parent's handling of the step may destroy the bar, so the state is looked up
                // again before the old pointer is used.
                if ((state = Bars().Find(hwnd)) && state->bar.Tracking())
                    SetTimer(hwnd, kRepeatTimer, VerticalBar::kNextRepeat, nullptr);
            }
            return 0;
        case WM_LBUTTONUP:
            if (state->bar.Tracking()) EndTracking(hwnd, *state);
            return 0;
        case WM_CAPTURECHANGED:
            // lParam is the window taking the capture; losing it to any other window ends tracking
            // as if the stylus had been lifted.
            if (state->bar.Tracking() && reinterpret_cast<HWND>(lParam) != hwnd) EndTracking(hwnd, *state);
            return 0;
        default:
            return DefWindowProcW(hwnd, message, wParam, lParam);
    }
}

}  // namespace

ScrollValues* ScrollBarValues(HWND hwnd, int* trackPos) {
    ScrollBar* state = Bars().Find(hwnd);
    if (!state) return nullptr;
    // trackPos receives the position the bar shows, which may differ from values.pos while the
    // thumb is being dragged.
    if (trackPos) *trackPos = state->bar.ShownPos();
    return &state->bar.values;
}

int SetScrollBarValues(HWND hwnd, const SCROLLINFO& info, bool redraw) {
    ScrollBar* state = Bars().Find(hwnd);
    if (!state) return 0;
    ScrollValues& values = state->bar.values;
    values.Apply(info);
    int position = values.pos;
    // With SIF_DISABLENOSCROLL, the enabled state follows whether there is anything to scroll, and
    // EnableWindow is called only when that changes.
    if (info.fMask & SIF_DISABLENOSCROLL) {
        bool disable = !values.CanScroll();
        if (disable != state->disabledForRange) {
            state->disabledForRange = disable;
            EnableWindow(hwnd, disable ? FALSE : TRUE);
        }
    } else if (state->disabledForRange && values.CanScroll()) {
        state->disabledForRange = false;
        EnableWindow(hwnd, TRUE);
    }
    if (redraw) InvalidateRect(hwnd, nullptr, FALSE);
    return position;
}

void RegisterScrollBarClass() {
    WNDCLASSW wc{};
    wc.lpfnWndProc = ScrollBarProc;
    wc.lpszClassName = L"ScrollBar";
    window::RegisterSystemClass(wc);
}

}  // namespace platform::controls

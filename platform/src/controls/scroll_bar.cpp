// The scroll-bar control: arrows, trough and thumb, and the tracking of the stylus on them. While
// the stylus is down the bar holds the capture and runs a loop of its own, so that its repeat
// timer and the stylus reach it whatever window's handler started the tracking.
#include "controls/control_classes.h"
#include "controls/control_states.h"
#include "controls/scroll_values.h"
#include "window/modal_loop.h"
#include "window/window_class.h"

#include <platform/controls.h>
#include <platform/display.h>
#include <platform/gdi.h>
#include <platform/input.h>
#include <platform/paint.h>
#include <platform/window.h>

#include <algorithm>

namespace platform::controls {

namespace {

constexpr UINT_PTR kRepeatTimer = 1;
constexpr UINT kFirstRepeat = 300;
constexpr UINT kNextRepeat = 100;

enum class Part { None, LineUp, LineDown, PageUp, PageDown, Thumb };

struct ScrollBar {
    ScrollValues values;
    Part tracking = Part::None;
    int trackPos = 0;    // the thumb's position while it is dragged
    int grab = 0;        // where on the thumb the stylus holds it
    int penY = 0;        // the stylus, in client coordinates, while tracking
    bool disabledForRange = false;  // disabled by SIF_DISABLENOSCROLL
};

ControlStates<ScrollBar>& Bars() {
    static ControlStates<ScrollBar> bars;
    return bars;
}

// Where the parts lie along the bar.
struct Geometry {
    int arrow = 0;       // the height of each arrow
    int troughTop = 0;
    int troughBottom = 0;
    int thumbTop = 0;
    int thumbLength = 0;  // 0: no thumb

    Geometry(HWND hwnd, const ScrollBar& bar, int position) {
        RECT client;
        GetClientRect(hwnd, &client);
        int width = client.right, height = client.bottom;
        arrow = std::min(width, height / 2);
        troughTop = arrow;
        troughBottom = height - arrow;
        int trough = troughBottom - troughTop;
        const ScrollValues& v = bar.values;
        if (!v.CanScroll() || trough <= 0) return;
        long span = static_cast<long>(v.max) - v.min + 1;
        int length = v.page ? static_cast<int>(static_cast<long>(trough) * static_cast<long>(v.page) / span) : width;
        thumbLength = std::clamp(length, std::min(trough, 6 * DisplayScale()), trough);
        thumbTop = troughTop + static_cast<int>(static_cast<long>(trough - thumbLength) * (position - v.min) /
                                                (v.MaxPos() - v.min));
    }

    Part HitTest(int y) const {
        if (y < troughTop) return Part::LineUp;
        if (y >= troughBottom) return Part::LineDown;
        if (!thumbLength) return Part::None;
        if (y < thumbTop) return Part::PageUp;
        if (y >= thumbTop + thumbLength) return Part::PageDown;
        return Part::Thumb;
    }

    // The position whose thumb starts at `top`.
    int PositionAt(const ScrollValues& v, int top) const {
        int free = troughBottom - troughTop - thumbLength;
        if (free <= 0) return v.min;
        long offset = std::clamp(top - troughTop, 0, free);
        return v.Clamp(v.min + static_cast<int>((offset * (v.MaxPos() - v.min) + free / 2) / free));
    }
};

bool Usable(HWND hwnd, const ScrollBar& bar) {
    return bar.values.CanScroll() && !(GetWindowLongW(hwnd, GWL_STYLE) & WS_DISABLED);
}

void Send(HWND hwnd, int code, int position = 0) {
    if (HWND parent = GetParent(hwnd))
        SendMessageW(parent, WM_VSCROLL, MAKEWPARAM(code, position), reinterpret_cast<LPARAM>(hwnd));
}

// A filled box with a black frame.
void Box(HDC dc, const RECT& rect, COLORREF fill) {
    HBRUSH frame = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    FillRect(dc, &rect, frame);
    RECT inner = rect;
    InflateRect(&inner, -1, -1);
    HBRUSH brush = CreateSolidBrush(fill);
    FillRect(dc, &inner, brush);
    DeleteObject(brush);
}

void Arrow(HDC dc, const RECT& box, bool up, bool enabled, bool pressed) {
    Box(dc, box, pressed ? RGB(96, 96, 96) : RGB(208, 208, 208));
    int cx = (box.left + box.right) / 2, cy = (box.top + box.bottom) / 2;
    int size = std::max(2, (box.right - box.left) / 4);
    POINT points[3] = {{cx - size, up ? cy + size / 2 : cy - size / 2},
                       {cx + size, up ? cy + size / 2 : cy - size / 2},
                       {cx, up ? cy - size / 2 - 1 : cy + size / 2 + 1}};
    COLORREF ink = enabled ? RGB(0, 0, 0) : RGB(144, 144, 144);
    HBRUSH brush = CreateSolidBrush(ink);
    HPEN pen = CreatePen(PS_SOLID, 1, ink);
    HGDIOBJ oldBrush = SelectObject(dc, brush), oldPen = SelectObject(dc, pen);
    Polygon(dc, points, 3);
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
    DeleteObject(brush);
    DeleteObject(pen);
}

void Paint(HWND hwnd, ScrollBar& bar) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    RECT client;
    GetClientRect(hwnd, &client);
    int shown = bar.tracking == Part::Thumb ? bar.trackPos : bar.values.pos;
    Geometry g(hwnd, bar, shown);
    bool enabled = Usable(hwnd, bar);
    RECT trough{client.left, g.troughTop, client.right, g.troughBottom};
    HBRUSH troughBrush = CreateSolidBrush(RGB(232, 232, 232));
    FillRect(dc, &trough, troughBrush);
    DeleteObject(troughBrush);
    Arrow(dc, RECT{client.left, 0, client.right, g.arrow}, true, enabled, bar.tracking == Part::LineUp);
    Arrow(dc, RECT{client.left, g.troughBottom, client.right, client.bottom}, false, enabled,
          bar.tracking == Part::LineDown);
    if (enabled && g.thumbLength)
        Box(dc, RECT{client.left, g.thumbTop, client.right, g.thumbTop + g.thumbLength}, RGB(176, 176, 176));
    EndPaint(hwnd, &ps);
}

// The code a held part repeats now, or -1 when the stylus has left it (or the thumb has reached
// the stylus in the trough).
int RepeatCode(HWND hwnd, const ScrollBar& bar) {
    Part under = Geometry(hwnd, bar, bar.values.pos).HitTest(bar.penY);
    if (under != bar.tracking) return -1;
    switch (bar.tracking) {
        case Part::LineUp: return SB_LINEUP;
        case Part::LineDown: return SB_LINEDOWN;
        case Part::PageUp: return SB_PAGEUP;
        case Part::PageDown: return SB_PAGEDOWN;
        default: return -1;
    }
}

// The stylus went up (or the capture went elsewhere): the bar lets go before it tells the
// parent, so that the parent may take the capture back when it hears SB_ENDSCROLL.
void EndTracking(HWND hwnd, ScrollBar& bar) {
    Part part = bar.tracking;
    bar.tracking = Part::None;
    KillTimer(hwnd, kRepeatTimer);
    if (GetCapture() == hwnd) ReleaseCapture();
    InvalidateRect(hwnd, nullptr, FALSE);
    if (part == Part::Thumb) Send(hwnd, SB_THUMBPOSITION, bar.trackPos);
    Send(hwnd, SB_ENDSCROLL);
}

void Track(HWND hwnd, ScrollBar& bar, int y) {
    if (bar.tracking != Part::None || !Usable(hwnd, bar)) return;
    Geometry g(hwnd, bar, bar.values.pos);
    Part part = g.HitTest(y);
    if (part == Part::None) return;
    SetCapture(hwnd);
    bar.tracking = part;
    bar.penY = y;
    bar.trackPos = bar.values.pos;
    bar.grab = y - g.thumbTop;
    InvalidateRect(hwnd, nullptr, FALSE);
    if (part != Part::Thumb) {
        Send(hwnd, RepeatCode(hwnd, bar));
        SetTimer(hwnd, kRepeatTimer, kFirstRepeat, nullptr);
    }
    window::RunModalLoop([hwnd] {
        ScrollBar* current = Bars().Find(hwnd);
        return !current || current->tracking == Part::None;
    });
}

LRESULT ScrollBarProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CREATE) {
        Bars().Create(hwnd);
        return 0;
    }
    ScrollBar* bar = Bars().Find(hwnd);
    if (!bar) return DefWindowProcW(hwnd, message, wParam, lParam);
    int y = static_cast<SHORT>(HIWORD(lParam));
    switch (message) {
        case WM_DESTROY:
            Bars().Erase(hwnd);
            return 0;
        case WM_PAINT:
            Paint(hwnd, *bar);
            return 0;
        case WM_ERASEBKGND:
            return 1;
        case WM_SIZE:
        case WM_ENABLE:
            InvalidateRect(hwnd, nullptr, FALSE);
            return 0;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
            Track(hwnd, *bar, y);
            return 0;
        case WM_MOUSEMOVE:
            if (bar->tracking == Part::None) return 0;
            bar->penY = y;
            if (bar->tracking == Part::Thumb) {
                Geometry g(hwnd, *bar, bar->trackPos);
                int position = g.PositionAt(bar->values, y - bar->grab);
                if (position != bar->trackPos) {
                    bar->trackPos = position;
                    InvalidateRect(hwnd, nullptr, FALSE);
                    Send(hwnd, SB_THUMBTRACK, position);
                }
            }
            return 0;
        case WM_TIMER:
            if (wParam == kRepeatTimer && bar->tracking != Part::None) {
                int code = RepeatCode(hwnd, *bar);
                if (code >= 0) Send(hwnd, code);
                if ((bar = Bars().Find(hwnd)) && bar->tracking != Part::None)
                    SetTimer(hwnd, kRepeatTimer, kNextRepeat, nullptr);
            }
            return 0;
        case WM_LBUTTONUP:
            if (bar->tracking != Part::None) {
                bar->penY = y;
                EndTracking(hwnd, *bar);
            }
            return 0;
        case WM_CAPTURECHANGED:
            if (bar->tracking != Part::None && reinterpret_cast<HWND>(lParam) != hwnd) EndTracking(hwnd, *bar);
            return 0;
        default:
            return DefWindowProcW(hwnd, message, wParam, lParam);
    }
}

}  // namespace

ScrollValues* ScrollBarValues(HWND hwnd, int* trackPos) {
    ScrollBar* bar = Bars().Find(hwnd);
    if (!bar) return nullptr;
    if (trackPos) *trackPos = bar->tracking == Part::Thumb ? bar->trackPos : bar->values.pos;
    return &bar->values;
}

int SetScrollBarValues(HWND hwnd, const SCROLLINFO& info, bool redraw) {
    ScrollBar* bar = Bars().Find(hwnd);
    if (!bar) return 0;
    bar->values.Apply(info);
    int position = bar->values.pos;
    if (info.fMask & SIF_DISABLENOSCROLL) {
        bool disable = !bar->values.CanScroll();
        if (disable != bar->disabledForRange) {
            bar->disabledForRange = disable;
            EnableWindow(hwnd, disable ? FALSE : TRUE);
        }
    } else if (bar->disabledForRange && bar->values.CanScroll()) {
        bar->disabledForRange = false;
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

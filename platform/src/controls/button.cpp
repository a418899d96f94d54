// The push button: pressed while the stylus is down on it, BN_CLICKED when it is lifted there.
#include "controls/control_classes.h"
#include "controls/control_states.h"
#include "controls/control_style.h"
#include "controls/drawing.h"
#include "controls/notify_parent.h"
#include "window/window_class.h"

#include <platform/controls.h>
#include <platform/gdi.h>
#include <platform/input.h>
#include <platform/paint.h>
#include <platform/queue.h>
#include <platform/window.h>

namespace platform::controls {

namespace {

// `pressed` drives the drawing; `tracking` decides whether a lift counts as a click.
struct Button {
    HFONT font = nullptr;
    bool tracking = false;  // the stylus went down on it and has not been lifted
    bool pressed = false;   // ... and is over it now
};

ControlStates<Button>& Buttons() {
    static ControlStates<Button> buttons;
    return buttons;
}

// The low four style bits hold the button type; only BS_DEFPUSHBUTTON gets the 2-pixel frame and
// DLGC_DEFPUSHBUTTON.
bool IsDefault(HWND hwnd) { return (StyleOf(hwnd) & 0x0F) == BS_DEFPUSHBUTTON; }

void Paint(HWND hwnd, Button& state) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    RECT rect;
    GetClientRect(hwnd, &rect);
    bool enabled = !(StyleOf(hwnd) & WS_DISABLED);
    // Pressing inverts the colours (black face, white text); a disabled button's text is grey
    // whatever its state.
    COLORREF face = state.pressed ? RGB(0, 0, 0) : RGB(255, 255, 255);
    COLORREF ink = !enabled ? RGB(128, 128, 128) : state.pressed ? RGB(255, 255, 255) : RGB(0, 0, 0);
    int frame = IsDefault(hwnd) ? 2 : 1;
    DrawBox(dc, rect, frame, RGB(0, 0, 0), face);
    RECT inner = rect;
    InflateRect(&inner, -frame, -frame);

    int length = GetWindowTextLengthW(hwnd);
    // One extra character for the terminating null that GetWindowTextW writes.
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    GetWindowTextW(hwnd, text.data(), length + 1);
    HGDIOBJ old = SelectObject(dc, state.font ? state.font : GetStockObject(SYSTEM_FONT));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, ink);
    DrawTextW(dc, text.c_str(), -1, &inner, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    SelectObject(dc, old);
    EndPaint(hwnd, &ps);
}

void SetPressed(HWND hwnd, Button& state, bool pressed) {
    // Returns early when nothing changes, so stylus moves that stay inside do not repaint each
    // time.
    if (state.pressed == pressed) return;
    state.pressed = pressed;
    InvalidateRect(hwnd, nullptr, FALSE);
}

bool Inside(HWND hwnd, LPARAM lParam) {
    RECT client;
    GetClientRect(hwnd, &client);
    // The SHORT casts keep points left of or above the window negative while captured, so PtInRect
    // rejects them.
    POINT point{static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam))};
    return PtInRect(&client, point);
}

LRESULT ButtonProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CREATE) {
        Buttons().Create(hwnd);
        return 0;
    }
    Button* state = Buttons().Find(hwnd);
    if (!state) return DefWindowProcW(hwnd, message, wParam, lParam);
    switch (message) {
        case WM_DESTROY:
            Buttons().Erase(hwnd);
            return 0;
        case WM_PAINT:
            Paint(hwnd, *state);
            return 0;
        case WM_ERASEBKGND:
            // Reports the background as erased, because Paint covers the whole client area with
            // DrawBox.
            return 1;
        case WM_SETTEXT:
        case WM_ENABLE: {
            // Default handling stores the new text or enabled state first, so the repaint reads
            // the new value.
            LRESULT result = DefWindowProcW(hwnd, message, wParam, lParam);
            InvalidateRect(hwnd, nullptr, FALSE);
            return result;
        }
        case WM_STYLECHANGED:
            InvalidateRect(hwnd, nullptr, FALSE);
            return 0;
        case WM_SETFONT:
            state->font = reinterpret_cast<HFONT>(wParam);
            // Repaints only when the low word of lParam asks for a redraw.
            if (LOWORD(lParam)) InvalidateRect(hwnd, nullptr, FALSE);
            return 0;
        case WM_GETFONT:
            return reinterpret_cast<LRESULT>(state->font);
        case WM_GETDLGCODE:
            return DLGC_BUTTON | (IsDefault(hwnd) ? DLGC_DEFPUSHBUTTON : DLGC_UNDEFPUSHBUTTON);
        case WM_LBUTTONDOWN:
            // Capture sends later moves and the lift here even off the button. The state is looked
            // up again afterwards, and the handler stops if the window is gone.
            SetCapture(hwnd);
            if (!(state = Buttons().Find(hwnd))) return 0;
            state->tracking = true;
            SetPressed(hwnd, *state, true);
            return 0;
        case WM_MOUSEMOVE:
            if (state->tracking) SetPressed(hwnd, *state, Inside(hwnd, lParam));
            return 0;
        case WM_LBUTTONUP: {
            // Decided before `tracking` is cleared: a click needs a press that began here and a
            // lift inside.
            bool clicked = state->tracking && Inside(hwnd, lParam);
            state->tracking = false;
            SetPressed(hwnd, *state, false);
            // Releases capture only if this button still holds it.
            if (GetCapture() == hwnd) ReleaseCapture();
            // The parent is told last, after the state is reset, because its handler may destroy
            // this button.
            if (clicked) NotifyParent(hwnd, BN_CLICKED);
            return 0;
        }
        case WM_CAPTURECHANGED:
            // lParam is the window gaining capture; another window taking it cancels the press
            // without a click.
            if (reinterpret_cast<HWND>(lParam) != hwnd) {
                state->tracking = false;
                SetPressed(hwnd, *state, false);
            }
            return 0;
        case WM_KEYDOWN:
            // The space key clicks at once on key down, without any pressed drawing.
            if (wParam == VK_SPACE) NotifyParent(hwnd, BN_CLICKED);
            return 0;
        default:
            return DefWindowProcW(hwnd, message, wParam, lParam);
    }
}

}  // namespace

void RegisterButtonClass() {
    WNDCLASSW wc{};
    wc.lpfnWndProc = ButtonProc;
    wc.lpszClassName = L"Button";
    window::RegisterSystemClass(wc);
}

}  // namespace platform::controls

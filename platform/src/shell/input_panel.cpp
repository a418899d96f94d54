// The input panel: its state, SHSipInfo and SHSipPreference, and the input-panel button at the
// right end of the menu-bar strip. A physical keyboard types here, so the panel itself is never
// drawn.
#include "controls/drawing.h"
#include "display/display.h"
#include "shell/shell_windows.h"
#include "window/modal_loop.h"
#include "window/window.h"
#include "window/window_class.h"

#include <platform/display.h>
#include <platform/errors.h>
#include <platform/gdi.h>
#include <platform/paint.h>
#include <platform/queue.h>
#include <platform/shell.h>
#include <platform/window.h>

#include <vector>

namespace platform::shell {

namespace {

constexpr const wchar_t* kButtonClass = L"InputPanelButton";
// Sizes are in unscaled units and are multiplied by DisplayScale wherever they are used.
constexpr int kPanelHeight = 80;
constexpr int kButtonWidth = 24;
constexpr COLORREF kBar = RGB(224, 224, 224);

// The only record of the panel's state. It changes the visible desktop and the button's colours,
// but nothing is ever drawn for the panel itself.
bool g_up = false;
// Stays null until PlaceInputPanelButton runs, and is reset when the button is destroyed.
HWND g_button = nullptr;

RECT ButtonRect() {
    RECT strip = MenuBarStrip();
    int s = DisplayScale();
    // MenuBarStrip stops kButtonWidth*s short of the work area's right edge, so the button fills
    // that gap. At scale 2 with a right edge of 480, the button spans 432 to 480.
    return RECT{strip.right, strip.top, strip.right + kButtonWidth * s, strip.bottom};
}

// A small keyboard: a frame with two rows of keys.
void PaintButton(HWND hwnd) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    RECT client;
    GetClientRect(hwnd, &client);
    controls::FillSolid(dc, client, g_up ? RGB(0, 0, 128) : kBar);
    int s = DisplayScale();
    COLORREF ink = g_up ? RGB(255, 255, 255) : RGB(0, 0, 0);
    RECT keyboard{client.left + 4 * s, client.top + 8 * s, client.right - 4 * s, client.bottom - 8 * s};
    controls::DrawFrame(dc, keyboard, 1, ink);
    HBRUSH keys = CreateSolidBrush(ink);
    for (int row = 0; row < 2; ++row)
        for (int x = keyboard.left + 3 * s; x + 2 * s <= keyboard.right - 2 * s; x += 3 * s) {
            // Row 0 spans from top+2s to top+3s, and row 1 from top+5s to top+6s.
            RECT key{x, keyboard.top + (2 + 3 * row) * s, x + 2 * s, keyboard.top + (3 + 3 * row) * s};
            FillRect(dc, &key, keys);
        }
    DeleteObject(keys);
    EndPaint(hwnd, &ps);
}

LRESULT ButtonProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_PAINT:
            PaintButton(hwnd);
            return 0;
        case WM_ERASEBKGND:
            // Erasing is skipped because WM_PAINT fills the whole client area.
            return 1;
        case WM_LBUTTONUP:
            SetInputPanel(!g_up);
            return 0;
        case WM_DESTROY:
            // The handle is cleared only if it belongs to the tracked button, so destroying any
            // other window of this class leaves it intact.
            if (hwnd == g_button) g_button = nullptr;
            return 0;
        default:
            return DefWindowProcW(hwnd, message, wParam, lParam);
    }
}

// The record's size: the device's 48 bytes or this host's.
bool ValidSize(DWORD size) { return size == 48 || size == sizeof(SIPINFO); }

}  // namespace

bool InputPanelUp() { return g_up; }

void SetInputPanel(bool up) {
    // When the state is unchanged, nothing is repainted or broadcast.
    if (up == g_up) return;
    g_up = up;
    if (g_button) InvalidateRect(g_button, nullptr, FALSE);
    // The handles are copied first because the receivers may create or destroy windows while
    // handling the message, which would change the desktop's child list. IsWindow rechecks each
    // handle before the send.
    std::vector<HWND> tops;
    for (window::Window* top : window::Desktop().children)
        if (!window::IsDeviceWindow(top->handle)) tops.push_back(top->handle);
    for (HWND top : tops)
        if (IsWindow(top)) SendMessageW(top, WM_SETTINGCHANGE, SPI_SETSIPINFO, 0);
}

RECT MenuBarStrip() {
    RECT work = display::WorkArea();
    int s = DisplayScale();
    // The strip is the bottom 26*s pixels of the work area.
    return RECT{work.left, work.bottom - 26 * s, work.right - kButtonWidth * s, work.bottom};
}

RECT InputPanelRect() {
    RECT strip = MenuBarStrip();
    RECT work = display::WorkArea();
    // The panel sits directly above the strip, spans the full work width and is kPanelHeight*s
    // high.
    return RECT{work.left, strip.top - kPanelHeight * DisplayScale(), work.right, strip.top};
}

RECT VisibleDesktop() {
    RECT work = display::WorkArea();
    // With the panel down, the whole work area counts as visible.
    if (g_up) work.bottom = InputPanelRect().top;
    return work;
}

void RegisterInputPanelButtonClass() {
    WNDCLASSW wc{};
    wc.lpfnWndProc = ButtonProc;
    wc.lpszClassName = kButtonClass;
    window::RegisterSystemClass(wc);
}

void PlaceInputPanelButton() {
    RECT rect = ButtonRect();
    if (g_button) {
        // An existing button is only moved and kept topmost, for example after the work area
        // changes.
        SetWindowPos(g_button, HWND_TOPMOST, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                     SWP_NOACTIVATE);
        return;
    }
    g_button = CreateWindowExW(WS_EX_TOPMOST | WS_EX_NOACTIVATE, kButtonClass, L"", WS_POPUP | WS_VISIBLE, rect.left,
                               rect.top, rect.right - rect.left, rect.bottom - rect.top, nullptr, nullptr, nullptr,
                               nullptr);
    // The mark keeps the button out of SetInputPanel's broadcast.
    window::MarkDeviceWindow(g_button);
}

void ShowInputPanelButton(bool show) {
    // ShowWindow is called only when the visibility actually changes, and SW_SHOWNA shows the
    // button without activating it.
    if (g_button && (IsWindowVisible(g_button) != FALSE) != show) ShowWindow(g_button, show ? SW_SHOWNA : SW_HIDE);
}

}  // namespace platform::shell

using namespace platform::shell;

BOOL SHSipInfo(UINT action, UINT, PVOID info, UINT) {
    auto* record = static_cast<SIPINFO*>(info);
    if (!record || !ValidSize(record->cbSize) || (action != SPI_GETSIPINFO && action != SPI_SETSIPINFO)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // The display is started before any work-area geometry is read.
    platform::display::EnsureStarted();
    if (action == SPI_SETSIPINFO) {
        // Only the SIPF_ON bit is read; every other field of the record is ignored when setting.
        SetInputPanel((record->fdwFlags & SIPF_ON) != 0);
        return TRUE;
    }
    record->fdwFlags = InputPanelUp() ? SIPF_ON : SIPF_OFF;
    record->rcVisibleDesktop = VisibleDesktop();
    record->rcSipRect = InputPanelRect();
    record->dwImDataSize = 0;
    if (record->cbSize == sizeof(SIPINFO)) record->pvImData = nullptr;  // the device's record ends before it
    return TRUE;
}

BOOL SHSipPreference(HWND hwnd, int state) {
    // Every valid state other than SIP_UP lowers the panel.
    if (!IsWindow(hwnd) || state < SIP_UP || state > SIP_FORCEDOWN) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    SetInputPanel(state == SIP_UP);
    return TRUE;
}

/*
 * Draws the device's task bar, a topmost, non-activating popup that fills the strip above the work
 * area. It shows the clock at the right, just left of the shell's items, and the active window's
 * title at the left. A timer set at creation re-arms itself for each next minute and repaints only
 * when the shown time changes. PlaceTaskBar creates the bar once and afterwards only moves it. The
 * bar is marked as a device window so modal things leave it enabled. `g_taskBar` is cleared on
 * WM_DESTROY, so the next PlaceTaskBar creates a new bar.
 */
#include "window/task_bar.h"

#include "controls/drawing.h"
#include "core/clock.h"
#include "display/display.h"
#include "shell/shell_windows.h"
#include "window/modal_loop.h"
#include "window/window_class.h"

#include <platform/display.h>
#include <platform/gdi.h>
#include <platform/input.h>
#include <platform/paint.h>
#include <platform/queue.h>
#include <platform/window.h>

#include <ctime>
#include <string>

namespace platform::window {

namespace {

constexpr const wchar_t* kClassName = L"DeviceTaskBar";
constexpr UINT_PTR kClockTimer = 1;
constexpr COLORREF kBackground = RGB(24, 40, 96);
constexpr COLORREF kText = RGB(255, 255, 255);

HWND g_taskBar = nullptr;

// "HH:MM" of the layer's clock in local time.
std::wstring ClockText() {
    constexpr std::int64_t kUnixEpoch = 116444736000000000LL;
    // The file time is taken back to the Unix epoch and divided by 10,000,000 to turn
    // 100-nanosecond units into seconds.
    std::time_t seconds = static_cast<std::time_t>((core::NowFileTime() - kUnixEpoch) / 10000000LL);
    std::tm local{};
    localtime_r(&seconds, &local);
    // Each field is written as two digits, for example 9:05 as "09:05".
    wchar_t text[6] = {static_cast<wchar_t>(L'0' + local.tm_hour / 10), static_cast<wchar_t>(L'0' + local.tm_hour % 10),
                       L':', static_cast<wchar_t>(L'0' + local.tm_min / 10),
                       static_cast<wchar_t>(L'0' + local.tm_min % 10), 0};
    return text;
}

// The text last painted, which the timer compares against to decide on a repaint.
std::wstring g_shownClock;

// Until the clock shows the next minute, with a little to spare so that it surely has turned.
UINT UntilNextMinute() {
    constexpr std::int64_t kMinute = 60 * 1000;
    const std::int64_t milliseconds = core::NowFileTime() / 10000;
    // For example, at 59,990 ms into the minute it waits 10 + 20 = 30 ms; at 12,000 ms it waits
    // 48,020 ms.
    return static_cast<UINT>(kMinute - milliseconds % kMinute + 20);
}

void Paint(HWND hwnd) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    RECT client;
    GetClientRect(hwnd, &client);
    controls::FillSolid(dc, client, kBackground);

    int s = DisplayScale();
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, kText);
    g_shownClock = ClockText();
    int items = shell::TaskBarItemsWidth();  // the shell's items stand at the right end
    RECT clock = client;
    // The clock ends 6*s left of the shell's items.
    clock.right -= 6 * s + items;
    DrawTextW(dc, g_shownClock.c_str(), -1, &clock, DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);

    wchar_t title[256] = {0};
    if (HWND active = GetActiveWindow()) GetWindowTextW(active, title, 256);
    RECT titleRect = client;
    titleRect.left += 6 * s;
    // The title stops 48*s plus the items' width short of the right edge, leaving room for the
    // clock.
    titleRect.right -= 48 * s + items;
    DrawTextW(dc, title, -1, &titleRect, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
    EndPaint(hwnd, &ps);
}

LRESULT TaskBarProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        // The bar wakes the program once a minute, when its clock changes, and not between.
        case WM_CREATE:
            SetTimer(hwnd, kClockTimer, UntilNextMinute(), nullptr);
            return 0;
        case WM_TIMER:
            if (ClockText() != g_shownClock) InvalidateRect(hwnd, nullptr, FALSE);
            // Each timeout re-arms the timer for the next minute, so the interval follows the
            // clock instead of drifting.
            SetTimer(hwnd, kClockTimer, UntilNextMinute(), nullptr);
            shell::NotificationsChanged();  // another process may have changed them
            return 0;
        case WM_PAINT:
            Paint(hwnd);
            return 0;
        case WM_DESTROY:
            // Clearing the handle lets the next PlaceTaskBar create a new bar, and
            // TaskBarTitleChanged ignores the bar until then.
            g_taskBar = nullptr;
            return 0;
        default:
            return DefWindowProcW(hwnd, message, wParam, lParam);
    }
}

}  // namespace

void RegisterTaskBarClass() {
    WNDCLASSW wc{};
    wc.lpfnWndProc = TaskBarProc;
    wc.lpszClassName = kClassName;
    RegisterSystemClass(wc);
}

void PlaceTaskBar() {
    // Over the screen's top, above the work area.
    int width = display::Screen().right, height = display::WorkArea().top;
    if (g_taskBar) {
        SetWindowPos(g_taskBar, HWND_TOPMOST, 0, 0, width, height, SWP_NOACTIVATE);
        return;
    }
    g_taskBar = CreateWindowExW(WS_EX_TOPMOST | WS_EX_NOACTIVATE, kClassName, L"", WS_POPUP | WS_VISIBLE, 0, 0, width,
                                height, nullptr, nullptr, nullptr, nullptr);
    MarkDeviceWindow(g_taskBar);
}

void TaskBarTitleChanged() {
    if (g_taskBar) InvalidateRect(g_taskBar, nullptr, FALSE);
    // The shell is told even while no bar exists.
    shell::ApplyActiveWindow();
}

HWND TaskBarWindow() { return g_taskBar; }

}  // namespace platform::window

// The shell's items at the right end of the task bar: the OK button of the active window, and
// the icon of the standing notifications (the notification-area icons stand left of them), whose
// tap shows their titles and texts in a bubble below the task bar. A title is shown as it is; a
// text is HTML, shown as plain text (its tags taken out, its entities decoded).
#include "controls/drawing.h"
#include "core/device_folder.h"
#include "display/display.h"
#include "shell/shell_windows.h"
#include "window/modal_loop.h"
#include "window/task_bar.h"
#include "window/window_class.h"

#include <platform/dialog.h>
#include <platform/display.h>
#include <platform/gdi.h>
#include <platform/html_text.h>
#include <platform/input.h>
#include <platform/notify.h>
#include <platform/paint.h>
#include <platform/queue.h>
#include <platform/window.h>

#include <string>

namespace platform::shell {

namespace {

constexpr const wchar_t* kOkClass = L"TaskBarOkButton";
constexpr const wchar_t* kIconClass = L"TaskBarNotifications";
constexpr const wchar_t* kBubbleClass = L"NotificationBubble";
constexpr int kOkWidth = 26;
constexpr int kIconWidth = 20;
constexpr UINT kLookAgain = WM_USER;  // posted to the icon: the notifications may have changed
constexpr COLORREF kBar = RGB(24, 40, 96);
constexpr COLORREF kInk = RGB(255, 255, 255);

HWND g_ok = nullptr;
HWND g_icon = nullptr;
HWND g_bubble = nullptr;
std::int64_t g_shownSignature = -1;  // what the icon last showed: count and latest time together

}  // namespace

// The task bar's right end holds, from the right: the OK button, the notifications' icon, then
// the notification-area icons.
void LayOutTaskBarItems() {
    HWND bar = window::TaskBarWindow();
    if (!bar) return;
    int s = DisplayScale();
    RECT client;
    GetClientRect(bar, &client);
    int right = client.right;
    if (g_ok && IsWindowVisible(g_ok)) {
        right -= kOkWidth * s;
        MoveWindow(g_ok, right, 0, kOkWidth * s, client.bottom, TRUE);
    }
    if (g_icon && IsWindowVisible(g_icon)) {
        right -= kIconWidth * s;
        MoveWindow(g_icon, right, 0, kIconWidth * s, client.bottom, TRUE);
    }
    PlaceNotifyIcons(right);
    InvalidateRect(bar, nullptr, FALSE);
}

namespace {

LRESULT OkProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_PAINT: {
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(hwnd, &ps);
            RECT client;
            GetClientRect(hwnd, &client);
            controls::FillSolid(dc, client, kBar);
            int s = DisplayScale();
            RECT box{client.left + 2 * s, client.top + 5 * s, client.right - 2 * s, client.bottom - 5 * s};
            controls::DrawFrame(dc, box, 1, kInk);
            SetBkMode(dc, TRANSPARENT);
            SetTextColor(dc, kInk);
            DrawTextW(dc, L"ok", -1, &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
            EndPaint(hwnd, &ps);
            return 0;
        }
        case WM_ERASEBKGND:
            return 1;
        case WM_LBUTTONUP:
            if (HWND active = GetForegroundWindow()) PostMessageW(active, WM_COMMAND, MAKEWPARAM(IDOK, 0), 0);
            return 0;
        case WM_DESTROY:
            if (hwnd == g_ok) g_ok = nullptr;
            return 0;
        default:
            return DefWindowProcW(hwnd, message, wParam, lParam);
    }
}

std::int64_t Signature(const std::vector<StandingNotification>& standing) {
    if (standing.empty()) return 0;
    return static_cast<std::int64_t>(standing.size()) ^ (standing.back().added << 8);
}

void CloseBubble() {
    if (g_bubble) DestroyWindow(g_bubble);
}

// The bubble: each notification's title in bold and its text below as plain text, broken at words.
void PaintBubble(HWND hwnd) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    RECT client;
    GetClientRect(hwnd, &client);
    controls::DrawBox(dc, client, 1, RGB(0, 0, 0), RGB(255, 255, 225));
    int s = DisplayScale();
    LOGFONTW boldDescription{};
    boldDescription.lfWeight = FW_BOLD;
    HFONT bold = CreateFontIndirectW(&boldDescription);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(0, 0, 0));
    int y = 4 * s;
    for (const StandingNotification& n : StandingNotifications()) {
        RECT title{6 * s, y, client.right - 6 * s, client.bottom};
        HGDIOBJ old = SelectObject(dc, bold);
        y += DrawTextW(dc, n.title.c_str(), -1, &title, DT_LEFT | DT_WORDBREAK | DT_NOPREFIX);
        SelectObject(dc, old);
        RECT text{6 * s, y, client.right - 6 * s, client.bottom};
        y += DrawTextW(dc, HtmlToPlainText(n.html.c_str()).c_str(), -1, &text, DT_LEFT | DT_WORDBREAK | DT_NOPREFIX) +
             6 * s;
    }
    DeleteObject(bold);
    EndPaint(hwnd, &ps);
}

LRESULT BubbleProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_PAINT:
            PaintBubble(hwnd);
            return 0;
        case WM_ERASEBKGND:
            return 1;
        case WM_LBUTTONUP:
            CloseBubble();
            return 0;
        case WM_DESTROY:
            if (hwnd == g_bubble) g_bubble = nullptr;
            return 0;
        default:
            return DefWindowProcW(hwnd, message, wParam, lParam);
    }
}

// The bubble's height for the texts it shows, at its width.
int BubbleHeight(int width) {
    int s = DisplayScale();
    HDC dc = GetDC(nullptr);
    LOGFONTW boldDescription{};
    boldDescription.lfWeight = FW_BOLD;
    HFONT bold = CreateFontIndirectW(&boldDescription);
    int height = 4 * s;
    for (const StandingNotification& n : StandingNotifications()) {
        RECT title{0, 0, width - 12 * s, 0};
        HGDIOBJ old = SelectObject(dc, bold);
        DrawTextW(dc, n.title.c_str(), -1, &title, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
        SelectObject(dc, old);
        RECT text{0, 0, width - 12 * s, 0};
        DrawTextW(dc, HtmlToPlainText(n.html.c_str()).c_str(), -1, &text, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
        height += title.bottom + text.bottom + 6 * s;
    }
    DeleteObject(bold);
    ReleaseDC(nullptr, dc);
    return height;
}

void OpenBubble() {
    RECT work = display::WorkArea();
    int s = DisplayScale();
    int width = work.right - work.left - 16 * s;
    int height = std::min<int>(BubbleHeight(width), work.bottom - work.top - 8 * s);
    g_bubble = CreateWindowExW(WS_EX_TOPMOST | WS_EX_NOACTIVATE, kBubbleClass, L"", WS_POPUP | WS_VISIBLE,
                               work.left + 8 * s, work.top + 2 * s, width, height, nullptr, nullptr, nullptr, nullptr);
    window::MarkDeviceWindow(g_bubble);
}

// Shows the icon while notifications stand; the bubble, when open, follows what stands.
// Nothing here looks on its own: NotificationsChanged asks it to.
void Poll() {
    std::vector<StandingNotification> standing = StandingNotifications();
    std::int64_t signature = Signature(standing);
    if (signature == g_shownSignature) return;
    g_shownSignature = signature;
    if (g_icon) {
        bool show = !standing.empty();
        if ((IsWindowVisible(g_icon) != FALSE) != show) {
            ShowWindow(g_icon, show ? SW_SHOWNA : SW_HIDE);
            LayOutTaskBarItems();
        }
        InvalidateRect(g_icon, nullptr, FALSE);
    }
    if (g_bubble) {
        CloseBubble();
        if (!standing.empty()) OpenBubble();
    }
}

// Another device: what stood on the old one stands no more; the new one's are looked at when
// the program next looks at its queue.
void ForgetShownNotifications() {
    CloseBubble();
    g_shownSignature = 0;
    if (g_icon && IsWindowVisible(g_icon)) {
        ShowWindow(g_icon, SW_HIDE);
        LayOutTaskBarItems();
    }
    NotificationsChanged();
}

// The icon: a speech bubble with the number of notifications standing.
void PaintIcon(HWND hwnd) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    RECT client;
    GetClientRect(hwnd, &client);
    controls::FillSolid(dc, client, kBar);
    int s = DisplayScale();
    RECT bubble{client.left + 2 * s, client.top + 6 * s, client.right - 2 * s, client.bottom - 6 * s};
    controls::FillSolid(dc, bubble, RGB(255, 255, 225));
    std::wstring count = std::to_wstring(StandingNotifications().size());
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(0, 0, 0));
    DrawTextW(dc, count.c_str(), -1, &bubble, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    EndPaint(hwnd, &ps);
}

LRESULT IconProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case kLookAgain:
            Poll();
            return 0;
        case WM_PAINT:
            PaintIcon(hwnd);
            return 0;
        case WM_ERASEBKGND:
            return 1;
        case WM_LBUTTONUP:
            if (g_bubble) CloseBubble();
            else OpenBubble();
            return 0;
        case WM_DESTROY:
            if (hwnd == g_icon) g_icon = nullptr;
            return 0;
        default:
            return DefWindowProcW(hwnd, message, wParam, lParam);
    }
}

}  // namespace

void NotificationsChanged() {
    if (g_icon) PostMessageW(g_icon, kLookAgain, 0, 0);
}

int TaskBarItemsWidth() {
    int s = DisplayScale();
    return (g_ok && IsWindowVisible(g_ok) ? kOkWidth * s : 0) + (g_icon && IsWindowVisible(g_icon) ? kIconWidth * s : 0) +
           NotifyIconsWidth();
}

void ShowOkButton(bool show) {
    if (!g_ok || (IsWindowVisible(g_ok) != FALSE) == show) return;
    ShowWindow(g_ok, show ? SW_SHOWNA : SW_HIDE);
    LayOutTaskBarItems();
}

void RegisterTaskBarItemClasses() {
    WNDCLASSW wc{};
    wc.lpfnWndProc = OkProc;
    wc.lpszClassName = kOkClass;
    window::RegisterSystemClass(wc);
    wc.lpfnWndProc = IconProc;
    wc.lpszClassName = kIconClass;
    window::RegisterSystemClass(wc);
    wc.lpfnWndProc = BubbleProc;
    wc.lpszClassName = kBubbleClass;
    window::RegisterSystemClass(wc);
}

void PlaceTaskBarItems() {
    static bool hooked = [] {
        core::OnDeviceFolderChange(ForgetShownNotifications);
        return true;
    }();
    (void)hooked;
    HWND bar = window::TaskBarWindow();
    if (!bar) return;
    if (!g_ok)
        g_ok = CreateWindowExW(0, kOkClass, L"", WS_CHILD, 0, 0, 0, 0, bar, nullptr, nullptr, nullptr);
    if (!g_icon) {
        g_icon = CreateWindowExW(0, kIconClass, L"", WS_CHILD, 0, 0, 0, 0, bar, nullptr, nullptr, nullptr);
        g_shownSignature = -1;
        NotificationsChanged();  // what stood before the display started
    }
    LayOutTaskBarItems();
}

}  // namespace platform::shell

// The notification-area icons: each a small window of the task bar, left of the shell's own
// items, showing the shell's copy of the icon and handing taps to its window.
#include "display/display.h"
#include "resources/icon.h"
#include "shell/shell_windows.h"
#include "window/task_bar.h"
#include "window/window_class.h"

#include <platform/errors.h>
#include <platform/gdi.h>
#include <platform/icon.h>
#include <platform/input.h>
#include <platform/notify.h>
#include <platform/paint.h>
#include <platform/queue.h>
#include <platform/window.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace platform::shell {

namespace {

// Class name that RegisterNotifyIconClass registers and PlaceNotifyIcons uses for every icon
// window it creates.
constexpr const wchar_t* kClass = L"TaskBarNotifyIcon";
// Width of one icon's slot in unscaled units. PlaceNotifyIcons and NotifyIconsWidth both multiply
// it by DisplayScale, so the two always agree.
constexpr int kWidth = 20;
constexpr int kIconSize = 16;
constexpr DWORD kDeviceRecordSize = 152;
constexpr COLORREF kBar = RGB(24, 40, 96);

// One registered icon, keyed by owner window and id. NIM_ADD refuses a second entry with the same
// pair.
struct Entry {
    HWND owner = nullptr;
    UINT id = 0;
    UINT callbackMessage = 0;
    HICON icon = nullptr;  // the shell's copy
    std::wstring tip;
    // Null until PlaceNotifyIcons creates the window, and reset to null by the window's WM_DESTROY
    // so the next placement makes a new one.
    HWND window = nullptr;  // its window in the task bar
};

// Entries keep the order they were added in; PlaceNotifyIcons puts the first one rightmost.
std::vector<Entry>& Entries() {
    static std::vector<Entry> entries;
    return entries;
}

// Linear scan that returns end() when no entry matches.
std::vector<Entry>::iterator FindEntry(HWND owner, UINT id) {
    return std::find_if(Entries().begin(), Entries().end(),
                        [&](const Entry& e) { return e.owner == owner && e.id == id; });
}

// An icon goes with its window: handles are never reused, so one whose window is gone is dead.
void DropIconsOfGoneWindows() {
    // erase returns the next element, so the loop advances only when it keeps an entry.
    for (auto entry = Entries().begin(); entry != Entries().end();) {
        if (IsWindow(entry->owner)) {
            ++entry;
            continue;
        }
        if (entry->icon) DestroyIcon(entry->icon);
        if (entry->window) DestroyWindow(entry->window);
        entry = Entries().erase(entry);
    }
}

// Null when no entry owns the window, as happens in WM_DESTROY after Remove has erased the entry.
Entry* EntryOfWindow(HWND window) {
    for (Entry& e : Entries())
        if (e.window == window) return &e;
    return nullptr;
}

// A copy of the icon that the shell owns; none for an icon that is none.
HICON CopyOfIcon(HICON icon) {
    // An icon handle unknown to the resources layer, null included, gives no copy, so the entry
    // draws nothing.
    std::shared_ptr<const resources::Icon> picture = resources::FindIcon(icon);
    if (!picture) return nullptr;
    auto copy = std::make_shared<resources::Icon>(*picture);
    copy->shared = false;
    return resources::AddIcon(std::move(copy));
}

// Erases the entry before destroying its window, so the WM_DESTROY handler finds no entry to
// touch. It then lays out again so the remaining icons close the gap.
void Remove(std::vector<Entry>::iterator entry) {
    if (entry->icon) DestroyIcon(entry->icon);
    HWND window = entry->window;
    Entries().erase(entry);
    if (window) DestroyWindow(window);
    LayOutTaskBarItems();
}

void Change(Entry& entry, const NOTIFYICONDATAW& data) {
    // Only fields whose flag is set change; for example, uFlags of NIF_TIP alone leaves the icon
    // and callback as they were.
    if (data.uFlags & NIF_MESSAGE) entry.callbackMessage = data.uCallbackMessage;
    if (data.uFlags & NIF_ICON) {
        if (entry.icon) DestroyIcon(entry.icon);
        entry.icon = CopyOfIcon(data.hIcon);
    }
    // Takes the tip up to its first null within 64 characters, or all 64 when none is found.
    if (data.uFlags & NIF_TIP) entry.tip.assign(data.szTip, std::find(data.szTip, data.szTip + 64, L'\0'));
    // Repaints without erasing, since Paint fills the whole client area itself.
    if (entry.window) InvalidateRect(entry.window, nullptr, FALSE);
}

void Paint(HWND hwnd) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    RECT client;
    GetClientRect(hwnd, &client);
    HBRUSH bar = CreateSolidBrush(kBar);
    FillRect(dc, &client, bar);
    DeleteObject(bar);
    // At scale 2 the icon is drawn 32 pixels square and centred in a 40-pixel-wide slot.
    const int size = kIconSize * DisplayScale();
    if (const Entry* entry = EntryOfWindow(hwnd); entry && entry->icon)
        DrawIconEx(dc, (client.right - size) / 2, (client.bottom - size) / 2, entry->icon, size, size, 0, nullptr,
                   DI_NORMAL);
    EndPaint(hwnd, &ps);
}

// Hands a tap to the icon's window.
void Tap(HWND hwnd, UINT mouseMessage) {
    const Entry* entry = EntryOfWindow(hwnd);
    // Posts nothing while no callback message is set; wParam carries the icon id and lParam the
    // mouse message.
    if (entry && entry->callbackMessage && IsWindow(entry->owner))
        PostMessageW(entry->owner, entry->callbackMessage, entry->id, mouseMessage);
}

LRESULT IconProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_PAINT:
            Paint(hwnd);
            return 0;
        case WM_ERASEBKGND:
            return 1;
        case WM_LBUTTONDOWN:
            Tap(hwnd, WM_LBUTTONDOWN);
            return 0;
        case WM_LBUTTONUP:
            Tap(hwnd, WM_LBUTTONUP);
            return 0;
        case WM_DESTROY:
            if (Entry* entry = EntryOfWindow(hwnd)) entry->window = nullptr;
            return 0;
        default:
            return DefWindowProcW(hwnd, message, wParam, lParam);
    }
}

}  // namespace

void RegisterNotifyIconClass() {
    WNDCLASSW wc{};
    wc.lpfnWndProc = IconProc;
    wc.lpszClassName = kClass;
    window::RegisterSystemClass(wc);
}

// Drops entries of gone owners first so they take no slot. For example, with right 240, scale 1
// and two entries, the windows start at 220 and 200, and 200 is returned.
int PlaceNotifyIcons(int right) {
    HWND bar = window::TaskBarWindow();
    if (!bar) return right;
    const int s = DisplayScale();
    RECT client;
    GetClientRect(bar, &client);
    DropIconsOfGoneWindows();
    for (Entry& entry : Entries()) {
        // Also recreates a window whose handle was destroyed without passing through this file's
        // WM_DESTROY path.
        if (!entry.window || !IsWindow(entry.window))
            entry.window = CreateWindowExW(0, kClass, L"", WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, bar, nullptr, nullptr,
                                           nullptr);
        right -= kWidth * s;
        MoveWindow(entry.window, right, 0, kWidth * s, client.bottom, TRUE);
    }
    return right;
}

int NotifyIconsWidth() { return static_cast<int>(Entries().size()) * kWidth * DisplayScale(); }

}  // namespace platform::shell

using namespace platform::shell;

// cbSize may be either the full structure size or kDeviceRecordSize, and only NIM_ADD, NIM_MODIFY
// and NIM_DELETE pass the message check. Invalid input sets ERROR_INVALID_PARAMETER, while a
// missing or duplicate entry returns FALSE without setting an error.
BOOL Shell_NotifyIconW(DWORD message, PNOTIFYICONDATAW data) {
    if (!data || (data->cbSize != sizeof(NOTIFYICONDATAW) && data->cbSize != kDeviceRecordSize) ||
        !IsWindow(data->hWnd) || message > NIM_DELETE) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    DropIconsOfGoneWindows();
    auto found = FindEntry(data->hWnd, data->uID);
    switch (message) {
        case NIM_ADD: {
            if (found != Entries().end()) return FALSE;
            Entry& entry = Entries().emplace_back();
            entry.owner = data->hWnd;
            entry.id = data->uID;
            Change(entry, *data);
            // A new entry has no window yet; this layout creates it and shifts the others left.
            LayOutTaskBarItems();
            return TRUE;
        }
        case NIM_MODIFY:
            if (found == Entries().end()) return FALSE;
            Change(*found, *data);
            return TRUE;
        // After the range check only NIM_DELETE reaches this branch.
        default:
            if (found == Entries().end()) return FALSE;
            Remove(found);
            return TRUE;
    }
}

// Snapshot of the registered icons, reporting only whether each has an icon, not its handle.
std::vector<platform::NotifyIcon> platform::NotifyIcons() {
    DropIconsOfGoneWindows();
    std::vector<NotifyIcon> icons;
    for (const Entry& e : Entries()) icons.push_back(NotifyIcon{e.owner, e.id, e.callbackMessage, e.icon != nullptr, e.tip});
    return icons;
}

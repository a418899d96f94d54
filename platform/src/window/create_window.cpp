// CreateWindowExW, DestroyWindow, IsWindow, GetClassNameW.
#include "display/display.h"
#include "ipc/peer_server.h"
#include "window/focus.h"
#include "window/message_queue.h"
#include "window/timers.h"
#include "window/visible_region.h"
#include "window/window.h"
#include "window/window_dc.h"

#include <platform/errors.h>
#include <platform/queue.h>
#include <platform/window.h>

#include <algorithm>

namespace platform::window {

namespace {

// Where a new window goes in the tree, and who owns it (see window.h of the layer's interface).
void PlaceInTree(Window* window, Window* parent) {
    // A child is linked under its parent with LinkBottom, so siblings stack in creation order.
    if (window->style & WS_CHILD) {
        LinkBottom(parent, window);  // children stack in creation order, the first in front
    } else if (window->style & WS_POPUP || !parent) {
        // A popup or parentless window goes under the desktop, owned by the top-level ancestor of
        // the given parent.
        window->owner = parent ? TopLevelOf(parent) : nullptr;
        LinkTop(&Desktop(), window);
    } else {
        window->owner = parent;
        LinkTop(parent, window);
    }
}

// WM_DESTROY reaches the parent before its children. Child handles are copied first, and the
// window is looked up again after each message, since a handler may change or free the tree.
void SendDestroyTo(HWND hwnd) {
    SendMessageW(hwnd, WM_DESTROY, 0, 0);
    Window* window = Lookup(hwnd);
    if (!window) return;
    std::vector<HWND> children;
    for (Window* child : window->children) children.push_back(child->handle);
    for (HWND child : children) SendDestroyTo(child);
}

// Marks the whole subtree, so DestroyWindow called from inside the teardown returns at once.
void MarkDestroying(Window* window) {
    window->destroying = true;
    for (Window* child : window->children) MarkDestroying(child);
}

void FreeTree(Window* window) {
    while (!window->children.empty()) FreeTree(window->children.front());
    KillTimersOf(window->handle);
    DropPostedMessagesOf(window->handle);
    window->windowClass->windowCount--;
    Unlink(window);
    RemoveWindow(window);
}

}  // namespace

}  // namespace platform::window

using namespace platform::window;

HWND CreateWindowExW(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x, int y,
                     int width, int height, HWND parentHandle, HMENU menu, HINSTANCE hInstance, LPVOID param) {
    // Each message sent below may destroy the window, so the handle is looked up again after each
    // one.
    platform::display::EnsureStarted();
    auto windowClass = FindClassForCreation(className, hInstance);
    if (!windowClass) {
        SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
        return nullptr;
    }
    Window* parent = nullptr;
    if (parentHandle && !(parent = LookupChecked(parentHandle))) return nullptr;
    if ((style & WS_CHILD) && !parent) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    if (x == CW_USEDEFAULT || width == CW_USEDEFAULT) {
        RECT work = platform::display::WorkArea();
        // Using the default x also sets y, and the default width also sets the height. A work area
        // of {0,0,1920,1040} gives a rect of 0,0,1920,1040.
        if (x == CW_USEDEFAULT) x = work.left, y = work.top;
        if (width == CW_USEDEFAULT) width = work.right - work.left, height = work.bottom - work.top;
    }

    auto created = std::make_unique<Window>();
    created->windowClass = windowClass;
    created->proc = windowClass->description.lpfnWndProc;
    created->instance = hInstance;
    // WS_VISIBLE is kept off until ShowWindow at the end, after WM_CREATE, WM_SIZE and WM_MOVE.
    created->style = style & ~WS_VISIBLE;
    created->exStyle = exStyle;
    // Only a child takes its id from the menu argument.
    created->id = (style & WS_CHILD) ? reinterpret_cast<LONG_PTR>(menu) : 0;
    created->extra.assign(static_cast<std::size_t>(windowClass->description.cbWndExtra), 0);
    created->text = windowName ? windowName : L"";
    // A negative width or height becomes zero.
    created->rect = RECT{x, y, x + std::max(width, 0), y + std::max(height, 0)};
    Window* window = AddWindow(std::move(created));
    windowClass->windowCount++;
    PlaceInTree(window, parent);
    HWND hwnd = window->handle;
    if (window->IsTopLevel()) platform::ipc::PublishWindows();  // other instances can find it from now on

    CREATESTRUCTW cs{param, hInstance, menu, parentHandle, height, width, y, x,
                     static_cast<LONG>(style), windowName, className, exStyle};
    LRESULT created_result = SendMessageW(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs));
    if (!Lookup(hwnd)) return nullptr;
    // A WM_CREATE result of -1 refuses creation: the window is destroyed and null returned.
    if (created_result == -1) {
        DestroyWindow(hwnd);
        return nullptr;
    }
    window = Lookup(hwnd);
    // The size sent is the client width and the window's Height().
    SendMessageW(hwnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(window->ClientWidth(), window->Height()));
    if (!(window = Lookup(hwnd))) return nullptr;
    SendMessageW(hwnd, WM_MOVE, 0, MAKELPARAM(window->rect.left, window->rect.top));
    if (!Lookup(hwnd)) return nullptr;
    if (style & WS_VISIBLE) ShowWindow(hwnd, SW_SHOW);
    return Lookup(hwnd) ? hwnd : nullptr;
}

BOOL DestroyWindow(HWND hwnd) {
    Window* window = LookupChecked(hwnd);
    if (!window) return FALSE;
    // A window already in teardown reports success without repeating it.
    if (window->destroying) return TRUE;

    // The windows it owns go first.
    std::vector<HWND> owned;
    // Owned windows are collected before destroying any of them, since each destruction changes
    // Desktop().children.
    for (Window* top : Desktop().children)
        if (top->owner == window) owned.push_back(top->handle);
    for (HWND w : owned) DestroyWindow(w);
    // Destroying an owned window may already have destroyed or started destroying this one.
    if (!(window = Lookup(hwnd)) || window->destroying) return TRUE;

    MarkDestroying(window);
    // The visible flag is cleared inside RepaintAround so that the area it uncovers is redrawn.
    if (window->style & WS_VISIBLE) RepaintAround(window, false, [&] { window->style &= ~WS_VISIBLE; });
    // Activation, focus and capture leave the tree before any WM_DESTROY is sent.
    ForgetWindow(hwnd);

    SendDestroyTo(hwnd);
    if ((window = Lookup(hwnd))) FreeTree(window);
    RefreshWindowDCs();
    platform::ipc::PublishWindows();
    return TRUE;
}

BOOL IsWindow(HWND hwnd) { return Lookup(hwnd) != nullptr; }

int GetClassNameW(HWND hwnd, LPWSTR buffer, int maxCount) {
    Window* window = LookupChecked(hwnd);
    if (!window || !buffer || maxCount <= 0) return 0;
    const std::wstring& name = window->windowClass->name;
    // Truncates to maxCount - 1 characters and terminates. "Button" with maxCount 4 gives "But"
    // and returns 3.
    int count = std::min(static_cast<int>(name.size()), maxCount - 1);
    name.copy(buffer, static_cast<std::size_t>(count));
    buffer[count] = 0;
    return count;
}

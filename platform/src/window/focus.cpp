// Keyboard focus, activation and the foreground window, enabling windows.
#include "window/focus.h"

#include "ipc/peer_windows.h"
#include "window/capture.h"
#include "window/task_bar.h"
#include "window/visible_region.h"

#include <platform/errors.h>
#include <platform/input.h>
#include <platform/queue.h>

namespace platform::window {

namespace {

// These may name freed windows; most readers check them with Lookup, but GetFocus and
// GetActiveWindow return them as stored.
HWND g_focus = nullptr;
HWND g_active = nullptr;

// A null window cannot be activated.
bool CanActivate(const Window* window) {
    return window && window->IsTopLevel() && IsShown(window) && !(window->style & WS_DISABLED) &&
           !(window->exStyle & WS_EX_NOACTIVATE) && !window->destroying;
}

// The window to activate when `leaving` stops being active: its owner when that can be active,
// else the frontmost top-level window that can.
Window* Successor(const Window* leaving) {
    // The owner is preferred unless it is the leaving window itself. Otherwise the desktop's
    // children are scanned from front to back.
    if (leaving && CanActivate(leaving->owner) && leaving->owner != leaving) return leaving->owner;
    for (Window* top : Desktop().children)
        if (top != leaving && CanActivate(top)) return top;
    return nullptr;
}

// Moves the focus, with WM_KILLFOCUS to the window losing it and WM_SETFOCUS to the one getting it.
HWND MoveFocus(HWND hwnd) {
    HWND previous = g_focus;
    if (previous == hwnd) return previous;
    // WM_KILLFOCUS goes out while g_focus still holds the old window. A handle that no longer
    // names a window leaves the focus at null.
    if (previous) SendMessageW(previous, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hwnd), 0);
    g_focus = Lookup(hwnd) ? hwnd : nullptr;
    if (g_focus) SendMessageW(g_focus, WM_SETFOCUS, reinterpret_cast<WPARAM>(previous), 0);
    return previous;
}

void Raise(Window* window) {
    // A window already in front returns without repainting; the relink happens inside
    // RepaintAround so uncovered areas are redrawn.
    if (window->parent->children.front() == window) return;
    RepaintAround(window, false, [&] {
        Window* parent = window->parent;
        Unlink(window);
        LinkTop(parent, window);
    });
}

}  // namespace

void Activate(Window* window) {
    HWND hwnd = window ? window->handle : nullptr;
    // Activating the active window only raises it.
    if (hwnd == g_active) {
        if (window) Raise(window);
        return;
    }
    HWND previous = g_active;
    // g_active is set before WM_ACTIVATE goes to the old window, so that its handler sees the new
    // one.
    g_active = hwnd;
    if (Lookup(previous)) SendMessageW(previous, WM_ACTIVATE, WA_INACTIVE, reinterpret_cast<LPARAM>(hwnd));
    Window* focus = Lookup(g_focus);
    Window* active = Lookup(hwnd);
    // The focus is dropped when it lies outside the newly active window's tree.
    if (focus && (!active || !IsSelfOrAncestor(active, focus))) MoveFocus(nullptr);
    // A handler may have activated some other window meanwhile; in that case this window is
    // neither raised nor told.
    if (active && g_active == hwnd) {
        Raise(active);
        SendMessageW(hwnd, WM_ACTIVATE, WA_ACTIVE, reinterpret_cast<LPARAM>(previous));
    }
    TaskBarTitleChanged();
}

void ActivateShown(Window* window) {
    if (CanActivate(window)) Activate(window);
}

void AfterHide(HWND hwnd) {
    Window* window = Lookup(hwnd);
    if (!window) return;
    if (g_focus == hwnd) {
        Window* parent = window->parent;
        MoveFocus(parent && !parent->IsDesktop() ? parent->handle : nullptr);
    }
    // The window is looked up again, since the focus messages may have freed it.
    if (g_active == hwnd) Activate(Successor(Lookup(hwnd)));
}

void ForgetWindow(HWND hwnd) {
    Window* window = Lookup(hwnd);
    if (!window) return;
    Window* active = Lookup(g_active);
    // Activation moves first. The focus is then cleared directly without WM_KILLFOCUS, and the
    // capture is dropped without a message.
    if (active && IsSelfOrAncestor(window, active)) Activate(Successor(active));
    if ((window = Lookup(hwnd))) {
        Window* focus = Lookup(g_focus);
        if (focus && IsSelfOrAncestor(window, focus)) g_focus = nullptr;
        DropCaptureWithin(window);
    }
}

}  // namespace platform::window

using namespace platform::window;

HWND SetFocus(HWND hwnd) {
    if (!hwnd) return MoveFocus(nullptr);
    Window* window = LookupChecked(hwnd);
    if (!window || (window->style & WS_DISABLED)) return nullptr;
    Window* top = TopLevelOf(window);
    // The window's top-level ancestor is activated first, which may itself move the focus; the
    // handle is then checked again.
    if (top && top->handle != g_active && CanActivate(top)) Activate(top);
    if (!(window = Lookup(hwnd))) return nullptr;
    // A window that is neither a child nor top-level is raised within its parent.
    if (!(window->style & WS_CHILD) && !window->IsTopLevel()) Raise(window);
    return MoveFocus(hwnd);
}

HWND GetFocus() { return g_focus; }

HWND GetActiveWindow() { return g_active; }

// The foreground window is the same as the active one.
HWND GetForegroundWindow() { return g_active; }

BOOL SetForegroundWindow(HWND hwnd) {
    // A window of another instance is passed to the peer layer.
    if (platform::ipc::IsPeerWindow(hwnd)) return platform::ipc::RaisePeerWindow(hwnd);
    Window* window = LookupChecked(hwnd);
    if (!window) return FALSE;
    Window* top = TopLevelOf(window);
    if (!CanActivate(top)) return FALSE;
    Activate(top);
    return TRUE;
}

BOOL EnableWindow(HWND hwnd, BOOL enable) {
    Window* window = LookupChecked(hwnd);
    if (!window) return FALSE;
    BOOL wasDisabled = (window->style & WS_DISABLED) ? TRUE : FALSE;
    // The result is the previous disabled state. With no change, nothing is sent: disabling an
    // already disabled window returns TRUE at once.
    if (wasDisabled == !enable) return wasDisabled;
    if (enable) {
        window->style &= ~WS_DISABLED;
    } else {
        window->style |= WS_DISABLED;
        Window* focus = Lookup(g_focus);
        // Disabling drops the focus when it is on this window or one of its descendants.
        if (focus && IsSelfOrAncestor(window, focus)) MoveFocus(nullptr);
    }
    SendMessageW(hwnd, WM_ENABLE, enable ? TRUE : FALSE, 0);
    return wasDisabled;
}

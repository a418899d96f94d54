// Positions, stacking, visibility and the tree: SetWindowPos, the deferred positioning
// (BeginDeferWindowPos, DeferWindowPos, EndDeferWindowPos), MoveWindow, ShowWindow,
// IsWindowVisible, GetWindowRect, GetClientRect, ClientToScreen, ScreenToClient, GetParent,
// SetParent, GetWindow, ChildWindowFromPoint.
#include "window/focus.h"
#include "window/visible_region.h"
#include "window/window.h"

#include <platform/errors.h>
#include <platform/queue.h>
#include <platform/rect.h>
#include <platform/window.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <vector>

using namespace platform::window;

namespace {

// Restacks `window` among its siblings as SetWindowPos's `insertAfter` asks.
void Restack(Window* window, HWND insertAfter) {
    // The parent is read before Unlink, so the window goes back under the same parent it had.
    Window* parent = window->parent;
    Window* after = Lookup(insertAfter);
    Unlink(window);
    // Only a top-level window or a child of the desktop gains or loses WS_EX_TOPMOST; any other
    // window ignores HWND_TOPMOST and HWND_NOTOPMOST and goes to the top.
    if (window->IsTopLevel() || parent->IsDesktop()) {
        if (insertAfter == HWND_TOPMOST) window->exStyle |= WS_EX_TOPMOST;
        if (insertAfter == HWND_NOTOPMOST) window->exStyle &= ~WS_EX_TOPMOST;
    }
    if (insertAfter == HWND_BOTTOM) {
        LinkBottom(parent, window);
    } else if (after && after != window && after->parent == parent) {
        LinkAfter(after, window);
    } else {
        LinkTop(parent, window);  // HWND_TOP, HWND_TOPMOST, HWND_NOTOPMOST, or no sibling
    }
}

}  // namespace

namespace {

// What placing a window changed, for the messages that follow.
struct Placed {
    HWND hwnd;
    UINT flags;
    bool moved;
    bool sized;
    bool hidden;
};

// Gives the window its new rectangle, stacking and visibility as SetWindowPos's values ask and
// repaints what that affects, without sending any message.
Placed Place(Window* window, HWND insertAfter, int x, int y, int width, int height, UINT flags) {
    // Starts from the current rectangle, so SWP_NOMOVE keeps the corner and SWP_NOSIZE keeps the
    // size. For example, {10,10,110,60} with x=20, y=30 and SWP_NOSIZE becomes {20,30,120,80}:
    // moved is true and sized is false.
    RECT rect = window->rect;
    if (!(flags & SWP_NOMOVE)) OffsetRect(&rect, x - rect.left, y - rect.top);
    if (!(flags & SWP_NOSIZE)) {
        // A negative size is clamped: a width of -5 gives right == left.
        rect.right = rect.left + std::max(width, 0);
        rect.bottom = rect.top + std::max(height, 0);
    }
    bool moved = rect.left != window->rect.left || rect.top != window->rect.top;
    bool sized = rect.right - rect.left != window->Width() || rect.bottom - rect.top != window->Height();
    bool wasVisible = window->style & WS_VISIBLE;
    // Showing or hiding counts only when it changes the visibility. With both flags set on a
    // visible window, only `hide` is true.
    bool show = (flags & SWP_SHOWWINDOW) && !wasVisible;
    bool hide = (flags & SWP_HIDEWINDOW) && wasVisible;

    // Every change is made inside RepaintAround, which is also told whether the geometry changed.
    RepaintAround(window, moved || sized, [&] {
        window->rect = rect;
        if (!(flags & SWP_NOZORDER)) Restack(window, insertAfter);
        if (show) window->style |= WS_VISIBLE;
        if (hide) window->style &= ~WS_VISIBLE;
    });
    return Placed{window->handle, flags, moved, sized, hide};
}

// What follows a placement: the focus leaves a hidden window, a shown top-level window is
// activated, then WM_SIZE and WM_MOVE for what changed.
void AfterPlace(const Placed& placed) {
    // The handle is kept rather than the pointer, because each step below sends messages that may
    // destroy the window. The window is looked up again before each step.
    HWND hwnd = placed.hwnd;
    Window* window = nullptr;
    if (placed.hidden) AfterHide(hwnd);
    // Activation does not depend on `show`: a window that was already visible is activated too,
    // unless SWP_NOACTIVATE is given.
    if ((window = Lookup(hwnd)) && window->IsTopLevel() && !(placed.flags & SWP_NOACTIVATE) &&
        (window->style & WS_VISIBLE))
        ActivateShown(window);
    if (placed.sized && (window = Lookup(hwnd)))
        SendMessageW(hwnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(window->ClientWidth(), window->Height()));
    if (placed.moved && (window = Lookup(hwnd)))
        SendMessageW(hwnd, WM_MOVE, 0, MAKELPARAM(window->rect.left, window->rect.top));
}

// One window's new place, waiting in a deferred positioning.
struct Deferred {
    HWND hwnd;
    HWND insertAfter;
    int x, y, width, height;
    UINT flags;
};

// The deferred positionings begun and not yet ended; handles are never reused.
std::map<HDWP, std::vector<Deferred>>& Deferrals() {
    // A function-local static, built on first use and shared by the three deferred-positioning
    // calls.
    static std::map<HDWP, std::vector<Deferred>> deferrals;
    return deferrals;
}

}  // namespace

BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int width, int height, UINT flags) {
    Window* window = LookupChecked(hwnd);
    if (!window) return FALSE;
    AfterPlace(Place(window, insertAfter, x, y, width, height, flags));
    return TRUE;
}

HDWP BeginDeferWindowPos(int count) {
    // Handles count up from 1, so none is null and none repeats. `count` only reserves room, and 0
    // is accepted.
    static std::uintptr_t last = 0;
    if (count < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto handle = reinterpret_cast<HDWP>(++last);
    Deferrals()[handle].reserve(static_cast<std::size_t>(count));
    return handle;
}

HDWP DeferWindowPos(HDWP positions, HWND hwnd, HWND insertAfter, int x, int y, int width, int height, UINT flags) {
    auto found = Deferrals().find(positions);
    if (found == Deferrals().end()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    // A bad window erases the whole positioning, so later calls with `positions` fail with
    // ERROR_INVALID_HANDLE.
    if (!LookupChecked(hwnd)) {
        Deferrals().erase(found);  // as on the device: a failed step ends the whole positioning
        return nullptr;
    }
    const Deferred entry{hwnd, insertAfter, x, y, width, height, flags};
    std::vector<Deferred>& entries = found->second;
    // Deferring the same window again replaces its earlier entry and keeps that entry's place in
    // the order.
    auto same = std::find_if(entries.begin(), entries.end(), [&](const Deferred& e) { return e.hwnd == hwnd; });
    if (same != entries.end())
        *same = entry;
    else
        entries.push_back(entry);
    return positions;
}

BOOL EndDeferWindowPos(HDWP positions) {
    auto found = Deferrals().find(positions);
    if (found == Deferrals().end()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // The entries are moved out and erased first, so a message handler that ends the same handle
    // again gets ERROR_INVALID_HANDLE.
    const std::vector<Deferred> entries = std::move(found->second);
    Deferrals().erase(found);
    // Every window stands in its new place before the first of them hears about it.
    std::vector<Placed> placed;
    // Windows destroyed since they were deferred are skipped, and the call still returns TRUE.
    for (const Deferred& e : entries)
        if (Window* window = Lookup(e.hwnd))
            placed.push_back(Place(window, e.insertAfter, e.x, e.y, e.width, e.height, e.flags));
    for (const Placed& p : placed) AfterPlace(p);
    return TRUE;
}

BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL) {
    // The repaint argument is ignored; the window is never restacked or activated.
    return SetWindowPos(hwnd, nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

BOOL ShowWindow(HWND hwnd, int command) {
    Window* window = LookupChecked(hwnd);
    if (!window) return FALSE;
    bool wasVisible = window->style & WS_VISIBLE;
    bool show = command != SW_HIDE;
    // WM_SHOWWINDOW is sent only when visibility changes, before the style changes. If the handler
    // destroys the window, the old visibility is returned at once.
    if (show != wasVisible) {
        SendMessageW(hwnd, WM_SHOWWINDOW, show ? TRUE : FALSE, 0);
        if (!(window = Lookup(hwnd))) return wasVisible;
    }
    // A shown non-child window is raised to the top even when it was already visible.
    bool raise = show && !(window->style & WS_CHILD);
    if (show != wasVisible || raise) {
        RepaintAround(window, false, [&] {
            if (show) window->style |= WS_VISIBLE;
            else window->style &= ~WS_VISIBLE;
            if (raise) {
                Window* parent = window->parent;
                Unlink(window);
                LinkTop(parent, window);
            }
        });
    }
    if (!show && wasVisible) AfterHide(hwnd);
    // Only SW_SHOW and SW_SHOWNORMAL activate; other show commands show without activating.
    if (show && (command == SW_SHOW || command == SW_SHOWNORMAL) && (window = Lookup(hwnd)) && window->IsTopLevel())
        ActivateShown(window);
    return wasVisible;
}

BOOL IsWindowVisible(HWND hwnd) {
    Window* window = Lookup(hwnd);
    return window && IsShown(window) ? TRUE : FALSE;
}

BOOL GetWindowRect(HWND hwnd, LPRECT rect) {
    Window* window = LookupChecked(hwnd);
    if (!window || !rect) return FALSE;
    *rect = ScreenRect(window);
    return TRUE;
}

BOOL GetClientRect(HWND hwnd, LPRECT rect) {
    Window* window = LookupChecked(hwnd);
    if (!window || !rect) return FALSE;
    *rect = window->ClientRect();
    return TRUE;
}

BOOL ClientToScreen(HWND hwnd, LPPOINT point) {
    Window* window = LookupChecked(hwnd);
    if (!window || !point) return FALSE;
    // For example, a client origin of (30,40) turns the point (5,5) into (35,45); ScreenToClient
    // does the reverse.
    POINT origin = ClientOrigin(window);
    point->x += origin.x;
    point->y += origin.y;
    return TRUE;
}

BOOL ScreenToClient(HWND hwnd, LPPOINT point) {
    Window* window = LookupChecked(hwnd);
    if (!window || !point) return FALSE;
    POINT origin = ClientOrigin(window);
    point->x -= origin.x;
    point->y -= origin.y;
    return TRUE;
}

HWND GetParent(HWND hwnd) {
    Window* window = LookupChecked(hwnd);
    if (!window) return nullptr;
    // A child gives its parent; a top-level window gives its owner only when it has WS_POPUP.
    if (!window->IsTopLevel()) return window->parent->handle;
    return (window->style & WS_POPUP) && window->owner ? window->owner->handle : nullptr;
}

HWND SetParent(HWND hwnd, HWND newParent) {
    Window* window = LookupChecked(hwnd);
    if (!window) return nullptr;
    // A null `newParent` means the desktop.
    Window* parent = &Desktop();
    if (newParent && !(parent = LookupChecked(newParent))) return nullptr;
    // Refused when the window is the new parent or lies above it, which would make a loop in the
    // tree.
    if (IsSelfOrAncestor(window, parent)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    HWND old = window->parent->handle;
    RepaintAround(window, true, [&] {
        Unlink(window);
        LinkTop(parent, window);
        // A window without WS_CHILD takes the new parent as its owner, or no owner under the
        // desktop.
        if (!(window->style & WS_CHILD)) window->owner = parent->IsDesktop() ? nullptr : parent;
    });
    return old;
}

HWND GetWindow(HWND hwnd, UINT relation) {
    Window* window = LookupChecked(hwnd);
    if (!window) return nullptr;
    switch (relation) {
        case GW_CHILD:
            return window->children.empty() ? nullptr : window->children.front()->handle;
        case GW_HWNDNEXT: {
            auto& siblings = window->parent->children;
            // Assumes the window is in its parent's list. The last sibling has no next one and
            // gives null.
            auto it = std::find(siblings.begin(), siblings.end(), window) + 1;
            return it == siblings.end() ? nullptr : (*it)->handle;
        }
        case GW_OWNER:
            return !(window->style & WS_CHILD) && window->owner ? window->owner->handle : nullptr;
        default:
            SetLastError(ERROR_INVALID_PARAMETER);
            return nullptr;
    }
}

HWND ChildWindowFromPoint(HWND hwnd, POINT point) {
    Window* parent = LookupChecked(hwnd);
    if (!parent) return nullptr;
    // `point` is measured from the parent window's top-left corner; a point outside the window
    // gives null.
    RECT whole{0, 0, parent->Width(), parent->Height()};
    if (!PtInRect(&whole, point)) return nullptr;
    RECT client = parent->ClientRect();
    // A point inside the window but outside its client area gives the window itself.
    if (!PtInRect(&client, point)) return hwnd;  // on its scroll bar
    for (Window* child : parent->children)
        if ((child->style & WS_VISIBLE) && PtInRect(&child->rect, point)) return child->handle;
    return hwnd;
}

/*
 * Keeps the table of window objects by handle and the tree they hang in. The table owns each
 * object through its unique_ptr, while the tree's parent, owner and child pointers only refer to
 * them, so a window must be unlinked before RemoveWindow deletes it. The Link functions place a
 * window among its siblings while keeping topmost windows ahead of the rest, and at the top level
 * they also pull owned windows in front of their owner. The geometry helpers add up rectangle
 * offsets from a window up to the desktop to get screen positions.
 */
#include "window/window.h"

#include <platform/errors.h>

#include <algorithm>
#include <unordered_map>

namespace platform::window {

namespace {

std::unordered_map<HWND, std::unique_ptr<Window>>& Table() {
    static std::unordered_map<HWND, std::unique_ptr<Window>> table;
    return table;
}

// Handles begin at 0x10000 and step by 4, so each one is a multiple of 4.
ULONG_PTR g_nextHandle = 0x10000;

// Index in `parent`'s children where a window of this topmost-ness goes when raised.
std::size_t TopPosition(Window* parent, const Window* window) {
    // A topmost window goes to the very front; any other goes after the leading run of topmost
    // ones: with children [T1, T2, A] that is index 2.
    if (window->exStyle & WS_EX_TOPMOST) return 0;
    auto& list = parent->children;
    std::size_t i = 0;
    while (i < list.size() && (list[i]->exStyle & WS_EX_TOPMOST)) ++i;
    return i;
}

void CollectFrom(Window* window, std::vector<Window*>& out) {
    for (Window* child : window->children) {
        out.push_back(child);
        CollectFrom(child, out);
    }
}

}  // namespace

Window& Desktop() {
    // The desktop has no parent, which is what IsDesktop tests; its rectangle stays empty until
    // SetDesktopSize.
    static Window desktop = [] {
        Window w;
        w.style = WS_VISIBLE;
        return w;
    }();
    return desktop;
}

void SetDesktopSize(int width, int height) { Desktop().rect = RECT{0, 0, width, height}; }

int Window::ClientWidth() const {
    // Clamped at 0: a window narrower than the scroll bar gets no client width rather than a
    // negative one.
    return HasScrollBar() ? std::max(0, Width() - GetSystemMetrics(SM_CXVSCROLL)) : Width();
}

Window* Lookup(HWND hwnd) {
    if (!hwnd) return nullptr;
    auto it = Table().find(hwnd);
    return it == Table().end() ? nullptr : it->second.get();
}

Window* LookupChecked(HWND hwnd) {
    Window* window = Lookup(hwnd);
    if (!window) SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return window;
}

Window* AddWindow(std::unique_ptr<Window> window) {
    window->handle = reinterpret_cast<HWND>(g_nextHandle);
    g_nextHandle += 4;
    Window* raw = window.get();
    Table().emplace(raw->handle, std::move(window));
    return raw;
}

// Erasing the table entry deletes the object, so every pointer to it dangles afterwards.
void RemoveWindow(Window* window) { Table().erase(window->handle); }

// The top-level windows `owner` owns that stand behind it move to just in front of it, keeping
// their order (and so do theirs): owned windows stay in front of their owner.
void KeepOwnedInFront(Window* owner) {
    auto& list = Desktop().children;
    std::vector<Window*> behind;
    // Only windows behind the owner move, and only when they are topmost or the owner is not, so
    // no plain window enters the topmost band.
    for (auto it = std::find(list.begin(), list.end(), owner); it != list.end(); ++it)
        if ((*it)->owner == owner && ((*it)->exStyle & WS_EX_TOPMOST) >= (owner->exStyle & WS_EX_TOPMOST))
            behind.push_back(*it);
    for (Window* owned : behind) {
        list.erase(std::find(list.begin(), list.end(), owned));
        // Each one is inserted just before the owner, so the ones collected first stay in front:
        // [o1, owner] becomes [o1, o2, owner].
        list.insert(std::find(list.begin(), list.end(), owner), owned);
    }
    for (Window* owned : behind) KeepOwnedInFront(owned);
}

void LinkTop(Window* parent, Window* window) {
    window->parent = parent;
    auto& list = parent->children;
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(TopPosition(parent, window)), window);
    // Ownership reorders only the top-level list.
    if (parent->IsDesktop()) KeepOwnedInFront(window);
}

void LinkBottom(Window* parent, Window* window) {
    window->parent = parent;
    auto& list = parent->children;
    if (window->exStyle & WS_EX_TOPMOST) {
        list.insert(list.begin() + static_cast<std::ptrdiff_t>(TopPosition(parent, &Desktop())), window);
    } else {
        list.push_back(window);
    }
}

void LinkAfter(Window* after, Window* window) {
    Window* parent = after->parent;
    window->parent = parent;
    auto& list = parent->children;
    auto at = std::find(list.begin(), list.end(), after) + 1;
    // A topmost window stays in front of every other one, and the others behind it.
    auto limit = list.begin() + static_cast<std::ptrdiff_t>(TopPosition(parent, &Desktop()));
    // The insertion point is clamped to the edge of the topmost band: with [T1, A, B], a topmost
    // window after B goes to index 1, and a plain one after T1 also goes to index 1.
    if (window->exStyle & WS_EX_TOPMOST) at = std::min(at, limit);
    else at = std::max(at, limit);
    list.insert(at, window);
}

void Unlink(Window* window) {
    // The desktop and unlinked windows have no parent, so nothing happens for them.
    if (!window->parent) return;
    auto& list = window->parent->children;
    list.erase(std::find(list.begin(), list.end(), window));
    window->parent = nullptr;
}

bool IsShown(const Window* window) {
    for (const Window* w = window; w && !w->IsDesktop(); w = w->parent)
        if (!(w->style & WS_VISIBLE)) return false;
    return window != nullptr;
}

POINT ClientOrigin(const Window* window) {
    POINT origin{0, 0};
    for (const Window* w = window; w && !w->IsDesktop(); w = w->parent) {
        // A window has no frame here, so its client origin is its top-left corner, the sum of the
        // rectangles up to the desktop.
        origin.x += w->rect.left;
        origin.y += w->rect.top;
    }
    return origin;
}

RECT ScreenRect(const Window* window) {
    POINT origin = ClientOrigin(window);
    return RECT{origin.x, origin.y, origin.x + window->Width(), origin.y + window->Height()};
}

RECT ClientScreenRect(const Window* window) {
    POINT origin = ClientOrigin(window);
    return RECT{origin.x, origin.y, origin.x + window->ClientWidth(), origin.y + window->Height()};
}

bool IsSelfOrAncestor(const Window* ancestor, const Window* window) {
    // The walk goes through the desktop as well.
    for (const Window* w = window; w; w = w->parent)
        if (w == ancestor) return true;
    return false;
}

Window* TopLevelOf(Window* window) {
    Window* w = window;
    while (w && !w->IsDesktop() && !w->IsTopLevel()) w = w->parent;
    // Null for the desktop and for a window not linked under it.
    return w && !w->IsDesktop() ? w : nullptr;
}

std::vector<Window*> AllWindows() {
    std::vector<Window*> out;
    // Depth first: each window is followed at once by its own descendants.
    CollectFrom(&Desktop(), out);
    return out;
}

}  // namespace platform::window

// Update regions and WM_PAINT: InvalidateRect, ValidateRect, UpdateWindow, GetUpdateRect,
// BeginPaint, EndPaint.
#include "window/painting.h"

#include "window/window.h"
#include "window/window_dc.h"
#include "window/window_scroll_bar.h"

#include <platform/paint.h>
#include <platform/queue.h>

namespace platform::window {

namespace {

void Invalidate(Window* window, const RECT* rect, bool erase) {
    // The new area is clipped to the client rectangle, and an empty result changes nothing, not
    // even the erase flag.
    gdi::Region area(window->ClientRect());
    if (rect) area.Intersect(gdi::Region(*rect));
    if (area.IsEmpty()) return;
    window->update.Union(area);
    // The erase flag stays set until BeginPaint, GetUpdateRect with erase, or validating the whole
    // region clears it.
    if (erase) window->erasePending = true;
}

// Sends WM_ERASEBKGND with a context clipped to `area`; true when the window erased.
bool Erase(Window* window, const gdi::Region& area) {
    HWND hwnd = window->handle;
    // The DC is clipped to `area`, so the window's erasing reaches only that region.
    HDC dc = AcquireWindowDC(window, area);
    LRESULT erased = SendMessageW(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
    ReleaseWindowDC(dc);
    return erased != 0;
}

void CollectShown(Window* window, std::vector<HWND>& out) {
    // A hidden window's whole subtree is skipped; parents are listed before their children.
    if (!(window->style & WS_VISIBLE)) return;
    out.push_back(window->handle);
    for (Window* child : window->children) CollectShown(child, out);
}

}  // namespace

HWND NextWindowToPaint(HWND filter) {
    if (filter) {
        Window* window = Lookup(filter);
        // With a filter, only that window is checked, and it must be shown with a non-empty update
        // region.
        return window && IsShown(window) && !window->update.IsEmpty() ? filter : nullptr;
    }
    for (Window* window : AllWindows())
        if (!window->update.IsEmpty() && IsShown(window)) return window->handle;
    return nullptr;
}

}  // namespace platform::window

using namespace platform::window;
using platform::gdi::Region;

BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase) {
    if (!hwnd) {
        // A null hwnd invalidates the whole client area of every window.
        for (Window* window : AllWindows()) Invalidate(window, nullptr, erase);
        return TRUE;
    }
    Window* window = LookupChecked(hwnd);
    if (!window) return FALSE;
    Invalidate(window, rect, erase);
    return TRUE;
}

BOOL ValidateRect(HWND hwnd, const RECT* rect) {
    Window* window = LookupChecked(hwnd);
    if (!window) return FALSE;
    if (rect) {
        window->update.Subtract(Region(*rect));
    } else {
        window->update = Region();
    }
    // Validating part of the region keeps a pending erase; the erase flag is dropped only once
    // nothing is left to paint.
    if (window->update.IsEmpty()) window->erasePending = false;
    return TRUE;
}

BOOL UpdateWindow(HWND hwnd) {
    Window* window = LookupChecked(hwnd);
    if (!window) return FALSE;
    if (!IsShown(window)) return TRUE;
    DrawPendingScrollBars();
    // Handles are collected first because a WM_PAINT handler may destroy windows. Each one is
    // therefore looked up again and checked again before it is sent WM_PAINT.
    std::vector<HWND> windows;
    CollectShown(window, windows);
    for (HWND w : windows) {
        Window* target = Lookup(w);
        if (target && IsShown(target) && !target->update.IsEmpty()) SendMessageW(w, WM_PAINT, 0, 0);
    }
    return TRUE;
}

BOOL GetUpdateRect(HWND hwnd, LPRECT rect, BOOL erase) {
    Window* window = LookupChecked(hwnd);
    if (!window) return FALSE;
    if (erase && window->erasePending && !window->update.IsEmpty()) {
        // The flag is cleared before sending, so the erase happens once even if the handler asks
        // again.
        window->erasePending = false;
        Erase(window, window->update);
        // The erase handler may have destroyed the window.
        if (!(window = Lookup(hwnd))) return FALSE;
    }
    RECT bounds = window->update.Bounds();
    if (rect) *rect = bounds;
    // The rectangle is written even when the region is empty; the result is FALSE in that case.
    return window->update.IsEmpty() ? FALSE : TRUE;
}

HDC BeginPaint(HWND hwnd, LPPAINTSTRUCT paint) {
    Window* window = LookupChecked(hwnd);
    if (!window || !paint) return nullptr;
    Region area = window->update;
    bool erase = window->erasePending;
    // The region and erase flag are taken and cleared before WM_ERASEBKGND, so no further WM_PAINT
    // is produced for this area and the erase is not repeated.
    window->update = Region();
    window->erasePending = false;

    *paint = PAINTSTRUCT{};
    paint->rcPaint = area.Bounds();
    paint->hdc = AcquireWindowDC(window, area);
    // fErase is TRUE when the window did not erase (it returned 0), telling the painter to draw
    // the background itself.
    if (erase) paint->fErase = SendMessageW(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(paint->hdc), 0) == 0;
    return paint->hdc;
}

BOOL EndPaint(HWND, const PAINTSTRUCT* paint) {
    // Only the DC is released; the update region was already emptied by BeginPaint.
    if (paint && paint->hdc) ReleaseWindowDC(paint->hdc);
    return TRUE;
}

/*
 * Hands out screen device contexts for windows and records each one with its window handle, paint
 * region and whole flag. Geometry works out a context's origin and clip from the current tree,
 * both when it is acquired and whenever RefreshWindowDCs runs after a change. The record lasts
 * until ReleaseWindowDC drops it and destroys the context.
 */
#include "window/window_dc.h"

#include "gdi/screen_dc.h"
#include "window/visible_region.h"

#include <platform/paint.h>

#include <algorithm>
#include <vector>

namespace platform::window {

namespace {

struct HandedOut {
    HDC dc;
    HWND hwnd;  // null: the whole screen
    // Kept in client coordinates and moved onto the screen each time the geometry is recomputed.
    std::optional<gdi::Region> paintRegion;
    bool whole;  // the scroll bar too
};

std::vector<HandedOut>& Contexts() {
    static std::vector<HandedOut> contexts;
    return contexts;
}

void Geometry(const HandedOut& entry, POINT& origin, gdi::Region& clip) {
    if (!entry.hwnd) {
        origin = POINT{0, 0};
        clip = gdi::Region(Desktop().rect);
        return;
    }
    Window* window = Lookup(entry.hwnd);
    if (!window) {  // destroyed while the context was out: it draws nothing any more
        origin = POINT{0, 0};
        clip = gdi::Region();
        return;
    }
    origin = ClientOrigin(window);
    clip = entry.whole ? WholeVisibleRegion(window) : VisibleRegion(window);
    // Shifting the paint region by the client origin puts it on the screen before it cuts the
    // clip.
    if (entry.paintRegion) {
        gdi::Region paint = *entry.paintRegion;
        paint.Offset(origin.x, origin.y);
        clip.Intersect(paint);
    }
}

}  // namespace

HDC AcquireWindowDC(Window* window, std::optional<gdi::Region> paintRegion, bool whole) {
    // Keeping the handle rather than the pointer lets a later Geometry notice a destroyed window.
    HandedOut entry{nullptr, window ? window->handle : nullptr, std::move(paintRegion), whole};
    POINT origin;
    gdi::Region clip;
    Geometry(entry, origin, clip);
    HDC dc = gdi::CreateScreenDC(origin, clip);
    // Only a context that was actually created is recorded.
    if (dc) {
        entry.dc = dc;
        Contexts().push_back(std::move(entry));
    }
    return dc;
}

bool ReleaseWindowDC(HDC dc) {
    auto& contexts = Contexts();
    auto it = std::find_if(contexts.begin(), contexts.end(), [dc](const HandedOut& e) { return e.dc == dc; });
    if (it == contexts.end()) return false;
    contexts.erase(it);
    gdi::DestroyScreenDC(dc);
    return true;
}

void RefreshWindowDCs() {
    for (const HandedOut& entry : Contexts()) {
        POINT origin;
        gdi::Region clip;
        Geometry(entry, origin, clip);
        gdi::SetScreenDCGeometry(entry.dc, origin, clip);
    }
}

}  // namespace platform::window

using namespace platform::window;

namespace {

HDC Acquire(HWND hwnd, bool whole) {
    Window* window = nullptr;
    // A handle that names no window fails with ERROR_INVALID_WINDOW_HANDLE; a null handle gives
    // the whole screen.
    if (hwnd && !(window = LookupChecked(hwnd))) return nullptr;
    return AcquireWindowDC(window, std::nullopt, whole);
}

}  // namespace

HDC GetDC(HWND hwnd) { return Acquire(hwnd, false); }

HDC GetWindowDC(HWND hwnd) { return Acquire(hwnd, true); }

// The window argument is ignored; the context alone is looked up.
int ReleaseDC(HWND, HDC dc) { return ReleaseWindowDC(dc) ? 1 : 0; }

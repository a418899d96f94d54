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
    std::optional<gdi::Region> paintRegion;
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
    clip = VisibleRegion(window);
    if (entry.paintRegion) {
        gdi::Region paint = *entry.paintRegion;
        paint.Offset(origin.x, origin.y);
        clip.Intersect(paint);
    }
}

}  // namespace

HDC AcquireWindowDC(Window* window, std::optional<gdi::Region> paintRegion) {
    HandedOut entry{nullptr, window ? window->handle : nullptr, std::move(paintRegion)};
    POINT origin;
    gdi::Region clip;
    Geometry(entry, origin, clip);
    HDC dc = gdi::CreateScreenDC(origin, clip);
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

HDC GetDC(HWND hwnd) {
    Window* window = nullptr;
    if (hwnd && !(window = LookupChecked(hwnd))) return nullptr;
    return AcquireWindowDC(window, std::nullopt);
}

HDC GetWindowDC(HWND hwnd) { return GetDC(hwnd); }

int ReleaseDC(HWND, HDC dc) { return ReleaseWindowDC(dc) ? 1 : 0; }

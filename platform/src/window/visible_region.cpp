#include "window/visible_region.h"

#include "window/window_dc.h"

#include <platform/rect.h>

namespace platform::window {

namespace {

// The window's rectangle cut to its ancestors and the screen, less the visible siblings in
// front of it and of each ancestor. Its children are not taken off.
gdi::Region ClippedArea(const Window* window) {
    gdi::Region area(ScreenRect(window));
    area.Intersect(gdi::Region(Desktop().rect));
    for (const Window* w = window; !w->IsDesktop(); w = w->parent) {
        const Window* parent = w->parent;
        if (!parent->IsDesktop()) area.Intersect(gdi::Region(ScreenRect(parent)));
        for (const Window* sibling : parent->children) {
            if (sibling == w) break;
            if (sibling->style & WS_VISIBLE) area.Subtract(gdi::Region(ScreenRect(sibling)));
        }
        if (area.IsEmpty()) break;
    }
    return area;
}

Window* HitBelow(Window* parent, POINT point) {
    for (Window* child : parent->children) {
        RECT rect = ScreenRect(child);
        if ((child->style & WS_VISIBLE) && PtInRect(&rect, point)) {
            Window* deeper = HitBelow(child, point);
            return deeper ? deeper : child;
        }
    }
    return nullptr;
}

}  // namespace

gdi::Region VisibleRegion(const Window* window) {
    if (!IsShown(window)) return {};
    gdi::Region area = ClippedArea(window);
    for (const Window* child : window->children) {
        if (area.IsEmpty()) break;
        if (child->style & WS_VISIBLE) area.Subtract(gdi::Region(ScreenRect(child)));
    }
    return area;
}

gdi::Region CoveredRegion(const Window* window) {
    if (!IsShown(window)) return {};
    return ClippedArea(window);
}

void Expose(const gdi::Region& area) {
    if (area.IsEmpty()) return;
    for (Window* w : AllWindows()) {
        if (!IsShown(w) || !area.Intersects(ScreenRect(w))) continue;
        gdi::Region part = VisibleRegion(w);
        part.Intersect(area);
        if (part.IsEmpty()) continue;
        POINT origin = ClientOrigin(w);
        part.Offset(-origin.x, -origin.y);
        w->update.Union(part);
        w->erasePending = true;
    }
}

void InvalidateTree(Window* window) {
    if (!IsShown(window)) return;
    window->update = gdi::Region(RECT{0, 0, window->Width(), window->Height()});
    window->erasePending = true;
    for (Window* child : window->children) InvalidateTree(child);
}

Window* WindowAtPoint(POINT point) { return HitBelow(&Desktop(), point); }

void RepaintAfter(const gdi::Region& before, Window* window, bool moved) {
    gdi::Region after = CoveredRegion(window);
    gdi::Region exposed = before;
    exposed.Subtract(after);
    if (moved) {
        InvalidateTree(window);
    } else {
        gdi::Region gained = after;
        gained.Subtract(before);
        Expose(gained);
    }
    Expose(exposed);
    RefreshWindowDCs();
}

}  // namespace platform::window

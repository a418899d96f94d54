/*
 * Computes what each window shows on the screen, as regions in screen coordinates, and turns
 * changes to the tree into repainting. ClippedArea gives a window's unobstructed area.
 * VisibleRegion and WholeVisibleRegion also take off its children, without or with the scroll bar
 * strip, while CoveredRegion keeps them. Expose and InvalidateTree add to the windows' update
 * regions and mark their scroll bars. RepaintAfter compares the area covered before and after a
 * change, then refreshes every handed-out context, whose clip comes from these same regions.
 */
#include "window/visible_region.h"

#include "window/window_dc.h"
#include "window/window_scroll_bar.h"

#include <platform/rect.h>

namespace platform::window {

namespace {

// The window's rectangle cut to its ancestors' client areas and the screen, less the visible
// siblings in front of it and of each ancestor. Its children are not taken off.
gdi::Region ClippedArea(const Window* window) {
    gdi::Region area(ScreenRect(window));
    area.Intersect(gdi::Region(Desktop().rect));
    // Walks up to the desktop: at each level the area is cut to the parent's client area and loses
    // the visible siblings listed before the current window, which stand in front of it. The
    // desktop's rectangle was intersected above.
    for (const Window* w = window; !w->IsDesktop(); w = w->parent) {
        const Window* parent = w->parent;
        if (!parent->IsDesktop()) area.Intersect(gdi::Region(ClientScreenRect(parent)));
        for (const Window* sibling : parent->children) {
            if (sibling == w) break;
            if (sibling->style & WS_VISIBLE) area.Subtract(gdi::Region(ScreenRect(sibling)));
        }
        // Once nothing is left, no further clipping can change the result.
        if (area.IsEmpty()) break;
    }
    return area;
}

Window* HitBelow(Window* parent, POINT point) {
    // Children are kept front to back, so the first visible one containing the point wins.
    for (Window* child : parent->children) {
        RECT rect = ScreenRect(child);
        if ((child->style & WS_VISIBLE) && PtInRect(&rect, point)) {
            RECT client = ClientScreenRect(child);
            // A point outside the child's client area, on its scroll bar, stays with the child
            // itself.
            Window* deeper = PtInRect(&client, point) ? HitBelow(child, point) : nullptr;
            return deeper ? deeper : child;
        }
    }
    return nullptr;
}

// The children taken off what the window shows; they show only inside its client area.
gdi::Region WithoutChildren(const Window* window, gdi::Region area) {
    RECT client = ClientScreenRect(window);
    for (const Window* child : window->children) {
        if (area.IsEmpty()) break;
        RECT shown = ScreenRect(child);
        if ((child->style & WS_VISIBLE) && IntersectRect(&shown, &shown, &client)) area.Subtract(gdi::Region(shown));
    }
    return area;
}

}  // namespace

gdi::Region VisibleRegion(const Window* window) {
    if (!IsShown(window)) return {};
    gdi::Region area = ClippedArea(window);
    area.Intersect(gdi::Region(ClientScreenRect(window)));
    return WithoutChildren(window, std::move(area));
}

gdi::Region WholeVisibleRegion(const Window* window) {
    if (!IsShown(window)) return {};
    return WithoutChildren(window, ClippedArea(window));
}

gdi::Region CoveredRegion(const Window* window) {
    if (!IsShown(window)) return {};
    return ClippedArea(window);
}

void Expose(const gdi::Region& area) {
    if (area.IsEmpty()) return;
    for (Window* w : AllWindows()) {
        if (!IsShown(w) || !area.Intersects(ScreenRect(w))) continue;
        POINT origin = ClientOrigin(w);
        if (w->HasScrollBar()) {
            // The bar's rectangle is in window coordinates, whose origin is the client origin
            // here, so the offset puts it on the screen.
            RECT bar = w->ScrollBarRect();
            OffsetRect(&bar, origin.x, origin.y);
            if (area.Intersects(bar)) DrawScrollBarSoon(w);
        }
        gdi::Region part = VisibleRegion(w);
        part.Intersect(area);
        if (part.IsEmpty()) continue;
        // Back to client coordinates: with origin (10, 20), screen (15, 25)-(30, 40) becomes (5,
        // 5)-(20, 20).
        part.Offset(-origin.x, -origin.y);
        w->update.Union(part);
        w->erasePending = true;
    }
}

void InvalidateTree(Window* window) {
    if (!IsShown(window)) return;
    window->update = gdi::Region(window->ClientRect());
    window->erasePending = true;
    if (window->HasScrollBar()) DrawScrollBarSoon(window);
    // Hidden children return at once from the check above.
    for (Window* child : window->children) InvalidateTree(child);
}

Window* WindowAtPoint(POINT point) { return HitBelow(&Desktop(), point); }

void RepaintAfter(const gdi::Region& before, Window* window, bool moved) {
    gdi::Region after = CoveredRegion(window);
    // What the window covered before but not now belongs to the windows beneath.
    gdi::Region exposed = before;
    exposed.Subtract(after);
    if (moved) {
        // A moved window's old pixels are wrong everywhere, so all of it is repainted, not only
        // the part it gained.
        InvalidateTree(window);
    } else {
        gdi::Region gained = after;
        gained.Subtract(before);
        Expose(gained);
    }
    Expose(exposed);
    // Comes last so that open contexts draw with the clips of the changed tree.
    RefreshWindowDCs();
}

}  // namespace platform::window

// ScrollWindowEx.
#include "gdi/screen_dc.h"
#include "window/visible_region.h"
#include "window/window.h"

#include <platform/errors.h>
#include <platform/paint.h>
#include <platform/rect.h>
#include <platform/window.h>

#include <vector>

using namespace platform::window;
using platform::gdi::Region;

int ScrollWindowEx(HWND hwnd, int dx, int dy, const RECT* scroll, const RECT* clip, HRGN updateRegion,
                   LPRECT update, UINT flags) {
    // Fails with RGN_ERROR when LookupChecked rejects the handle.
    Window* window = LookupChecked(hwnd);
    if (!window) return RGN_ERROR;
    // An update region handle is refused; only the rectangle in `update` is filled.
    if (updateRegion) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return RGN_ERROR;
    }
    RECT client = window->ClientRect();
    RECT area = client;
    // The scrolled area is the client rectangle cut to `scroll`, and then to `clip`.
    if (scroll) IntersectRect(&area, &client, scroll);
    RECT scrolled = area;
    if (clip) IntersectRect(&area, &scrolled, clip);

    // Client coordinates throughout; the framebuffer wants screen coordinates.
    POINT origin = ClientOrigin(window);
    Region visible = VisibleRegion(window);
    // Moved into client coordinates and cut to the scrolled area.
    visible.Offset(-origin.x, -origin.y);
    visible.Intersect(Region(area));
    // The destination pixels whose source the window shows: only these can be moved.
    Region moved = visible;
    moved.Offset(dx, dy);
    // For example, with an area 100 rows tall and dy = -10, `moved` is rows 0–90 and `uncovered`
    // is rows 90–100.
    moved.Intersect(visible);
    if (!moved.IsEmpty()) {
        Region screenClip = moved;
        screenClip.Offset(origin.x, origin.y);
        RECT screenArea = area;
        OffsetRect(&screenArea, origin.x, origin.y);
        platform::gdi::ScrollFramebuffer(screenArea, dx, dy, screenClip);
    }
    Region uncovered = visible;
    uncovered.Subtract(moved);

    // What was waiting to be painted in the area moves with the content.
    Region pending = window->update;
    pending.Intersect(Region(area));
    // Pending paint in the area is shifted by (dx, dy) and clipped back to the area, so it follows
    // the content. Parts shifted out of the area are dropped.
    window->update.Subtract(Region(area));
    pending.Offset(dx, dy);
    pending.Intersect(Region(area));
    window->update.Union(pending);
    if (flags & SW_INVALIDATE) {
        window->update.Union(uncovered);
        // Erasing is asked for only when something was uncovered and SW_INVALIDATE is also set.
        if ((flags & SW_ERASE) && !uncovered.IsEmpty()) window->erasePending = true;
    }
    if (update) *update = uncovered.Bounds();

    if (flags & SW_SCROLLCHILDREN) {
        // Handles are gathered first because moving a child can change the children list. Each
        // handle is looked up again before it is moved.
        std::vector<HWND> children;
        RECT overlap;
        for (Window* child : window->children)
            if (!scroll || IntersectRect(&overlap, &child->rect, scroll)) children.push_back(child->handle);
        for (HWND child : children) {
            Window* w = Lookup(child);
            if (w) SetWindowPos(child, nullptr, w->rect.left + dx, w->rect.top + dy, 0, 0,
                                SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
    }
    if (uncovered.IsEmpty()) return NULLREGION;
    // The return value tells whether the uncovered area is one rectangle or several.
    return uncovered.Rects().size() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

// What each window shows on the screen, and keeping the screen right when windows change: a
// window shows its rectangle, cut to its ancestors' client areas and the screen, less the visible
// siblings stacked in front of it and of each ancestor, and less its own visible children.
#pragma once

#include "gdi/region.h"
#include "window/window.h"

namespace platform::window {

// The screen pixels of its client area the window itself shows (screen coordinates); empty when
// it is hidden.
gdi::Region VisibleRegion(const Window* window);
// The same with its scroll bar.
gdi::Region WholeVisibleRegion(const Window* window);
// The screen pixels the window and its descendants show together.
gdi::Region CoveredRegion(const Window* window);

// Adds the part of `area` (screen coordinates) that each window shows to its update region,
// with an erase: the windows there paint it anew, and the scroll bars there are drawn again.
void Expose(const gdi::Region& area);
// The whole window and all its descendants need painting, with an erase, scroll bars too.
void InvalidateTree(Window* window);

// The window pen input at `point` (screen) reaches without capture: the frontmost visible
// window containing it, followed down to the deepest visible child whose parent's client area
// holds the point. Null outside all windows.
Window* WindowAtPoint(POINT point);

// Runs `change` (which must send no message) and repaints what it affects. With `moved`, the
// window's content is no longer where it was, so all of it is painted anew; otherwise only what it
// newly shows. What the window no longer covers is exposed to the windows beneath.
void RepaintAfter(const gdi::Region& before, Window* window, bool moved);

template <class Change>
void RepaintAround(Window* window, bool moved, Change&& change) {
    gdi::Region before = CoveredRegion(window);
    change();
    RepaintAfter(before, window, moved);
}

}  // namespace platform::window

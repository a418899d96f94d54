// Device contexts of windows. Every context handed out is remembered until it is given back, so
// that its origin and clip follow when windows move, are restacked, shown or hidden.
#pragma once

#include "gdi/region.h"
#include "window/window.h"

#include <optional>

namespace platform::window {

// A screen context on `window` (null: the whole screen) clipped to what the window shows of its
// client area (`whole`: with its scroll bar) and, when given, to `paintRegion` (client
// coordinates: the update region BeginPaint took).
HDC AcquireWindowDC(Window* window, std::optional<gdi::Region> paintRegion, bool whole = false);
// Gives a context of AcquireWindowDC back; false when it is not one.
bool ReleaseWindowDC(HDC dc);
// Brings the origin and clip of every context handed out up to date with the tree.
void RefreshWindowDCs();

}  // namespace platform::window

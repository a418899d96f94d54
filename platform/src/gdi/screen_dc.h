// What the window manager needs of the drawing engine: the device screen's framebuffer, device
// contexts that draw on it through a window's origin and visible region, and moving pixels for
// scrolling. Coordinates here are screen coordinates.
#pragma once

#include "gdi/region.h"

#include <platform/types.h>

struct SDL_Surface;

namespace platform::gdi {

// (Re)creates the framebuffer: width × height pixels, 32-bit XRGB, filled white.
void InitFramebuffer(int width, int height);
SDL_Surface* Framebuffer();

// A device context on the framebuffer whose logical (0, 0) is `origin` and whose drawing never
// leaves `clip` (the window's visible region, or that and the update region inside BeginPaint).
// The DC starts with the stock objects and default attributes; a clip the program sets
// (SelectClipRgn, IntersectClipRect) is further intersected with `clip`.
HDC CreateScreenDC(POINT origin, const Region& clip);
// Updates the origin and system clip of a screen DC (the window moved, or a sibling covered it).
void SetScreenDCGeometry(HDC dc, POINT origin, const Region& clip);
// Releases a screen DC (ReleaseDC, EndPaint). False when `dc` is not a screen DC.
bool DestroyScreenDC(HDC dc);
bool IsScreenDC(HDC dc);

// Moves the pixels of `area` by (dx, dy); only destination pixels inside both `area` and `clip`
// change. The uncovered strip keeps its old pixels (the caller invalidates it).
void ScrollFramebuffer(const RECT& area, int dx, int dy, const Region& clip);

}  // namespace platform::gdi

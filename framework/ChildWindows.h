// Operations on a window's children and its dialog units that stand beside the layout manager:
// dialog units in pixels of the system font, moving every child by an offset, and clipping a
// device context to the children.
#pragma once

#include "framework/CeRect.h"

#include <platform/types.h>

// The point (x, y) in dialog units as pixels of the system's dialog base units:
// x × horizontal unit / 4 and y × vertical unit / 8, truncated toward zero.
CePoint DialogUnitsToPixels(int x, int y);

// Moves every child of `parent` by (dx, dy) in its parent's client area, keeping its size and
// its place in the window order. Nothing for a window without children.
void MoveChildWindows(HWND parent, int dx, int dy);

// Restricts the context's clip region to each visible child of `parent` that is not a group
// box, one after the other, so that what stays is the part all of them share (the whole child
// when there is one). The children's rectangles are taken in `parent`'s client coordinates,
// which the context must use. Returns the complexity of what stays visible (NULLREGION when
// nothing does), RGN_ERROR for a context that is none.
int ClipToChildWindows(HDC dc, HWND parent);

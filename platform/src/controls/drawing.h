// The layer's own drawing for its controls, dialogs, menus and shell items: solid fills, frames,
// framed boxes and small shapes in one colour. Each call makes and frees the brush or pen it
// needs, leaving the context's selection as it was.
#pragma once

#include <platform/gdi.h>

namespace platform::controls {

// Fills `rect` with `colour`.
void FillSolid(HDC dc, const RECT& rect, COLORREF colour);
// A line of `thickness` pixels round the inside of `rect`.
void DrawFrame(HDC dc, const RECT& rect, int thickness, COLORREF colour);
// `rect` with a frame of `thickness` pixels in `frame` and the inside filled with `face`.
void DrawBox(HDC dc, const RECT& rect, int thickness, COLORREF frame, COLORREF face);
// The polygon through the `count` points, filled and outlined in `colour`.
void FillShape(HDC dc, const POINT* points, int count, COLORREF colour);

}  // namespace platform::controls

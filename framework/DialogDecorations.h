// Decorations a dialog paints above a control to set a group of controls apart. Both draw with
// the dialog's device context, in its client coordinates, and leave its background colour at
// `color`.
#pragma once

#include <platform/types.h>

// A one-pixel line in `color` across the whole width of the control's parent, on the row 6
// pixels above the control's top.
void DrawLineAboveControl(HDC dc, HWND control, COLORREF color);
// A bar in `color` 241 pixels wide from the parent's left edge, on the two rows 5 and 4 pixels
// above the control's top.
void DrawBarAboveControl(HDC dc, HWND control, COLORREF color);

// A line of `thickness` pixels round the inside of a rectangle, drawn by the layer's controls,
// dialogs and menus.
#pragma once

#include <platform/gdi.h>

namespace platform::controls {

inline void DrawFrame(HDC dc, const RECT& rect, int thickness, COLORREF colour) {
    HBRUSH brush = CreateSolidBrush(colour);
    RECT edges[] = {{rect.left, rect.top, rect.right, rect.top + thickness},
                    {rect.left, rect.bottom - thickness, rect.right, rect.bottom},
                    {rect.left, rect.top, rect.left + thickness, rect.bottom},
                    {rect.right - thickness, rect.top, rect.right, rect.bottom}};
    for (const RECT& edge : edges) FillRect(dc, &edge, brush);
    DeleteObject(brush);
}

}  // namespace platform::controls

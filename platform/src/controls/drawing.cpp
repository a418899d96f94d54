/*
 * Implements the one-colour helpers. Each creates its own brush or pen, draws, and deletes it
 * before returning. DrawBox is built from DrawFrame and FillSolid.
 */
#include "controls/drawing.h"

namespace platform::controls {

void FillSolid(HDC dc, const RECT& rect, COLORREF colour) {
    HBRUSH brush = CreateSolidBrush(colour);
    FillRect(dc, &rect, brush);
    DeleteObject(brush);
}

void DrawFrame(HDC dc, const RECT& rect, int thickness, COLORREF colour) {
    HBRUSH brush = CreateSolidBrush(colour);
    // The top and bottom strips run full width and the sides full height, overlapping at the
    // corners; thickness 2 on a 10×10 rectangle leaves a 6×6 inside.
    RECT edges[] = {{rect.left, rect.top, rect.right, rect.top + thickness},
                    {rect.left, rect.bottom - thickness, rect.right, rect.bottom},
                    {rect.left, rect.top, rect.left + thickness, rect.bottom},
                    {rect.right - thickness, rect.top, rect.right, rect.bottom}};
    for (const RECT& edge : edges) FillRect(dc, &edge, brush);
    DeleteObject(brush);
}

void DrawBox(HDC dc, const RECT& rect, int thickness, COLORREF frame, COLORREF face) {
    DrawFrame(dc, rect, thickness, frame);
    RECT inner = rect;
    InflateRect(&inner, -thickness, -thickness);
    FillSolid(dc, inner, face);
}

void FillShape(HDC dc, const POINT* points, int count, COLORREF colour) {
    HBRUSH brush = CreateSolidBrush(colour);
    HPEN pen = CreatePen(PS_SOLID, 1, colour);
    HGDIOBJ oldBrush = SelectObject(dc, brush), oldPen = SelectObject(dc, pen);
    Polygon(dc, points, count);
    // The old brush and pen are selected back before the new ones are deleted, so neither is
    // deleted while still selected into the context.
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
    DeleteObject(brush);
    DeleteObject(pen);
}

}  // namespace platform::controls

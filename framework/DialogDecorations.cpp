/*
 * Both routines find the control's top in its parent's client coordinates and fill a thin
 * rectangle above it through FillSolidRect.
 */
#include "framework/DialogDecorations.h"

#include "framework/CeRect.h"
#include "framework/DrawingRoutines.h"

#include <platform/window.h>

void DrawLineAboveControl(HDC dc, HWND control, COLORREF color) {
    const LONG top = CeRect::OfWindowInParent(control).top;
    RECT dialog{};
    GetClientRect(GetParent(control), &dialog);
    // The parent's client left is 0, so its client right is its full width.
    const RECT line{0, top - 6, dialog.right, top - 5};
    FillSolidRect(dc, &line, color);
}

void DrawBarAboveControl(HDC dc, HWND control, COLORREF color) {
    const LONG top = CeRect::OfWindowInParent(control).top;
    const RECT bar{0, top - 5, 241, top - 3};
    FillSolidRect(dc, &bar, color);
}

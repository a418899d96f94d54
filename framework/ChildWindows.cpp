/*
 * Implements the child-window helpers by walking a parent's child chain through GW_CHILD and
 * GW_HWNDNEXT. Moving keeps each child's size. Clipping narrows the context once per visible
 * child, skips group boxes, and reads the resulting clip box to report its complexity.
 */
#include "framework/ChildWindows.h"

#include <platform/dialog.h>
#include <platform/gdi.h>
#include <platform/textcase.h>
#include <platform/window.h>


namespace {

// The button style of a group box: a frame around other controls, transparent inside, so it
// never narrows the clip.
constexpr DWORD kGroupBoxStyle = 0x7;

// Matches the class name without regard to case and the low four style bits, which hold the button
// type; a class name longer than 15 characters is cut off and never matches.
bool IsGroupBox(HWND window) {
    wchar_t className[16] = {};
    GetClassNameW(window, className, 16);
    return _wcsicmp(className, L"Button") == 0 && (GetWindowLongW(window, GWL_STYLE) & 0xF) == kGroupBoxStyle;
}

}  // namespace

CePoint DialogUnitsToPixels(int x, int y) {
    const LONG units = GetDialogBaseUnits();
    // With base units of 8 by 16, the point (8, 16) becomes (16, 32) pixels.
    return CePoint(x * LOWORD(units) / 4, y * HIWORD(units) / 8);
}

void MoveChildWindows(HWND parent, int dx, int dy) {
    for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        const CeRect place = CeRect::OfWindowInParent(child);
        MoveWindow(child, place.left + dx, place.top + dy, place.Width(), place.Height(), TRUE);
    }
}

int ClipToChildWindows(HDC dc, HWND parent) {
    for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (!IsWindowVisible(child) || IsGroupBox(child)) continue;
        const CeRect place = CeRect::OfWindowInParent(child);
        // Stops at the first failing intersection and reports RGN_ERROR, leaving whatever clip the
        // earlier children made.
        if (IntersectClipRect(dc, place.left, place.top, place.right, place.bottom) == RGN_ERROR) return RGN_ERROR;
    }
    RECT box{};
    return GetClipBox(dc, &box);
}

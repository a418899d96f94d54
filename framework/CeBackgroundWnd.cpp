/*
 * Paints the background window: the default paint runs first, then the cached background picture
 * or a flat fill of the work area with the shared background colour.
 */
#include "framework/CeBackgroundWnd.h"

#include "framework/CeAppResources.h"
#include "framework/CeFontSet.h"
#include "framework/DrawingRoutines.h"

#include <context/DisplayState.h>

#include <platform/paint.h>

HWND g_BackgroundWindow = nullptr;

namespace {

// The same id that GetImageResourceId gives background.gif on both layouts.
constexpr UINT kBackgroundImageId = 150;
constexpr int kBackgroundImageName = 10;

}  // namespace

bool CeBackgroundWnd::PreCreate(CREATESTRUCTW& create) {
    create.style &= ~static_cast<LONG>(WS_BORDER);
    return true;
}

void CeBackgroundWnd::OnPaint(bool& handled) {
    HDC dc = GetWindowDC(g_BackgroundWindow);
    DefaultProc();
    const COLORREF color = g_AppResources.GetBackgroundColor();
    SetBkColor(dc, color);
    CeBitmap picture = g_AppResources.GetImage(kBackgroundImageId, CeFontSet::GetImageName(kBackgroundImageName));
    if (!picture.IsEmpty()) {
        picture.Draw(dc, 0, 0);
    } else {
        // The fill uses the work-area size, not the window's own rectangle.
        RECT all{0, 0, g_WorkAreaWidth, g_WorkAreaHeight};
        FillSolidRect(dc, &all, color);
    }
    handled = true;
    ReleaseDC(g_BackgroundWindow, dc);
}

void CeBackgroundWnd::OnLButtonUp(WPARAM, UINT, UINT, bool&) {}

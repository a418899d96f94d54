#include "screens/accounts/ListHelpers.h"

#include <app/AppContext.h>
#include <app/ScreenManager.h>

#include <context/DisplayState.h>

#include <framework/CeBackgroundWnd.h>
#include <framework/CeElementPanel.h>
#include <framework/CeGridView.h>
#include <framework/CeScrollBar.h>

#include <platform/gdi.h>
#include <platform/paint.h>
#include <platform/window.h>

CeScrollBar* BorrowedScrollBar(int frameIndex) {
    return dynamic_cast<CeScrollBar*>(g_AppContext.GetScreenManager().GetFrameWindow(frameIndex));
}

void PlaceListScrollBar(CeGridView& grid, CeScrollBar* bar, int count, int page, int range, int position) {
    if (!bar || !bar->GetHandle()) return;
    CeElementPanel* panel = grid.GetOwner();
    if (panel) SetParent(bar->GetHandle(), panel->GetHandle());
    if (count <= page) {
        ShowWindow(bar->GetHandle(), SW_HIDE);
        return;
    }
    const LONG width = 14 * LayoutScale();
    MoveWindow(bar->GetHandle(), grid.bounds.right - width, grid.bounds.top, width, grid.bounds.Height(), FALSE);
    SCROLLINFO info{};
    info.cbSize = sizeof(info);
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL;
    info.nMin = 0;
    info.nMax = range;
    info.nPage = static_cast<UINT>(page);
    info.nPos = position;
    bar->SetScrollInfo(info, true);
    ShowWindow(bar->GetHandle(), SW_SHOW);
}

void LoadIconPicture(CeBitmap& picture, const BYTE* data, DWORD size) {
    if (!data || size == 0) {
        // The cells' pictures are their own decodings, shared with nothing.
        if (picture.HasBitmap()) DeleteObject(picture.GetHandle());
        picture.Clear();
        return;
    }
    HDC dc = GetDC(g_BackgroundWindow);
    if (!picture.LoadFromMemory(dc, size, data)) picture.Clear();
    ReleaseDC(g_BackgroundWindow, dc);
}

LONG LayoutScale() { return g_DisplayState.displayScale > 0 ? g_DisplayState.displayScale : 1; }

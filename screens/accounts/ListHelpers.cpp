/*
 * List plumbing shared by the account and list screens. A scroll bar borrowed from the screen
 * manager is reparented into the grid's panel and laid over the grid's right edge. A grid gets its
 * bounds, rows and columns, text styles are derived from one another, a panel takes a single
 * element, and icons are decoded from stored bytes. SetUpListGrid sizes a grid, and
 * PlaceListScrollBar reads those bounds.
 */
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
    // A frame window that is not a scroll bar gives nullptr.
    return dynamic_cast<CeScrollBar*>(g_AppContext.GetScreenManager().GetFrameWindow(frameIndex));
}

void PlaceListScrollBar(CeGridView& grid, CeScrollBar* bar, int count, int page, int range, int position) {
    if (!bar || !bar->GetHandle()) return;
    CeElementPanel* panel = grid.GetOwner();
    // The bar is reparented even when it is then hidden.
    if (panel) SetParent(bar->GetHandle(), panel->GetHandle());
    // For example, 8 records with a page of 10 hide the bar, while 12 records show it.
    if (count <= page) {
        ShowWindow(bar->GetHandle(), SW_HIDE);
        return;
    }
    const LONG width = 14 * LayoutScale();
    // At scale 2 the bar is 28 pixels wide against the grid's right edge; FALSE skips repainting
    // during the move.
    MoveWindow(bar->GetHandle(), grid.bounds.right - width, grid.bounds.top, width, grid.bounds.Height(), FALSE);
    SCROLLINFO info{};
    info.cbSize = sizeof(info);
    // SIF_DISABLENOSCROLL keeps the bar shown but disabled when the range does not go past the
    // page.
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL;
    info.nMin = 0;
    info.nMax = range;
    info.nPage = static_cast<UINT>(page);
    info.nPos = position;
    bar->SetScrollInfo(info, true);
    ShowWindow(bar->GetHandle(), SW_SHOW);
}

void HideListScrollBar(CeGridView& grid) {
    if (grid.vScrollBar && grid.vScrollBar->GetHandle()) ShowWindow(grid.vScrollBar->GetHandle(), SW_HIDE);
}

void LoadIconPicture(CeBitmap& picture, const BYTE* data, DWORD size) {
    if (!data || size == 0) {
        // The cells' pictures are their own decodings, shared with nothing.
        if (picture.HasBitmap()) DeleteObject(picture.GetHandle());
        picture.Clear();
        return;
    }
    HDC dc = GetDC(g_BackgroundWindow);
    // When decoding fails, the picture is emptied; the device context is released in both cases.
    if (!picture.LoadFromMemory(dc, size, data)) picture.Clear();
    ReleaseDC(g_BackgroundWindow, dc);
}


void SetUpListGrid(CeGridView& grid, int visibleRows, int columns, int recordRows, int footerRows,
                   const std::vector<LONG>& widths) {
    const LONG s = LayoutScale();
    // For example, 5 visible rows at scale 1 give a height of 65 pixels: 12 per row plus 5.
    grid.bounds.Set(0, 0, g_WorkAreaWidth - 8 * s, visibleRows * 12 * s + 5 * s);
    grid.frameRect = grid.bounds;
    grid.textRect = grid.bounds;
    grid.textRect.InflateRect(-s, -s, -s, -s);
    grid.SetGridSize(visibleRows, columns, recordRows);
    // One fixed header row sits at the top and `footerRows` at the bottom; there are no fixed
    // columns.
    grid.SetFixedRows(1, footerRows);
    grid.SetFixedColumns(0, 0);
    grid.SetRowHeight(0, 15 * s);
    // Row 0 is the header; every other visible row is 12 units high.
    for (int row = 1; row < visibleRows; ++row) grid.SetRowHeight(row, 12 * s);
    int column = 0;
    // Widths are applied in order from column 0.
    for (LONG width : widths) grid.SetColumnWidth(column++, width);
    // Cell rectangles are recomputed after all the sizes are set.
    grid.ResetCellRects();
}

void DeriveStyle(CeTextStyle* styles, int count, int id, int from, COLORREF fill, COLORREF text, LONG alignment,
                 LONG shape) {
    CeTextStyle& style = styles[id];
    // When `from` is out of range, styles[id] keeps its other fields and only the listed ones
    // change.
    if (from >= 0 && from < count) style = styles[from];
    style.fillColor = style.backgroundColor = fill;
    style.textColor = text;
    style.alignment = alignment;
    style.shape = shape;
}

void PlaceInPanel(CeElementPanel* panel, CeElement& element, int x, int y, HWND after) {
    if (!panel) return;
    // Afterwards the panel holds only this element.
    panel->RemoveAllElements();
    panel->AddElement(&element);
    // SWP_HIDEWINDOW leaves the panel hidden until the caller shows it.
    SetWindowPos(panel->GetHandle(), after ? after : g_BackgroundWindow, x, y, element.bounds.Width(),
                 element.bounds.Height(), SWP_NOACTIVATE | SWP_HIDEWINDOW);
}

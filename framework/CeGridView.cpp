/*
 * Lays out and runs a grid whose cells are the composite's children in row-major order: cell (r,
 * c) is child r*columns+c. Setup goes SetGridSize, then SetFixedRows and SetFixedColumns, then
 * heights and widths from the first row and column onward, because each cell starts where its
 * neighbour above or to the left ends, then ResetCellRects. dataRect tracks the scrolling area
 * inside the fixed rows and columns. Selection is kept as a record number, a record being
 * rowsPerRecord rows counted from topRecord below the header rows. Pen down selects and arms, pen
 * up activates, a hold opens the context menu, and OnScrolled follows the listener's scroll bar.
 */
#include "framework/CeGridView.h"

#include "framework/CeElementPanel.h"
#include "framework/CeMainWindow.h"
#include "framework/CeScrollBar.h"

#include <context/DisplayState.h>

#include <foundation/WindowHelpers.h>

#include <platform/paint.h>
#include <platform/shell.h>
#include <platform/window.h>

#include <cstdlib>

void CeGridView::SetGridSize(int rowCount, int columnCount, int recordRows) {
    rows = rowCount;
    columns = columnCount;
    SetChildCount(rowCount * columnCount);
    dataRect = textRect;
    // Footer rows and right columns are reset to none; headerRows and fixedLeftColumns keep what
    // they held.
    firstFooterRow = rowCount;
    firstRightColumn = columnCount;
    rowsPerRecord = recordRows;
}

void CeGridView::SetRowHeight(int row, int height) {
    // Example: with textRect.top 20, row 0 at height 18 spans 20..38, and row 1 at height 16 then
    // starts at row 0's bottom and spans 38..54.
    LONG top = textRect.top, bottom = textRect.top;
    for (int column = 0; column < columns; ++column) {
        CeElement* cell = GetCell(row, column);
        if (!cell) continue;
        top = textRect.top;
        if (row > 0) {
            if (CeElement* above = GetCell(row - 1, column)) top = above->bounds.bottom;
        }
        bottom = top + height;
        cell->bounds.top = top;
        cell->bounds.bottom = bottom;
    }
    // dataRect.top follows each header row's bottom and dataRect.bottom each footer row's top, so
    // the last such row set decides. The fixed rows must be set before this for either to move.
    if (row < headerRows) dataRect.top = bottom;
    if (row >= firstFooterRow) dataRect.bottom = top;
}

void CeGridView::SetColumnWidth(int column, int width) {
    LONG left = textRect.left, right = textRect.left;
    for (int row = 0; row < rows; ++row) {
        CeElement* cell = GetCell(row, column);
        if (!cell) continue;
        left = textRect.left;
        if (column > 0) {
            if (CeElement* before = GetCell(row, column - 1)) left = before->bounds.right;
        }
        right = left + width;
        cell->bounds.left = left;
        cell->bounds.right = right;
    }
    // Columns work the same way: fixed left columns push dataRect.left, and right columns pull
    // dataRect.right.
    if (column < fixedLeftColumns) dataRect.left = right;
    if (column >= firstRightColumn) dataRect.right = left;
}

void CeGridView::SetFixedRows(int headerCount, int footerCount) {
    headerRows = headerCount;
    // Example: 12 rows with one footer row give firstFooterRow 11.
    firstFooterRow = rows - footerCount;
}

void CeGridView::SetFixedColumns(int leftCount, int rightCount) {
    fixedLeftColumns = leftCount;
    firstRightColumn = columns - rightCount;
}

void CeGridView::ResetCellRects() {
    // Example: displayScale 2 gives a 4-pixel margin left and right of each cell's text. The
    // rectangles are rebuilt from the bounds, so this runs after the heights and widths are set.
    const int inset = 2 * g_DisplayState.displayScale;
    for (int i = 0; i < GetChildCount(); ++i) {
        CeElement* cell = GetChild(i);
        cell->frameRect = cell->bounds;
        cell->textRect = cell->bounds;
        cell->textRect.InflateRect(-inset, 0, -inset, 0);
    }
}

CeElement* CeGridView::GetCell(int row, int column) const { return GetChild(row * columns + column); }

// Example: with headerRows 1, rowsPerRecord 2 and topRecord 5, row 4 gives 5 + 3/2 = 6.
bool CeGridView::IsSelectedRow(int row) { return topRecord + (row - headerRows) / rowsPerRecord == selectedRecord; }

void CeGridView::RefreshRow(int row) {
    if (!IsDataRow(row)) return;
    for (int column = 0; column < columns; ++column)
        if (CeElement* cell = GetCell(row, column)) cell->Invalidate(false);
}

void CeGridView::SelectRow(int row) {
    if (!IsDataRow(row)) return;
    CeElement* first = GetCell(row, 0);
    // A row whose first cell is disabled cannot be selected, and selecting the row that is already
    // the first selected one does nothing.
    if (!first || !first->enabled) return;
    const int oldFirst = SelectedFirstRow();
    if (oldFirst == row) return;
    selectedRecord = topRecord + (row - headerRows) / rowsPerRecord;
    // The old record's rows are restyled after selectedRecord changes, so they lose the selected
    // look before the new row is styled and the hook runs.
    if (IsDataRow(oldFirst)) {
        for (int k = 0; k < rowsPerRecord; ++k) {
            StyleRow(oldFirst + k);
            RefreshRow(oldFirst + k);
        }
    }
    StyleRow(row);
    for (int k = 0; k < rowsPerRecord; ++k) RefreshRow(row + k);
    OnSelectionChanged();
}

void CeGridView::OnSelectionChanged() {}

bool CeGridView::OnPenDown(WPARAM keyFlags, int x, int y, CeElement* element) {
    // The first enabled cell under the stylus, and the first cell of any kind.
    int firstHit = -1, anyCell = -1;
    for (int i = 0; i < GetChildCount(); ++i) {
        const CeElement* cell = GetChild(i);
        // Hits test the text rectangle, which is inset from the bounds, so a tap in a cell's side
        // margin finds no cell.
        if (!cell->textRect.PtInRect(x, y)) continue;
        if (anyCell < 0) anyCell = i;
        if (cell->enabled) {
            firstHit = i;
            break;
        }
    }
    const bool hit = firstHit >= 0;
    const int H = headerRows, F = firstFooterRow, NC = columns;
    const int hc = hit ? firstHit % NC : -1;
    const int hr = hit ? (firstHit / NC - H) / rowsPerRecord : -1;
    const int ar = anyCell >= 0 ? (anyCell / NC - H) / rowsPerRecord : -1;

    // Records are compared with row numbers here, as the lists have always decided when to
    // wait for the hold.
    const bool tryHold = tapAndHold && ((hc != -1 && hc < NC && hr != -1 && ar != -1 && ar < F - 1) ||
                                        (ar != -1 && ar >= H - 1 && (ar < F - 1 || hc == -1)));
    // The gesture check needs the owner's window; without an owner the hold is not tried.
    if (tryHold && owner) {
        SHRGINFO gesture{};
        gesture.cbSize = 20;
        gesture.hwndClient = owner->GetHandle();
        gesture.ptDown = POINT{x, y};
        gesture.dwFlags = SHRG_RETURNCMD;
        // With SHRG_RETURNCMD the call returns GN_CONTEXTMENU for a held stylus; any other result
        // lets the tap go on as a normal pen down.
        if (SHRecognizeGesture(&gesture) == GN_CONTEXTMENU) {
            const int firstRow = hr * rowsPerRecord + H;
            if (hit && !IsSelectedRow(firstRow)) SelectRow(firstRow);
            // The menu's point: through the main frame's client origin, then moved by the
            // panel's top as the lists have always placed their menus.
            POINT menu{x, y};
            if (g_MainWindow) ClientToScreen(g_MainWindow->GetMainWindowHandle(), &menu);
            RECT panel{}, area{};
            GetWindowRect(owner->GetHandle(), &panel);
            SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
            menu.y += panel.top + 1 - area.top;
            // The menu handler reads the record and column through the element's hit cell.
            element->SetHitCell(hr, hc);
            OnContextMenu(keyFlags, menu.x, menu.y, element);
            return true;
        }
    }

    // Only cells past the header rows change the selection.
    if (hit && firstHit >= NC * H) {
        const int firstRow = hr * rowsPerRecord + H;
        if (!IsSelectedRow(firstRow)) {
            SelectRow(firstRow);
            // A tap on another record selects it and arms activation only when activateOnFirstTap
            // is set; a tap on the selected record always arms it.
            armed = activateOnFirstTap;
        } else {
            armed = 1;
        }
    }
    return hit;
}

bool CeGridView::OnPenUp(WPARAM keyFlags, int x, int y, CeElement* element, int) {
    int index = -1;
    for (int i = 0; i < GetChildCount(); ++i) {
        const CeElement* cell = GetChild(i);
        if (cell->enabled && cell->textRect.PtInRect(x, y)) {
            index = i;
            break;
        }
    }
    // armed is consumed by every pen up, hit or not, so a later pen up cannot reuse it.
    const BYTE wasArmed = armed;
    armed = 0;
    if (index < 0) return false;
    const int row = index / columns;
    // The last header row reports record -1, and a tap on it activates at once without being
    // armed.
    const int record = row == headerRows - 1 ? -1 : (row - headerRows) / rowsPerRecord;
    element->SetHitCell(record, index % columns);
    if (record == -1) {
        OnActivate(keyFlags, x, y, element);
        return true;
    }
    if (!wasArmed) return false;
    // An armed tap activates only when its record is still the selected one, so lifting over
    // another record does nothing.
    if (IsSelectedRow(record * rowsPerRecord + headerRows)) OnActivate(keyFlags, x, y, element);
    return true;
}

int CeGridView::RowHeight(int row) const {
    const CeElement* cell = GetCell(row, 0);
    return cell ? cell->bounds.Height() : 0;
}

void CeGridView::OnScrolled(CeElement*, bool vertical) {
    if (!listener) return;
    CeScrollBar* bar = vertical ? listener->GetVScrollBar() : listener->GetHScrollBar();
    if (!bar) return;
    const int newTop = bar->GetPos();
    const int delta = newTop - topRecord;
    topRecord = newTop;
    FillRows();

    // Example: delta 2 with two rows per record moves 4 rows. With firstFooterRow 10 and one
    // header row, pageRows is 9, so the pixels are scrolled instead of repainted.
    const int moved = std::abs(delta) * rowsPerRecord;
    const int pageRows = firstFooterRow - headerRows;
    if (delta != 0 && moved <= pageRows) {
        int dy = 0;
        if (delta > 0) {
            // Scrolling forward shifts the data up by the heights of the first moved rows below
            // the header.
            for (int i = 0; i < moved; ++i) dy -= RowHeight(headerRows + i);
        } else {
            // Example: with firstFooterRow 10, moved 4 and two rows per record, p is 6 then 8,
            // adding the heights of rows 6, 5, 8 and 7.
            for (int p = firstFooterRow - moved; p < firstFooterRow; p += rowsPerRecord)
                for (int k = 0; k < rowsPerRecord; ++k) dy += RowHeight(p - k);
        }
        if (owner) {
            // The scroll and clip rectangles are both dataRect, so the fixed rows and columns stay
            // put, and UpdateWindow paints the uncovered strip at once.
            ScrollWindowBy(owner->GetHandle(), 0, dy, &dataRect, &dataRect);
            UpdateWindow(owner->GetHandle());
        }
    } else if (moved > pageRows) {
        // A jump of more than a page repaints the whole grid; a delta of 0 only refills the rows.
        Invalidate(true);
    }
}

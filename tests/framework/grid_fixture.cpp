/*
 * Builds a table of numbered records on the grid view base, and records the grid's callbacks as
 * text so the tests can compare them. The constructor sizes the grid from the display scale, sets
 * its rows, columns and styles, registers itself as its own listener and fills the cells. FillRows
 * maps each data row to a record and to a part of that record from topRecord and rowsPerRecord.
 * StyleRow and the activation and menu callbacks push lines into `log`. UpdateScrollBar makes the
 * scroll bar match the page that FillRows shows.
 */
#include "grid_fixture.h"

#include <context/DisplayState.h>

namespace framework_test {

NumberGrid::NumberGrid(int records, int dataRows, int recordRows, int rowHeight) : recordCount(records) {
    // Every pixel size below is multiplied by the display scale, so the same grid at scale 2 is
    // exactly twice as large.
    const int s = g_DisplayState.displayScale;
    normal.fillColor = RGB(255, 255, 255);
    normal.textColor = RGB(0, 0, 0);
    selected.fillColor = RGB(0, 0, 128);
    selected.textColor = RGB(255, 255, 255);
    header.fillColor = RGB(192, 192, 192);
    header.textColor = RGB(0, 0, 0);

    // One header row, the data rows and one footer row: 8 data rows give 10 rows in all.
    const int total = 1 + dataRows + 1;
    // The height is the sum of the row heights set below; with 8 rows of 14 that is 16 + 112 + 12
    // = 140, or 280 at scale 2. The width matches the column widths 90 + 60 + 50.
    bounds.Set(0, 0, 200 * s, (16 + dataRows * rowHeight + 12) * s);
    textRect = bounds;
    frameRect = bounds;
    style = &normal;
    // The grid size is set before the fixed rows, row heights and column widths, because those
    // calls address rows and columns by index.
    SetGridSize(total, 3, recordRows);
    SetFixedRows(1, 1);
    SetFixedColumns(0, 0);
    // The first row is 16 high, the last row 12 high, and every row between them rowHeight high.
    for (int row = 0; row < total; ++row) SetRowHeight(row, (row == 0 ? 16 : row == total - 1 ? 12 : rowHeight) * s);
    const int widths[3] = {90, 60, 50};
    for (int column = 0; column < 3; ++column) SetColumnWidth(column, widths[column] * s);
    // Recomputes the cell rectangles from the heights and widths just set; the cells are read
    // right after this for their titles and styles.
    ResetCellRects();
    const wchar_t* titles[3] = {L"Name", L"Kind", L"Sum"};
    for (int column = 0; column < 3; ++column) {
        GetCell(0, column)->text = titles[column];
        GetCell(0, column)->style = &header;
        GetCell(total - 1, column)->style = &header;
    }
    // The grid reports selection, activation and menu events to itself, which is how those calls
    // reach the overrides in this file.
    SetListener(this);
    FillRows();
}

void NumberGrid::FillRows() {
    // Only the rows between the header and the footer are refilled; the header and footer cells
    // keep their titles and styles.
    for (int row = headerRows; row < firstFooterRow; ++row) {
        // With two rows per record, topRecord 0 and one header row, row 4 gives record (4 − 1) / 2
        // = 1 and part 1, so its text is "R1b c0".
        const int record = topRecord + (row - headerRows) / rowsPerRecord;
        const int part = (row - headerRows) % rowsPerRecord;
        for (int column = 0; column < columns; ++column) {
            CeElement* cell = GetCell(row, column);
            std::wstring text;
            // Rows past the last record get empty text.
            if (record < recordCount)
                text = L"R" + std::to_wstring(record) + (part ? L"b" : L"") + L" c" + std::to_wstring(column);
            cell->text = text.c_str();
            // Rows past the last record are also disabled, which is why the tests see no selection
            // or activation when those rows are tapped.
            cell->enabled = record < recordCount;
            cell->style = IsSelectedRow(row) ? &selected : &normal;
        }
    }
}

void NumberGrid::StyleRow(int row) {
    // The row number is logged before the restyle, so the tests can see which rows a change of
    // selection touched and in what order.
    log.push_back("style " + std::to_string(row));
    for (int column = 0; column < columns; ++column) GetCell(row, column)->style = IsSelectedRow(row) ? &selected : &normal;
}

bool NumberGrid::OnActivate(WPARAM, int, int, CeElement* element) {
    // hitRecord and hitColumn are read from the element that was hit; a header tap logs record −1.
    log.push_back("activate " + std::to_string(element->hitRecord) + " " + std::to_string(element->hitColumn));
    return true;
}

bool NumberGrid::OnContextMenu(WPARAM, int x, int y, CeElement* element) {
    log.push_back("menu " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(element->hitRecord) +
                  " " + std::to_string(element->hitColumn));
    return true;
}

void NumberGrid::UpdateScrollBar() {
    // Without a scroll bar attached, nothing is set.
    if (!vScrollBar) return;
    SCROLLINFO info{};
    info.cbSize = sizeof(info);
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    info.nMin = 0;
    info.nMax = recordCount - 1;
    // The page is counted in records, not rows: 8 data rows of 2-row records give a page of 4.
    // With 30 single-row records the last position is 29 − 8 + 1 = 22.
    info.nPage = static_cast<UINT>((firstFooterRow - headerRows) / rowsPerRecord);
    info.nPos = topRecord;
    vScrollBar->SetScrollInfo(info, true);
}

}  // namespace framework_test

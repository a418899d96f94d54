// CeGridView: the base of every list. A grid is a composite element whose children are the cells
// of a fixed table laid out once: header rows and footer rows, fixed left and right columns, and
// between them the data rectangle, whose rows show a page of a longer list of records the
// derived class keeps (a record may take several rows). The base keeps the geometry, the first
// record shown and the selected record, and turns stylus input into selection, activation (a
// second tap, a tap on the header row) and a tap-and-hold context menu. Scrolling moves the
// first record shown; the derived class refills the cells (FillRows).
//
// The cell of (row, column) is child row × columns + column. Data row r shows record
// topRecord + (r - headerRows) / rowsPerRecord. Hit tests use the cells' text rectangles.
#pragma once

#include "framework/CeCompositeElement.h"
#include "framework/CeInputTarget.h"
#include "framework/CeRect.h"

class CeGridView : public CeCompositeElement, public CeInputTarget {
public:
    CeGridView() = default;

    // Makes rows × columns new cells, copies the text rectangle into the data rectangle, and
    // starts with no footer rows and no right columns. Header rows and left columns stay.
    virtual void SetGridSize(int rowCount, int columnCount, int recordRows);
    // Stacks the row below the one above it (row 0 at the text rectangle's top); header and
    // footer rows move the data rectangle's edges. Rows are set from the top down.
    virtual void SetRowHeight(int row, int height);
    // Puts the column right of the one to its left (column 0 at the text rectangle's left);
    // fixed columns move the data rectangle's edges. Columns are set from left to right.
    virtual void SetColumnWidth(int column, int width);
    // The first `headerCount` rows are header rows and the last `footerCount` footer rows; the
    // rows between them show records. Set before the row heights.
    virtual void SetFixedRows(int headerCount, int footerCount);
    // The first `leftCount` and the last `rightCount` columns stay put when the data scrolls.
    // Set before the column widths.
    virtual void SetFixedColumns(int leftCount, int rightCount);
    // Every cell's frame and text rectangles := its bounds, the text rectangle narrowed by 2
    // layout units on the left and on the right.
    virtual void ResetCellRects();
    // Writes the records from topRecord on into the cells.
    virtual void FillRows() = 0;
    // Gives the cells of a row their styles (selected or not).
    virtual void StyleRow(int row) = 0;
    // Whether the row shows the selected record.
    virtual bool IsSelectedRow(int row);
    // Invalidates every cell of a data row (no immediate update).
    virtual void RefreshRow(int row);
    // Selects the record of a data row whose first cell is enabled, unless it is selected
    // already: restyles and refreshes the old and new rows, then OnSelectionChanged.
    virtual void SelectRow(int row);
    // The selected record changed; nothing in the base.
    virtual void OnSelectionChanged();

    // A tap selects the tapped record (and arms it); tap-and-hold selects it and calls
    // OnContextMenu at the menu's screen position.
    bool OnPenDown(WPARAM keyFlags, int x, int y, CeElement* element) override;
    // A lift over the armed selected record, or over the row just above the data rows,
    // calls OnActivate with the hit cell stored in the element.
    bool OnPenUp(WPARAM keyFlags, int x, int y, CeElement* element, int reserved) override;
    // Follows the listener's scroll bar: moves the page, refills the rows, and scrolls the
    // panel's pixels by the rows moved (or repaints the grid after a jump of more than a page).
    void OnScrolled(CeElement* element, bool vertical) override;

    // The cell, or none outside the children.
    CeElement* GetCell(int row, int column) const;

    BYTE activateOnFirstTap = 0;  // the first tap on a record activates it too (pickers)
    BYTE armed = 0;               // a pen-down hit a data row: a pen-up on the selection activates
    int topRecord = 0;
    int selectedRecord = -1;
    CeRect dataRect;              // what scrolling moves
    int fixedLeftColumns = 0;
    int firstRightColumn = 0;
    int headerRows = 0;
    int firstFooterRow = 0;
    int rows = 0;
    int columns = 0;
    int rowsPerRecord = 1;
    BYTE tapAndHold = 1;

private:
    bool IsDataRow(int row) const { return row >= headerRows && row < firstFooterRow; }
    // The first row of the selected record in the page.
    int SelectedFirstRow() const { return rowsPerRecord * (selectedRecord - topRecord) + headerRows; }
    int RowHeight(int row) const;
};

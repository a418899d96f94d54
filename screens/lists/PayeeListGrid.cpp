/*
 * Shows the payee table as a one-column list and tracks the chosen payee by object id, not by row.
 * Layout selects the stored id again, places the scroll bar and refills the rows. FillRows styles
 * each row by the parity of its record index. The hold menu ends the picker by the program first,
 * and it reloads the payee table after a delete attempt.
 */
#include "screens/lists/PayeeListGrid.h"

#include "screens/accounts/ListHelpers.h"
#include "screens/lists/RecordSelection.h"

#include <data/DataManager.h>

#include <app/AppContext.h>
#include <app/ScreenIds.h>
#include <app/ScreenManager.h>

#include <context/LanguageTable.h>
#include <context/StringIds.h>

#include <platform/dialog.h>
#include <platform/input.h>

#include <algorithm>

namespace {

constexpr COLORREF kPayeeLine = 0xB0C8D0;  // RGB 208, 200, 176

}  // namespace

PayeeListGrid::PayeeListGrid() {
    // The grid's style outlines it, the header cell is centred on light grey, and the body rows
    // stripe green and white with a line in kPayeeLine on their right side.
    gridStyle_ = MakeListStyle(kRowWhite, 0, kAlignLeft, kShapeOutline);
    headerStyle_ = MakeListStyle(0xC0C0C0, 0, kAlignCenter, kShapeFill);
    rowStyles_.Build(0, kAlignLeft, kSideRight, kPayeeLine);
    style = &gridStyle_;
    vScrollBar = BorrowedScrollBar(8);
}

void PayeeListGrid::SelectPayeeById(DWORD id) {
    PayeeTable& payees = g_DataManager.payees;
    if (SelectRecordWithId(*this, payees.GetCount(), id, [&](int i) { return payees.GetAt(i); }) >= 0)
        selectedPayeeId_ = id;
}

void PayeeListGrid::Layout(bool repaint) {
    SelectPayeeById(selectedPayeeId_);
    // Example: 20 payees and 7 visible records give beyond = 20 + 1 - 7 = 14.
    const int beyond = g_DataManager.payees.GetCount() + 1 - VisibleRecords(*this);
    // One step per top record: shown from one record past the page on, with a page of 1.
    PlaceListScrollBar(*this, vScrollBar, beyond + 1, 1, beyond - 1, topRecord);
    FillRows();
    if (repaint) Invalidate(false);
}

void PayeeListGrid::ResetCellRects() {
    CeGridView::ResetCellRects();
    if (headerRows > 0)
        if (CeElement* cell = GetCell(0, 0)) {
            cell->style = &headerStyle_;
            cell->text = LoadLocalizedString(kTextPayeeListName);
        }
    vScrollBar = BorrowedScrollBar(8);
    SetListener(this);
}

void PayeeListGrid::FillRows() {
    if (columns < 1) return;
    // The max(1, ...) keeps the loop moving when rowsPerRecord is 0. Rows past the last payee are
    // disabled and blank.
    for (int r = headerRows; r < firstFooterRow; r += std::max(1, rowsPerRecord)) {
        const PayeeRecord* payee = g_DataManager.payees.GetAt(topRecord + r - headerRows);
        for (int column = 0; column < columns; ++column) {
            CeElement* cell = GetCell(r, column);
            cell->enabled = payee ? enabled : 0;
            cell->text = payee && column == 0 ? CeString(payee->name) : CeString();
        }
        StyleRow(r);
    }
}

void PayeeListGrid::StyleRow(int row) {
    if (row < headerRows || row >= firstFooterRow) return;
    for (int column = 0; column < columns; ++column)
        GetCell(row, column)->style = rowStyles_.For(topRecord + row, IsSelectedRow(row));
}

void PayeeListGrid::OnSelectionChanged() {
    const PayeeRecord* payee = g_DataManager.payees.GetAt(selectedRecord);
    selectedPayeeId_ = payee ? payee->objectId : 0;
}

bool PayeeListGrid::OnActivate(WPARAM, int, int, CeElement*) {
    // The stored id is updated before the pop-up ends, so the caller reads the tapped payee.
    OnSelectionChanged();
    EndPickerWithSelection(*this);
    return true;
}

bool PayeeListGrid::OnContextMenu(WPARAM, int x, int y, CeElement* element) {
    // The picker is ended before the menu is tracked, so its modal run returns
    // kPopupEndedByProgram and not a choice.
    EndPickerByProgram(kPayeePickerScreen);
    const bool overCell = element && element->hitColumn >= 0;
    HMENU menu = g_AppContext.GetScreenManager().GetPopupMenu(26);
    // Item 1 (Delete) is enabled only over a cell and grayed over empty space.
    const UINT chosen = overCell ? TrackListHoldMenu(*this, menu, x, y, {1}, {})
                                 : TrackListHoldMenu(*this, menu, x, y, {}, {1});
    if (chosen != 1) return true;
    MessageBeep(0);
    if (ShowLocalizedMessage(kTextDeletePayee, kTextProductName, MB_YESNO | MB_ICONSTOP) != IDYES) return true;
    if (!g_DataManager.DeletePayeeRecord(selectedPayeeId_))
        ShowLocalizedMessage(kTextPayeeNotDeleted, kTextProductName, MB_ICONEXCLAMATION);
    // The payees are reloaded whether or not the delete succeeded.
    g_DataManager.LoadPayees(g_DataManager.payees);
    selectedPayeeId_ = 0;
    return true;
}

/*
 * Fills a three-column grid (home mark, code, name) straight from the data manager's currency
 * table. Each body row shows record topRecord plus the row's offset under the header. The
 * selection is kept as an object id and mirrored into the display state. The hold menu passes that
 * id to the currency list screen's static operations. Layout always starts again from the first
 * record.
 */
#include "screens/lists/CurrencyListGrid.h"

#include "screens/accounts/ListHelpers.h"
#include "screens/lists/CurrencyListScreen.h"

#include <data/DataManager.h>

#include <app/AppContext.h>
#include <app/ScreenManager.h>

#include <context/DisplayState.h>
#include <context/LanguageTable.h>

CurrencyListGrid::CurrencyListGrid() {
    gridStyle_ = MakeListStyle(kRowWhite, 0, kAlignLeft, kShapeFill);
    headerStyle_ = MakeListStyle(kHeaderGrey, 0, kAlignLeft, kShapeFill);
    rowStyles_.Build(kListBlueText, kAlignLeft, kShapeFill);
    style = &gridStyle_;
    // Frame window 3 of the screen manager serves as the scroll bar. It is fetched again in
    // ResetCellRects after the cells are rebuilt.
    vScrollBar = BorrowedScrollBar(3);
}

void CurrencyListGrid::Layout(bool repaint) {
    topRecord = 0;
    const int count = g_DataManager.currencies.GetCount();
    const int visible = VisibleRecords(*this);
    // The range runs up to the count itself and the position is 0, matching the topRecord reset
    // above.
    PlaceListScrollBar(*this, vScrollBar, count, visible, count, 0);
    FillRows();
    if (repaint) Invalidate(false);
}

void CurrencyListGrid::ResetCellRects() {
    CeGridView::ResetCellRects();
    const UINT texts[] = {33313, 33310, 33311};
    if (headerRows > 0)
        for (int column = 0; column < 3; ++column)
            if (CeElement* cell = GetCell(0, column)) {
                cell->style = &headerStyle_;
                cell->text = LoadLocalizedString(texts[column]);
            }
    vScrollBar = BorrowedScrollBar(3);
    SetListener(this);
}

void CurrencyListGrid::FillRows() {
    if (columns < 3) return;
    for (int r = headerRows; r < firstFooterRow; ++r) {
        const CurrencyRecord* currency = g_DataManager.currencies.GetAt(topRecord + r - headerRows);
        for (int column = 0; column < 3; ++column) {
            CeElement* cell = GetCell(r, column);
            // Rows past the last currency are disabled and blanked, so StyleRow never gives them
            // the selected look. For example, with 3 currencies and 5 body rows, the last 2 rows
            // stay empty.
            cell->enabled = currency ? 1 : 0;
            if (!currency)
                cell->text.Empty();
            else if (column == 0)
                cell->text = currency->home == 1 ? L"Yes" : L"No";
            else
                cell->text = column == 1 ? currency->code : currency->name;
        }
        StyleRow(r);
    }
}

void CurrencyListGrid::StyleRow(int row) {
    if (row < headerRows || row >= firstFooterRow) return;
    for (int column = 0; column < 3; ++column) {
        CeElement* cell = GetCell(row, column);
        // The style is chosen by the absolute index topRecord + row, and only an enabled cell of
        // the selected row is styled as selected.
        cell->style = rowStyles_.For(topRecord + row, cell->enabled && IsSelectedRow(row));
    }
}

void CurrencyListGrid::OnSelectionChanged() {
    if (const CurrencyRecord* currency = g_DataManager.currencies.GetAt(selectedRecord)) {
        selectedCurrencyId_ = currency->objectId;
        g_DisplayState.SetCurrentCurrencyId(currency->objectId);
    }
}

bool CurrencyListGrid::OnActivate(WPARAM, int, int, CeElement*) {
    OnSelectionChanged();
    return true;
}

bool CurrencyListGrid::OnContextMenu(WPARAM, int x, int y, CeElement* element) {
    // A hitColumn below 0 means the hold fell outside any cell, and then only New is offered.
    const bool overCell = element && element->hitColumn >= 0;
    HMENU menu = g_AppContext.GetScreenManager().GetPopupMenu(22);
    const UINT chosen = !overCell    ? TrackListHoldMenu(*this, menu, x, y, {1}, {2, 3})
                        : offerDelete ? TrackListHoldMenu(*this, menu, x, y, {1, 2, 3}, {})
                                      : TrackListHoldMenu(*this, menu, x, y, {1, 2}, {3});
    if (chosen == 1) {
        CurrencyListScreen::NewCurrency();
    } else if (chosen == 2) {
        CurrencyListScreen::EditCurrency(selectedCurrencyId_);
    } else if (chosen == 3) {
        CurrencyListScreen::DeleteCurrency(selectedCurrencyId_);
        // After a delete the stored id is cleared whatever DeleteCurrency returned, and the list
        // is laid out again from the top.
        selectedCurrencyId_ = 0;
        Layout(true);
    }
    return true;
}

/*
 * Backs the currency picker pop-up with a two-column grid of name and code read from the data
 * manager's currency table. The choice is kept as an object id. Layout reselects it and scrolls to
 * it, OnSelectionChanged updates it, and a second tap ends the pop-up with it. The hold menu ends
 * the picker first. It then runs New, Edit or Delete once the pop-up has ended, with the id taken
 * when the menu was tracked.
 */
#include "screens/lists/CurrencyPickerGrid.h"

#include "screens/accounts/ListHelpers.h"
#include "screens/lists/CurrencyListScreen.h"
#include "screens/lists/RecordSelection.h"

#include <data/DataManager.h>

#include <app/AppContext.h>
#include <app/ScreenIds.h>
#include <app/ScreenManager.h>

#include <context/DisplayState.h>
#include <context/LanguageTable.h>

CurrencyPickerGrid::CurrencyPickerGrid() {
    gridStyle_ = MakeListStyle(kRowWhite, 0, kAlignLeft, kShapeFill);
    headerStyle_ = MakeListStyle(kHeaderGrey, 0, kAlignLeft, kSideRight | kSideBottom);
    nameStyles_.Build(0, kAlignLeft, kSideRight);
    codeStyles_.Build(0, kAlignRight, kSideRight);
    style = &gridStyle_;
    vScrollBar = BorrowedScrollBar(6);
}

void CurrencyPickerGrid::SelectCurrencyById(DWORD id) {
    CurrencyTable& currencies = g_DataManager.currencies;
    // A negative result means the id is not in the table; the stored id and the display state are
    // then left untouched. Only a found id becomes the current currency.
    if (SelectRecordWithId(*this, currencies.GetCount(), id, [&](int i) { return currencies.GetAt(i); }) < 0) return;
    selectedCurrencyId_ = id;
    g_DisplayState.SetCurrentCurrencyId(id);
}

void CurrencyPickerGrid::Layout(bool repaint) {
    SelectCurrencyById(selectedCurrencyId_);
    const int count = g_DataManager.currencies.GetCount();
    const int visible = VisibleRecords(*this);
    // Unlike the currency list, the range stops at count - 1, and the position keeps the topRecord
    // that the selection just scrolled to.
    PlaceListScrollBar(*this, vScrollBar, count, visible, count - 1, topRecord);
    FillRows();
    if (repaint) Invalidate(false);
}

void CurrencyPickerGrid::ResetCellRects() {
    CeGridView::ResetCellRects();
    if (headerRows > 0) {
        const UINT texts[] = {33329, 33330};
        for (int column = 0; column < 2; ++column)
            if (CeElement* cell = GetCell(0, column)) {
                cell->style = &headerStyle_;
                cell->text = LoadLocalizedString(texts[column]);
            }
    }
    vScrollBar = BorrowedScrollBar(6);
    SetListener(this);
}

void CurrencyPickerGrid::FillRows() {
    if (columns < 2) return;
    for (int r = headerRows; r < firstFooterRow; ++r) {
        const CurrencyRecord* currency = g_DataManager.currencies.GetAt(topRecord + r - headerRows);
        for (int column = 0; column < 2; ++column) {
            CeElement* cell = GetCell(r, column);
            // Rows holding a currency take the grid's own enabled flag, so a disabled picker
            // disables every row; rows past the end get 0 and no text.
            cell->enabled = currency ? enabled : 0;
            cell->text = currency ? (column == 0 ? currency->name : currency->code) : CeString();
        }
        StyleRow(r);
    }
}

void CurrencyPickerGrid::StyleRow(int row) {
    if (row < headerRows || row >= firstFooterRow) return;
    const bool selected = IsSelectedRow(row);
    // The name is left aligned and the code right aligned, each with a right border; both styles
    // are chosen by the absolute index topRecord + row.
    GetCell(row, 0)->style = nameStyles_.For(topRecord + row, selected);
    GetCell(row, 1)->style = codeStyles_.For(topRecord + row, selected);
}

void CurrencyPickerGrid::OnSelectionChanged() {
    // Unlike the currency list grid, a selection here does not change the display state's current
    // currency.
    if (const CurrencyRecord* currency = g_DataManager.currencies.GetAt(selectedRecord))
        selectedCurrencyId_ = currency->objectId;
}

bool CurrencyPickerGrid::OnActivate(WPARAM, int, int, CeElement*) {
    OnSelectionChanged();
    EndPickerWithSelection(*this);
    return true;
}

bool CurrencyPickerGrid::OnContextMenu(WPARAM, int x, int y, CeElement* element) {
    // The pop-up is ended by program before the menu is tracked, and the chosen operation is
    // deferred further until it has ended.
    EndPickerByProgram(kCurrencyPickerScreen);
    const bool overCell = element && element->hitColumn >= 0;
    HMENU menu = g_AppContext.GetScreenManager().GetPopupMenu(22);
    const UINT chosen = overCell ? TrackListHoldMenu(*this, menu, x, y, {1, 2, 3}, {})
                                 : TrackListHoldMenu(*this, menu, x, y, {1}, {2, 3});
    // The id is copied now because the deferred action runs later, when selectedCurrencyId_ may
    // differ.
    const DWORD id = selectedCurrencyId_;
    RunWhenPopupEnded(*this, [this, chosen, id] {
        if (chosen == 1) {
            CurrencyListScreen::NewCurrency();
        } else if (chosen == 2) {
            CurrencyListScreen::EditCurrency(id);
        } else if (chosen == 3 && CurrencyListScreen::DeleteCurrency(id)) {
            selectedCurrencyId_ = 0;
            Layout(true);
        }
    });
    return true;
}

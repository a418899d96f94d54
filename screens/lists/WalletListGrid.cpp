/*
 * Fills a one-column grid of wallet names from the data manager's wallet table and reacts to
 * selection, activation and tap-and-hold. Record indexes go through RecordAt, which passes the
 * include-all flag on to the table. FillRows and StyleRow map screen rows to records through
 * topRecord and headerRows. Selecting a row updates selectedWalletId_ and the current wallet. The
 * context menu reads selectedWalletId_ to decide what to offer and then defers the chosen action
 * until the popup has ended.
 */
#include "screens/lists/WalletListGrid.h"

#include "screens/accounts/ListHelpers.h"
#include "screens/lists/WalletListScreen.h"

#include <data/DataManager.h>

#include <app/AppContext.h>
#include <app/ScreenIds.h>
#include <app/ScreenManager.h>

#include <context/DisplayState.h>
#include <context/LanguageTable.h>
#include <context/StringIds.h>

#include <algorithm>

WalletListGrid::WalletListGrid() {
    gridStyle_ = MakeListStyle(kRowWhite, 0, kAlignLeft, kShapeFill);
    headerStyle_ = MakeListStyle(kHeaderGrey, 0, kAlignLeft, kSideRight | kSideBottom);
    rowStyles_.Build(kListBlueText, kAlignLeft, kSideRight);
    style = &gridStyle_;
    vScrollBar = BorrowedScrollBar(7);
}

WalletRecord* WalletListGrid::RecordAt(int index) const {
    // A selectedRecord of -1 gives null, so callers see no wallet.
    if (index < 0) return nullptr;
    return g_DataManager.wallets.GetAt(index, includeAll != 0);
}

// For example, 3 wallets with the flag set give a count of 4.
int WalletListGrid::RecordCount() const { return g_DataManager.wallets.GetCount() + (includeAll ? 1 : 0); }

void WalletListGrid::Layout(bool repaint) {
    topRecord = 0;
    const int count = RecordCount();
    const int visible = VisibleRecords(*this);
    // The scroll range runs from 0 to count - 1, for example 0 to 3 with 4 records.
    PlaceListScrollBar(*this, vScrollBar, count, visible, count - 1, 0);
    FillRows();
    if (repaint) Invalidate(false);
}

void WalletListGrid::ResetCellRects() {
    CeGridView::ResetCellRects();
    // The header cell is only filled when there is a header row, and only if GetCell returns a
    // cell.
    if (headerRows > 0)
        if (CeElement* cell = GetCell(0, 0)) {
            cell->style = &headerStyle_;
            cell->text = LoadLocalizedString(kTextWalletListName);
        }
    // The scroll bar and the listener are set again on every reset of the cells.
    vScrollBar = BorrowedScrollBar(7);
    SetListener(this);
}

void WalletListGrid::FillRows() {
    // With no columns there is nothing to fill.
    if (columns < 1) return;
    for (int r = headerRows; r < firstFooterRow; ++r) {
        // Screen row r shows record topRecord + r - headerRows; with one header row and topRecord
        // 2, row 1 shows record 2.
        const WalletRecord* wallet = RecordAt(topRecord + r - headerRows);
        for (int column = 0; column < columns; ++column) {
            CeElement* cell = GetCell(r, column);
            // Rows past the last record are disabled and blank, and only column 0 shows a name.
            cell->enabled = wallet ? 1 : 0;
            cell->text = wallet && column == 0 ? wallet->name : CeString();
        }
        StyleRow(r);
    }
}

void WalletListGrid::StyleRow(int row) {
    if (row < headerRows || row >= firstFooterRow) return;
    CeElement* cell = GetCell(row, 0);
    // The row style is chosen from the record index, and a row is drawn as selected only while it
    // is enabled.
    cell->style = rowStyles_.For(topRecord + row, cell->enabled && IsSelectedRow(row));
}

void WalletListGrid::OnSelectionChanged() {
    // With no wallet at the selection nothing changes.
    if (const WalletRecord* wallet = RecordAt(selectedRecord)) {
        selectedWalletId_ = wallet->objectId;
        g_DisplayState.SetCurrentWalletId(wallet->objectId);
    }
}

bool WalletListGrid::OnActivate(WPARAM, int, int, CeElement*) {
    OnSelectionChanged();
    // Activation commits the row as the selection before the picker ends.
    EndPickerWithSelection(*this);
    return true;
}

bool WalletListGrid::OnContextMenu(WPARAM, int x, int y, CeElement* element) {
    EndPickerByProgram(kWalletPickerScreen);
    // The all-wallets entry is no stored wallet: there is nothing to edit or delete.
    const bool editable = element && element->hitColumn >= 0 && selectedWalletId_ != static_cast<DWORD>(-1);
    HMENU menu = g_AppContext.GetScreenManager().GetPopupMenu(22);
    // The first list holds the enabled items and the second the grayed ones; over a cell without
    // offerDelete, New and Edit stay enabled and Delete is grayed.
    const UINT chosen = !editable    ? TrackListHoldMenu(*this, menu, x, y, {1}, {2, 3})
                        : offerDelete ? TrackListHoldMenu(*this, menu, x, y, {1, 2, 3}, {})
                                      : TrackListHoldMenu(*this, menu, x, y, {1, 2}, {3});
    // The id is copied now, so the deferred action uses the wallet that was selected when the menu
    // closed.
    const DWORD id = selectedWalletId_;
    RunWhenPopupEnded(*this, [this, chosen, id] {
        if (chosen == 1) {
            WalletListScreen::NewWallet();
        } else if (chosen == 2) {
            WalletListScreen::EditWallet(id);
        } else if (chosen == 3) {
            WalletListScreen::DeleteWallet(id);
            // After a delete the stored selection is dropped and the list is laid out again and
            // repainted.
            selectedWalletId_ = 0;
            Layout(true);
        }
    });
    return true;
}

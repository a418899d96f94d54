// WalletListGrid: the one-column list of wallet names of the wallet list, the wallet
// replacement screen and the wallet picker, in the wallet table's order. With the include-all
// flag set the first row is the all-wallets entry ("<All Wallets>", id -1). Selecting a row makes
// its wallet the display state's current wallet; a tap-and-hold offers New, Edit and Delete.
#pragma once

#include "screens/lists/ListGridSupport.h"

#include <framework/CeGridView.h>
#include <framework/CeTextStyle.h>

#include <platform/types.h>

class WalletRecord;

class WalletListGrid : public CeGridView {
public:
    // The styles, the include-all flag set; frame window 7 of the screen manager as the scroll
    // bar.
    WalletListGrid();

    void SetSelectedWallet(DWORD id) { selectedWalletId_ = id; }
    // 0 none, -1 the all-wallets row.
    DWORD GetSelectedWallet() const { return selectedWalletId_; }
    // The wallet at a record index, counted with the all-wallets row when the flag is set.
    WalletRecord* RecordAt(int index) const;
    int RecordCount() const;

    // Back to the first row, the scroll bar placed (range 0 to count - 1), the rows filled.
    void Layout(bool repaint = false) override;
    void ResetCellRects() override;
    void FillRows() override;
    void StyleRow(int row) override;
    // The selected row's wallet becomes the stored id and the current wallet.
    void OnSelectionChanged() override;
    bool OnActivate(WPARAM keyFlags, int x, int y, CeElement* element) override;
    // Ends the wallet picker by the program, then New, Edit or Delete; Edit and Delete are
    // grayed away from a cell and over the all-wallets row, Delete also
    // without offerDelete.
    bool OnContextMenu(WPARAM keyFlags, int x, int y, CeElement* element) override;

    BYTE includeAll = 1;
    // Cleared by the replacement screen: a delete there would push that screen onto itself.
    BYTE offerDelete = 1;

private:
    DWORD selectedWalletId_ = 0;
    CeTextStyle gridStyle_;
    CeTextStyle headerStyle_;
    ListRowStyles rowStyles_;
};

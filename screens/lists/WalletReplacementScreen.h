// WalletReplacementScreen: finishes the deletion of a wallet that accounts or transactions
// still name: every reference moves to the wallet picked in the list (which has no all-wallets
// row here) and the old wallet is deleted.
#pragma once

#include "screens/lists/ReplacementScreen.h"
#include "screens/lists/WalletListGrid.h"

class WalletReplacementScreen : public ReplacementScreen {
public:
    WalletReplacementScreen();

    void SetWalletToReplace(DWORD id) { SetRecordToReplace(id); }
    WalletListGrid* Grid() const { return static_cast<WalletListGrid*>(grid_); }

protected:
    CeGridView* MakeGrid() override;
    std::vector<int> ColumnWidths() const override;
    DWORD SelectedId() const override { return Grid()->GetSelectedWallet(); }
    void ClearSelection() override { Grid()->SetSelectedWallet(0); }
    bool Replace(DWORD oldId, DWORD newId) override;
    void MakeCurrent(DWORD id) override;
};

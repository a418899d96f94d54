// WalletListScreen: the list of wallets, where wallets are created, opened for editing and
// deleted. Its three wallet operations are free of any screen instance: the hold menus of every
// wallet list, the menu bar and the New menu call them.
#pragma once

#include "screens/lists/RecordListScreen.h"
#include "screens/lists/WalletListGrid.h"

class WalletListScreen : public RecordListScreen {
public:
    WalletListScreen() : RecordListScreen(33341) {}

    // No current wallet, then the wallet edit screen pushed (code 1, flag 1).
    static void NewWallet();
    // The wallet becomes current and the edit screen is pushed; nothing for 0 and for the
    // all-wallets entry, which is no stored wallet.
    static void EditWallet(DWORD id);
    // Nothing for 0, -1 or a wallet not in the table. An unused wallet is deleted after a Yes
    // (a failed delete is reported and changes nothing) and the screen shown is refreshed,
    // keeping an editing screen's input; one in use goes to the replacement screen.
    static void DeleteWallet(DWORD id);

    WalletListGrid* Grid() const { return static_cast<WalletListGrid*>(grid_); }

protected:
    CeGridView* MakeGrid() override;
    std::vector<int> ColumnWidths() const override;
    DWORD CurrentId() const override;
    void NewRecord() override { NewWallet(); }
    void EditRecord(DWORD id) override { EditWallet(id); }
    void DeleteRecord(DWORD id) override { DeleteWallet(id); }
};

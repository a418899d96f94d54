#include "screens/lists/WalletReplacementScreen.h"

#include <data/DataManager.h>

#include <context/DisplayState.h>
#include <context/StringIds.h>

WalletReplacementScreen::WalletReplacementScreen()
    : ReplacementScreen({33386, 33389, 33388, 33387, kTextWalletNotReplaced}) {}

CeGridView* WalletReplacementScreen::MakeGrid() {
    auto* grid = new WalletListGrid;
    // The all-wallets entry is no wallet that could take the references over, and a delete
    // from here would push this screen onto itself.
    grid->includeAll = 0;
    grid->offerDelete = 0;
    return grid;
}

std::vector<int> WalletReplacementScreen::ColumnWidths() const {
    return {g_WorkAreaWidth - 22 * g_DisplayState.displayScale};
}

bool WalletReplacementScreen::Replace(DWORD oldId, DWORD newId) { return g_DataManager.ReplaceWallet(oldId, newId); }

void WalletReplacementScreen::MakeCurrent(DWORD id) { g_DisplayState.SetCurrentWalletId(id); }

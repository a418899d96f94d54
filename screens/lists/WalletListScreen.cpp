/*
 * Implements the wallet list screen. The static New, Edit and Delete operations work through the
 * display state's current wallet id and the screen manager, and the instance hooks give the list
 * its grid, its one full-width column and its current id.
 */
#include "screens/lists/WalletListScreen.h"

#include "screens/lists/ListScreenParts.h"
#include "screens/lists/WalletReplacementScreen.h"

#include <data/DataManager.h>

#include <app/AppContext.h>
#include <app/ScreenIds.h>
#include <app/ScreenManager.h>

#include <context/DisplayState.h>
#include <context/LanguageTable.h>
#include <context/StringIds.h>

#include <platform/dialog.h>
#include <platform/input.h>

namespace {

// The id the grid gives the all-wallets entry: -1 cast to DWORD, the largest DWORD value.
constexpr DWORD kAllWallets = static_cast<DWORD>(-1);

}  // namespace

void WalletListScreen::NewWallet() {
    g_DisplayState.SetCurrentWalletId(0);
    g_AppContext.GetScreenManager().ShowScreen(kWalletEditScreen, ScreenManager::kPush, 1, true);
}

void WalletListScreen::EditWallet(DWORD id) {
    if (id == kAllWallets) return;
    g_DisplayState.SetCurrentWalletId(id);
    // The id is read back from the display state, so an id of 0 sets no wallet and pushes no
    // editor.
    if (g_DisplayState.GetCurrentWalletId() != 0)
        g_AppContext.GetScreenManager().ShowScreen(kWalletEditScreen, ScreenManager::kPush, 1, true);
}

void WalletListScreen::DeleteWallet(DWORD id) {
    if (id == 0 || id == kAllWallets) return;
    const WalletRecord* wallet = g_DataManager.wallets.FindById(id);
    if (!wallet) return;
    ScreenManager& screens = g_AppContext.GetScreenManager();
    // Whether the wallet is in use is asked by its stored id, while the delete and the replacement
    // screen take the list id.
    if (g_DataManager.IsWalletUnused(wallet->storedId)) {
        if (ShowLocalizedMessage(kTextDeleteWallet, kTextProductName, MB_YESNO) != IDYES) return;
        if (!g_DataManager.DeleteWallet(id)) {
            ShowLocalizedMessage(kTextWalletNotDeleted, kTextProductName, MB_ICONEXCLAMATION);
            return;
        }
        // The current wallet is cleared before the refresh, so the refreshed screen does not name
        // the deleted wallet as current.
        g_DisplayState.SetCurrentWalletId(0);
        RefreshCurrentKeepingEditor();
        return;
    }
    MessageBeep(0);
    ShowLocalizedMessage(kTextWalletInUse, kTextProductName, MB_ICONINFORMATION);
    // The wallet is handed over before the push so the replacement screen opens on it; if the cast
    // fails, the screen is still pushed with no wallet set.
    if (auto* replacement = dynamic_cast<WalletReplacementScreen*>(screens.GetScreen(kWalletReplacementScreen)))
        replacement->SetWalletToReplace(id);
    screens.ShowScreen(kWalletReplacementScreen, ScreenManager::kPush, 0, true);
}

CeGridView* WalletListScreen::MakeGrid() {
    auto* grid = new WalletListGrid;
    grid->includeAll = 0;
    return grid;
}

std::vector<int> WalletListScreen::ColumnWidths() const {
    // One column: the work area width less 22 pixels per scale step, for example 240 − 22 = 218 at
    // scale 1.
    return {g_WorkAreaWidth - 22 * g_DisplayState.displayScale};
}

DWORD WalletListScreen::CurrentId() const { return g_DisplayState.GetCurrentWalletId(); }

/*
 * Implements the currency list screen's hooks and the static currency operations. New and edit set
 * the display state's current currency and push the edit screen. Delete refuses the home currency
 * and sends a currency still in use to the replacement screen. Otherwise it asks before deleting
 * and refreshes the screen shown.
 */
#include "screens/lists/CurrencyListScreen.h"

#include "screens/lists/CurrencyReplacementScreen.h"
#include "screens/lists/ListScreenParts.h"

#include <data/DataManager.h>

#include <app/AppContext.h>
#include <app/ScreenIds.h>
#include <app/ScreenManager.h>

#include <context/DisplayState.h>
#include <context/LanguageTable.h>
#include <context/StringIds.h>

#include <platform/dialog.h>
#include <platform/input.h>

std::vector<int> CurrencyListScreen::ColumnWidths() const {
    const LONG s = g_DisplayState.displayScale;
    return {30 * s, 60 * s, g_WorkAreaWidth - 112 * s};
}

DWORD CurrencyListScreen::CurrentId() const { return g_DisplayState.GetCurrentCurrencyId(); }

void CurrencyListScreen::NewCurrency() {
    g_DisplayState.SetCurrentCurrencyId(0);
    g_AppContext.GetScreenManager().ShowScreen(kCurrencyEditScreen, ScreenManager::kPush, 1, true);
}

void CurrencyListScreen::EditCurrency(DWORD id) {
    g_DisplayState.SetCurrentCurrencyId(id);
    // The id is read back, so only a nonzero current currency opens the editor; EditCurrency(0)
    // does nothing.
    if (g_DisplayState.GetCurrentCurrencyId() != 0)
        g_AppContext.GetScreenManager().ShowScreen(kCurrencyEditScreen, ScreenManager::kPush, 1, true);
}

bool CurrencyListScreen::DeleteCurrency(DWORD id) {
    if (id == 0) return false;
    const CurrencyRecord* currency = g_DataManager.currencies.FindById(id);
    if (!currency) return false;
    if (currency->home == 1) {
        ShowLocalizedMessage(kTextHomeCurrencyUndeletable, kTextProductName, MB_ICONINFORMATION);
        return false;
    }
    ScreenManager& screens = g_AppContext.GetScreenManager();
    // The in-use test takes the record's stored id, while the replacement screen is handed the
    // object id.
    if (!g_DataManager.IsCurrencyUnused(currency->storedId)) {
        MessageBeep(0);
        ShowLocalizedMessage(kTextCurrencyInUse, kTextProductName, MB_ICONINFORMATION);
        if (auto* replacement =
                dynamic_cast<CurrencyReplacementScreen*>(screens.GetScreen(kCurrencyReplacementScreen)))
            replacement->SetCurrencyToReplace(id);
        screens.ShowScreen(kCurrencyReplacementScreen, ScreenManager::kPush, 0, true);
        // True although nothing is deleted yet; the pushed replacement screen finishes the
        // deletion.
        return true;
    }
    if (ShowLocalizedMessage(kTextDeleteCurrency, kTextProductName, MB_YESNO) != IDYES) return true;
    if (!g_DataManager.DeleteCurrency(id)) {
        ShowLocalizedMessage(kTextCurrencyNotDeleted, kTextProductName, MB_ICONEXCLAMATION);
        return true;
    }
    // The deleted currency can no longer be current. The refresh keeps the input of an editing
    // screen.
    g_DisplayState.SetCurrentCurrencyId(0);
    RefreshCurrentKeepingEditor();
    return true;
}

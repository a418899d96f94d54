/*
 * Specializes the replacement screen for currencies. Its list is a currency list grid without
 * Delete. The replacement runs through the data manager's ReplaceCurrency followed by a
 * recomputation of the totals, and the picked currency becomes current.
 */
#include "screens/lists/CurrencyReplacementScreen.h"

#include <data/DataManager.h>

#include <context/DisplayState.h>
#include <context/StringIds.h>

CurrencyReplacementScreen::CurrencyReplacementScreen()
    : ReplacementScreen({33382, 33385, 33384, 33383, kTextCurrencyNotReplaced}) {}

CeGridView* CurrencyReplacementScreen::MakeGrid() {
    auto* grid = new CurrencyListGrid;
    // A delete from here would push this screen onto itself.
    grid->offerDelete = 0;
    return grid;
}

std::vector<int> CurrencyReplacementScreen::ColumnWidths() const {
    const LONG s = g_DisplayState.displayScale;
    return {20 * s, 60 * s, g_WorkAreaWidth - 102 * s};
}

bool CurrencyReplacementScreen::Replace(DWORD oldId, DWORD newId) {
    // A failed replacement returns false at once and reloads nothing.
    if (!g_DataManager.ReplaceCurrency(oldId, newId)) return false;
    g_DataManager.Reload(false, false);
    return true;
}

void CurrencyReplacementScreen::MakeCurrent(DWORD id) { g_DisplayState.SetCurrentCurrencyId(id); }

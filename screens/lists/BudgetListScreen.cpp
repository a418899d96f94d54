/*
 * Static budget actions shared by the list screen, its grid and the menus, plus the list's column
 * widths and current id.
 */
#include "screens/lists/BudgetListScreen.h"

#include <data/DataManager.h>

#include <app/AppContext.h>
#include <app/ScreenIds.h>
#include <app/ScreenManager.h>

#include <context/DisplayState.h>
#include <context/LanguageTable.h>
#include <context/StringIds.h>

#include <platform/dialog.h>

void BudgetListScreen::NewBudget() {
    // The current id is cleared first, so the editor's LoadBudget starts from a reset record.
    g_DisplayState.SetCurrentBudgetId(0);
    Screens().ShowScreen(kBudgetEditScreen, ScreenManager::kPush, 1, true);
}

void BudgetListScreen::EditBudget(DWORD id) {
    g_DisplayState.SetCurrentBudgetId(id);
    // The id is read back, and the editor opens only if the display state kept a non-zero id.
    if (g_DisplayState.GetCurrentBudgetId() != 0) Screens().ShowScreen(kBudgetEditScreen, ScreenManager::kPush, 1, true);
}

void BudgetListScreen::DeleteBudget(DWORD id) {
    if (id == 0 || !g_DataManager.budgetHeaders.FindById(id)) return;
    // Any answer but Yes leaves the budget in place.
    if (ScreenManager::AskStandardQuestion(4) != IDYES) return;
    if (!g_DataManager.DeleteBudget(id))
        ShowLocalizedMessage(kTextBudgetNotDeleted, kTextProductName, MB_OK | MB_ICONEXCLAMATION);
    // A failed delete rereads the tables too: the list shows what is stored.
    if (!g_DataManager.budgetHeaders.FindById(id)) g_DisplayState.SetCurrentBudgetId(0);
    Screens().RefreshCurrentScreen(0, false);
}

std::vector<int> BudgetListScreen::ColumnWidths() const {
    const LONG s = g_DisplayState.displayScale;
    // The name column gets what remains after the two 50-pixel date columns and 22 more scaled
    // pixels.
    return {g_WorkAreaWidth - 122 * s, 50 * s, 50 * s};
}

DWORD BudgetListScreen::CurrentId() const { return g_DisplayState.GetCurrentBudgetId(); }

/*
 * Specializes the replacement screen for categories. On entry, the list is limited to the type of
 * the category being deleted. The picked category takes over its references through the data
 * manager's category deletion, and the picked one becomes the display state's current category.
 */
#include "screens/lists/CategoryReplacementScreen.h"

#include <data/DataManager.h>

#include <app/AppContext.h>

#include <context/DisplayState.h>
#include <context/StringIds.h>

CategoryReplacementScreen::CategoryReplacementScreen()
    : ReplacementScreen({33047, 33050, 33049, 33048, kTextCategoryNotReplaced}) {}

void CategoryReplacementScreen::Activate(bool active, int code) {
    // This runs only on entry. The grid is given 'I' or 'E' so it lists categories of the same
    // type; a category no longer found leaves the grid's letter as it was.
    if (active)
        if (const CategoryRecord* category = g_DataManager.categories.FindById(GetRecordToReplace()))
            Grid()->SetTypeLetter(category->IsIncome() ? 'I' : 'E');
    ReplacementScreen::Activate(active, code);
}

std::vector<int> CategoryReplacementScreen::ColumnWidths() const {
    const LONG s = g_DisplayState.displayScale;
    return {12 * s, g_WorkAreaWidth - 96 * s, 62 * s};
}

bool CategoryReplacementScreen::Replace(DWORD oldId, DWORD newId) {
    // A category gone meanwhile is no deletion to finish.
    if (!g_DataManager.categories.FindById(oldId) || !g_DataManager.categories.FindById(newId)) return false;
    return g_DataManager.DeleteCategory(oldId, newId, true);
}

void CategoryReplacementScreen::MakeCurrent(DWORD id) { g_DisplayState.SetCurrentCategoryId(id); }

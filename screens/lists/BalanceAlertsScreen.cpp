/*
 * Sizes the balance alerts screen's columns and shows its menu-bar buttons.
 */
#include "screens/lists/BalanceAlertsScreen.h"

#include <app/MainFrame.h>

#include <context/DisplayState.h>

std::vector<int> BalanceAlertsScreen::ColumnWidths() const {
    const LONG s = g_DisplayState.displayScale;
    // The four fixed columns take 168 scaled pixels (16 + 52 + 16 + 62), and the first column gets
    // the rest of the work area.
    return {g_WorkAreaWidth - 168 * s, 16 * s, 52 * s, 16 * s, 62 * s};
}

void BalanceAlertsScreen::ShowButtons(bool active) {
    ShowCommonButtons(active);
    if (!g_MainFrame) return;
    g_MainFrame->ShowSpacerButton(active);
    const bool rows = active && Grid()->RecordCount() > 0;
    g_MainFrame->ShowDeleteButton(rows);
    g_MainFrame->ShowDeleteAllButton(rows);
}

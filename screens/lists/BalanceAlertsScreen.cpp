#include "screens/lists/BalanceAlertsScreen.h"

#include <data/DataManager.h>

#include <app/MainFrame.h>

#include <context/DisplayState.h>

std::vector<int> BalanceAlertsScreen::ColumnWidths() const {
    const LONG s = g_DisplayState.displayScale;
    return {g_WorkAreaWidth - 168 * s, 16 * s, 52 * s, 16 * s, 62 * s};
}

void BalanceAlertsScreen::ShowButtons(bool active) {
    if (!g_MainFrame) return;
    MainFrame& frame = *g_MainFrame;
    frame.ShowSaveButton(active);
    frame.ShowCancelButton(active);
    frame.ShowSpacerButton(active);
    frame.ShowHelpButton(active);
    frame.ShowSecondSpacerButton(active);
    frame.ShowMainMenuButton(true);
    if (active) {
        frame.ShowNewMenuButton(false);
        frame.ShowGoToMenuButton(false);
    }
    const bool rows = active && Grid()->RecordCount() > 0;
    frame.ShowDeleteButton(rows);
    frame.ShowDeleteAllButton(rows);
}

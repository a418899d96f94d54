#include "screens/lists/ExchangeRatesScreen.h"

#include <app/MainFrame.h>

#include <context/DisplayState.h>

std::vector<int> ExchangeRatesScreen::ColumnWidths() const {
    const LONG s = g_DisplayState.displayScale;
    const int code = (g_WorkAreaWidth - 150 * s) / 2;
    return {code, 16 * s, 48 * s, code, 16 * s, 48 * s};
}

void ExchangeRatesScreen::ShowButtons(bool active) {
    if (!g_MainFrame) return;
    MainFrame& frame = *g_MainFrame;
    frame.ShowSaveButton(active);
    frame.ShowCancelButton(active);
    frame.ShowDeleteButton(active);
    frame.ShowDeleteAllButton(active);
    frame.ShowHelpButton(active);
    frame.ShowSecondSpacerButton(active);
    frame.ShowMainMenuButton(true);
    if (active) {
        frame.ShowNewMenuButton(false);
        frame.ShowGoToMenuButton(false);
        frame.ShowSpacerButton(false);
    }
    frame.ShowEditMenu(false);
}

/*
 * Sizes the six columns of the exchange-rate grid and sets the rates screen's menu-bar buttons;
 * the grid loads and saves the rates through the working-copy hooks.
 */
#include "screens/lists/ExchangeRatesScreen.h"

#include <app/MainFrame.h>

#include <context/DisplayState.h>

std::vector<int> ExchangeRatesScreen::ColumnWidths() const {
    const LONG s = g_DisplayState.displayScale;
    // The two code columns share what the four narrow columns (128 units) and 22 more units leave;
    // at scale 1 and width 240, each is 45.
    const int code = (g_WorkAreaWidth - 150 * s) / 2;
    return {code, 16 * s, 48 * s, code, 16 * s, 48 * s};
}

void ExchangeRatesScreen::ShowButtons(bool active) {
    ShowCommonButtons(active);
    if (!g_MainFrame) return;
    g_MainFrame->ShowDeleteButton(active);
    g_MainFrame->ShowDeleteAllButton(active);
    if (active) g_MainFrame->ShowSpacerButton(false);
    g_MainFrame->ShowEditMenu(false);
}

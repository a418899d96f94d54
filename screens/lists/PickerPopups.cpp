/*
 * Runs and hosts the picker pop-ups. Each host makes one list, takes a borrowed element panel in
 * OnShow and sizes the list to the work area. On Activate it puts the list into the panel and lets
 * the subclass preset and lay it out. RunPicker calls OnShow, the placement, Activate and the
 * modal ShowPanels in that order. The overridden ShowPanels runs any action a list's hold menu put
 * off, after the run has returned.
 */
#include "screens/lists/PickerPopups.h"

#include "screens/accounts/ListHelpers.h"
#include "screens/lists/ListScreenParts.h"

#include <data/DataManager.h>

#include <app/AppContext.h>
#include <app/ScreenManager.h>

#include <context/DisplayState.h>

#include <framework/CeElementPanel.h>

#include <platform/paint.h>
#include <platform/window.h>

#include <algorithm>

int RunPicker(CeScreen& picker, CeElement* cell, CeElement* fallback) {
    picker.OnShow(true);
    if (fallback)
        picker.PlacePopupNearOr(cell, fallback);
    else
        picker.PlacePopupNear(cell);
    picker.Activate(true, 0);
    const int result = picker.ShowPanels(true, picker.popupX, picker.popupY, 1);
    // Every negative result, kPopupEndedByProgram included, becomes -1.
    return result >= 0 ? result : -1;
}

PickerPopup::~PickerPopup() { delete list_; }

void PickerPopup::CreateControls() {
    panelCount = 1;
    panels = new CeElementPanel*[1]{};
    elementCount = 1;
    elements = new CeElement*[1]{};
    list_ = MakeList();
    elements[0] = list_;
    OnShow(true);
}

void PickerPopup::OnShow(bool flag) {
    panels[0] = g_AppContext.GetScreenManager().GetElementPanel(panelIndex_);
    CeScreen::OnShow(flag);
    const LONG s = g_DisplayState.displayScale;
    const bool wide = g_WorkAreaWidth >= g_WorkAreaHeight;
    const int rows = wide ? 5 : 7;
    CeGridView& list = *list_;
    // Example at scale 1 on 240 x 320: not wide, so 7 rows of 12 in a list 160 wide and 86 high,
    // with 240 - 94 = 146 pixels given to the columns.
    list.bounds.Set(0, 0, g_WorkAreaWidth - 80 * s, (wide ? 62 : 86) * s);
    list.frameRect = list.bounds;
    list.textRect = list.bounds;
    list.textRect.InflateRect(-s, -s, -s, -s);
    // ColumnWidths(0) is used only for the column count; the real widths are set below.
    list.SetGridSize(rows, static_cast<int>(ColumnWidths(0).size()), 1);
    list.SetFixedRows(0, 0);
    list.SetFixedColumns(0, 0);
    for (int row = 0; row < rows; ++row) list.SetRowHeight(row, 12 * s);
    int column = 0;
    for (int width : ColumnWidths(g_WorkAreaWidth - 94 * s)) list.SetColumnWidth(column++, width);
    list.ResetCellRects();
}

void PickerPopup::Activate(bool active, int) {
    g_AppContext.SetBackgroundColor(RGB(224, 224, 224));
    CeElementPanel* panel = panels[0];
    if (!panel) return;
    panel->RemoveAllElements();
    if (!active) {
        HideListScrollBar(*list_);
        return;
    }
    panel->AddElement(list_);
    // The panel takes the list's size without being moved or activated; its position comes later
    // from ShowPanels.
    SetWindowPos(panel->GetHandle(), nullptr, 0, 0, list_->bounds.Width(), list_->bounds.Height(),
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    PrepareList();
}

int PickerPopup::ShowPanels(bool show, int x, int y, int mode) {
    const int result = CeScreen::ShowPanels(show, x, y, mode);
    // The deferred action runs only after the modal run returns, so a screen it opens gets the
    // focus after the pop-up has given it up.
    RunDeferredPopupAction();
    return result;
}

void PayeePickerPopup::PrepareList() {
    list_->topRecord = 0;
    list_->Layout(false);
}

std::vector<int> CurrencyPickerPopup::ColumnWidths(int width) const {
    const LONG s = g_DisplayState.displayScale;
    // The second column has a fixed 32 units and the first takes the rest.
    return {width - 32 * s, 32 * s};
}

void CurrencyPickerPopup::PrepareList() {
    // The grid's layout finds the preset currency and scrolls it into view.
    list_->topRecord = 0;
    if (panels[0]) InvalidateRect(panels[0]->GetHandle(), nullptr, FALSE);
    list_->Layout(false);
}

void WalletPickerPopup::PrepareList() {
    WalletListGrid& grid = *Grid();
    grid.selectedRecord = -1;
    grid.topRecord = 0;
    grid.includeAll = includeAll;
    const DWORD preset = grid.GetSelectedWallet();
    const int count = grid.RecordCount();
    for (int i = 0; i < count; ++i) {
        // A preset that is not in the list leaves no row selected.
        if (grid.RecordAt(i)->objectId != preset) continue;
        grid.selectedRecord = i;
        break;
    }
    if (panels[0]) InvalidateRect(panels[0]->GetHandle(), nullptr, FALSE);
    // The grid's layout starts at the first row; a preset below the first page is then
    // scrolled up to the last visible row.
    grid.Layout(false);
    const int visible = VisibleRecords(grid);
    if (grid.selectedRecord >= visible) {
        // Example: with 7 visible records and the preset at index 10, topRecord becomes 4, so
        // records 4 to 10 show with the preset in the last row.
        grid.topRecord = grid.selectedRecord - visible + 1;
        PlaceListScrollBar(grid, grid.vScrollBar, count, visible, count - 1, grid.topRecord);
        grid.FillRows();
    }
}

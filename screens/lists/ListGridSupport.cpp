/*
 * Builds the list styles, counts the records a grid page shows, tracks a list's hold menu at the
 * pen, and ends or defers work around a picker's modal pop-up. RunWhenPopupEnded and
 * RunDeferredPopupAction share one stored action. The first stores it while the grid's panel runs
 * a pop-up. The second takes it and runs it once that run is over.
 */
#include "screens/lists/ListGridSupport.h"

#include <app/AppContext.h>
#include <app/ScreenManager.h>

#include <context/DisplayState.h>

#include <framework/CeElementPanel.h>
#include <framework/CeScreen.h>

#include <platform/menu.h>
#include <platform/window.h>

CeTextStyle MakeListStyle(COLORREF fill, COLORREF textColor, LONG alignment, LONG shape, COLORREF lineColor) {
    CeTextStyle style;
    style.font = g_AppContext.GetFontSet().GetFont(0);
    style.backgroundColor = fill;
    style.fillColor = fill;
    style.borderColor = lineColor;
    style.textColor = textColor;
    style.alignment = alignment;
    style.shape = shape;
    return style;
}

void ListRowStyles::Build(COLORREF textColor, LONG alignment, LONG shape, COLORREF lineColor) {
    body_[0] = MakeListStyle(kRowGreen, textColor, alignment, shape, lineColor);
    body_[1] = MakeListStyle(kRowWhite, textColor, alignment, shape, lineColor);
    // Both parities get the same selected style, white text on the selection colour, so the
    // striping does not show on a selected row.
    for (int parity : {0, 1}) selected_[parity] = MakeListStyle(kRowSelected, kRowWhite, alignment, shape, lineColor);
}

int VisibleRecords(const CeGridView& grid) {
    // Example: firstFooterRow 8, headerRows 1 and rowsPerRecord 1 give 7 records. A rowsPerRecord
    // of 0 or less yields 0 instead of a division by zero.
    return grid.rowsPerRecord > 0 ? (grid.firstFooterRow - grid.headerRows) / grid.rowsPerRecord : 0;
}

UINT TrackListHoldMenu(CeGridView& grid, HMENU menu, int x, int y, std::initializer_list<UINT> enabled,
                       std::initializer_list<UINT> grayed) {
    if (!menu) return 0;
    for (UINT item : enabled) EnableMenuItem(menu, item, MF_BYCOMMAND | MF_ENABLED);
    for (UINT item : grayed) EnableMenuItem(menu, item, MF_BYCOMMAND | MF_GRAYED);
    // With no owning panel, the menu is tracked at the point as given and has no owner window.
    HWND panel = grid.owner ? grid.owner->GetHandle() : nullptr;
    if (panel) {
        RECT placed{};
        GetWindowRect(panel, &placed);
        POINT corner{placed.left, placed.top};
        // The panel's screen position is turned into its parent's client coordinates, and only its
        // left edge moves x.
        if (HWND parent = GetParent(panel)) ScreenToClient(parent, &corner);
        x += corner.x;
    }
    return static_cast<UINT>(
        TrackPopupMenuEx(menu, TPM_CENTERALIGN | TPM_BOTTOMALIGN | TPM_RETURNCMD, x, y, panel, nullptr));
}

void EndPickerByProgram(int screenId) {
    CeScreen* picker = g_AppContext.GetScreenManager().GetScreen(screenId);
    CeElementPanel* panel = picker ? picker->GetPanel(0) : nullptr;
    if (panel) panel->EndPopupByProgram();
}

void EndPickerWithSelection(CeGridView& grid) {
    if (grid.owner && grid.owner->IsPopupActive()) grid.owner->EndPopup(grid.selectedRecord);
}

namespace {

std::function<void()>& DeferredPopupAction() {
    static std::function<void()> action;
    return action;
}

}  // namespace

void RunWhenPopupEnded(const CeGridView& grid, std::function<void()> action) {
    if (grid.owner && grid.owner->IsPopupActive())
        DeferredPopupAction() = std::move(action);
    else
        action();
}

void RunDeferredPopupAction() {
    // The action is moved out and the slot cleared before it runs, so an action that calls
    // RunWhenPopupEnded again stores a new one instead of clearing itself.
    std::function<void()> action = std::move(DeferredPopupAction());
    DeferredPopupAction() = nullptr;
    if (action) action();
}

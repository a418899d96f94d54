/*
 * Lets the user pick the record that takes over a record still in use. Entering clears the list's
 * selection. OnDelete checks the pick, calls Replace, and remembers the new record, so that
 * leaving the screen makes it current. OnClose asks for confirmation before going back.
 */
#include "screens/lists/ReplacementScreen.h"

#include "screens/lists/ListGridSupport.h"
#include "screens/lists/ListScreenParts.h"

#include <app/AppContext.h>
#include <app/MainFrame.h>
#include <app/ScreenManager.h>

#include <context/DisplayState.h>
#include <context/LanguageTable.h>
#include <context/StringIds.h>

#include <framework/CeElementPanel.h>

#include <platform/dialog.h>
#include <platform/shell.h>
#include <platform/window.h>

void ReplacementScreen::OnShow(bool flag) {
    BorrowPanels(flag);
    SizeScreenGrid(*grid_, ColumnWidths());
}

void ReplacementScreen::Activate(bool active, int) {
    g_AppContext.SetBackgroundColor(RGB(224, 224, 224));
    if (g_MainFrame) g_MainFrame->ShowEditMenu(false);
    EmptyPanel(panels[1]);
    if (active) {
        PlaceControls(21);
        // The selection is cleared on each entry so that an earlier pick is not reused.
        ClearSelection();
        grid_->selectedRecord = -1;
        grid_->Layout(false);
    } else {
        EmptyPanels();
        // After a successful replacement this is the chosen record (see OnDelete), otherwise the
        // original one.
        if (recordToReplace_) MakeCurrent(recordToReplace_);
        HideListScrollBar(*grid_);
    }
    if (g_MainFrame) {
        g_MainFrame->ShowCancelButton(active);
        g_MainFrame->ShowDeleteButton(active);
        g_MainFrame->ShowSpacerButton(false);
        g_MainFrame->ShowSecondSpacerButton(false);
        SHDoneButton(g_MainFrame->GetHandle(), 1);
    }
}

void ReplacementScreen::OnClose() {
    LowerInputPanel();
    // Only a Yes answer goes back; any other answer stays on the screen.
    if (ShowLocalizedMessage(texts_.cancelQuestion, kTextProductName, MB_YESNO) == IDYES) GoBackKeepingEditor(0, true);
}

void ReplacementScreen::OnDelete() {
    LowerInputPanel();
    const DWORD selected = SelectedId();
    if (selected == 0) {
        ShowLocalizedMessage(texts_.selectOne, kTextProductName, MB_OK);
        return;
    }
    // With no record held, a valid selection simply goes back without replacing anything.
    if (recordToReplace_ == 0) {
        GoBackKeepingEditor(0, true);
        return;
    }
    // For example, holding 5: picking 5 is refused, while picking 7 calls Replace(5, 7) and then
    // holds 7.
    if (selected == recordToReplace_) {
        ShowLocalizedMessage(texts_.notItself, kTextProductName, MB_OK);
        return;
    }
    if (!Replace(recordToReplace_, selected)) {
        ShowLocalizedMessage(texts_.failed, kTextProductName, MB_ICONEXCLAMATION);
        return;
    }
    recordToReplace_ = selected;
    GoBackKeepingEditor(0, true);
}

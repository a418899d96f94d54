/*
 * Runs a list screen whose grid sits in element panel 9 between the two strips. OnShow borrows the
 * panels and sizes the grid. Activate places the controls with the list 21 units down, and on
 * leaving hides the list's scroll bar and empties the panels. Edit and Delete act only when
 * CurrentId gives a non-zero id.
 */
#include "screens/lists/RecordListScreen.h"

#include "screens/lists/ListGridSupport.h"
#include "screens/lists/ListScreenParts.h"

#include <app/AppContext.h>
#include <app/MainFrame.h>
#include <app/ScreenManager.h>

#include <context/DisplayState.h>

#include <framework/CeElementPanel.h>

#include <platform/input.h>
#include <platform/window.h>

void RecordListScreen::OnShow(bool flag) {
    BorrowPanels(flag);
    SizeScreenGrid(*grid_, ColumnWidths());
    // OnShow(false) scrolls the list back to its first record, while OnShow(true) keeps the
    // position.
    if (!flag) grid_->topRecord = 0;
}

void RecordListScreen::Activate(bool active, int) {
    g_AppContext.SetBackgroundColor(RGB(224, 224, 224));
    if (g_MainFrame) g_MainFrame->ShowEditMenu(false);
    // Panel 1 is emptied on both entering and leaving, before any new placement.
    EmptyPanel(panels[1]);
    if (active) {
        PlaceControls(21);
        grid_->Layout(false);
        // Keyboard focus returns to the focus window when one is set.
        if (g_FocusWindow) SetFocus(g_FocusWindow);
    } else {
        HideListScrollBar(*grid_);
        EmptyPanels();
    }
    ShowListScreenButtons(active);
}

void RecordListScreen::OnClose() {
    LowerInputPanel();
    g_AppContext.GetScreenManager().ShowScreen(ScreenManager::kNoScreen, ScreenManager::kBack, 0, true);
}

void RecordListScreen::OnCommand32836() {
    // An id of 0 means there is no current record, and the call does nothing.
    if (DWORD id = CurrentId()) EditRecord(id);
}

void RecordListScreen::OnNew() { NewRecord(); }

void RecordListScreen::OnDelete() {
    if (DWORD id = CurrentId()) DeleteRecord(id);
}

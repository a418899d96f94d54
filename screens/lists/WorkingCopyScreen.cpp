/*
 * Lays out and drives the working-copy grid for its subclasses. OnShow sizes the grid to the work
 * area. Activate loads or keeps the copy and lays the grid out. Save, Cancel, Delete and Delete
 * All go to SaveCopy, to the back navigation and to the grid's remove calls. Deactivation, Save,
 * Cancel and OnShow with a false flag all call EndEditsByProgram first, so no picker or calculator
 * is left editing cells that are about to change.
 */
#include "screens/lists/WorkingCopyScreen.h"

#include "screens/lists/ListGridSupport.h"
#include "screens/lists/ListScreenParts.h"

#include <app/AppContext.h>
#include <app/MainFrame.h>
#include <app/ScreenManager.h>

#include <context/DisplayState.h>

#include <framework/CeElementPanel.h>

#include <platform/input.h>
#include <platform/shell.h>
#include <platform/window.h>

void WorkingCopyScreen::OnShow(bool flag) {
    // Shown again: an open picker or amount edit ends first, keeping what was chosen or typed
    // (the cells are made anew below).
    if (!flag) CopyGrid().EndEditsByProgram();
    // Rows that fit the work area below 86 pixels per scale step, 16 per row. For example, a
    // height of 268 at scale 1 gives 182 / 16 = 11 rows, header included.
    BorrowPanels(flag);
    const LONG s = g_DisplayState.displayScale;
    const int rows = (g_WorkAreaHeight - 86 * s) / (16 * s);
    WorkingCopyGrid& grid = CopyGrid();
    // The header row is 15s and the others 16s, so the rows take rows·16s − s. The extra 2s in the
    // height leave room for the s-pixel text inset on each side.
    grid.bounds.Set(0, 0, g_WorkAreaWidth - 8 * s, rows * 16 * s + s);
    grid.frameRect = grid.bounds;
    grid.textRect = grid.bounds;
    grid.textRect.InflateRect(-s, -s, -s, -s);
    const std::vector<int> widths = ColumnWidths();
    // One grid column per width entry: ColumnWidths must return as many widths as the grid has
    // column kinds, or FillRows fills nothing.
    grid.SetGridSize(rows, static_cast<int>(widths.size()), 1);
    grid.SetFixedRows(1, 0);
    grid.SetFixedColumns(0, 0);
    grid.SetRowHeight(0, 15 * s);
    for (int row = 1; row < rows; ++row) grid.SetRowHeight(row, 16 * s);
    for (size_t column = 0; column < widths.size(); ++column) grid.SetColumnWidth(static_cast<int>(column), widths[column]);
    grid.ResetCellRects();
    // A screen shown again starts scrolled to its top.
    if (!flag) grid.topRecord = 0;
}

void WorkingCopyScreen::Activate(bool active, int code) {
    g_AppContext.SetBackgroundColor(RGB(224, 224, 224));
    EmptyPanel(panels[1]);
    if (active) {
        PlaceControls(21);
        // The copy is reloaded unless the code says to keep what is shown. Back from an editor
        // that keeps its input, only the rows naming deleted records are dropped.
        if (!ScreenManager::KeepsWhatIsShown(*this, code))
            LoadCopy();
        else if (code == ScreenManager::kKeepEditorInput)
            DropRowsOfDeleted();
        // Layout(false) clears the selection and scrolls to the top in every case, even when the
        // copy is kept.
        grid_->Layout(false);
        if (g_FocusWindow) SetFocus(g_FocusWindow);
    } else {
        // Open edits are ended before the scroll bar is hidden and the panels are emptied.
        CopyGrid().EndEditsByProgram();
        HideListScrollBar(*grid_);
        EmptyPanels();
    }
    ShowButtons(active);
    if (g_MainFrame) SHDoneButton(g_MainFrame->GetHandle(), 1);
}

void WorkingCopyScreen::OnSave() {
    LowerInputPanel();
    CopyGrid().EndEditsByProgram();
    // When saving fails, SaveCopy has already shown its message; the screen and its copy stay.
    if (!SaveCopy()) return;
    g_AppContext.GetScreenManager().ShowScreen(ScreenManager::kNoScreen, ScreenManager::kBack, BackCode(), true);
}

void WorkingCopyScreen::OnClose() {
    CopyGrid().EndEditsByProgram();
    // Nothing is stored; the copy is replaced by LoadCopy the next time the screen is entered
    // without a keeping code.
    g_AppContext.GetScreenManager().ShowScreen(ScreenManager::kNoScreen, ScreenManager::kBack, BackCode(), true);
}

void WorkingCopyScreen::OnDelete() { CopyGrid().RemoveSelected(); }

void WorkingCopyScreen::OnCommand32856() { CopyGrid().RemoveAll(); }

void WorkingCopyScreen::ShowCommonButtons(bool active) {
    if (!g_MainFrame) return;
    MainFrame& frame = *g_MainFrame;
    frame.ShowSaveButton(active);
    frame.ShowCancelButton(active);
    frame.ShowHelpButton(active);
    frame.ShowSecondSpacerButton(active);
    // The main menu button is shown in both states. New and go-to are hidden only on activation,
    // so leaving does not show them again here.
    frame.ShowMainMenuButton(true);
    if (active) {
        frame.ShowNewMenuButton(false);
        frame.ShowGoToMenuButton(false);
    }
}

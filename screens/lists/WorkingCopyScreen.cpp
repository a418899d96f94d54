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

WorkingCopyScreen::~WorkingCopyScreen() {
    delete title_;
    delete grid_;
    delete bottom_;
}

void WorkingCopyScreen::CreateControls() {
    panelCount = 3;
    panels = new CeElementPanel*[3]{};
    elementCount = 3;
    elements = new CeElement*[3]{};
    grid_ = MakeGrid();
    titleText_ = MakeTitleTextStyle();
    titleStrip_ = titleText_;
    bottomText_ = titleText_;
    bottomStrip_ = titleText_;
    title_ = new CeCompositeElement;
    BuildStrip(*title_, titleStrip_, titleText_, L"topinfobar.gif", titleId_, this);
    bottom_ = new CeCompositeElement;
    BuildStrip(*bottom_, bottomStrip_, bottomText_, L"bottominfobar.gif", 0, this);
    elements[0] = title_;
    elements[1] = grid_;
    elements[2] = bottom_;
    OnShow(true);
}

void WorkingCopyScreen::OnShow(bool flag) {
    ScreenManager& screens = g_AppContext.GetScreenManager();
    panels[0] = screens.GetElementPanel(5);
    panels[1] = screens.GetElementPanel(gridPanel_);
    panels[2] = screens.GetElementPanel(8);
    // A relayout: an open picker or amount edit ends first, keeping what was chosen or typed
    // (the cells are made anew below).
    const bool relayout = !flag && shown_;
    if (relayout) grid_->EndEditsByProgram();
    CeScreen::OnShow(flag);
    const LONG s = g_DisplayState.displayScale;
    const int rows = (g_WorkAreaHeight - 86 * s) / (16 * s);
    WorkingCopyGrid& grid = *grid_;
    grid.bounds.Set(0, 0, g_WorkAreaWidth - 8 * s, rows * 16 * s + s);
    grid.frameRect = grid.bounds;
    grid.textRect = grid.bounds;
    grid.textRect.InflateRect(-s, -s, -s, -s);
    const std::vector<int> widths = ColumnWidths();
    grid.SetGridSize(rows, static_cast<int>(widths.size()), 1);
    grid.SetFixedRows(1, 0);
    grid.SetFixedColumns(0, 0);
    grid.SetRowHeight(0, 15 * s);
    for (int row = 1; row < rows; ++row) grid.SetRowHeight(row, 16 * s);
    for (size_t column = 0; column < widths.size(); ++column) grid.SetColumnWidth(static_cast<int>(column), widths[column]);
    grid.ResetCellRects();
    if (relayout) {
        // The refresh does not reload the copy.
        shown_ = 0;
        grid.topRecord = 0;
        screens.RefreshCurrentScreen(1, false);
    } else if (flag) {
        shown_ = 1;
    }
}

void WorkingCopyScreen::Activate(bool active, int code) {
    const LONG s = g_DisplayState.displayScale;
    g_AppContext.SetBackgroundColor(RGB(224, 224, 224));
    EmptyPanel(panels[1]);
    if (active) {
        const int titleHeight = 18 * s;
        PlaceInPanel(panels[0], *title_, popupX + 4 * s, popupY + 3 * s);
        PlaceInPanel(panels[1], *grid_, popupX + 4 * s, popupY + 3 * s + titleHeight);
        PlaceInPanel(panels[2], *bottom_, popupX + 4 * s, popupY + titleHeight + 3 * s + grid_->bounds.Height());
        if (shown_ && code != kKeepEditorInput) LoadCopy();
        grid_->Layout(false);
        if (g_FocusWindow) SetFocus(g_FocusWindow);
    } else {
        grid_->EndEditsByProgram();
        HideListScrollBar(*grid_);
        for (int i = 0; i < 3; ++i) EmptyPanel(panels[i]);
    }
    shown_ = 1;
    ShowButtons(active);
    if (g_MainFrame) SHDoneButton(g_MainFrame->GetHandle(), 1);
}

void WorkingCopyScreen::OnSave() {
    LowerInputPanel();
    grid_->EndEditsByProgram();
    if (!SaveCopy()) return;
    g_AppContext.GetScreenManager().ShowScreen(ScreenManager::kNoScreen, ScreenManager::kBack, BackCode(), true);
}

void WorkingCopyScreen::OnClose() {
    grid_->EndEditsByProgram();
    g_AppContext.GetScreenManager().ShowScreen(ScreenManager::kNoScreen, ScreenManager::kBack, BackCode(), true);
}

void WorkingCopyScreen::OnDelete() { grid_->RemoveSelected(); }

void WorkingCopyScreen::OnCommand32856() { grid_->RemoveAll(); }

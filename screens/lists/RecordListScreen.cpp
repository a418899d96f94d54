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

RecordListScreen::~RecordListScreen() {
    delete title_;
    delete grid_;
    delete bottom_;
}

void RecordListScreen::CreateControls() {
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

void RecordListScreen::OnShow(bool flag) {
    ScreenManager& screens = g_AppContext.GetScreenManager();
    panels[0] = screens.GetElementPanel(5);
    panels[1] = screens.GetElementPanel(9);
    panels[2] = screens.GetElementPanel(8);
    CeScreen::OnShow(flag);
    SizeScreenGrid(*grid_, ColumnWidths());
    if (!flag && activated_) {
        activated_ = 0;
        grid_->topRecord = 0;
        screens.RefreshCurrentScreen(1, false);
    }
}

void RecordListScreen::Activate(bool active, int) {
    const LONG s = g_DisplayState.displayScale;
    g_AppContext.SetBackgroundColor(RGB(224, 224, 224));
    if (g_MainFrame) g_MainFrame->ShowEditMenu(false);
    EmptyPanel(panels[1]);
    if (active) {
        PlaceInPanel(panels[0], *title_, popupX + 4 * s, popupY + 3 * s);
        PlaceInPanel(panels[2], *bottom_, popupX + 4 * s, popupY + 21 * s + grid_->bounds.Height());
        PlaceInPanel(panels[1], *grid_, popupX + 4 * s, popupY + 3 * s + title_->bounds.Height());
        grid_->Layout(false);
        if (g_FocusWindow) SetFocus(g_FocusWindow);
    } else {
        HideListScrollBar(*grid_);
        for (int i = 0; i < 3; ++i) EmptyPanel(panels[i]);
    }
    activated_ = 1;
    ShowListScreenButtons(active);
}

void RecordListScreen::OnClose() {
    LowerInputPanel();
    g_AppContext.GetScreenManager().ShowScreen(ScreenManager::kNoScreen, ScreenManager::kBack, 0, true);
}

void RecordListScreen::OnCommand32836() {
    if (DWORD id = CurrentId()) EditRecord(id);
}

void RecordListScreen::OnNew() { NewRecord(); }

void RecordListScreen::OnDelete() {
    if (DWORD id = CurrentId()) DeleteRecord(id);
}

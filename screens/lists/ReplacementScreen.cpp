#include "screens/lists/ReplacementScreen.h"

#include "screens/lists/ListGridSupport.h"
#include "screens/lists/ListScreenParts.h"

#include <app/AppContext.h>
#include <app/MainFrame.h>
#include <app/ScreenManager.h>

#include <context/DisplayState.h>
#include <context/LanguageTable.h>

#include <framework/CeElementPanel.h>

#include <platform/dialog.h>
#include <platform/shell.h>
#include <platform/window.h>

ReplacementScreen::~ReplacementScreen() {
    delete title_;
    delete grid_;
    delete bottom_;
}

void ReplacementScreen::CreateControls() {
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
    BuildStrip(*title_, titleStrip_, titleText_, L"topinfobar.gif", texts_.title, this);
    bottom_ = new CeCompositeElement;
    BuildStrip(*bottom_, bottomStrip_, bottomText_, L"bottominfobar.gif", 0, this);
    elements[0] = title_;
    elements[1] = grid_;
    elements[2] = bottom_;
    OnShow(true);
}

void ReplacementScreen::OnShow(bool flag) {
    ScreenManager& screens = g_AppContext.GetScreenManager();
    panels[0] = screens.GetElementPanel(5);
    panels[1] = screens.GetElementPanel(9);
    panels[2] = screens.GetElementPanel(8);
    CeScreen::OnShow(flag);
    SizeScreenGrid(*grid_, ColumnWidths());
    if (!flag && shown_) {
        shown_ = 0;
        screens.RefreshCurrentScreen(1, false);
    }
}

void ReplacementScreen::Activate(bool active, int) {
    const LONG s = g_DisplayState.displayScale;
    g_AppContext.SetBackgroundColor(RGB(224, 224, 224));
    if (g_MainFrame) g_MainFrame->ShowEditMenu(false);
    EmptyPanel(panels[1]);
    if (active) {
        PlaceInPanel(panels[0], *title_, popupX + 4 * s, popupY + 3 * s);
        PlaceInPanel(panels[2], *bottom_, popupX + 4 * s, popupY + 21 * s + grid_->bounds.Height());
        PlaceInPanel(panels[1], *grid_, popupX + 4 * s, popupY + 21 * s);
        ClearSelection();
        grid_->selectedRecord = -1;
        grid_->Layout(false);
    } else {
        for (int i = 0; i < 3; ++i) EmptyPanel(panels[i]);
        if (recordToReplace_) MakeCurrent(recordToReplace_);
        HideListScrollBar(*grid_);
    }
    shown_ = 1;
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
    if (ShowLocalizedMessage(texts_.cancelQuestion, 32884, MB_YESNO) == IDYES) GoBackKeepingEditor(0, true);
}

void ReplacementScreen::OnDelete() {
    LowerInputPanel();
    const DWORD selected = SelectedId();
    if (selected == 0) {
        ShowLocalizedMessage(texts_.selectOne, 32884, MB_OK);
        return;
    }
    if (recordToReplace_ == 0) {
        GoBackKeepingEditor(0, true);
        return;
    }
    if (selected == recordToReplace_) {
        ShowLocalizedMessage(texts_.notItself, 32884, MB_OK);
        return;
    }
    if (!Replace(recordToReplace_, selected)) {
        ShowLocalizedMessage(texts_.failed, 32884, MB_ICONEXCLAMATION);
        return;
    }
    recordToReplace_ = selected;
    GoBackKeepingEditor(0, true);
}

/*
 * Builds and places the three controls of a strip screen: a title strip, the subclass's grid and a
 * bottom strip. CreateControls builds them once, BorrowPanels assigns the screen manager's panels
 * 5, the grid's panel and 8, and PlaceControls puts the controls into those panels. The placements
 * stack vertically, each one measured from the last.
 */
#include "screens/lists/StripScreen.h"

#include "screens/lists/ListScreenParts.h"

#include <app/AppContext.h>
#include <app/ScreenManager.h>

#include <context/DisplayState.h>

#include <framework/CeElementPanel.h>

// The screen owns all three controls.
StripScreen::~StripScreen() {
    delete title_;
    delete grid_;
    delete bottom_;
}

void StripScreen::CreateControls() {
    panelCount = 3;
    panels = new CeElementPanel*[3]{};
    elementCount = 3;
    elements = new CeElement*[3]{};
    grid_ = MakeGrid();
    titleText_ = MakeTitleTextStyle();
    // All four strip styles start as copies of the title text style.
    titleStrip_ = titleText_;
    bottomText_ = titleText_;
    bottomStrip_ = titleText_;
    title_ = new CeCompositeElement;
    BuildStrip(*title_, titleStrip_, titleText_, L"topinfobar.gif", titleId_, this);
    bottom_ = new CeCompositeElement;
    // The bottom strip is built with a text id of 0.
    BuildStrip(*bottom_, bottomStrip_, bottomText_, L"bottominfobar.gif", 0, this);
    elements[0] = title_;
    elements[1] = grid_;
    elements[2] = bottom_;
    // OnShow is virtual, so the subclass's OnShow does the panel borrowing and grid sizing here.
    OnShow(true);
}

void StripScreen::BorrowPanels(bool flag) {
    ScreenManager& screens = g_AppContext.GetScreenManager();
    panels[0] = screens.GetElementPanel(5);
    panels[1] = screens.GetElementPanel(gridPanel_);
    panels[2] = screens.GetElementPanel(8);
    // The base OnShow runs only after the panel slots have been filled.
    CeScreen::OnShow(flag);
}

void StripScreen::PlaceControls(int gridTop) {
    const LONG s = g_DisplayState.displayScale;
    PlaceInPanel(panels[0], *title_, popupX + 4 * s, popupY + 3 * s);
    PlaceInPanel(panels[1], *grid_, popupX + 4 * s, popupY + gridTop * s);
    // The bottom strip sits right under the list, using the grid's current height, so the grid
    // must already be sized. At scale 2, with gridTop 21 and a grid 200 pixels high, it lands at
    // popupY + 242.
    PlaceInPanel(panels[2], *bottom_, popupX + 4 * s, popupY + gridTop * s + grid_->bounds.Height());
}

void StripScreen::EmptyPanels() {
    // Covers every slot up to panelCount, which is 3 as set by CreateControls.
    for (int i = 0; i < panelCount; ++i) EmptyPanel(panels[i]);
}

/*
 * Builds and places the three controls of a form-over-grid editing screen: the title strip, the
 * form and the grid, held as elements 0 to 2 and shown in three borrowed element panels.
 * BorrowPanels fills the panels, PlaceTitleAndForm positions the strip and form in them, and
 * EmptyPanels clears them. The screen deletes the three controls it made.
 */
#include "screens/lists/FormGridScreen.h"

#include "screens/lists/ListScreenParts.h"

#include <app/AppContext.h>
#include <app/ScreenManager.h>

#include <context/DisplayState.h>

#include <framework/CeElementPanel.h>
#include <framework/CeInPlaceEdit.h>

FormGridScreen::~FormGridScreen() {
    delete title_;
    delete form_;
    delete grid_;
}

void FormGridScreen::CreateControls() {
    panelCount = 3;
    // Both arrays hold three null entries; the panels stay null until BorrowPanels fills them.
    panels = new CeElementPanel*[3]{};
    elementCount = 3;
    elements = new CeElement*[3]{};
    titleText_ = MakeTitleTextStyle();
    // The strip's own style starts as a copy of the title text style.
    stripStyle_ = titleText_;
    title_ = new CeCompositeElement;
    BuildStrip(*title_, stripStyle_, titleText_, L"topinfobar.gif", titleId_, this);
    form_ = MakeForm();
    form_->SetListener(this);
    grid_ = MakeGrid();
    elements[0] = title_;
    elements[1] = form_;
    elements[2] = grid_;
    OnShow(true);
}

void FormGridScreen::BorrowPanels(bool flag) {
    ScreenManager& screens = g_AppContext.GetScreenManager();
    panels[0] = screens.GetElementPanel(5);
    panels[1] = screens.GetElementPanel(formPanel_);
    panels[2] = screens.GetElementPanel(gridPanel_);
    CeInPlaceEdit::EndSharedEdit();
    CeScreen::OnShow(flag);
}

void FormGridScreen::ListFromTopWhenShownAgain(bool flag) {
    if (!flag) grid_->topRecord = 0;
}

void FormGridScreen::PlaceTitleAndForm() {
    const LONG s = g_DisplayState.displayScale;
    PlaceInPanel(panels[0], *title_, popupX + 4 * s, popupY + 3 * s);
    // The form sits right under the strip, lowered by the strip's height (18 units from
    // BuildStrip).
    PlaceInPanel(panels[1], *form_, popupX + 4 * s, popupY + 3 * s + title_->bounds.Height());
}

void FormGridScreen::EmptyPanels() {
    for (int i = 0; i < panelCount; ++i) EmptyPanel(panels[i]);
}

bool FormGridScreen::OnPenDown(WPARAM, int x, int y, CeElement* element) {
    if (element != form_) return false;
    CeInPlaceEdit::EndSharedEdit();
    // The pen-up reads this index; it starts at -1.
    pressedChild_ = form_->HitTest(x, y);
    return true;
}

/*
 * Builds and lays out screens made of a title strip over a single framed form. CreatePaneScreen
 * allocates the screen's panel and element arrays and the title. ShowPaneScreen fills the panels
 * and sizes the form. PlacePaneScreen places or empties the panels on activation, and
 * ShowPaneScreenButtons sets the frame's buttons. ShowPaneScreen writes into the panels array that
 * CreatePaneScreen allocates, so creation must come first.
 */
#include "screens/reports/PaneScreenParts.h"

#include "screens/lists/ListScreenParts.h"

#include <app/AppContext.h>
#include <app/MainFrame.h>
#include <app/ScreenManager.h>

#include <context/DisplayState.h>

#include <framework/CeElementPanel.h>
#include <framework/CeInPlaceEdit.h>
#include <framework/CeScreen.h>

#include <platform/shell.h>

CeCompositeElement* CreatePaneScreen(CeScreen& screen, PaneScreenStyles& styles, UINT titleTextId,
                                     CeInputTarget* listener, CeElement* form) {
    screen.panelCount = 2;
    // Zero-filled, so every panel and element slot reads as null until ShowPaneScreen and this
    // function fill it.
    screen.panels = new CeElementPanel*[2]{};
    screen.elementCount = 2;
    screen.elements = new CeElement*[2]{};
    styles.titleText = MakeTitleTextStyle();
    styles.strip = styles.titleText;
    // SizePaneForm later points form.style into this field, so the styles object must live as long
    // as the form.
    styles.form = MakePaneFormStyle();
    auto* title = new CeCompositeElement;
    BuildStrip(*title, styles.strip, styles.titleText, L"topinfobar.gif", titleTextId, listener);
    screen.elements[0] = title;
    screen.elements[1] = form;
    return title;
}

void ShowPaneScreen(CeScreen& screen, CeElement& form, CeTextStyle& formStyle, bool flag) {
    ScreenManager& screens = g_AppContext.GetScreenManager();
    screen.panels[0] = screens.GetElementPanel(5);
    screen.panels[1] = screens.GetElementPanel(6);
    // The base class is called explicitly, because a virtual call would reach the screen's own
    // OnShow, which calls back into this function.
    screen.CeScreen::OnShow(flag);
    SizePaneForm(form, formStyle);
}

CeTextStyle MakePaneFormStyle() {
    CeTextStyle style;
    style.font = g_AppContext.GetFontSet().GetFont(0);
    style.alignment = kAlignCenter;
    style.shape = kShapeOutline;
    style.borderColor = 0;
    style.opaque = 0;
    return style;
}

void SizePaneForm(CeElement& form, CeTextStyle& style) {
    const LONG s = g_DisplayState.displayScale;
    // Sizes follow the display scale s: at s = 2 on a 480 by 640 work area the form is 464 by 496,
    // and its text rectangle lies s inside each side.
    form.bounds.Set(0, 0, g_WorkAreaWidth - 8 * s, g_WorkAreaHeight - 72 * s);
    form.style = &style;
    form.frameRect = form.bounds;
    form.textRect = form.bounds;
    form.textRect.InflateRect(-s, -s, -s, -s);
}

void PlacePaneScreen(CeScreen& screen, CeElement& title, CeElement& form, bool active) {
    const LONG s = g_DisplayState.displayScale;
    if (active) {
        // The title goes 4s right and 3s down from the screen's popup origin, and the form 16s
        // lower, at 19s, under the strip.
        PlaceInPanel(screen.GetPanel(0), title, screen.popupX + 4 * s, screen.popupY + 3 * s);
        PlaceInPanel(screen.GetPanel(1), form, screen.popupX + 4 * s, screen.popupY + 19 * s);
    } else {
        EmptyPanel(screen.GetPanel(0));
        EmptyPanel(screen.GetPanel(1));
        // Ending the shared edit on deactivation keeps an open edit from outliving the emptied
        // panels.
        CeInPlaceEdit::EndSharedEdit();
    }
}

void ShowPaneScreenButtons(bool active, bool mainMenu) {
    MainFrame* frame = g_MainFrame;
    if (!frame) return;
    frame->ShowSaveButton(active);
    frame->ShowCancelButton(active);
    frame->ShowHelpButton(active);
    frame->ShowSecondSpacerButton(active);
    frame->ShowNewItemButton(false);
    frame->ShowEditMenu(false);
    frame->ShowMainMenuButton(mainMenu);
    SHDoneButton(frame->GetHandle(), 1);
}

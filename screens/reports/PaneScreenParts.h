// What the options and old-data import screens share: a title strip over one framed form that
// fills the screen, the form's style and size, where activation puts the two, and the menu-bar
// buttons of such an editing screen.
#pragma once

#include <framework/CeCompositeElement.h>
#include <framework/CeElement.h>
#include <framework/CeTextStyle.h>
#include <platform/types.h>

class CeInputTarget;
class CeScreen;

// The styles of a pane screen: the title's text, the strip under it, the form.
struct PaneScreenStyles {
    CeTextStyle titleText;
    CeTextStyle strip;
    CeTextStyle form;
};

// The controls of `screen`: two panels, and as its elements a new title strip ("topinfobar.gif",
// text `titleTextId`, taps to `listener`) and `form`; the styles set. Returns the strip, which
// the screen owns.
CeCompositeElement* CreatePaneScreen(CeScreen& screen, PaneScreenStyles& styles, UINT titleTextId,
                                     CeInputTarget* listener, CeElement* form);
// The screen's panels 5 and 6 taken, the screen shown and the form sized (SizePaneForm); the
// form lays out its children after this.
void ShowPaneScreen(CeScreen& screen, CeElement& form, CeTextStyle& formStyle, bool flag);

// Font 0, centred, framed by a black rectangle, no fill.
CeTextStyle MakePaneFormStyle();
// The form over the work area less the title and the menu bar: (0, 0, W - 8, H - 72), its
// text rectangle 1 inside.
void SizePaneForm(CeElement& form, CeTextStyle& style);
// Active: the title into the screen's panel 0 and the form into panel 1, below it. Inactive:
// both panels emptied and the shared in-place edit ended.
void PlacePaneScreen(CeScreen& screen, CeElement& title, CeElement& form, bool active);
// Save, Cancel, Help and the second spacer shown while active; New item and the Edit menu
// hidden; the program menu as `mainMenu` says; the title bar's OK button as on editing screens.
void ShowPaneScreenButtons(bool active, bool mainMenu);

/*
 * Sets out the layout shared by the entry screens: the frame style, the four borrowed panels, the
 * form's size, and where the strip, form and similar-transactions list go. TakeEntryPanels must
 * fill the array before PlaceEntryElements uses it. The strip goes at the top, the form right
 * under it and the list under the form, all measured in display-scale units.
 */
#include "screens/accounts/EntryScreenLayout.h"

#include "screens/accounts/PageTabStrip.h"
#include "screens/accounts/SimilarTransactions.h"
#include "screens/lists/ListScreenParts.h"

#include <app/AppContext.h>
#include <app/ScreenManager.h>

#include <context/DisplayState.h>

#include <framework/CeElementPanel.h>
#include <framework/CeScreen.h>
#include <framework/CeTextStyle.h>

namespace {

// A display scale of 0 or less counts as 1, so sizes and offsets never collapse to zero; at a
// scale of 2 the form's 8-unit margin becomes 16 pixels.
int Scale() { return g_DisplayState.displayScale > 0 ? g_DisplayState.displayScale : 1; }

}  // namespace

void InitEntryFrameStyle(CeTextStyle& style) {
    style.font = g_AppContext.GetFontSet().GetFont(0);
    style.alignment = kAlignCenter;
    style.opaque = 0;
    style.fillBounds = 0;
    style.fillColor = 0xFFFFFF;
    style.borderColor = 0x000000;
    style.shape = kShapeOutline;
}

void TakeEntryPanels(CeElementPanel** panels) {
    ScreenManager& screens = g_AppContext.GetScreenManager();
    panels[0] = screens.GetElementPanel(5);
    panels[1] = screens.GetElementPanel(9);
    panels[2] = screens.GetElementPanel(6);
    panels[3] = screens.GetElementPanel(10);
}

void SizeEntryForm(CeCompositeElement& form, CeTextStyle& style, int rows, bool create) {
    const int s = Scale();
    form.style = &style;
    form.bounds = CeRect(0, 0, g_WorkAreaWidth - 8 * s, rows * s);
    form.frameRect = form.bounds;
    form.textRect = form.bounds;
    // The text sits one scaled unit inside the frame on every side.
    form.textRect.InflateRect(-s, -s, -s, -s);
    form.SetChildCount(0, create);
}

void PlaceEntryElements(CeElementPanel** panels, PageTabStrip& tabs, CeCompositeElement& form,
                        SimilarTransactions& similar, int x, int y) {
    const int s = Scale();
    PlaceInPanel(panels[0], tabs, x + 4 * s, y + 3 * s);
    // The form starts right under the strip: at scale 2 with a strip 20 high, it goes at y + 6 +
    // 20.
    PlaceInPanel(panels[1], form, x + 4 * s, y + 3 * s + tabs.bounds.Height());
    if (panels[1]) {
        RECT window{};
        // The window rectangle is read after the panel is placed, so the source rectangle matches
        // the panel's new position in screen coordinates.
        GetWindowRect(panels[1]->GetHandle(), &window);
        form.sourceRect = window;
    }
    // The list starts 5 scaled units below y plus the strip and form heights, two units further
    // down than the form ends, which leaves a gap between them.
    similar.Place(panels[2], panels[3], x + 4 * s, y + 5 * s + tabs.bounds.Height() + form.bounds.Height());
}

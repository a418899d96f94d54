/*
 * Builds and places the chrome the list screens share: two tab strips and a header button bar, all
 * sized in units of LayoutScale(). A screen calls BuildFrame to create the three elements and
 * their tabs. It then calls LayOutHeaderBar to make the bar's buttons and PlaceFrame to put strips
 * and bar into their panels around a list of a given height. A tap is handled in two steps:
 * OnPenDown records the hit tab or header button in penDownTab_ or penDownButton_, the derived
 * screen acts on the lift, and EndTap clears both. The screen owns the three elements and deletes
 * them in its destructor.
 */
#include "screens/accounts/TabbedScreen.h"

#include "screens/accounts/ListHelpers.h"

#include <app/AppContext.h>
#include <app/HeaderButtonBar.h>
#include <app/MainFrame.h>

#include <context/DisplayState.h>
#include <context/LanguageTable.h>

#include <framework/CeBackgroundWnd.h>
#include <framework/CeElementPanel.h>

#include <platform/menu.h>
#include <platform/shell.h>
#include <platform/window.h>

TabbedScreen::TabbedScreen() {
    titleStyle_.font = g_AppContext.GetFontSet().GetFont(1);
    titleStyle_.textColor = 0x000000;
    titleStyle_.alignment = kAlignLeft;
    titleStyle_.opaque = 0;
    titleStyle_.shape = kShapeFill;
    // The other styles are copies of titleStyle_, so they must follow its setup; each then differs
    // from it in one field.
    boldStyle_ = titleStyle_;
    boldStyle_.font = g_AppContext.GetFontSet().GetFont(5);
    rightStyle_ = titleStyle_;
    rightStyle_.alignment = kAlignRight;
    stripStyle_ = titleStyle_;
}

TabbedScreen::~TabbedScreen() {
    // The three pointers start null, so a screen that never called BuildFrame deletes nothing
    // here.
    delete topStrip_;
    delete bottomStrip_;
    delete headerBar_;
}

void TabbedScreen::BuildFrame(std::initializer_list<Tab> top, std::initializer_list<Tab> bottom) {
    const LONG s = LayoutScale();
    topStrip_ = new CeCompositeElement;
    bottomStrip_ = new CeCompositeElement;
    // One loop gives both strips the same setup; only the picture and the tab list differ between
    // them.
    const std::pair<CeCompositeElement*, std::initializer_list<Tab>> strips[2] = {{topStrip_, top},
                                                                                   {bottomStrip_, bottom}};
    for (const auto& [strip, tabs] : strips) {
        // Each strip is 232 by 18 units; with a scale of 2 that is 464 by 36 pixels.
        strip->bounds.Set(0, 0, 232 * s, 18 * s);
        strip->textRect = strip->bounds;
        strip->frameRect = strip->bounds;
        strip->sourceRect = strip->bounds;
        strip->imageName = strip == topStrip_ ? L"topbar.gif" : L"bottominfobar.gif";
        strip->style = &stripStyle_;
        strip->SetChildCount(static_cast<int>(tabs.size()));
        strip->SetListener(this);
        int index = 0;
        for (const Tab& tab : tabs) {
            CeElement* child = strip->GetChild(index++);
            // A tab fills the strip's height between its left and right units, and its text is
            // inset by insetLeft and insetRight across and one unit top and bottom. For example,
            // Tab{10, 50, 2, 3} at scale 2 gives bounds x 20..100 and text x 24..94, y 2..34.
            child->bounds.Set(tab.left * s, 0, tab.right * s, 18 * s);
            child->frameRect = child->bounds;
            child->textRect = child->bounds;
            child->textRect.InflateRect(-tab.insetLeft * s, -s, -tab.insetRight * s, -s);
            child->style = tab.style;
            // A text id of 0 leaves the tab without text.
            if (tab.text) child->text = LoadLocalizedString(tab.text);
            // The screen listens to every tab as well as to the strip, so taps on tabs reach
            // OnPenDown.
            child->SetListener(this);
        }
    }
    headerBar_ = new HeaderButtonBar;
    headerBar_->style = &titleStyle_;
    headerBar_->SetListener(this);
}

void TabbedScreen::LayOutHeaderBar(bool flag, std::initializer_list<std::pair<int, int>> buttons,
                                   CeElementPanel* panel, LONG listHeight) {
    const LONG s = LayoutScale();
    // The bar is as wide as the work area less 8 units and is 30 units tall.
    headerBar_->bounds.Set(0, 0, g_WorkAreaWidth - 8 * s, 30 * s);
    headerBar_->frameRect = headerBar_->textRect = headerBar_->bounds;
    headerBar_->CreateButtons(0, flag);
    for (const auto& [slot, button] : buttons) headerBar_->PlaceButton(slot, button, true);
    // With a panel, its window is sized to the bar and moved below both strips and the list (popup
    // origin plus 5 units). It is hidden, not activated, and placed after g_BackgroundWindow in
    // the z-order.
    if (panel)
        SetWindowPos(panel->GetHandle(), g_BackgroundWindow, popupX + 4 * s,
                     popupY + 5 * s + topStrip_->bounds.Height() + bottomStrip_->bounds.Height() + listHeight,
                     headerBar_->bounds.Width(), headerBar_->bounds.Height(), SWP_NOACTIVATE | SWP_HIDEWINDOW);
}

void TabbedScreen::PlaceFrame(CeElementPanel* top, CeElementPanel* bottom, CeElementPanel* bar, LONG listHeight) {
    const LONG s = LayoutScale();
    const LONG topHeight = topStrip_->bounds.Height();
    // Below the bottom strip: 3 units on a landscape work area, 1 on a portrait one.
    const LONG gap = g_WorkAreaHeight <= g_WorkAreaWidth ? 3 : 1;
    // The top strip starts 4 units right and 3 down from the popup origin; the bottom strip sits
    // directly under a list of listHeight.
    PlaceInPanel(top, *topStrip_, popupX + 4 * s, popupY + 3 * s);
    PlaceInPanel(bottom, *bottomStrip_, popupX + 4 * s, popupY + 3 * s + topHeight + listHeight);
    // The bar sits `gap` units below the bottom strip; with scale 2 on a landscape area its y is
    // popupY + 12 + both strip heights + listHeight.
    PlaceInPanel(bar, *headerBar_, popupX + 4 * s,
                 popupY + (gap + 3) * s + topHeight + bottomStrip_->bounds.Height() + listHeight);
    // The bar shows the part of the background picture behind it.
    headerBar_->sourceRect = headerBar_->bounds;
    // The source rectangle is the bar's bounds shifted 4 units right and down by the work area
    // height less 86 units.
    headerBar_->sourceRect.OffsetRect(4 * s, g_WorkAreaHeight - 86 * s);
}

void TabbedScreen::ShowListMenuBar(bool active) {
    // Without a main frame there is no menu bar to change.
    if (!g_MainFrame) return;
    g_MainFrame->ShowEditMenu(false);
    // Only New, Go To, the second spacer and Help follow `active`. The main menu button always
    // shows, and the edit menu, the first spacer and the Done button are always hidden.
    g_MainFrame->ShowNewMenuButton(active);
    g_MainFrame->ShowGoToMenuButton(active);
    g_MainFrame->ShowSecondSpacerButton(active);
    g_MainFrame->ShowHelpButton(active);
    g_MainFrame->ShowMainMenuButton(true);
    g_MainFrame->ShowSpacerButton(false);
    g_MainFrame->UpdateTemplateMenuItems();
    SHDoneButton(g_MainFrame->GetHandle(), SHDB_HIDE);
}

bool TabbedScreen::OnPenDown(WPARAM keyFlags, int x, int y, CeElement* element) {
    if (element == topStrip_ || element == bottomStrip_) {
        // HitTest gives the index of the tab under the point, negative for none; the tap is taken
        // only when a tab was hit.
        penDownTab_ = static_cast<CeCompositeElement*>(element)->HitTest(x, y);
        return penDownTab_ >= 0;
    }
    if (element == headerBar_) {
        // Reset first, so a press the bar refuses leaves no button recorded; a tap on the bar is
        // taken either way.
        penDownButton_ = -1;
        if (headerBar_->OnPenDown(keyFlags, x, y, element)) penDownButton_ = headerBar_->GetPressedButton();
        return true;
    }
    return false;
}

int TabbedScreen::TrackTabMenu(HMENU menu) {
    // Without a menu nothing is tracked, and 0 stands for no choice.
    if (!menu) return 0;
    RECT anchor = topStrip_->GetChild(1)->bounds;
    // The tab's rectangle is converted by MapFromPanel before tracking and kept in anchor_.
    topStrip_->MapFromPanel(anchor, false);
    anchor_ = anchor;
    // With TPM_RETURNCMD the call returns the chosen command id, or 0 when the menu is dismissed,
    // instead of posting it. The menu's top right corner sits at the tab's bottom right.
    return static_cast<int>(TrackPopupMenuEx(menu, TPM_RIGHTALIGN | TPM_TOPALIGN | TPM_RETURNCMD, anchor_.right,
                                             anchor_.bottom, g_BackgroundWindow, nullptr));
}

/*
 * Builds a strip of tabs from PageTab records. The constructor fixes three styles, the strip's
 * size of 232 by 18 units and its picture. Build makes one child per tab, scaled by LayoutScale. A
 * tab with text 0 shows the title; the others show their localized string, the current one in
 * currentStyle_, which differs from otherStyle_ only in its font.
 */
#include "screens/accounts/PageTabStrip.h"

#include <app/AppContext.h>

#include <context/DisplayState.h>
#include <context/LanguageTable.h>

#include <framework/CeFontSet.h>

namespace {

// The text of a tab keeps this far from its edges (in layout units), so that the page names fit
// in the narrow tabs at the program's fonts; the title keeps clear of the picture's rounded end.
constexpr int kTabInset = 2;
constexpr int kTitleInset = 8;

}  // namespace

PageTabStrip::PageTabStrip() {
    CeFontSet& fonts = g_AppContext.GetFontSet();
    titleStyle_.font = fonts.GetFont(1);
    titleStyle_.textColor = 0x000000;
    titleStyle_.opaque = 0;
    titleStyle_.alignment = kAlignCenter;
    // Assign copies the title style, so the changes that follow leave titleStyle_ as it is.
    otherStyle_.Assign(titleStyle_);
    otherStyle_.shape = kSideLeft;
    otherStyle_.borderColor = 0xA0B0C0;
    currentStyle_.Assign(otherStyle_);
    currentStyle_.font = fonts.GetFont(5);
    style = &titleStyle_;
    const int s = LayoutScale();
    bounds = CeRect(0, 0, 232 * s, 18 * s);
    frameRect = bounds;
    textRect = CeRect(8 * s, 0, 224 * s, 18 * s);
    imageName = CeFontSet::GetImageName(4);
}

PageTabStrip::~PageTabStrip() = default;

void PageTabStrip::Build(const PageTab* tabs, int count, const CeString& title, CeInputTarget* listener) {
    SetChildCount(count, true);
    const int s = LayoutScale();
    for (int i = 0; i < count; ++i) {
        const PageTab& tab = tabs[i];
        CeElement* child = GetChild(i);
        child->bounds = CeRect(tab.left * s, 0, tab.right * s, 18 * s);
        child->frameRect = child->bounds;
        // The frame starts one scaled unit below the strip's top.
        child->frameRect.top += s;
        // Page tabs keep kTabInset from their edges, and the title tab keeps kTitleInset.
        const int inset = tab.text ? kTabInset : kTitleInset;
        child->textRect = CeRect((tab.left + inset) * s, 0, (tab.right - inset) * s, 18 * s);
        child->text = tab.text ? LoadLocalizedString(tab.text) : title;
        child->style = tab.text == 0 ? &titleStyle_ : tab.current ? &currentStyle_ : &otherStyle_;
    }
    SetListener(listener);
}

void BuildEntryPageTabs(PageTabStrip& strip, int current, const CeString& title, CeInputTarget* listener) {
    // Four tabs span 0 to 232 units. A current of 1 to 3 marks that page; 0 marks none.
    const PageTab tabs[] = {
        {0, 97, 0, false},
        {97, 137, 33033, current == 1},
        {137, 185, 33034, current == 2},
        {185, 232, 33223, current == 3},
    };
    strip.Build(tabs, 4, title, listener);
}

void BuildTransferPageTabs(PageTabStrip& strip, int current, const CeString& title, CeInputTarget* listener) {
    // Without the Split page, the title tab widens to 137 units.
    const PageTab tabs[] = {
        {0, 137, 0, false},
        {137, 185, 33034, current == 1},
        {185, 232, 33223, current == 2},
    };
    strip.Build(tabs, 3, title, listener);
}

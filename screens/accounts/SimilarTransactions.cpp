/*
 * Holds the caption and list shown under an entry form and puts them into two panels. Layout sizes
 * both for the work area, and Place reads those bounds, so Layout comes first. Refill points the
 * list's filter at the account and kind and lays the list out.
 */
#include "screens/accounts/SimilarTransactions.h"

#include "screens/accounts/ListHelpers.h"

#include <app/AppContext.h>

#include <context/DisplayState.h>
#include <context/LanguageTable.h>

#include <framework/CeElementPanel.h>
#include <framework/CeFontSet.h>
#include <framework/CeBackgroundWnd.h>

#include <platform/window.h>

SimilarTransactions::SimilarTransactions() {
    captionStyle_.font = g_AppContext.GetFontSet().GetFont(1);
    captionStyle_.textColor = 0x000000;
    captionStyle_.opaque = 0;
    captionStyle_.alignment = kAlignCenter;
    caption.style = &captionStyle_;
    caption.imageName = CeFontSet::GetImageName(4);
}

void SimilarTransactions::Layout(UINT captionText, int formRows) {
    const LONG s = LayoutScale();
    // Only a work area taller than wide gets a caption and a list; otherwise both rects are empty.
    const bool upright = g_WorkAreaHeight > g_WorkAreaWidth;
    caption.bounds = upright ? CeRect(0, 0, 232 * s, 16 * s) : CeRect();
    caption.frameRect = caption.bounds;
    caption.textRect = caption.bounds;
    caption.textRect.InflateRect(-8 * s, 0, -8 * s, 0);
    caption.sourceRect = CeRect(0, 0, 232 * s, 16 * s);
    caption.text = LoadLocalizedString(captionText);
    caption.SetChildCount(1, true);

    list.topRecord = 0;
    if (upright)
        SetUpListGrid(list, (g_WorkAreaHeight - formRows * s) / (12 * s), 4, 1, 0,
                      {12 * s, 44 * s, g_WorkAreaWidth - 152 * s, 74 * s});
    else
        list.bounds = list.frameRect = list.textRect = CeRect();
}

void SimilarTransactions::Place(CeElementPanel* captionPanel, CeElementPanel* listPanel, int x, int y) {
    for (auto [panel, element] : {std::pair{captionPanel, static_cast<CeElement*>(&caption)},
                                  std::pair{listPanel, static_cast<CeElement*>(&list)}}) {
        if (!panel) continue;
        panel->RemoveAllElements();
        // An empty element leaves its panel empty. Each shown element moves y down by its height,
        // so the list sits below the caption.
        if (element->bounds.IsRectEmpty()) continue;
        panel->AddElement(element);
        SetWindowPos(panel->GetHandle(), g_BackgroundWindow, x, y, element->bounds.Width(), element->bounds.Height(),
                     SWP_NOACTIVATE | SWP_HIDEWINDOW);
        y += element->bounds.Height();
    }
}

void SimilarTransactions::Refill(CeScreen* owner, CEOID account, DWORD tests, LONG templateKind) {
    list.ownerScreen = owner;
    list.viewCopy = 2;
    list.SetSecondColumn(secondColumn);
    list.filter.Reset();
    list.filter.accountObjectId = account;
    list.filter.transferAccountObjectId = 0;
    list.filter.flagMask = kShownEntryFlags;
    // FilterAccount and FilterFlags are always added, so the account and the flag mask apply
    // whatever tests holds.
    list.filter.tests = tests | FilterAccount | FilterFlags;
    list.filter.kind = templateKind;
    list.Layout(true);
    // A second tap on an entry opens its details.
    list.tapAndHold = 1;
}

// QifScreen: what the QIF export and import screens share. Both show, top to bottom, a header
// strip (the QIF account, which the account picker changes, and the "Actions" menu at its
// right), a transaction list in panel 0, and a title strip over the options form. A tap on the
// header or the form counts only where the pen went down and came up on the same child of the
// same element.
#pragma once

#include "screens/accounts/TransactionGrid.h"

#include <framework/CeCompositeElement.h>
#include <framework/CeInputTarget.h>
#include <framework/CeRect.h>
#include <framework/CeScreen.h>
#include <framework/CeTextStyle.h>
#include <platform/types.h>

class QifScreen : public CeScreen, public CeInputTarget {
public:
    ~QifScreen() override;

    void Layout() override {}
    void OnOk() override { OnClose(); }

    bool OnPenDown(WPARAM keyFlags, int x, int y, CeElement* element) override;
    bool OnPenUp(WPARAM keyFlags, int x, int y, CeElement* element, int reserved) override;
    bool OnActivate(WPARAM, int, int, CeElement*) override { return false; }
    void OnScrolled(CeElement*, bool) override {}

    CeCompositeElement* AccountBar() const { return header_; }

    DWORD account;
    int view;

protected:
    QifScreen(DWORD firstAccount, int firstView) : account(firstAccount), view(firstView) {}

    // The styles, the header strip (menu text `actionsTextId`, taps to this screen) and the
    // title strip; `form` is the options form, whose taps go to OnFormTap. The screen owns the
    // form, the base the two strips.
    void BuildStrips(UINT actionsTextId, CeCompositeElement* form);
    // The screen's panels taken (0: the list, `headerPanel`: the header, then the title, then
    // the form) and the screen shown; the title strip sized `titleWidth` by 16 units and the
    // form W - 8 by `formHeight` units in the form style. The form builds its children after.
    void ShowStrips(int headerPanel, LONG titleWidth, int formHeight, bool flag);
    // Active: the header, `list` below it, and the title with the form under it `listRoom`
    // pixels below the header placed into the panels ShowStrips took; the Actions menu's
    // anchor set.
    void PlaceStrips(int headerPanel, CeElement& list, LONG listRoom);
    // Inactive: the list's scroll bar hidden and every panel emptied, the last first.
    void EmptyStrips(TransactionGrid& list);

    // Tracks the Actions menu at its anchor; the chosen id, 0 for none.
    int TrackActionsMenu(HMENU menu) const;
    // The view `chosen` ticked in `menu` in place of the current one, and made current.
    void TickView(HMENU menu, int chosen);

    // The header's taps: the account name runs the account picker; a different account chosen
    // becomes the QIF account and the screen is shown again.
    void PickAccount();
    virtual void OnActionsMenu() = 0;
    // A tap on child `child` of the options form.
    virtual void OnFormTap(int child) = 0;

    CeTextStyle headerStyle_;
    CeTextStyle formStyle_;
    CeCompositeElement* header_ = nullptr;
    CeCompositeElement* title_ = nullptr;

private:
    int pressedChild_ = -1;
    CeElement* pressedElement_ = nullptr;
    CeRect actionsAnchor_;
    CeTextStyle actionsStyle_;
    CeCompositeElement* form_ = nullptr;
};

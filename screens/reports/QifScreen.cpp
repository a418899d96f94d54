/*
 * Builds, sizes, places and empties the header strip, title strip and options form that both QIF
 * screens share, and turns pen taps on them into actions. BuildStrips must run before ShowStrips,
 * and ShowStrips before PlaceStrips, because each works on the elements and panels the one before
 * set up. OnPenDown records which child of which element was pressed. OnPenUp clears that record
 * and acts only when the pen lifts over the same child of the same element.
 */
#include "screens/reports/QifScreen.h"

#include "screens/reports/ChartScreenParts.h"

#include "screens/accounts/ListHelpers.h"
#include "screens/lists/EditFormFrame.h"
#include "screens/lists/ListScreenParts.h"

#include <app/AppContext.h>
#include <app/MainFrame.h>
#include <app/ScreenManager.h>

#include <context/DisplayState.h>

#include <framework/CeElementPanel.h>
#include <framework/CeFontSet.h>
#include <framework/CeInPlaceEdit.h>
#include <framework/CeScrollBar.h>

#include <platform/menu.h>
#include <platform/window.h>

// Only the two strips that BuildStrips allocated are deleted here; form_ is not.
QifScreen::~QifScreen() {
    delete header_;
    delete title_;
}

void QifScreen::BuildStrips(UINT actionsTextId, CeCompositeElement* form) {
    headerStyle_ = MakeTitleTextStyle();
    // The actions text copies the header style, so right alignment is its only difference.
    actionsStyle_ = headerStyle_;
    actionsStyle_.alignment = kAlignRight;
    formStyle_.font = g_AppContext.GetFontSet().GetFont(0);
    formStyle_.shape = kShapeOutline;
    formStyle_.borderColor = 0;
    formStyle_.opaque = 0;
    header_ = new CeCompositeElement;
    BuildChartHeader(*header_, headerStyle_, actionsStyle_, actionsTextId, this);
    title_ = new CeCompositeElement;
    BuildStrip(*title_, headerStyle_, headerStyle_, L"topinfobar.gif", 33336, nullptr);
    form_ = form;
    // With this screen as the form's listener, the form's pen events reach OnPenDown and OnPenUp.
    form_->SetListener(this);
}

void QifScreen::ShowStrips(int headerPanel, LONG titleWidth, int formHeight, bool flag) {
    const LONG s = g_DisplayState.displayScale;
    const ScreenManager& screens = g_AppContext.GetScreenManager();
    panels[0] = screens.GetElementPanel(9);
    panels[headerPanel] = screens.GetElementPanel(5);
    panels[headerPanel + 1] = screens.GetElementPanel(6);
    panels[headerPanel + 2] = screens.GetElementPanel(7);
    CeScreen::OnShow(flag);
    // The height scales with the display, so a displayScale of 2 gives a 32-pixel title strip.
    title_->bounds.Set(0, 0, titleWidth, 16 * s);
    title_->frameRect = title_->bounds;
    SizeEditForm(*form_, formHeight);
    form_->style = &formStyle_;
}

void QifScreen::PlaceStrips(int headerPanel, CeElement& list, LONG listRoom) {
    const LONG s = g_DisplayState.displayScale;
    const int x = popupX + 4 * s;
    PlaceInPanel(panels[headerPanel], *header_, x, popupY + 3 * s);
    RECT anchor = header_->bounds;
    header_->MapFromPanel(anchor, true);
    // The anchor starts 136 units right of the header's left edge, in the coordinates MapFromPanel
    // gives, so the menu opens there.
    actionsAnchor_.Set(anchor.left + 136 * s, anchor.top, anchor.right, anchor.bottom);
    PlaceInPanel(panels[0], list, x, popupY + 21 * s);
    // The title goes below the header plus listRoom; with popupY 0, scale 1, a header 18 high and
    // listRoom 200, titleTop is 221.
    const int titleTop = popupY + 3 * s + header_->bounds.Height() + listRoom;
    PlaceInPanel(panels[headerPanel + 1], *title_, x, titleTop);
    PlaceInPanel(panels[headerPanel + 2], *form_, x, titleTop + title_->bounds.Height());
}

void QifScreen::EmptyStrips(TransactionGrid& list) {
    if (list.vScrollBar) ShowWindow(list.vScrollBar->GetHandle(), SW_HIDE);
    for (int i = panelCount - 1; i >= 0; --i) EmptyPanel(panels[i]);
}

int QifScreen::TrackActionsMenu(HMENU menu) const {
    // Without a main frame, the menu is tracked with no owner window.
    HWND owner = g_MainFrame ? g_MainFrame->GetBackgroundWindow().GetHandle() : nullptr;
    const BOOL result = TrackPopupMenuEx(menu, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RETURNCMD, actionsAnchor_.left,
                                         actionsAnchor_.top, owner, nullptr);
    // With TPM_RETURNCMD the call returns the chosen command id, or 0 when the menu is dismissed.
    return result > 0 ? static_cast<int>(result) : 0;
}

void QifScreen::TickView(HMENU menu, int chosen) {
    // The current tick is removed by command id, so view must hold the menu id of its item.
    CheckMenuItem(menu, static_cast<UINT>(view), MF_BYCOMMAND | MF_UNCHECKED);
    CheckMenuItem(menu, static_cast<UINT>(chosen), MF_BYCOMMAND | MF_CHECKED);
    view = chosen;
}

void QifScreen::PickAccount() {
    // The account is stored, and the screen refreshed, only when the picker reports a choice.
    DWORD chosen = account;
    if (!PickChartAccount(header_->GetChild(0), chosen)) return;
    g_DisplayState.SetQifAccountId(chosen);
    account = chosen;
    g_AppContext.GetScreenManager().RefreshCurrentScreen(1, false);
}

bool QifScreen::OnPenDown(WPARAM, int x, int y, CeElement* element) {
    CeCompositeElement* pressed = element == header_ ? header_ : element == form_ ? form_ : nullptr;
    if (!pressed) return false;
    // A press on the form first ends any shared in-place edit.
    if (pressed == form_) CeInPlaceEdit::EndSharedEdit();
    pressedElement_ = pressed;
    pressedChild_ = pressed->HitTest(x, y);
    return true;
}

bool QifScreen::OnPenUp(WPARAM, int x, int y, CeElement* element, int) {
    const int pressed = pressedChild_;
    const CeElement* pressedElement = pressedElement_;
    // The press is cleared before any check, so a rejected release leaves no stale press behind.
    pressedChild_ = -1;
    pressedElement_ = nullptr;
    if (pressed < 0 || element != pressedElement) return false;
    if (element == form_ && form_->HitTest(x, y) == pressed) {
        OnFormTap(pressed);
    } else if (element == header_ && header_->HitTest(x, y) == pressed) {
        if (pressed == 0) PickAccount();
        if (pressed == 1) OnActionsMenu();
    }
    // The release is reported as unhandled even when it triggered an action.
    return false;
}

/*
 * Shows a TransactionDetailsPanel in element panel 1. CreateControls builds the panel element at
 * 218 by 62 units, and SetTransaction picks the list and object id. Each activation clears the
 * panel; an active one then adds, places and fills the details, and an inactive one stops there.
 */
#include "screens/accounts/TransactionDetailsPopup.h"

#include <app/AppContext.h>
#include <app/ScreenManager.h>

#include <data/DataManager.h>

#include <context/DisplayState.h>

#include <framework/CeElementPanel.h>
#include <framework/CeWnd.h>

// Until SetTransaction is called, the pop-up reads g_DataManager.transactions.
TransactionDetailsPopup::TransactionDetailsPopup() : list_(&g_DataManager.transactions) {
    style_.font = g_AppContext.GetFontSet().GetFont(0);
    style_.alignment = kAlignCenter;
    style_.opaque = 0;
    style_.fillColor = 0xC0D8E0;
    style_.borderColor = 0x000000;
    style_.shape = kShapeOutline;
}

TransactionDetailsPopup::~TransactionDetailsPopup() { delete details_; }

void TransactionDetailsPopup::CreateControls() {
    panels = new CeElementPanel*[1]{g_AppContext.GetScreenManager().GetElementPanel(1)};
    panelCount = 1;
    // A display scale of 0 or less is taken as 1.
    const int s = g_DisplayState.displayScale > 0 ? g_DisplayState.displayScale : 1;
    details_ = new TransactionDetailsPanel;
    details_->bounds = CeRect(0, 0, 218 * s, 62 * s);
    details_->frameRect = details_->bounds;
    // The text rectangle is one unit inside the bounds on every side.
    details_->textRect = CeRect(s, s, 217 * s, 61 * s);
    details_->CreateChildren();
    elements = new CeElement*[1]{details_};
    elementCount = 1;
}

void TransactionDetailsPopup::SetTransaction(const TransactionList* list, CEOID objectId) {
    list_ = list;
    transactionId_ = objectId;
}

void TransactionDetailsPopup::Activate(bool active, int) {
    CeElementPanel* panel = g_AppContext.GetScreenManager().GetElementPanel(1);
    // The panel is fetched again on each activation and stored in panels[0] when that slot exists.
    if (panelCount > 0) panels[0] = panel;
    g_AppContext.SetBackgroundColor(0xE0E0E0);
    if (!panel) return;
    panel->RemoveAllElements();
    // Turning inactive only clears the panel.
    if (!active) return;
    panel->AddElement(details_);
    const int s = g_DisplayState.displayScale > 0 ? g_DisplayState.displayScale : 1;
    // The panel is placed on top, 4 units right and 3 down from the popup origin, sized to the
    // details and flagged SWP_HIDEWINDOW.
    SetWindowPos(panel->GetHandle(), HWND_TOP, popupX + 4 * s, popupY + 3 * s, details_->bounds.Width(),
                 details_->bounds.Height(), SWP_HIDEWINDOW);
    // With a null list the fields keep their last texts.
    if (list_) details_->ShowTransaction(*list_, transactionId_);
    details_->Layout(false);
    // Frame window 5 is hidden while the pop-up is active.
    if (CeWnd* bar = g_AppContext.GetScreenManager().GetFrameWindow(5)) ShowWindow(bar->GetHandle(), SW_HIDE);
}

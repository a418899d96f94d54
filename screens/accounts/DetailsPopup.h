// DetailsPopup: the pop-up host of a details panel (the transaction's or the transfer's). It
// borrows element panel 1 of the screen manager, shows the transaction it was given at the
// pop-up position and ends when the user taps outside it. Panel is a composite element with
// CreateChildren () and ShowTransaction (list, object id).
#pragma once

#include <app/AppContext.h>
#include <app/ScreenManager.h>

#include <data/DataManager.h>

#include <context/DisplayState.h>

#include <framework/CeElementPanel.h>
#include <framework/CeScreen.h>
#include <framework/CeWnd.h>

template <class Panel>
class DetailsPopup : public CeScreen {
public:
    DetailsPopup() = default;
    ~DetailsPopup() override { delete details_; }

    // Element panel 1 and the details panel, 218 by 62 units.
    void CreateControls() override {
        panels = new CeElementPanel*[1]{g_AppContext.GetScreenManager().GetElementPanel(1)};
        panelCount = 1;
        const int s = LayoutScale();
        details_ = new Panel;
        details_->bounds = CeRect(0, 0, 218 * s, 62 * s);
        details_->frameRect = details_->bounds;
        details_->textRect = CeRect(s, s, 217 * s, 61 * s);
        details_->CreateChildren();
        elements = new CeElement*[1]{details_};
        elementCount = 1;
    }
    void Layout() override {}
    // Active: the panel holds the details of the transaction given, placed at the pop-up
    // position above everything. Inactive: the panel is emptied.
    void Activate(bool active, int) override {
        CeElementPanel* panel = g_AppContext.GetScreenManager().GetElementPanel(1);
        if (panelCount > 0) panels[0] = panel;
        g_AppContext.SetBackgroundColor(0xE0E0E0);
        if (!panel) return;
        panel->RemoveAllElements();
        if (!active) return;
        panel->AddElement(details_);
        const int s = LayoutScale();
        SetWindowPos(panel->GetHandle(), HWND_TOP, popupX + 4 * s, popupY + 3 * s, details_->bounds.Width(),
                     details_->bounds.Height(), SWP_HIDEWINDOW);
        if (list_) details_->ShowTransaction(*list_, transactionId_);
        details_->Layout(false);
        if (CeWnd* bar = g_AppContext.GetScreenManager().GetFrameWindow(5)) ShowWindow(bar->GetHandle(), SW_HIDE);
    }

    Panel* GetDetailsPanel() const { return details_; }

protected:
    // The transaction the next activation shows, from `list`.
    void Show(const TransactionList* list, CEOID objectId) {
        list_ = list;
        transactionId_ = objectId;
    }

private:
    CEOID transactionId_ = 0;
    const TransactionList* list_ = &g_DataManager.transactions;
    Panel* details_ = nullptr;
};

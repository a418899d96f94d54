/*
 * Wraps the keypad in a pop-up screen. CreateControls builds the keypad once in its element panel.
 * EditField runs one edit: it places the pop-up and points the keypad at the field, Activate
 * resets the shared calculator state, and then the panel runs as a pop-up. Afterwards the field
 * either receives the computed result or keeps what the keys wrote, and in every path the keypad
 * releases it.
 */
#include "screens/accounts/CalculatorPopup.h"

#include <app/AppContext.h>
#include <app/ScreenManager.h>

#include <context/DisplayState.h>

#include <framework/CeElementPanel.h>

#include <platform/paint.h>
#include <platform/window.h>

namespace {
constexpr LONG kKeypadWidth = 153;
constexpr LONG kKeypadHeight = 87;
}  // namespace

CalculatorPopup::CalculatorPopup(CeElementPanel* panel) : panel_(panel) {}

CalculatorPopup::~CalculatorPopup() { delete keypad_; }

void CalculatorPopup::CreateControls() {
    // Without a panel from the constructor, element panel 15 of the screen manager is used.
    if (!panel_) panel_ = g_AppContext.GetScreenManager().GetElementPanel(15);
    const LONG s = LayoutScale();
    panels = new CeElementPanel*[1]{panel_};
    panelCount = 1;
    keypad_ = new CalculatorKeypadPanel;
    // The keypad's size matches the window size Activate gives the panel.
    keypad_->bounds.Set(0, 0, kKeypadWidth * s, kKeypadHeight * s);
    keypad_->frameRect = keypad_->bounds;
    keypad_->textRect = keypad_->bounds;
    keypad_->BuildButtons();
    elements = new CeElement*[1]{keypad_};
    elementCount = 1;
}

void CalculatorPopup::Activate(bool active, int) {
    g_AppContext.SetBackgroundColor(0xE0E0E0);
    if (!active) {
        keypad_->ReleaseTarget();
        return;
    }
    // Each run starts afresh: an operation or an error left by an earlier run is gone.
    g_CalcNewNumber = 0;
    g_CalcError = 0;
    g_CalcPendingOp = kCalcNoOperation;
    g_AppContext.ShowInputPanel(false);
    keypad_->ResetKeys();
    // With no panel the state is still reset, but nothing is shown.
    if (!panel_) return;
    panel_->RemoveAllElements();
    panel_->AddElement(keypad_);
    const LONG s = LayoutScale();
    SetWindowPos(panel_->GetHandle(), HWND_TOP, popupX, popupY, kKeypadWidth * s, kKeypadHeight * s, SWP_SHOWWINDOW);
    InvalidateRect(panel_->GetHandle(), nullptr, FALSE);
}

void CalculatorPopup::PlacePopupNear(CeElement* element) {
    CeScreen::PlacePopupNear(element);
    keypad_->SetTarget(element);
}

void CalculatorPopup::ComputeResult() {
    keypad_->ComputeResult();
    keypad_->ReleaseTarget();
}

bool CalculatorPopup::EditField(CeElement* field, const CeString& format, bool finish) {
    PlacePopupNear(field);
    SetNumberFormat(format);
    Activate(true, 0);
    const int result = ShowPanels(true, popupX, popupY, 1);
    // A run the program ended returns false; with finish false, a run the user ended returns true
    // and leaves the field as the keys wrote it.
    if (result == CeElementPanel::kPopupEndedByProgram || !finish) {
        g_CalcPendingOp = kCalcNoOperation;
        keypad_->ReleaseTarget();
        return result != CeElementPanel::kPopupEndedByProgram;
    }
    ComputeResult();
    return true;
}

void CalculatorPopup::ReleaseFieldOf(const CeCompositeElement& owner) {
    const CeElement* target = keypad_ ? keypad_->GetTarget() : nullptr;
    if (!target) return;
    bool owned = target == &owner;
    // Only the owner itself and its direct children are checked, not deeper descendants.
    for (int i = 0; i < owner.GetChildCount() && !owned; ++i) owned = owner.GetChild(i) == target;
    if (!owned) return;
    keypad_->ReleaseTarget();
    if (panel_) panel_->EndPopupByProgram();
}

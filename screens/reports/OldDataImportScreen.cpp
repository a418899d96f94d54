/*
 * The screen owns a title element and the import form, both made in CreateControls and deleted
 * with the screen. Each activation clears the form's choices unless the screen manager keeps what
 * is shown. A pen-down records which form child was hit, and the pen-up acts only when it lands on
 * the same child: it runs a picker and stores the chosen position in the form, or toggles a check
 * box. Save and OK go through the form's Save, and then the main frame's import menu item is
 * updated.
 */
#include "screens/reports/OldDataImportScreen.h"

#include "screens/reports/PaneScreenParts.h"

#include "screens/lists/ListScreenParts.h"
#include "screens/lists/PickerPopups.h"

#include <app/AppContext.h>
#include <app/MainFrame.h>
#include <app/ScreenIds.h>
#include <app/ScreenManager.h>

#include <context/DisplayState.h>

#include <framework/CeElementPanel.h>
#include <framework/CeInPlaceEdit.h>

#include <platform/shell.h>
#include <platform/window.h>

OldDataImportScreen::~OldDataImportScreen() {
    delete title_;
    delete form_;
}

void OldDataImportScreen::CreateControls() {
    form_ = new OldDataImportForm;
    form_->SetListener(this);
    title_ = CreatePaneScreen(*this, styles_, 33395, this, form_);
    // Showing with `true` lets the form's Layout create its children on the first showing.
    OnShow(true);
}

void OldDataImportScreen::OnShow(bool flag) {
    ShowPaneScreen(*this, *form_, styles_.form, flag);
    form_->Layout(flag);
    form_->SetListener(this);
}

void OldDataImportScreen::Activate(bool active, int code) {
    g_AppContext.SetBackgroundColor(0xE0E0E0);
    PlacePaneScreen(*this, *title_, *form_, active);
    // Any other activation code clears the form, so stale ids from an earlier visit never reach
    // Save.
    if (active && !ScreenManager::KeepsWhatIsShown(*this, code)) form_->Refresh();
    ShowPaneScreenButtons(active, true);
}

void OldDataImportScreen::OnClose() { Screens().ShowScreen(ScreenManager::kNoScreen, ScreenManager::kBack, 1, true); }

void OldDataImportScreen::OnSave() {
    form_->Save();
    // The menu item is updated whether or not Save succeeded.
    if (g_MainFrame) g_MainFrame->UpdateImportOldDataItem();
}

int OldDataImportScreen::RunFormPicker(int screenId, CeElement* field) {
    CeScreen* picker = Screens().GetScreen(screenId);
    if (!picker) return -1;
    if (auto* wallets = dynamic_cast<WalletPickerPopup*>(picker)) wallets->includeAll = 0;
    LowerInputPanel();
    return RunPicker(*picker, field);
}

bool OldDataImportScreen::OnPenDown(WPARAM, int x, int y, CeElement* element) {
    if (element == title_) return true;
    if (element != form_) return false;
    // Any open in-place edit is ended before a tap on the form is handled.
    CeInPlaceEdit::EndSharedEdit();
    pressedChild_ = form_->HitTest(x, y);
    return true;
}

bool OldDataImportScreen::OnPenUp(WPARAM, int x, int y, CeElement* element, int) {
    if (element == form_) {
        const int child = form_->HitTest(x, y);
        // Only a press and release on the same child count as a tap. The field and its arrow open
        // the same picker.
        if (child >= 0 && child == pressedChild_) {
            switch (child) {
            case OldDataImportForm::kWalletField:
            case OldDataImportForm::kWalletArrow: {
                const int chosen = RunFormPicker(kWalletPickerScreen, form_->GetChild(OldDataImportForm::kWalletField));
                if (chosen >= 0) form_->SetWallet(chosen);
                break;
            }
            case OldDataImportForm::kCurrencyField:
            case OldDataImportForm::kCurrencyArrow: {
                const int chosen =
                    RunFormPicker(kCurrencyPickerScreen, form_->GetChild(OldDataImportForm::kCurrencyField));
                if (chosen >= 0) form_->SetCurrency(chosen);
                break;
            }
            case OldDataImportForm::kPerformBox: form_->TogglePerformImport(); break;
            case OldDataImportForm::kDeleteBox: form_->ToggleDeleteOldData(); break;
            default: break;
            }
        }
    }
    // Resetting here means a pen-up without a matching pen-down on the form does nothing.
    pressedChild_ = -1;
    return false;
}

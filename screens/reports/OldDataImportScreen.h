// OldDataImportScreen: "Import from old version", around the old-data import form. The shell
// pushes it at start-up while earlier versions' data waits to be imported; taps on the form
// run the wallet and currency pickers and toggle the check boxes, Save imports or deletes the
// old data through the form, Cancel leaves without a change.
#pragma once

#include "screens/reports/OldDataImportForm.h"
#include "screens/reports/PaneScreenParts.h"

#include <framework/CeCompositeElement.h>
#include <framework/CeInputTarget.h>
#include <framework/CeScreen.h>
#include <framework/CeTextStyle.h>
#include <platform/types.h>

class OldDataImportScreen : public CeScreen, public CeInputTarget {
public:
    OldDataImportScreen() = default;
    ~OldDataImportScreen() override;

    void CreateControls() override;
    void Layout() override {}
    void OnShow(bool flag) override;
    void Activate(bool active, int code) override;
    void OnOk() override { OnSave(); }
    void OnClose() override;
    void OnSave() override;

    bool OnPenDown(WPARAM keyFlags, int x, int y, CeElement* element) override;
    bool OnPenUp(WPARAM keyFlags, int x, int y, CeElement* element, int reserved) override;
    bool OnActivate(WPARAM, int, int, CeElement*) override { return false; }
    void OnScrolled(CeElement*, bool) override {}

    OldDataImportForm* Form() const { return form_; }

private:
    // Runs the picker screen below the field, wallets without the all-wallets entry; the chosen
    // position, -1 for none (RunPicker).
    int RunFormPicker(int screenId, CeElement* field);

    int pressedChild_ = -1;
    PaneScreenStyles styles_;
    CeCompositeElement* title_ = nullptr;
    OldDataImportForm* form_ = nullptr;
};

// OptionsScreen: the "Options" screen around the options form. Taps on the form's rows open
// their menus, "Browse..." chooses the database file, Save stores through the form and Cancel
// leaves. In the not-found mode (the databases could not be opened at start-up) it says so on
// every activation, hides the program and screens menus, and a save or a cancel ends the
// program so that the next start opens the new place; a save the form refuses (said to the
// user, nothing written) keeps the screen for another choice.
#pragma once

#include "screens/reports/OptionsForm.h"
#include "screens/reports/PaneScreenParts.h"

#include <framework/CeCompositeElement.h>
#include <framework/CeInputTarget.h>
#include <framework/CeScreen.h>
#include <framework/CeTextStyle.h>
#include <platform/types.h>

class OptionsScreen : public CeScreen, public CeInputTarget {
public:
    OptionsScreen() = default;
    ~OptionsScreen() override;

    void CreateControls() override;
    void Layout() override {}
    void OnShow(bool flag) override;
    void Activate(bool active, int code) override;
    void OnOk() override;
    void OnClose() override;
    void OnSave() override;
    // "Browse...": the save dialog for the database file; the chosen path shows in the form.
    void OnFrameButton() override;

    bool OnPenDown(WPARAM keyFlags, int x, int y, CeElement* element) override;
    bool OnPenUp(WPARAM keyFlags, int x, int y, CeElement* element, int reserved) override;
    bool OnActivate(WPARAM, int, int, CeElement*) override { return false; }
    void OnScrolled(CeElement*, bool) override {}

    OptionsForm* Form() const { return form_; }

    BYTE notFoundMode = 0;

private:
    int pressedChild_ = -1;
    PaneScreenStyles styles_;
    CeCompositeElement* title_ = nullptr;
    OptionsForm* form_ = nullptr;
};

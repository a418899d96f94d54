// RecordEditScreen: the screen of a record edit form (the wallet and currency edit screens): a
// title strip over the form. Entered, it loads the display state's current record and starts
// editing the first field; shown again with a keeping code (a relayout, or the way back with
// code 0x8000 from a screen pushed over it) the fields keep what the user typed. Save stores the form and goes
// back; Cancel and Close go back without storing. Either way an editing screen underneath gets
// code 0x8000 and keeps its own input.
#pragma once

#include "screens/lists/RecordEditForm.h"

#include <framework/CeCompositeElement.h>
#include <framework/CeInputTarget.h>
#include <framework/CeScreen.h>
#include <framework/CeTextStyle.h>

#include <platform/types.h>

class RecordEditScreen : public CeScreen, public CeInputTarget {
public:
    RecordEditScreen(UINT titleId, RecordEditForm* form) : titleId_(titleId), form_(form) {}
    ~RecordEditScreen() override;

    void CreateControls() override;
    void Layout() override {}
    void OnShow(bool flag) override;
    void Activate(bool active, int code) override;
    void OnOk() override { OnSave(); }
    void OnCancel() override;
    void OnClose() override;
    void OnSave() override;

    // A pen-down on the form ends the edit and remembers the child under the stylus; a pen-up
    // over the same child taps it.
    bool OnPenDown(WPARAM keyFlags, int x, int y, CeElement* element) override;
    bool OnPenUp(WPARAM keyFlags, int x, int y, CeElement* element, int reserved) override;
    bool OnActivate(WPARAM, int, int, CeElement*) override { return false; }

    RecordEditForm* Form() const { return form_; }

protected:
    // The display state's current record of this kind.
    virtual DWORD CurrentId() const = 0;

private:
    UINT titleId_;
    RecordEditForm* form_;
    CeCompositeElement* title_ = nullptr;
    CeTextStyle titleText_;
    CeTextStyle titleStrip_;
    DWORD editedId_ = 0;
    int pressedChild_ = -1;
};

// CalculatorPopup: the pop-up screen of the calculator keypad. A caller places it next to a
// numeric field (which becomes the keypad's target), sets the number format, activates it and
// runs it as a pop-up; when the pop-up has ended it calls ComputeResult and reads the field.
#pragma once

#include "screens/accounts/CalculatorKeypadPanel.h"

#include <framework/CeScreen.h>

class CeElementPanel;

class CalculatorPopup : public CeScreen {
public:
    // `panel`: the element panel the keypad is shown in; none takes the screen manager's.
    explicit CalculatorPopup(CeElementPanel* panel = nullptr);
    ~CalculatorPopup() override;

    void CreateControls() override;
    void Layout() override {}
    // Active: a fresh run (no pending operation, no error), the keys' faces reset, the keypad
    // shown in its panel at the pop-up position. Inactive: the target is released.
    void Activate(bool active, int code) override;
    // The base placement next to the field, which becomes the keypad's target.
    void PlacePopupNear(CeElement* element) override;

    void SetNumberFormat(const CeString& format) { keypad_->SetNumberFormat(format); }
    // Finishes the pending operation into the field, then releases the field: a later use
    // without a new field changes nothing of this one.
    void ComputeResult();
    // The whole run on a field, as the screens use it: placed next to the field, the format
    // set, activated, run as a pop-up and, unless the program ended it, the result computed
    // into the field (with `finish` false the field keeps what the keys last wrote and a
    // pending operation is dropped). True when the run ended by the user; a run the program
    // ended changes the field no further and leaves nothing pending for the next run. Either
    // way the keypad lets go of the field: a later run without a field of its own, or a key
    // pressed after the field is gone, writes nowhere.
    bool EditField(CeElement* field, const CeString& format, bool finish = true);
    // For an owner about to remake or drop its fields: when the keypad's field is `owner` or
    // one of its children, a run on it is ended as the program's own end and the keypad lets
    // go of it at once.
    void ReleaseFieldOf(const CeCompositeElement& owner);
    CalculatorKeypadPanel* GetKeypad() const { return keypad_; }

private:
    CeElementPanel* panel_;
    CalculatorKeypadPanel* keypad_ = nullptr;
};

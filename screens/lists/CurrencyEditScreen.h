// CurrencyEditScreen: creates a currency or changes one (the display state's current
// currency; 0 for a new one) through its CurrencyEditForm.
#pragma once

#include "screens/lists/CurrencyEditForm.h"
#include "screens/lists/RecordEditScreen.h"

class CurrencyEditScreen : public RecordEditScreen {
public:
    CurrencyEditScreen() : RecordEditScreen(33332, new CurrencyEditForm) {}

    CurrencyEditForm* Form() const { return static_cast<CurrencyEditForm*>(RecordEditScreen::Form()); }

protected:
    DWORD CurrentId() const override;
};

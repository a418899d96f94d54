// WalletEditScreen: creates a wallet or renames one (the display state's current wallet; 0
// for a new one) through its WalletEditForm.
#pragma once

#include "screens/lists/RecordEditScreen.h"
#include "screens/lists/WalletEditForm.h"

class WalletEditScreen : public RecordEditScreen {
public:
    WalletEditScreen() : RecordEditScreen(33340, new WalletEditForm) {}

    WalletEditForm* Form() const { return static_cast<WalletEditForm*>(RecordEditScreen::Form()); }

protected:
    DWORD CurrentId() const override;
};

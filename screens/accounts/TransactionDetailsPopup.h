// TransactionDetailsPopup: the pop-up (screen 12) that shows one income or expense in a
// TransactionDetailsPanel until the user taps outside it. The lists set the transaction, place
// the pop-up by the selected row and run it.
#pragma once

#include "screens/accounts/TransactionDetailsPanel.h"

#include <framework/CeScreen.h>
#include <framework/CeTextStyle.h>

class TransactionDetailsPopup : public CeScreen {
public:
    // The data manager's transaction list, no transaction.
    TransactionDetailsPopup();
    ~TransactionDetailsPopup() override;

    // Element panel 1 of the screen manager and the details panel (218 by 62 units).
    void CreateControls() override;
    void Layout() override {}
    // Active: the panel holds the details of the stored transaction, placed at the pop-up
    // position above everything. Inactive: the panel is emptied.
    void Activate(bool active, int code) override;

    // The transaction the next activation shows.
    void SetTransaction(const TransactionList* list, CEOID objectId);

    TransactionDetailsPanel* GetDetailsPanel() const { return details_; }

private:
    CeTextStyle style_;
    CEOID transactionId_ = 0;
    const TransactionList* list_;
    TransactionDetailsPanel* details_ = nullptr;
};

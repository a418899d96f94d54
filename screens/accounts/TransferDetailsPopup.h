// TransferDetailsPopup: the pop-up (screen 13) that shows one transfer in a
// TransferDetailsPanel until the user taps outside it.
#pragma once

#include "screens/accounts/DetailsPopup.h"
#include "screens/accounts/TransferDetailsPanel.h"

class TransferDetailsPopup : public DetailsPopup<TransferDetailsPanel> {
public:
    // The transfer side the next activation shows, from `list`.
    void SetTransfer(const TransactionList* list, CEOID objectId) { Show(list, objectId); }
};

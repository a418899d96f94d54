// TransactionDetailsPopup: the pop-up (screen 12) that shows one income or expense in a
// TransactionDetailsPanel until the user taps outside it. The lists set the transaction, place
// the pop-up by the selected row and run it.
#pragma once

#include "screens/accounts/DetailsPopup.h"
#include "screens/accounts/TransactionDetailsPanel.h"

class TransactionDetailsPopup : public DetailsPopup<TransactionDetailsPanel> {
public:
    // The transaction the next activation shows, from `list`.
    void SetTransaction(const TransactionList* list, CEOID objectId) { Show(list, objectId); }
};

// TransferDetailsPanel: a read-only panel of five rows with the details of one transfer: payee;
// From with its wallet; To with its wallet; date and status; amount and reference. The
// transfer details pop-up shows it for the selected transfer of a list.
#pragma once

#include "screens/accounts/DetailsPanel.h"

// The value children of the panel, by index.
enum TransferDetailsChild : int {
    kTransferDetailsFromLabel = 0,
    kTransferDetailsFrom = 1,
    kTransferDetailsFromWallet = 3,
    kTransferDetailsToLabel = 4,
    kTransferDetailsTo = 5,
    kTransferDetailsToWallet = 9,
    kTransferDetailsPayee = 11,
    kTransferDetailsDate = 13,
    kTransferDetailsAmount = 15,
    kTransferDetailsRef = 17,
    kTransferDetailsStatus = 19,
    kTransferDetailsOutline = 20,
    kTransferDetailsChildCount = 21
};

class TransferDetailsPanel : public DetailsPanel {
public:
    TransferDetailsPanel();
    ~TransferDetailsPanel() override;

    // Replaces the children by the 21 of the panel, placed in the text rectangle.
    void CreateChildren();
    // Fills the value texts from the transfer side with that object id in `list`. From is the
    // giving account and To the receiving one whichever side is shown; the amount is the side's
    // own, with its sign. An id the list does not hold shows empty names, today and Pending.
    void ShowTransaction(const TransactionList& list, CEOID objectId);
};

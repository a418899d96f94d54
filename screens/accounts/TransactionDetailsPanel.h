// TransactionDetailsPanel: a read-only panel of five rows with the details of one income or
// expense: payee; account; category and wallet; date and status; amount and reference. The
// details pop-up shows it for the selected row of a register or transaction list.
#pragma once

#include "screens/accounts/DetailsPanel.h"

// The value children of the panel, by index (each label is the child before it, but for the
// payee's, 6, and the outline, 16).
enum TransactionDetailsChild : int {
    kDetailsAccount = 1,
    kDetailsCategory = 3,
    kDetailsWallet = 5,
    kDetailsPayee = 7,
    kDetailsDate = 9,
    kDetailsAmount = 11,
    kDetailsRef = 13,
    kDetailsStatus = 15,
    kDetailsOutline = 16,
    kDetailsChildCount = 17
};

class TransactionDetailsPanel : public DetailsPanel {
public:
    TransactionDetailsPanel();
    ~TransactionDetailsPanel() override;

    // Replaces the children by the 17 of the panel, placed in the text rectangle, with their
    // labels and styles.
    void CreateChildren();
    // Fills the value texts from the transaction with that object id in `list`; an id the list
    // does not hold shows empty fields with today's date and the status Pending.
    void ShowTransaction(const TransactionList& list, CEOID objectId);
};

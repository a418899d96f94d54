// DetailsPanel: what the transaction and the transfer details panels share: the styles, the
// record shown, placing the cells, loading the record and the rows both show (payee, date,
// amount, reference and status).
#pragma once

#include "screens/accounts/DetailsPanelParts.h"

#include <data/TransactionList.h>

#include <framework/CeCompositeElement.h>

class DetailsPanel : public CeCompositeElement {
public:
    ~DetailsPanel() override;

    const TransactionRecord& GetRecord() const { return record_; }

protected:
    // The six styles; no children until CreateCells.
    DetailsPanel();

    // Replaces the children by `childCount` ones and places the cells in the text rectangle.
    void CreateCells(const DetailsCell* cells, int count, int childCount, int outlineChild);
    // The transaction with that object id in `list`, or an empty one dated today.
    void LoadRecord(const TransactionList& list, CEOID objectId);
    // The payee (its name, else the text stored with the record), the short date, the amount
    // styled by its sign, the reference and the status into those children.
    void ShowCommonRows(int payeeChild, int dateChild, int amountChild, int refChild, int statusChild);

    TransactionRecord record_;
    DetailsPanelStyles styles_;
};

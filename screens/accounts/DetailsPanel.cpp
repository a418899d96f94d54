/*
 * Holds one transaction record for a details panel and fills, from it, the rows every details
 * panel has, using the styles kept in styles_. A subclass lays out its cells with CreateCells,
 * then calls LoadRecord and ShowCommonRows with its own child indexes.
 */
#include "screens/accounts/DetailsPanel.h"

#include <app/AppContext.h>

#include <data/DataManager.h>

#include <foundation/CeDateTime.h>

// The panel's style points into its own styles_ member, so it lives exactly as long as the panel.
DetailsPanel::DetailsPanel() { style = &styles_.own; }

DetailsPanel::~DetailsPanel() = default;

void DetailsPanel::CreateCells(const DetailsCell* cells, int count, int childCount, int outlineChild) {
    SetChildCount(childCount, true);
    PlaceDetailsCells(*this, cells, count, outlineChild, styles_);
}

void DetailsPanel::LoadRecord(const TransactionList& list, CEOID objectId) {
    // Reset first, so an id missing from the list leaves nothing of the previous record, only
    // today's date in hours.
    record_.Reset();
    if (const TransactionRecord* t = list.FindById(objectId))
        CopyTransactionRecord(record_, *t);
    else
        record_.date = g_AppContext.DateToHours(CeDateTime::GetCurrentTime());
}

void DetailsPanel::ShowCommonRows(int payeeChild, int dateChild, int amountChild, int refChild, int statusChild) {
    const PayeeRecord* payee = g_DataManager.payees.FindById(record_.payeeObjectId);
    GetChild(payeeChild)->text = payee ? CeString(payee->name) : record_.payee;
    GetChild(dateChild)->text = CeString(g_AppContext.FormatShortDate(record_.date));
    CeElement* amount = GetChild(amountChild);
    amount->text = DetailsAmountText(record_);
    // A zero amount takes the positive style.
    amount->style = record_.amount >= 0 ? &styles_.positive : &styles_.negative;
    GetChild(refChild)->text = record_.number;
    GetChild(statusChild)->text = DetailsStatusText(record_.state);
}

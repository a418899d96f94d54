// SimilarTransactions: what both entry screens show below their form: the caption "Previous
// Similar Transactions" and a TransactionListGrid of the earlier entries of the entry's account
// and kind. The screen's Delete, Duplicate and Info act on the row selected there, so they are
// offered only while the list shows an entry. Upright work areas only: on a landscape one both
// are empty and nothing is shown.
#pragma once

#include "screens/accounts/TransactionListGrid.h"

#include <framework/CeCompositeElement.h>
#include <framework/CeTextStyle.h>

class CeElementPanel;
class CeScreen;

class SimilarTransactions {
public:
    SimilarTransactions();

    // Sizes the caption (with `captionText`) and the list for the work area; `formRows` is what
    // the strip, the form and the caption leave of its height (in units) on an upright area.
    void Layout(UINT captionText, int formRows);
    // Puts the caption and the list, each alone, into their panels at x, from y down.
    void Place(CeElementPanel* captionPanel, CeElementPanel* listPanel, int x, int y);
    // Lists the entries of `account` that pass `tests` (FilterAccount and FilterFlags always),
    // with the template word `templateKind`, and repaints the list. The hold menu acts on
    // `owner`, the entry screen.
    void Refill(CeScreen* owner, CEOID account, DWORD tests, LONG templateKind);
    // Whether the list shows a row at its last refill: the emptied entries that deleted and
    // edited transactions leave in the list until a reload pass its filter but take no row.
    bool ShowsRows() const { return list.RecordAt(0) != nullptr; }

    CeCompositeElement caption;
    TransactionListGrid list;
    // What the list's second column shows (TransactionListGrid::SetSecondColumn): the
    // category, or the payee on the transfer screen.
    int secondColumn = TransactionListGrid::kCategoryColumn;

private:
    CeTextStyle captionStyle_;
};

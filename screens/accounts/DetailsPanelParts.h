// What the transaction and the transfer details panels share: their styles, placing their
// label and value cells, and the amount with its currency code.
#pragma once

#include <data/TransactionList.h>

#include <framework/CeCompositeElement.h>
#include <framework/CeTextStyle.h>

#include <foundation/CeString.h>

#include <platform/types.h>

// The panel's own style (an outline, drawn last over the rows), the labels (right aligned with
// lines at the right and the bottom), the values (blue, left aligned), the numbers (right
// aligned), and the amounts by their sign (red below 0).
struct DetailsPanelStyles {
    DetailsPanelStyles();
    CeTextStyle own;
    CeTextStyle label;
    CeTextStyle value;
    CeTextStyle number;
    CeTextStyle positive;
    CeTextStyle negative;
};

enum class DetailsCellKind { Label, Value, Number };

// One cell of a details panel, in units from the panel's text rectangle; a label names its
// string.
struct DetailsCell {
    int child;
    int left, top, right, bottom;
    DetailsCellKind kind;
    UINT label;
};

// Places the cells with their styles and label texts; value texts are drawn 4 units inside
// their cell at the left and the right. The outline child covers the whole text rectangle.
void PlaceDetailsCells(CeCompositeElement& panel, const DetailsCell* cells, int count, int outlineChild,
                       DetailsPanelStyles& styles);

// The amount as stored, in the locale's number form, with a blank and the currency's code.
CeString DetailsAmountText(const TransactionRecord& record);
// The status text of a state letter: Cleared, Reconciled or Pending.
CeString DetailsStatusText(WORD state);

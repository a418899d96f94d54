// What the two transaction grids (the one-line list and the two-line register) fill their
// cells and styles with alike: the base of their style sets and the styles of a stripe of rows,
// an empty row, the icon and date of an entry, and the [account] name shown for a transfer.
#pragma once

#include <foundation/CeString.h>

#include <framework/CeTextStyle.h>

#include <platform/types.h>

class CeGridView;
struct CategoryRecord;
class TransactionRecord;

// Every one of the `count` styles in font 9 with black lines and text, then styles[frame] the
// white wide outline, styles[headerLeft] and styles[headerRight] the grey header cells aligned
// left and right with lines on their right and bottom.
void SetUpTransactionStyles(CeTextStyle* styles, int count, int frame, int headerLeft, int headerRight);

// The ids of the styles of one stripe of rows: amounts, negative amounts and texts, plain and
// selected.
struct StripeStyles {
    int amount, negative, text;
    int selectedAmount, selectedNegative, selectedText;
};
// Makes those styles from the base SetUpTransactionStyles leaves, with the lines `shape`:
// amounts aligned right, negative ones in red, texts left; the plain ones on `fill`, the selected
// ones on orange.
void DeriveStripeStyles(CeTextStyle* styles, int count, const StripeStyles& ids, COLORREF fill, LONG shape);

// Empties the row's cells, disables them, and drops the picture of its icon cell (column 0).
void ClearTransactionRow(CeGridView& grid, int row);

// Shows the entry's category icon in column 0 and its short date in column 1 of the row;
// returns the category, none when the entry has none or it is gone.
const CategoryRecord* ShowIconAndDate(CeGridView& grid, int row, const TransactionRecord& entry);

// "[Name]" of the account a transfer goes to or comes from; empty when it is gone.
CeString TransferAccountText(const TransactionRecord& entry);

/*
 * Fills and styles the one-line transaction list. Each record takes one grid row with four
 * columns: icon, date, payee or category, and amount. Stripes alternate green and white, with
 * selected and negative-amount variants. FillRows writes each visible row's texts and amount
 * value, and StyleRow picks styles from them, so StyleRow must follow any change to the amount
 * cell. A tap on a column other than a record's sorts the list. In template pick mode a plain tap
 * on an entry starts a new entry from it, while a hold opens the action menu instead.
 */
#include "screens/accounts/TransactionListGrid.h"

#include "screens/accounts/AmountText.h"
#include "screens/accounts/ListHelpers.h"
#include "screens/accounts/TransactionCells.h"
#include "screens/accounts/TransactionListScreen.h"

#include <app/AppContext.h>
#include <app/ScreenIds.h>
#include <app/ScreenManager.h>

#include <data/DataManager.h>

#include <context/DisplayState.h>
#include <context/LanguageTable.h>
#include <context/StringIds.h>

TransactionListGrid::TransactionListGrid() {
    SetUpTransactionStyles(styles_, kStyleCount, kFrame, kHeaderLeft, kHeaderRight);
    // Each derived style copies another and changes its fill, text colour, alignment and lined
    // sides.
    auto make = [this](Style id, Style from, COLORREF fill, COLORREF text, LONG alignment, LONG shape) {
        DeriveStyle(styles_, kStyleCount, id, from, fill, text, alignment, shape);
    };
    const LONG line = kSideRight;
    const LONG lines = kSideRight | kSideBottom;
    make(kSecondHeader, kHeaderLeft, 0xD0D0D0, 0x000000, kAlignLeft, lines);
    // Entries alternate between green and white.
    DeriveStripeStyles(styles_, kStyleCount,
                       {kAmountEven, kNegativeEven, kTextEven, kSelectedAmountEven, kSelectedNegativeEven,
                        kSelectedTextEven},
                       0xC0FFC0, line);
    DeriveStripeStyles(styles_, kStyleCount,
                       {kAmountOdd, kNegativeOdd, kTextOdd, kSelectedAmountOdd, kSelectedNegativeOdd, kSelectedTextOdd},
                       0xFFFFFF, line);
    make(kIcon, kAmountEven, 0xC0FFC0, 0x000000, kAlignLeft, line);
    // The icon styles are marked not opaque.
    styles_[kIcon].opaque = 0;
    make(kSelectedIcon, kTextOdd, 0xFFFFFF, 0x000000, kAlignLeft, line);
    styles_[kSelectedIcon].opaque = 0;
    style = &styles_[kFrame];
}

void TransactionListGrid::SetUpRows(int visibleRows, int workWidth) {
    const LONG s = LayoutScale();
    // The four widths add up to workWidth minus 22 scaled units; at scale 2 with workWidth 480
    // they are 24, 88, 216 and 108, totalling 436.
    SetUpListGrid(*this, visibleRows, 4, 1, 0, {12 * s, 44 * s, workWidth - 132 * s, 54 * s});
}

void TransactionListGrid::SetSecondColumn(int mode) {
    secondColumn_ = mode;
    // Other modes are stored but leave the header as it was; ColumnToSortField then sorts every
    // column but the icon by date.
    if (mode != 0 && mode != 1) return;
    if (CeElement* header = GetCell(0, 2)) {
        header->text = LoadLocalizedString(mode == 0 ? kTextPayee : kTextCategory);
        header->style = &styles_[kSecondHeader];
    }
}

void TransactionListGrid::ResetCellRects() {
    CeGridView::ResetCellRects();
    const UINT texts[4] = {0, kTextDate, 0, kTextAmount};
    const Style headers[4] = {kHeaderLeft, kHeaderLeft, kSecondHeader, kHeaderRight};
    for (int column = 0; column < 4; ++column) {
        CeElement* cell = GetCell(0, column);
        if (!cell) continue;
        // The second header's text and style come from SetSecondColumn, called last so the mode's
        // header survives the reset.
        if (column == 2) continue;
        if (texts[column])
            cell->text = LoadLocalizedString(texts[column]);
        else
            cell->text.Empty();
        cell->style = &styles_[headers[column]];
    }
    SetSecondColumn(secondColumn_);
}

void TransactionListGrid::FillRows() {
    CurrencyTable& currencies = g_DataManager.currencies;
    int record = topRecord;
    // Row r shows record topRecord plus the rows before it; rows past the last record are cleared
    // and still styled.
    for (int r = headerRows; r < firstFooterRow; ++r, ++record) {
        const TransactionRecord* entry = RecordAt(record);
        if (!entry) {
            ClearTransactionRow(*this, r);
            StyleRow(r);
            continue;
        }
        // StyleRow tells entry rows from empty ones by the amount cell's enabled flag.
        for (int column = 0; column < columns; ++column) GetCell(r, column)->enabled = 1;
        const CategoryRecord* category = ShowIconAndDate(*this, r, *entry);
        CeElement* second = GetCell(r, 2);
        // Mode 0 shows the payee. Mode 1 shows a transfer's other account or a plain entry's full
        // category name, and nothing for a split or a missing category. Other modes leave the text
        // as it was.
        if (secondColumn_ == 0) {
            second->text = entry->payee;
        } else if (secondColumn_ == 1) {
            if (entry->IsTransfer()) {
                second->text = TransferAccountText(*entry);
            } else if (entry->hasSplits == 0 && category) {
                second->text = category->fullName;
            } else {
                second->text.Empty();
            }
        }
        CeElement* amount = GetCell(r, 3);
        // The value kept in the cell decides positive or negative styling in StyleRow.
        if (amountsInAccountCurrency_) {
            amount->value = entry->AccountAmount();
            amount->text = AmountText(amount->value, currencies.AccountCurrencySuffix(entry->accountId));
        } else {
            amount->value = entry->amount;
            amount->text = AmountText(amount->value, currencies.CurrencySuffix(entry->currencyId));
        }
        StyleRow(r);
    }
}

void TransactionListGrid::StyleRow(int r) {
    if (r < headerRows || r >= firstFooterRow) return;
    // The stripes follow the entry's position in the list, so they move with it.
    const bool even = (topRecord + r + 1) % 2 == 0;
    const bool selected = IsSelectedRow(r);
    GetCell(r, 0)->style = &styles_[selected ? kSelectedIcon : kIcon];
    const Style text = selected ? (even ? kSelectedTextEven : kSelectedTextOdd) : (even ? kTextEven : kTextOdd);
    GetCell(r, 1)->style = GetCell(r, 2)->style = &styles_[text];
    CeElement* amount = GetCell(r, 3);
    Style style;
    if (!amount->enabled)
        style = even ? kAmountEven : kAmountOdd;
    else if (amount->value >= 0)
        style = selected ? (even ? kSelectedAmountEven : kSelectedAmountOdd) : (even ? kAmountEven : kAmountOdd);
    else
        style = selected ? (even ? kSelectedNegativeEven : kSelectedNegativeOdd) : (even ? kNegativeEven : kNegativeOdd);
    amount->style = &styles_[style];
}

void TransactionListGrid::OnSelectionChanged() {
    TransactionGrid::OnSelectionChanged();
    // Only a selection made during a tap in template pick mode, landing on a record, marks a pick.
    if (tapping_ && templatePick_ && RecordAt(selectedRecord)) pickPending_ = true;
}

bool TransactionListGrid::OnPenDown(WPARAM keyFlags, int x, int y, CeElement* element) {
    tapping_ = true;
    // OnContextMenu sets held_ when a hold opens the menu during the base handling, which cancels
    // the pick.
    pickPending_ = held_ = false;
    const bool handled = TransactionGrid::OnPenDown(keyFlags, x, y, element);
    tapping_ = false;
    if (!pickPending_ || held_) return handled;
    pickPending_ = false;
    const TransactionRecord* entry = RecordAt(selectedRecord);
    // The pick becomes a new entry built from the tapped record by the transaction list screen.
    auto* list = dynamic_cast<TransactionListScreen*>(g_AppContext.GetScreenManager().GetScreen(kTransactionListScreen));
    if (entry && list) list->NewFromRecord(*entry, false);
    return handled;
}

bool TransactionListGrid::OnActivate(WPARAM, int, int, CeElement* element) {
    if (element && element->hitRecord != -1) {
        OnSelectionChanged();
        if (tapAndHold) ShowSelectedDetails();
        return true;
    }
    // Any other element sorts by its column; columns that map to -1 are ignored by SortByField.
    if (element) SortByField(ColumnToSortField(element->hitColumn));
    return true;
}

int TransactionListGrid::ColumnToSortField(int column) const {
    // With a mode other than 0 or 1, every column but the icon sorts by date; column 3 and beyond
    // sorts by amount.
    if (column == 0) return -1;
    if (secondColumn_ != 0 && secondColumn_ != 1) return kSortByDate;
    if (column == 1) return kSortByDate;
    if (column == 2) return secondColumn_ == 0 ? kSortByPayee : kSortByCategory;
    return kSortByAmount;
}

bool TransactionListGrid::OnContextMenu(WPARAM, int x, int y, CeElement* element) {
    held_ = true;
    return ShowActionMenu(x, y, element);
}

/*
 * Fills and styles the two-line rows of the transaction register and handles taps on them.
 * OnFiltered runs over the filtered records once and stores a running balance per record. FillRows
 * reads those balances through BalanceAt, fills each pair of grid rows from topRecord on, and
 * hands each pair to StyleRow. StyleRow picks one of the styles built in the constructor from the
 * line's selection, its place in the grid and the sign of the value stored in its amount cell.
 * OnActivate sorts on a header tap, opens the status menu on the selected transaction's status
 * mark, and otherwise shows the details.
 */
#include "screens/accounts/AccountRegisterGrid.h"

#include "screens/accounts/AmountText.h"
#include "screens/accounts/ListHelpers.h"
#include "screens/accounts/TransactionCells.h"

#include <app/AppContext.h>
#include <app/ScreenManager.h>

#include <data/DataManager.h>

#include <context/DisplayState.h>
#include <context/LanguageTable.h>
#include <context/StringIds.h>

#include <framework/CeBackgroundWnd.h>
#include <framework/CeElementPanel.h>

#include <platform/menu.h>

#include <algorithm>
#include <map>
#include <numeric>

namespace {

// Index of the status menu among the screen manager's popup menus.
constexpr int kStatusMenu = 7;

// True when the display state's current account is 0 or kAllAccountsId. In that case balances are
// converted to the home currency and shown with its suffix.
bool AllAccounts() {
    const DWORD account = g_DisplayState.GetCurrentAccountId();
    return account == 0 || account == kAllAccountsId;
}

}  // namespace

// Several styles are derived from others, so the base styles must be set up before the styles that
// copy them. The text and amount styles come first, then the icon and mark styles derived from
// them.
AccountRegisterGrid::AccountRegisterGrid() {
    SetUpTransactionStyles(styles_, kStyleCount, kFrame, kHeaderLeft, kHeaderRight);
    auto make = [this](Style id, Style from, COLORREF fill, COLORREF text, LONG alignment, LONG shape) {
        DeriveStyle(styles_, kStyleCount, id, from, fill, text, alignment, shape);
    };
    const LONG line = kSideRight;
    const LONG lines = kSideRight | kSideBottom;
    // The status column's header is centred over the marks below it.
    make(kHeaderCentred, kHeaderLeft, 0xD0D0D0, 0x000000, kAlignCenter, lines);
    // The first line of an entry on green, the second on white with a line below it, the last
    // row of the grid on white without.
    DeriveStripeStyles(styles_, kStyleCount,
                       {kAmount1, kNegative1, kText1, kSelectedAmount1, kSelectedNegative1, kSelectedText1}, 0xC0FFC0,
                       line);
    DeriveStripeStyles(styles_, kStyleCount,
                       {kAmount2, kNegative2, kText2, kSelectedAmount2, kSelectedNegative2, kSelectedText2}, 0xFFFFFF,
                       lines);
    DeriveStripeStyles(styles_, kStyleCount,
                       {kAmountLast, kNegativeLast, kTextLast, kSelectedAmountLast, kSelectedNegativeLast,
                        kSelectedTextLast},
                       0xFFFFFF, line);
    make(kIcon, kAmount1, 0xC0FFC0, 0x000000, kAlignLeft, line);
    // Of the styles set up here, only the icon style has its opaque flag cleared after it is
    // derived.
    styles_[kIcon].opaque = 0;
    // The status and split marks take the text styles' stripes and lines but are centred. Their
    // selected forms are filled with 0xFFC000.
    make(kMark1, kText1, 0xC0FFC0, 0x000000, kAlignCenter, line);
    make(kMark2, kText2, 0xFFFFFF, 0x000000, kAlignCenter, lines);
    make(kMarkLast, kTextLast, 0xFFFFFF, 0x000000, kAlignCenter, line);
    make(kSelectedMark1, kSelectedText1, 0xFFC000, 0x000000, kAlignCenter, line);
    make(kSelectedMark2, kSelectedText2, 0xFFC000, 0x000000, kAlignCenter, lines);
    make(kSelectedMarkLast, kSelectedTextLast, 0xFFC000, 0x000000, kAlignCenter, line);
    // The grid's own style is the frame style.
    style = &styles_[kFrame];
}

void AccountRegisterGrid::SetUpRows(int visibleRows, int workWidth) {
    const LONG s = LayoutScale();
    // The payee column takes workWidth less 162 units, so the five columns together are workWidth
    // less 22 units. At scale 1 and workWidth 240 they are 12, 44, 78, 20 and 64 = 218 pixels.
    SetUpListGrid(*this, visibleRows, 5, 2, 0, {12 * s, 44 * s, workWidth - 162 * s, 20 * s, 64 * s});
    // Status taps are enabled only once the grid has been set up this way.
    statusMenu = true;
}

// The base class rebuilds the cells first, then row 0 receives the header texts and styles. The
// icon column's header is left empty.
void AccountRegisterGrid::ResetCellRects() {
    CeGridView::ResetCellRects();
    const UINT texts[5] = {0, kTextDateRef, kTextPayeeCategory, kTextStatus, kTextAmountBalance};
    const Style headers[5] = {kHeaderLeft, kHeaderLeft, kHeaderLeft, kHeaderCentred, kHeaderRight};
    for (int column = 0; column < 5; ++column) {
        CeElement* cell = GetCell(0, column);
        // A header cell the base class did not create is skipped.
        if (!cell) continue;
        if (texts[column])
            cell->text = LoadLocalizedString(texts[column]);
        else
            cell->text.Empty();
        cell->style = &styles_[headers[column]];
    }
}

void AccountRegisterGrid::OnFiltered() {
    // The balance after each transaction adds the transactions up in date order (equal dates
    // by stored id), whatever order the register shows them in.
    const size_t records = rowEntries_.size();
    std::vector<int> byDate(records);
    // Record indices 0 to n-1 are sorted by the records' dates, not the records themselves.
    std::iota(byDate.begin(), byDate.end(), 0);
    std::sort(byDate.begin(), byDate.end(), [this](int a, int b) {
        const TransactionRecord& x = *RecordAt(a);
        const TransactionRecord& y = *RecordAt(b);
        // An example: record 0 has date 5 and +10, record 1 has date 3 and -4. byDate becomes {1,
        // 0}, so balances_[1] = -4 and balances_[0] = 6.
        if (x.date != y.date) return x.date < y.date;
        return x.storedId < y.storedId;
    });
    const bool convert = AllAccounts();
    const DWORD home = g_DataManager.currencies.GetHomeCurrencyId();
    // The conversion factor is cached by account object id. Each account's currency and exchange
    // rate are then looked up once per filtering, not once per transaction.
    std::map<CEOID, double> factors;
    // assign sizes and zeroes the vector to the new record count, so a shorter list keeps no
    // balances from before.
    balances_.assign(records, 0.0);
    double balance = 0.0;
    for (int record : byDate) {
        const TransactionRecord& entry = *RecordAt(record);
        // The balance adds AccountAmount, not the amount column's entry->amount.
        double amount = entry.AccountAmount();
        if (convert) {
            auto found = factors.find(entry.accountObjectId);
            if (found == factors.end()) {
                const DWORD currency = g_DataManager.accounts.GetCurrencyOfAccount(entry.accountObjectId);
                found = factors.emplace(entry.accountObjectId, g_DataManager.exchangeRates.GetFactor(currency, home))
                            .first;
            }
            amount *= found->second;
        }
        balance += amount;
        // Stored at the record's own index, not its date position, so BalanceAt finds it in
        // whatever order the register shows.
        balances_[static_cast<size_t>(record)] = balance;
    }
}

double AccountRegisterGrid::BalanceAt(int record) const {
    // A record outside the list, or any record before OnFiltered has run, reads as a balance of
    // 0.0.
    if (record < 0 || record >= static_cast<int>(balances_.size())) return 0.0;
    return balances_[static_cast<size_t>(record)];
}

// Each record takes two grid rows, the first at r and the second at r + 1. secondLine is false
// when the grid ends after r, and then only the first line is filled.
void AccountRegisterGrid::FillRows() {
    CurrencyTable& currencies = g_DataManager.currencies;
    const bool allAccounts = AllAccounts();
    const CeString homeSuffix = currencies.HomeCurrencySuffix();
    int record = topRecord;
    for (int r = headerRows; r < firstFooterRow; r += 2, ++record) {
        const TransactionRecord* entry = RecordAt(record);
        const bool secondLine = r + 1 < rows;
        // Past the last record, the pair is cleared but still styled, so empty rows keep their
        // stripe colours.
        if (!entry) {
            for (int line = r; line <= r + 1 && line < rows; ++line) ClearTransactionRow(*this, line);
            StyleRow(r);
            continue;
        }
        // StyleRow reads enabled to decide whether an amount cell takes a sign-dependent style, so
        // the pair is enabled before styling.
        for (int line = r; line <= r + 1 && line < rows; ++line)
            for (int column = 0; column < columns; ++column) GetCell(line, column)->enabled = 1;
        // The category that ShowIconAndDate returns is reused below, which saves a second lookup
        // for the category line.
        const CategoryRecord* category = ShowIconAndDate(*this, r, *entry);
        GetCell(r, 2)->text = entry->payee;
        CeElement* mark = GetCell(r, 3);
        if (entry->state == kStateCleared)
            mark->text = LoadLocalizedString(kTextClearedMark);
        else if (entry->state == kStateReconciled)
            mark->text = LoadLocalizedString(kTextReconciledMark);
        else
            mark->text.Empty();
        CeElement* amount = GetCell(r, 4);
        // value keeps the raw amount so that StyleRow can choose the negative style by its sign.
        amount->value = entry->amount;
        // The amount column uses the transaction's own currency suffix, while the balance below it
        // may use the home currency.
        amount->text = AmountText(entry->amount, currencies.CurrencySuffix(entry->currencyId));
        if (secondLine) {
            CeElement* number = GetCell(r + 1, 1);
            // The reference number shows the stored number if there is one, else the transfer
            // marker for a transfer, else nothing.
            if (!entry->number.IsEmpty())
                number->text = entry->number;
            else if (entry->IsTransfer())
                number->text = LoadLocalizedString(kTextTransferNumber);
            else
                number->text.Empty();
            CeElement* categoryCell = GetCell(r + 1, 2);
            // A transfer names the other account. A transaction without splits names its category.
            // A split transaction leaves the category empty, and its split mark in column 3 stands
            // for it.
            if (entry->IsTransfer()) {
                categoryCell->text = TransferAccountText(*entry);
            } else if (entry->hasSplits == 0) {
                const CategoryRecord* named =
                    category ? category
                             : (entry->categoryId ? g_DataManager.categories.FindByStoredId(entry->categoryId) : nullptr);
                if (named)
                    categoryCell->text = named->fullName;
                else
                    categoryCell->text.Empty();
            } else {
                categoryCell->text.Empty();
            }
            CeElement* split = GetCell(r + 1, 3);
            if (entry->hasSplits)
                split->text = LoadLocalizedString(kTextSplitMark);
            else
                split->text.Empty();
            CeElement* balance = GetCell(r + 1, 4);
            balance->value = BalanceAt(record);
            // With all accounts shown, OnFiltered converted the balance to the home currency, so
            // the home suffix fits. Otherwise the account's own currency suffix is used.
            balance->text = AmountText(balance->value, allAccounts ? homeSuffix
                                                                   : currencies.AccountCurrencySuffix(entry->accountId));
        }
        StyleRow(r);
    }
}

void AccountRegisterGrid::StyleRow(int r) {
    // r must be the first line of a pair. Header and footer rows are left alone.
    if (r < headerRows || r >= firstFooterRow) return;
    const bool selected1 = IsSelectedRow(r);
    GetCell(r, 0)->style = &styles_[kIcon];
    GetCell(r, 1)->style = GetCell(r, 2)->style = &styles_[selected1 ? kSelectedText1 : kText1];
    GetCell(r, 3)->style = &styles_[selected1 ? kSelectedMark1 : kMark1];
    CeElement* amount = GetCell(r, 4);
    // An amount cell that is not enabled always takes the plain amount style, whatever its value.
    // Otherwise a value of 0 or more takes the amount style and a negative value the negative
    // style.
    if (!amount->enabled)
        amount->style = &styles_[kAmount1];
    else if (amount->value >= 0)
        amount->style = &styles_[selected1 ? kSelectedAmount1 : kAmount1];
    else
        amount->style = &styles_[selected1 ? kSelectedNegative1 : kNegative1];
    const int second = r + 1;
    // When the grid ends after the first line, there is no second line to style.
    if (second >= rows) return;
    const bool selected2 = IsSelectedRow(second);
    // The grid's final row takes the Last styles, which draw no line below. For example, with 11
    // rows and one header row the pairs are rows 1–2 through 9–10, and row 10 is last.
    const bool last = second == rows - 1;
    // The second line's column 0 takes the icon style, or kTextLast on the final row.
    GetCell(second, 0)->style = &styles_[last ? kTextLast : kIcon];
    GetCell(second, 1)->style = GetCell(second, 2)->style =
        &styles_[last ? (selected2 ? kSelectedTextLast : kTextLast) : (selected2 ? kSelectedText2 : kText2)];
    GetCell(second, 3)->style =
        &styles_[last ? (selected2 ? kSelectedMarkLast : kMarkLast) : (selected2 ? kSelectedMark2 : kMark2)];
    CeElement* balance = GetCell(second, 4);
    Style style;
    if (!balance->enabled)
        style = last ? kAmountLast : kAmount2;
    else if (balance->value >= 0)
        style = last ? (selected2 ? kSelectedAmountLast : kAmountLast) : (selected2 ? kSelectedAmount2 : kAmount2);
    else
        style = last ? (selected2 ? kSelectedNegativeLast : kNegativeLast) : (selected2 ? kSelectedNegative2 : kNegative2);
    balance->style = &styles_[style];
}

int AccountRegisterGrid::ColumnToSortField(int column) const {
    switch (column) {
    case 1: return kSortByDate;
    case 2: return kSortByPayee;
    case 3: return kSortByState;
    case 4: return kSortByAmount;
    // The icon column and any other column sort by nothing and give -1.
    default: return -1;
    }
}

bool AccountRegisterGrid::OnActivate(WPARAM, int x, int y, CeElement* element) {
    // The selection change is handled before anything else, so the status menu and the details act
    // on the row just tapped.
    OnSelectionChanged();
    if (!element) return true;
    // A hitRecord of -1 is a header tap, which sorts by that column.
    if (element->hitRecord == -1) {
        SortByField(ColumnToSortField(element->hitColumn));
        return true;
    }
    // The tapped cell: a data row counted from the first data row, and a column.
    int dataRow = -1;
    CeElement* tapped = nullptr;
    // The search stops at the first cell whose text rectangle holds the point. The break ends the
    // column loop, and the !tapped test ends the row loop.
    for (int row = headerRows; row < firstFooterRow && !tapped; ++row) {
        for (int column = 0; column < columns; ++column) {
            CeElement* cell = GetCell(row, column);
            if (cell && cell->textRect.PtInRect(x, y)) {
                tapped = cell;
                dataRow = row - headerRows;
                break;
            }
        }
    }
    // An even dataRow is a pair's first line, which holds the status mark. Column 3 of the second
    // line holds the split mark instead. For example, with one header row, grid row 3 gives
    // dataRow 2, a first line.
    if (tapped && element->hitColumn == 3 && dataRow % 2 == 0 && selectedId_ != 0 && statusMenu) {
        ShowStatusMenu(tapped);
        return true;
    }
    ShowSelectedDetails();
    return true;
}

// The menu's command ids are the state values, so the current state's item is checked and the
// chosen id becomes the new state.
void AccountRegisterGrid::ShowStatusMenu(CeElement* cell) {
    HMENU menu = g_AppContext.GetScreenManager().GetPopupMenu(kStatusMenu);
    if (!menu) return;
    const TransactionRecord* entry = g_DataManager.transactions.FindById(selectedId_);
    for (UINT id : {UINT(kStatePending), UINT(kStateCleared), UINT(kStateReconciled)})
        CheckMenuItem(menu, id, MF_BYCOMMAND | MF_UNCHECKED);
    if (entry) CheckMenuItem(menu, entry->state, MF_BYCOMMAND | MF_CHECKED);
    // The cell's bounds are mapped out of its panel, and the menu opens right-aligned at the
    // cell's bottom-right corner.
    RECT place = cell->bounds;
    cell->MapFromPanel(place, false);
    // With TPM_RETURNCMD the chosen id is returned rather than posted. A cancelled menu returns 0,
    // which changes nothing.
    const int chosen = static_cast<int>(TrackPopupMenuEx(menu, TPM_RIGHTALIGN | TPM_TOPALIGN | TPM_RETURNCMD,
                                                         place.right, place.bottom, g_BackgroundWindow, nullptr));
    // The transaction is looked up again after the menu closes. If it is gone, nothing is changed.
    entry = g_DataManager.transactions.FindById(selectedId_);
    if (chosen <= 0 || !entry) return;
    TransactionRecord changed(*entry);
    changed.state = static_cast<WORD>(chosen);
    // A failed store leaves the table, the reload and the rows untouched.
    if (!g_DataManager.UpdateTransactionRecord(changed)) return;
    g_DataManager.transactions.Update(changed, false);
    g_DataManager.Reload(false, true);
    FillRows();
    // Only the pair whose status cell was tapped is repainted, after all the rows have been
    // refilled.
    for (int row = headerRows; row < firstFooterRow; row += 2)
        if (GetCell(row, 3) == cell) RefreshRow(row);
}

bool AccountRegisterGrid::OnContextMenu(WPARAM, int x, int y, CeElement* element) {
    // Tap and hold goes to the base class's action menu.
    return ShowActionMenu(x, y, element);
}

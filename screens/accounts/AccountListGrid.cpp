/*
 * Shows every account in a three-column grid with icon, name and balance, rebuilt from the data
 * manager's account list on each Layout. Rebuild sorts the accounts, makes the entry list with
 * group headers and subtotals when sorting by type or group, adds up the total in the home
 * currency and selects the display state's current account. Layout then sizes the scroll bar and
 * calls FillRows, which writes each visible entry into its row and hands account rows to StyleRow
 * for stripes and selection. Taps and holds read the selected entry to change the current account,
 * open the register, or run the home screen's account actions.
 */
#include "screens/accounts/AccountListGrid.h"

#include "screens/accounts/AccountBalancesPanel.h"
#include "screens/accounts/AccountSummaryScreen.h"
#include "screens/accounts/AmountText.h"
#include "screens/accounts/ListHelpers.h"

#include <app/AppContext.h>
#include <app/ScreenIds.h>
#include <app/ScreenManager.h>

#include <data/DataManager.h>

#include <context/DisplayState.h>
#include <context/LanguageTable.h>
#include <context/StringIds.h>

#include <framework/CeElementPanel.h>

#include <platform/dialog.h>
#include <platform/input.h>
#include <platform/menu.h>
#include <platform/paint.h>
#include <platform/window.h>

namespace {

// Pop-up menu number requested from the screen manager for tap-and-hold.
constexpr int kAccountMenu = 23;
constexpr int kScrollBarFrame = 4;

}  // namespace

AccountListGrid::AccountListGrid() {
    const HFONT font = g_AppContext.GetFontSet().GetFont(0);
    // Every style shares the list font and a black border before each is specialised.
    for (CeTextStyle& s : styles_) {
        s.font = font;
        s.borderColor = 0x000000;
    }
    // Each call sets a style by id from a base style; kStyleCount, one past the last style, is
    // passed as the base where a style starts a chain.
    auto make = [this](Style id, Style from, COLORREF fill, COLORREF text, LONG alignment, LONG shape) {
        DeriveStyle(styles_, kStyleCount, id, from, fill, text, alignment, shape);
    };
    const COLORREF defaultText = CeTextStyle().textColor;
    make(kFrame, kStyleCount, 0xFFFFFF, defaultText, kAlignCenter, kShapeOutlineWide);
    make(kHeaderLeft, kStyleCount, 0xD0D0D0, 0x000000, kAlignLeft, kSideRight | kSideBottom);
    make(kHeaderRight, kStyleCount, 0xD0D0D0, 0x000000, kAlignRight, kSideRight | kSideBottom);
    make(kFooter, kStyleCount, 0xD0D0D0, 0x000000, kAlignRight, kSideRight);
    styles_[kFooter].disabledTextColor = 0x000000;
    make(kTotalPositive, kFooter, 0xD0D0D0, 0x000000, kAlignRight, kSideRight);
    make(kTotalNegative, kFooter, 0xD0D0D0, 0x0000FF, kAlignRight, kSideRight);
    make(kAmountEven, kHeaderRight, 0xC0FFC0, 0xFF0000, kAlignRight, kSideRight);
    make(kAmountOdd, kAmountEven, 0xFFFFFF, 0xFF0000, kAlignRight, kSideRight);
    make(kAmountEvenNegative, kAmountEven, 0xC0FFC0, 0x0000FF, kAlignRight, kSideRight);
    make(kAmountOddNegative, kAmountOdd, 0xFFFFFF, 0x0000FF, kAlignRight, kSideRight);
    make(kNameEven, kAmountEven, 0xC0FFC0, 0xC00000, kAlignLeft, kSideRight);
    make(kNameOdd, kAmountOdd, 0xFFFFFF, 0xC00000, kAlignLeft, kSideRight);
    make(kIcon, kNameEven, 0xC0FFC0, 0xC00000, kAlignLeft, kSideRight);
    styles_[kIcon].opaque = 0;
    make(kNameSelectedEven, kNameEven, 0xFF8040, 0xFFFFFF, kAlignLeft, kSideRight);
    make(kNameSelectedOdd, kNameOdd, 0xFF8040, 0xFFFFFF, kAlignLeft, kSideRight);
    make(kAmountSelectedEven, kAmountEven, 0xFF8040, 0xFFFFFF, kAlignRight, kSideRight);
    make(kAmountSelectedOdd, kAmountOdd, 0xFF8040, 0xFFFFFF, kAlignRight, kSideRight);
    make(kGroupHeader, kStyleCount, 0xD8F0F0, 0x800000, kAlignLeft, kSideRight);
    styles_[kGroupHeader].disabledTextColor = 0x800000;
    styles_[kGroupHeader].backgroundColor = 0xE0E0E0;
    make(kSubtotalLabel, kGroupHeader, 0xD8F0F0, 0x800000, kAlignRight, kSideRight | kSideBottom);
    styles_[kSubtotalLabel].backgroundColor = 0xE0E0E0;
    make(kSubtotalPositive, kSubtotalLabel, 0xD8F0F0, 0x800000, kAlignRight, kSideRight | kSideBottom);
    styles_[kSubtotalPositive].backgroundColor = 0xE0E0E0;
    make(kSubtotalNegative, kSubtotalPositive, 0xD8F0F0, 0x0000FF, kAlignRight, kSideRight | kSideBottom);
    styles_[kSubtotalNegative].disabledTextColor = 0x0000FF;
    styles_[kSubtotalNegative].backgroundColor = 0xE0E0E0;
    // The grid draws with the frame style and listens to its own cell events.
    style = &styles_[kFrame];
    SetListener(this);
}

void AccountListGrid::SetUpRows(int visibleRows, int workWidth) {
    const LONG s = LayoutScale();
    // The name column gets what the 12 * s icon and 88 * s balance columns leave, so with s = 1
    // and 240 pixels it is 118 wide.
    SetUpListGrid(*this, visibleRows, 3, 1, 1, {12 * s, workWidth - 122 * s, 88 * s});
}

const AccountListRow* AccountListGrid::GetRow(int index) const {
    // Returns null for indexes outside the list, including -1 when nothing is selected.
    if (index < 0 || index >= GetRowCount()) return nullptr;
    return &rows_[static_cast<size_t>(index)];
}

// Example sorted by type: Cash A, Cash B and Bank C give header Cash, A, B, subtotal, header Bank,
// C, subtotal, which is seven entries for three accounts. The total counts every account whatever
// the order.
int AccountListGrid::Rebuild(int order) {
    total_ = 0.0;
    rows_.clear();
    AccountList& accounts = g_DataManager.accounts;
    accounts.Sort(order);
    const DWORD home = g_DataManager.currencies.GetHomeCurrencyId();
    bool groupOpen = false;
    double subtotal = 0.0;
    CeString previousKey;
    for (int i = 0; i < accounts.GetCount(false); ++i) {
        AccountRecord* account = accounts.GetAt(i, false);
        if (!account) continue;
        // The balance is converted to the home currency for the total and subtotals; the account
        // row itself shows the unconverted balance.
        const double converted =
            account->sumInPeriod * g_DataManager.exchangeRates.GetFactor(account->currencyId, home);
        total_ += converted;
        AccountListRow row;
        row.kind = AccountListRow::kAccount;
        row.account = account;
        // Any order other than type (1) or group (2) gives a flat list with no headers or
        // subtotals.
        if (order != 1 && order != 2) {
            rows_.push_back(row);
            continue;
        }
        const CeString& key = order == 1 ? account->displayTypeName : account->groupName;
        row.groupText = key;
        // Only adjacent entries with equal keys share a group. A key that comes back after another
        // key starts a new header and subtotal, so the grouping relies on the sort.
        if (groupOpen && key.IsEqual(previousKey.GetText())) {
            rows_.push_back(row);
            subtotal += converted;
            continue;
        }
        // A new key closes the open group with its subtotal before the new header.
        if (groupOpen) {
            AccountListRow total;
            total.kind = AccountListRow::kSubtotal;
            total.amount = subtotal;
            rows_.push_back(total);
        }
        AccountListRow header;
        header.kind = AccountListRow::kHeader;
        header.groupText = key;
        rows_.push_back(header);
        rows_.push_back(row);
        subtotal = converted;
        previousKey = key;
        groupOpen = true;
    }
    if (groupOpen) {
        AccountListRow total;
        total.kind = AccountListRow::kSubtotal;
        total.amount = subtotal;
        rows_.push_back(total);
    }
    // The first entry whose account matches the current account is selected; headers and subtotals
    // have no account and are skipped. If nothing matches the selection stays -1.
    selectedRecord = -1;
    const DWORD current = g_DisplayState.GetCurrentAccountId();
    for (int i = 0; i < GetRowCount(); ++i) {
        if (rows_[static_cast<size_t>(i)].account && rows_[static_cast<size_t>(i)].account->objectId == current) {
            selectedRecord = i;
            break;
        }
    }
    return GetRowCount();
}

void AccountListGrid::Layout(bool redraw) {
    topRecord = 0;
    // Each layout returns the list to the top before rebuilding.
    const int count = Rebuild(g_DisplayState.accountOrder);
    // Page size is the number of records that fit between the header rows and the footer.
    const int page = rowsPerRecord > 0 ? (firstFooterRow - headerRows) / rowsPerRecord : 0;
    if (!vScrollBar) vScrollBar = BorrowedScrollBar(kScrollBarFrame);
    // The scroll bar shows once the entries after the first do not fit the page.
    PlaceListScrollBar(*this, vScrollBar, count - 1, page, count - 1, 0);
    FillRows();
    if (redraw) Invalidate(false);
}

void AccountListGrid::ResetCellRects() {
    CeGridView::ResetCellRects();
    // Header texts and styles go in row 0, with the balance header right-aligned.
    const UINT headerTexts[3] = {kTextBlankHeader, kTextNameHeader, kTextBalanceHeader};
    const Style headerStyles[3] = {kHeaderLeft, kHeaderLeft, kHeaderRight};
    for (int column = 0; column < 3; ++column) {
        if (CeElement* cell = GetCell(0, column)) {
            cell->text = LoadLocalizedString(headerTexts[column]);
            cell->style = &styles_[headerStyles[column]];
        }
    }
    // The last grid row is the footer: an empty icon cell, the Total label, and the total cell,
    // whose style FillRows sets again by sign.
    const int footer = rows - 1;
    if (CeElement* cell = GetCell(footer, 0)) {
        cell->text.Empty();
        cell->style = &styles_[kFooter];
    }
    if (CeElement* cell = GetCell(footer, 1)) {
        cell->text = LoadLocalizedString(kTextTotal);
        cell->style = &styles_[kFooter];
    }
    if (CeElement* cell = GetCell(footer, 2)) cell->style = &styles_[kTotalPositive];
}

void AccountListGrid::FillRows() {
    CurrencyTable& currencies = g_DataManager.currencies;
    const CeString homeSuffix = currencies.HomeCurrencySuffix();
    // Row r shows entry topRecord + (r - headerRows); with one header row and topRecord 4, row 1
    // shows entry 4.
    for (int r = headerRows; r < firstFooterRow; r += rowsPerRecord) {
        CeElement* icon = GetCell(r, 0);
        CeElement* name = GetCell(r, 1);
        CeElement* balance = GetCell(r, 2);
        if (!icon || !name || !balance) continue;
        const AccountListRow* row = GetRow(topRecord + (r - headerRows));
        // Subtotal rows are disabled, lose any icon and show the group's home-currency amount.
        // They skip StyleRow so their own styles stay.
        if (row && row->kind == AccountListRow::kSubtotal) {
            icon->style = &styles_[kIcon];
            icon->enabled = 0;
            LoadIconPicture(icon->bitmap, nullptr, 0);
            name->style = &styles_[kSubtotalLabel];
            name->enabled = 0;
            name->text = LoadLocalizedString(kTextSubtotal);
            balance->enabled = 0;
            balance->value = row->amount;
            balance->style = &styles_[row->amount >= 0 ? kSubtotalPositive : kSubtotalNegative];
            balance->text = AmountText(row->amount, homeSuffix);
            continue;
        }
        // Header rows show only the group name across disabled cells and also skip StyleRow.
        if (row && row->kind == AccountListRow::kHeader) {
            icon->style = &styles_[kIcon];
            icon->enabled = 0;
            LoadIconPicture(icon->bitmap, nullptr, 0);
            name->style = balance->style = &styles_[kGroupHeader];
            name->enabled = balance->enabled = 0;
            name->value = balance->value = 0.0;
            name->text = row->groupText;
            balance->text.Empty();
            continue;
        }
        if (row && row->account) {
            const AccountRecord& account = *row->account;
            icon->enabled = name->enabled = balance->enabled = 1;
            LoadIconPicture(icon->bitmap, account.iconData, account.iconSize);
            name->text = account.name;
            balance->value = account.sumInPeriod;
            // The balance shows the account's own currency suffix, unlike subtotals and the total,
            // which use the home currency.
            balance->text = AmountText(account.sumInPeriod, currencies.CurrencySuffix(account.currencyId));
        } else {
            // Rows past the last entry are blanked and disabled.
            icon->enabled = name->enabled = balance->enabled = 0;
            name->text.Empty();
            balance->text.Empty();
            LoadIconPicture(icon->bitmap, nullptr, 0);
        }
        StyleRow(r);
    }
    // A negative total turns the total cell to the negative style; zero counts as positive.
    if (CeElement* total = GetCell(rows - 1, 2)) {
        total->style = &styles_[total_ < 0 ? kTotalNegative : kTotalPositive];
        total->value = total_;
        total->text = AmountText(total_, homeSuffix);
    }
}

void AccountListGrid::StyleRow(int row) {
    if (row < headerRows || row >= firstFooterRow) return;
    // Parity of topRecord + row keeps each entry's stripe the same while the list scrolls, since
    // the entry index differs from it only by the fixed header count.
    const bool even = (topRecord + row) % 2 == 0;
    CeElement* icon = GetCell(row, 0);
    CeElement* name = GetCell(row, 1);
    CeElement* balance = GetCell(row, 2);
    if (!icon || !name || !balance) return;
    const bool selected = IsSelectedRow(row);
    icon->style = &styles_[kIcon];
    // Disabled cells, such as the blank rows after the list, get the plain striped name style and
    // never the selected style.
    if (!name->enabled)
        name->style = &styles_[even ? kNameEven : kNameOdd];
    else if (selected)
        name->style = &styles_[even ? kNameSelectedEven : kNameSelectedOdd];
    else
        name->style = &styles_[even ? kNameEven : kNameOdd];
    // A disabled balance cell uses the name stripes; enabled ones pick the selected style first
    // and otherwise the sign style, with zero counted as non-negative.
    if (!balance->enabled)
        balance->style = &styles_[even ? kNameEven : kNameOdd];
    else if (selected)
        balance->style = &styles_[even ? kAmountSelectedEven : kAmountSelectedOdd];
    else if (balance->value >= 0)
        balance->style = &styles_[even ? kAmountEven : kAmountOdd];
    else
        balance->style = &styles_[even ? kAmountEvenNegative : kAmountOddNegative];
}

void AccountListGrid::Draw(HDC dc, int state) {
    CeCompositeElement::Draw(dc, state);
    // The start-new flags are only read here; this sets the ready flag and clears nothing.
    if (g_StartNewIncome || g_StartNewExpense || g_StartNewTransfer) g_StartFlagsReady = 1;
}

void AccountListGrid::OnSelectionChanged() {
    const AccountListRow* row = GetRow(selectedRecord);
    if (row && row->kind == AccountListRow::kAccount && row->account)
        g_DisplayState.SetCurrentAccountId(row->account->objectId);
}

bool AccountListGrid::OnActivate(WPARAM, int, int, CeElement* element) {
    // Cells that belong to no entry (hitRecord -1) are ignored, and so are header and subtotal
    // entries.
    if (element && element->hitRecord == -1) return true;
    const AccountListRow* row = GetRow(selectedRecord);
    if (!row || row->kind != AccountListRow::kAccount) return true;
    // The current account is set before the register screen is pushed. When the list is running as
    // a pop-up, that pop-up is first ended with the selected entry.
    OnSelectionChanged();
    CeElementPanel* panel = GetOwner();
    if (panel && panel->IsPopupActive()) panel->EndPopup(selectedRecord);
    g_AppContext.GetScreenManager().ShowScreen(kTransactionListScreen, ScreenManager::kPush, 0, true);
    return true;
}

bool AccountListGrid::OnContextMenu(WPARAM, int x, int y, CeElement* element) {
    ScreenManager& screens = g_AppContext.GetScreenManager();
    HMENU menu = screens.GetPopupMenu(kAccountMenu);
    if (!menu) return true;
    // MF_BYPOSITION counts from zero, so positions 1 to 3 are greyed unless the hold is on a cell
    // of an entry; position 0 and any later items are left as they are.
    const bool onRow = element && element->hitRecord >= 0;
    for (UINT position = 1; position <= 3; ++position)
        EnableMenuItem(menu, position, MF_BYPOSITION | (onRow ? MF_ENABLED : MF_GRAYED));
    // A running account picker pop-up is ended before the menu is tracked.
    if (CeScreen* picker = screens.GetScreen(kAccountPickerScreen)) {
        if (CeElementPanel* pickerPanel = picker->GetPanel(0); pickerPanel && pickerPanel->IsPopupActive())
            pickerPanel->EndPopup(0);
    }
    CeElementPanel* panel = GetOwner();
    // TPM_RETURNCMD gives back the chosen command, or 0 when the menu is dismissed, which falls to
    // the default case.
    const UINT chosen = static_cast<UINT>(TrackPopupMenuEx(menu, TPM_CENTERALIGN | TPM_BOTTOMALIGN | TPM_RETURNCMD, x, y,
                                                           panel ? panel->GetHandle() : nullptr, nullptr));
    // The actions go to the home screen only when it is an AccountSummaryScreen.
    auto* home = dynamic_cast<AccountSummaryScreen*>(screens.GetScreen(kHomeScreen));
    if (!home) return true;
    switch (chosen) {
    case 1: home->NewAccount(); break;
    case 2: home->EditAccount(); break;
    case 3: home->DeleteAccount(); break;
    case 4: home->TransferFromAccount(); break;
    default: break;
    }
    return true;
}

void AccountListGrid::ShowBalancesPopup() {
    // With no real current account, the user hears a beep and sees a message, and no pop-up
    // appears.
    if (!IsRealAccount(g_DisplayState.GetCurrentAccountId())) {
        MessageBeep(0xFFFFFFFF);
        ShowLocalizedMessage(kTextAccountListSelectAccount, kTextAccountListCaption, MB_ICONINFORMATION);
        return;
    }
    CeScreen* popup = g_AppContext.GetScreenManager().GetScreen(kAccountBalancesPopup);
    if (!popup) return;
    popup->OnShow(true);
    // The pop-up is placed by the name cell of the selected row: with one header row, selection 5,
    // topRecord 2 and one row per record, that is row 4.
    popup->PlacePopupNear(GetCell(headerRows + (selectedRecord - topRecord) * rowsPerRecord, 1));
    // The pop-up is activated before its panels are shown and deactivated once ShowPanels returns.
    popup->Activate(true, 0);
    popup->ShowPanels(true, popup->popupX, popup->popupY, 1);
    popup->Activate(false, 0);
}

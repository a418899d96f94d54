/*
 * Lays out and fills a read-only table of 22 child elements giving one account's dates, balances,
 * counts and status sums. The constructor builds a chain of text styles in which each one is
 * copied from an earlier one. BuildCells sizes the cells from textRect and must run before Load,
 * which does nothing to the cells while fewer than kCellCount children exist. AccountBalancesPopup
 * makes one such panel in CreateControls. On activation it puts the panel into its element panel
 * and loads the display state's current account; on deactivation it puts back the current account
 * id it saved.
 */
#include "screens/accounts/AccountBalancesPanel.h"

#include "screens/accounts/AmountText.h"

#include <app/AppContext.h>
#include <app/ScreenManager.h>

#include <data/DataManager.h>

#include <context/DisplayState.h>
#include <context/LanguageTable.h>
#include <context/StringIds.h>

#include <framework/CeBackgroundWnd.h>
#include <framework/CeElementPanel.h>

#include <platform/window.h>

namespace {

// The panel size in layout units; CreateControls multiplies both by LayoutScale().
constexpr LONG kPanelWidth = 218;
constexpr LONG kPanelHeight = 76;

}  // namespace

// Each style is copied from an earlier one and then changed, so the order matters. frame comes
// from panel, separator and cell come from frame, and header, amount and negative come from cell.
// negativeStyle_ differs from amountStyle_ only in disabledTextColor, and BuildCells sets enabled
// to 0 on every cell.
AccountBalancesPanel::AccountBalancesPanel() {
    panelStyle_.font = g_AppContext.GetFontSet().GetFont(0);
    panelStyle_.alignment = kAlignCenter;
    panelStyle_.opaque = 0;
    panelStyle_.fillColor = 0xC0D8E0;
    panelStyle_.borderColor = 0x000000;
    panelStyle_.shape = kShapeFill;
    frameStyle_ = panelStyle_;
    frameStyle_.shape = kShapeOutline;
    frameStyle_.borderColor = 0xA0B0C0;
    separatorStyle_ = frameStyle_;
    separatorStyle_.backgroundColor = separatorStyle_.fillColor = 0xA0B0C0;
    cellStyle_ = frameStyle_;
    cellStyle_.alignment = kAlignRight;
    cellStyle_.opaque = 1;
    cellStyle_.backgroundColor = cellStyle_.fillColor = 0xF0FFFF;
    cellStyle_.shape = kSideRight | kSideBottom;
    cellStyle_.disabledTextColor = 0x400000;
    headerStyle_ = cellStyle_;
    headerStyle_.font = g_AppContext.GetFontSet().GetFont(4);
    headerStyle_.alignment = kAlignCenter;
    amountStyle_ = cellStyle_;
    negativeStyle_ = cellStyle_;
    negativeStyle_.disabledTextColor = 0x0000FF;
    style = &panelStyle_;
}

void AccountBalancesPanel::BuildCells() {
    const LONG s = LayoutScale();
    SetChildCount(kCellCount);
    // The table: the text rectangle less one unit at the left, top and bottom; six equal rows.
    const CeRect table(textRect.left + s, textRect.top + s, textRect.right, textRect.bottom - s);
    // Worked example at s = 1, with textRect 1..217 × 1..75 as CreateControls sets it. The table
    // is 2..217 × 2..74, so rowHeight is 72 / 6 = 12. The width is 215, so column0 is 71, column1
    // is (215 − 71) / 2 = 72, and the edges are {2, 73, 145, 217}. The last column takes whatever
    // the divisions leave over.
    const LONG rowHeight = table.Height() / 6;
    const LONG width = table.Width();
    const LONG column0 = width / 3;
    const LONG column1 = (width - column0) / 2;
    const LONG edges[4] = {table.left, table.left + column0, table.left + column0 + column1, table.right};
    // 21 children make 7 child rows of 3. Child 21 is the frame.
    for (int i = 0; i < 21; ++i) {
        // Child rows: the table's rows 0 to 3, the separator line, the status headers and sums
        // (the table's rows 4 and 5, one unit lower for the line).
        const int row = i / 3;
        const int column = i % 3;
        // Child row 4 is the separator, s high, at the top of table row 4. Child rows 5 and 6 are
        // pushed down by s to make room for it. In the example, the separator is 50..51, the
        // status headers are 51..63 and the sums are 63..75.
        const LONG top = row <= 4 ? table.top + row * rowHeight : table.top + (row - 1) * rowHeight + s;
        const LONG height = row == 4 ? s : rowHeight;
        CeElement* cell = GetChild(i);
        cell->bounds.Set(edges[column], top, edges[column + 1], top + height);
        cell->frameRect = cell->bounds;
        cell->textRect = cell->bounds;
        // The text keeps 4 units clear of each side of its cell.
        cell->textRect.InflateRect(-4 * s, 0, -4 * s, 0);
        cell->enabled = 0;
        // Styles: child 0, the empty corner, uses cellStyle_; children 1, 2 and 15–17 use
        // headerStyle_; the separator row uses separatorStyle_; every other cell uses cellStyle_
        // until SetAmount replaces it.
        if (row == 4)
            cell->style = &separatorStyle_;
        else if (row == 0 || row == 5)
            cell->style = column == 0 && row == 0 ? &cellStyle_ : &headerStyle_;
        else
            cell->style = &cellStyle_;
    }
    // Column headers go in 1 and 2 and row labels in 3, 6 and 9. The status headers 15–17 sit
    // directly above the sums 18–20.
    GetChild(1)->text = LoadLocalizedString(kTextBalanceCurrent);
    GetChild(2)->text = LoadLocalizedString(kTextBalanceEnding);
    GetChild(3)->text = L"Date";
    GetChild(6)->text = L"Balance";
    GetChild(9)->text = L"Transactions";
    GetChild(15)->text = LoadLocalizedString(kTextBalancePending);
    GetChild(16)->text = LoadLocalizedString(kTextBalanceCleared);
    GetChild(17)->text = LoadLocalizedString(kTextBalanceReconciled);
    // The frame covers the whole textRect and is drawn as an outline over the cells.
    CeElement* frame = GetChild(kFrame);
    frame->bounds = textRect;
    frame->frameRect = textRect;
    frame->enabled = 0;
    frame->style = &frameStyle_;
}

// A missing child is skipped. The number is kept in value alongside the formatted text. The style
// follows the sign, and zero counts as non-negative.
void AccountBalancesPanel::SetAmount(int cell, double amount, const CeString& suffix) {
    CeElement* element = GetChild(cell);
    if (!element) return;
    element->text = AmountText(amount, suffix);
    element->value = amount;
    element->style = amount < 0 ? &negativeStyle_ : &amountStyle_;
}

// An unknown id, or kAllAccountsId, leaves account_ as Reset makes it and takes the suffix from
// the home currency. account_ is assigned before the cell-count check, so a call made before
// BuildCells still updates the record.
void AccountBalancesPanel::Load(CEOID accountId) {
    account_.Reset();
    const AccountRecord* found = g_DataManager.accounts.FindById(accountId);
    if (found && accountId != kAllAccountsId) account_.Assign(*found);
    const bool known = found && accountId != kAllAccountsId;
    if (GetChildCount() < kCellCount) return;

    GetChild(kCurrentDate)->text = g_AppContext.FormatShortDate(TodayInHours());
    // A lastDate below 1 means no latest date, and the cell is emptied so no earlier account's
    // date is left showing.
    if (account_.lastDate >= 1)
        GetChild(kEndingDate)->text = g_AppContext.FormatShortDate(account_.lastDate);
    else
        GetChild(kEndingDate)->text.Empty();

    const CeString suffix = known ? g_DataManager.currencies.CurrencySuffix(account_.currencyId)
                                  : g_DataManager.currencies.HomeCurrencySuffix();
    SetAmount(kCurrentBalance, account_.sumInPeriod, suffix);
    SetAmount(kEndingBalance, account_.sumAll, suffix);
    SetAmount(kPendingSum, account_.periodPending, suffix);
    SetAmount(kClearedSum, account_.periodCleared, suffix);
    SetAmount(kReconciledSum, account_.periodReconciled, suffix);
    // The counts are cast to int to match %d.
    GetChild(kCurrentCount)->text.Format(L"%d", static_cast<int>(account_.countInPeriod));
    GetChild(kEndingCount)->text.Format(L"%d", static_cast<int>(account_.countAll));
}

AccountBalancesPopup::AccountBalancesPopup(CeElementPanel* panel) : panel_(panel) {}

AccountBalancesPopup::~AccountBalancesPopup() { delete balances_; }

// Without a panel from the constructor, the pop-up falls back to the screen manager's element
// panel 0. The balances panel is 218 × 76 units, with its text one unit in from each edge.
void AccountBalancesPopup::CreateControls() {
    if (!panel_) panel_ = g_AppContext.GetScreenManager().GetElementPanel(0);
    const LONG s = LayoutScale();
    panels = new CeElementPanel*[1]{panel_};
    panelCount = 1;
    balances_ = new AccountBalancesPanel;
    balances_->bounds.Set(0, 0, kPanelWidth * s, kPanelHeight * s);
    balances_->frameRect = balances_->bounds;
    balances_->textRect.Set(s, s, (kPanelWidth - 1) * s, (kPanelHeight - 1) * s);
    balances_->BuildCells();
    elements = new CeElement*[1]{balances_};
    elementCount = 1;
}

// The background colour is set whether the pop-up turns on or off. The element panel is emptied in
// both cases, before the current account is restored or the panel is re-added.
void AccountBalancesPopup::Activate(bool active, int) {
    g_AppContext.SetBackgroundColor(0xE0E0E0);
    if (!panel_) return;
    panel_->RemoveAllElements();
    if (!active) {
        g_DisplayState.SetCurrentAccountId(savedAccountId_);
        return;
    }
    const LONG s = LayoutScale();
    // The current account is saved before anything else can change it. It is loaded below and put
    // back on deactivation.
    savedAccountId_ = g_DisplayState.GetCurrentAccountId();
    panel_->AddElement(balances_);
    // The panel goes 4 units right of and 3 below the pop-up's origin, at the balances panel's
    // size, and is given SWP_HIDEWINDOW.
    SetWindowPos(panel_->GetHandle(), g_BackgroundWindow, popupX + 4 * s, popupY + 3 * s, balances_->bounds.Width(),
                 balances_->bounds.Height(), SWP_HIDEWINDOW | SWP_NOACTIVATE);
    balances_->Load(savedAccountId_);
}

/*
 * The balance alerts list, edited on a working copy of the data manager's alerts. LoadAlerts fills
 * the copy and drops the alerts of gone accounts. CellText shows each row's account name, currency
 * code and limit. Pick and SetAmount change a row or, on the row just past the last, add one.
 * SaveAlerts ends any edit in progress, checks every row and only then replaces the stored alerts
 * with the copy.
 */
#include "screens/lists/BalanceAlertGrid.h"

#include "screens/accounts/AccountPickerPopup.h"
#include "screens/accounts/AmountText.h"

#include <data/DataManager.h>

#include <app/AppContext.h>
#include <app/MainFrame.h>
#include <app/ScreenIds.h>

#include <context/LanguageTable.h>
#include <context/StringIds.h>
#include <context/WriteFailureText.h>

#include <platform/dialog.h>
#include <platform/errors.h>

namespace {

// The all-accounts id counts as existing though no stored account carries it; any other id must
// map to a stored account.
bool AccountExists(DWORD storedId) {
    return storedId == kAllAccountsId || g_DataManager.accounts.FindIdByStoredId(storedId) != 0;
}

}  // namespace

BalanceAlertGrid::BalanceAlertGrid()
    : WorkingCopyGrid({kTextColumn, kArrowColumn, kTextColumn, kArrowColumn, kAmountColumn}) {}

void BalanceAlertGrid::LoadAlerts() {
    alerts_.Clear();
    for (int i = 0; i < g_DataManager.balanceAlerts.GetCount(); ++i) alerts_.Add(*g_DataManager.balanceAlerts.GetAt(i));
    // An alert stored for an account deleted before its alert went with it names nothing the
    // user could fix: it is left out, and the next Save removes it from the store.
    DropAlertsOfGoneAccounts();
}

UINT BalanceAlertGrid::HeaderText(int column) const {
    // The arrow columns 1 and 3 have no header text.
    static constexpr UINT kTexts[] = {32900, 0, 32901, 0, 32911};
    return kTexts[column];
}

CeString BalanceAlertGrid::CellText(int record, int column) {
    const BalanceAlertRecord* alert = alerts_.GetAt(record);
    if (!alert) return CeString();
    if (column == 0) {
        // The stored id is mapped to an object id before the lookup; a row whose account is 0 (not
        // yet picked) shows an empty cell.
        if (alert->accountId == kAllAccountsId) return LoadLocalizedString(kTextAllAccountsName);
        const AccountRecord* account = g_DataManager.accounts.FindById(g_DataManager.accounts.FindIdByStoredId(alert->accountId));
        return account && alert->accountId != 0 ? account->name : CeString();
    }
    if (column == 2) {
        const CurrencyRecord* currency = g_DataManager.currencies.FindByStoredId(alert->currencyId);
        return currency ? currency->code : CeString();
    }
    // Every column other than 0 and 2 falls through to the limit's amount text.
    return AmountText(alert->limit);
}

namespace {

// The stored id of the account chosen in the account picker, which offers the all-accounts
// entry (kAllAccountsId); 0 when the picker ended without a choice or the account is gone.
DWORD PickAccount(CeElement* arrow, CeElement* text) {
    // When the screen manager has no account picker of this type, nothing is chosen.
    auto* picker = dynamic_cast<AccountPickerPopup*>(g_AppContext.GetScreenManager().GetScreen(kAccountPickerScreen));
    if (!picker) return 0;
    picker->SetIncludeAllAccounts(true);
    // A negative result means the picker ended without a choice.
    if (RunPicker(*picker, arrow, text) < 0) return 0;
    const DWORD chosen = picker->GetSelectedAccount();
    if (chosen == kAllAccountsId) return kAllAccountsId;
    const AccountRecord* account = g_DataManager.accounts.FindById(chosen);
    return account ? account->storedId : 0;
}

}  // namespace

void BalanceAlertGrid::Pick(int record, int column, CeElement* arrow, CeElement* text) {
    if (column == 1) {
        PickAccountFor(record, arrow, text);
        return;
    }
    if (column != 3) return;
    const DWORD chosen = PickCurrency(arrow, text);
    if (!chosen) return;
    // A record equal to the count is the new-alert row past the last; a currency picked there adds
    // a row with only that currency, sorted after the rest (with 3 rows, sortKey 4).
    if (record == alerts_.GetCount()) {
        scratch_.Reset();
        scratch_.currencyId = chosen;
        scratch_.sortKey = static_cast<DWORD>(alerts_.GetCount() + 1);
        alerts_.Add(scratch_);
        SelectLastRecord();
        return;
    }
    alerts_.GetAt(record)->currencyId = chosen;
    Layout(true);
}

void BalanceAlertGrid::PickAccountFor(int record, CeElement* arrow, CeElement* text) {
    const DWORD chosen = PickAccount(arrow, text);
    if (!chosen) return;
    if (record == alerts_.GetCount()) {
        // A new row; refused, without a message, when another row has the account.
        scratch_.Reset();
        scratch_.accountId = chosen;
        scratch_.sortKey = static_cast<DWORD>(alerts_.GetCount() + 1);
        // Layout runs even when Add refuses the row, so the cell shows the table as it is.
        if (alerts_.Add(scratch_)) SelectLastRecord();
        Layout(true);
        return;
    }
    // The row's own account counts as taken: choosing it again changes nothing.
    if (alerts_.IsAccountFree(chosen)) alerts_.GetAt(record)->accountId = chosen;
    Layout(true);
}

void BalanceAlertGrid::SetAmount(int record, int, double value) {
    // A limit typed on the new-alert row adds a row with only the limit and selects it through
    // selectedRecord, without a layout.
    if (record == alerts_.GetCount()) {
        scratch_.Reset();
        scratch_.limit = value;
        alerts_.Add(scratch_);
        selectedRecord = alerts_.GetCount() - 1;
        return;
    }
    if (BalanceAlertRecord* alert = alerts_.GetAt(record)) alert->limit = value;
}

void BalanceAlertGrid::DropAlertsOfGoneAccounts() {
    // The loop walks backwards so that RemoveAt does not shift rows still to be visited.
    for (int i = alerts_.GetCount() - 1; i >= 0; --i) {
        const DWORD account = alerts_.GetAt(i)->accountId;
        // Rows with no account yet (0) stay, so a row still being filled in is not lost.
        if (account != 0 && !AccountExists(account)) alerts_.RemoveAt(i);
    }
}

void BalanceAlertGrid::OnRowsChanged() {
    // Without a main frame there are no buttons to update.
    if (!g_MainFrame) return;
    const bool rows = alerts_.GetCount() > 0;
    g_MainFrame->ShowDeleteButton(rows);
    g_MainFrame->ShowDeleteAllButton(rows);
}

bool BalanceAlertGrid::IsComplete() {
    if (alerts_.HasIncompleteRows()) return false;
    if (alerts_.GetCount() == 1 && alerts_.GetAt(0)->accountId == 0) return true;
    for (int i = 0; i < alerts_.GetCount(); ++i) {
        const BalanceAlertRecord* alert = alerts_.GetAt(i);
        // A row with account 0 fails here unless it is the lone row accepted above.
        if (!AccountExists(alert->accountId) || !g_DataManager.currencies.FindByStoredId(alert->currencyId)) return false;
    }
    return true;
}

bool BalanceAlertGrid::SaveAlerts() {
    // Ending the edits first puts the text still being typed into the copy before the check.
    EndEditsByProgram();
    if (!IsComplete()) {
        ShowLocalizedMessage(kTextFillAllBalanceAlert, kTextProductName, MB_ICONEXCLAMATION);
        return false;
    }
    if (!g_DataManager.ReplaceBalanceAlerts(alerts_)) {
        // The message is built from the system's last error, with the not-saved text.
        ShowLocalizedMessage(WriteFailureText(GetLastError(), kTextNotSaved), kTextProductName, MB_ICONEXCLAMATION);
        return false;
    }
    return true;
}

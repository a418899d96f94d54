// BalanceAlertGrid: the list of the balance alerts screen: one row per alert with its account,
// the currency of its limit and the limit below which the alert fires, edited in place on a
// working copy of the data manager's alerts. An account may have one alert; the all-accounts
// alert (account -1) watches the sum of every account. The alert of a gone account leaves the
// copy; a row whose currency is gone shows an empty cell and counts as incomplete.
#pragma once

#include "screens/lists/WorkingCopyGrid.h"

#include <data/BalanceAlertTable.h>

class BalanceAlertGrid : public WorkingCopyGrid {
public:
    BalanceAlertGrid();

    // The working copy := the data manager's alerts (one per account), without those of
    // accounts that no longer exist.
    void LoadAlerts();
    // Refuses an incomplete row with 33419 and writes nothing; otherwise stores the copy in
    // place of the stored alerts (their notifications taken down, the alerts checked again). A
    // failed write is reported and leaves the stored alerts as they were. False after a
    // message.
    bool SaveAlerts();
    // The alerts of accounts that no longer exist (one deleted while the screen was open, or
    // stored before an account's delete took its alert along) leave the working copy; the rest
    // stays as edited.
    void DropAlertsOfGoneAccounts();

    int RecordCount() const override { return alerts_.GetCount(); }
    BalanceAlertTable& Alerts() { return alerts_; }

protected:
    UINT HeaderText(int column) const override;
    CeString CellText(int record, int column) override;
    void Pick(int record, int column, CeElement* arrow, CeElement* text) override;
    void SetAmount(int record, int column, double value) override;
    const wchar_t* AmountFormat() const override { return L"%0.2f"; }
    void RemoveRecord(int record) override { alerts_.RemoveAt(record); }
    void RemoveRecords() override { alerts_.Clear(); }
    // Delete and Delete All are offered while the copy has a row.
    void OnRowsChanged() override;

private:
    // Whether a row names an account and a currency that exist (the single untouched row of an
    // otherwise empty copy counts as complete).
    bool IsComplete();
    // The account column: the account picker's choice goes into the row (a new row on the
    // new-alert row), unless another row has that account already.
    void PickAccountFor(int record, CeElement* arrow, CeElement* text);

    BalanceAlertTable alerts_;
    BalanceAlertRecord scratch_;
};

// OldDataImportForm: the pane of the old-data import screen: the wallet and the currency every
// imported record is given (chosen with the wallet and currency pickers), and the check boxes
// "Perform import" and "Delete old data". Save imports the earlier version's data (after a
// question when there is current data it would replace), or only deletes the old databases.
#pragma once

#include "screens/reports/SettingsRows.h"

#include <framework/CeCompositeElement.h>
#include <framework/CeTextStyle.h>
#include <platform/propdb.h>
#include <platform/types.h>

class OldDataImportForm : public CeCompositeElement {
public:
    enum Child : int {
        kIntro = 0, kWalletLabel = 1, kWalletField = 2, kCurrencyLabel = 3, kCurrencyField = 4, kPerformLabel = 5,
        kPerformBox = 6, kDeleteLabel = 7, kDeleteBox = 8, kWalletArrow = 10, kCurrencyArrow = 11, kChildCount = 12
    };

    OldDataImportForm();
    ~OldDataImportForm() override;

    // The form's layout: with `create` set, the children anew; then every row placed and
    // labelled.
    void Layout(bool create) override;
    // The wallet (currency) at that index of its table, without the all-wallets entry; none
    // found: only the field is emptied.
    void SetWallet(int index);
    void SetCurrency(int index);
    void TogglePerformImport();
    void ToggleDeleteOldData();
    // A fresh showing: every choice cleared, so what the form shows is what Save uses.
    void Refresh();
    // Imports or deletes as the check boxes say and goes back; false, the screen kept, when a
    // choice is missing, the user declined to replace the current data, or nothing was found
    // to import.
    bool Save();

    DWORD performImport = 0;
    DWORD deleteOldData = 0;
    DWORD walletId = 0;
    DWORD currencyId = 0;
    CEOID walletObjectId = 0;
    CEOID currencyObjectId = 0;

private:
    void ShowCheck(int child, DWORD on, LONG size);

    CeTextStyle formStyle_;
    SettingsRowStyles rows_;
    CeTextStyle introStyle_;
    CeTextStyle checkStyle_;
};

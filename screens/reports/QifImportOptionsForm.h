// QifImportOptionsForm: the "QIF options" pane under the import list: the two QIF formats
// ("QIFDate", "QIFNumFormat", stored as soon as they are chosen) and the wallet and currency
// that accepted rows receive (kept in the display state for the run).
#pragma once

#include "screens/reports/SettingsRows.h"

#include <framework/CeCompositeElement.h>
#include <framework/CeTextStyle.h>
#include <platform/types.h>

class CurrencyRecord;
class WalletRecord;

class QifImportOptionsForm : public CeCompositeElement {
public:
    // The children by index; the screen's taps use them. Child 8 is not used.
    enum Child : int {
        kDateLabel = 0, kDateValue = 1, kCurrencyLabel = 2, kCurrencyValue = 3, kWalletLabel = 4, kWalletValue = 5,
        kNumberLabel = 6, kNumberValue = 7, kDateArrow = 9, kCurrencyArrow = 10, kWalletArrow = 11, kNumberArrow = 12
    };

    QifImportOptionsForm();
    ~QifImportOptionsForm() override;

    // With `rebuild` set, thirteen fresh children; then the labels set and the rows placed
    // (the currency beside the wallet when the work area is wider than high).
    void BuildChildren(int count, bool rebuild);
    // The wallet and currency of the display state, the formats of the settings ("QIFNumFormat"
    // 2 and "QIFDate" 1 when missing).
    void LoadSettings();
    void SetDateFormat(int n);
    void SetNumberFormat(int n);
    // A row of the currency picker, or of the wallet picker without its all-wallets entry; the
    // choice is kept in the display state. A row that has no record empties the value.
    void SetCurrencyByIndex(int index);
    void SetWalletByIndex(int index);
    // The same by object id, the display state left as it is.
    void SetCurrencyById(DWORD objectId);
    void SetWalletById(DWORD objectId);
    // Writes the two settings as the values show them.
    void StoreFormats();

    int dateFormat = 0;
    int numberFormat = 0;
    DWORD currencyStoredId = 0;
    DWORD walletStoredId = 0;
    DWORD currencyObjectId = 0;
    DWORD walletObjectId = 0;

private:
    void ShowCurrency(const CurrencyRecord* record);
    void ShowWallet(const WalletRecord* record);

    CeTextStyle formStyle_;
    SettingsRowStyles rows_;
};

/*
 * Lays out the options pane's thirteen children and keeps its four choices: the date and number
 * formats as plain rows, and the wallet and currency as short values with their arrows. A wallet
 * or currency choice keeps both the record's stored id and its object id, which the import screen
 * passes to the engine when rows are accepted. The picker path (ByIndex) also saves the object id
 * in the display state, while the ById path only shows the record. LoadSettings restores all four
 * when the screen activates; StoreFormats writes the formats as their value children show them.
 */
#include "screens/reports/QifImportOptionsForm.h"

#include <context/DisplayState.h>

#include <context/StringIds.h>
#include <data/DataManager.h>

QifImportOptionsForm::QifImportOptionsForm() {
    formStyle_ = MakeOptionsFormStyle();
    style = &formStyle_;
}

QifImportOptionsForm::~QifImportOptionsForm() = default;

void QifImportOptionsForm::BuildChildren(int, bool rebuild) {
    // Thirteen children cover indices 0 to 12 of Child; a first build, with fewer children,
    // creates them too.
    if (rebuild || GetChildCount() < 13) SetChildCount(13, true);
    const LONG s = g_DisplayState.displayScale;
    const LONG L = textRect.left;
    const LONG W = g_WorkAreaWidth;
    const LONG top = textRect.top + 4 * s;
    PlaceSettingsRow(*this, rows_, kDateLabel, kDateValue, kDateArrow, kTextQifDateFormat, top);
    PlaceSettingsRow(*this, rows_, kNumberLabel, kNumberValue, kNumberArrow, kTextQifNumFormat, top + 17 * s);

    // The wallet value is 50 units wide, its arrow over its last 4 units.
    const LONG walletTop = top + 34 * s;
    PlaceSettingsRow(*this, rows_, kWalletLabel, kWalletValue, kWalletArrow, kTextImportWallet, walletTop);
    // Worked example with s = 1 and left = L + 88, width 50: the value's bounds run from L + 92 to
    // L + 134 and its frame from L + 88 to L + 138, while the arrow runs from L + 134 to L + 150,
    // so it overlaps the frame's last 4 units.
    const auto narrow = [this, s](int value, int arrow, LONG left, LONG width, LONG rowTop) {
        CeElement* shown = GetChild(value);
        shown->bounds.Set(left + 4 * s, rowTop, left + width - 4 * s, rowTop + 16 * s);
        shown->frameRect.Set(left, rowTop, left + width, rowTop + 16 * s);
        shown->textRect.Set(left + 8 * s, rowTop + s, left + width - 8 * s, rowTop + 15 * s);
        CeElement* drop = GetChild(arrow);
        drop->bounds.Set(left + width - 4 * s, rowTop, left + width + 12 * s, rowTop + 16 * s);
        drop->frameRect = drop->bounds;
        drop->textRect = drop->bounds;
    };
    narrow(kWalletValue, kWalletArrow, L + 88 * s, 50 * s, walletTop);
    // This must follow the wallet's narrow call: the currency label starts at the wallet arrow's
    // right edge as that call set it.
    if (g_WorkAreaWidth > g_WorkAreaHeight) {
        const LONG labelLeft = GetChild(kWalletArrow)->bounds.right;
        // The row is placed first; the Set calls after it then override the label and value
        // positions it gave.
        PlaceSettingsRow(*this, rows_, kCurrencyLabel, kCurrencyValue, kCurrencyArrow, kTextImportCurrency, walletTop);
        GetChild(kCurrencyLabel)->bounds.Set(labelLeft, walletTop, labelLeft + 54 * s, walletTop + 16 * s);
        GetChild(kCurrencyLabel)->textRect = GetChild(kCurrencyLabel)->bounds;
        narrow(kCurrencyValue, kCurrencyArrow, labelLeft + 54 * s, W - 232 * s, walletTop);
    } else {
        const LONG currencyTop = walletTop + 17 * s;
        PlaceSettingsRow(*this, rows_, kCurrencyLabel, kCurrencyValue, kCurrencyArrow, kTextImportCurrency, currencyTop);
        narrow(kCurrencyValue, kCurrencyArrow, L + 88 * s, 50 * s, currencyTop);
    }
    // Index 8 belongs to no Child entry and is kept hidden so it draws nothing.
    GetChild(8)->visible = 0;
}

void QifImportOptionsForm::LoadSettings() {
    // Each lookup fills the stored and object ids only when the record is found.
    SetCurrencyById(g_DisplayState.GetQifImportCurrencyId());
    SetWalletById(g_DisplayState.GetQifImportWalletId());
    const QifFormatChoice stored = ReadQifFormatChoice();
    SetNumberFormat(stored.numberForm);
    SetDateFormat(stored.dateOrder);
    // A wallet or currency deleted since it was chosen shows no longer.
    if (walletStoredId != 0) ShowWallet(g_DataManager.wallets.FindByStoredId(walletStoredId));
    if (currencyStoredId != 0) ShowCurrency(g_DataManager.currencies.FindByStoredId(currencyStoredId));
}

// dateFormat is what ChooseFormat compares a new menu choice against to decide whether anything
// changes.
void QifImportOptionsForm::SetDateFormat(int n) {
    ShowQifDateOrder(*GetChild(kDateValue), n);
    dateFormat = n;
}

void QifImportOptionsForm::SetNumberFormat(int n) {
    ShowQifNumberForm(*GetChild(kNumberValue), n);
    numberFormat = n;
}

void QifImportOptionsForm::ShowCurrency(const CurrencyRecord* record) {
    CeElement* value = GetChild(kCurrencyValue);
    value->text = record ? CeString(record->code) : CeString();
    value->Invalidate(false);
}

void QifImportOptionsForm::ShowWallet(const WalletRecord* record) {
    CeElement* value = GetChild(kWalletValue);
    value->text = record ? CeString(record->name) : CeString();
    value->Invalidate(false);
}

// Object id 0 skips the lookup. When no record is found, the ids from the earlier choice stay as
// they were, but the shown value is emptied.
void QifImportOptionsForm::SetCurrencyById(DWORD objectId) {
    const CurrencyRecord* record = objectId ? g_DataManager.currencies.FindById(objectId) : nullptr;
    if (record) {
        currencyStoredId = record->storedId;
        currencyObjectId = record->objectId;
    }
    ShowCurrency(record);
}

void QifImportOptionsForm::SetCurrencyByIndex(int index) {
    const CurrencyRecord* record = g_DataManager.currencies.GetAt(index);
    if (record) {
        currencyStoredId = record->storedId;
        currencyObjectId = record->objectId;
        g_DisplayState.SetQifImportCurrencyId(record->objectId);
    }
    ShowCurrency(record);
}

void QifImportOptionsForm::SetWalletById(DWORD objectId) {
    const WalletRecord* record = objectId ? g_DataManager.wallets.FindById(objectId) : nullptr;
    if (record) {
        walletStoredId = record->storedId;
        walletObjectId = record->objectId;
    }
    ShowWallet(record);
}

void QifImportOptionsForm::SetWalletByIndex(int index) {
    const WalletRecord* record = g_DataManager.wallets.GetAt(index, false);
    if (record) {
        walletStoredId = record->storedId;
        walletObjectId = record->objectId;
        // Saved here so that the next LoadSettings, on a later activation, restores this wallet.
        g_DisplayState.SetQifImportWalletId(record->objectId);
    }
    ShowWallet(record);
}

// The settings come from the value children's shown text, not from dateFormat or numberFormat, so
// a Set call must run first.
void QifImportOptionsForm::StoreFormats() {
    StoreQifFormatChoice(*GetChild(kDateValue), *GetChild(kNumberValue));
}

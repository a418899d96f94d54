// TransferForm: the form of the transfer entry screen. It holds one transfer record and shows
// Payee, From with its wallet and currency, To with its wallet and currency, Date, Amount with
// the rate between the two currencies, Status and Ref, with drop arrows beside the picked
// fields. The setters keep the record and the texts in step; ValidateAndSave checks and stores
// the transfer, whose partner side the data manager writes.
#pragma once

#include "screens/accounts/EntryFormParts.h"

#include <data/CurrencyTable.h>
#include <data/PayeeTable.h>
#include <data/TransactionList.h>
#include <data/WalletTable.h>

#include <framework/CeCompositeElement.h>

#include <foundation/CeString.h>

#include <platform/types.h>

// The children of the form, by index.
enum TransferFormChild : int {
    kTransferFromLabel = 0,
    kTransferFrom,
    kTransferFromCurrencyLabel,
    kTransferFromCurrency,
    kTransferFromWalletLabel,
    kTransferFromWallet,
    kTransferToCurrencyLabel,
    kTransferToCurrency,
    kTransferToWalletLabel,
    kTransferToWallet,
    kTransferToLabel,
    kTransferTo,
    kTransferPayeeLabel,
    kTransferPayee,
    kTransferDateLabel,
    kTransferDate,
    kTransferAmountLabel,
    kTransferAmount,
    kTransferRateLabel,
    kTransferRate,
    kTransferRefLabel,
    kTransferRef,
    kTransferStatusLabel,
    kTransferStatus,
    kTransferSpare,
    kTransferFromArrow,
    kTransferFromCurrencyArrow,
    kTransferFromWalletArrow,
    kTransferToCurrencyArrow,
    kTransferToWalletArrow,
    kTransferToArrow,
    kTransferPayeeArrow,
    kTransferStatusArrow,
    kTransferRefArrow,
    kTransferChildCount
};

class TransferForm : public CeCompositeElement {
public:
    // The styles; the record reset (pending); no accounts.
    TransferForm();
    ~TransferForm() override;

    // With `create`, the 34 children made anew; always placed for the work area's orientation
    // within the text rectangle, with their labels, styles and pictures.
    void SetChildCount(int ignored, bool create = true) override;
    // Loads the record's own transfer again and invalidates the form.
    void Layout(bool value = false) override;

    // Loads the transfer with that object id (either side opens with the same From and To), or
    // starts a new one dated now with the Ref "Transfer".
    void Load(CEOID objectId);

    // The all-accounts id counts as no account.
    void SetFromAccount(CEOID accountObjectId, bool takeDefaults, bool redraw);
    void SetToAccount(CEOID accountObjectId, bool takeDefaults, bool redraw);
    void SetPayee(CEOID payeeObjectId, bool redraw);
    void SetDate(DWORD hours, bool redraw);
    // Shows the amount, without its sign when From and To are two accounts.
    void SetAmount(double value, bool redraw);
    void SetRate(double value, bool redraw);
    // The rate between the from and the to currency from the exchange-rate table.
    void UpdateRate(bool ignored = false);
    void SetRefText(const CeString& text, bool redraw);
    void SetStatus(WORD state, bool redraw);
    void SetRefType(UINT commandId, bool redraw);
    void SetFromCurrencyByIndex(int index);
    void SetToCurrencyByIndex(int index);
    void SetFromWalletByIndex(int index);
    void SetToWalletByIndex(int index);
    void SetFromCurrency(CEOID currencyObjectId);
    void SetToCurrency(CEOID currencyObjectId);
    void SetFromWallet(CEOID walletObjectId);
    void SetToWallet(CEOID walletObjectId);
    void SetFromCurrencyFromAccount(CEOID accountObjectId);
    void SetToCurrencyFromAccount(CEOID accountObjectId);
    void SetFromWalletFromAccount(CEOID accountObjectId);
    void SetToWalletFromAccount(CEOID accountObjectId);
    void SetTemplateMode(LONG flag) { templateFlag_ = flag; }
    // The menus whose check marks follow the Status and the Ref type; none until named.
    void SetPopupMenus(HMENU statusMenu, HMENU refMenu);

    // Checks the transfer and stores it with its payee and recurrence, and the due recurring
    // transactions, in one commit; true when it was stored. Every check, both accounts
    // included, runs before anything is written; a save that cannot be stored says so and
    // leaves the stored data as it was and the transfer as it was typed. A stored side without
    // its other side is stored again alone, on its side (giving or receiving) of the two accounts.
    // The split rows a stored side has (an import brings them) are stored again on the side of
    // the same sense; a new amount they do not add up to is refused, as no page here edits them.
    // A rate at or below 0 is refused; a transfer within one currency is stored at the rate 1,
    // so that what leaves the one account arrives whole in the other.
    bool ValidateAndSave();

    CEOID GetFromAccount() const { return fromAccount_; }
    CEOID GetToAccount() const { return toAccount_; }
    const CeString& ChildText(int child) const;
    void SetChildText(int child, const CeString& text);

    TransactionRecord record;

private:
    void Redraw(int child, bool redraw);
    // One side's account: id, stored id and name into the value child.
    void SetSideAccount(CEOID accountObjectId, CEOID& account, DWORD& storedId, int child);
    // One side's currency or wallet into the record and the value child.
    void TakeCurrency(const CurrencyRecord* currency, bool fromSide);
    void TakeWallet(const WalletRecord* wallet, bool fromSide);
    // The checks of ValidateAndSave, in their order; false after a message.
    bool CheckTransfer(double& amount, double& rate);

    LONG templateFlag_ = 0;
    CEOID toAccount_ = 0;
    CEOID fromAccount_ = 0;
    DWORD toAccountId_ = 0;
    DWORD fromAccountId_ = 0;
    PayeeRecord payeeScratch_;
    HMENU statusMenu_ = nullptr;
    HMENU refMenu_ = nullptr;
    EntryFormStyles styles_;
};

// TransactionForm: the form of the income and expense entry screen. It holds one transaction
// record, shows its fields as label and value children (Payee, Account, Category, Wallet,
// Currency, Date, Amount and its rate, Status, Ref) with a drop arrow beside the picked ones,
// loads a stored transaction or prepares a new one, and has one setter per field that changes
// the record and the field's text together. The screen routes taps to pickers and the in-place
// editor and calls the setters; ValidateAndSave checks and stores the entry.
#pragma once

#include "screens/accounts/EntryFormParts.h"

#include <data/PayeeTable.h>
#include <data/TransactionList.h>

#include <framework/CeCompositeElement.h>

#include <foundation/CeString.h>

#include <platform/types.h>

// The children of the form, by index.
enum TransactionFormChild : int {
    kFormAccountLabel = 0,
    kFormAccount,
    kFormCategoryLabel,
    kFormCategory,
    kFormPayeeLabel,
    kFormPayee,
    kFormDateLabel,
    kFormDate,
    kFormAmountLabel,
    kFormAmount,
    kFormRateLabel,
    kFormRate,
    kFormCurrencyLabel,
    kFormCurrency,
    kFormWalletLabel,
    kFormWallet,
    kFormRefLabel,
    kFormRef,
    kFormStatusLabel,
    kFormStatus,
    kFormSpare,
    kFormAccountButton,
    kFormCategoryButton,
    kFormPayeeButton,
    kFormStatusButton,
    kFormRefButton,
    kFormCurrencyButton,
    kFormWalletButton,
    kFormChildCount
};

// Entry kinds: the activation codes of the entry screen (bits of them).
inline constexpr LONG kEntryKindTemplate = 2;
inline constexpr LONG kEntryKindIncome = 4;
inline constexpr LONG kEntryKindExpense = 8;

// The side a stored income or expense is edited on: income for an amount above 0, else
// expense. The amount carries the sign of its kind; the rate only converts it (and one an
// earlier version stored below 0 does not turn the entry to the other side).
LONG EntryKindOf(const TransactionRecord& stored);

class TransactionForm : public CeCompositeElement {
public:
    // The styles built, the template flag -1, the entry reset (pending).
    TransactionForm();
    ~TransactionForm() override;

    // With `create`, the 28 children made anew; always laid out for the work area's orientation
    // within the text rectangle, with their labels, styles and pictures.
    void SetChildCount(int ignored, bool create = true) override;
    // Nothing but for 0: the modified mark cleared and the entry's own transaction loaded again.
    void Layout(bool value = false) override;

    // Loads the transaction with that object id from the data manager's list, with its memo,
    // split rows and recurrence into the shared entry state; an id the list does not hold
    // prepares a new entry dated now (the caller has reset the record and set the entry kind,
    // by whose sign a split entry's total is shown).
    void Load(CEOID objectId);

    // Setters: each changes the entry and the field's text; with `redraw` the child is
    // invalidated at once.
    void SetAccount(CEOID accountObjectId, bool takeCurrencyAndWallet, bool redraw);
    void SetCurrency(CEOID currencyObjectId, bool redraw);
    void SetCurrencyFromAccount(CEOID accountObjectId, bool redraw);
    void SetCurrencyByIndex(int index, bool redraw = true);
    // A wallet set by object id (or taken from the account) becomes the display state's current
    // wallet; one picked by position does not.
    void SetWallet(CEOID walletObjectId, bool redraw);
    void SetWalletFromAccount(CEOID accountObjectId, bool redraw);
    void SetWalletByIndex(int index, bool redraw = true);
    // While the entry has split rows the field says "-- split --" and the category stays.
    void SetCategory(CEOID categoryObjectId, bool redraw);
    void SetPayee(CEOID payeeObjectId, bool redraw);
    void SetDate(DWORD hours, bool redraw);
    void SetAmount(double value, bool redraw);
    void SetRate(double value, bool redraw);
    // The rate from the exchange-rate table between the entry's currency and its account's;
    // without an account only with `force` (then 1).
    void UpdateRate(bool force);
    void SetStatus(WORD state, bool redraw);
    // The Ref text of a reference type of the Ref menu (1 the account's next cheque number).
    void SetRefType(UINT commandId, bool redraw);
    void SetRefText(const CeString& text, bool redraw);
    // The kind of the entry loaded: the code of the activation that loaded it, with the side
    // (income 4 or expense 8) always named; handed to the category editor, and the sign a
    // split entry is stored with.
    void SetEntryKind(LONG code) { entryKind_ = code; }
    LONG GetEntryKind() const { return entryKind_; }
    // The sign a split entry and its rows are stored with: 1 for an income, -1 for an expense.
    // The user sees and enters them times this sign, so that an expense's rows are positive and
    // a refund within it negative.
    double EntrySign() const { return IsIncomeEntry() ? 1.0 : -1.0; }
    void SetTemplateMode(LONG flag) { templateFlag_ = flag; }
    // The menus whose check marks follow the Status and the Ref type (the screen manager's
    // popup menus 7 and 14); none until the screen names them.
    void SetPopupMenus(HMENU statusMenu, HMENU refMenu);

    // Checks the entry and stores it with its payee, recurrence and split rows, and the due
    // recurring transactions, in one commit; true when it was stored. Every check runs before
    // anything is written, so an entry refused with a message (or the question to create its
    // category) leaves the stored data as it was; so does a save that cannot be stored, which
    // says so and leaves the entry as it was typed. A rate at or below 0 is refused; an entry in
    // its account's own currency is stored at the rate 1.
    bool ValidateAndSave();

    // The text of a child ("" for none).
    const CeString& ChildText(int child) const;
    // The text of a child, as the in-place editor leaves it when the user types.
    void SetChildText(int child, const CeString& text);

    TransactionRecord entry;

private:
    // Invalidates the child when `redraw`.
    void Redraw(int child, bool redraw);
    bool IsIncomeEntry() const { return (entryKind_ & kEntryKindIncome) != 0; }
    // The checks of ValidateAndSave, in their order, up to the store; false after a message.
    bool CheckEntry(double& amount, double& rate);
    // Adds or replaces the transaction and its split rows; false when the data manager could not.
    bool StoreTransaction();

    PayeeRecord newPayee_;
    LONG templateFlag_ = -1;
    LONG entryKind_ = 0;
    HMENU statusMenu_ = nullptr;
    HMENU refMenu_ = nullptr;
    EntryFormStyles styles_;
};

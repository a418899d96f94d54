/*
 * Implements the transfer form: children laid out as label, value and arrow cells, together with
 * the TransactionRecord they mirror and the two side accounts kept in members. Load resets the
 * record and the shared entry state, then copies a stored transfer or seeds a new one. It then
 * pushes every field through the setters, which write the record and the child's text and redraw
 * on request. The two sides share SetSideAccount, TakeCurrency and TakeWallet. Taking an account's
 * defaults pulls in its currency and wallet, and the status and ref menus from SetPopupMenus keep
 * their check marks in step.
 */
#include "screens/accounts/TransferForm.h"

#include "screens/accounts/AmountText.h"
#include "screens/accounts/EntryState.h"

#include <app/AppContext.h>

#include <data/DataManager.h>

#include <context/DisplayState.h>
#include <context/LanguageTable.h>
#include <context/StringIds.h>

#include <foundation/CeDateTime.h>

#include <platform/dialog.h>

#include <cmath>
#include <iterator>

namespace {

// String ids of the labels, by child; 0 for the others.
constexpr UINT kLabelIds[kTransferChildCount] = {32987, 0, 33348, 0, 33349, 0, 33350, 0, 33351, 0, 32988, 0,
                                                 32986, 0, 32989, 0, 32991, 0, 33374, 0, 32992, 0, 32990};

// In portrait, each side's account, wallet and currency are stacked on rows 17 units apart, and
// the rate shares the amount row.
constexpr FormCell kPortraitCells[] = {
    {kTransferPayeeLabel, 0, 4, 56, 20},         {kTransferPayee, 60, 4, -32, 20},
    {kTransferPayeeArrow, -32, 4, -16, 20},      {kTransferFromLabel, 0, 21, 56, 37},
    {kTransferFrom, 60, 21, -32, 37},            {kTransferFromArrow, -32, 21, -16, 37},
    {kTransferFromWalletLabel, 0, 38, 56, 54},   {kTransferFromWallet, 60, 38, 102, 54},
    {kTransferFromWalletArrow, 102, 38, 118, 54}, {kTransferFromCurrencyLabel, 120, 38, 176, 54},
    {kTransferFromCurrency, 180, 38, 208, 54},   {kTransferFromCurrencyArrow, 208, 38, 224, 54},
    {kTransferToLabel, 0, 55, 56, 71},           {kTransferTo, 60, 55, -32, 71},
    {kTransferToArrow, -32, 55, -16, 71},        {kTransferToWalletLabel, 0, 72, 56, 88},
    {kTransferToWallet, 60, 72, 102, 88},        {kTransferToWalletArrow, 102, 72, 118, 88},
    {kTransferToCurrencyLabel, 120, 72, 176, 88}, {kTransferToCurrency, 180, 72, 208, 88},
    {kTransferToCurrencyArrow, 208, 72, 224, 88}, {kTransferDateLabel, 0, 89, 56, 105},
    {kTransferDate, 60, 89, 118, 105},           {kTransferAmountLabel, 0, 106, 56, 122},
    {kTransferAmount, 60, 106, 118, 122},        {kTransferRateLabel, 80, 106, 128, 122},
    {kTransferRate, 132, 106, 192, 122},         {kTransferStatusLabel, 0, 123, 56, 139},
    {kTransferStatus, 60, 123, -32, 139},        {kTransferStatusArrow, -32, 123, -16, 139},
    {kTransferRefLabel, 0, 140, 56, 156},        {kTransferRef, 60, 140, -32, 156},
    {kTransferRefArrow, -32, 140, -16, 156},
};
// In landscape, fields sit in two columns. SetChildCount picks this table when the work area is
// wider than tall.
constexpr FormCell kLandscapeCells[] = {
    {kTransferFromLabel, 0, 4, 56, 20},           {kTransferFrom, 60, 4, -192, 20},
    {kTransferFromArrow, -192, 4, -176, 20},      {kTransferPayeeLabel, 140, 4, 196, 20},
    {kTransferPayee, 200, 4, -30, 20},            {kTransferPayeeArrow, -30, 4, -14, 20},
    {kTransferFromWalletLabel, 0, 21, 56, 37},    {kTransferFromWallet, 60, 21, -192, 37},
    {kTransferFromWalletArrow, -192, 21, -176, 37}, {kTransferFromCurrencyLabel, 140, 21, 196, 37},
    {kTransferFromCurrency, 200, 21, -30, 37},    {kTransferFromCurrencyArrow, -30, 21, -14, 37},
    {kTransferToLabel, 0, 38, 56, 54},            {kTransferTo, 60, 38, -192, 54},
    {kTransferToArrow, -192, 38, -176, 54},       {kTransferToWalletLabel, 0, 55, 56, 71},
    {kTransferToWallet, 60, 55, -192, 71},        {kTransferToWalletArrow, -192, 55, -176, 71},
    {kTransferToCurrencyLabel, 140, 55, 196, 71}, {kTransferToCurrency, 200, 55, -30, 71},
    {kTransferToCurrencyArrow, -30, 55, -14, 71}, {kTransferDateLabel, 0, 72, 56, 88},
    {kTransferDate, 60, 72, -176, 88},            {kTransferAmountLabel, 140, 72, 196, 88},
    {kTransferAmount, 200, 72, -72, 88},          {kTransferRateLabel, 214, 72, 262, 88},
    {kTransferRate, 266, 72, 306, 88},            {kTransferStatusLabel, 0, 89, 56, 105},
    {kTransferStatus, 60, 89, -192, 105},         {kTransferStatusArrow, -192, 89, -176, 105},
    {kTransferRefLabel, 140, 89, 196, 105},       {kTransferRef, 200, 89, -30, 105},
    {kTransferRefArrow, -30, 89, -14, 105},
};

// The kind follows the index: every index after kTransferSpare is an arrow, and odd ones before it
// are values. The rest count as labels, kTransferSpare included, though SetChildCount hides that
// one.
bool IsArrow(int child) { return child > kTransferSpare; }
bool IsValue(int child) { return child < kTransferSpare && child % 2 == 1; }
FormCellKind KindOf(int child) {
    return IsArrow(child) ? FormCellKind::Arrow : IsValue(child) ? FormCellKind::Value : FormCellKind::Label;
}

// ChildText returns this by reference for a missing child, so it has to outlive every caller's
// use.
const CeString kNoText;

}  // namespace

// The form's style is its own style set, and the record starts reset before any Load.
TransferForm::TransferForm() {
    style = &styles_.own;
    record.Reset();
}

TransferForm::~TransferForm() = default;

// The count argument is ignored. With create, kTransferChildCount children are built; without it
// the existing children are only placed again for the current orientation. Too few children
// returns before anything is placed.
void TransferForm::SetChildCount(int, bool create) {
    if (create) CeCompositeElement::SetChildCount(kTransferChildCount, true);
    if (GetChildCount() < kTransferChildCount) return;
    if (g_WorkAreaWidth > g_WorkAreaHeight)
        PlaceFormCells(*this, kLandscapeCells, static_cast<int>(std::size(kLandscapeCells)), KindOf);
    else
        PlaceFormCells(*this, kPortraitCells, static_cast<int>(std::size(kPortraitCells)), KindOf);
    // Every arrow takes the same bitmap, chosen by resolution. Date, amount and rate use the
    // number style and other values the value style, and labels load their text from kLabelIds by
    // index.
    const UINT arrowId = DisplayState::IsVga() ? 168 : 157;
    for (int i = 0; i < kTransferChildCount; ++i) {
        CeElement* child = GetChild(i);
        if (i == kTransferSpare) {
            child->visible = 0;
        } else if (IsArrow(i)) {
            child->style = &styles_.arrow;
            child->bitmap = g_AppContext.GetImage(arrowId, CeFontSet::GetImageName(6));
        } else if (IsValue(i)) {
            const bool number = i == kTransferDate || i == kTransferAmount || i == kTransferRate;
            child->style = number ? &styles_.number : &styles_.value;
        } else {
            child->style = &styles_.label;
            child->text = LoadLocalizedString(kLabelIds[i]);
        }
    }
    // Typing in the payee child is capped at kMaxPayeeName.
    GetChild(kTransferPayee)->textLimit = kMaxPayeeName;
}

// The form is reloaded from the store under the record's current id, so anything typed but not
// saved is replaced.
void TransferForm::Layout(bool) {
    Load(record.objectId);
    Invalidate(false);
}

// Never null: a missing child yields the shared empty kNoText.
const CeString& TransferForm::ChildText(int child) const {
    const CeElement* element = GetChild(child);
    return element ? element->text : kNoText;
}

void TransferForm::SetChildText(int child, const CeString& text) {
    if (CeElement* element = GetChild(child)) element->text = text;
}

void TransferForm::Redraw(int child, bool redraw) {
    if (!redraw) return;
    if (CeElement* element = GetChild(child)) element->Invalidate(true);
}

// Kept for Load, SetStatus and SetRefType to check items in; the form does not create these menus.
void TransferForm::SetPopupMenus(HMENU statusMenu, HMENU refMenu) {
    statusMenu_ = statusMenu;
    refMenu_ = refMenu;
}

// The record is reset and the date, amount, ref and status texts are cleared before the lookup.
// ResetEntryState runs before the memo and recurrence globals are set from a stored record, so it
// cannot undo them.
void TransferForm::Load(CEOID objectId) {
    record.Reset();
    for (int child : {kTransferDate, kTransferAmount, kTransferRef, kTransferStatus}) SetChildText(child, CeString());
    const TransactionRecord* stored = g_DataManager.transactions.FindById(objectId);
    ResetEntryState();
    if (stored) {
        CopyTransactionRecord(record, *stored);
        g_MemoText = stored->memo;
        g_RecurrenceId = record.recurrenceId;
        // Period and mode are taken only when the recurrence id is nonzero and found; otherwise
        // they keep what ResetEntryState left.
        if (g_RecurrenceId != 0)
            if (const RecurrenceRecord* r = g_DataManager.recurrences.FindByRecurrenceId(g_RecurrenceId)) {
                g_RecurPeriod = r->period;
                g_RecurMode = r->mode;
            }
    } else {
        // A record that is not found, id 0 included, is dated now and its ref preset to the
        // localized transfer word.
        record.date = g_AppContext.DateToHours(CeDateTime::GetCurrentTime());
        record.number = LoadLocalizedString(kTextTransferWord);
    }
    // Currencies and wallets are first taken by stored id, which also fills their object ids and
    // texts.
    TakeCurrency(g_DataManager.currencies.FindByStoredId(record.currencyId), true);
    TakeCurrency(g_DataManager.currencies.FindByStoredId(record.transferCurrencyId), false);
    TakeWallet(g_DataManager.wallets.FindByStoredId(record.walletId), true);
    TakeWallet(g_DataManager.wallets.FindByStoredId(record.transferWalletId), false);
    SetDate(record.date, false);

    // Either side of a stored transfer opens with the same From and To: the giving side holds
    // the negative amount.
    const bool takeDefaults = record.objectId == 0;
    // Only a new transfer takes currencies and wallets from its accounts. For example, a side
    // storing -50 shows its own account as From. The other side stores 50 and shows its transfer
    // account, the same giving account, as From.
    const bool giving = record.amount < 0;
    SetFromAccount(giving ? record.accountObjectId : record.transferAccountObjectId, takeDefaults, false);
    SetToAccount(giving ? record.transferAccountObjectId : record.accountObjectId, takeDefaults, false);

    // A stored record checks the item for its ref text's type; a new one checks item 10.
    CheckOnlyMenuItem(refMenu_, stored ? RefTypeOfText(record.number) : 10, kRefMenuItems);
    SetAmount(record.amount, false);
    // A stored nonzero rate is kept; a zero rate is worked out from the two currencies.
    if (record.rate != 0)
        SetRate(record.rate, false);
    else
        UpdateRate();
    SetChildText(kTransferPayee, record.payee);
    SetRefText(record.number, false);
    SetStatus(record.state, false);
    // Taking by object id last redraws the four children. An id that finds nothing leaves what the
    // stored-id lookups set.
    SetFromWallet(record.walletObjectId);
    SetFromCurrency(record.currencyObjectId);
    SetToWallet(record.transferWalletObjectId);
    SetToCurrency(record.transferCurrencyObjectId);
}

// kAllAccountsId becomes 0, no account. The text is cleared first, so an unknown id shows blank
// while the member keeps that id. storedId is written only when the account is found.
void TransferForm::SetSideAccount(CEOID accountObjectId, CEOID& account, DWORD& storedId, int child) {
    account = accountObjectId == kAllAccountsId ? 0 : accountObjectId;
    SetChildText(child, CeString());
    if (account == 0) return;
    if (const AccountRecord* found = g_DataManager.accounts.FindById(account)) {
        storedId = found->storedId;
        SetChildText(child, CeString(found->name));
    }
}

// Defaults are taken only for a nonzero account that is found, and they overwrite the From
// currency and wallet.
void TransferForm::SetFromAccount(CEOID accountObjectId, bool takeDefaults, bool redraw) {
    SetSideAccount(accountObjectId, fromAccount_, fromAccountId_, kTransferFrom);
    if (takeDefaults && fromAccount_ != 0 && g_DataManager.accounts.FindById(fromAccount_)) {
        SetFromCurrencyFromAccount(fromAccount_);
        SetFromWalletFromAccount(fromAccount_);
    }
    Redraw(kTransferFrom, redraw);
}

void TransferForm::SetToAccount(CEOID accountObjectId, bool takeDefaults, bool redraw) {
    SetSideAccount(accountObjectId, toAccount_, toAccountId_, kTransferTo);
    if (takeDefaults && g_DataManager.accounts.FindById(toAccount_)) {
        SetToCurrencyFromAccount(toAccount_);
        SetToWalletFromAccount(toAccount_);
    }
    Redraw(kTransferTo, redraw);
}

void TransferForm::SetPayee(CEOID payeeObjectId, bool redraw) {
    record.payeeObjectId = payeeObjectId;
    SetChildText(kTransferPayee, CeString());
    if (const PayeeRecord* payee = g_DataManager.payees.FindById(payeeObjectId))
        SetChildText(kTransferPayee, CeString(payee->name));
    Redraw(kTransferPayee, redraw);
}

void TransferForm::SetDate(DWORD hours, bool redraw) {
    record.date = hours;
    SetChildText(kTransferDate, CeString(g_AppContext.FormatShortDate(hours)));
    Redraw(kTransferDate, redraw);
}

void TransferForm::SetAmount(double value, bool redraw) {
    // When the two sides differ the amount is shown unsigned, so -50 reads 50, and the style
    // follows that shown value. Only the text and style change here; record.amount stays as it is.
    const double shown = fromAccount_ != toAccount_ ? std::fabs(value) : value;
    SetChildText(kTransferAmount, AmountText(shown));
    GetChild(kTransferAmount)->style = styles_.BySign(shown);
    Redraw(kTransferAmount, redraw);
}

void TransferForm::SetRate(double value, bool redraw) {
    record.rate = value;
    // Formatted to four decimals and then passed through FormatAmount with 4; for example, 1.25
    // starts as "1.2500".
    SetChildText(kTransferRate, AppContext::FormatAmount(CeString().Format(L"%.4f", value), 4));
    GetChild(kTransferRate)->style = styles_.BySign(value);
    Redraw(kTransferRate, redraw);
}

// The factor runs from the From currency to the To currency by stored ids. SetRate picks a style
// by sign, and that style is then overridden with the positive one. The argument is ignored.
void TransferForm::UpdateRate(bool) {
    SetRate(g_DataManager.exchangeRates.GetFactor(record.currencyId, record.transferCurrencyId), true);
    GetChild(kTransferRate)->style = &styles_.positive;
}

void TransferForm::SetRefText(const CeString& text, bool redraw) {
    record.number = text;
    SetChildText(kTransferRef, text);
    Redraw(kTransferRef, redraw);
}

void TransferForm::SetStatus(WORD state, bool redraw) {
    record.state = state;
    // Cleared and Reconciled have their own texts, and any other state shows the third one. The
    // menu item checked is the state value itself.
    const UINT text = state == kStateCleared ? 32993 : state == kStateReconciled ? 32994 : 32995;
    SetChildText(kTransferStatus, LoadLocalizedString(text));
    CheckOnlyMenuItem(statusMenu_, state, kStatusMenuItems);
    Redraw(kTransferStatus, redraw);
}

void TransferForm::SetRefType(UINT commandId, bool redraw) {
    // Command 1 needs a From account for its next cheque number; without one the entry is refused
    // and neither text nor menu changes. Other commands use their ref type text, and an empty text
    // leaves the child as it was. Only the child's text changes here, not record.number.
    if (commandId == 1) {
        if (fromAccount_ == 0) {
            RefuseEntry(32967, MB_ICONEXCLAMATION);
            return;
        }
        SetChildText(kTransferRef, NextChequeNumber(fromAccount_));
    } else if (CeString text = RefTypeText(commandId); !text.IsEmpty()) {
        SetChildText(kTransferRef, text);
    }
    CheckOnlyMenuItem(refMenu_, commandId, kRefMenuItems);
    Redraw(kTransferRef, redraw);
}

// The side's text is cleared first. A null currency leaves it blank while the record keeps its old
// ids; a found one sets the side's stored id, object id and code.
void TransferForm::TakeCurrency(const CurrencyRecord* currency, bool fromSide) {
    const int child = fromSide ? kTransferFromCurrency : kTransferToCurrency;
    SetChildText(child, CeString());
    if (!currency) return;
    (fromSide ? record.currencyId : record.transferCurrencyId) = currency->storedId;
    (fromSide ? record.currencyObjectId : record.transferCurrencyObjectId) = currency->objectId;
    SetChildText(child, currency->code);
}

// Same rule as TakeCurrency, with the wallet shown by name.
void TransferForm::TakeWallet(const WalletRecord* wallet, bool fromSide) {
    const int child = fromSide ? kTransferFromWallet : kTransferToWallet;
    SetChildText(child, CeString());
    if (!wallet) return;
    (fromSide ? record.walletId : record.transferWalletId) = wallet->storedId;
    (fromSide ? record.walletObjectId : record.transferWalletObjectId) = wallet->objectId;
    SetChildText(child, wallet->name);
}

// The index comes from a picker result; a null from GetAt only blanks the text.
void TransferForm::SetFromCurrencyByIndex(int index) {
    TakeCurrency(g_DataManager.currencies.GetAt(index), true);
    Redraw(kTransferFromCurrency, true);
}

void TransferForm::SetToCurrencyByIndex(int index) {
    TakeCurrency(g_DataManager.currencies.GetAt(index), false);
    Redraw(kTransferToCurrency, true);
}

void TransferForm::SetFromWalletByIndex(int index) {
    TakeWallet(g_DataManager.wallets.GetAt(index, false), true);
    Redraw(kTransferFromWallet, true);
}

void TransferForm::SetToWalletByIndex(int index) {
    TakeWallet(g_DataManager.wallets.GetAt(index, false), false);
    Redraw(kTransferToWallet, true);
}

// An object id that finds nothing changes nothing, but the child is still redrawn.
void TransferForm::SetFromCurrency(CEOID currencyObjectId) {
    if (const CurrencyRecord* currency = g_DataManager.currencies.FindById(currencyObjectId)) TakeCurrency(currency, true);
    Redraw(kTransferFromCurrency, true);
}

void TransferForm::SetToCurrency(CEOID currencyObjectId) {
    if (const CurrencyRecord* currency = g_DataManager.currencies.FindById(currencyObjectId)) TakeCurrency(currency, false);
    Redraw(kTransferToCurrency, true);
}

void TransferForm::SetFromWallet(CEOID walletObjectId) {
    if (const WalletRecord* wallet = g_DataManager.wallets.FindById(walletObjectId)) TakeWallet(wallet, true);
    Redraw(kTransferFromWallet, true);
}

void TransferForm::SetToWallet(CEOID walletObjectId) {
    if (const WalletRecord* wallet = g_DataManager.wallets.FindById(walletObjectId)) TakeWallet(wallet, false);
    Redraw(kTransferToWallet, true);
}

// With no such account, or no currency matching its stored id, the side's currency text is left
// blank.
void TransferForm::SetFromCurrencyFromAccount(CEOID accountObjectId) {
    const AccountRecord* account = g_DataManager.accounts.FindById(accountObjectId);
    TakeCurrency(account ? g_DataManager.currencies.FindByStoredId(account->currencyId) : nullptr, true);
    Redraw(kTransferFromCurrency, true);
}

void TransferForm::SetToCurrencyFromAccount(CEOID accountObjectId) {
    const AccountRecord* account = g_DataManager.accounts.FindById(accountObjectId);
    TakeCurrency(account ? g_DataManager.currencies.FindByStoredId(account->currencyId) : nullptr, false);
    Redraw(kTransferToCurrency, true);
}

void TransferForm::SetFromWalletFromAccount(CEOID accountObjectId) {
    const AccountRecord* account = g_DataManager.accounts.FindById(accountObjectId);
    TakeWallet(account ? g_DataManager.wallets.FindByStoredId(account->walletId) : nullptr, true);
    Redraw(kTransferFromWallet, true);
}

void TransferForm::SetToWalletFromAccount(CEOID accountObjectId) {
    const AccountRecord* account = g_DataManager.accounts.FindById(accountObjectId);
    TakeWallet(account ? g_DataManager.wallets.FindByStoredId(account->walletId) : nullptr, false);
    Redraw(kTransferToWallet, true);
}

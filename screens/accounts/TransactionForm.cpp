/*
 * Edits one income or expense in a form made of label, value and arrow-button children.
 * SetChildCount creates the children, places them for the work area's orientation and gives them
 * styles and label texts. Load copies a stored transaction, or a fresh one dated now, into `entry`
 * and into the shared edit state (split tables, memo, recurrence), then runs the setters to fill
 * the fields. Each setter keeps one `entry` field and its child's text in step and redraws that
 * child only when asked.
 */
#include "screens/accounts/TransactionForm.h"

#include "screens/accounts/AmountText.h"
#include "screens/accounts/EntryFormParts.h"
#include "screens/accounts/EntryState.h"

#include <app/AppContext.h>

#include <data/DataManager.h>

#include <context/DisplayState.h>
#include <context/LanguageTable.h>
#include <context/StringIds.h>

#include <foundation/CeDateTime.h>

#include <platform/dialog.h>
#include <platform/menu.h>

#include <cmath>
#include <iterator>

namespace {

// String ids of the labels, by child; 0 for value and button children.
constexpr UINT kLabelIds[kFormChildCount] = {32949, 0, 32950, 0, 32948, 0, 32951, 0, 32953, 0, 33374, 0, 33348, 0,
                                             33349, 0, 32954, 0, 32952, 0};

// The picture of the drop arrows: image name 6 of the font set.
constexpr UINT kDropArrowId = 157;
// The VGA picture, chosen in SetChildCount whenever DisplayState::IsVga() holds.
constexpr UINT kDropArrowVgaId = 168;

// The layout: rows every orientation shares, then the upright and the landscape rows.
constexpr FormCell kCommonCells[] = {
    {kFormPayeeLabel, 0, 4, 56, 20},      {kFormPayee, 60, 4, -32, 20},      {kFormPayeeButton, -32, 4, -16, 20},
    {kFormAccountLabel, 0, 21, 56, 37},   {kFormAccount, 60, 21, -32, 37},   {kFormAccountButton, -32, 21, -16, 37},
    {kFormCategoryLabel, 0, 38, 56, 54},  {kFormCategory, 60, 38, -32, 54},  {kFormCategoryButton, -32, 38, -16, 54},
};
// Rows start 17 units apart and are 16 tall. Upright, the wallet shares a row with the currency
// and the amount with the rate, which gives eight rows down to 139.
constexpr FormCell kUprightCells[] = {
    {kFormWalletLabel, 0, 55, 56, 71},     {kFormWallet, 60, 55, 102, 71},     {kFormWalletButton, 102, 55, 118, 71},
    {kFormCurrencyLabel, 118, 55, 172, 71}, {kFormCurrency, 176, 55, 208, 71}, {kFormCurrencyButton, 208, 55, 224, 71},
    {kFormDateLabel, 0, 72, 56, 88},       {kFormDate, 60, 72, 118, 88},
    {kFormAmountLabel, 0, 89, 56, 105},    {kFormAmount, 60, 89, 118, 105},
    {kFormRateLabel, 81, 89, 129, 105},    {kFormRate, 133, 89, 193, 105},
    {kFormStatusLabel, 0, 106, 56, 122},   {kFormStatus, 60, 106, -32, 122},   {kFormStatusButton, -32, 106, -16, 122},
    {kFormRefLabel, 0, 123, 56, 139},      {kFormRef, 60, 123, -32, 139},      {kFormRefButton, 208, 123, 224, 139},
};
// Landscape packs the same cells into six rows, down to 105, by putting the amount and rate beside
// the date and the reference beside the status.
constexpr FormCell kLandscapeCells[] = {
    {kFormWalletLabel, 0, 55, 56, 71},      {kFormWallet, 60, 55, -192, 71},    {kFormWalletButton, -192, 55, -176, 71},
    {kFormCurrencyLabel, 142, 55, 196, 71}, {kFormCurrency, 200, 55, 288, 71}, {kFormCurrencyButton, 288, 55, 304, 71},
    {kFormDateLabel, 0, 72, 56, 88},        {kFormDate, 60, 72, -176, 88},
    {kFormAmountLabel, 140, 72, 196, 88},   {kFormAmount, 200, 72, 248, 88},
    {kFormRateLabel, 211, 72, 259, 88},     {kFormRate, 263, 72, 304, 88},
    {kFormStatusLabel, 0, 89, 56, 105},     {kFormStatus, 60, 89, -192, 105},   {kFormStatusButton, -192, 89, -176, 105},
    {kFormRefLabel, 140, 89, 196, 105},     {kFormRef, 200, 89, -32, 105},      {kFormRefButton, 288, 89, 304, 105},
};

// Below kFormSpare, children alternate between labels (even) and values (odd); children above it
// are arrow buttons. KindOf treats kFormSpare itself as a label, but SetChildCount hides it.
bool IsValueChild(int child) { return child < kFormSpare && child % 2 == 1; }
bool IsButtonChild(int child) { return child > kFormSpare; }
FormCellKind KindOf(int child) {
    return IsButtonChild(child) ? FormCellKind::Arrow : IsValueChild(child) ? FormCellKind::Value : FormCellKind::Label;
}

// ChildText returns this for a missing child, so the reference it gives stays valid.
const CeString kNoText;

}  // namespace

// Zero counts as an expense: 25.0 gives income, while 0.0 and -25.0 give expense.
LONG EntryKindOf(const TransactionRecord& stored) { return stored.amount > 0 ? kEntryKindIncome : kEntryKindExpense; }

TransactionForm::TransactionForm() {
    style = &styles_.own;
    entry.Reset();
}

TransactionForm::~TransactionForm() = default;

void TransactionForm::SetChildCount(int, bool create) {
    // With `create` the children are made anew, always kFormChildCount of them whatever count is
    // passed; without it the existing children are only placed and styled again.
    if (create) CeCompositeElement::SetChildCount(kFormChildCount, true);
    // Fewer children means none were created yet, and placing them would reach past the end.
    if (GetChildCount() < kFormChildCount) return;

    PlaceFormCells(*this, kCommonCells, std::size(kCommonCells), KindOf);
    // A square work area counts as upright. The common rows go first, then the orientation's rows
    // place the wallet, currency, date, amount, rate, status and reference.
    if (g_WorkAreaHeight >= g_WorkAreaWidth)
        PlaceFormCells(*this, kUprightCells, std::size(kUprightCells), KindOf);
    else
        PlaceFormCells(*this, kLandscapeCells, std::size(kLandscapeCells), KindOf);

    const UINT arrowId = DisplayState::IsVga() ? kDropArrowVgaId : kDropArrowId;
    for (int i = 0; i < kFormChildCount; ++i) {
        CeElement* child = GetChild(i);
        if (i == kFormSpare) {
            child->visible = 0;
        } else if (IsButtonChild(i)) {
            child->style = &styles_.arrow;
            child->bitmap = g_AppContext.GetImage(arrowId, CeFontSet::GetImageName(6));
        } else if (IsValueChild(i)) {
            // A value child keeps a style it already has unless the children were just made, so
            // the sign styles from SetAmount and SetRate survive a relayout.
            if (!child->style || create)
                child->style = (i == kFormDate || i == kFormAmount || i == kFormRate) ? &styles_.number : &styles_.value;
        } else {
            child->style = &styles_.label;
            child->text = LoadLocalizedString(kLabelIds[i]);
        }
    }
    GetChild(kFormPayee)->textLimit = kMaxPayeeName;
}

void TransactionForm::Layout(bool value) {
    // Layout(true) leaves the form as it is. Layout(false) reloads the entry from its stored
    // transaction, which discards edits, and repaints.
    if (value) return;
    modified = 0;
    Load(entry.objectId);
    Invalidate(false);
}

const CeString& TransactionForm::ChildText(int child) const {
    const CeElement* element = GetChild(child);
    return element ? element->text : kNoText;
}

void TransactionForm::SetChildText(int child, const CeString& text) {
    if (CeElement* element = GetChild(child)) element->text = text;
}

void TransactionForm::Redraw(int child, bool redraw) {
    // Every setter ends here; passing false lets a caller change several fields and repaint once.
    if (!redraw) return;
    if (CeElement* element = GetChild(child)) element->Invalidate(true);
}

void TransactionForm::SetPopupMenus(HMENU statusMenu, HMENU refMenu) {
    statusMenu_ = statusMenu;
    refMenu_ = refMenu;
}

void TransactionForm::Load(CEOID objectId) {
    for (int child : {kFormDate, kFormAmount, kFormRef, kFormStatus}) SetChildText(child, CeString());
    ResetEntryState();
    // editSplits is cleared, so an entry without stored splits starts with no rows.
    g_DataManager.editSplits.Clear();
    const TransactionRecord* stored = g_DataManager.transactions.FindById(objectId);
    modified = 0;
    if (stored) {
        CopyTransactionRecord(entry, *stored);
        g_MemoText = stored->memo;
        // The stored split rows go into both editSplits and g_SplitsToSave, so both tables start
        // from the same rows.
        g_DataManager.allSplits.CollectForTransaction(entry.storedId, g_DataManager.editSplits);
        g_DataManager.allSplits.CollectForTransaction(entry.storedId, g_SplitsToSave);
        // hasSplits holds the row count, and any nonzero count makes SetCategory and SetAmount
        // treat the entry as split.
        entry.hasSplits = static_cast<DWORD>(g_DataManager.editSplits.GetCount());
        g_RecurrenceId = entry.recurrenceId;
        // Mode and period are copied only when the recurrence is still found; otherwise
        // g_RecurMode and g_RecurPeriod are not touched here.
        if (g_RecurrenceId != 0)
            if (const RecurrenceRecord* r = g_DataManager.recurrences.FindByRecurrenceId(g_RecurrenceId)) {
                g_RecurMode = r->mode;
                g_RecurPeriod = r->period;
            }
    } else {
        // A transaction that is not found is a new one: it is marked modified and dated now, in
        // the hours DateToHours counts.
        modified = 1;
        entry.date = g_AppContext.DateToHours(CeDateTime::GetCurrentTime());
    }

    // Currency and wallet are found by stored id and their object ids refreshed; when either is
    // gone, its field is left empty.
    if (const CurrencyRecord* c = g_DataManager.currencies.FindByStoredId(entry.currencyId)) {
        entry.currencyObjectId = c->objectId;
        SetChildText(kFormCurrency, c->code);
    } else {
        SetChildText(kFormCurrency, CeString());
    }
    if (const WalletRecord* w = g_DataManager.wallets.FindByStoredId(entry.walletId)) {
        entry.walletObjectId = w->objectId;
        SetChildText(kFormWallet, w->name);
    } else {
        SetChildText(kFormWallet, CeString());
    }
    // Only a new entry (objectId 0) takes the account's currency and wallet; a stored entry keeps
    // its own.
    SetAccount(entry.accountObjectId, entry.objectId == 0, true);
    SetCategory(entry.categoryObjectId, false);
    SetDate(entry.date, false);
    // As it was entered: unsigned, and a split entry's total in the sense its rows are shown in.
    SetAmount(entry.hasSplits ? EntrySign() * entry.amount : std::fabs(entry.amount), false);
    // A stored nonzero rate is shown as it is. A zero rate calls UpdateRate(true), which falls
    // back to 1.0 when the account is not found.
    if (entry.rate != 0.0)
        SetRate(entry.rate, false);
    else
        UpdateRate(true);
    SetRefText(entry.number, false);
    // The wallet and currency are set again by object id; SetWallet also makes the entry's wallet
    // the current one in g_DisplayState.
    SetWallet(entry.walletObjectId, false);
    SetCurrency(entry.currencyObjectId, false);

    // A new entry checks reference type 0; a stored entry checks the type its reference text reads
    // as.
    CheckOnlyMenuItem(refMenu_, stored ? RefTypeOfText(entry.number) : 0, kRefMenuItems);

    SetChildText(kFormPayee, entry.payee);
    // The status comes last and checks its item in the status menu.
    SetStatus(entry.state, false);
}

void TransactionForm::SetAccount(CEOID accountObjectId, bool takeCurrencyAndWallet, bool redraw) {
    // The object id is kept even when no account has it. The stored id and the text then stay
    // blank, as they do for 0 and kAllAccountsId.
    entry.accountObjectId = accountObjectId;
    entry.accountId = 0;
    SetChildText(kFormAccount, CeString());
    if (accountObjectId != 0 && accountObjectId != kAllAccountsId) {
        if (const AccountRecord* account = g_DataManager.accounts.FindById(accountObjectId)) {
            entry.accountId = account->storedId;
            SetChildText(kFormAccount, CeString(account->name));
            if (takeCurrencyAndWallet) {
                SetCurrencyFromAccount(accountObjectId, true);
                SetWalletFromAccount(accountObjectId, true);
            }
        }
    }
    Redraw(kFormAccount, redraw);
}

void TransactionForm::SetCurrency(CEOID currencyObjectId, bool redraw) {
    // An unknown id changes nothing, not even the text.
    if (const CurrencyRecord* c = g_DataManager.currencies.FindById(currencyObjectId)) {
        entry.currencyId = c->storedId;
        entry.currencyObjectId = c->objectId;
        SetChildText(kFormCurrency, c->code);
    }
    Redraw(kFormCurrency, redraw);
}

void TransactionForm::SetCurrencyFromAccount(CEOID accountObjectId, bool redraw) {
    // The field is emptied first. If the account or its currency is gone, the field shows nothing
    // while entry's currency ids stay as they were.
    SetChildText(kFormCurrency, CeString());
    if (const AccountRecord* account = g_DataManager.accounts.FindById(accountObjectId))
        if (const CurrencyRecord* c = g_DataManager.currencies.FindByStoredId(account->currencyId))
            SetCurrency(c->objectId, false);
    Redraw(kFormCurrency, redraw);
}

void TransactionForm::SetCurrencyByIndex(int index, bool redraw) {
    // Unlike SetCurrency, an index with no currency empties the field; entry's ids are kept.
    if (const CurrencyRecord* c = g_DataManager.currencies.GetAt(index)) {
        entry.currencyId = c->storedId;
        entry.currencyObjectId = c->objectId;
        SetChildText(kFormCurrency, c->code);
    } else {
        SetChildText(kFormCurrency, CeString());
    }
    Redraw(kFormCurrency, redraw);
}

void TransactionForm::SetWallet(CEOID walletObjectId, bool redraw) {
    SetChildText(kFormWallet, CeString());
    if (const WalletRecord* w = g_DataManager.wallets.FindById(walletObjectId)) {
        // Finding the wallet also makes it the current wallet in g_DisplayState; SetWalletByIndex
        // does not do this.
        g_DisplayState.SetCurrentWalletId(w->objectId);
        entry.walletId = w->storedId;
        entry.walletObjectId = w->objectId;
        SetChildText(kFormWallet, w->name);
    }
    Redraw(kFormWallet, redraw);
}

void TransactionForm::SetWalletFromAccount(CEOID accountObjectId, bool redraw) {
    SetChildText(kFormWallet, CeString());
    if (const AccountRecord* account = g_DataManager.accounts.FindById(accountObjectId))
        if (const WalletRecord* w = g_DataManager.wallets.FindByStoredId(account->walletId))
            SetWallet(w->objectId, false);
    Redraw(kFormWallet, redraw);
}

void TransactionForm::SetWalletByIndex(int index, bool redraw) {
    if (const WalletRecord* w = g_DataManager.wallets.GetAt(index, false)) {
        entry.walletId = w->storedId;
        entry.walletObjectId = w->objectId;
        SetChildText(kFormWallet, w->name);
    } else {
        SetChildText(kFormWallet, CeString());
    }
    Redraw(kFormWallet, redraw);
}

void TransactionForm::SetCategory(CEOID categoryObjectId, bool redraw) {
    // A split entry shows the split text and leaves its category ids alone. Any other entry takes
    // the new category, with stored id 0 and no text when the category is not found.
    if (entry.hasSplits) {
        SetChildText(kFormCategory, LoadLocalizedString(kTextSplitCategory));
    } else {
        entry.categoryObjectId = categoryObjectId;
        entry.categoryId = 0;
        SetChildText(kFormCategory, CeString());
        if (const CategoryRecord* c = g_DataManager.categories.FindById(categoryObjectId)) {
            SetChildText(kFormCategory, CeString(c->leafName));
            entry.categoryId = c->storedId;
        }
    }
    Redraw(kFormCategory, redraw);
}

void TransactionForm::SetPayee(CEOID payeeObjectId, bool redraw) {
    // The object id is kept even when no payee has it; the field is then empty.
    entry.payeeObjectId = payeeObjectId;
    SetChildText(kFormPayee, CeString());
    if (const PayeeRecord* p = g_DataManager.payees.FindById(payeeObjectId)) SetChildText(kFormPayee, CeString(p->name));
    Redraw(kFormPayee, redraw);
}

void TransactionForm::SetDate(DWORD hours, bool redraw) {
    entry.date = hours;
    SetChildText(kFormDate, CeString(g_AppContext.FormatShortDate(hours)));
    Redraw(kFormDate, redraw);
}

void TransactionForm::SetAmount(double value, bool redraw) {
    entry.amount = value;
    // Two decimals in the locale's number form, which NormalizeAmountText reads back.
    SetChildText(kFormAmount, AmountText(value));
    // The style is picked by the value's sign on every call, so it changes when the sign does.
    if (CeElement* child = GetChild(kFormAmount)) child->style = styles_.BySign(value);
    Redraw(kFormAmount, redraw);
}

void TransactionForm::SetRate(double value, bool redraw) {
    entry.rate = value;
    // Four decimals: 1.25 becomes "1.2500" before FormatAmount puts it in the locale's form.
    SetChildText(kFormRate, AppContext::FormatAmount(CeString().Format(L"%.4f", value), 4));
    if (CeElement* child = GetChild(kFormRate)) child->style = styles_.BySign(value);
    Redraw(kFormRate, redraw);
}

void TransactionForm::UpdateRate(bool force) {
    // With the entry's account found, the rate is GetFactor from the entry's currency to the
    // account's. Without an account, `force` sets 1.0; otherwise the rate is left alone.
    double rate = 1.0;
    if (const AccountRecord* account = g_DataManager.accounts.FindById(entry.accountObjectId))
        rate = g_DataManager.exchangeRates.GetFactor(entry.currencyId, account->currencyId);
    else if (!force)
        return;
    entry.rate = rate;
    SetChildText(kFormRate, AppContext::FormatAmount(CeString().Format(L"%.4f", rate), 4));
    // Here the rate always gets the positive style and is always redrawn.
    if (CeElement* child = GetChild(kFormRate)) child->style = &styles_.positive;
    Redraw(kFormRate, true);
}

void TransactionForm::SetStatus(WORD state, bool redraw) {
    entry.state = state;
    // Any state other than cleared or reconciled shows the third text.
    const UINT text = state == kStateCleared ? 32956 : state == kStateReconciled ? 32957 : 32958;
    SetChildText(kFormStatus, LoadLocalizedString(text));
    CheckOnlyMenuItem(statusMenu_, state, kStatusMenuItems);
    Redraw(kFormStatus, redraw);
}

void TransactionForm::SetRefType(UINT commandId, bool redraw) {
    // Command 1 takes the account's next cheque number and needs an account. Without one, a
    // message shows and neither the field nor the menu changes.
    if (commandId == 1) {
        if (entry.accountObjectId == 0) {
            ShowLocalizedMessage(kTextEntrySelectAccount, kTextProductName, MB_ICONEXCLAMATION);
            return;
        }
        SetChildText(kFormRef, NextChequeNumber(entry.accountObjectId));
    } else if (CeString text = RefTypeText(commandId); !text.IsEmpty()) {
        SetChildText(kFormRef, text);
    }
    CheckOnlyMenuItem(refMenu_, commandId, kRefMenuItems);
    Redraw(kFormRef, redraw);
}

void TransactionForm::SetRefText(const CeString& text, bool redraw) {
    // Unlike SetRefType, this sets entry.number as well as the field.
    entry.number = text;
    SetChildText(kFormRef, text);
    Redraw(kFormRef, redraw);
}

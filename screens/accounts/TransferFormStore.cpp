// TransferForm::ValidateAndSave: the transfer entry turned into stored data.
#include "screens/accounts/AmountText.h"
#include "screens/accounts/EntryFormParts.h"
#include "screens/accounts/EntryState.h"
#include "screens/accounts/TransferForm.h"

#include <data/DataManager.h>

#include <context/DisplayState.h>

#include <framework/CeInPlaceEdit.h>

#include <platform/dialog.h>

#include <cmath>

namespace {

// An account a transfer can book on: a stored account, not none and not all accounts.
bool IsBookableAccount(CEOID objectId) {
    return objectId != 0 && objectId != kAllAccountsId && g_DataManager.accounts.FindById(objectId);
}

}  // namespace

bool TransferForm::CheckTransfer(double& amount, double& rate) {
    if (record.currencyId == 0) return RefuseEntry(33356, MB_ICONINFORMATION);
    if (record.walletId == 0) return RefuseEntry(33357, MB_ICONINFORMATION);
    if (record.transferCurrencyId == 0) return RefuseEntry(33358, MB_ICONINFORMATION);
    if (record.transferWalletId == 0) return RefuseEntry(33359, MB_ICONINFORMATION);
    if (!IsBookableAccount(fromAccount_)) return RefuseEntry(32996, MB_ICONEXCLAMATION);
    if (!IsBookableAccount(toAccount_)) return RefuseEntry(32997, MB_ICONEXCLAMATION);
    amount = 0;
    if (ReadTypedAmount(ChildText(kTransferAmount), amount) == AmountRead::Refused) return false;
    if (amount == 0) return RefuseEntry(32969, MB_ICONEXCLAMATION);
    rate = 0;
    if (ReadTypedAmount(ChildText(kTransferRate), rate) == AmountRead::Refused) return false;
    if (rate == 0) return RefuseEntry(33375, MB_ICONEXCLAMATION);
    return true;
}

bool TransferForm::ValidateAndSave() {
    // A field still being typed keeps its text.
    CeInPlaceEdit::EndSharedEdit();
    double amount = 0, rate = 0;
    if (!CheckTransfer(amount, rate)) return false;

    // Nothing is written before this point; from here on every write is a part of one commit.
    EntrySave save(record);
    StoreEntryPayee(ChildText(kTransferPayee), payeeScratch_, record);
    record.memo = g_MemoText;
    StoreEntryRecurrence(record);
    record.templateKind = static_cast<SHORT>(templateFlag_ > 0 ? 1 : 0);
    record.number = ChildText(kTransferRef);
    record.rate = rate;
    // The record lies on the receiving account for a positive amount, on the giving one for a
    // negative amount; the data manager writes the other side. A side stored without its other
    // side (as an import stores one whose file brought none) stays one record on the side it
    // was, giving or receiving, the amount's sign that side's: it is written alone.
    const TransactionRecord* stored = g_DataManager.transactions.FindById(record.objectId);
    const bool lone = stored && IsLoneTransferSide(*stored) && fromAccount_ != toAccount_;
    const bool receiving = lone ? stored->amount >= 0 : amount > 0;
    record.amount = lone ? (receiving ? std::fabs(amount) : -std::fabs(amount)) : amount;
    record.accountObjectId = receiving ? toAccount_ : fromAccount_;
    record.accountId = receiving ? toAccountId_ : fromAccountId_;
    record.transferAccountObjectId = receiving ? fromAccount_ : toAccount_;
    record.transferAccountId = receiving ? fromAccountId_ : toAccountId_;

    bool written;
    if (record.objectId != 0) {
        record.flags |= 8;
        written = g_DataManager.UpdateTransaction(record, true, true, true);
    } else {
        record.flags |= 32;
        written = g_DataManager.AddTransaction(record, true, true);
    }
    // A recurring transfer enters its due occurrences (both sides) and wakes the program for
    // the next one, as every other entry does.
    if (!save.Finish(written && g_DataManager.CreateDueRecurringTransactions())) return false;
    g_DisplayState.currentTransactionId = record.objectId;
    g_DataManager.ScheduleRecurrenceWakeup();
    return true;
}

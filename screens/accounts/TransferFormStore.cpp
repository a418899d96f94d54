// TransferForm::ValidateAndSave: the transfer entry turned into stored data.
#include "screens/accounts/AmountText.h"
#include "screens/accounts/EntryFormParts.h"
#include "screens/accounts/EntryState.h"
#include "screens/accounts/TransferForm.h"

#include <data/DataManager.h>

#include <context/DisplayState.h>
#include <context/StringIds.h>

#include <framework/CeInPlaceEdit.h>

#include <platform/dialog.h>

#include <cmath>

namespace {

// An account a transfer can book on: a stored account, not none and not all accounts.
bool IsBookableAccount(CEOID objectId) {
    return objectId != 0 && objectId != kAllAccountsId && g_DataManager.accounts.FindById(objectId);
}

// Amounts that are the same to the cent.
bool SameAmount(double a, double b) { return std::fabs(a - b) < 0.005; }

// The split rows of a stored transfer's sides, by the sense of each side: giving (the negative
// amount) or receiving. A transfer has no split page; its sides get rows only from an import,
// and a save writes them again, as they are, on the new side of the same sense, whichever
// account that side is on now.
class TransferSideRows {
public:
    // The rows of the stored side and of its other side; none for a new transfer.
    explicit TransferSideRows(const TransactionRecord* stored) {
        if (!stored) return;
        Take(*stored);
        if (stored->partnerObjectId)
            if (const TransactionRecord* partner = g_DataManager.transactions.FindById(stored->partnerObjectId))
                Take(*partner);
    }

    // Whether the rows still fit the transfer the save writes: the record of `amount`, and
    // with `pair` its other side of the opposite amount. Each side that has rows must be
    // written again, with its amount as it was or with one its rows add up to.
    bool Fit(double amount, bool pair) const {
        for (const bool giving : {false, true}) {
            const Side& side = sides_[giving];
            if (side.rows.GetCount() == 0) continue;
            if ((amount < 0) != giving && !pair) return false;
            const double now = (amount < 0) == giving ? amount : -amount;
            if (!SameAmount(now, side.amount) && !SameAmount(now, side.rows.SumAmounts())) return false;
        }
        return true;
    }

    // The number of rows the record of that amount carries.
    DWORD CountFor(double amount) const { return static_cast<DWORD>(sides_[amount < 0].rows.GetCount()); }

    // Stores the rows on the record just written and on its other side, when it has one; true
    // when every write went through.
    bool Store(const TransactionRecord& record) {
        return StoreOn(record.storedId, record.amount < 0) &&
               (record.partnerId == 0 || StoreOn(record.partnerId, record.amount >= 0));
    }

private:
    struct Side {
        double amount = 0;
        SplitTable rows;
    };

    void Take(const TransactionRecord& stored) {
        Side& side = sides_[stored.amount < 0];
        side.amount = stored.amount;
        if (stored.hasSplits) g_DataManager.allSplits.CollectForTransaction(stored.storedId, side.rows);
    }

    bool StoreOn(DWORD storedId, bool giving) {
        SplitTable& rows = sides_[giving].rows;
        if (rows.GetCount() == 0) return true;
        rows.SetTransactionId(storedId);
        return g_DataManager.ReplaceSplits(rows, true);
    }

    Side sides_[2];
};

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
    return ReadEntryRate(ChildText(kTransferRate), rate);
}

bool TransferForm::ValidateAndSave() {
    // A field still being typed keeps its text.
    CeInPlaceEdit::EndSharedEdit();
    double amount = 0, rate = 0;
    if (!CheckTransfer(amount, rate)) return false;

    // The record lies on the receiving account for a positive amount, on the giving one for a
    // negative amount; the data manager writes the other side. A side stored without its other
    // side (as an import stores one whose file brought none) stays one record on the side it
    // was, giving or receiving, the amount's sign that side's: it is written alone.
    const TransactionRecord* stored = g_DataManager.transactions.FindById(record.objectId);
    const bool lone = stored && IsLoneTransferSide(*stored) && fromAccount_ != toAccount_;
    const bool receiving = lone ? stored->amount >= 0 : amount > 0;
    const double sideAmount = lone ? (receiving ? std::fabs(amount) : -std::fabs(amount)) : amount;
    const bool pair = fromAccount_ != toAccount_ && !lone;
    TransferSideRows rows(stored);
    if (!rows.Fit(sideAmount, pair)) return RefuseEntry(kTextKeepSplitTransferAmount, MB_ICONEXCLAMATION);

    // Nothing is written before this point; from here on every write is a part of one commit.
    EntrySave save(record);
    StoreEntryPayee(ChildText(kTransferPayee), payeeScratch_, record);
    record.memo = g_MemoText;
    StoreEntryRecurrence(record);
    record.templateKind = static_cast<SHORT>(templateFlag_ > 0 ? 1 : 0);
    record.number = ChildText(kTransferRef);
    // What leaves an account arrives whole in another of its currency; between two currencies
    // the giving side falls by the amount and the receiving one gains it at the rate.
    record.rate = RateToStore(record.currencyId, record.transferCurrencyId, rate);
    record.amount = sideAmount;
    record.accountObjectId = receiving ? toAccount_ : fromAccount_;
    record.accountId = receiving ? toAccountId_ : fromAccountId_;
    record.transferAccountObjectId = receiving ? fromAccount_ : toAccount_;
    record.transferAccountId = receiving ? fromAccountId_ : toAccountId_;
    // The record is written with the count of the rows that follow it.
    record.hasSplits = rows.CountFor(record.amount);

    bool written;
    if (record.objectId != 0) {
        record.flags |= 8;
        written = g_DataManager.UpdateTransaction(record, true, true, true);
    } else {
        record.flags |= 32;
        written = g_DataManager.AddTransaction(record, true, true);
    }
    written = written && rows.Store(record);
    // A recurring transfer enters its due occurrences (both sides) and wakes the program for
    // the next one, as every other entry does.
    if (!save.Finish(written && g_DataManager.CreateDueRecurringTransactions())) return false;
    g_DisplayState.currentTransactionId = record.objectId;
    g_DataManager.ScheduleRecurrenceWakeup();
    return true;
}

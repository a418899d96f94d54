// TransactionForm::ValidateAndSave: the income and expense entry turned into stored data.
#include "screens/accounts/EntryState.h"
#include "screens/accounts/TransactionForm.h"

#include <app/AppContext.h>

#include <data/DataManager.h>

#include <context/DisplayState.h>
#include <context/LanguageTable.h>

#include <framework/CeInPlaceEdit.h>

#include <platform/dialog.h>

#include <cmath>
#include <cwchar>

namespace {

constexpr UINT kCaption = 32884;

bool Refuse(UINT message, UINT icon) {
    ShowLocalizedMessage(message, kCaption, icon);
    return false;
}

// A number the user typed in the locale's form; an unreadable text reads as 0.
double ReadAmount(const CeString& text) {
    return std::wcstod(AppContext::NormalizeAmountText(text).GetText(), nullptr);
}

// At most `length` characters of the text: the part a name field of that size keeps, so that
// the name looked up is the name stored.
CeString Cut(const CeString& text, int length) {
    return text.GetLength() > length ? CeString(text.GetText(), length) : text;
}

}  // namespace

bool TransactionForm::IsIncomeEntry() const {
    if (entryKind_ & kEntryKindIncome) return true;
    if (entryKind_ & kEntryKindExpense) return false;
    const TransactionRecord* stored = g_DataManager.transactions.FindById(entry.objectId);
    return stored && stored->amount * stored->rate > 0;
}

bool TransactionForm::CheckEntry(double& amount, double& rate) {
    if (entry.currencyId == 0) return Refuse(33354, MB_ICONINFORMATION);
    if (entry.walletId == 0) return Refuse(33355, MB_ICONINFORMATION);

    // A split entry's amount is the total of its rows, which may come out on either side of 0;
    // the store gives it the sign of the entry's kind.
    amount = ReadAmount(ChildText(kFormAmount));
    if (amount == 0) return Refuse(32969, MB_ICONEXCLAMATION);
    if (amount < 0 && !entry.hasSplits) return Refuse(33418, MB_ICONINFORMATION);
    if (entry.hasSplits && g_SplitsToSave.HasIncompleteRows()) return Refuse(33420, MB_ICONEXCLAMATION);

    const CeString& categoryText = ChildText(kFormCategory);
    if (categoryText.IsEmpty()) return Refuse(32918, MB_ICONEXCLAMATION);
    if (entry.categoryObjectId == 0 && !entry.hasSplits) {
        if (ShowLocalizedMessage(32968, 32944, MB_OKCANCEL) != IDOK) return false;
        // The category editor takes the name from the display state and comes back to the entry
        // screen, which then asks for the category to be picked.
        g_DisplayState.pendingCategoryName = Cut(categoryText, kMaxPayeeName);
        g_DisplayState.resumeEntry = 1;
        g_DisplayState.pendingEntryKind = entryKind_;
        return false;
    }

    if (entry.accountObjectId == 0 || entry.accountObjectId == kAllAccountsId ||
        !g_DataManager.accounts.FindById(entry.accountObjectId))
        return Refuse(32967, MB_ICONEXCLAMATION);
    if (!entry.hasSplits && !g_DataManager.categories.FindById(entry.categoryObjectId))
        return Refuse(32918, MB_ICONEXCLAMATION);

    rate = ReadAmount(ChildText(kFormRate));
    if (rate == 0) return Refuse(33375, MB_ICONEXCLAMATION);
    return true;
}

bool TransactionForm::ValidateAndSave() {
    // A field still being typed keeps its text.
    if (CeInPlaceEdit* editor = CeInPlaceEdit::GetShared()) editor->EndEdit();

    const CeString payeeText = Cut(ChildText(kFormPayee), kMaxPayeeName);
    double amount = 0, rate = 0;
    if (!CheckEntry(amount, rate)) return false;

    // Nothing is written before this point.
    if (payeeText.IsEmpty()) {
        entry.payee.Empty();
        entry.payeeObjectId = 0;
    } else {
        const PayeeRecord* payee = g_DataManager.payees.FindByName(payeeText.GetText());
        if (!payee) {
            newPayee_.Reset();
            newPayee_.SetName(payeeText.GetText());
            g_DataManager.AddPayee(newPayee_, true);
            payee = g_DataManager.payees.FindByName(payeeText.GetText());
        }
        entry.payee = payeeText;
        entry.payeeObjectId = payee ? payee->objectId : 0;
    }
    // Only a form in template mode stores a template.
    entry.templateKind = templateFlag_ > 0 ? 1 : 0;
    StoreRecurrence();

    if (!entry.hasSplits) {
        const CategoryRecord* category = g_DataManager.categories.FindById(entry.categoryObjectId);
        entry.categoryObjectId = category->objectId;
        entry.categoryId = category->storedId;
        entry.amount = category->IsIncome() ? amount : -amount;
    } else {
        const bool income = IsIncomeEntry();
        entry.amount = income ? std::fabs(amount) : -std::fabs(amount);
        // The rows keep their proportions and sum to the stored amount.
        if ((amount < 0) != (entry.amount < 0))
            for (SplitTable* rows : {&g_SplitsToSave, &g_DataManager.editSplits})
                for (int i = 0; i < rows->GetCount(); ++i) rows->GetAt(i)->amount = -rows->GetAt(i)->amount;
    }
    entry.memo = g_MemoText;
    entry.number = ChildText(kFormRef);
    entry.rate = rate;
    if (!StoreTransaction()) return false;

    g_DataManager.CreateDueRecurringTransactions();
    g_DataManager.ScheduleRecurrenceWakeup();
    return true;
}

void TransactionForm::StoreRecurrence() {
    RecurrenceRecord* stored = g_RecurrenceId ? g_DataManager.recurrences.FindByRecurrenceId(g_RecurrenceId) : nullptr;
    if (stored) {
        // A series switched off is kept with period none, so that it stops.
        if (stored->period != g_RecurPeriod || stored->mode != g_RecurMode) {
            RecurrenceRecord r;
            r.objectId = stored->objectId;
            r.recurrenceId = g_RecurrenceId;
            r.period = g_RecurPeriod;
            r.mode = g_RecurMode;
            g_DataManager.SaveRecurrence(r);
        }
    } else if (g_RecurPeriod != kRecurNone) {
        RecurrenceRecord r;
        r.period = g_RecurPeriod;
        r.mode = g_RecurMode;
        g_RecurrenceId = g_DataManager.AddRecurrence(r, 0, true) ? r.recurrenceId : 0;
    } else {
        g_RecurrenceId = 0;
    }
    entry.recurrenceId = g_RecurrenceId;
}

bool TransactionForm::StoreTransaction() {
    if (entry.objectId == 0) {
        entry.flags |= 32;
        if (!g_DataManager.AddTransaction(entry, false, true)) return false;
        if (entry.hasSplits) {
            g_DataManager.allSplits.DetachTransaction(entry.storedId);
            g_SplitsToSave.SetTransactionId(entry.storedId);
            g_DataManager.SaveSplits(g_SplitsToSave, true);
        }
        return true;
    }
    entry.flags |= 8;
    if (!g_DataManager.UpdateTransaction(entry, true, true, true)) return false;
    SplitTable& rows = g_SplitsToSave.GetCount() > 0 ? g_SplitsToSave : g_DataManager.editSplits;
    if (entry.hasSplits && rows.GetCount() > 0) {
        rows.SetTransactionId(entry.storedId);
        g_DataManager.SaveSplits(rows, true);
    }
    return true;
}

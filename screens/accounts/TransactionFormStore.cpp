// TransactionForm::ValidateAndSave: the income and expense entry turned into stored data.
#include "screens/accounts/AmountText.h"
#include "screens/accounts/EntryFormParts.h"
#include "screens/accounts/EntryState.h"
#include "screens/accounts/TransactionForm.h"
#include "screens/lists/CategoryListScreen.h"

#include <app/AppContext.h>

#include <data/DataManager.h>

#include <context/DisplayState.h>
#include <context/LanguageTable.h>
#include <context/StringIds.h>

#include <framework/CeInPlaceEdit.h>

#include <platform/dialog.h>

bool TransactionForm::CheckEntry(double& amount, double& rate) {
    if (entry.currencyId == 0) return RefuseEntry(33354, MB_ICONINFORMATION);
    if (entry.walletId == 0) return RefuseEntry(33355, MB_ICONINFORMATION);

    // A split entry's amount is the total of its rows as the user entered them, which meets the
    // checks of any other amount.
    amount = 0;
    if (ReadTypedAmount(ChildText(kFormAmount), amount) == AmountRead::Refused) return false;
    if (amount == 0) return RefuseEntry(32969, MB_ICONEXCLAMATION);
    if (amount < 0) return RefuseEntry(33418, MB_ICONINFORMATION);
    if (entry.hasSplits && g_SplitsToSave.HasIncompleteRows()) return RefuseEntry(33420, MB_ICONEXCLAMATION);

    const CeString& categoryText = ChildText(kFormCategory);
    if (categoryText.IsEmpty()) return RefuseEntry(32918, MB_ICONEXCLAMATION);
    if (entry.categoryObjectId == 0 && !entry.hasSplits) {
        if (ShowLocalizedMessage(kTextCreateMissingCategory, kTextCategory, MB_OKCANCEL) != IDOK) return false;
        // The category editor takes the name from the display state and comes back to the entry
        // screen, which then asks for the category to be picked.
        g_DisplayState.pendingCategoryName = CutText(categoryText, kMaxPayeeName);
        g_DisplayState.resumeEntry = 1;
        g_DisplayState.pendingEntryKind = entryKind_;
        CategoryListScreen::NewCategoryFromEntry();
        return false;
    }

    const AccountRecord* account = entry.accountObjectId == 0 || entry.accountObjectId == kAllAccountsId
                                       ? nullptr
                                       : g_DataManager.accounts.FindById(entry.accountObjectId);
    if (!account) return RefuseEntry(32967, MB_ICONEXCLAMATION);
    if (!entry.hasSplits && !g_DataManager.categories.FindById(entry.categoryObjectId))
        return RefuseEntry(32918, MB_ICONEXCLAMATION);

    // The rate converts the entry's currency into its account's.
    if (!ReadEntryRate(ChildText(kFormRate), rate)) return false;
    rate = RateToStore(entry.currencyId, account->currencyId, rate);
    return true;
}

bool TransactionForm::ValidateAndSave() {
    // A field still being typed keeps its text.
    CeInPlaceEdit::EndSharedEdit();

    double amount = 0, rate = 0;
    if (!CheckEntry(amount, rate)) return false;

    // Nothing is written before this point; from here on every write is a part of one commit.
    EntrySave save(entry);
    StoreEntryPayee(ChildText(kFormPayee), newPayee_, entry);
    // Only a form in template mode stores a template.
    entry.templateKind = templateFlag_ > 0 ? 1 : 0;
    StoreEntryRecurrence(entry);

    if (!entry.hasSplits) {
        const CategoryRecord* category = g_DataManager.categories.FindById(entry.categoryObjectId);
        entry.categoryObjectId = category->objectId;
        entry.categoryId = category->storedId;
        entry.amount = category->IsIncome() ? amount : -amount;
    } else {
        // The split page has handed the rows over with this sign already.
        entry.amount = EntrySign() * amount;
    }
    entry.memo = g_MemoText;
    entry.number = ChildText(kFormRef);
    entry.rate = rate;
    if (!save.Finish(StoreTransaction() && g_DataManager.CreateDueRecurringTransactions())) return false;
    g_DataManager.ScheduleRecurrenceWakeup();
    return true;
}

bool TransactionForm::StoreTransaction() {
    if (entry.objectId == 0) {
        entry.flags |= 32;
        if (!g_DataManager.AddTransaction(entry, false, true)) return false;
        if (!entry.hasSplits) return true;
        g_DataManager.allSplits.DetachTransaction(entry.storedId);
        g_SplitsToSave.SetTransactionId(entry.storedId);
        return g_DataManager.SaveSplits(g_SplitsToSave, true);
    }
    entry.flags |= 8;
    if (!g_DataManager.UpdateTransaction(entry, true, true, true)) return false;
    SplitTable& rows = g_SplitsToSave.GetCount() > 0 ? g_SplitsToSave : g_DataManager.editSplits;
    if (!entry.hasSplits || rows.GetCount() == 0) return true;
    rows.SetTransactionId(entry.storedId);
    return g_DataManager.SaveSplits(rows, true);
}

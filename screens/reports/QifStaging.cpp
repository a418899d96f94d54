// The import list: checking, accepting, deleting and clearing the staged rows of QIF reads, and
// dropping what the reads made for rows never accepted.
#include <screens/reports/QifEngine.h>
#include <screens/reports/QifAccountPlan.h>

#include <data/BulkWriteScope.h>
#include <data/DataManager.h>
#include <data/StoredIdCounter.h>

#include <context/DisplayState.h>

#include <platform/queue.h>

#include <algorithm>
#include <cwchar>
#include <set>
#include <unordered_set>
#include <utility>
#include <vector>

namespace {

bool IsChangedOnHandheld(const TransactionRecord& t) { return (t.flags & (kQifChanged | kQifCreated)) != 0; }

// The account a staged row goes into: its own, or the target for a row without one; null when
// there is none or it is the all-accounts entry.
AccountRecord* ReceivingAccount(const TransactionRecord& row, CEOID target) {
    AccountList& accounts = g_DataManager.accounts;
    AccountRecord* account = row.accountId != 0 ? accounts.FindByStoredId(row.accountId) : accounts.FindById(target);
    return account && account->objectId != kAllAccountsId ? account : nullptr;
}

}  // namespace

bool QifEngine::GoesInto(const TransactionRecord& row, CEOID target) const {
    if (row.objectId == 0) return false;
    return target == kAllAccountsId || row.accountId == 0 || row.accountObjectId == target;
}

QifAcceptCheck QifEngine::CheckAccept(CEOID target, const QifImportChoice& choice) const {
    DataManager& data = g_DataManager;
    const TransactionList& rows = data.importRows;
    bool any = false;
    if (target == 0) return QifAcceptCheck::NoAccount;
    for (int i = 0; i < rows.GetCount(); ++i) {
        const TransactionRecord& row = *rows.GetAt(i);
        if (!GoesInto(row, target)) continue;
        any = true;
        if (!ReceivingAccount(row, target)) return QifAcceptCheck::NoAccount;
    }
    if (choice.walletId == 0 || choice.walletObjectId == 0 || choice.walletObjectId == kAllAccountsId ||
        !data.wallets.FindById(choice.walletObjectId))
        return QifAcceptCheck::NoWallet;
    if (choice.currencyId == 0 || choice.currencyObjectId == 0 || !data.currencies.FindById(choice.currencyObjectId))
        return QifAcceptCheck::NoCurrency;
    return any ? QifAcceptCheck::Ready : QifAcceptCheck::NothingToImport;
}

bool QifEngine::ComputeImportRange(CEOID target, DWORD& first, DWORD& last) const {
    const TransactionList& rows = g_DataManager.importRows;
    bool any = false;
    for (int i = 0; i < rows.GetCount(); ++i) {
        const TransactionRecord& row = *rows.GetAt(i);
        if (!GoesInto(row, target)) continue;
        first = any ? std::min(first, row.date) : row.date;
        last = any ? std::max(last, row.date) : row.date;
        any = true;
    }
    return any;
}

namespace {

// The transactions of the register that a clearing for the rows going into `target` deletes:
// not templates, of an account that receives rows, dated within the import range; with
// `keepChanged` not those changed or created on the handheld.
std::vector<CEOID> RegisterToClear(const QifEngine& engine, CEOID target, bool keepChanged) {
    std::vector<CEOID> found;
    DWORD first = 0;
    DWORD last = 0;
    if (!engine.ComputeImportRange(target, first, last)) return found;
    DataManager& data = g_DataManager;
    std::set<CEOID> receiving;
    for (int i = 0; i < data.importRows.GetCount(); ++i) {
        const TransactionRecord& row = *data.importRows.GetAt(i);
        if (!engine.GoesInto(row, target)) continue;
        if (const AccountRecord* account = ReceivingAccount(row, target)) receiving.insert(account->objectId);
    }
    for (int i = 0; i < data.transactions.GetCount(); ++i) {
        const TransactionRecord& t = *data.transactions.GetAt(i);
        if (t.objectId == 0 || t.templateKind != 0 || !receiving.count(t.accountObjectId)) continue;
        if (t.date < first || t.date > last) continue;
        if (keepChanged && IsChangedOnHandheld(t)) continue;
        found.push_back(t.objectId);
    }
    return found;
}

// Counts into the result the transfer sides written (`sides`, object ids) that are left without
// a partner once the list linked what it could, with the names of the accounts they went into
// in alphabetical order: one pass over the list, for an import may write most of it.
void CountLoneSides(const std::vector<CEOID>& sides, QifAcceptResult& result) {
    if (sides.empty()) return;
    DataManager& data = g_DataManager;
    const std::unordered_set<CEOID> ids(sides.begin(), sides.end());
    std::set<CEOID> accounts;
    for (int i = 0; i < data.transactions.GetCount(); ++i) {
        const TransactionRecord& t = *data.transactions.GetAt(i);
        if (t.objectId == 0 || !IsLoneTransferSide(t) || !ids.count(t.objectId)) continue;
        ++result.loneSides;
        if (!accounts.insert(t.accountObjectId).second) continue;
        if (const AccountRecord* account = data.accounts.FindById(t.accountObjectId))
            result.loneSideAccounts.emplace_back(account->name);
    }
    std::sort(result.loneSideAccounts.begin(), result.loneSideAccounts.end());
}

}  // namespace

bool QifEngine::HasChangedInRange(CEOID target) const {
    for (CEOID id : RegisterToClear(*this, target, false))
        if (IsChangedOnHandheld(*g_DataManager.transactions.FindById(id))) return true;
    return false;
}

QifAcceptResult QifEngine::AcceptRows(CEOID target, const QifImportChoice& choice, QifClearMode clear) {
    QifAcceptResult result;
    if (CheckAccept(target, choice) != QifAcceptCheck::Ready) return result;
    if (platform::EndRequested()) {
        result.ended = true;
        return result;
    }
    DataManager& data = g_DataManager;
    TransactionList& rows = data.importRows;
    const std::vector<CEOID> toClear =
        clear == QifClearMode::None ? std::vector<CEOID>() : RegisterToClear(*this, target, clear == QifClearMode::KeepChanged);

    std::vector<const TransactionRecord*> going;
    for (int i = 0; i < rows.GetCount(); ++i)
        if (GoesInto(*rows.GetAt(i), target)) going.push_back(rows.GetAt(i));

    const QifPayeesBefore payees(data);

    BulkWriteScope bulk(data);
    // The stored-id counter is written once for the run, not once for every row and payee.
    HeldIds ids(data);
    // The rows first, each with its split rows; a failure takes back every row written.
    std::vector<CEOID> written;
    // The written rows that are transfer sides.
    std::vector<CEOID> sides;
    SplitTable splits;
    // What the stored rows name: their accounts (object ids) and categories (stored ids).
    std::set<CEOID> namedAccounts;
    std::set<DWORD> namedCategories;
    bool ok = true;
    for (const TransactionRecord* row : going) {
        const AccountRecord& account = *ReceivingAccount(*row, target);
        // A record's copy would make its texts anew; an assignment shares them with the row.
        TransactionRecord t;
        t = *row;
        t.objectId = t.storedId = t.partnerObjectId = t.partnerId = 0;
        t.accountObjectId = account.objectId;
        t.accountId = account.storedId;
        t.currencyId = t.transferCurrencyId = choice.currencyId;
        t.currencyObjectId = t.transferCurrencyObjectId = choice.currencyObjectId;
        t.walletId = t.transferWalletId = choice.walletId;
        t.walletObjectId = t.transferWalletObjectId = choice.walletObjectId;
        t.flags = kQifImported;
        // The row is written with the count of its split rows, which follow it.
        CollectStagedSplits(row->objectId, splits);
        t.hasSplits = static_cast<DWORD>(splits.GetCount());
        // A transfer to the account the row goes into ("Opening Balance" in a file of one
        // account, whose name is the user's account's) is a plain entry, as the reader has it.
        if (t.transferAccountObjectId == account.objectId) {
            t.transferAccountObjectId = 0;
            t.transferAccountId = 0;
            ++result.madePlain;
            if (std::find(result.madePlainAccounts.begin(), result.madePlainAccounts.end(), account.name) ==
                result.madePlainAccounts.end())
                result.madePlainAccounts.emplace_back(account.name);
        }
        if (!data.AddTransaction(t, false, false)) {
            ok = false;
            break;
        }
        written.push_back(t.objectId);
        if (CanHavePartner(t)) sides.push_back(t.objectId);
        namedAccounts.insert({t.accountObjectId, t.transferAccountObjectId});
        namedCategories.insert(t.categoryId);
        for (int k = 0; k < splits.GetCount(); ++k) namedCategories.insert(splits.GetAt(k)->categoryId);
        if (splits.GetCount() > 0) {
            splits.SetTransactionId(t.storedId);
            if (!data.ReplaceSplits(splits, false)) {
                ok = false;
                break;
            }
        }
    }
    ok = ok && ids.Store();
    if (!ok) {
        for (CEOID id : written) data.DeleteTransaction(id, false, true);
        payees.TakeBackNew(data);
        data.allSplits.Sort();
        data.transactions.Sort();
        result.error = bulk.Error();
        return result;
    }
    result.stored = static_cast<int>(written.size());

    // Then the register of the same dates, one side of a transfer at a time; a side that
    // cannot be deleted fails the whole accept.
    for (CEOID id : toClear)
        if (data.transactions.FindById(id) && data.DeleteTransactionSide(id, false, true)) ++result.cleared;

    // What the reads made for the rows now stored is the user's from now on: the accounts and
    // categories the rows name, and all of it when no row stays staged (the file was taken
    // whole, its lists too). The accounts, which held nothing before, take the chosen wallet and
    // currency; so does any other account without them.
    const bool takenWhole = rows.CountLive() == static_cast<int>(going.size());
    for (int i = 0; i < data.accounts.GetCount(false); ++i) {
        const AccountRecord& account = *data.accounts.GetAtStorage(i, false);
        const bool taken = IsMadeForStagedRows(account.flags) && (takenWhole || namedAccounts.count(account.objectId));
        if (!taken && account.walletId != 0 && account.currencyId != 0) continue;
        AccountRecord changed = account;
        if (taken) changed.flags = kQifImported;
        if (taken || changed.walletId == 0) {
            changed.walletId = choice.walletId;
            changed.walletObjectId = choice.walletObjectId;
        }
        if (taken || changed.currencyId == 0) {
            changed.currencyId = choice.currencyId;
            changed.currencyObjectId = choice.currencyObjectId;
        }
        data.UpdateAccount(changed, false);
    }
    // A category named takes its parents with it.
    for (DWORD storedId : std::set<DWORD>(namedCategories)) {
        const CategoryRecord* c = data.categories.FindByStoredId(storedId);
        while (c && c->parentId && (c = data.categories.FindById(c->parentId))) namedCategories.insert(c->storedId);
    }
    for (int i = 0; i < data.categories.GetCount(); ++i) {
        const CategoryRecord& category = *data.categories.GetAtStorage(i);
        if (!IsMadeForStagedRows(category.reserved2) || !(takenWhole || namedCategories.count(category.storedId))) continue;
        CategoryRecord changed = category;
        changed.reserved2 = kQifImported;
        data.UpdateCategory(changed, false);
    }
    data.accounts.Sort(g_DisplayState.accountOrder);
    data.allSplits.Sort();
    data.transactions.Sort();
    data.transactions.LinkTransferPartners();
    data.Reload(false, true);
    if (!bulk.Commit()) {
        // Nothing is stored: the rows stay in the import list.
        QifAcceptResult failed;
        failed.error = bulk.Error();
        return failed;
    }

    // A row leaves the import list once it is stored, with its split rows (in one pass over
    // them all).
    std::vector<DWORD> leaving;
    for (const TransactionRecord* row : going) {
        if (row->hasSplits) leaving.push_back(row->objectId);
        // Assigned, not copied: the copy would make the row's texts anew only to drop them.
        TransactionRecord removed;
        removed = *row;
        removed.objectId = 0;
        removed.amount = 0.0;
        rows.UpdateEntry(row, removed);
    }
    stagedSplits_.DetachTransactions(leaving);
    rows.Sort();
    stagedSplits_.Sort();
    CountLoneSides(sides, result);
    result.ok = true;
    return result;
}

QifPayeesBefore::QifPayeesBefore(DataManager& data) {
    for (int i = 0; i < data.payees.GetCount(); ++i) ids_.insert(data.payees.GetAt(i)->objectId);
}

void QifPayeesBefore::TakeBackNew(DataManager& data) const {
    bool deleted = false;
    for (int i = 0; i < data.payees.GetCount(); ++i)
        if (!ids_.count(data.payees.GetAt(i)->objectId)) deleted = data.DeletePayeeRecord(data.payees.GetAt(i)->objectId) || deleted;
    if (deleted) data.LoadPayees(data.payees);
}

bool QifEngine::DeleteStagedRow(CEOID objectId) {
    TransactionList& rows = g_DataManager.importRows;
    if (objectId == 0 || !rows.FindById(objectId)) return false;
    stagedSplits_.DetachTransaction(objectId);
    stagedSplits_.Sort();
    rows.MarkRemoved(objectId, true);
    return true;
}

void QifEngine::ClearStaging() {
    g_DataManager.importRows.Clear();
    stagedSplits_.Clear();
}

namespace {

// Whether something names the account: an entry booked on it or transferred to it, or its
// balance alert.
bool AccountHoldsAnything(DataManager& data, const AccountRecord& account) {
    for (int i = 0; i < data.transactions.GetCount(); ++i) {
        const TransactionRecord& t = *data.transactions.GetAt(i);
        if (t.objectId != 0 && (t.accountObjectId == account.objectId || t.transferAccountObjectId == account.objectId))
            return true;
    }
    return !data.balanceAlerts.IsAccountFree(account.storedId);
}

int Depth(const CategoryRecord& category) {
    const wchar_t* name = category.fullName.GetText();
    return static_cast<int>(std::count(name, name + std::wcslen(name), L':'));
}

}  // namespace

bool QifEngine::DropLeftovers() {
    DataManager& data = g_DataManager;
    if (data.importRows.CountLive() > 0) return true;
    // Also the accounts that earlier versions' reads left without a wallet or currency.
    std::vector<CEOID> accounts;
    for (int i = 0; i < data.accounts.GetCount(false); ++i) {
        const AccountRecord& account = *data.accounts.GetAtStorage(i, false);
        if (IsMadeForStagedRows(account.flags) || account.walletId == 0 || account.currencyId == 0)
            accounts.push_back(account.objectId);
    }
    // Children before their parents, so that a parent made with them is found without them.
    std::vector<std::pair<int, CEOID>> categories;
    for (int i = 0; i < data.categories.GetCount(); ++i) {
        const CategoryRecord& category = *data.categories.GetAtStorage(i);
        if (category.objectId != 0 && IsMadeForStagedRows(category.reserved2))
            categories.emplace_back(Depth(category), category.objectId);
    }
    if (accounts.empty() && categories.empty()) return true;
    std::sort(categories.rbegin(), categories.rend());

    BulkWriteScope bulk(data);
    for (const auto& [depth, id] : categories) {
        const CategoryRecord* category = data.categories.FindById(id);
        if (!category) continue;
        if (data.IsCategoryUnused(category->storedId) && data.categories.IsLeaf(id)) {
            // Rereads the table, so that its parent is found without it.
            data.DeleteCategory(id, 0, true);
        } else {
            CategoryRecord kept = *category;
            kept.reserved2 = kQifImported;
            data.UpdateCategory(kept, false);
        }
    }
    for (CEOID id : accounts) {
        const AccountRecord* account = data.accounts.FindById(id);
        if (!account) continue;
        if (IsMadeForStagedRows(account->flags) && !AccountHoldsAnything(data, *account)) {
            data.DeleteAccount(id, false);
        } else {
            AccountRecord kept = *account;
            if (IsMadeForStagedRows(kept.flags)) kept.flags = kQifImported;
            QifReading::GiveAccountDefaults(kept);
            data.UpdateAccount(kept, false);
        }
    }
    data.accounts.Sort(g_DisplayState.accountOrder);
    data.Reload(false, true);
    return bulk.Commit();
}

void QifEngine::CollectStagedSplits(CEOID objectId, SplitTable& target) const {
    stagedSplits_.CollectForTransaction(objectId, target);
}

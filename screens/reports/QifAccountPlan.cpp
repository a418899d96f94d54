// Creating the accounts and categories a QIF file names, resolving its transactions against
// them, and checking the stored ids of the extended form.
#include <screens/reports/QifAccountPlan.h>

#include <data/CategoryTable.h>
#include <data/DataManager.h>
#include <data/StoredIdCounter.h>

#include <algorithm>

namespace QifReading {

// Adds each file account not already present, with the creation flags and default currency and
// wallet; a fresh stored id is asked for only when the file gave none. Each created object id is
// kept for TakeBack. The first failed add returns false and leaves the earlier accounts for
// TakeBack to remove.
bool Creation::Accounts(std::vector<FileAccount>& accounts, QifReadResult& result) {
    for (FileAccount& entry : accounts) {
        if (entry.exists) continue;
        entry.record.flags = made_;
        GiveAccountDefaults(entry.record);
        if (!data_.AddAccount(entry.record, false, entry.record.storedId == 0)) return false;
        accounts_.push_back(entry.record.objectId);
        ++result.accountsCreated;
    }
    return true;
}

bool Creation::Category(const FileCategory& planned, QifReadResult& result) {
    std::vector<CeString> chain;
    // The chain runs from the full name through each parent name until ParentNameOf gives an empty
    // one, so it holds the category first and its root last.
    for (CeString name(planned.fullName.c_str()); !name.IsEmpty(); name.Trim()) {
        chain.push_back(name);
        name = CategoryTable::ParentNameOf(name);
    }
    // Walked from the root down, so each parent exists before its child is added; names already in
    // the table are skipped.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if (data_.categories.FindByFullNameString(*it)) continue;
        CategoryRecord record;
        record.fullName = *it;
        record.kind = planned.kind;
        record.reserved2 = made_;
        // The category the record names keeps the file's id; its ancestors get fresh ones.
        record.storedId = it == chain.rbegin() + (chain.size() - 1) ? planned.storedId : 0;
        // Every created category, ancestors included, takes the planned kind and is recorded for
        // TakeBack.
        if (!data_.AddCategory(record, false, record.storedId == 0)) return false;
        categories_.push_back(record.objectId);
        ++result.categoriesCreated;
    }
    return true;
}

bool Creation::Transactions(const FileParser& file, const std::vector<SplitRecord>& splitRows, bool extended,
                            QifReadResult& result) {
    // The stored-id counter is written once for the rows, not once for every row and payee.
    HeldIds ids(data_);
    for (size_t i = 0; i < file.records.GetCount(); ++i) {
        const FileTransaction& named = file.transactions[i];
        TransactionRecord t;
        t = file.records.GetAt(i);  // sharing the row's texts, not making them anew
        // In the plain form the currencies and wallets come from the account and from the transfer
        // target, which is the account itself for a non-transfer; a missing account fails the
        // import. The extended form keeps the file's ids.
        if (!extended) {
            const AccountRecord* account = data_.accounts.FindById(t.accountObjectId);
            const AccountRecord* to = t.IsTransfer() ? data_.accounts.FindById(t.transferAccountObjectId) : account;
            if (!account || !to) return false;
            t.currencyId = account->currencyId;
            t.walletId = account->walletId;
            t.transferCurrencyId = to->currencyId;
            t.transferWalletId = to->walletId;
        }
        // Stored ids become object ids; 0 or an unknown stored id gives 0.
        auto objectIdOf = [&](auto& table, DWORD storedId) -> CEOID {
            const auto* found = storedId ? table.FindByStoredId(storedId) : nullptr;
            return found ? found->objectId : 0;
        };
        t.currencyObjectId = objectIdOf(data_.currencies, t.currencyId);
        t.transferCurrencyObjectId = objectIdOf(data_.currencies, t.transferCurrencyId);
        t.walletObjectId = objectIdOf(data_.wallets, t.walletId);
        t.transferWalletObjectId = objectIdOf(data_.wallets, t.transferWalletId);
        // The identity fields are cleared so AddTransaction gives new ones; the new t.storedId is
        // read after the add to bind the splits.
        t.objectId = t.storedId = t.partnerObjectId = t.partnerId = 0;
        // Written with the count of its split rows, which follow it.
        t.hasSplits = named.splitCount;
        t.flags = kQifImported;
        if (!data_.AddTransaction(t, false, false)) return false;
        transactions_.push_back(t.objectId);
        if (named.splitCount > 0) {
            SplitTable table;
            // The resolved split rows from firstSplit onward are copied and bound to the new
            // transaction's stored id before they replace its splits.
            for (unsigned k = 0; k < named.splitCount; ++k) table.Add(splitRows[named.firstSplit + k], false);
            table.SetTransactionId(t.storedId);
            if (!data_.ReplaceSplits(table, false)) return false;
        }
        ++result.stored;
    }
    return ids.Store();
}

void Creation::TakeBack() {
    // Undoes a creation in reverse: transactions newest first, then the payees added since, then
    // splits and transactions re-sorted. Categories follow with children before parents, since
    // each chain was added root first, and accounts come last.
    for (auto it = transactions_.rbegin(); it != transactions_.rend(); ++it) data_.DeleteTransaction(*it, false, true);
    payeesBefore_.TakeBackNew(data_);
    data_.allSplits.Sort();
    data_.transactions.Sort();
    for (auto it = categories_.rbegin(); it != categories_.rend(); ++it) data_.DeleteCategory(*it, 0, false);
    for (auto it = accounts_.rbegin(); it != accounts_.rend(); ++it) data_.DeleteAccount(*it, false);
}

// Fills only a missing currency or wallet; the account's own ids stay, and an empty currency or
// wallet table leaves that id at 0.
void GiveAccountDefaults(AccountRecord& account) {
    DataManager& data = g_DataManager;
    // A location without a home currency gives its first.
    const CurrencyRecord* home = data.currencies.GetHomeCurrency();
    if (!home) home = data.currencies.GetAt(0);
    const WalletRecord* wallet = data.wallets.GetAt(0, false);
    if (account.currencyId == 0 && home) {
        account.currencyId = home->storedId;
        account.currencyObjectId = home->objectId;
    }
    if (account.walletId == 0 && wallet) {
        account.walletId = wallet->storedId;
        account.walletObjectId = wallet->objectId;
    }
}

// Rewrites each parsed row with the given flags, its account, and either its transfer account or
// its category. It then builds one SplitRecord per file split, numbered from 1 within its
// transaction. A transfer to an unknown account or an unknown category leaves those fields unset.
void ResolveRows(FileParser& file, DWORD mode, QifReadResult& result, std::vector<SplitRecord>& splitRows) {
    DataManager& data = g_DataManager;
    // Each name is looked up once: files name few categories and accounts many times.
    std::vector<const CategoryRecord*> categories(file.categoryNames.size());
    std::vector<bool> looked(file.categoryNames.size());
    auto category = [&](int name) -> const CategoryRecord* {
        // kNoName gives null without indexing the tables.
        if (name == kNoName) return nullptr;
        const size_t at = static_cast<size_t>(name);
        if (!looked[at]) categories[at] = data.categories.FindByFullName(file.categoryNames[at].c_str());
        looked[at] = true;
        return categories[at];
    };
    auto noteOnce = [](std::vector<std::wstring>& names, const std::wstring& name) {
        if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
    };
    // The transfer accounts by name, in the order the rows first name them, so that the unknown
    // ones are noted in that order.
    std::vector<const AccountRecord*> transfers(file.transferNames.size());
    std::vector<bool> lookedTransfer(file.transferNames.size());
    auto transfer = [&](int name) -> const AccountRecord* {
        const size_t at = static_cast<size_t>(name);
        // Each transfer name is looked up and noted at most once, however many rows use it.
        if (!lookedTransfer[at]) {
            transfers[at] = data.accounts.FindByName(file.transferNames[at].c_str());
            if (!transfers[at]) noteOnce(result.unknownAccounts, file.transferNames[at]);
        }
        lookedTransfer[at] = true;
        return transfers[at];
    };
    for (size_t i = 0; i < file.records.GetCount(); ++i) {
        const FileTransaction& t = file.transactions[i];
        TransactionRecord& r = file.records.Rewrite(i);
        r.flags = mode;
        if (t.account >= 0) {
            const AccountRecord& account = file.accounts[static_cast<size_t>(t.account)].record;
            r.accountId = account.storedId;
            r.accountObjectId = account.objectId;
        }
        // A row naming a transfer takes no category, even when its transfer account is unknown.
        if (t.transfer != kNoName) {
            if (const AccountRecord* to = transfer(t.transfer)) {
                r.transferAccountId = to->storedId;
                r.transferAccountObjectId = to->objectId;
            }
        } else if (const CategoryRecord* named = category(t.category)) {
            r.categoryId = named->storedId;
            r.categoryObjectId = named->objectId;
        }
        r.hasSplits = t.splitCount;
    }
    splitRows.clear();
    splitRows.reserve(file.splits.size());
    for (const FileTransaction& t : file.transactions) {
        for (unsigned k = 0; k < t.splitCount; ++k) {
            const FileSplit& split = file.splits[t.firstSplit + k];
            SplitRecord& row = splitRows.emplace_back();
            row.order = k + 1;
            // The order of the checks decides which loss is counted: a found category first, then
            // an unknown category, then a transfer, then a left-over amount. A split with none of
            // these keeps only its amount.
            if (const CategoryRecord* named = category(split.category)) {
                row.categoryId = named->storedId;
            } else if (split.category != kNoName) {
                ++result.splitCategoriesLost;
                noteOnce(result.unknownSplitCategories, file.categoryNames[static_cast<size_t>(split.category)]);
            } else if (split.transfer) {
                ++result.splitTransfersLost;
            } else if (split.leftOver) {
                ++result.unevenSplits;
                noteOnce(result.unevenSplitAccounts,
                         t.account >= 0 ? file.accounts[static_cast<size_t>(t.account)].record.name : L"");
            }
            row.amount = split.amount;
        }
    }
}

// Reports the first stored id the file would reuse: accounts to be created, then categories not
// yet present, then the extended sections. Only one refusal is recorded, with its line and text.
bool FindIdInUse(FileParser& file, QifReadResult& result) {
    DataManager& data = g_DataManager;
    auto refuse = [&](int line, const std::wstring& text) {
        result.error = QifError::IdInUse;
        result.line = line;
        result.lineText = CeString(text.c_str());
        return true;
    };
    for (size_t i = 0; i < file.accounts.size(); ++i)
        if (!file.accounts[i].exists && QifExtendedSections::StoredIdInUse(data, file.accounts[i].record.storedId))
            return refuse(file.accountLines[i].first, file.accountLines[i].second);
    for (const FileCategory& c : file.categories)
        if (!data.categories.FindByFullName(c.fullName.c_str()) && QifExtendedSections::StoredIdInUse(data, c.storedId))
            return refuse(c.line, c.text);
    int line = 0;
    std::wstring text;
    // && short-circuits, so refuse runs only when the sections found an id in use, and its true
    // return makes the result true.
    return file.sections.FindIdInUse(data, line, text) && refuse(line, text);
}

DWORD HighestKeptId(const FileParser& file) {
    // Existing categories count too, since this loop does not check whether a category is present.
    DWORD highest = file.sections.HighestId();
    for (const FileAccount& a : file.accounts)
        if (!a.exists) highest = std::max(highest, a.record.storedId);
    for (const FileCategory& c : file.categories) highest = std::max(highest, c.storedId);
    return highest;
}

}  // namespace QifReading

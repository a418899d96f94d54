// Wallets in the database ("OrvikPursa21_Entities"): the storage routines of the finance
// database and the data manager's wallet operations.
#include <data/BulkWriteScope.h>
#include <data/DataManager.h>
#include <data/RecordFields.h>

#include <context/DisplayState.h>
#include <context/LanguageTable.h>
#include <context/StringIds.h>

// Fills the shared write template of the entity database with the name, passed through CutText
// with kMaxCategoryName, and the stored id. WriteTemplate and RewriteTemplate write that template,
// so this must run just before them.
void FinanceDatabase::PutWalletProperties(const WalletRecord& record) {
    CeRecord& t = writeTemplates[kEntityDatabase];
    t.SetString(EntityProperty::Name, CutText(record.name, kMaxCategoryName).GetText());
    t.SetInt32(EntityProperty::Id, record.storedId);
}

// Copies the stored id and the name out of the read record into `record`. It returns true whatever
// those reads find.
bool FinanceDatabase::GetWalletProperties(WalletRecord& record, const CeRecord& read) {
    read.GetInt32(EntityProperty::Id, &record.storedId);
    ReadTextField(read, EntityProperty::Name, record.name);
    return true;
}

// Rebuilds the table from the entity database in position order and then sorts it. When seeding is
// asked and the database was read whole and found empty, it writes one wallet with the localized
// default name and a freshly drawn id. It then loads again, so the table holds that wallet with
// its object id and in sorted place.
void FinanceDatabase::LoadWallets(WalletTable& table, bool seedDefaults) {
    auto load = [&] {
        table.Clear();
        ForEachByPosition(kEntityDatabase, [&](CEOID oid) {
            WalletRecord wallet;
            // The properties come from readRecords[kEntityDatabase], not from the callback. The
            // callback supplies only the oid that the table entry receives.
            GetWalletProperties(wallet, readRecords[kEntityDatabase]);
            table.Add(oid, wallet);
        });
        table.Sort();
    };
    load();
    // Seeding happens only for an empty database that was read whole. Any other result, including
    // a load that did not read everything, leaves the table as loaded.
    if (!seedDefaults || !IsReadWholeAndEmpty(kEntityDatabase, table.GetCount())) return;
    WalletRecord wallet;
    wallet.name = LoadLocalizedString(kTextDefaultWalletName);
    // The result of the write is not checked; the reload that follows shows whatever the database
    // holds.
    WriteNewWallet(wallet, true);
    load();
}

bool FinanceDatabase::WriteNewWallet(WalletRecord& record, bool newId) {
    // The object id is cleared first, so a failed id draw or a failed write leaves 0 and the
    // result below reports false. With newId false, the stored id the caller set is kept.
    record.objectId = 0;
    if (newId && !DrawId(record.storedId)) return false;
    PutWalletProperties(record);
    record.objectId = WriteTemplate(kEntityDatabase);
    return record.objectId != 0;
}

bool FinanceDatabase::UpdateWalletRecord(const WalletRecord& record) {
    // The update fails and writes nothing when no stored record has that object id.
    if (!SeekStored(kEntityDatabase, record.objectId)) return false;
    PutWalletProperties(record);
    return RewriteTemplate(kEntityDatabase, record.objectId);
}

bool FinanceDatabase::DeleteWalletRecord(CEOID objectId) { return DeleteOne(kEntityDatabase, objectId); }

// ---- Data manager ----

bool DataManager::AddWallet(WalletRecord& record, bool, bool newId) {
    // The database is written first and the in-memory table changes only on success. The unnamed
    // bool parameter is not used.
    if (!WriteNewWallet(record, newId)) return false;
    wallets.Add(record.objectId, record);
    return true;
}

// The unnamed bool is not used. The table copy is changed only after the database rewrite
// succeeds.
bool DataManager::UpdateWallet(WalletRecord& record, bool) {
    if (!UpdateWalletRecord(record)) return false;
    wallets.Update(record.objectId, record);
    return true;
}

// The row is removed from the database first, then from the table, so a failed delete leaves both
// as they were.
bool DataManager::DeleteWallet(CEOID objectId) {
    if (!DeleteWalletRecord(objectId)) return false;
    wallets.RemoveById(objectId);
    return true;
}

// Returns false when any stored account, or either side of any transaction with a nonzero object
// id, names this stored id. Transactions with object id 0 are skipped.
bool DataManager::IsWalletUnused(DWORD storedId) {
    for (int i = 0; i < accounts.GetCount(false); ++i)
        if (accounts.GetAtStorage(i, false)->walletId == storedId) return false;
    // Both sides of a transfer name a wallet.
    for (int i = 0; i < transactions.GetCount(); ++i) {
        const TransactionRecord* t = transactions.GetAt(i);
        if (t->objectId != 0 && (t->walletId == storedId || t->transferWalletId == storedId)) return false;
    }
    return true;
}

bool DataManager::ReplaceWallet(CEOID oldObjectId, CEOID newObjectId) {
    // The built-in all-wallets entry is no wallet to move to, nor one to delete.
    if (oldObjectId == kAllWalletsId || newObjectId == kAllWalletsId) return false;
    WalletRecord* oldWallet = wallets.FindById(oldObjectId);
    WalletRecord* newWallet = wallets.FindById(newObjectId);
    // Two ids that resolve to the same record are no replacement at all.
    if (!oldWallet || !newWallet || oldWallet == newWallet) return false;
    // The stored ids are copied to locals because the loops match on them. The pointers point into
    // the table's vector, which DeleteWallet later erases from.
    const DWORD from = oldWallet->storedId;
    const DWORD to = newWallet->storedId;
    // Every rewrite would check the alerts over the whole list: they are checked once, at the end.
    BulkWriteScope once(*this);
    // Each step computes the call before `&& moved`, so after one failure every remaining account
    // and transaction is still rewritten; only the final result records the failure.
    bool moved = true;
    for (int i = 0; i < accounts.GetCount(false); ++i) {
        const AccountRecord* account = accounts.GetAtStorage(i, false);
        if (account->walletId != from) continue;
        // The stored account is not edited in place. A copy carrying both the new stored id and
        // the new object id goes through UpdateAccount.
        AccountRecord copy(*account);
        copy.walletId = to;
        copy.walletObjectId = newObjectId;
        moved = UpdateAccount(copy, true) && moved;
    }
    for (int i = 0; i < transactions.GetCount(); ++i) {
        const TransactionRecord* entry = transactions.GetAt(i);
        if (entry->objectId == 0 || (entry->walletId != from && entry->transferWalletId != from)) continue;
        // scratchTransactions[0] serves as the working copy, so `entry` still holds the old values
        // that RewriteCachedTransaction receives next to the changed ones.
        TransactionRecord& changed = scratchTransactions[0];
        changed = *entry;
        // The two sides are tested separately, because one side, the other, or both can name the
        // old wallet.
        if (changed.walletId == from) {
            changed.walletId = to;
            changed.walletObjectId = newObjectId;
        }
        if (changed.transferWalletId == from) {
            changed.transferWalletId = to;
            changed.transferWalletObjectId = newObjectId;
        }
        moved = RewriteCachedTransaction(*entry, changed) && moved;
    }
    // A wallet that something still names stays.
    if (!moved || !DeleteWallet(oldObjectId)) return false;
    // The display's current wallet id is set to 0 once the old wallet is gone, since it may have
    // been the one selected.
    g_DisplayState.SetCurrentWalletId(0);
    // The result is that of committing the bulk scope, whose alert check was held back until this
    // point.
    return once.Commit();
}

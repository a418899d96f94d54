// The import of the two earlier versions' data. Both kept their data in property databases of
// the object store under other names; the previous version shares six databases with the
// current schema (categories, payees, split rows, budgets, recurrences and the version record),
// so where the live data is in the object store only its accounts, balance alerts,
// transactions and budget rows are imported; where it is in a volume file, the shared
// databases' records are copied in as well. The first version's six databases are imported
// whole.
//
// Imported stored ids are moved past the ids in use by an offset; the counter is then raised
// past every id the location holds, so that no new record is given an imported id.
//
// An import is one commit: every record of it is stored, "Imported21" set and only then the
// old data deleted; or, when a write or the commit fails, nothing changes at all.
#include <data/BulkWriteScope.h>
#include <data/DataManager.h>
#include <data/StoredIdCounter.h>

#include <context/DisplayState.h>

#include <foundation/CeRegKey.h>
#include <foundation/DebugLog.h>

#include <platform/errors.h>

#include <functional>
#include <iterator>
#include <unordered_map>

namespace {

// The earlier versions' databases, by slot.
const wchar_t* const kVersion1Names[] = {
    L"OrvikPursa_Version", L"OrvikPursa_Account", L"OrvikPursa_Category",
    L"OrvikPursa_Payee",   L"OrvikPursa_Split",   L"OrvikPursa_Transaction",
};
enum Version1Slot { kV1Version, kV1Account, kV1Category, kV1Payee, kV1Split, kV1Transaction };

const wchar_t* const kVersion20Names[] = {
    L"OrvikPursa2_Account", L"OrvikPursa2_BalanceAlert", L"OrvikPursa2_Transaction", L"OrvikPursa2_Budget"};
enum Version20Slot { kV20Account, kV20BalanceAlert, kV20Transaction, kV20Budget };

// The first version's id counter (its version database) and the previous version's balance
// alerts and budget rows, whose properties differ from the current ones.
constexpr WORD kV1LastId = 0x5602;
constexpr CEPROPID kV20AlertProperties[] = {
    MakePropertyId(0x5501, CEVT_UI4), MakePropertyId(0x5502, CEVT_UI4), MakePropertyId(0x5503, CEVT_R8)};
constexpr CEPROPID kV20BudgetProperties[] = {
    MakePropertyId(0x6101, CEVT_UI4), MakePropertyId(0x6102, CEVT_UI4), MakePropertyId(0x6103, CEVT_UI4),
    MakePropertyId(0x6104, CEVT_UI4), MakePropertyId(0x6105, CEVT_R8),  MakePropertyId(0x6106, CEVT_R8),
    MakePropertyId(0x6107, CEVT_I2)};

constexpr DWORD kImportedFlags = 44;

// Names the slots of an earlier version's set and opens each database that exists in the
// object store; true when at least one opened.
template <size_t N>
bool OpenEarlierSet(DatabaseSlot (&slots)[N], const wchar_t* const (&names)[N]) {
    bool present = false;
    for (size_t i = 0; i < N; ++i) {
        slots[i].database.Close();
        slots[i].name = names[i];
        slots[i].opened = slots[i].database.Open(names[i], 0, 0, nullptr);
        present = present || slots[i].opened;
    }
    return present;
}

// A stored id moved by the offset; 0 (no id) stays 0.
DWORD Shifted(DWORD id, DWORD offset) { return id ? id + offset : 0; }

// What the user chose for the imported data.
struct ImportChoice {
    DWORD walletId;
    CEOID walletObjectId;
    DWORD currencyId;
    CEOID currencyObjectId;
};

bool SetImported21() {
    CeRegKey key(1);
    const bool set = key.Create(HKEY_CURRENT_USER, kSettingsKey, nullptr) == 0 && key.SetDword(L"Imported21", 1) == 0;
    key.Close();
    return set;
}

}  // namespace

// ---- Reading the earlier formats ----

DWORD FinanceDatabase::ReadLastIdVersion1() {
    CeDatabase& database = version1Databases[kV1Version].database;
    if (!database.IsOpen() || !database.SeekFirst()) return 0;
    CeRecord& read = readRecords[kVersionDatabase];
    DWORD last = 0;
    if (!database.ReadRecord(read, 0, nullptr) || !read.GetInt32(kV1LastId, &last)) return 0;
    return last;
}

namespace {

// Positions an earlier version's database for a read: mode 0 stays at the current record,
// mode 1 goes to the record of the object id; any other mode finds nothing.
CEOID PositionFor(CeDatabase& database, int mode, CEOID objectId) {
    if (mode == 0) return database.SeekRelative(0);
    if (mode == 1) return database.SeekToOid(objectId);
    return 0;
}

}  // namespace

bool FinanceDatabase::ReadPreviousVersionBalanceAlert(BalanceAlertRecord& record, int mode) {
    CeDatabase& database = version20Databases[kV20BalanceAlert].database;
    CEOID position = PositionFor(database, mode, record.objectId);
    record.Reset();
    CeRecord& read = readRecords[kBalanceAlertDatabase];
    if (!position || !database.ReadRecord(read, std::size(kV20AlertProperties), kV20AlertProperties)) return false;
    read.GetInt32(0x5501, &record.accountId);
    read.GetInt32(0x5502, &record.sortKey);
    read.GetDouble(0x5503, &record.limit);
    record.objectId = read.GetOid();
    return true;
}

bool FinanceDatabase::ReadPreviousVersionBudgetRow(BudgetRowRecord& row, int mode) {
    CeDatabase& database = version20Databases[kV20Budget].database;
    CEOID position = PositionFor(database, mode, row.objectId);
    row.Reset();
    row.objectId = 0;
    CeRecord& read = readRecords[kBudgetDatabase];
    if (!position || !database.ReadRecord(read, std::size(kV20BudgetProperties), kV20BudgetProperties)) return false;
    read.GetInt32(0x6101, &row.sortKey);
    read.GetInt32(0x6102, &row.budgetId);
    read.GetInt32(0x6103, &row.reserved);
    read.GetInt32(0x6104, &row.categoryId);
    read.GetDouble(0x6105, &row.plannedIncome);
    read.GetDouble(0x6106, &row.plannedExpense);
    read.GetInt16(0x6107, &row.alert);
    row.objectId = read.GetOid();
    return true;
}

// ---- The import ----

namespace {

// The databases the previous version shares with the current schema. Where the live data is in
// the object store they are the live ones; where it is in a volume file, the previous
// version's stand apart in the object store.
constexpr int kSharedWithVersion20[] = {kCategoryDatabase, kPayeeDatabase, kSplitDatabase, kBudgetHeaderDatabase,
                                        kRecurrenceDatabase};

// The steps both imports share. Each stops at the first write that fails (false): the import is
// one run of writes, stored whole or not at all.
class EarlierDataImport {
public:
    EarlierDataImport(DataManager& manager, const ImportChoice& choice) : m_(manager), choice_(choice) {}

    // Every account of the database: stored id moved by the offset, the chosen currency and
    // wallet.
    bool ImportAccounts(CeDatabase& database, bool (FinanceDatabase::*read)(AccountRecord&)) {
        AccountRecord& account = m_.scratchAccount;
        for (CEOID oid = database.SeekFirst(); oid; oid = database.SeekNext()) {
            if (!(m_.*read)(account)) continue;
            account.storedId = Shifted(account.storedId, offset);
            account.currencyId = choice_.currencyId;
            account.currencyObjectId = choice_.currencyObjectId;
            account.walletId = choice_.walletId;
            account.walletObjectId = choice_.walletObjectId;
            const bool written = m_.WriteImportedAccount(account) != 0;
            if (written) m_.accounts.Add(account);
            account.FreeIcon();
            if (!written) return false;
        }
        return true;
    }

    // Every transaction: its own, partner and account ids moved by the offset (with the
    // category too when `shiftCategories`, else the category as the shared records were
    // copied), the chosen currency and wallet on both sides, rate 1.0, no split count yet,
    // marked as imported.
    bool ImportTransactions(CeDatabase& database, bool (FinanceDatabase::*read)(TransactionRecord&),
                            bool shiftCategories) {
        TransactionRecord& t = m_.scratchTransactions[0];
        for (CEOID oid = database.SeekFirst(); oid; oid = database.SeekNext()) {
            if (!(m_.*read)(t)) continue;
            t.storedId = Shifted(t.storedId, offset);
            t.partnerId = Shifted(t.partnerId, offset);
            t.accountId = Shifted(t.accountId, offset);
            t.transferAccountId = Shifted(t.transferAccountId, offset);
            t.accountObjectId = m_.accounts.FindIdByStoredId(t.accountId);
            t.transferAccountObjectId = t.transferAccountId ? m_.accounts.FindIdByStoredId(t.transferAccountId) : 0;
            t.categoryId = shiftCategories ? Shifted(t.categoryId, offset) : Copied(t.categoryId);
            if (shiftCategories) t.categoryObjectId = m_.categories.FindIdByStoredId(t.categoryId);
            t.currencyId = t.transferCurrencyId = choice_.currencyId;
            t.currencyObjectId = t.transferCurrencyObjectId = choice_.currencyObjectId;
            t.walletId = t.transferWalletId = choice_.walletId;
            t.walletObjectId = t.transferWalletObjectId = choice_.walletObjectId;
            t.rate = 1.0;
            t.hasSplits = 0;
            t.flags = kImportedFlags;
            if (!m_.WriteImportedTransaction(t)) return false;
            m_.transactions.Add(t, false);
        }
        m_.transactions.Sort();
        m_.transactions.ComputeAccountTotals(g_DisplayState.periodStart, g_DisplayState.periodEnd, m_.accounts);
        return true;
    }

    // Copies the records of the previous version's shared databases (`shared`, open in the
    // object store) into the live volume file: a category onto the live category of its name
    // when there is one, every other record under its stored id moved by the offset. The split
    // rows are taken into the all-splits table for StoreShiftedSplits.
    bool CopySharedRecords(DatabaseSlot* shared) {
        CeDatabase& categories = shared[kCategoryDatabase].database;
        for (CEOID oid = categories.SeekFirst(); oid; oid = categories.SeekNext()) {
            CategoryRecord& c = m_.scratchCategory;
            if (!m_.ReadCategory(c, shared)) continue;
            const DWORD old = c.storedId;
            bool written = true;
            if (const CategoryRecord* same = m_.categories.FindByFullNameString(c.fullName)) {
                copied_[old] = same->storedId;
            } else {
                c.storedId = Shifted(old, offset);
                written = m_.WriteImportedCategory(c) != 0;
                if (written) m_.categories.Add(c.objectId, c);
                copied_[old] = c.storedId;
            }
            c.FreeIcon();
            if (!written) return false;
        }
        CeDatabase& payees = shared[kPayeeDatabase].database;
        for (CEOID oid = payees.SeekFirst(); oid; oid = payees.SeekNext()) {
            PayeeRecord& p = m_.scratchPayee;
            if (!m_.ReadPayee(p, shared) || m_.payees.FindByName(p.name)) continue;
            p.storedId = Shifted(p.storedId, offset);
            if (!m_.WriteImportedPayee(p)) return false;
            m_.payees.Add(p.objectId, p);
        }
        CeDatabase& budgets = shared[kBudgetHeaderDatabase].database;
        for (CEOID oid = budgets.SeekFirst(); oid; oid = budgets.SeekNext()) {
            BudgetHeaderRecord budget;
            if (!budgets.ReadRecord(m_.readRecords[kBudgetHeaderDatabase], 0, nullptr)) continue;
            m_.ReadBudgetHeaderProperties(budget);
            const DWORD old = budget.storedId;
            budget.storedId = Shifted(old, offset);
            if (!m_.WriteNewBudgetHeader(budget, false)) return false;
            copied_[old] = budget.storedId;
        }
        CeDatabase& recurrences = shared[kRecurrenceDatabase].database;
        for (CEOID oid = recurrences.SeekFirst(); oid; oid = recurrences.SeekNext()) {
            RecurrenceRecord recurrence;
            if (!recurrences.ReadRecord(m_.readRecords[kRecurrenceDatabase], 0, nullptr)) continue;
            m_.GetRecurrenceProperties(recurrence);
            recurrence.recurrenceId = Shifted(recurrence.recurrenceId, offset);
            if (!m_.WriteNewRecurrence(recurrence, false)) return false;
        }
        m_.allSplits.Clear();
        CeDatabase& splits = shared[kSplitDatabase].database;
        CeRecord& read = m_.readRecords[kSplitDatabase];
        for (CEOID oid = splits.SeekFirst(); oid; oid = splits.SeekNext()) {
            SplitRecord row;
            if (!splits.ReadRecord(read, 0, nullptr)) continue;
            FinanceDatabase::GetSplitProperties(row, read);
            m_.allSplits.Add(row, false);
        }
        m_.allSplits.Sort();
        return true;
    }

    // A budget row of the previous version: the offset as its sort key, the chosen currency,
    // its budget and category as the shared records were copied.
    bool ImportBudgetRow(BudgetRowRecord& row) {
        row.sortKey = offset;
        row.currencyId = choice_.currencyId;
        row.budgetId = Copied(row.budgetId);
        row.categoryId = Copied(row.categoryId);
        if (!m_.WriteNewBudgetRow(row)) return false;
        m_.budgetRows.Add(row);
        return true;
    }

    // The split rows of the all-splits table, their transaction ids moved by the offset and
    // their category ids (moved too with `shiftCategories`, else as the shared records were
    // copied), written as new split records (the caller has emptied the split database).
    bool StoreShiftedSplits(bool shiftCategories) {
        for (int i = 0; i < m_.allSplits.GetCount(); ++i) {
            SplitRecord& row = *m_.allSplits.GetAt(i);
            row.transactionId = Shifted(row.transactionId, offset);
            row.categoryId = shiftCategories ? Shifted(row.categoryId, offset) : Copied(row.categoryId);
        }
        return m_.WriteSplits(m_.allSplits);
    }

    // Gives every imported transaction that has split rows its split count, storing it again
    // under its stored id.
    bool CountSplits() {
        std::unordered_map<DWORD, DWORD> counts;
        for (int i = 0; i < m_.allSplits.GetCount(); ++i) ++counts[m_.allSplits.GetAt(i)->transactionId];
        std::vector<TransactionRecord> split;
        for (int i = 0; i < m_.transactions.GetCount(); ++i) {
            const TransactionRecord& t = *m_.transactions.GetAt(i);
            auto found = counts.find(t.storedId);
            if (t.objectId == 0 || t.hasSplits > 0 || found == counts.end()) continue;
            split.push_back(t);
            split.back().hasSplits = found->second;
        }
        for (TransactionRecord& t : split)
            if (!m_.AddTransactionNoReload(t)) return false;
        return true;
    }

    // Rereads everything and keeps the counter past every stored id.
    bool Finish() {
        m_.LoadTransactions(m_.transactions);
        m_.Reload(true, false);
        return RaiseIdCounter(m_, m_.liveDatabases, HighestStoredId(m_.liveDatabases));
    }

    DWORD offset = 0;

private:
    // The id a record of the shared databases has in the live location: as copied, or its own
    // where nothing was copied (the shared databases are the live ones).
    DWORD Copied(DWORD id) const {
        auto found = copied_.find(id);
        return found == copied_.end() ? id : found->second;
    }

    DataManager& m_;
    ImportChoice choice_;
    std::unordered_map<DWORD, DWORD> copied_;
};

// The import's run of writes: committed, with "Imported21" set, when every write of `import`
// went through; else nothing of it is stored and `error` says why. The old data is deleted
// only after the commit stands (with `deleteOldData`, by `deleteOld`).
bool StoreImport(DataManager& manager, const std::function<bool()>& import, bool deleteOldData,
                 bool (FinanceDatabase::*deleteOld)(), DWORD* error) {
    // "Imported21" lies in the object store: with the data there it is set in the same commit.
    const bool dataInObjectStore = CHECK_SYSTEMGUID(&manager.GetLiveVolumeId());
    DWORD failed = 0;
    if (!BulkWriteScope::Store(manager, [&] { return import() && (!dataInObjectStore || SetImported21()); }, &failed)) {
        if (failed == 0) failed = ERROR_CAN_NOT_COMPLETE;
        if (error) *error = failed;
        DebugLog(L"The import of the earlier version's data stored nothing (error %u)", failed);
        return false;
    }
    if (!dataInObjectStore && !SetImported21()) DebugLog(L"Imported21 cannot be set (error %u)", GetLastError());
    if (deleteOldData) (manager.*deleteOld)();
    return true;
}

}  // namespace

bool DataManager::HasOldDataToImport(bool checkImported) {
    if (checkImported) {
        CeRegKey key(1);
        DWORD imported = 0;
        if (key.Open(HKEY_CURRENT_USER, kSettingsKey) && key.QueryDword(L"Imported21", &imported) != 0) imported = 0;
        key.Close();
        if (imported != 0) return false;
    }
    if (ImportVersion20Data(true, 0, 0, 0, 0, false)) return true;
    return ImportVersion1Data(true, 0, 0, 0, 0, false);
}

bool DataManager::ImportOldData(DWORD walletId, CEOID walletObjectId, DWORD currencyId, CEOID currencyObjectId,
                                bool deleteOldData, DWORD* error) {
    DWORD failed = 0;
    if (error) *error = 0;
    if (ImportVersion20Data(false, walletId, walletObjectId, currencyId, currencyObjectId, deleteOldData, &failed))
        return true;
    // The previous version's data that could not be stored is not passed over for the first's.
    if (failed) {
        if (error) *error = failed;
        return false;
    }
    return ImportVersion1Data(false, walletId, walletObjectId, currencyId, currencyObjectId, deleteOldData, error);
}

bool DataManager::ImportVersion20Data(bool probeOnly, DWORD walletId, CEOID walletObjectId, DWORD currencyId,
                                      CEOID currencyObjectId, bool deleteOldData, DWORD* error) {
    bool present = OpenEarlierSet(version20Databases, kVersion20Names);
    if (probeOnly || !present) return present;

    // Where the live data is in a volume file, the shared databases are opened apart in the
    // object store.
    DatabaseSlot shared[kFinanceDatabaseCount];
    const bool copyShared = !CHECK_SYSTEMGUID(&liveVolumeId);
    for (int index : kSharedWithVersion20) {
        if (!copyShared) break;
        shared[index].name = FinanceSchema(index).name;
        shared[index].opened = shared[index].database.Open(FinanceSchema(index).name, 0, 0, nullptr);
    }
    EarlierDataImport import(*this, {walletId, walletObjectId, currencyId, currencyObjectId});
    auto run = [&] {
        EmptyForVersion20Import();
        accounts.Clear();
        balanceAlerts.Clear();
        transactions.Clear();
        budgetRows.Clear();
        import.offset = ReadLastId();
        // The split database is shared: the rows stored name the previous version's
        // transactions.
        if (copyShared) {
            if (!import.CopySharedRecords(shared)) return false;
        } else {
            LoadSplits(allSplits);
        }

        if (version20Databases[kV20Account].opened &&
            !import.ImportAccounts(version20Databases[kV20Account].database, &FinanceDatabase::ReadVersion20Account))
            return false;
        if (version20Databases[kV20BalanceAlert].opened) {
            CeDatabase& database = version20Databases[kV20BalanceAlert].database;
            for (CEOID oid = database.SeekFirst(); oid; oid = database.SeekNext()) {
                BalanceAlertRecord alert;
                if (!ReadPreviousVersionBalanceAlert(alert, 0)) continue;
                // The alert of all accounts names no stored account.
                if (alert.accountId != kAllAccountsId) alert.accountId = Shifted(alert.accountId, import.offset);
                alert.currencyId = currencyId;
                if (!WriteNewBalanceAlert(alert)) return false;
                balanceAlerts.Add(alert);
            }
        }
        if (version20Databases[kV20Transaction].opened &&
            !import.ImportTransactions(version20Databases[kV20Transaction].database,
                                       &FinanceDatabase::ReadVersion20Transaction, false))
            return false;
        if (version20Databases[kV20Budget].opened) {
            CeDatabase& database = version20Databases[kV20Budget].database;
            for (CEOID oid = database.SeekFirst(); oid; oid = database.SeekNext()) {
                BudgetRowRecord row;
                if (ReadPreviousVersionBudgetRow(row, 0) && !import.ImportBudgetRow(row)) return false;
            }
        }
        return DeleteAllRecords(liveDatabases[kSplitDatabase].database) && import.StoreShiftedSplits(false) &&
               import.CountSplits() && import.Finish();
    };
    return StoreImport(*this, run, deleteOldData, &FinanceDatabase::DeleteVersion20Databases, error);
}

bool DataManager::ImportVersion1Data(bool probeOnly, DWORD walletId, CEOID walletObjectId, DWORD currencyId,
                                     CEOID currencyObjectId, bool deleteOldData, DWORD* error) {
    bool present = OpenEarlierSet(version1Databases, kVersion1Names);
    if (probeOnly || !present) return present;

    EarlierDataImport import(*this, {walletId, walletObjectId, currencyId, currencyObjectId});
    auto run = [&] {
        EmptyForVersion1Import(true);
        accounts.Clear();
        categories.Clear();
        payees.Clear();
        exchangeRates.Clear();
        transactions.Clear();
        balanceAlerts.Clear();
        allSplits.Clear();
        budgetRows.Clear();
        budgetHeaders.Clear();
        recurrences.Clear();
        importRows.Clear();
        // The first version's ids come after the ids still in use (the counter was emptied
        // with the version database).
        import.offset = ReadLastIdVersion1() + ReadLastId();

        if (version1Databases[kV1Account].opened &&
            !import.ImportAccounts(version1Databases[kV1Account].database, &FinanceDatabase::ReadVersion1Account))
            return false;
        if (version1Databases[kV1Category].opened) {
            CeDatabase& database = version1Databases[kV1Category].database;
            for (CEOID oid = database.SeekFirst(); oid; oid = database.SeekNext()) {
                if (!ReadVersion1Category(scratchCategory)) continue;
                scratchCategory.storedId = Shifted(scratchCategory.storedId, import.offset);
                const bool written = WriteImportedCategory(scratchCategory) != 0;
                if (written) categories.Add(scratchCategory.objectId, scratchCategory);
                scratchCategory.FreeIcon();
                if (!written) return false;
            }
        }
        if (version1Databases[kV1Payee].opened) {
            CeDatabase& database = version1Databases[kV1Payee].database;
            for (CEOID oid = database.SeekFirst(); oid; oid = database.SeekNext()) {
                if (!ReadVersion1Payee(scratchPayee)) continue;
                scratchPayee.storedId = Shifted(scratchPayee.storedId, import.offset);
                if (!WriteImportedPayee(scratchPayee)) return false;
                payees.Add(scratchPayee.objectId, scratchPayee);
            }
        }
        if (version1Databases[kV1Split].opened && !ImportVersion1Splits(allSplits)) return false;
        if (version1Databases[kV1Transaction].opened &&
            !import.ImportTransactions(version1Databases[kV1Transaction].database,
                                       &FinanceDatabase::ReadVersion1Transaction, true))
            return false;
        return DeleteAllRecords(liveDatabases[kSplitDatabase].database) && import.StoreShiftedSplits(true) &&
               import.CountSplits() && import.Finish();
    };
    return StoreImport(*this, run, deleteOldData, &FinanceDatabase::DeleteVersion1Databases, error);
}

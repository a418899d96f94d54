// The import of the two earlier versions' data. Both kept their data in property databases of
// the object store under other names; the previous version shares six databases with the
// current schema (categories, payees, split rows, budgets, recurrences and the version record),
// so only its accounts, balance alerts, transactions and budget rows are imported. The first
// version's six databases are imported whole.
//
// Imported stored ids are moved past the ids in use by an offset; the counter is then raised
// past every id the location holds, so that no new record is given an imported id.
#include <data/BulkWriteScope.h>
#include <data/DataManager.h>
#include <data/StoredIdCounter.h>

#include <context/DisplayState.h>

#include <foundation/CeRegKey.h>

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

void SetImported21() {
    CeRegKey key(1);
    key.Create(HKEY_CURRENT_USER, kSettingsKey, nullptr);
    key.SetDword(L"Imported21", 1);
    key.Close();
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

// The steps both imports share.
class EarlierDataImport {
public:
    EarlierDataImport(DataManager& manager, const ImportChoice& choice) : m_(manager), choice_(choice) {}

    // Every account of the database: stored id moved by the offset, the chosen currency and
    // wallet.
    void ImportAccounts(CeDatabase& database, bool (FinanceDatabase::*read)(AccountRecord&)) {
        AccountRecord& account = m_.scratchAccount;
        for (CEOID oid = database.SeekFirst(); oid; oid = database.SeekNext()) {
            if (!(m_.*read)(account)) continue;
            account.storedId = Shifted(account.storedId, offset);
            account.currencyId = choice_.currencyId;
            account.currencyObjectId = choice_.currencyObjectId;
            account.walletId = choice_.walletId;
            account.walletObjectId = choice_.walletObjectId;
            if (m_.WriteImportedAccount(account)) m_.accounts.Add(account);
            account.FreeIcon();
        }
    }

    // Every transaction: its own, partner and account ids moved by the offset (with the
    // category too when `shiftCategories`), the chosen currency and wallet on both sides, rate
    // 1.0, no split count yet, marked as imported.
    void ImportTransactions(CeDatabase& database, bool (FinanceDatabase::*read)(TransactionRecord&),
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
            if (shiftCategories) {
                t.categoryId = Shifted(t.categoryId, offset);
                t.categoryObjectId = m_.categories.FindIdByStoredId(t.categoryId);
            }
            t.currencyId = t.transferCurrencyId = choice_.currencyId;
            t.currencyObjectId = t.transferCurrencyObjectId = choice_.currencyObjectId;
            t.walletId = t.transferWalletId = choice_.walletId;
            t.walletObjectId = t.transferWalletObjectId = choice_.walletObjectId;
            t.rate = 1.0;
            t.hasSplits = 0;
            t.flags = kImportedFlags;
            if (m_.WriteImportedTransaction(t)) m_.transactions.Add(t, false);
        }
        m_.transactions.Sort();
        m_.transactions.ComputeAccountTotals(g_DisplayState.periodStart, g_DisplayState.periodEnd, m_.accounts);
    }

    // The split rows of the all-splits table, their transaction ids (and with
    // `shiftCategories` their category ids) moved by the offset, written as new split records
    // (the caller has emptied the split database).
    void StoreShiftedSplits(bool shiftCategories) {
        for (int i = 0; i < m_.allSplits.GetCount(); ++i) {
            SplitRecord& row = *m_.allSplits.GetAt(i);
            row.transactionId = Shifted(row.transactionId, offset);
            if (shiftCategories) row.categoryId = Shifted(row.categoryId, offset);
        }
        m_.WriteSplits(m_.allSplits);
    }

    // Gives every imported transaction that has split rows its split count, storing it again
    // under its stored id.
    void CountSplits() {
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
        for (TransactionRecord& t : split) m_.AddTransactionNoReload(t);
    }

    // Rereads everything, notes the import, and keeps the counter past every stored id.
    void Finish() {
        m_.LoadTransactions(m_.transactions);
        m_.Reload(true, false);
        SetImported21();
        RaiseIdCounter(m_, m_.liveDatabases, HighestStoredId(m_.liveDatabases));
    }

    DWORD offset = 0;

private:
    DataManager& m_;
    ImportChoice choice_;
};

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
                                bool deleteOldData) {
    if (ImportVersion20Data(false, walletId, walletObjectId, currencyId, currencyObjectId, deleteOldData))
        return true;
    return ImportVersion1Data(false, walletId, walletObjectId, currencyId, currencyObjectId, deleteOldData);
}

bool DataManager::ImportVersion20Data(bool probeOnly, DWORD walletId, CEOID walletObjectId, DWORD currencyId,
                                      CEOID currencyObjectId, bool deleteOldData) {
    bool present = OpenEarlierSet(version20Databases, kVersion20Names);
    if (probeOnly || !present) return present;

    BulkWriteScope scope(*this);
    EmptyForVersion20Import();
    accounts.Clear();
    balanceAlerts.Clear();
    transactions.Clear();
    budgetRows.Clear();
    EarlierDataImport import(*this, {walletId, walletObjectId, currencyId, currencyObjectId});
    import.offset = ReadLastId();

    if (version20Databases[kV20Account].opened)
        import.ImportAccounts(version20Databases[kV20Account].database, &FinanceDatabase::ReadVersion20Account);
    if (version20Databases[kV20BalanceAlert].opened) {
        CeDatabase& database = version20Databases[kV20BalanceAlert].database;
        for (CEOID oid = database.SeekFirst(); oid; oid = database.SeekNext()) {
            BalanceAlertRecord alert;
            if (!ReadPreviousVersionBalanceAlert(alert, 0)) continue;
            // The alert of all accounts names no stored account.
            if (alert.accountId != kAllAccountsId) alert.accountId = Shifted(alert.accountId, import.offset);
            alert.currencyId = currencyId;
            if (WriteNewBalanceAlert(alert)) balanceAlerts.Add(alert);
        }
    }
    if (version20Databases[kV20Transaction].opened)
        import.ImportTransactions(version20Databases[kV20Transaction].database,
                                  &FinanceDatabase::ReadVersion20Transaction, false);
    if (version20Databases[kV20Budget].opened) {
        CeDatabase& database = version20Databases[kV20Budget].database;
        for (CEOID oid = database.SeekFirst(); oid; oid = database.SeekNext()) {
            BudgetRowRecord row;
            if (!ReadPreviousVersionBudgetRow(row, 0)) continue;
            row.sortKey = import.offset;
            row.currencyId = currencyId;
            if (WriteNewBudgetRow(row)) budgetRows.Add(row);
        }
    }
    // The split database is shared: the rows stored name the previous version's transactions.
    LoadSplits(allSplits);
    DeleteAllRecords(liveDatabases[kSplitDatabase].database);
    import.StoreShiftedSplits(false);
    import.CountSplits();
    import.Finish();
    scope.Commit();
    if (deleteOldData) DeleteVersion20Databases();
    return true;
}

bool DataManager::ImportVersion1Data(bool probeOnly, DWORD walletId, CEOID walletObjectId, DWORD currencyId,
                                     CEOID currencyObjectId, bool deleteOldData) {
    bool present = OpenEarlierSet(version1Databases, kVersion1Names);
    if (probeOnly || !present) return present;

    BulkWriteScope scope(*this);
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
    EarlierDataImport import(*this, {walletId, walletObjectId, currencyId, currencyObjectId});
    // The first version's ids come after the ids still in use (the counter was emptied with
    // the version database).
    import.offset = ReadLastIdVersion1() + ReadLastId();

    if (version1Databases[kV1Account].opened)
        import.ImportAccounts(version1Databases[kV1Account].database, &FinanceDatabase::ReadVersion1Account);
    if (version1Databases[kV1Category].opened) {
        CeDatabase& database = version1Databases[kV1Category].database;
        for (CEOID oid = database.SeekFirst(); oid; oid = database.SeekNext()) {
            if (!ReadVersion1Category(scratchCategory)) continue;
            scratchCategory.storedId = Shifted(scratchCategory.storedId, import.offset);
            if (WriteImportedCategory(scratchCategory)) categories.Add(scratchCategory.objectId, scratchCategory);
            scratchCategory.FreeIcon();
        }
    }
    if (version1Databases[kV1Payee].opened) {
        CeDatabase& database = version1Databases[kV1Payee].database;
        for (CEOID oid = database.SeekFirst(); oid; oid = database.SeekNext()) {
            if (!ReadVersion1Payee(scratchPayee)) continue;
            scratchPayee.storedId = Shifted(scratchPayee.storedId, import.offset);
            if (WriteImportedPayee(scratchPayee)) payees.Add(scratchPayee.objectId, scratchPayee);
        }
    }
    if (version1Databases[kV1Split].opened) ImportVersion1Splits(allSplits);
    if (version1Databases[kV1Transaction].opened)
        import.ImportTransactions(version1Databases[kV1Transaction].database,
                                  &FinanceDatabase::ReadVersion1Transaction, true);
    DeleteAllRecords(liveDatabases[kSplitDatabase].database);
    import.StoreShiftedSplits(true);
    import.CountSplits();
    import.Finish();
    scope.Commit();
    if (deleteOldData) DeleteVersion1Databases();
    return true;
}

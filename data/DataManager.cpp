#include <data/DataManager.h>

#include <data/WorkBeside.h>

#include <context/DisplayState.h>

#include <foundation/DebugLog.h>
#include <foundation/StaticOrder.h>

namespace {
NeverDestroyed<DataManager> dataManager PURSA_STATIC_RANK(kStaticRankDataManager);
}  // namespace
DataManager& g_DataManager = dataManager.value;

DataManager::DataManager() = default;

DataManager::~DataManager() = default;

void DataManager::Reload(bool reloadTables, bool seedDefaults) {
    if (reloadTables) {
        LoadAccounts(accounts);
        LoadBudgetHeaders(budgetHeaders);
        LoadCategories(categories);
        LoadPayees(payees);
        LoadBudgetRows(budgetRows);
        LoadBalanceAlerts(balanceAlerts);
        balanceAlerts.Sort();
        // The split rows are read beside the transactions, through a connection of their own;
        // where the volume gives none, while the list is built and sorted.
        if (HANDLE apart = DatabaseOf(kSplitDatabase).OpenApart()) {
            bool read = false;
            auto splits = [this, apart, &read] { read = LoadSplitsApart(allSplits, apart); };
            {
                std::jthread reading = StartBeside(splits);
                LoadTransactions(transactions);
            }
            CloseHandle(apart);
            // A walk apart that failed is done again through the volume, as a walk without a
            // connection of its own would have been.
            if (!read) LoadSplits(allSplits);
        } else {
            LoadTransactions(transactions, [this] { LoadSplits(allSplits); });
        }
        LoadRecurrences(recurrences);
        LoadCurrencies(currencies, seedDefaults);
        LoadExchangeRates(exchangeRates);
        LoadWallets(wallets, seedDefaults);
        transactions.LinkTransferPartners();
        NoteUnreadRecords();
        // The live file is checked whole once after it is opened, once it has been read.
        if (liveFileUnchecked_) StartFileCheck();
    }
    const DWORD start = g_DisplayState.periodStart;
    const DWORD end = g_DisplayState.periodEnd;
    transactions.ComputeTotals(start, end, allSplits, categories, accounts, payees);
}

void DataManager::NoteUnreadRecords() {
    unreadAtLoad = {};
    unreadAtLoad.fileDamaged = liveFileDamaged_;
    // What an empty file held is gone, and nothing counts it.
    unreadAtLoad.foundEmpty = liveFileFoundEmpty_;
    if (liveFileFoundEmpty_) DebugLog(L"Reload: the file \"%s\" was found empty", liveVolumePath.GetText());
    for (int index : kUserDataDatabases) {
        CeDatabase& database = DatabaseOf(index);
        const CeDatabase::WalkResult& walk = database.LastWalk();
        unreadAtLoad.read += walk.records;
        if (walk.error == 0) continue;
        ++unreadAtLoad.databases;
        DWORD stored = 0;
        if (database.CountRecords(stored))
            unreadAtLoad.records += stored > walk.records ? stored - walk.records : 0;
        else
            unreadAtLoad.uncounted = true;
        DebugLog(L"Reload: %s could not be read whole (error %u): %u records read, %u stored", database.GetName(),
                 walk.error, walk.records, stored);
    }
}

const TransactionRecord* DataManager::FindLiveTransaction(DWORD storedId) const {
    // From the end: a transaction just added, whose split rows are stored next, is found at once.
    for (int i = transactions.GetCount() - 1; i >= 0; --i) {
        const TransactionRecord* entry = transactions.GetAt(i);
        if (entry->objectId != 0 && entry->storedId == storedId) return entry;
    }
    return nullptr;
}

bool DataManager::RewriteCachedTransaction(const TransactionRecord& entry, const TransactionRecord& changed) {
    if (!UpdateTransactionRecord(changed)) return false;
    transactions.UpdateEntry(&entry, changed);
    return true;
}

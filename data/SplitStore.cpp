// Split rows in the database: the storage routines of the finance database and the data
// manager's split operations.
#include <data/BulkWriteScope.h>
#include <data/DataManager.h>

// Fills the shared split write template; a WriteTemplate call after it stores the row.
void FinanceDatabase::PutSplitProperties(const SplitRecord& row) {
    CeRecord& t = writeTemplates[kSplitDatabase];
    t.SetInt32(SplitProperty::TransactionId, row.transactionId);
    t.SetInt32(SplitProperty::Order, row.order);
    t.SetDouble(SplitProperty::Amount, row.amount);
    t.SetInt32(SplitProperty::CategoryId, row.categoryId);
}

bool FinanceDatabase::GetSplitProperties(SplitRecord& row, const CeRecord& read) {
    read.GetInt32(SplitProperty::TransactionId, &row.transactionId);
    read.GetInt32(SplitProperty::Order, &row.order);
    read.GetInt32(SplitProperty::CategoryId, &row.categoryId);
    read.GetDouble(SplitProperty::Amount, &row.amount);
    return true;
}

// On a failed write it returns false at once. The rows already written stay stored and are listed
// in `written`, so a caller can delete them.
bool FinanceDatabase::WriteSplitRows(const SplitTable& table, std::vector<CEOID>* written) {
    for (int i = 0; i < table.GetCount(); ++i) {
        PutSplitProperties(*table.GetAt(i));
        CEOID oid = WriteTemplate(kSplitDatabase);
        if (!oid) return false;
        if (written) written->push_back(oid);
    }
    return true;
}

bool FinanceDatabase::WriteSplits(const SplitTable& table) { return WriteSplitRows(table, nullptr); }

// Finds the stored records of one transaction. The id is set in the write template so that its
// property value serves as the seek key, which overwrites that field of the template.
std::vector<CEOID> FinanceDatabase::SplitRecordsOf(DWORD transactionStoredId) {
    std::vector<CEOID> records;
    CeRecord& t = writeTemplates[kSplitDatabase];
    t.SetInt32(SplitProperty::TransactionId, transactionStoredId);
    const CEPROPVAL* key =
        &t.GetProperties()[t.FindProperty(MakePropertyId(SplitProperty::TransactionId, CEVT_UI4))];
    CeDatabase& database = DatabaseOf(kSplitDatabase);
    for (CEOID oid = database.SeekValueFirstEqual(key); oid; oid = database.SeekValueNextEqual(key))
        records.push_back(oid);
    return records;
}

// Stops at the first failed delete, leaving the records after it stored.
bool FinanceDatabase::DeleteSplitRecords(DWORD transactionStoredId) {
    for (CEOID oid : SplitRecordsOf(transactionStoredId))
        if (!DeleteOne(kSplitDatabase, oid)) return false;
    return true;
}

void FinanceDatabase::LoadSplits(SplitTable& table) {
    table.Clear();
    // The rows are read on several threads and added in the order the file keeps them; the
    // table sorts itself.
    struct NoState {};
    auto runs = CollectRunsOnThreads<std::vector<SplitRecord>, NoState>(
        DatabaseOf(kSplitDatabase), kLoadThreads, [](NoState&, std::vector<SplitRecord>& rows, CeRecord& read) {
            GetSplitProperties(rows.emplace_back(), read);
        });
    // The row count is summed first so that the table reserves space once; rows go in unsorted,
    // followed by one sort.
    size_t count = 0;
    for (const auto& rows : runs) count += rows.size();
    table.Reserve(static_cast<int>(count));
    for (const auto& rows : runs)
        for (const SplitRecord& row : rows) table.Add(row, false);
    table.Sort();
}

// Reads through the separate handle `apart`. The table is sorted even when the walk stops early,
// and the result is the walk's own.
bool FinanceDatabase::LoadSplitsApart(SplitTable& table, HANDLE apart) {
    table.Clear();
    CeRecord read;
    const bool walked = DatabaseOf(kSplitDatabase).WalkApart(apart, read, [&table](CeRecord& record) {
        SplitRecord row;
        GetSplitProperties(row, record);
        table.Add(row, false);
        return true;
    });
    table.Sort();
    return walked;
}

bool FinanceDatabase::LoadSplitsOfTransaction(DWORD transactionStoredId, SplitTable& table) {
    table.Clear();
    bool lastRead = false;
    CeDatabase& database = DatabaseOf(kSplitDatabase);
    for (CEOID oid : SplitRecordsOf(transactionStoredId)) {
        lastRead = database.SeekToOid(oid) && ReadCurrent(kSplitDatabase);
        if (!lastRead) continue;
        SplitRecord row;
        GetSplitProperties(row, readRecords[kSplitDatabase]);
        table.Add(row, true);
    }
    // The result reports only the last record found: earlier failed reads are skipped, and a
    // transaction with no records gives false.
    return lastRead;
}

// Adds to whatever the table already holds without clearing it and skips records that cannot be
// read. It then sorts the whole table and writes it to the split database.
bool FinanceDatabase::ImportVersion1Splits(SplitTable& table) {
    CeDatabase& database = version1Databases[4].database;
    CeRecord& read = readRecords[kSplitDatabase];
    for (CEOID oid = database.SeekFirst(); oid; oid = database.SeekNext()) {
        if (!database.ReadRecord(read, 0, nullptr)) continue;
        SplitRecord row;
        GetSplitProperties(row, read);
        table.Add(row, false);
    }
    table.Sort();
    return WriteSplits(table);
}

// ---- Data manager ----

bool DataManager::SaveSplits(SplitTable& table, bool sort) { return ReplaceSplits(table, sort); }

bool DataManager::ReplaceSplits(SplitTable& table, bool sort) {
    // Only a live transaction's rows are replaced; otherwise nothing is written and the result is
    // false.
    const TransactionRecord* transaction = FindLiveTransaction(table.GetTransactionId());
    return transaction && ReplaceSplitsOf(transaction, table, sort);
}

bool DataManager::ReplaceSplitsOf(const TransactionRecord* transaction, SplitTable& table, bool sort) {
    const DWORD id = table.GetTransactionId();
    // hasSplits serves as the row count. Replacing 3 rows with 2 rewrites the transaction with a
    // count of 2, while replacing 3 with 3 only marks and checks.
    const DWORD oldCount = transaction->hasSplits;
    // Each return before Commit leaves the scope uncommitted.
    BulkWriteScope once(*this);
    TransactionRecord changed = *transaction;
    changed.hasSplits = static_cast<DWORD>(table.GetCount());
    // A transaction that holds the count already (one just written with its rows to follow)
    // is not written again; the rewrite's marks and checks are made all the same.
    const bool recount = changed.hasSplits != oldCount;
    if (recount && !RewriteCachedTransaction(*transaction, changed)) return false;
    if (!recount) {
        MarkDirty();
        CheckBalanceAlerts();
        CheckBudgetAlerts();
    }
    // The new rows are stored before the old ones go, so that a failure loses no row.
    std::vector<CEOID> old = SplitRecordsOf(id);
    std::vector<CEOID> written;
    bool stored = WriteSplitRows(table, &written);
    // A failed delete ends the loop and sends control to the rollback below.
    for (size_t i = 0; stored && i < old.size(); ++i) stored = DeleteOne(kSplitDatabase, old[i]);
    if (!stored) {
        for (CEOID oid : written) DeleteOne(kSplitDatabase, oid);
        // The rollback deletes the new rows and puts the old count back on the stored transaction.
        changed.hasSplits = oldCount;
        if (recount) RewriteCachedTransaction(*transaction, changed);
        return false;
    }
    // Memory changes only once the database holds the new rows: the old rows of the id are removed
    // and the new ones are appended.
    allSplits.DetachTransaction(id);
    allSplits.AppendAll(table);
    // With sort false, the caller sorts and recomputes later, once for many replacements.
    if (sort) SortSplitsAndRecompute();
    return once.Commit();
}

bool DataManager::DeleteSplits(DWORD transactionStoredId, bool sort) {
    // Only for a live transaction; the rows leave memory before their records are deleted.
    if (!FindLiveTransaction(transactionStoredId)) return false;
    BulkWriteScope once(*this);
    allSplits.DetachTransaction(transactionStoredId);
    if (sort) SortSplitsAndRecompute();
    return DeleteSplitRecords(transactionStoredId) && once.Commit();
}

void DataManager::SortSplitsAndRecompute() {
    allSplits.Sort();
    // The category totals count a split transaction through its rows, which a write of the
    // transaction itself (and its recompute) comes before.
    Reload(false, true);
}

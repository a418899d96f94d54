// Balance alerts in the database: reading and writing the stored alerts.
#include <data/BulkWriteScope.h>
#include <data/DataManager.h>

#include <platform/errors.h>

#include <vector>

// Stages the alert in the shared write template of the balance alert database, and WriteTemplate
// stores it. The object id is not a property.
void FinanceDatabase::FillBalanceAlertProperties(const BalanceAlertRecord& record) {
    CeRecord& t = writeTemplates[kBalanceAlertDatabase];
    t.SetInt32(BalanceAlertProperty::AccountId, record.accountId);
    t.SetInt32(BalanceAlertProperty::CurrencyId, record.currencyId);
    t.SetInt32(BalanceAlertProperty::SortKey, record.sortKey);
    t.SetDouble(BalanceAlertProperty::Limit, record.limit);
}

// Reads the record last loaded for this database, so a read of the current record must come first,
// as ReadCurrent does in DeleteAllBalanceAlerts. The getters' results are not checked, so the
// return is always true.
bool FinanceDatabase::ReadBalanceAlertProperties(BalanceAlertRecord& record) {
    const CeRecord& r = readRecords[kBalanceAlertDatabase];
    r.GetInt32(BalanceAlertProperty::AccountId, &record.accountId);
    r.GetInt32(BalanceAlertProperty::CurrencyId, &record.currencyId);
    r.GetInt32(BalanceAlertProperty::SortKey, &record.sortKey);
    r.GetDouble(BalanceAlertProperty::Limit, &record.limit);
    return true;
}

// Clears the table first, so it holds only what is stored. Returns true when at least one record
// was read. Add drops a stored alert whose account is already in the table.
bool FinanceDatabase::LoadBalanceAlerts(BalanceAlertTable& table) {
    table.Clear();
    bool read = false;
    ForEachByPosition(kBalanceAlertDatabase, [&](CEOID oid) {
        BalanceAlertRecord alert;
        ReadBalanceAlertProperties(alert);
        alert.objectId = oid;
        table.Add(alert);
        read = true;
    });
    return read;
}

bool FinanceDatabase::WriteNewBalanceAlert(const BalanceAlertRecord& record) {
    FillBalanceAlertProperties(record);
    return WriteTemplate(kBalanceAlertDatabase) != 0;
}

bool FinanceDatabase::WriteBalanceAlerts(BalanceAlertTable& table) {
    bool written = false;
    // The result is that of the last write alone, and false for an empty table.
    for (int i = 0; i < table.GetCount(); ++i) written = WriteNewBalanceAlert(*table.GetAt(i));
    return written;
}

bool FinanceDatabase::DeleteAllBalanceAlerts() {
    CeDatabase& database = DatabaseOf(kBalanceAlertDatabase);
    // The ids are taken first, so that a record the platform refuses to delete is met once.
    std::vector<CEOID> records;
    for (CEOID oid = database.SeekFirst(); oid; oid = database.SeekNext()) records.push_back(oid);
    for (CEOID oid : records) {
        // The alert is read so the notification for its account can be taken down. When the seek
        // or the read fails, the record is still deleted.
        if (database.SeekToOid(oid) == oid && ReadCurrent(kBalanceAlertDatabase)) {
            BalanceAlertRecord alert;
            ReadBalanceAlertProperties(alert);
            g_DataManager.ShowBalanceAlert(CeString(), 0.0, 0.0, alert.accountId, false);
        }
        if (!DeleteOne(kBalanceAlertDatabase, oid)) break;
    }
    return false;
}

bool DataManager::ReplaceStoredRecords(int index, int count, const std::function<bool(int)>& fill) {
    CeDatabase& database = DatabaseOf(index);
    std::vector<CEOID> old;
    // Old ids are gathered before any write, so none of the new records are among those deleted.
    for (CEOID oid = database.SeekFirst(); oid; oid = database.SeekNext()) old.push_back(oid);
    BulkWriteScope once(*this);
    std::vector<CEOID> written;
    for (int i = 0; i < count; ++i) {
        if (!fill(i)) continue;
        const CEOID oid = WriteTemplate(index);
        if (!oid) {
            // This run's records are deleted again, and the scope then ends without Commit.
            for (CEOID made : written) DeleteOne(index, made);
            return false;
        }
        written.push_back(oid);
    }
    bool deleted = true;
    // The delete comes before the &&, so every old record is tried even after one fails.
    for (CEOID oid : old) deleted = DeleteOne(index, oid) && deleted;
    // Commit is skipped when a delete failed, and the scope's destructor then ends the run
    // unstored.
    return deleted && once.Commit();
}

bool DataManager::ReplaceBalanceAlerts(BalanceAlertTable& alerts) {
    const bool replaced = ReplaceStoredRecords(kBalanceAlertDatabase, alerts.GetCount(), [&](int i) {
        FillBalanceAlertProperties(*alerts.GetAt(i));
        return true;
    });
    // The table follows what is stored, whichever way the replacement went.
    const DWORD error = GetLastError();
    // Notifications go before the reload, which rebuilds the table that CheckBalanceAlerts then
    // tests.
    RemoveBalanceAlertNotifications();
    LoadBalanceAlerts(balanceAlerts);
    balanceAlerts.Sort();
    CheckBalanceAlerts();
    SetLastError(error);  // why the replacement was not stored, past the reading
    return replaced;
}

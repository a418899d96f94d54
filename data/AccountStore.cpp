// Accounts in the database: the storage routines of the finance database and the data
// manager's account operations.
#include <data/BulkWriteScope.h>
#include <data/DataManager.h>
#include <data/RecordFields.h>

#include <context/DisplayState.h>

#include <foundation/DebugLog.h>

#include <vector>

void FinanceDatabase::PutAccountProperties(const AccountRecord& record) {
    CeRecord& t = writeTemplates[kAccountDatabase];
    t.SetInt32(AccountProperty::Id, record.storedId);
    t.SetString(AccountProperty::Name, record.name);
    t.SetString(AccountProperty::Description, record.description);
    t.SetString(AccountProperty::Type, record.type);
    t.SetInt32(AccountProperty::BalanceDate, record.balanceDate);
    t.SetDouble(AccountProperty::Balance, record.balance);
    t.SetDouble(AccountProperty::CreditLimit, record.creditLimit);
    t.SetInt32(AccountProperty::Flags, record.flags);
    t.SetString(AccountProperty::Phone, record.phone);
    t.SetString(AccountProperty::Info, record.info);
    t.SetString(AccountProperty::Routing, record.routing);
    t.SetString(AccountProperty::Address, record.address);
    t.SetBlob(AccountProperty::Icon, record.iconData ? record.iconSize : 0, record.iconData);
    t.SetInt32(AccountProperty::CurrencyId, record.currencyId);
    t.SetInt32(AccountProperty::WalletId, record.walletId);
    MarkDirty();
}

bool FinanceDatabase::GetAccountProperties(AccountRecord& record) {
    const CeRecord& r = readRecords[kAccountDatabase];
    r.GetInt32(AccountProperty::Id, &record.storedId);
    ReadTextField(r, AccountProperty::Name, record.name);
    ReadTextField(r, AccountProperty::Description, record.description);
    ReadTextField(r, AccountProperty::Type, record.type);
    r.GetInt32(AccountProperty::BalanceDate, &record.balanceDate);
    r.GetDouble(AccountProperty::Balance, &record.balance);
    // The credit limit is read back like the rest, so that rewriting an account keeps it.
    r.GetDouble(AccountProperty::CreditLimit, &record.creditLimit);
    r.GetInt32(AccountProperty::Flags, &record.flags);
    ReadTextField(r, AccountProperty::Phone, record.phone);
    ReadTextField(r, AccountProperty::Info, record.info);
    ReadTextField(r, AccountProperty::Routing, record.routing);
    ReadTextField(r, AccountProperty::Address, record.address);
    ReadIconField(r, AccountProperty::Icon, record.iconData, record.iconSize);
    r.GetInt32(AccountProperty::CurrencyId, &record.currencyId);
    r.GetInt32(AccountProperty::WalletId, &record.walletId);
    return true;
}

namespace {

// Reads the current record of `database` into the account read record and the account.
bool ReadAccountFrom(FinanceDatabase& finance, CeDatabase& database, AccountRecord& record) {
    record.Reset();
    CeRecord& read = finance.readRecords[kAccountDatabase];
    if (!database.ReadRecord(read, 0, nullptr)) return false;
    finance.GetAccountProperties(record);
    record.objectId = read.GetOid();
    return true;
}

}  // namespace

bool FinanceDatabase::ReadAccount(AccountRecord& record, DatabaseSlot* set) {
    return ReadAccountFrom(*this, DatabaseOf(kAccountDatabase, set), record);
}

bool FinanceDatabase::ReadVersion1Account(AccountRecord& record) {
    return ReadAccountFrom(*this, version1Databases[1].database, record);
}

bool FinanceDatabase::ReadVersion20Account(AccountRecord& record) {
    return ReadAccountFrom(*this, version20Databases[0].database, record);
}

DWORD FinanceDatabase::WriteNewAccount(AccountRecord& record, bool newId) {
    record.objectId = 0;
    if (newId && !DrawId(record.storedId)) return 0;
    PutAccountProperties(record);
    record.objectId = WriteTemplate(kAccountDatabase);
    return record.objectId ? record.storedId : 0;
}

DWORD FinanceDatabase::WriteImportedAccount(AccountRecord& record) { return WriteNewAccount(record, false); }

bool FinanceDatabase::UpdateAccountRecord(const AccountRecord& record) {
    if (!SeekStored(kAccountDatabase, record.objectId)) return false;
    PutAccountProperties(record);
    bool written = RewriteTemplate(kAccountDatabase, record.objectId);
    g_DataManager.CheckBalanceAlerts();
    g_DataManager.CheckBudgetAlerts();
    return written;
}

bool FinanceDatabase::DeleteAccountRecord(CEOID objectId) {
    if (!DeleteOne(kAccountDatabase, objectId)) return false;
    MarkDirty();
    LoadAccounts(accounts);
    g_DataManager.CheckBalanceAlerts();
    g_DataManager.CheckBudgetAlerts();
    return true;
}

void FinanceDatabase::LoadAccounts(AccountList& table) {
    table.Clear();
    DatabaseOf(kAccountDatabase).Walk(readRecords[kAccountDatabase], [&](CeRecord& read) {
        scratchAccount.Reset();
        GetAccountProperties(scratchAccount);
        scratchAccount.objectId = read.GetOid();
        table.Add(scratchAccount);
        scratchAccount.FreeIcon();
        return true;
    });
}

// ---- Data manager ----

bool DataManager::UpdateAccount(AccountRecord& record, bool resort) {
    if (!UpdateAccountRecord(record)) return false;
    accounts.Update(record.objectId, record);
    if (resort) {
        accounts.Sort(g_DisplayState.accountOrder);
        transactions.ComputeAccountTotals(g_DisplayState.periodStart, g_DisplayState.periodEnd, accounts);
    }
    return true;
}

bool DataManager::AddAccount(AccountRecord& record, bool resort, bool newId) {
    if (AccountRecord* existing = accounts.FindByName(record.name)) {
        record = *existing;
    } else {
        if (!WriteNewAccount(record, newId)) return false;
        accounts.Add(record);
    }
    if (resort) accounts.Sort(g_DisplayState.accountOrder);
    return true;
}

bool DataManager::DeleteAccount(CEOID objectId, bool resort) {
    bool changed = resort;
    const AccountRecord* account = objectId == kAllAccountsId ? nullptr : accounts.FindById(objectId);
    if (!account) return false;
    const DWORD storedId = account->storedId;
    // Every deletion would check the alerts over the whole list: they are checked once, at the
    // end.
    BulkWriteScope once(*this);
    // Every transaction booked on the account goes, found in the list itself rather than by
    // the counts of the last totals, which may be out of date.
    std::vector<CEOID> booked;
    for (int i = 0; i < transactions.GetCount(); ++i) {
        const TransactionRecord* entry = transactions.GetAt(i);
        if (entry->objectId != 0 && entry->accountObjectId == objectId) booked.push_back(entry->objectId);
    }
    for (CEOID transaction : booked)
        if (transactions.FindById(transaction)) DeleteTransaction(transaction, false, true);
    if (!booked.empty()) {
        changed = true;
        transactions.Sort();
    }
    // The account's balance alert goes with it: stored on, it would name no account and block
    // the alerts screen's Save as an empty row.
    bool alertsGone = true;
    ForEachStored(kBalanceAlertDatabase, [&](CEOID oid) {
        BalanceAlertRecord alert;
        ReadBalanceAlertProperties(alert);
        if (alert.accountId == storedId) alertsGone = DeleteOne(kBalanceAlertDatabase, oid) && alertsGone;
    });
    if (!alertsGone) return false;
    LoadBalanceAlerts(balanceAlerts);
    balanceAlerts.Sort();
    if (!DeleteAccountRecord(objectId)) return false;
    accounts.RemoveById(objectId);
    if (changed) {
        accounts.Sort(g_DisplayState.accountOrder);
        LoadTransactions(transactions);
        Reload(false, true);
    }
    if (!once.Commit()) return false;
    // The balance check takes down the notifications of the alerts it still holds: the deleted
    // one's is taken down here.
    ShowBalanceAlert(CeString(), 0.0, 0.0, storedId, false);
    return true;
}

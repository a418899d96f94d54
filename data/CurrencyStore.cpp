// Currencies and exchange rates in the database: the storage routines of the finance database
// and the data manager's currency operations.
#include <data/BulkWriteScope.h>
#include <data/DataManager.h>
#include <data/RecordFields.h>

#include <context/DisplayState.h>
#include <context/LanguageTable.h>

#include <platform/errors.h>

namespace {

// The currencies an empty location starts with: name and code string ids, home flag.
struct DefaultCurrency {
    UINT name;
    UINT code;
    LONG home;
};
// Only the first entry has the home flag 1, so a location seeded from this list starts with
// exactly one home currency.
constexpr DefaultCurrency kDefaultCurrencies[] = {
    {33365, 33366, 1}, {33367, 33368, 0}, {33369, 33370, 0}, {33371, 33372, 0}};

}  // namespace

// Fills the currency write template that the following WriteTemplate or RewriteTemplate call
// stores, so it must come right before one of them. Code and name are cut to kMaxCategoryName: a
// longer text is stored shortened while the record in memory keeps it whole. The object id is not
// a property and is not written.
void FinanceDatabase::PutCurrencyProperties(const CurrencyRecord& record) {
    CeRecord& t = writeTemplates[kCurrencyDatabase];
    t.SetString(CurrencyProperty::Code, CutText(record.code, kMaxCategoryName).GetText());
    t.SetString(CurrencyProperty::Name, CutText(record.name, kMaxCategoryName).GetText());
    t.SetInt32(CurrencyProperty::Id, record.storedId);
    t.SetInt16(CurrencyProperty::Home, static_cast<SHORT>(record.home));
}

// The home flag is assigned only when the property is present, so a record without it keeps the
// flag the caller left, which is 0 after Reset. Always returns true.
bool FinanceDatabase::GetCurrencyProperties(CurrencyRecord& record, const CeRecord& read) {
    read.GetInt32(CurrencyProperty::Id, &record.storedId);
    ReadTextField(read, CurrencyProperty::Code, record.code);
    ReadTextField(read, CurrencyProperty::Name, record.name);
    SHORT home = 0;
    if (read.GetInt16(CurrencyProperty::Home, &home)) record.home = home;
    return true;
}

// Rereads the table in storage order. Defaults are seeded only when asked and when the database
// was read whole and gave no records. They are written with fresh stored ids, and then the table
// is read again so that it holds them with the object ids the database gave.
void FinanceDatabase::LoadCurrencies(CurrencyTable& table, bool seedDefaults) {
    auto load = [&] {
        table.Clear();
        ForEachByPosition(kCurrencyDatabase, [&](CEOID oid) {
            // Reset clears what the previous record left in the scratch record. Without it, a
            // record lacking the home property would inherit a home flag of 1 from the record read
            // before it.
            scratchCurrency.Reset();
            GetCurrencyProperties(scratchCurrency, readRecords[kCurrencyDatabase]);
            table.Add(oid, scratchCurrency);
        });
    };
    load();
    if (!seedDefaults || !IsReadWholeAndEmpty(kCurrencyDatabase, table.GetCount())) return;
    for (const DefaultCurrency& currency : kDefaultCurrencies) {
        scratchCurrency.Reset();
        scratchCurrency.name = LoadLocalizedString(currency.name);
        scratchCurrency.code = LoadLocalizedString(currency.code);
        scratchCurrency.home = currency.home;
        WriteNewCurrency(scratchCurrency, true);
    }
    // Reading again, rather than adding the scratch records, means the table holds only what was
    // actually stored; a default whose write failed gets no entry.
    load();
}

// The object id is cleared first, so any failure, including a failed DrawId, leaves 0, and
// AddCurrency takes that as not written. Without `newId` the record's stored id is written as it
// is.
bool FinanceDatabase::WriteNewCurrency(CurrencyRecord& record, bool newId) {
    record.objectId = 0;
    if (newId && !DrawId(record.storedId)) return false;
    PutCurrencyProperties(record);
    record.objectId = WriteTemplate(kCurrencyDatabase);
    return record.objectId != 0;
}

// Seeks the stored record first: a currency no longer in the database gives false before the
// template is filled or anything is rewritten.
bool FinanceDatabase::UpdateCurrencyRecord(const CurrencyRecord& record) {
    if (!SeekStored(kCurrencyDatabase, record.objectId)) return false;
    PutCurrencyProperties(record);
    return RewriteTemplate(kCurrencyDatabase, record.objectId);
}

bool FinanceDatabase::DeleteCurrencyRecord(CEOID objectId) { return DeleteOne(kCurrencyDatabase, objectId); }

void FinanceDatabase::PutExchangeRateProperties(const ExchangeRateRecord& record) {
    CeRecord& t = writeTemplates[kExchangeRateDatabase];
    t.SetInt32(ExchangeRateProperty::Id, record.storedId);
    t.SetInt32(ExchangeRateProperty::CurrencyA, record.currencyA);
    t.SetDouble(ExchangeRateProperty::AmountA, record.amountA);
    t.SetInt32(ExchangeRateProperty::CurrencyB, record.currencyB);
    t.SetDouble(ExchangeRateProperty::AmountB, record.amountB);
}

bool FinanceDatabase::GetExchangeRateProperties(ExchangeRateRecord& record, const CeRecord& read) {
    read.GetInt32(ExchangeRateProperty::Id, &record.storedId);
    read.GetInt32(ExchangeRateProperty::CurrencyA, &record.currencyA);
    read.GetDouble(ExchangeRateProperty::AmountA, &record.amountA);
    read.GetInt32(ExchangeRateProperty::CurrencyB, &record.currencyB);
    read.GetDouble(ExchangeRateProperty::AmountB, &record.amountB);
    return true;
}

// Every row read here enters through Add, so all of them are in the object-id index, unlike rows
// appended by WriteExchangeRates.
void FinanceDatabase::LoadExchangeRates(ExchangeRateTable& table) {
    table.Clear();
    ForEachByPosition(kExchangeRateDatabase, [&](CEOID oid) {
        scratchExchangeRate.Reset();
        GetExchangeRateProperties(scratchExchangeRate, readRecords[kExchangeRateDatabase]);
        table.Add(oid, scratchExchangeRate);
    });
}

// The object id the write returns is only tested, not kept, since the record is const.
bool FinanceDatabase::WriteNewExchangeRate(const ExchangeRateRecord& record) {
    PutExchangeRateProperties(record);
    return WriteTemplate(kExchangeRateDatabase) != 0;
}

bool FinanceDatabase::WriteExchangeRates(const ExchangeRateTable& table) {
    bool written = true;
    for (int i = 0; i < table.GetCount(); ++i) {
        const ExchangeRateRecord* rate = table.GetAt(i);
        // Rows lacking either currency are not written. The write is evaluated before `&&
        // written`, so one failed write does not stop the later rows from being tried; the result
        // is false if any write failed.
        if (rate->currencyA != 0 && rate->currencyB != 0) written = WriteNewExchangeRate(*rate) && written;
    }
    // The rows join the in-memory table through AppendAll, without index entries, as their object
    // ids were not kept.
    exchangeRates.AppendAll(table);
    return written;
}

bool DataManager::ReplaceExchangeRates(ExchangeRateTable& rates) {
    const bool replaced = ReplaceStoredRecords(kExchangeRateDatabase, rates.GetCount(), [&](int i) {
        const ExchangeRateRecord* rate = rates.GetAt(i);
        // Returning false here makes ReplaceStoredRecords write nothing for a row that lacks
        // either currency.
        if (rate->currencyA == 0 || rate->currencyB == 0) return false;
        PutExchangeRateProperties(*rate);
        return true;
    });
    // Saved because the rereading below calls the platform again and may change the last error.
    const DWORD error = GetLastError();
    LoadExchangeRates(exchangeRates);
    // With both flags false, Reload rereads no table and only recomputes the totals for the
    // display period.
    Reload(false, false);
    SetLastError(error);  // why the replacement was not stored, past the reading
    return replaced;
}

bool FinanceDatabase::DeleteAllExchangeRates() { return DeleteAllRecords(DatabaseOf(kExchangeRateDatabase)); }

// ---- Data manager ----

bool DataManager::SetHomeCurrency(CEOID objectId) {
    // All rewrites go into one commit, taken at the end.
    BulkWriteScope once(*this);
    bool cleared = true;
    for (int i = 0; i < currencies.GetCount(); ++i) {
        CurrencyRecord copy(*currencies.GetAt(i));
        // The target and any currency already without the flag are skipped, so only flagged
        // currencies are rewritten. For example, with flags 1, 0, 1 and the third as target, only
        // the first is rewritten. Working on a copy keeps the table entry unchanged unless the
        // rewrite succeeds.
        if (copy.objectId == objectId || copy.home == 0) continue;
        copy.home = 0;
        // UpdateCurrency is evaluated before `&& cleared`, so a failure does not stop the
        // remaining rewrites.
        cleared = UpdateCurrency(copy, true) && cleared;
    }
    // Commit is reached only when every rewrite succeeded.
    return cleared && once.Commit();
}

bool DataManager::UpdateCurrency(CurrencyRecord& record, bool) {
    // Database first: the table entry changes only after the stored record was rewritten.
    if (!UpdateCurrencyRecord(record)) return false;
    currencies.Update(record.objectId, record);
    return true;
}

bool DataManager::AddCurrency(CurrencyRecord& record, bool, bool newId) {
    // A failed write leaves objectId 0 and nothing is added to the table.
    if (!WriteNewCurrency(record, newId)) return false;
    currencies.Add(record.objectId, record);
    return true;
}

bool DataManager::DeleteCurrency(CEOID objectId) {
    if (!DeleteCurrencyRecord(objectId)) return false;
    currencies.RemoveById(objectId);
    return true;
}

// Looks only in the in-memory tables, so the answer reflects what was last loaded or added there.
bool DataManager::IsCurrencyUnused(DWORD storedId) {
    for (int i = 0; i < accounts.GetCount(false); ++i)
        if (accounts.GetAtStorage(i, false)->currencyId == storedId) return false;
    for (int i = 0; i < budgetRows.GetCount(); ++i)
        if (budgetRows.GetAt(i)->currencyId == storedId) return false;
    // Both sides of a transfer name a currency.
    for (int i = 0; i < transactions.GetCount(); ++i) {
        const TransactionRecord* t = transactions.GetAt(i);
        // Entries with object id 0 are not live and are passed over, as FindLiveTransaction also
        // does.
        if (t->objectId != 0 && (t->currencyId == storedId || t->transferCurrencyId == storedId)) return false;
    }
    for (int i = 0; i < balanceAlerts.GetCount(); ++i)
        if (balanceAlerts.GetAt(i)->currencyId == storedId) return false;
    for (int i = 0; i < exchangeRates.GetCount(); ++i) {
        const ExchangeRateRecord* rate = exchangeRates.GetAt(i);
        // Any rate naming the currency on either side keeps it in use, including rows appended
        // without an index entry.
        if (rate->currencyA == storedId || rate->currencyB == storedId) return false;
    }
    return true;
}

bool DataManager::ReplaceCurrency(CEOID oldObjectId, CEOID newObjectId) {
    CurrencyRecord* oldCurrency = currencies.FindById(oldObjectId);
    CurrencyRecord* newCurrency = currencies.FindById(newObjectId);
    // Both currencies must be in the table and must differ; otherwise the result is false before
    // anything is written.
    if (!oldCurrency || !newCurrency || oldCurrency == newCurrency) return false;
    // Records name currencies by stored id, so stored ids are what the loops below search and
    // write.
    const DWORD from = oldCurrency->storedId;
    const DWORD to = newCurrency->storedId;
    // Every rewrite would check the alerts over the whole list: they are checked once, at the end.
    BulkWriteScope once(*this);
    bool moved = true;
    for (int i = 0; i < accounts.GetCount(false); ++i) {
        const AccountRecord* account = accounts.GetAtStorage(i, false);
        if (account->currencyId != from) continue;
        AccountRecord copy(*account);
        copy.currencyId = to;
        copy.currencyObjectId = newObjectId;
        // The update is evaluated before `&& moved`, so every account is tried; the loops below
        // follow the same pattern.
        moved = UpdateAccount(copy, true) && moved;
    }
    // Budget rows, balance alerts and rates are changed in the database, where every one of
    // them is, and their tables read again.
    ForEachStored(kBudgetDatabase, [&](CEOID oid) {
        BudgetRowRecord row;
        ReadBudgetRowProperties(row);
        if (row.currencyId != from) return;
        row.currencyId = to;
        FillBudgetRowProperties(row);
        // The row was read from the stored record at `oid` and is rewritten in place under that
        // same object id.
        moved = RewriteTemplate(kBudgetDatabase, oid) && moved;
    });
    LoadBudgetRows(budgetRows);
    ForEachStored(kBalanceAlertDatabase, [&](CEOID oid) {
        BalanceAlertRecord alert;
        ReadBalanceAlertProperties(alert);
        if (alert.currencyId != from) return;
        alert.currencyId = to;
        FillBalanceAlertProperties(alert);
        moved = RewriteTemplate(kBalanceAlertDatabase, oid) && moved;
    });
    LoadBalanceAlerts(balanceAlerts);
    // The reloaded alerts are sorted again, as Reload does after LoadBalanceAlerts.
    balanceAlerts.Sort();
    ForEachStored(kExchangeRateDatabase, [&](CEOID oid) {
        ExchangeRateRecord rate;
        GetExchangeRateProperties(rate, readRecords[kExchangeRateDatabase]);
        // Rates that name the old currency on either side are deleted rather than moved. Moving a
        // rate between the old and the new currency would leave a rate from the new currency to
        // itself.
        if (rate.currencyA == from || rate.currencyB == from) moved = DeleteOne(kExchangeRateDatabase, oid) && moved;
    });
    LoadExchangeRates(exchangeRates);
    for (int i = 0; i < transactions.GetCount(); ++i) {
        const TransactionRecord* entry = transactions.GetAt(i);
        if (entry->objectId == 0 || (entry->currencyId != from && entry->transferCurrencyId != from)) continue;
        // The scratch transaction takes the change, so the list entry stays as it was unless the
        // rewrite succeeds.
        TransactionRecord& changed = scratchTransactions[0];
        changed = *entry;
        // Each side is checked on its own: a transfer whose two currency ids are both the old one
        // gets both changed, each with the new currency's object id.
        if (changed.currencyId == from) {
            changed.currencyId = to;
            changed.currencyObjectId = newObjectId;
        }
        if (changed.transferCurrencyId == from) {
            changed.transferCurrencyId = to;
            changed.transferCurrencyObjectId = newObjectId;
        }
        moved = RewriteCachedTransaction(*entry, changed) && moved;
    }
    // A currency that something still names stays.
    if (!moved || !DeleteCurrency(oldObjectId)) return false;
    // Cleared unconditionally, since it may have named the deleted currency.
    g_DisplayState.SetCurrentCurrencyId(0);
    return once.Commit();
}

#include <data/StoredIdCounter.h>

#include <foundation/CeRecord.h>
#include <foundation/DebugLog.h>

#include <platform/errors.h>

#include <algorithm>

namespace {

struct IdProperty {
    int database;
    WORD number;
};

const IdProperty kCountedIds[] = {
    {kAccountDatabase, AccountProperty::Id},
    {kCategoryDatabase, CategoryProperty::Id},
    {kPayeeDatabase, PayeeProperty::Id},
    {kTransactionDatabase, TransactionProperty::Id},
    {kTransactionDatabase, TransactionProperty::PartnerId},
    {kBudgetHeaderDatabase, BudgetHeaderProperty::Id},
    {kRecurrenceDatabase, RecurrenceProperty::RecurrenceId},
    {kCurrencyDatabase, CurrencyProperty::Id},
    {kEntityDatabase, EntityProperty::Id},
};

}  // namespace

DWORD HighestStoredId(DatabaseSlot* set) {
    DWORD highest = 0;
    CeRecord read;
    for (const IdProperty& id : kCountedIds) {
        CeDatabase& database = set[id.database].database;
        if (!database.IsOpen()) continue;
        CEPROPID property = MakePropertyId(id.number, CEVT_UI4);
        for (CEOID oid = database.SeekFirst(); oid; oid = database.SeekNext()) {
            DWORD value = 0;
            if (database.ReadRecord(read, 1, &property) && read.GetInt32(id.number, &value))
                highest = std::max(highest, value);
        }
    }
    return highest;
}

bool RaiseIdCounter(FinanceDatabase& finance, DatabaseSlot* set, DWORD atLeast) {
    CeDatabase& database = set[kVersionDatabase].database;
    CEOID oid = database.SeekFirst();
    if (oid) {
        CeRecord& read = finance.readRecords[kVersionDatabase];
        DWORD last = 0;
        if (database.ReadRecord(read, 0, nullptr) && read.GetInt32(VersionProperty::LastId, &last) && last >= atLeast)
            return true;
    } else if (atLeast == 0) {
        return true;
    }
    // A version record that cannot be read is written anew.
    CeRecord& counter = finance.writeTemplates[kVersionDatabase];
    counter.SetInt32(VersionProperty::VersionNumber, 0x1000);
    counter.SetInt32(VersionProperty::LastId, atLeast);
    counter.SetOid(oid);
    bool written = oid ? database.UpdateRecord(counter) : database.WriteNewRecord(counter);
    if (!written) DebugLog(L"The id counter of %s cannot be written (error %u)", database.GetName(), GetLastError());
    return written;
}

/*
 * Finds the highest id held by the records of every database whose ids come from the shared
 * counter, and raises the counter kept in the version database to a given value. kCountedIds
 * gives, for each database, the UI4 properties to read, and HighestStoredId reads only those.
 * RaiseIdCounter first leaves the value to a hold on the live counter when that hold takes it, and
 * otherwise reads the version record, compares and writes.
 */
#include <data/StoredIdCounter.h>

#include <foundation/CeRecord.h>
#include <foundation/DebugLog.h>

#include <platform/errors.h>

#include <algorithm>

namespace {

// The databases whose records hold ids drawn from the counter, with those properties.
struct CountedIds {
    int database;
    WORD count;
    CEPROPID properties[2];
};

constexpr CEPROPID Ui4(WORD number) { return MakePropertyId(number, CEVT_UI4); }

const CountedIds kCountedIds[] = {
    {kAccountDatabase, 1, {Ui4(AccountProperty::Id)}},
    {kCategoryDatabase, 1, {Ui4(CategoryProperty::Id)}},
    {kPayeeDatabase, 1, {Ui4(PayeeProperty::Id)}},
    {kTransactionDatabase, 2, {Ui4(TransactionProperty::Id), Ui4(TransactionProperty::PartnerId)}},
    {kBudgetHeaderDatabase, 1, {Ui4(BudgetHeaderProperty::Id)}},
    {kRecurrenceDatabase, 1, {Ui4(RecurrenceProperty::RecurrenceId)}},
    {kCurrencyDatabase, 1, {Ui4(CurrencyProperty::Id)}},
    {kEntityDatabase, 1, {Ui4(EntityProperty::Id)}},
};

}  // namespace

DWORD HighestStoredId(DatabaseSlot* set) {
    DWORD highest = 0;
    CeRecord read;
    for (const CountedIds& ids : kCountedIds) {
        CeDatabase& database = set[ids.database].database;
        if (!database.IsOpen()) continue;
        for (CEOID oid = database.SeekFirst(); oid; oid = database.SeekNext()) {
            // A record that cannot be read is passed over and adds nothing to the maximum.
            if (!database.ReadRecord(read, ids.count, ids.properties)) continue;
            for (WORD i = 0; i < ids.count; ++i) {
                DWORD value = 0;
                // The high word of a property id holds the property number; a record that lacks
                // the property leaves the maximum as it was.
                if (read.GetInt32(static_cast<WORD>(ids.properties[i] >> 16), &value)) highest = std::max(highest, value);
            }
        }
    }
    return highest;
}

bool RaiseIdCounter(FinanceDatabase& finance, DatabaseSlot* set, DWORD atLeast) {
    // A held count of the live counter is what StoreHeldIds will write.
    if (set == finance.liveDatabases && finance.RaiseHeldCount(atLeast)) return true;
    CeDatabase& database = set[kVersionDatabase].database;
    CEOID oid = database.SeekFirst();
    if (oid) {
        CeRecord& read = finance.readRecords[kVersionDatabase];
        DWORD last = 0;
        // A counter already at or above the target is left as it is: LastId 150 with atLeast 120
        // returns true without a write, while LastId 100 is rewritten as 120.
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
    // An existing record is overwritten in place; without one a new record is created.
    bool written = oid ? database.UpdateRecord(counter) : database.WriteNewRecord(counter);
    if (!written) DebugLog(L"The id counter of %s cannot be written (error %u)", database.GetName(), GetLastError());
    return written;
}

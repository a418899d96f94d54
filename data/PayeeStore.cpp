// Payees in the database: the storage routines of the finance database and AddPayee.
#include <data/DataManager.h>
#include <data/RecordFields.h>

// Only fills the payee write template. WriteTemplate or RewriteTemplate must follow to store it.
void FinanceDatabase::PutPayeeProperties(const PayeeRecord& record) {
    CeRecord& t = writeTemplates[kPayeeDatabase];
    t.SetInt32(PayeeProperty::Id, record.storedId);
    t.SetString(PayeeProperty::Name, record.name);
}

// Always returns true. A missing name leaves the field as the caller's reset left it.
bool FinanceDatabase::GetPayeeProperties(PayeeRecord& record, const CeRecord& read) {
    read.GetInt32(PayeeProperty::Id, &record.storedId);
    ReadTextField(read, PayeeProperty::Name, record.name);
    return true;
}

namespace {

// Fills the record, reset first, from a record just read.
void TakePayee(FinanceDatabase& finance, const CeRecord& read, PayeeRecord& record) {
    record.Reset();
    finance.GetPayeeProperties(record, read);
    record.objectId = read.GetOid();
}

bool ReadPayeeFrom(FinanceDatabase& finance, CeDatabase& database, PayeeRecord& record) {
    CeRecord& read = finance.readRecords[kPayeeDatabase];
    // Resetting on a failed read keeps stale fields from an earlier read out of the caller's
    // record.
    if (!database.ReadRecord(read, 0, nullptr)) {
        record.Reset();
        return false;
    }
    TakePayee(finance, read, record);
    return true;
}

}  // namespace

bool FinanceDatabase::ReadPayee(PayeeRecord& record, DatabaseSlot* set) {
    return ReadPayeeFrom(*this, DatabaseOf(kPayeeDatabase, set), record);
}

bool FinanceDatabase::ReadVersion1Payee(PayeeRecord& record) {
    // Uses the same read path, but takes its records from entry 3 of version1Databases.
    return ReadPayeeFrom(*this, version1Databases[3].database, record);
}

// The record's storedId is kept as given. The result is that id if WriteTemplate yields a nonzero
// object id, otherwise 0.
DWORD FinanceDatabase::WriteImportedPayee(PayeeRecord& record) {
    PutPayeeProperties(record);
    record.objectId = WriteTemplate(kPayeeDatabase);
    return record.objectId ? record.storedId : 0;
}

DWORD FinanceDatabase::WriteNewPayee(PayeeRecord& record) {
    record.objectId = 0;
    // objectId is already cleared, so a failed DrawId leaves no old object id behind.
    if (!DrawId(record.storedId)) return 0;
    return WriteImportedPayee(record);
}

bool FinanceDatabase::UpdatePayeeRecord(const PayeeRecord& record) {
    // The seek comes before the template is filled, so an absent record leaves the template
    // untouched.
    if (!SeekStored(kPayeeDatabase, record.objectId)) return false;
    PutPayeeProperties(record);
    return RewriteTemplate(kPayeeDatabase, record.objectId);
}

bool FinanceDatabase::DeletePayeeRecord(CEOID objectId) { return DeleteOne(kPayeeDatabase, objectId); }

void FinanceDatabase::LoadPayees(PayeeTable& table) {
    table.Clear();
    // The table sorts itself: the records come in the order the file keeps them.
    DatabaseOf(kPayeeDatabase).WalkAsAdded(readRecords[kPayeeDatabase], [&](CeRecord& read) {
        // One scratch record serves every row. Add stores its own copy, and TakePayee resets the
        // scratch first.
        TakePayee(*this, read, scratchPayee);
        table.Add(scratchPayee.objectId, scratchPayee);
        return true;
    });
    table.Sort();
}

bool DataManager::AddPayee(PayeeRecord& record, bool reload) {
    // An empty name is refused, since it could never be found by name.
    if (record.name[0] == 0) return false;
    // For a duplicate name, the caller's record is overwritten with the stored payee, including
    // its ids and totals, and nothing is written.
    if (PayeeRecord* existing = payees.FindByName(record.name)) {
        record = *existing;
        return true;
    }
    if (!WriteNewPayee(record)) return false;
    payees.Add(record.objectId, record);
    // Without a reload the new payee stays unsorted at the end. Add has kept the name lookup
    // current, so a later AddPayee still finds it.
    if (reload) LoadPayees(payees);
    return true;
}

// Recurrences in the database: reading and writing the stored recurrence records.
#include <data/DataManager.h>

// Fills only the shared write template, and the caller's WriteTemplate stores it. The object id is
// not a property here but the database's own.
void FinanceDatabase::PutRecurrenceProperties(const RecurrenceRecord& record) {
    CeRecord& t = writeTemplates[kRecurrenceDatabase];
    t.SetInt32(RecurrenceProperty::RecurrenceId, record.recurrenceId);
    t.SetInt16(RecurrenceProperty::Period, record.period);
    t.SetInt16(RecurrenceProperty::Mode, record.mode);
}

// Reads whatever record was last read into the shared read buffer, and always reports success.
bool FinanceDatabase::GetRecurrenceProperties(RecurrenceRecord& record) {
    const CeRecord& r = readRecords[kRecurrenceDatabase];
    r.GetInt32(RecurrenceProperty::RecurrenceId, &record.recurrenceId);
    r.GetInt16(RecurrenceProperty::Mode, &record.mode);
    r.GetInt16(RecurrenceProperty::Period, &record.period);
    return true;
}

bool FinanceDatabase::LoadRecurrences(RecurrenceTable& table) {
    // The table is cleared first so that a reload replaces it. The result is false only for an
    // empty database, since every read reports true.
    table.Clear();
    bool read = false;
    ForEachByPosition(kRecurrenceDatabase, [&](CEOID oid) {
        RecurrenceRecord record;
        read = GetRecurrenceProperties(record);
        table.Add(oid, record);
    });
    return read;
}

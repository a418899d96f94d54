// Recurrences in the database: reading and writing the stored recurrence records.
#include <data/DataManager.h>

void FinanceDatabase::PutRecurrenceProperties(const RecurrenceRecord& record) {
    CeRecord& t = writeTemplates[kRecurrenceDatabase];
    t.SetInt32(RecurrenceProperty::RecurrenceId, record.recurrenceId);
    t.SetInt16(RecurrenceProperty::Period, record.period);
    t.SetInt16(RecurrenceProperty::Mode, record.mode);
}

bool FinanceDatabase::GetRecurrenceProperties(RecurrenceRecord& record) {
    const CeRecord& r = readRecords[kRecurrenceDatabase];
    r.GetInt32(RecurrenceProperty::RecurrenceId, &record.recurrenceId);
    r.GetInt16(RecurrenceProperty::Mode, &record.mode);
    r.GetInt16(RecurrenceProperty::Period, &record.period);
    return true;
}

bool FinanceDatabase::LoadRecurrences(RecurrenceTable& table) {
    table.Clear();
    bool read = false;
    CeDatabase& database = DatabaseOf(kRecurrenceDatabase);
    for (DWORD k = 0;; ++k) {
        CEOID oid = database.SeekFromBeginning(k);
        if (!oid) break;
        if (!ReadCurrent(kRecurrenceDatabase)) continue;
        RecurrenceRecord record;
        read = GetRecurrenceProperties(record);
        table.Add(oid, record);
    }
    return read;
}

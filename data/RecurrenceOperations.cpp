// The recurrence operations of the data manager and the storage routines that write and delete
// stored recurrences. A recurrence keeps its id for life, so the transactions that carry it
// stay in its series when it is replaced.
#include <data/BulkWriteScope.h>
#include <data/DataManager.h>

bool FinanceDatabase::WriteNewRecurrence(RecurrenceRecord& record, bool freshId) {
    record.objectId = 0;
    if (freshId && !DrawId(record.recurrenceId)) return false;
    PutRecurrenceProperties(record);
    record.objectId = WriteTemplate(kRecurrenceDatabase);
    return record.objectId != 0;
}

bool FinanceDatabase::DeleteRecurrenceRecord(CEOID objectId) { return DeleteOne(kRecurrenceDatabase, objectId); }

bool DataManager::AddRecurrence(RecurrenceRecord& record, LONG, bool freshId) {
    if (!WriteNewRecurrence(record, freshId)) return false;
    recurrences.Add(record.objectId, record);
    return true;
}

bool DataManager::SaveRecurrence(RecurrenceRecord& record) {
    const CEOID oldObjectId = record.objectId;
    BulkWriteScope once(*this);
    // The new record is written before the old one goes, so that a failed write loses nothing;
    // when the old one cannot be deleted the new one goes again.
    if (!WriteNewRecurrence(record, false)) {
        record.objectId = oldObjectId;
        return false;
    }
    bool replaced = DeleteRecurrenceRecord(oldObjectId);
    if (!replaced) {
        DeleteRecurrenceRecord(record.objectId);
        record.objectId = oldObjectId;
    }
    LoadRecurrences(recurrences);
    return replaced && once.Commit();
}

bool DataManager::DeleteRecurrence(CEOID objectId) {
    if (!DeleteRecurrenceRecord(objectId)) return false;
    recurrences.RemoveById(objectId);
    return true;
}

/*
 * Keeps recurrence rows in a vector in insertion order, with an index from object id to position
 * plus one that every removal rebuilds.
 */
#include <data/RecurrenceTable.h>

RecurrenceTable::RecurrenceTable() = default;

RecurrenceTable::~RecurrenceTable() = default;

void RecurrenceTable::Reindex() {
    idIndex_.RemoveAll();
    // Storing position plus one lets 0 stand for an absent id, as RemoveById checks.
    for (size_t i = 0; i < records_.size(); ++i) idIndex_.SetAt(records_[i].objectId, i + 1);
}

void RecurrenceTable::Add(CEOID objectId, const RecurrenceRecord& record) {
    RecurrenceRecord slot;
    slot.recurrenceId = record.recurrenceId;
    slot.period = record.period;
    slot.mode = record.mode;
    slot.objectId = objectId;
    records_.push_back(slot);
    // An object id added twice leaves both rows, and the index points at the newer one.
    idIndex_.SetAt(objectId, records_.size());
}

bool RecurrenceTable::RemoveById(CEOID objectId) {
    ULONG_PTR position = idIndex_.ValueOf(objectId);
    // The row at the indexed position must still carry the id, or nothing is removed.
    if (position == 0 || position > records_.size() || records_[position - 1].objectId != objectId) return false;
    RemoveAt(static_cast<int>(position - 1));
    return true;
}

void RecurrenceTable::RemoveAt(int position) {
    if (position < 0 || position >= GetCount()) return;
    records_.erase(records_.begin() + position);
    // Erasing shifts every later row down one place, so all positions are rebuilt.
    Reindex();
}

RecurrenceRecord* RecurrenceTable::GetAt(int position) {
    if (position < 0 || position >= GetCount()) return nullptr;
    return &records_[static_cast<size_t>(position)];
}

// A linear scan, since the index is keyed by object id only.
RecurrenceRecord* RecurrenceTable::FindByRecurrenceId(DWORD recurrenceId) {
    for (RecurrenceRecord& record : records_)
        if (record.recurrenceId == recurrenceId) return &record;
    return nullptr;
}

void RecurrenceTable::Clear() {
    records_.clear();
    idIndex_.RemoveAll();
}

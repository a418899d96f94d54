// Recurring transactions: RecurrenceRecord, the period and mode of one recurring series, and
// RecurrenceTable, the in-memory table of the recurrence database. The transactions of a series
// carry the recurrence's id.
#pragma once

#include <foundation/CeMaps.h>

#include <platform/propdb.h>
#include <platform/types.h>

#include <vector>

// Periods of a series (values outside 1 to 10 recur never).
enum RecurrencePeriod : SHORT {
    kRecurNone = 0,
    kRecurWeekly = 1,
    kRecurEvery2Weeks = 2,
    kRecurTwiceAMonth = 3,
    kRecurEvery4Weeks = 4,
    kRecurMonthly = 5,
    kRecurLastDayOfMonth = 6,
    kRecurEvery2Months = 7,
    kRecurQuarterly = 8,
    kRecurTwiceAYear = 9,
    kRecurAnnually = 10,
};

class RecurrenceRecord {
public:
    RecurrenceRecord() { Reset(); }
    RecurrenceRecord(const RecurrenceRecord&) = default;
    RecurrenceRecord& operator=(const RecurrenceRecord&) = default;
    virtual ~RecurrenceRecord() = default;

    void Reset() {
        objectId = 0;
        recurrenceId = 0;
        period = 0;
        mode = 0;
    }

    CEOID objectId;  // 0 for a record not stored
    DWORD recurrenceId;
    SHORT period;
    SHORT mode;  // 0 Auto, 1 Notify
};

class RecurrenceTable {
public:
    RecurrenceTable();
    RecurrenceTable(const RecurrenceTable&) = delete;
    RecurrenceTable& operator=(const RecurrenceTable&) = delete;
    virtual ~RecurrenceTable();

    // Appends the record's id, period and mode under the object id.
    void Add(CEOID objectId, const RecurrenceRecord& record);
    // Removes the record with that object id; false when it is not in the table.
    bool RemoveById(CEOID objectId);
    // Removes the record at the position; nothing outside 0 to count - 1.
    void RemoveAt(int position);
    RecurrenceRecord* GetAt(int position);
    // The first record with that recurrence id, or null.
    RecurrenceRecord* FindByRecurrenceId(DWORD recurrenceId);
    int GetCount() const { return static_cast<int>(records_.size()); }
    void Clear();

private:
    void Reindex();

    std::vector<RecurrenceRecord> records_;
    CePtrMap idIndex_;  // object id -> position + 1
};

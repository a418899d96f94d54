// The entry being edited on the income and expense and the transfer entry screens, shared with
// their split, memo and misc pages: the forms fill these when they load an entry and read them
// when they store it; a page sets them and returns to its entry screen.
#pragma once

#include <data/EntrySplits.h>

#include <foundation/CeString.h>

#include <platform/types.h>

extern CeString g_MemoText;
// Period (0 none, RecurrencePeriod) and mode (0 automatic, 1 notify) of the entry's recurrence.
extern SHORT g_RecurPeriod;
extern SHORT g_RecurMode;
// The period and mode chosen on the misc page, not yet committed to the two above.
extern SHORT g_PendingRecurPeriod;
extern SHORT g_PendingRecurMode;
// The recurrence id the entry is stored under; 0 for an entry that has none yet.
extern DWORD g_RecurrenceId;
// The split rows the store writes: the data layer's entry split table.
inline SplitTable& g_SplitsToSave = g_EntrySplitTable;

// Every shared value of the entry emptied, as for a new entry.
void ResetEntryState();

// The shared values of one entry set aside: the one entry screen covered by the other (a
// transfer started over an expense) takes its own back on its return.
class EntryStateCopy {
public:
    // Copies the shared values as they are now.
    void Take();
    // Makes the shared values those taken last (empty before the first Take).
    void Restore() const;

private:
    CeString memo_;
    SHORT recurPeriod_ = 0;
    SHORT recurMode_ = 0;
    DWORD recurrenceId_ = 0;
    SplitTable rows_;
};
/*
 * Holds the entry-wide values that the entry screens and their pages share. ResetEntryState clears
 * them for a new entry, and EntryStateCopy sets one entry's values aside while another screen
 * covers it.
 */
#include "screens/accounts/EntryState.h"

CeString g_MemoText;
SHORT g_RecurPeriod = 0;
SHORT g_RecurMode = 0;
SHORT g_PendingRecurPeriod = 0;
SHORT g_PendingRecurMode = 0;
DWORD g_RecurrenceId = 0;

void ResetEntryState() {
    // The pending recurrence values are not touched here.
    g_MemoText.Empty();
    g_RecurPeriod = 0;
    g_RecurMode = 0;
    g_RecurrenceId = 0;
    g_SplitsToSave.Clear();
}

void EntryStateCopy::Take() {
    memo_ = g_MemoText;
    recurPeriod_ = g_RecurPeriod;
    recurMode_ = g_RecurMode;
    recurrenceId_ = g_RecurrenceId;
    rows_.AssignFrom(g_SplitsToSave);
}

void EntryStateCopy::Restore() const {
    g_MemoText = memo_;
    g_RecurPeriod = recurPeriod_;
    g_RecurMode = recurMode_;
    g_RecurrenceId = recurrenceId_;
    g_SplitsToSave.AssignFrom(rows_);
}

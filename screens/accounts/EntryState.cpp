#include "screens/accounts/EntryState.h"

CeString g_MemoText;
SHORT g_RecurPeriod = 0;
SHORT g_RecurMode = 0;
SHORT g_PendingRecurPeriod = 0;
SHORT g_PendingRecurMode = 0;
DWORD g_RecurrenceId = 0;

void ResetEntryState() {
    g_MemoText.Empty();
    g_RecurPeriod = 0;
    g_RecurMode = 0;
    g_RecurrenceId = 0;
    g_SplitsToSave.Clear();
}

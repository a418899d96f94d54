// Keeping the stored-id counter ahead of the stored ids in use. Data copied in from elsewhere
// (a backup restored, the data moved into a backup of a new location, an earlier version's data
// imported) brings ids the counter of its new location has not issued; the counter is raised
// past them so that no new record is given an id that is in use.
#pragma once

#include <data/FinanceDatabase.h>

#include <platform/types.h>

// The largest stored id held by the records of the set whose ids come from the counter:
// accounts, categories, payees, transactions (and the partners they name), budgets,
// recurrences, currencies and wallets. 0 when there is none.
DWORD HighestStoredId(DatabaseSlot* set);

// Raises the counter (LastId of the set's version database) to `atLeast` when it stands lower,
// creating the version record when there is none. False when it cannot be written.
bool RaiseIdCounter(FinanceDatabase& finance, DatabaseSlot* set, DWORD atLeast);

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

// A hold of the live counter for a run of many adds (FinanceDatabase::HoldIds), so that the
// counter is written once for the run, not once for every id. Store writes it; a hold that
// ends without Store writes it as far as it can all the same (the run it served is being taken
// back, and ids once drawn are not given out again). A hold inside another leaves the storing
// to that one.
class HeldIds {
public:
    explicit HeldIds(FinanceDatabase& finance) : finance_(finance), owner_(!finance.IdsHeld()) {
        if (owner_) finance_.HoldIds();
    }
    HeldIds(const HeldIds&) = delete;
    HeldIds& operator=(const HeldIds&) = delete;
    ~HeldIds() {
        if (owner_ && !stored_) finance_.StoreHeldIds();
    }
    // Writes the counter; false when it cannot be written, and then the run must not be stored.
    bool Store() {
        if (!owner_ || stored_) return true;
        stored_ = true;
        return finance_.StoreHeldIds();
    }

private:
    FinanceDatabase& finance_;
    bool owner_;
    bool stored_ = false;
};

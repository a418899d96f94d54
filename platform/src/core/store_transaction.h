// A write transaction on a store file that rolls back unless committed.
#pragma once

#include <sqlite3.h>

namespace platform::core {

class StoreTransaction {
public:
    // Starts the transaction at once with the write lock (BEGIN IMMEDIATE), so that a reading
    // step cannot be overtaken by another process's write before this one writes; inside a
    // transaction that is already open it nests as a savepoint. ok() tells whether it started:
    // another process may hold the lock longer than the busy time-out, and none starts while
    // the connection's writes are held off (HoldOffWrites); WriteErrorOf says why.
    explicit StoreTransaction(sqlite3* db);
    ~StoreTransaction();  // rolls back when not committed
    StoreTransaction(const StoreTransaction&) = delete;
    StoreTransaction& operator=(const StoreTransaction&) = delete;

    bool ok() const { return active_; }
    // Makes the changes durable; false when that failed (they are then rolled back).
    bool Commit();

private:
    sqlite3* db_;
    bool nested_ = false;
    bool active_ = false;
};

}  // namespace platform::core

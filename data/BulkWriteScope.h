// BulkWriteScope: one run of many account and transaction writes (a backup, a restore, an
// import, the creation of due recurring transactions, the replacement of a wallet or currency,
// the deletion of a category or account with its transactions, the linking of transfers, and
// each transaction added or replaced with its partner side).
//
// The outermost scope opens a bulk write on the live location (platform/bulk_write.h): every
// write made while it is open is stored in one step when it closes. Each write inside still
// reports what it did, and a caller undoes a failed run with its own writes as it would without
// the scope; what stands when the scope closes is committed, so that a run's net changes become
// durable together. Should that commit fail, nothing of the run is stored: the scope says so in
// the debug log and reads the tables again, so that they show the stored data. When no bulk
// write can begin (the location refuses writes), each write commits on its own as before.
//
// Every such write marks the data dirty and checks the balance and budget alerts. While a scope
// is open these side effects are only noted; when the outermost scope closes they happen once:
// "Dirty" is set when a write asked for it, and the alert checks that were asked for run then,
// over the tables as they stand, unless the scope was told that the tables do not show the
// stored data (DropAlertChecks).
#pragma once

class DataManager;

namespace platform {
class BulkWrite;
}

class BulkWriteScope {
public:
    explicit BulkWriteScope(DataManager& manager);
    // A scope inside a bulk write that the caller opened on the live location and ends itself
    // (a restore, which must be able to undo its run): the writes are stored or undone with that
    // one, and the scope only holds their side effects. A bulk write of the scope's own would
    // nest in it as a savepoint, which SQLite keeps at a cost that grows with every write.
    BulkWriteScope(DataManager& manager, const platform::BulkWrite& joined);
    BulkWriteScope(const BulkWriteScope&) = delete;
    BulkWriteScope& operator=(const BulkWriteScope&) = delete;
    ~BulkWriteScope();

    // The alert checks asked for while the scope is open are dropped, not run at its close.
    void DropAlertChecks();

    // What MarkDirty and the checks ask: true, and the request noted, while a scope is open.
    static bool HoldDirty();
    static bool HoldBalanceCheck();
    static bool HoldBudgetCheck();

private:
    DataManager& manager_;
};

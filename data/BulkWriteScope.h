// BulkWriteScope: the writes of one user action as one commit (a save, an import, a backup, a
// restore, the creation of due recurring transactions, the replacement of a wallet or currency,
// the deletion of a category or account with its transactions, the linking of transfers, and
// each transaction added or replaced with its partner side).
//
// The outermost scope opens a bulk write on the live location (platform/bulk_write.h): what is
// written while it is open is stored by its Commit, all of it in one step, or none of it. The
// commit is a step of its own whose result the caller checks before it reports anything. A
// scope opened inside another (an operation that is a part of the caller's action) joins the
// outer one's run: its Commit stores nothing yet, the outermost Commit stores the whole run.
//
// A run is stored whole or not at all. When a write of the run is refused (the finance database
// notes it, NoteRefusedWrite) or a scope inside ends without its Commit, the outermost Commit
// stores nothing and fails. An outermost scope that ends without Commit undoes the run. Whenever
// a run is not stored, the tables are read again if the run had changed the location, so that
// they show the stored data. When no bulk write can begin because another program holds the
// location's write lock, every write of the run is refused (ERROR_SHARING_VIOLATION), so that a
// run is never stored in part once the lock goes; a run without writes is still stored. When no
// bulk write can begin for another reason (the location refuses writes), each write commits on
// its own, and Commit says whether every one of them went through.
//
// Every such write marks the data dirty and checks the balance and budget alerts. While a scope
// is open these side effects are only noted; when the outermost Commit has stored the run they
// happen once: "Dirty" is set when a write asked for it, and the alert checks that were asked
// for run then, over the tables as they stand, unless the scope was told that the tables do not
// show the stored data (DropAlertChecks). A run that is not stored has none of them.
#pragma once

#include <platform/types.h>

#include <functional>

class DataManager;

namespace platform {
class BulkWrite;
}

class BulkWriteScope {
public:
    explicit BulkWriteScope(DataManager& manager);
    // A scope inside a bulk write that the caller opened and ends itself: on the live location (a
    // restore, which must be able to undo its run), or on the location a copy of the live data
    // goes to, which reads the live data only. The writes are stored or undone with that one,
    // and the scope only holds their side effects, which its Commit, called once the caller's
    // bulk write is committed, lets happen. A bulk write of the scope's own would nest in it as
    // a savepoint, which SQLite keeps at a cost that grows with every write, or take a write
    // step on a location that is only read.
    BulkWriteScope(DataManager& manager, const platform::BulkWrite& joined);
    BulkWriteScope(const BulkWriteScope&) = delete;
    BulkWriteScope& operator=(const BulkWriteScope&) = delete;
    // Without Commit: the outermost scope undoes the run, a scope inside spoils it.
    ~BulkWriteScope();

    // The outermost scope: stores the run and lets its side effects happen. False when a write
    // of the run was refused, a scope inside ended without Commit, or the commit itself failed
    // (the disk is full): then nothing of the run is stored, the tables show the stored data,
    // and the last error and Error() say why. A scope inside: true, its writes are stored with
    // the run's. Commit once.
    bool Commit();
    // Why the run is not stored: the error of its first refused write or of its failed commit
    // (ERROR_DISK_FULL for a full disk); 0 when none is known.
    DWORD Error() const;

    // The alert checks asked for while the scope is open are dropped, not run at its close.
    void DropAlertChecks();

    // Runs `writes` (true when every write of it went through) in a scope of its own and
    // commits them: true when they are stored; otherwise nothing of them is, the tables show
    // the stored data, and `error` (when given) says why, as Error().
    static bool Store(DataManager& manager, const std::function<bool()>& writes, DWORD* error = nullptr);

    // What MarkDirty and the checks ask: true, and the request noted, while a scope is open.
    static bool HoldDirty();
    static bool HoldBalanceCheck();
    static bool HoldBudgetCheck();
    // A write of the location was refused with `error`: while a scope is open the run can no
    // longer be stored.
    static void NoteRefusedWrite(DWORD error);

private:
    // The end of the outermost scope's run, stored or not.
    bool Finish(bool store);

    DataManager& manager_;
    bool outermost_ = false;
    bool committed_ = false;
    DWORD error_ = 0;
};

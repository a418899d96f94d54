// Many writes to one volume as one step: a bulk write gathers every change that this process
// makes to the volume (records, databases; for the object store also the registry) into one
// SQLite transaction. The calls inside keep every promise of their own but one: what they
// change becomes durable, and visible to other processes, when the bulk write commits, not when
// each returns. Without a commit (an early return, a failure, a crash of the program) none of it
// happens: the volume stands as it was before the bulk write began.
//
// A bulk write holds the volume for its thread while it is open: another thread's call on the
// volume waits until it ends. Bulk writes on one volume nest; an inner one that ends without a
// commit undoes only its own changes, and an inner commit becomes durable with the outermost.
// Unmounting the volume while one is open ends it without a commit.
#pragma once

#include <platform/propdb.h>

#include <memory>

namespace platform {

class BulkWrite {
public:
    // Begins a bulk write on the volume; ok() is false (the last error set) when the volume is
    // not mounted (ERROR_INVALID_PARAMETER) or another process holds its write lock for longer
    // than the layer waits (ERROR_SHARING_VIOLATION). In the second case, until this object is
    // destroyed (or the volume unmounted), nothing this process writes to the volume's file is
    // stored, whenever the lock goes: every change of its records and databases, and for the
    // object store every change of the registry, is refused at once with that error (a registry
    // call returns it); a bulk write begun meanwhile does not begin, with the same error; any
    // other write to the file (the notifications the object store keeps) fails, storing
    // nothing. So the writes meant for one step are never stored one by one. Reads go on.
    explicit BulkWrite(const CEGUID& volume);
    // Without Commit, every change made since the beginning is undone.
    ~BulkWrite();
    BulkWrite(const BulkWrite&) = delete;
    BulkWrite& operator=(const BulkWrite&) = delete;

    bool ok() const;
    // True once a call inside has changed the volume: what ending without a commit undoes.
    bool Changed() const;
    // Makes every change durable; FALSE with the last error set when that fails, and then none
    // of them happens. A bulk write that did not begin, or has ended, cannot commit.
    BOOL Commit();

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace platform

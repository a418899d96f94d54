/*
 * Wraps a write on a store connection. The constructor opens a BEGIN IMMEDIATE transaction, or a
 * savepoint when one is already open. Commit releases or commits it, and the destructor rolls back
 * whatever is still active.
 */
#include "core/store_transaction.h"

#include "core/store_file.h"

namespace platform::core {

StoreTransaction::StoreTransaction(sqlite3* db) : db_(db) {
    // Autocommit off means a transaction is already open on this connection, so this one nests
    // inside it.
    nested_ = sqlite3_get_autocommit(db_) == 0;
    active_ = !HeldOffWrites(db_) && ExecSql(db_, nested_ ? "SAVEPOINT store_transaction" : "BEGIN IMMEDIATE");
}

StoreTransaction::~StoreTransaction() {
    if (!active_) return;
    if (nested_)
        ExecSql(db_, "ROLLBACK TO store_transaction; RELEASE store_transaction");
    else
        ExecSql(db_, "ROLLBACK");
}

bool StoreTransaction::Commit() {
    if (!active_) return false;
    if (ExecSql(db_, nested_ ? "RELEASE store_transaction" : "COMMIT")) {
        active_ = false;
        return true;
    }
    return false;  // the destructor rolls back
}

}  // namespace platform::core

// A run of writes under a BulkWriteScope is stored in one step when the scope closes: another
// reader of the file sees none of it before and all of it after; a run whose commit fails
// leaves both the stored data and the tables as they were before it.
#include "data/data_test.h"

#include <data/BulkWriteScope.h>

#include <core/store_file.h>

#include <platform/host.h>

#include <sqlite3.h>

#include <string>

namespace {

using BulkWriteScopeTest = DataTest;

// The number of stored objects as a second connection to the object store file reads them.
long long ObjectsSeenElsewhere() {
    const std::string file = (platform::DeviceFolder() / "Windows" / "objectstore.db").string();
    sqlite3* db = nullptr;
    long long count = -1;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(db, "SELECT COUNT(*) FROM pdb_objects", -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW)
        count = sqlite3_column_int64(st, 0);
    sqlite3_finalize(st);
    sqlite3_close(db);
    return count;
}

TEST_F(BulkWriteScopeTest, TheRunIsStoredWhenTheOutermostScopeCloses) {
    DataManager& m = g_DataManager;
    const AccountRecord bank = AddAccount(L"Bank");
    const long long before = ObjectsSeenElsewhere();
    const int stored = StoredCount(kTransactionDatabase);
    {
        BulkWriteScope outer(m);
        {
            BulkWriteScope inner(m);
            Add(Transaction(bank, -10.0, Hours(2026, 12, 1)));
        }
        Add(Transaction(bank, -20.0, Hours(2026, 12, 2)));
        EXPECT_EQ(ObjectsSeenElsewhere(), before) << "nothing is stored before the outermost scope closes";
        EXPECT_EQ(StoredCount(kTransactionDatabase), stored + 2) << "the run reads its own writes";
    }
    EXPECT_EQ(ObjectsSeenElsewhere(), before + 2);
    m.Reload(true, false);
    EXPECT_EQ(m.transactions.GetCount(), 2);
}

TEST_F(BulkWriteScopeTest, ARunWhoseCommitFailsLeavesTheDataAndTablesAsTheyWere) {
    DataManager& m = g_DataManager;
    const AccountRecord bank = AddAccount(L"Bank");
    Add(Transaction(bank, -5.0, Hours(2026, 11, 30)));
    const int stored = StoredCount(kTransactionDatabase);
    sqlite3* store = platform::core::ObjectStore();
    {
        BulkWriteScope scope(m);
        Add(Transaction(bank, -10.0, Hours(2026, 12, 1)));
        // SQLite abandons the whole transaction at the next insert, as after some I/O errors.
        ASSERT_EQ(SQLITE_OK, sqlite3_exec(store,
                                          "CREATE TEMP TRIGGER lose_run BEFORE INSERT ON main.pdb_objects "
                                          "BEGIN SELECT RAISE(ROLLBACK, 'lost'); END",
                                          nullptr, nullptr, nullptr));
        TransactionRecord second = Transaction(bank, -20.0, Hours(2026, 12, 2));
        EXPECT_FALSE(m.AddTransaction(second, false, true));
        sqlite3_exec(store, "DROP TRIGGER temp.lose_run", nullptr, nullptr, nullptr);
        TransactionRecord third = Transaction(bank, -30.0, Hours(2026, 12, 3));
        EXPECT_FALSE(m.AddTransaction(third, false, true)) << "no write commits on its own inside a lost run";
    }
    EXPECT_EQ(StoredCount(kTransactionDatabase), stored);
    ASSERT_EQ(m.transactions.GetCount(), 1) << "the tables show the stored data again";
    EXPECT_DOUBLE_EQ(m.transactions.GetAt(0)->amount, -5.0);
    EXPECT_NE(DebugLogText().find("cannot be stored"), std::string::npos);
}

}  // namespace

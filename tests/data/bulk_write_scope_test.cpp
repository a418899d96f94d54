// A run of writes under a BulkWriteScope is stored in one step by the outermost scope's Commit:
// another reader of the file sees none of it before and all of it after; a run that is not
// stored (its commit fails, a write of it was refused, a scope of it gave up, or nobody
// committed it) leaves both the stored data and the tables as they were before it.
#include "data/alert_fixture.h"

#include <data/BulkWriteScope.h>

#include <foundation/CeRegKey.h>

#include <core/store_file.h>

#include <platform/errors.h>
#include <platform/host.h>
#include <platform/test/store_faults.h>

#include <sqlite3.h>

#include <functional>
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

TEST_F(BulkWriteScopeTest, TheRunIsStoredByTheOutermostCommit) {
    DataManager& m = g_DataManager;
    const AccountRecord bank = AddAccount(L"Bank");
    const long long before = ObjectsSeenElsewhere();
    const int stored = StoredCount(kTransactionDatabase);
    {
        BulkWriteScope outer(m);
        {
            BulkWriteScope inner(m);
            Add(Transaction(bank, -10.0, Hours(2026, 12, 1)));
            EXPECT_TRUE(inner.Commit());
        }
        Add(Transaction(bank, -20.0, Hours(2026, 12, 2)));
        EXPECT_EQ(ObjectsSeenElsewhere(), before) << "nothing is stored before the outermost commit";
        EXPECT_EQ(StoredCount(kTransactionDatabase), stored + 2) << "the run reads its own writes";
        EXPECT_TRUE(outer.Commit());
        EXPECT_EQ(ObjectsSeenElsewhere(), before + 2);
        EXPECT_FALSE(outer.Commit()) << "a run commits once";
    }
    EXPECT_EQ(ObjectsSeenElsewhere(), before + 2);
    m.Reload(true, false);
    EXPECT_EQ(m.transactions.GetCount(), 2);
}

// Every way a run can end without being stored: the data and the tables stay as they were,
// the run's side effects ("Dirty", the alert notifications) do not happen, and the reason is
// told where the store gave one.
TEST_F(BulkWriteScopeTest, ARunThatIsNotStoredLeavesTheDataAndTablesAsTheyWere) {
    DataManager& m = g_DataManager;
    const AccountRecord bank = AddAccount(L"Bank");
    Add(Transaction(bank, -5.0, Hours(2026, 11, 30)));
    // The run's expenses would take the balance below the limit.
    SaveBalanceAlerts({Alert(bank.storedId, -8.0, Usd())});
    ASSERT_FALSE(Standing(kBalanceAlertClass, 10000000 + bank.storedId));
    CeRegKey key(1);
    key.Create(HKEY_CURRENT_USER, kSettingsKey, nullptr);
    key.SetDword(L"Dirty", 0);
    auto dirty = [&key] {
        DWORD value = 0;
        key.QueryDword(L"Dirty", &value);
        return value;
    };
    struct Case {
        const char* name;
        std::function<void(BulkWriteScope&)> end;  // after the run's writes
        DWORD error;                                // what the run says of itself
    };
    const Case cases[] = {
        {"ended without a commit", [](BulkWriteScope&) {}, 0},
        {"a scope inside gave up", [&](BulkWriteScope& run) {
             { BulkWriteScope inner(m); }
             EXPECT_FALSE(run.Commit());
         }, ERROR_CAN_NOT_COMPLETE},
        {"a refused write passed over", [&](BulkWriteScope& run) {
             platform::test::RefuseStoreWritesAfter(0);
             TransactionRecord refused = Transaction(bank, -30.0, Hours(2026, 12, 3));
             m.WriteNewTransaction(refused);
             platform::test::RefuseStoreWritesAfter(-1);
             EXPECT_FALSE(run.Commit());
         }, ERROR_DISK_FULL},
        {"a full disk at the commit", [&](BulkWriteScope& run) {
             platform::test::SetStoreDiskFull(true);
             EXPECT_FALSE(run.Commit());
             EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DISK_FULL));
             platform::test::SetStoreDiskFull(false);
         }, ERROR_DISK_FULL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int stored = StoredCount(kTransactionDatabase);
        {
            BulkWriteScope run(m);
            Add(Transaction(bank, -10.0, Hours(2026, 12, 1)));
            Add(Transaction(bank, -20.0, Hours(2026, 12, 2)));
            c.end(run);
            EXPECT_EQ(run.Error(), c.error);
        }
        EXPECT_EQ(StoredCount(kTransactionDatabase), stored);
        ASSERT_EQ(m.transactions.CountLive(), 1) << "the tables show the stored data again";
        EXPECT_DOUBLE_EQ(m.transactions.GetAt(0)->amount, -5.0);
        EXPECT_EQ(dirty(), 0u);
        EXPECT_FALSE(Standing(kBalanceAlertClass, 10000000 + bank.storedId));
    }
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
        EXPECT_FALSE(scope.Commit());
    }
    EXPECT_EQ(StoredCount(kTransactionDatabase), stored);
    ASSERT_EQ(m.transactions.GetCount(), 1) << "the tables show the stored data again";
    EXPECT_DOUBLE_EQ(m.transactions.GetAt(0)->amount, -5.0);
    EXPECT_NE(DebugLogText().find("cannot be stored"), std::string::npos);
}

}  // namespace

// Balance alerts: the table's rules (one alert per account, which rows are complete, growth)
// and the stored alerts (the screen's save, loading, deleting them all, and going with their
// account).
#include "data/alert_fixture.h"

#include <platform/test/store_faults.h>

#include <functional>

namespace {

using BalanceAlertTest = DataTest;

// Add refuses a second alert for an account and keeps the first, so account 7 stays at limit 10
// rather than 20, and IsAccountFree turns false once the account has a row.
TEST(BalanceAlertTableTest, OneAlertPerAccountButBlankRowsRepeat) {
    BalanceAlertTable table;
    EXPECT_TRUE(table.IsAccountFree(7));
    EXPECT_TRUE(table.Add(Alert(7, 10.0, 1)));
    EXPECT_FALSE(table.Add(Alert(7, 20.0, 2)));
    EXPECT_EQ(table.GetCount(), 1);
    EXPECT_EQ(table.GetAt(0)->limit, 10.0);
    EXPECT_FALSE(table.IsAccountFree(7));
    // Rows with account 0 are exempt from that rule: two identical blank rows are both accepted,
    // and with the all-accounts row the count reaches 4.
    EXPECT_TRUE(table.Add(Alert(0, 0.0, 0)));
    EXPECT_TRUE(table.Add(Alert(0, 0.0, 0)));
    EXPECT_TRUE(table.Add(Alert(kAllAccountsId, 0.0, 1)));
    EXPECT_EQ(table.GetCount(), 4);
    // Indexes are checked at both ends: -1 and the count itself, 4, give nullptr. RemoveAt with
    // such an index does nothing, so the count stays 4.
    EXPECT_EQ(table.GetAt(-1), nullptr);
    EXPECT_EQ(table.GetAt(4), nullptr);
    table.RemoveAt(4);
    EXPECT_EQ(table.GetCount(), 4);
    // Removing index 0 drops the account-7 row and shifts the rest down, so the first blank row,
    // account 0, moves to index 0.
    table.RemoveAt(0);
    EXPECT_EQ(table.GetAt(0)->accountId, 0u);
}

// Each case fills a fresh table and compares HasIncompleteRows. Going by the cases, a row lacking
// an account or a currency (Alert's third argument) is incomplete, and a blank row is overlooked
// only when it is the table's sole row.
TEST(BalanceAlertTableTest, WhichTablesAreComplete) {
    struct Case {
        std::vector<BalanceAlertRecord> rows;
        bool incomplete;
    } cases[] = {
        {{}, false},
        {{Alert(0, 0.0, 0)}, false},        // one untouched row counts as none
        {{Alert(0, 5.0, 0)}, true},
        {{Alert(3, 0.0, 1)}, false},        // a limit of 0 is a limit
        {{Alert(3, 9.0, 1), Alert(4, 9.0, 0)}, true},
        {{Alert(3, 9.0, 1), Alert(0, 0.0, 0)}, true},
        {{Alert(kAllAccountsId, -5.0, 2), Alert(4, 9.0, 1)}, false},
    };
    for (const Case& c : cases) {
        BalanceAlertTable table;
        for (const BalanceAlertRecord& row : c.rows) table.Add(row);
        EXPECT_EQ(table.HasIncompleteRows(), c.incomplete) << "rows: " << c.rows.size();
    }
}

// Every field gets a distinct non-default value, a negative limit among them, so any field the
// copy skipped would show up.
TEST(BalanceAlertTableTest, ACopyCarriesEveryField) {
    BalanceAlertRecord source;
    source.accountId = 7;
    source.currencyId = 3;
    source.sortKey = 12;
    source.limit = -250.5;
    source.objectId = 0x1234;
    // The target is raw aligned storage with no record built in it, so CopyBalanceAlertRecord has
    // to construct the record in place. The explicit destructor call at the end ends that record,
    // since the byte array will not.
    alignas(BalanceAlertRecord) unsigned char storage[sizeof(BalanceAlertRecord)];
    auto* copy = reinterpret_cast<BalanceAlertRecord*>(storage);
    CopyBalanceAlertRecord(copy, source);
    EXPECT_EQ(copy->accountId, 7u);
    EXPECT_EQ(copy->currencyId, 3u);
    EXPECT_EQ(copy->sortKey, 12u);
    EXPECT_EQ(copy->limit, -250.5);
    EXPECT_EQ(copy->objectId, 0x1234u);
    copy->~BalanceAlertRecord();
}

TEST(BalanceAlertTableTest, GrowsSixteenRowsAtATimeAndSortsByKey) {
    BalanceAlertTable table;
    for (DWORD i = 1; i <= 17; ++i) {
        BalanceAlertRecord alert = Alert(i, i, 1);
        // Keys run backwards, with account 1 getting 99 and account 17 getting 83, so sorting by
        // ascending key reverses the insertion order.
        alert.sortKey = 100 - i;
        ASSERT_TRUE(table.Add(alert));
    }
    // Seventeen rows take two 16-row steps: the first 16 fill one step and the 17th adds another
    // 16, giving 32. Until Sort runs, rows keep insertion order, so index 15 is account 16.
    EXPECT_EQ(table.GetCapacity(), 32);
    EXPECT_EQ(table.GetAt(15)->accountId, 16u);
    table.Sort();
    EXPECT_EQ(table.GetAt(0)->accountId, 17u);
    EXPECT_EQ(table.GetAt(16)->accountId, 1u);
}

TEST_F(BalanceAlertTest, StoredAlertsComeBackWithTheFirstOfEachAccount) {
    AccountRecord checking = AddAccount(L"Checking");
    // Two stored alerts for one account, as an edited database could hold them.
    ASSERT_TRUE(g_DataManager.WriteNewBalanceAlert(Alert(checking.storedId, 10.0, Usd())));
    // The second alert for the checking account, limit 20, is dropped when the table is loaded. Of
    // the three stored alerts, two come back, in stored order.
    ASSERT_TRUE(g_DataManager.WriteNewBalanceAlert(Alert(checking.storedId, 20.0, Usd())));
    ASSERT_TRUE(g_DataManager.WriteNewBalanceAlert(Alert(kAllAccountsId, -3.0, Eur())));
    g_DataManager.Reload(true, false);
    BalanceAlertTable& alerts = g_DataManager.balanceAlerts;
    ASSERT_EQ(alerts.GetCount(), 2);
    EXPECT_EQ(alerts.GetAt(0)->limit, 10.0);
    EXPECT_NE(alerts.GetAt(0)->objectId, 0u);
    EXPECT_EQ(alerts.GetAt(1)->accountId, kAllAccountsId);
    EXPECT_EQ(alerts.GetAt(1)->currencyId, Eur());
    EXPECT_EQ(alerts.GetAt(1)->limit, -3.0);
}

TEST_F(BalanceAlertTest, SavingReplacesEveryStoredAlert) {
    AccountRecord a = AddAccount(L"A");
    AccountRecord b = AddAccount(L"B");
    // The second save leaves only its own alert, both stored and in the table, so saving replaces
    // the alerts rather than adding to them.
    SaveBalanceAlerts({Alert(a.storedId, 1.0, Usd()), Alert(b.storedId, 2.0, Usd())});
    SaveBalanceAlerts({Alert(b.storedId, 5.0, Eur())});
    EXPECT_EQ(StoredCount(kBalanceAlertDatabase), 1);
    ASSERT_EQ(g_DataManager.balanceAlerts.GetCount(), 1);
    EXPECT_EQ(g_DataManager.balanceAlerts.GetAt(0)->accountId, b.storedId);
    EXPECT_EQ(g_DataManager.balanceAlerts.GetAt(0)->limit, 5.0);

    g_DataManager.DeleteAllBalanceAlerts();
    EXPECT_EQ(StoredCount(kBalanceAlertDatabase), 0);
    EXPECT_FALSE(g_DataManager.DeleteAllBalanceAlerts());  // an empty database: nothing to do
}

TEST_F(BalanceAlertTest, DeletingStopsAtARecordThatCannotBeDeleted) {
    AccountRecord a = AddAccount(L"A");
    SaveBalanceAlerts({Alert(a.storedId, 1.0, Usd()), Alert(kAllAccountsId, 2.0, Usd())});
    RefuseWrites(true);
    g_DataManager.DeleteAllBalanceAlerts();  // returns instead of trying for ever
    RefuseWrites(false);
    // Both records remain, so the refused first deletion stopped the run before any record went.
    EXPECT_EQ(StoredCount(kBalanceAlertDatabase), 2);
}

TEST_F(BalanceAlertTest, ADeletedAccountTakesItsAlertAlong) {
    AccountRecord doomed = AddAccount(L"Doomed");
    AccountRecord kept = AddAccount(L"Kept");
    // The -50 transaction takes the account below its limit of 0, so the alert for this account
    // stands before the deletion, under the key the test builds from its stored id.
    Add(Transaction(doomed, -50.0, Hours(2026, 3, 1)));
    SaveBalanceAlerts({Alert(kAllAccountsId, -1000.0, Usd()), Alert(doomed.storedId, 0.0, Usd()),
                       Alert(kept.storedId, -5.0, Eur())});
    ASSERT_TRUE(Standing(kBalanceAlertClass, doomed.storedId + 10000000));

    ASSERT_TRUE(g_DataManager.DeleteAccount(doomed.objectId, true));
    // Deleting the account with its alert also withdraws that standing alert.
    EXPECT_FALSE(Standing(kBalanceAlertClass, doomed.storedId + 10000000));
    // The state is checked once in the table as the deletion left it and once after reading the
    // store again. Both times the other two alerts stay, in their order, with their currency.
    for (bool reread : {false, true}) {
        SCOPED_TRACE(reread ? "after a reload" : "in the table");
        if (reread) g_DataManager.Reload(true, false);
        BalanceAlertTable& alerts = g_DataManager.balanceAlerts;
        ASSERT_EQ(alerts.GetCount(), 2);
        EXPECT_EQ(alerts.GetAt(0)->accountId, kAllAccountsId);
        EXPECT_EQ(alerts.GetAt(1)->accountId, kept.storedId);
        EXPECT_EQ(alerts.GetAt(1)->currencyId, Eur());
    }
}

// The alert's deletion and the account's are one commit: refused at either, or at the commit,
// both stay.
TEST_F(BalanceAlertTest, AnAccountDeletionRefusedHalfwayKeepsItsAlert) {
    AccountRecord doomed = AddAccount(L"Doomed");
    SaveBalanceAlerts({Alert(doomed.storedId, 0.0, Usd()), Alert(kAllAccountsId, -1.0, Usd())});
    struct Fault {
        const char* name;
        std::function<void(bool)> set;
    };
    // Going by the names, RefuseStoreWritesAfter(0) refuses the first store write, the alert's
    // deletion. A value of 1 lets that write through and refuses the second, the account's, and -1
    // lifts the refusal.
    const Fault faults[] = {
        {"the alert's deletion refused", [](bool on) { platform::test::RefuseStoreWritesAfter(on ? 0 : -1); }},
        {"the account's deletion refused", [](bool on) { platform::test::RefuseStoreWritesAfter(on ? 1 : -1); }},
        {"the disk full at the commit", [](bool on) { platform::test::SetStoreDiskFull(on); }},
    };
    for (const Fault& fault : faults) {
        SCOPED_TRACE(fault.name);
        fault.set(true);
        // Whichever step fails, the account and both alerts stay in the tables and, after the
        // reload, in the store, which holds one account and two alerts.
        EXPECT_FALSE(g_DataManager.DeleteAccount(doomed.objectId, true));
        fault.set(false);
        EXPECT_NE(g_DataManager.accounts.FindById(doomed.objectId), nullptr);
        EXPECT_EQ(g_DataManager.balanceAlerts.GetCount(), 2);
        g_DataManager.Reload(true, false);
        EXPECT_EQ(StoredCount(kAccountDatabase), 1);
        EXPECT_EQ(StoredCount(kBalanceAlertDatabase), 2);
        EXPECT_EQ(g_DataManager.balanceAlerts.GetCount(), 2);
    }
}

}  // namespace

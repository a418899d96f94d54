// Balance alerts: the table's rules (one alert per account, which rows are complete, growth)
// and the stored alerts (the screen's save, loading, deleting them all).
#include "data/alert_fixture.h"

namespace {

using BalanceAlertTest = DataTest;

TEST(BalanceAlertTableTest, OneAlertPerAccountButBlankRowsRepeat) {
    BalanceAlertTable table;
    EXPECT_TRUE(table.IsAccountFree(7));
    EXPECT_TRUE(table.Add(Alert(7, 10.0, 1)));
    EXPECT_FALSE(table.Add(Alert(7, 20.0, 2)));
    EXPECT_EQ(table.GetCount(), 1);
    EXPECT_EQ(table.GetAt(0)->limit, 10.0);
    EXPECT_FALSE(table.IsAccountFree(7));
    EXPECT_TRUE(table.Add(Alert(0, 0.0, 0)));
    EXPECT_TRUE(table.Add(Alert(0, 0.0, 0)));
    EXPECT_TRUE(table.Add(Alert(kAllAccountsId, 0.0, 1)));
    EXPECT_EQ(table.GetCount(), 4);
    EXPECT_EQ(table.GetAt(-1), nullptr);
    EXPECT_EQ(table.GetAt(4), nullptr);
    table.RemoveAt(4);
    EXPECT_EQ(table.GetCount(), 4);
    table.RemoveAt(0);
    EXPECT_EQ(table.GetAt(0)->accountId, 0u);
}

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

TEST(BalanceAlertTableTest, ACopyCarriesEveryField) {
    BalanceAlertRecord source;
    source.accountId = 7;
    source.currencyId = 3;
    source.sortKey = 12;
    source.limit = -250.5;
    source.objectId = 0x1234;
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
        alert.sortKey = 100 - i;
        ASSERT_TRUE(table.Add(alert));
    }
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
    EXPECT_EQ(StoredCount(kBalanceAlertDatabase), 2);
}

}  // namespace

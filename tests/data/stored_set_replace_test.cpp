// Saving a working copy of the balance alerts or exchange rates: the new records are written
// before the old ones go, so a store that refuses writes keeps the stored set as it was.
#include "data/alert_fixture.h"

namespace {

using StoredSetReplaceTest = DataTest;

// The refused replace at 298 comes after one successful replace, and both the alerts in memory and
// the stored count must still match that first set.
TEST_F(StoredSetReplaceTest, AlertsAreReplacedOrKeptWhole) {
    const AccountRecord checking = AddAccount(L"Checking");
    BalanceAlertTable first;
    first.Add(Alert(checking.storedId, 100.0, Usd()));
    ASSERT_TRUE(g_DataManager.ReplaceBalanceAlerts(first));
    ASSERT_EQ(StoredCount(kBalanceAlertDatabase), 1);

    BalanceAlertTable second;
    second.Add(Alert(checking.storedId, 50.0, Usd()));
    second.Add(Alert(kAllAccountsId, 10.0, Usd()));
    RefuseWrites(true);
    EXPECT_FALSE(g_DataManager.ReplaceBalanceAlerts(second));
    RefuseWrites(false);
    ASSERT_EQ(g_DataManager.balanceAlerts.GetCount(), 1);
    EXPECT_EQ(g_DataManager.balanceAlerts.GetAt(0)->limit, 100.0);
    EXPECT_EQ(StoredCount(kBalanceAlertDatabase), 1);

    // With writes allowed again, the same set of two alerts replaces the one stored alert.
    EXPECT_TRUE(g_DataManager.ReplaceBalanceAlerts(second));
    EXPECT_EQ(StoredCount(kBalanceAlertDatabase), 2);
    EXPECT_EQ(g_DataManager.balanceAlerts.GetCount(), 2);
}

// The second rate has currency 0 on one side, so only one of the two rates is written. The factor
// from dollars to euros then reads 0.9.
TEST_F(StoredSetReplaceTest, RatesWithoutBothCurrenciesAreNotStored) {
    ExchangeRateTable rates;
    rates.Append(Rate(Usd(), 1.0, Eur(), 0.9));
    rates.Append(Rate(Usd(), 1.0, 0, 2.0));
    ASSERT_TRUE(g_DataManager.ReplaceExchangeRates(rates));
    EXPECT_EQ(StoredCount(kExchangeRateDatabase), 1);
    EXPECT_DOUBLE_EQ(g_DataManager.exchangeRates.GetFactor(Usd(), Eur()), 0.9);

    ExchangeRateTable none;
    RefuseWrites(true);
    rates.Clear();
    rates.Append(Rate(Eur(), 1.0, Usd(), 1.2));
    // This replace is refused, which leaves the stored 0.9 in effect.
    EXPECT_FALSE(g_DataManager.ReplaceExchangeRates(rates));
    RefuseWrites(false);
    EXPECT_DOUBLE_EQ(g_DataManager.exchangeRates.GetFactor(Usd(), Eur()), 0.9);
    // Replacing with an empty set removes every stored rate. The dollar-to-euro factor then falls
    // back to 1.0.
    EXPECT_TRUE(g_DataManager.ReplaceExchangeRates(none));
    EXPECT_EQ(StoredCount(kExchangeRateDatabase), 0);
    EXPECT_DOUBLE_EQ(g_DataManager.exchangeRates.GetFactor(Usd(), Eur()), 1.0);
}

}  // namespace

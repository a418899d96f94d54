// Currencies and exchange rates: the conversion factor, the tables, the defaults and the data
// manager's currency operations on a real location.
#include "data/data_test.h"

#include <vector>

namespace {

using CurrencyTest = DataTest;

}  // namespace

TEST_F(CurrencyTest, TheFactorPrefersARateInTheAskedDirection) {
    const DWORD usd = 1, eur = 2, gbp = 3, jpy = 4;
    ExchangeRateTable rates;
    rates.Append(Rate(eur, 1, usd, 1.25));
    rates.Append(Rate(usd, 1, eur, 0.75));
    rates.Append(Rate(gbp, 2, jpy, 3));
    rates.Append(Rate(usd, 0, jpy, 150));
    rates.Append(Rate(eur, 5, gbp, 0));
    rates.Append(Rate(gbp, -2, usd, 3));
    rates.Append(Rate(jpy, 100, eur, -1));
    struct Case {
        DWORD from;
        DWORD to;
        double factor;
    } cases[] = {
        {usd, eur, 0.75},   {eur, usd, 1.25}, {jpy, gbp, 2.0 / 3.0}, {gbp, jpy, 1.5},
        {usd, usd, 1.0},    {eur, 9, 1.0},    {usd, jpy, 1.0},       {jpy, usd, 1.0},
        {eur, gbp, 1.0},    {gbp, eur, 1.0},    {gbp, usd, 1.0},       {usd, gbp, 1.0},
        {jpy, eur, 1.0},    {eur, jpy, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " to " << c.to);
        EXPECT_DOUBLE_EQ(rates.GetFactor(c.from, c.to), c.factor);
    }
}

TEST_F(CurrencyTest, APairIsFreeUnlessStatedInThatDirection) {
    ExchangeRateTable rates;
    EXPECT_TRUE(rates.IsPairFree(1, 1));
    rates.Append(Rate(1, 1, 2, 2));
    EXPECT_FALSE(rates.IsPairFree(1, 1));
    EXPECT_FALSE(rates.IsPairFree(1, 2));
    EXPECT_TRUE(rates.IsPairFree(2, 1));
}

TEST_F(CurrencyTest, EveryCurrencyIsFoundByItsObjectIdAfterGrowthAndRemoval) {
    CurrencyTable table;
    for (CEOID oid = 101; oid <= 117; ++oid) {
        CurrencyRecord currency;
        currency.storedId = oid - 100;
        table.Add(oid, currency);
    }
    for (CEOID oid = 101; oid <= 117; ++oid) ASSERT_EQ(table.FindById(oid)->storedId, oid - 100);
    table.RemoveById(109);
    EXPECT_EQ(table.FindById(109), nullptr);
    for (CEOID oid = 110; oid <= 117; ++oid) EXPECT_EQ(table.FindById(oid)->objectId, oid);
    table.RemoveAt(0);
    EXPECT_EQ(table.FindById(117)->objectId, 117u);
    table.Sort();
    EXPECT_EQ(table.GetAt(0)->storedId, 17u);
    EXPECT_EQ(table.FindById(102)->storedId, 2u);
}

TEST_F(CurrencyTest, AnEmptyLocationGetsTheFourDefaultCurrencies) {
    CurrencyTable& table = g_DataManager.currencies;
    ASSERT_EQ(table.GetCount(), 4);
    const wchar_t* codes[] = {L"USD", L"EUR", L"GBP", L"JPY"};
    const wchar_t* names[] = {L"US Dollar", L"Euro", L"British Pound", L"Japanese Yen"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(table.GetAt(i)->code.IsEqual(codes[i]));
        EXPECT_TRUE(table.GetAt(i)->name.IsEqual(names[i]));
        EXPECT_EQ(table.GetAt(i)->home, i == 0 ? 1 : 0);
        if (i) {
            EXPECT_GT(table.GetAt(i)->storedId, table.GetAt(i - 1)->storedId);
        }
    }
    EXPECT_TRUE(table.HomeCurrencySuffix().IsEqual(L" USD"));
    EXPECT_TRUE(table.CurrencySuffix(Eur()).IsEqual(L" EUR"));
    EXPECT_TRUE(table.CurrencySuffix(999).IsEmpty());
    AccountRecord account = AddAccount(L"Euro account", L"Bank", Eur());
    EXPECT_TRUE(table.AccountCurrencySuffix(account.storedId).IsEqual(L" EUR"));

    g_DataManager.EmptyAllDatabases();
    ASSERT_TRUE(g_DataManager.Open());
    g_DataManager.Reload(true, false);
    EXPECT_EQ(table.GetCount(), 0) << "no defaults without the seed flag";
    EXPECT_EQ(table.GetHomeCurrencyId(), 0u);
    EXPECT_TRUE(table.HomeCurrencySuffix().IsEmpty());
}

TEST_F(CurrencyTest, AddingUpdatingAndTheHomeMarkReachTheDatabase) {
    CurrencyRecord chf;
    chf.code = L"CHF";
    chf.name = L"Swiss Franc";
    chf.home = 1;
    ASSERT_TRUE(g_DataManager.AddCurrency(chf, true, true));
    g_DataManager.SetHomeCurrency(chf.objectId);
    g_DataManager.Reload(true, false);
    EXPECT_EQ(g_DataManager.currencies.GetHomeCurrencyId(), chf.storedId);
    EXPECT_EQ(g_DataManager.currencies.FindByStoredId(Usd())->home, 0);
    ASSERT_TRUE(g_DataManager.DeleteCurrency(chf.objectId));
    g_DataManager.Reload(true, false);
    EXPECT_EQ(g_DataManager.currencies.FindByStoredId(chf.storedId), nullptr);
}

TEST_F(CurrencyTest, ACurrencyIsUsedByAccountsTransactionSidesAlertsBudgetsAndRates) {
    const DWORD gbp = CurrencyId(L"GBP");
    EXPECT_TRUE(g_DataManager.IsCurrencyUnused(gbp));
    AccountRecord a = AddAccount(L"A");
    AccountRecord b = AddAccount(L"B");
    TransactionRecord transfer = Transfer(a, b, -5, Hours(2026, 1, 1));
    transfer.transferCurrencyId = gbp;
    Add(transfer, false);
    EXPECT_FALSE(g_DataManager.IsCurrencyUnused(gbp)) << "the transfer side's currency counts";
    EXPECT_FALSE(g_DataManager.IsCurrencyUnused(Usd()));
    const DWORD jpy = CurrencyId(L"JPY");
    EXPECT_TRUE(g_DataManager.IsCurrencyUnused(jpy));
    ASSERT_TRUE(g_DataManager.WriteNewExchangeRate(Rate(Eur(), 1, jpy, 160)));
    g_DataManager.Reload(true, false);
    EXPECT_FALSE(g_DataManager.IsCurrencyUnused(jpy));
}

TEST_F(CurrencyTest, ReplacingMovesEveryReferenceAndDeletesTheOldCurrency) {
    const DWORD gbp = CurrencyId(L"GBP");
    const CEOID gbpObject = g_DataManager.currencies.FindByStoredId(gbp)->objectId;
    const CEOID eurObject = g_DataManager.currencies.FindByStoredId(Eur())->objectId;
    AccountRecord a = AddAccount(L"A", L"Bank", gbp);
    AccountRecord b = AddAccount(L"B");
    TransactionRecord own = Add(Transaction(a, -5, Hours(2026, 1, 1)));
    TransactionRecord transfer = Transfer(b, a, -7, Hours(2026, 1, 2));
    transfer.transferCurrencyId = gbp;
    transfer = Add(transfer, false);
    BalanceAlertRecord alert;
    alert.accountId = a.storedId;
    alert.currencyId = gbp;
    ASSERT_TRUE(g_DataManager.WriteNewBalanceAlert(alert));
    BudgetRowRecord row;
    row.budgetId = 1;
    row.categoryId = 1;
    row.currencyId = gbp;
    ASSERT_TRUE(g_DataManager.WriteNewBudgetRow(row));
    ASSERT_TRUE(g_DataManager.WriteNewExchangeRate(Rate(gbp, 1, Usd(), 1.3)));
    ASSERT_TRUE(g_DataManager.WriteNewExchangeRate(Rate(Eur(), 1, Usd(), 1.1)));
    g_DataManager.Reload(true, false);
    g_DisplayState.SetCurrentCurrencyId(gbpObject);

    EXPECT_FALSE(g_DataManager.ReplaceCurrency(gbpObject, 424242));
    ASSERT_TRUE(g_DataManager.ReplaceCurrency(gbpObject, eurObject));
    EXPECT_EQ(g_DisplayState.GetCurrentCurrencyId(), 0u);
    g_DataManager.Reload(true, false);
    EXPECT_EQ(g_DataManager.currencies.FindByStoredId(gbp), nullptr);
    EXPECT_TRUE(g_DataManager.IsCurrencyUnused(gbp));
    EXPECT_EQ(g_DataManager.accounts.FindById(a.objectId)->currencyId, Eur());
    const TransactionRecord* ownRead = g_DataManager.transactions.FindByStoredId(own.storedId);
    ASSERT_NE(ownRead, nullptr) << "the stored id stays";
    EXPECT_EQ(ownRead->currencyId, Eur());
    EXPECT_EQ(ownRead->amount, -5.0);
    const TransactionRecord* transferRead = g_DataManager.transactions.FindByStoredId(transfer.storedId);
    ASSERT_NE(transferRead, nullptr);
    EXPECT_EQ(transferRead->transferCurrencyId, Eur());
    EXPECT_EQ(transferRead->amount, -7.0);
    EXPECT_EQ(g_DataManager.balanceAlerts.GetAt(0)->currencyId, Eur());
    EXPECT_EQ(g_DataManager.budgetRows.GetAt(0)->currencyId, Eur());
    ASSERT_EQ(g_DataManager.exchangeRates.GetCount(), 1);
    EXPECT_EQ(g_DataManager.exchangeRates.GetAt(0)->currencyA, Eur());
}

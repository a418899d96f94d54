// The data layer on a location of 60,000 transactions: adding a transaction with its re-sort and totals (also with a budget that watches 30
// categories), computing the totals, and moving every account and transaction to another wallet.
#include "finance_location.h"

#include <data/DataManager.h>

#include <context/DisplayState.h>

#include <benchmark/benchmark.h>

namespace {

// Adds an expense a week apart per iteration, with the re-sort, the totals and the alert checks.
void AddTransactions(benchmark::State& state) {
    const AccountRecord& account = *g_DataManager.accounts.GetAtStorage(3, false);
    const CategoryRecord& category = *g_DataManager.categories.GetAtStorage(100);
    DWORD date = g_DisplayState.periodEnd - 24 * 400;
    for (auto _ : state) {
        TransactionRecord t;
        t.accountObjectId = account.objectId;
        t.accountId = account.storedId;
        t.categoryId = category.storedId;
        t.currencyId = t.transferCurrencyId = account.currencyId;
        t.amount = -12.34;
        t.rate = 1.0;
        t.date = date += 7;
        t.payee = L"Payee 42";
        t.flags = 0x20;
        g_DataManager.AddTransaction(t, false, true);
    }
    state.counters["transactions"] = g_DataManager.transactions.GetCount();
}

void BM_AddTransactionWithResortAndTotals(benchmark::State& state) {
    UseFinanceLocation();
    AddTransactions(state);
}
BENCHMARK(BM_AddTransactionWithResortAndTotals)->Unit(benchmark::kMillisecond)->Iterations(50);

// The same while a budget over the whole ten years watches 30 categories.
void BM_AddTransactionWatchedByABudget(benchmark::State& state) {
    UseFinanceLocation();
    BudgetHeaderRecord budget;
    budget.name = L"Watched";
    budget.fromDate = 0;
    budget.toDate = g_DisplayState.periodEnd;
    g_DataManager.AddBudgetHeader(budget, true);
    BudgetRowTable rows;
    for (int i = 0; i < 30; ++i) {
        BudgetRowRecord row;
        row.budgetId = budget.storedId;
        row.categoryId = g_DataManager.categories.GetAtStorage(i * 10)->storedId;
        row.currencyId = g_DataManager.currencies.GetHomeCurrencyId();
        row.plannedIncome = row.plannedExpense = 1000.0;
        row.alert = 1;
        rows.Add(row);
    }
    g_DataManager.WriteBudgetRows(rows);
    AddTransactions(state);
    g_DataManager.DeleteBudget(budget.objectId);
}
BENCHMARK(BM_AddTransactionWatchedByABudget)->Unit(benchmark::kMillisecond)->Iterations(50);

void BM_AccountAndCategoryTotals(benchmark::State& state) {
    UseFinanceLocation();
    for (auto _ : state) {
        // Account totals that are still current are kept: reset, they are computed afresh.
        g_DataManager.accounts.ResetTotals();
        g_DataManager.transactions.ComputeAccountTotals(g_DisplayState.periodStart, g_DisplayState.periodEnd,
                                                        g_DataManager.accounts);
        g_DataManager.transactions.ComputeCategoryTotals(g_DisplayState.periodStart, g_DisplayState.periodEnd,
                                                         g_DataManager.allSplits, g_DataManager.categories,
                                                         g_DataManager.accounts);
    }
    state.counters["resident_MB"] = ResidentMegabytes();
}
BENCHMARK(BM_AccountAndCategoryTotals)->Unit(benchmark::kMillisecond);

// Every account and transaction of the location moves to a new wallet: 60,000 records rewritten.
void BM_ReplaceWallet(benchmark::State& state) {
    UseFinanceLocation();
    for (auto _ : state) {
        state.PauseTiming();
        const DWORD inUse = g_DataManager.accounts.GetAtStorage(0, false)->walletId;
        const CEOID from = g_DataManager.wallets.FindByStoredId(inUse)->objectId;
        WalletRecord wallet;
        wallet.name = L"Moved";
        g_DataManager.AddWallet(wallet, false, true);
        state.ResumeTiming();
        if (!g_DataManager.ReplaceWallet(from, wallet.objectId)) state.SkipWithError("replacement refused");
    }
    state.counters["transactions"] = g_DataManager.transactions.GetCount();
}
BENCHMARK(BM_ReplaceWallet)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

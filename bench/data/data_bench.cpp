// The data layer on a location of 60,000 transactions: opening and reading it with its
// totals, adding a transaction with its re-sort and totals, and computing the totals.
#include "finance_location.h"

#include <data/DataManager.h>

#include <app/DisplayState.h>

#include <platform/host.h>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

namespace {

namespace fs = std::filesystem;

fs::path g_benchFolder;

// The location is written once per run of the program, in a temporary folder removed at exit.
void EnsureLocation() {
    if (!g_benchFolder.empty()) return;
    char pattern[] = "/tmp/pursa-data-bench-XXXXXX";
    g_benchFolder = ::mkdtemp(pattern);
    std::atexit([] {
        std::error_code ignored;
        fs::remove_all(g_benchFolder, ignored);
    });
    BuildFinanceLocation(g_benchFolder / "device");
}

void BM_OpenAndReload(benchmark::State& state) {
    EnsureLocation();
    for (auto _ : state) {
        state.PauseTiming();
        g_DataManager.CloseLocation();
        state.ResumeTiming();
        g_DataManager.Open();
        g_DataManager.Reload(true, true);
    }
    state.counters["transactions"] = g_DataManager.transactions.GetCount();
    state.counters["resident_MB"] = ResidentMegabytes();
}
BENCHMARK(BM_OpenAndReload)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_AddTransactionWithResortAndTotals(benchmark::State& state) {
    EnsureLocation();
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
BENCHMARK(BM_AddTransactionWithResortAndTotals)->Unit(benchmark::kMillisecond)->Iterations(50);

void BM_AccountAndCategoryTotals(benchmark::State& state) {
    EnsureLocation();
    for (auto _ : state) {
        g_DataManager.transactions.ComputeAccountTotals(g_DisplayState.periodStart, g_DisplayState.periodEnd,
                                                        g_DataManager.accounts);
        g_DataManager.transactions.ComputeCategoryTotals(g_DisplayState.periodStart, g_DisplayState.periodEnd,
                                                         g_DataManager.allSplits, g_DataManager.categories,
                                                         g_DataManager.accounts);
    }
    state.counters["resident_MB"] = ResidentMegabytes();
}
BENCHMARK(BM_AccountAndCategoryTotals)->Unit(benchmark::kMillisecond);

}  // namespace

// The charts on a location of 60,000 transactions (a tenth of them split, 500 payees): the pie
// by account, by category and by payee, each built as the pie chart screen builds it (buckets,
// aggregation, shares), and the bar chart's weekly trend of 15 buckets with its scale. Each
// figure is the first run on a freshly opened location, what a user waits for when the chart
// opens; beside it, as floor_ms, one plain pass that sums the same transactions' amounts.
#include "../data/finance_location.h"

#include "screens/reports/AxisChartPanel.h"
#include "screens/reports/ChartModel.h"

#include <data/DataManager.h>

#include <context/DisplayState.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>

namespace {

constexpr DWORD kYear = 8760;
constexpr DWORD kWeek = 168;

// One plain pass over the transactions, in milliseconds: the least any chart costs.
double FloorMilliseconds() {
    const auto start = std::chrono::steady_clock::now();
    const TransactionList& list = g_DataManager.transactions;
    double sum = 0.0;
    for (int i = 0; i < list.GetCount(); ++i) sum += list.GetAt(i)->AccountAmount();
    benchmark::DoNotOptimize(sum);
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Opens the location afresh, times `chart` once, then the floor.
void TimeFirstRun(benchmark::State& state, const std::function<int()>& chart) {
    UseFinanceLocation();
    g_DataManager.CloseLocation();
    g_DataManager.Open();
    g_DataManager.Reload(true, true);
    int buckets = 0;
    for (auto _ : state) buckets = chart();
    state.counters["buckets"] = buckets;
    state.counters["floor_ms"] = FloorMilliseconds();
}

// The pie chart screen's filter: the year up to the end of today, every wallet.
TransactionFilter PieFilter() {
    TransactionFilter filter;
    filter.tests = FilterDate | FilterWallet;
    filter.dateTo = g_DisplayState.periodEnd;
    filter.dateFrom = filter.dateTo - kYear;
    filter.walletObjectId = static_cast<CEOID>(-1);
    return filter;
}

// A net expense pie of one bucket per record, as the screen builds it.
int NetExpensePie(LONG kind, int count, const std::function<void*(int)>& record,
                  const std::function<CEOID(void*)>& key) {
    ChartModel model(64);
    model.AddFilter(PieFilter());
    ChartBucket bucket;
    bucket.kind = kind;
    for (int i = 0; i < count; ++i) {
        bucket.record = record(i);
        bucket.key = key(bucket.record);
        model.AddBucket(bucket);
    }
    model.AggregateSlices(g_DataManager.transactions, g_DataManager.allSplits,
                          g_DataManager.currencies.GetHomeCurrency()->objectId);
    model.ComputeShares(true, false, true);
    return model.GetBucketCount();
}

void BM_PieByAccount(benchmark::State& state) {
    TimeFirstRun(state, [] {
        AccountList& accounts = g_DataManager.accounts;
        return NetExpensePie(
            kBucketAccount, accounts.GetCount(false), [&](int i) { return accounts.GetAtStorage(i, false); },
            [](void* r) { return static_cast<AccountRecord*>(r)->objectId; });
    });
}
BENCHMARK(BM_PieByAccount)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_PieByCategory(benchmark::State& state) {
    TimeFirstRun(state, [] {
        CategoryTable& categories = g_DataManager.categories;
        return NetExpensePie(
            kBucketCategory, categories.GetCountOfKind(kExpenseKind),
            [&](int i) { return categories.GetAtOfKind(i, kExpenseKind); },
            [](void* r) { return static_cast<CategoryRecord*>(r)->objectId; });
    });
}
BENCHMARK(BM_PieByCategory)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_PieByPayee(benchmark::State& state) {
    TimeFirstRun(state, [] {
        PayeeTable& payees = g_DataManager.payees;
        return NetExpensePie(
            kBucketPayee, payees.GetCount(), [&](int i) { return payees.GetAt(i); },
            [](void* r) { return static_cast<PayeeRecord*>(r)->objectId; });
    });
}
BENCHMARK(BM_PieByPayee)->Unit(benchmark::kMillisecond)->Iterations(1);

// The bar chart screen's default: 15 bars, weekly from 91 days before the end of today, with the
// opening bucket before them; all accounts, every wallet, transfers included.
void BM_WeeklyTrend(benchmark::State& state) {
    TimeFirstRun(state, [] {
        ChartModel model(64);
        TransactionFilter filter;
        filter.tests = FilterDate | FilterWallet;
        filter.walletObjectId = static_cast<CEOID>(-1);
        DWORD from = 0, to = g_DisplayState.periodEnd - 2184;
        for (int i = 0; i < 15; ++i) {
            filter.dateFrom = from;
            filter.dateTo = to;
            model.AddFilter(filter);
            model.AddBucket(ChartBucket());
            from = to;
            to += kWeek;
        }
        model.AggregateTrend(g_DataManager.transactions, g_DataManager.currencies.GetHomeCurrency()->objectId);
        AxisChartPanel chart;
        chart.model = &model;
        chart.SetBounds(CeRect(0, 16, 224, 207));
        chart.SetKind(kChartNetWorth);
        return model.GetBucketCount();
    });
}
BENCHMARK(BM_WeeklyTrend)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

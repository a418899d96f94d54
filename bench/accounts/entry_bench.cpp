// Saving a new expense on a location of 60,000 transactions: from the Save tap to the return to
// the previous screen, the income and expense form checks the entry, adds its payee, writes the
// transaction, re-sorts, recomputes the totals, checks the alerts, runs the due recurring
// transactions and schedules the wakeup. The figure is the first save after the location was
// opened, what a user waits for; beside it, as floor_ms, the data layer's add of the same
// transaction with its re-sort, totals and alert checks, the least a save can cost.
#include "../data/finance_location.h"

#include "screens/accounts/EntryState.h"
#include "screens/accounts/TransactionForm.h"

#include <data/DataManager.h>

#include <context/DisplayState.h>

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

const AccountRecord& Account() { return *g_DataManager.accounts.GetAtStorage(3, false); }

// The data layer's add of one expense, in milliseconds.
double FloorMilliseconds() {
    TransactionRecord t;
    t.accountObjectId = Account().objectId;
    t.accountId = Account().storedId;
    t.categoryId = g_DataManager.categories.GetAtStorage(100)->storedId;
    t.currencyId = Account().currencyId;
    t.walletId = Account().walletId;
    t.amount = -12.5;
    t.rate = 1.0;
    t.date = g_DisplayState.periodEnd - 48;
    t.flags = 32;
    const auto start = std::chrono::steady_clock::now();
    g_DataManager.AddTransaction(t, false, true);
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void BM_SaveNewExpense(benchmark::State& state) {
    UseFinanceLocation();
    g_DataManager.CloseLocation();
    g_DataManager.Open();
    g_DataManager.Reload(true, true);
    TransactionForm form;
    form.textRect = CeRect(0, 0, 232, 145);
    form.SetChildCount(kFormChildCount, true);
    int saved = 0;
    for (auto _ : state) {
        state.PauseTiming();
        form.entry.Reset();
        form.SetEntryKind(kEntryKindExpense);
        form.SetTemplateMode(0);
        form.Load(0);
        form.SetAccount(Account().objectId, true, false);
        form.SetCategory(g_DataManager.categories.GetAtStorage(100)->objectId, false);
        form.SetChildText(kFormPayee, CeString(L"A payee never seen"));
        form.SetChildText(kFormAmount, CeString(L"12.50"));
        state.ResumeTiming();
        saved += form.ValidateAndSave() ? 1 : 0;
    }
    state.counters["saved"] = saved;
    state.counters["transactions"] = g_DataManager.transactions.CountLive();
    state.counters["floor_ms"] = FloorMilliseconds();
}
BENCHMARK(BM_SaveNewExpense)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

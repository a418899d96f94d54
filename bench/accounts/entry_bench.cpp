// Saving a new expense on a location of 60,000 transactions: from the Save tap to the return to
// the previous screen, the income and expense form checks the entry, adds its payee, writes the
// transaction, re-sorts, recomputes the totals, checks the alerts, runs the due recurring
// transactions and schedules the wakeup, all of it stored by one commit whose log is synced
// before the save returns. The figure is the first save after the location was opened, what a
// user waits for; beside it, as floor_ms, the data layer's add of the same transaction with its
// re-sort, totals and alert checks, and, as durable_commit_floor_ms, one insert committed by
// the plain SQLite C API at the same synchronous setting: the sync no stored save can skip.
#include "../data/finance_location.h"
#include "../median.h"

#include "core/store_file.h"

#include "screens/accounts/EntryState.h"
#include "screens/accounts/TransactionForm.h"

#include <data/DataManager.h>

#include <context/DisplayState.h>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <chrono>
#include <string>
#include <vector>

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

// One row inserted and committed by the plain SQLite C API into a fresh file beside the
// location, with the layer's journal: the median of a few, in milliseconds (0 when SQLite
// failed).
double DurableCommitMilliseconds() {
    const std::string file = (BenchFolder() / "durable-commit.db").string();
    sqlite3* db = nullptr;
    auto exec = [&](const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; };
    bool ok = sqlite3_open(file.c_str(), &db) == SQLITE_OK && exec(platform::core::kStoreJournal) &&
              exec("CREATE TABLE rows(data BLOB)");
    std::vector<double> runs;
    for (int i = 0; ok && i < 9; ++i) {
        const auto start = std::chrono::steady_clock::now();
        ok = exec("INSERT INTO rows VALUES (randomblob(200))");
        runs.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    sqlite3_close(db);
    return ok ? Median(runs) : 0.0;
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
    state.counters["durable_commit_floor_ms"] = DurableCommitMilliseconds();
}
BENCHMARK(BM_SaveNewExpense)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

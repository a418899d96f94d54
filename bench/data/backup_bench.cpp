// Backup, restore and the recurring run at full size: a backup of the location of 60,000
// transactions into a new volume file and a restore from it (goals: each under 5 s), and the
// recurring run that fills a year of monthly gaps for 200 series (goal: under 1 s).
#include "finance_location.h"

#include <data/DataManager.h>

#include <context/DisplayState.h>
#include <context/StoredDate.h>

#include <foundation/CeDateTime.h>
#include <foundation/StringUtils.h>

#include <platform/host.h>
#include <platform/queue.h>

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

void DrainQuit() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    }
}

void BM_BackupIntoANewFile(benchmark::State& state) {
    UseFinanceLocation();
    int n = 0;
    for (auto _ : state) {
        std::wstring file = L"\\My Documents\\Backup" + std::to_wstring(++n) + L".QLXDB";
        if (!g_DataManager.BackupToFile(kLocationVolumeFile, file.c_str())) state.SkipWithError("backup refused");
    }
    state.counters["transactions"] = g_DataManager.transactions.GetCount();
    state.counters["resident_MB"] = ResidentMegabytes();
}
BENCHMARK(BM_BackupIntoANewFile)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_BackupIntoTheSameFile(benchmark::State& state) {
    UseFinanceLocation();
    for (auto _ : state) g_DataManager.BackupToFile(kLocationVolumeFile, L"\\My Documents\\Again.QLXDB");
}
BENCHMARK(BM_BackupIntoTheSameFile)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Restore(benchmark::State& state) {
    UseFinanceLocation();
    g_DataManager.BackupToFile(kLocationVolumeFile, L"\\My Documents\\Restore.QLXDB");
    for (auto _ : state) {
        if (!g_DataManager.RestoreFromFile(kLocationVolumeFile, L"\\My Documents\\Restore.QLXDB"))
            state.SkipWithError("restore refused");
        state.PauseTiming();
        DrainQuit();
        state.ResumeTiming();
    }
    g_DataManager.Reload(true, false);
    state.counters["transactions"] = g_DataManager.transactions.GetCount();
    state.counters["resident_MB"] = ResidentMegabytes();
}
BENCHMARK(BM_Restore)->Unit(benchmark::kMillisecond)->Iterations(3);

// 200 monthly series on a location of their own, each last booked a year and a half before now:
// the run adds twelve or more occurrences to each.
void BuildRecurringSeries(const fs::path& folder) {
    platform::SetDeviceFolder(folder);
    g_DisplayState.Reset();
    g_DataManager.Open();
    g_DataManager.Reload(true, true);
    CeDateTime now = CeDateTime::GetCurrentTime();
    DWORD yearAgo = DateToStoredHours(CeDateTime(now.GetYear() - 1, now.GetMonth(), 1, 2, 0, 0, -1));
    for (int a = 0; a < 10; ++a) {
        AccountRecord account;
        CopyTextN(account.name, 128, (L"Account " + std::to_wstring(a)).c_str(), -1);
        CopyTextN(account.type, 128, L"Bank", -1);
        g_DataManager.AddAccount(account, false, true);
    }
    for (int s = 0; s < 200; ++s) {
        RecurrenceRecord recurrence;
        recurrence.period = kRecurMonthly;
        g_DataManager.AddRecurrence(recurrence, 0, true);
        const AccountRecord& account = *g_DataManager.accounts.GetAtStorage(s % 10, false);
        TransactionRecord t;
        t.accountObjectId = account.objectId;
        t.accountId = account.storedId;
        t.amount = -10.0 - s;
        t.rate = 1.0;
        t.date = yearAgo;
        t.payee = (L"Series " + std::to_wstring(s)).c_str();
        t.recurrenceId = recurrence.recurrenceId;
        g_DataManager.AddTransaction(t, false, false);
    }
    g_DataManager.transactions.Sort();
}

void BM_RecurringRunFillsAYear(benchmark::State& state) {
    int n = 0;
    int created = 0;
    for (auto _ : state) {
        state.PauseTiming();
        g_DataManager.CloseLocation();
        BuildRecurringSeries(BenchFolder() / ("recurring-" + std::to_string(++n)));
        int before = g_DataManager.transactions.GetCount();
        state.ResumeTiming();
        g_DataManager.CreateDueRecurringTransactions();
        created = g_DataManager.transactions.GetCount() - before;
    }
    state.counters["created"] = created;
}
BENCHMARK(BM_RecurringRunFillsAYear)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

// Backup, restore and the recurring run at full size: a backup of the location of 60,000
// transactions into a new volume file and into one that holds an earlier backup, and a restore
// from it (goal: at most 1.5 times the raw copy, the plain SQLite copy of the same rows into a
// new file), each beside that floor and beside the copy of the file's bytes put on disk; and
// the recurring run that fills a year of monthly gaps for 200 series (goal: under 1 s).
#include "child_run.h"
#include "finance_location.h"
#include "raw_floor.h"

#include <data/DataManager.h>

#include <context/DisplayState.h>
#include <context/StoredDate.h>

#include <foundation/CeDateTime.h>
#include <foundation/StringUtils.h>

#include <platform/host.h>
#include <platform/queue.h>

#include <benchmark/benchmark.h>

#include <chrono>

#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

void DrainQuit() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    }
}

fs::path HostFile(const std::wstring& devicePath) {
    return FinanceLocationDevice() / "My Documents" / devicePath.substr(devicePath.rfind(L'\\') + 1);
}

// Times `step` on the location opened afresh before each run, beside two floors of the same
// source, `floorSource`, each run alternately before and after it: the plain SQLite copy of its
// every row into a new file, and the copy of its bytes into a new file put on disk.
template <class Step>
void TimeBesideRawCopy(benchmark::State& state, const fs::path& floorSource, Step step) {
    std::vector<double> ours, rows, bytes;
    const fs::path scratch = BenchFolder() / "raw-copy.db";
    auto floors = [&] {
        rows.push_back(RawCopyMs(floorSource, scratch));
        bytes.push_back(FileCopyMs(floorSource, scratch));
    };
    for (auto _ : state) {
        OpenFinanceLocationAfresh();
        if (state.iterations() % 2) floors();
        auto start = std::chrono::steady_clock::now();
        bool done = step();
        double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        if (state.iterations() % 2 == 0) floors();
        if (!done || rows.back() < 0 || bytes.back() < 0) {
            state.SkipWithError(done ? "a floor failed" : "refused");
            return;
        }
        state.SetIterationTime(ms / 1000.0);
        ours.push_back(ms);
    }
    state.counters["median_ms"] = Median(ours);
    state.counters["floor_raw_copy_ms"] = Median(rows);
    state.counters["ratio_to_floor"] = Median(ours) / Median(rows);
    state.counters["floor_file_copy_ms"] = Median(bytes);
    state.counters["ratio_to_file_copy"] = Median(ours) / Median(bytes);
    state.counters["file_MB"] = static_cast<double>(fs::file_size(floorSource)) / (1 << 20);
    state.counters["transactions"] = g_DataManager.transactions.GetCount();
    state.counters["resident_MB"] = ResidentMegabytes();
}

void BM_BackupIntoANewFile(benchmark::State& state) {
    UseFinanceLocation();
    int n = 0;
    TimeBesideRawCopy(state, FinanceLocationFile(), [&] {
        std::wstring file = L"\\My Documents\\Backup" + std::to_wstring(++n) + L".QLXDB";
        return g_DataManager.BackupToFile(kLocationVolumeFile, file.c_str());
    });
}
BENCHMARK(BM_BackupIntoANewFile)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

void BM_BackupIntoTheSameFile(benchmark::State& state) {
    UseFinanceLocation();
    TimeBesideRawCopy(state, FinanceLocationFile(),
                      [] { return g_DataManager.BackupToFile(kLocationVolumeFile, L"\\My Documents\\Again.QLXDB"); });
}
BENCHMARK(BM_BackupIntoTheSameFile)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

void BM_Restore(benchmark::State& state) {
    UseFinanceLocation();
    const std::wstring backup = L"\\My Documents\\Restore.QLXDB";
    if (!g_DataManager.BackupToFile(kLocationVolumeFile, backup.c_str())) {
        state.SkipWithError("backup refused");
        return;
    }
    TimeBesideRawCopy(state, HostFile(backup), [&] {
        bool done = g_DataManager.RestoreFromFile(kLocationVolumeFile, backup.c_str());
        DrainQuit();
        return done;
    });
    OpenFinanceLocationAfresh();
}
BENCHMARK(BM_Restore)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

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

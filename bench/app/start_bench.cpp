// The program's start on the location of 60,000 transactions (bench/data), headless: from the
// command line to the first screen painted, the first start of the process (nothing cached
// yet), as a user waits for it. Beside it its floor: opening and reading the same location
// with its totals, which any start must do. The goal is a start under 350 ms.
#include "../data/finance_location.h"

#include <app/AppContext.h>
#include <app/ProgramMain.h>

#include <screens/ScreenTable.h>

#include <data/DataManager.h>

#include <foundation/CeRegKey.h>

#include <platform/display.h>
#include <platform/process.h>
#include <platform/queue.h>

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

double MillisecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void BM_ColdStartToFirstScreen(benchmark::State& state) {
    UseFinanceLocation();
    CeRegKey key(1);
    key.Create(HKEY_CURRENT_USER, kSettingsKey, nullptr);
    key.SetDword(L"FirstLaunch", 0);
    key.Close();

    // The floor: the location opened and read once, cold.
    g_DataManager.CloseLocation();
    auto start = std::chrono::steady_clock::now();
    g_DataManager.Open();
    g_DataManager.Reload(true, true);
    const double floor = MillisecondsSince(start);
    g_DataManager.CloseLocation();

    platform::StartDisplay({1, true, 0});
    RegisterScreens(g_AppContext.GetScreenManager());
    double started = 0;
    int transactions = 0;
    for (auto _ : state) {
        start = std::chrono::steady_clock::now();
        wchar_t none[] = L"";
        HandOverRequest(none);
        CreateMainWindow(GetModuleHandleW(nullptr), 0);
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
        started = MillisecondsSince(start);
        state.SetIterationTime(started / 1000.0);
        state.PauseTiming();
        transactions = g_DataManager.transactions.GetCount();
        EndProgram();
        state.ResumeTiming();
    }
    state.counters["start_ms"] = started;
    state.counters["floor_open_reload_ms"] = floor;
    state.counters["goal_ms"] = 350;
    state.counters["transactions"] = transactions;
}
BENCHMARK(BM_ColdStartToFirstScreen)->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();

}  // namespace

// The wait at every start of the program: on the location of 60,000 transactions (bench/data),
// headless, from the command line to the first screen painted, each run in a fresh process so
// that nothing of an earlier run helps. Beside it its floor: a fresh process that only opens
// and reads the same location with its totals, which any start must do. Runs alternate between
// the two; the figures are medians. Goal: a start under 350 ms.
#include "start_child.h"

#include "data/child_run.h"
#include "data/finance_location.h"

#include <app/AppContext.h>
#include <app/ProgramMain.h>

#include <screens/ScreenTable.h>

#include <context/DisplayState.h>

#include <data/DataManager.h>

#include <foundation/CeRegKey.h>

#include <platform/display.h>
#include <platform/host.h>
#include <platform/process.h>
#include <platform/queue.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

namespace {

double MillisecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void BM_ColdStartToFirstScreen(benchmark::State& state) {
    UseFinanceLocation();
    CeRegKey key(1);
    key.Create(HKEY_CURRENT_USER, kSettingsKey, nullptr);
    key.SetDword(L"FirstLaunch", 0);  // a start like every later one
    key.Close();
    // The parent lets go of the location, so that a child finds it as a start does.
    g_DataManager.CloseLocation();
    const std::string device = FinanceLocationDevice().string();
    platform::SetDeviceFolder(BenchFolder() / "idle");
    std::vector<double> starts, processes, floors;
    for (auto _ : state) {
        ChildRun floor, ours;
        if (state.iterations() % 2) floor = RunChild({"--start", device, "floor"});
        ours = RunChild({"--start", device, "program"});
        if (state.iterations() % 2 == 0) floor = RunChild({"--start", device, "floor"});
        double oursMs = 0, floorMs = 0;
        std::istringstream(ours.output) >> oursMs;
        std::istringstream(floor.output) >> floorMs;
        if (!ours.ok || !floor.ok || oursMs == 0) {
            state.SkipWithError("a child run failed");
            break;
        }
        state.SetIterationTime(oursMs / 1000.0);
        starts.push_back(oursMs);
        processes.push_back(ours.processMs);
        floors.push_back(floorMs);
    }
    if (starts.empty()) return;
    state.counters["start_ms"] = Median(starts);
    state.counters["whole_process_ms"] = Median(processes);
    state.counters["floor_open_reload_ms"] = Median(floors);
    state.counters["goal_ms"] = 350;
}
BENCHMARK(BM_ColdStartToFirstScreen)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(9);

}  // namespace

int StartChild(const char* deviceFolder, bool floorOnly) {
    platform::SetDeviceFolder(deviceFolder);
    const auto start = std::chrono::steady_clock::now();
    bool opened = false;
    if (floorOnly) {
        g_DisplayState.Reset();
        opened = g_DataManager.Open();
        g_DataManager.Reload(true, true);
    } else {
        platform::StartDisplay({1, true, 0});
        RegisterScreens(g_AppContext.GetScreenManager());
        wchar_t none[] = L"";
        HandOverRequest(none);
        opened = CreateMainWindow(GetModuleHandleW(nullptr), 0) && g_DataManager.transactions.GetCount() > 0;
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
    }
    std::printf("%.3f\n", MillisecondsSince(start));
    if (!floorOnly) EndProgram();
    return opened ? 0 : 1;
}

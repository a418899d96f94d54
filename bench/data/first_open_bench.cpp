// The wait at every start: the first open of the location of 60,000 transactions in a fresh
// process, reading every table and computing the totals. Beside it, the floor: a fresh process
// reading every row of the same volume file with the plain SQLite C API. Runs alternate between
// the two; the figures are medians. Goal: at most 1.5 times the floor, peak memory under 100 MB.
#include "child_run.h"
#include "finance_location.h"

#include <data/DataManager.h>

#include <context/DisplayState.h>

#include <platform/host.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point start) { return std::chrono::duration<double, std::milli>(Clock::now() - start).count(); }

long PeakResidentKb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
    return 0;
}

void BM_FirstOpenAndReload(benchmark::State& state) {
    UseFinanceLocation();
    // The parent lets go of the file, so that a child finds it as a start-up does.
    g_DataManager.CloseLocation();
    platform::SetDeviceFolder(BenchFolder() / "idle");
    const std::string device = FinanceLocationDevice().string(), file = FinanceLocationFile().string();
    std::vector<double> open, process, raw;
    double peakKb = 0, transactions = 0;
    for (auto _ : state) {
        ChildRun floor, ours;
        if (state.iterations() % 2) floor = RunChild({"--raw-read", file});
        ours = RunChild({"--first-open", device});
        if (state.iterations() % 2 == 0) floor = RunChild({"--raw-read", file});
        double oursMs = 0, floorMs = 0, kb = 0, count = 0;
        std::istringstream(ours.output) >> oursMs >> kb >> count;
        std::istringstream(floor.output) >> floorMs;
        if (!ours.ok || !floor.ok || count == 0) {
            state.SkipWithError("a child run failed");
            break;
        }
        state.SetIterationTime(oursMs / 1000.0);
        open.push_back(oursMs);
        process.push_back(ours.processMs);
        raw.push_back(floorMs);
        peakKb = std::max(peakKb, kb);
        transactions = count;
    }
    if (open.empty()) return;
    state.counters["first_open_ms"] = Median(open);
    state.counters["whole_process_ms"] = Median(process);
    state.counters["floor_raw_read_ms"] = Median(raw);
    state.counters["ratio_to_floor"] = Median(open) / Median(raw);
    state.counters["peak_MB"] = peakKb / 1024.0;
    state.counters["transactions"] = transactions;
}
BENCHMARK(BM_FirstOpenAndReload)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(9);

}  // namespace

int FirstOpenChild(const char* deviceFolder) {
    platform::SetDeviceFolder(deviceFolder);
    g_DisplayState.Reset();
    auto start = Clock::now();
    bool opened = g_DataManager.Open();
    g_DataManager.Reload(true, true);
    double ms = MsSince(start);
    std::printf("%.3f %ld %d\n", ms, PeakResidentKb(), g_DataManager.transactions.GetCount());
    return opened ? 0 : 1;
}

// The wait at every start: the first open of the location of 60,000 transactions in a fresh
// process, reading every table and computing the totals. Beside it, the floor: a fresh process
// stepping every row of the same volume file with the plain SQLite C API and copying each
// record's bytes into memory. Runs alternate between the two; the figures are medians, each
// with the processor time it took (the open works on several threads) and its peak memory. The
// same pair runs again on one core (taskset -c 0), which is what a small machine gets. Goal: at
// most 1.5 times the floor, peak memory under 100 MB.
#include "child_run.h"
#include "finance_location.h"

#include <data/DataManager.h>

#include <context/DisplayState.h>

#include <platform/host.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <sstream>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point start) { return std::chrono::duration<double, std::milli>(Clock::now() - start).count(); }

// What a child printed: its wall and processor milliseconds, its peak resident kB and a count.
struct ChildFigures {
    double ms = 0, cpuMs = 0, peakKb = 0, count = 0;
};

bool Read(const ChildRun& run, ChildFigures& figures) {
    std::istringstream(run.output) >> figures.ms >> figures.cpuMs >> figures.peakKb >> figures.count;
    return run.ok && figures.count > 0;
}

// The figures of the program's open and of the floor, run by turns.
struct Pairs {
    std::vector<double> ms, cpu, process, floorMs, floorCpu;
    double peakKb = 0, floorPeakKb = 0, transactions = 0;

    bool Run(const std::string& device, const std::string& file, bool floorFirst, bool oneCore) {
        ChildRun floor, ours;
        if (floorFirst) floor = RunChild({"--raw-read", file}, oneCore);
        ours = RunChild({"--first-open", device}, oneCore);
        if (!floorFirst) floor = RunChild({"--raw-read", file}, oneCore);
        ChildFigures o, f;
        if (!Read(ours, o) || !Read(floor, f)) return false;
        ms.push_back(o.ms);
        cpu.push_back(o.cpuMs);
        process.push_back(ours.processMs);
        floorMs.push_back(f.ms);
        floorCpu.push_back(f.cpuMs);
        peakKb = std::max(peakKb, o.peakKb);
        floorPeakKb = std::max(floorPeakKb, f.peakKb);
        transactions = o.count;
        return true;
    }
};

void BM_FirstOpenAndReload(benchmark::State& state) {
    UseFinanceLocation();
    // The parent lets go of the file, so that a child finds it as a start-up does.
    g_DataManager.CloseLocation();
    platform::SetDeviceFolder(BenchFolder() / "idle");
    const std::string device = FinanceLocationDevice().string(), file = FinanceLocationFile().string();
    Pairs all, one;
    for (auto _ : state) {
        const bool floorFirst = state.iterations() % 2;
        if (!all.Run(device, file, floorFirst, false) || !one.Run(device, file, floorFirst, true)) {
            state.SkipWithError("a child run failed");
            break;
        }
        state.SetIterationTime(all.ms.back() / 1000.0);
    }
    if (all.ms.empty()) return;
    state.counters["first_open_ms"] = Median(all.ms);
    state.counters["first_open_cpu_ms"] = Median(all.cpu);
    state.counters["whole_process_ms"] = Median(all.process);
    state.counters["floor_ms"] = Median(all.floorMs);
    state.counters["floor_cpu_ms"] = Median(all.floorCpu);
    state.counters["ratio_to_floor"] = Median(all.ms) / Median(all.floorMs);
    state.counters["one_core_ms"] = Median(one.ms);
    state.counters["one_core_floor_ms"] = Median(one.floorMs);
    state.counters["one_core_ratio"] = Median(one.ms) / Median(one.floorMs);
    state.counters["peak_MB"] = all.peakKb / 1024.0;
    state.counters["floor_peak_MB"] = all.floorPeakKb / 1024.0;
    state.counters["transactions"] = all.transactions;
}
BENCHMARK(BM_FirstOpenAndReload)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(9);

}  // namespace

int FirstOpenChild(const char* deviceFolder) {
    platform::SetDeviceFolder(deviceFolder);
    g_DisplayState.Reset();
    auto start = Clock::now();
    const double cpuStart = ProcessCpuMs();
    bool opened = g_DataManager.Open();
    g_DataManager.Reload(true, true);
    double ms = MsSince(start);
    std::printf("%.3f %.3f %.0f %d\n", ms, ProcessCpuMs() - cpuStart, PeakResidentMegabytes() * 1024.0,
                g_DataManager.transactions.GetCount());
    return opened ? 0 : 1;
}

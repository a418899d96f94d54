// The QIF exchange at full size: a file of 60,000 transactions (about 3.7 MB; 20 accounts in
// "!Account" blocks, a tenth of the transactions split, a tenth transfer sides) read and
// accepted into a fresh location (goal: under 10 s), then every account exported again (goal:
// under 3 s), with the process's peak memory (goal: under 150 MB). Each figure is printed
// beside its floor, measured in the same run: reading the file's bytes and splitting them into
// lines; writing the exported bytes into another file; the resident memory before the read
// (the peak is measured from there, whatever benchmarks ran before in the same process).
#include "../data/finance_location.h"

#include <screens/reports/QifEngine.h>

#include <data/DataManager.h>

#include <context/DisplayState.h>

#include <platform/host.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double Since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// The file as a program that keeps 20 accounts writes it, day first.
std::string GenerateFile(int transactions) {
    constexpr int kAccounts = 20;
    std::mt19937 random(18);
    std::string out = "!Option:AutoSwitch\r\n!Account\r\n";
    for (int a = 0; a < kAccounts; ++a) out += "NAccount " + std::to_string(a) + "\r\nTBank\r\n^\r\n";
    out += "!Clear:AutoSwitch\r\n";
    const int perAccount = transactions / kAccounts;
    char line[160];
    for (int a = 0; a < kAccounts; ++a) {
        out += "!Account\r\nNAccount " + std::to_string(a) + "\r\nTBank\r\n^\r\n!Type:Bank\r\n";
        for (int i = 0; i < perAccount; ++i) {
            const int n = a * perAccount + i;
            const int day = 1 + n % 28;
            const int month = 1 + (n / 28) % 12;
            const int year = 2015 + (n / 336) % 10;
            const double cents = static_cast<double>(random() % 200000) - 150000.0;
            std::snprintf(line, sizeof line, "D%d/%d'%d\r\nT%.2f\r\nPPayee %u\r\n", day, month, year - 2000,
                          cents / 100.0, static_cast<unsigned>(random() % 500));
            out += line;
            if (n % 10 == 3) {
                // A transfer side; its partner is the same transfer under the other account.
                const int other = (a + 1 + n % (kAccounts - 1)) % kAccounts;
                out += "L[Account " + std::to_string(other) + "]\r\n";
            } else {
                std::snprintf(line, sizeof line, "LGroup %u:Category %u\r\n", static_cast<unsigned>(random() % 30),
                              static_cast<unsigned>(random() % 10));
                out += line;
            }
            if (n % 10 == 7) {
                std::snprintf(line, sizeof line, "SGroup 1:Category 1\r\n$%.2f\r\nSGroup 2:Category 2\r\n$%.2f\r\n",
                              cents / 200.0, cents / 100.0 - cents / 200.0);
                out += line;
            }
            out += "^\r\n";
        }
    }
    return out;
}

// Reading the bytes of a file and splitting them into lines: what any reader of it does.
size_t ReadAndSplit(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    size_t lines = 0;
    for (char c : bytes) lines += c == '\n';
    return lines;
}

void BM_QifReadAcceptAndExport(benchmark::State& state) {
    const fs::path device = BenchFolder() / "qif";
    fs::create_directories(device / "My Documents");
    platform::SetDeviceFolder(device);
    g_DisplayState.Reset();
    g_DataManager.Open();
    g_DataManager.Reload(true, true);
    const fs::path in = device / "My Documents" / "in.qif";
    {
        std::ofstream file(in, std::ios::binary);
        file << GenerateFile(60000);
    }
    const double fileMegabytes = static_cast<double>(fs::file_size(in)) / 1e6;
    // The peak is this run's own, from the memory the process holds before the read.
    ResetPeakResident();
    const double floorMemory = ResidentMegabytes();

    for (auto _ : state) {
        Clock::time_point start = Clock::now();
        benchmark::DoNotOptimize(ReadAndSplit(in));
        const double floorRead = Since(start);

        start = Clock::now();
        const QifReadResult read = g_QifEngine.ReadFile(L"\\My Documents\\in.qif", kQifStaged, true);
        const double readSeconds = Since(start);
        g_DataManager.Reload(true, false);
        const WalletRecord& wallet = *g_DataManager.wallets.GetAt(0, false);
        const CurrencyRecord& currency = *g_DataManager.currencies.GetAt(0);
        QifImportChoice choice{wallet.storedId, wallet.objectId, currency.storedId, currency.objectId};
        start = Clock::now();
        const QifAcceptResult accepted = g_QifEngine.AcceptRows(kAllAccountsId, choice, QifClearMode::All);
        const double readAndAccept = readSeconds + Since(start);
        if (!read.Ok() || !accepted.ok) state.SkipWithError("the file was not imported");

        start = Clock::now();
        const QifWriteResult written =
            g_QifEngine.WriteFile(L"\\My Documents\\out.qif", kAllAccountsId, kQifExportAll);
        const double exportSeconds = Since(start);
        if (!written.Ok()) state.SkipWithError("the export failed");

        const fs::path out = device / "My Documents" / "out.qif";
        start = Clock::now();
        {
            std::ifstream from(out, std::ios::binary);
            const std::string bytes((std::istreambuf_iterator<char>(from)), std::istreambuf_iterator<char>());
            std::ofstream to(device / "My Documents" / "copy.qif", std::ios::binary);
            to << bytes;
        }
        const double floorWrite = Since(start);

        state.SetIterationTime(readAndAccept + exportSeconds);
        state.counters["file_MB"] = fileMegabytes;
        state.counters["staged"] = read.staged;
        state.counters["stored"] = accepted.stored;
        state.counters["read_s"] = readSeconds;
        state.counters["read_accept_s"] = readAndAccept;
        state.counters["read_accept_floor_s"] = floorRead;
        state.counters["read_accept_goal_s"] = 10.0;
        state.counters["export_s"] = exportSeconds;
        state.counters["export_floor_s"] = floorWrite;
        state.counters["export_goal_s"] = 3.0;
        state.counters["peak_MB"] = PeakResidentMegabytes();
        state.counters["peak_floor_MB"] = floorMemory;
        state.counters["peak_goal_MB"] = 150.0;
    }
    g_DataManager.CloseLocation();
}
// One cold run: the user reads a file once into a fresh location.
BENCHMARK(BM_QifReadAcceptAndExport)->Unit(benchmark::kSecond)->Iterations(1)->UseManualTime();

}  // namespace

// The QIF exchange at full size, each run cold in a fresh process on a fresh location: a file of
// 15,000, 60,000 or 240,000 transactions (60,000 make about 3.7 MB; 20 accounts in "!Account"
// blocks, a tenth of the transactions split, a tenth transfer sides) read and accepted into all
// accounts as the import screen does, then every account exported again. Beside each, its floor
// from the same run: for the import, reading the file's bytes and inserting one row a
// transaction (its fields as text columns) into one SQLite table in one transaction, in a file
// made as the layer makes its own; for the export, writing the exported bytes into a file and
// syncing it, as the export does. Runs alternate between program and floor, the figures are
// medians, and the pair runs again on one core (taskset -c 0), which is what a small machine
// gets. Goals: the import at most 4 times its floor and the export at most 3 times its floor;
// peak memory under 80 MB at 60,000 transactions, growing linearly (the memory a transaction
// takes, kB_per_transaction, stays the same from size to size). The peak is printed at the end
// of the import (import_peak_MB) and at the end of the export after it (peak_MB).
#include "qif_child.h"

#include "../data/child_run.h"
#include "../data/finance_location.h"

#include "core/store_file.h"

#include <screens/reports/QifEngine.h>

#include <data/DataManager.h>

#include <context/DisplayState.h>

#include <platform/host.h>

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point start) { return std::chrono::duration<double, std::milli>(Clock::now() - start).count(); }

// The file as a program that keeps 20 accounts writes it, day first.
std::string GenerateFile(int transactions) {
    constexpr int kAccounts = 20;
    std::mt19937 random(18);
    std::string out = "!Option:AutoSwitch\r\n!Account\r\n";
    for (int a = 0; a < kAccounts; ++a) out += "NAccount " + std::to_string(a) + "\r\nTBank\r\n^\r\n";
    out += "!Clear:AutoSwitch\r\n";
    const int perAccount = transactions / kAccounts;
    // Each account's section; a transfer goes into both, its two sides on the same day with
    // amounts that cancel, as another program writes it.
    std::vector<std::string> sections(kAccounts);
    char line[160];
    for (int n = 0; n < perAccount * kAccounts; ++n) {
        const int a = n / perAccount;
        const int day = 1 + n % 28;
        const int month = 1 + (n / 28) % 12;
        const int year = 2015 + (n / 336) % 10;
        const double cents = static_cast<double>(random() % 200000) - 150000.0;
        const unsigned payee = static_cast<unsigned>(random() % 500);
        auto entry = [&](int account, double amount) {
            std::snprintf(line, sizeof line, "D%d/%d'%d\r\nT%.2f\r\nPPayee %u\r\n", day, month, year - 2000,
                          amount / 100.0, payee);
            sections[account] += line;
        };
        if (n % 20 == 3) {
            // A transfer: this side, and its partner, the next transaction of the file, under
            // the other account.
            const int other = (a + 1 + n % (kAccounts - 1)) % kAccounts;
            entry(a, cents);
            sections[a] += "L[Account " + std::to_string(other) + "]\r\n^\r\n";
            entry(other, -cents);
            sections[other] += "L[Account " + std::to_string(a) + "]\r\n^\r\n";
            ++n;
            continue;
        }
        entry(a, cents);
        std::snprintf(line, sizeof line, "LGroup %u:Category %u\r\n", static_cast<unsigned>(random() % 30),
                      static_cast<unsigned>(random() % 10));
        sections[a] += line;
        if (n % 10 == 7) {
            std::snprintf(line, sizeof line, "SGroup 1:Category 1\r\n$%.2f\r\nSGroup 2:Category 2\r\n$%.2f\r\n",
                          cents / 200.0, cents / 100.0 - cents / 200.0);
            sections[a] += line;
        }
        sections[a] += "^\r\n";
    }
    for (int a = 0; a < kAccounts; ++a)
        out += "!Account\r\nNAccount " + std::to_string(a) + "\r\nTBank\r\n^\r\n!Type:Bank\r\n" + sections[a];
    return out;
}

// A fresh device folder for one run, with the file in its documents.
fs::path FreshDevice(const fs::path& folder, const fs::path& file) {
    const fs::path device = folder / "device";
    fs::remove_all(device);
    fs::create_directories(device / "My Documents");
    fs::create_hard_link(file, device / "My Documents" / "in.qif");
    return device;
}

// The figures of the program's runs and of their floors, run by turns.
struct Runs {
    std::vector<double> importMs, importCpu, floorMs, floorCpu, exportMs, exportFloorMs, kbPerTransaction;
    double peakKb = 0, importPeakKb = 0, floorPeakKb = 0, stored = 0;

    bool Run(const fs::path& folder, const fs::path& file, bool floorFirst, bool oneCore) {
        const fs::path database = folder / "floor.db";
        auto floor = [&] {
            for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(database.string() + suffix);
            return RunChild({"--qif-floor", file.string(), database.string()}, oneCore);
        };
        ChildRun ours, floorRun;
        if (floorFirst) floorRun = floor();
        ours = RunChild({"--qif-import", FreshDevice(folder, file).string()}, oneCore);
        if (!floorFirst) floorRun = floor();
        double ms = 0, cpu = 0, beforeKb = 0, importKb = 0, count = 0, written = 0, exportFloor = 0, kb = 0;
        std::istringstream(ours.output) >> ms >> cpu >> beforeKb >> importKb >> count >> written >> exportFloor >> kb;
        double fMs = 0, fCpu = 0, fKb = 0, rows = 0;
        std::istringstream(floorRun.output) >> fMs >> fCpu >> fKb >> rows;
        if (!ours.ok || !floorRun.ok || count == 0 || rows == 0) return false;
        importMs.push_back(ms);
        importCpu.push_back(cpu);
        floorMs.push_back(fMs);
        floorCpu.push_back(fCpu);
        exportMs.push_back(written);
        exportFloorMs.push_back(exportFloor);
        kbPerTransaction.push_back((importKb - beforeKb) / count);
        peakKb = std::max(peakKb, kb);
        importPeakKb = std::max(importPeakKb, importKb);
        floorPeakKb = std::max(floorPeakKb, fKb);
        stored = count;
        return true;
    }
};

void BM_QifImportAndExport(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const fs::path folder = BenchFolder() / ("qif-" + std::to_string(count));
    fs::create_directories(folder);
    const fs::path file = folder / "in.qif";
    {
        std::ofstream out(file, std::ios::binary);
        out << GenerateFile(count);
    }
    const double fileMegabytes = static_cast<double>(fs::file_size(file)) / 1e6;
    Runs all, one;
    for (auto _ : state) {
        const bool floorFirst = state.iterations() % 2;
        if (!all.Run(folder, file, floorFirst, false) || !one.Run(folder, file, floorFirst, true)) {
            state.SkipWithError("a child run failed");
            break;
        }
        state.SetIterationTime(all.importMs.back() / 1000.0);
    }
    fs::remove_all(folder);
    if (all.importMs.empty()) return;
    state.counters["file_MB"] = fileMegabytes;
    state.counters["stored"] = all.stored;
    state.counters["import_ms"] = Median(all.importMs);
    state.counters["import_cpu_ms"] = Median(all.importCpu);
    state.counters["import_floor_ms"] = Median(all.floorMs);
    state.counters["import_floor_cpu_ms"] = Median(all.floorCpu);
    state.counters["import_ratio"] = Median(all.importMs) / Median(all.floorMs);
    state.counters["one_core_import_ratio"] = Median(one.importMs) / Median(one.floorMs);
    state.counters["import_goal_ratio"] = 4.0;
    state.counters["export_ms"] = Median(all.exportMs);
    state.counters["export_floor_ms"] = Median(all.exportFloorMs);
    state.counters["export_ratio"] = Median(all.exportMs) / Median(all.exportFloorMs);
    state.counters["one_core_export_ratio"] = Median(one.exportMs) / Median(one.exportFloorMs);
    state.counters["export_goal_ratio"] = 3.0;
    state.counters["import_peak_MB"] = all.importPeakKb / 1024.0;
    state.counters["peak_MB"] = all.peakKb / 1024.0;
    state.counters["floor_peak_MB"] = all.floorPeakKb / 1024.0;
    state.counters["peak_goal_MB"] = 80.0;
    state.counters["kB_per_transaction"] = Median(all.kbPerTransaction);
}
// Each size's file is read once per run, as a user reads it.
BENCHMARK(BM_QifImportAndExport)->Arg(15000)->Arg(60000)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
BENCHMARK(BM_QifImportAndExport)->Arg(240000)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

// The bytes of a file.
std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace

int QifImportChild(const char* deviceFolder) {
    platform::SetDeviceFolder(deviceFolder);
    g_DisplayState.Reset();
    if (!g_DataManager.Open()) return 1;
    g_DataManager.Reload(true, true);
    const double beforeKb = ResidentMegabytes() * 1024.0;

    Clock::time_point start = Clock::now();
    const double cpuStart = ProcessCpuMs();
    const QifReadResult read = g_QifEngine.ReadFile(L"\\My Documents\\in.qif", kQifStaged, true);
    if (!read.Ok()) return 1;
    g_DataManager.Reload(true, false);
    const WalletRecord& wallet = *g_DataManager.wallets.GetAt(0, false);
    const CurrencyRecord& currency = *g_DataManager.currencies.GetAt(0);
    const QifImportChoice choice{wallet.storedId, wallet.objectId, currency.storedId, currency.objectId};
    const QifAcceptResult accepted = g_QifEngine.AcceptRows(kAllAccountsId, choice, QifClearMode::All);
    if (!accepted.ok) return 1;
    g_DataManager.Reload(false, false);
    const double importMs = MsSince(start);
    const double importCpu = ProcessCpuMs() - cpuStart;
    const double importPeakKb = PeakResidentMegabytes() * 1024.0;

    start = Clock::now();
    if (!g_QifEngine.WriteFile(L"\\My Documents\\out.qif", kAllAccountsId, kQifExportAll).Ok()) return 1;
    const double exportMs = MsSince(start);
    const double peakKb = PeakResidentMegabytes() * 1024.0;

    // The export's floor: the same bytes written into a file of their own and synced.
    const fs::path documents = fs::path(deviceFolder) / "My Documents";
    const std::string bytes = ReadAll(documents / "out.qif");
    start = Clock::now();
    const int file = ::open((documents / "floor.qif").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    bool written = file >= 0 && ::write(file, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()) &&
                   ::fdatasync(file) == 0;
    written = file >= 0 && ::close(file) == 0 && written;
    const double exportFloorMs = MsSince(start);
    if (!written) return 1;

    std::printf("%.3f %.3f %.0f %.0f %d %.3f %.3f %.0f\n", importMs, importCpu, beforeKb, importPeakKb, accepted.stored,
                exportMs, exportFloorMs, peakKb);
    return 0;
}

int QifFloorChild(const char* qifFile, const char* databaseFile) {
    const Clock::time_point start = Clock::now();
    const double cpuStart = ProcessCpuMs();
    const std::string bytes = ReadAll(qifFile);
    sqlite3* db = nullptr;
    sqlite3_stmt* insert = nullptr;
    auto exec = [&db](const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; };
    bool ok = platform::core::OpenStoreFile(databaseFile, true, &db) == 0 &&
              exec("CREATE TABLE transactions(account TEXT, date TEXT, amount TEXT, payee TEXT, memo TEXT, "
                   "number TEXT, cleared TEXT, category TEXT, splits TEXT)") &&
              exec("BEGIN IMMEDIATE") &&
              sqlite3_prepare_v2(db, "INSERT INTO transactions VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)", -1, &insert,
                                 nullptr) == SQLITE_OK;
    // The columns of a transaction: its account's name, then its fields; its split lines
    // together, as they stand in the file.
    enum Column { kAccount, kDate, kAmount, kPayee, kMemo, kNumber, kCleared, kCategory, kSplits, kColumns };
    std::string_view fields[kColumns];
    bool inAccount = false, inTransactions = false;
    long rows = 0;
    for (size_t at = 0; ok && at < bytes.size();) {
        size_t end = bytes.find('\n', at);
        if (end == std::string::npos) end = bytes.size();
        std::string_view line(bytes.data() + at, end - at);
        at = end + 1;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty()) continue;
        if (line[0] == '!') {
            inAccount = line.starts_with("!Account");
            inTransactions = line.starts_with("!Type:");
            continue;
        }
        const std::string_view value = line.substr(1);
        if (inAccount && line[0] == 'N') fields[kAccount] = value;
        if (!inTransactions) continue;
        switch (line[0]) {
        case '^':
            for (int c = 0; c < kColumns; ++c) {
                if (fields[c].empty())
                    sqlite3_bind_null(insert, c + 1);
                else
                    sqlite3_bind_text(insert, c + 1, fields[c].data(), static_cast<int>(fields[c].size()), SQLITE_STATIC);
            }
            ok = sqlite3_step(insert) == SQLITE_DONE && sqlite3_reset(insert) == SQLITE_OK;
            ++rows;
            for (int c = kDate; c < kColumns; ++c) fields[c] = {};
            break;
        case 'D': fields[kDate] = value; break;
        case 'T': fields[kAmount] = value; break;
        case 'P': fields[kPayee] = value; break;
        case 'M': fields[kMemo] = value; break;
        case 'N': fields[kNumber] = value; break;
        case 'C': fields[kCleared] = value; break;
        case 'L': fields[kCategory] = value; break;
        case 'S':
        case 'E':
        case '$':
        case '%': {
            // The split lines follow one another: the column spans them all.
            const char* first = fields[kSplits].empty() ? line.data() : fields[kSplits].data();
            fields[kSplits] = std::string_view(first, static_cast<size_t>(line.data() + line.size() - first));
            break;
        }
        default: break;
        }
    }
    ok = ok && exec("COMMIT");
    const double ms = MsSince(start);
    const double cpu = ProcessCpuMs() - cpuStart;
    sqlite3_finalize(insert);
    sqlite3_close(db);
    if (!ok) return 1;
    std::printf("%.3f %.3f %.0f %ld\n", ms, cpu, PeakResidentMegabytes() * 1024.0, rows);
    return 0;
}

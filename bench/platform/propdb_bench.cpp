// Property databases at the size of a large finance file: 50,000 records of 12 properties,
// read back whole by positional seeks (as the data layer reloads its tables) and by first/next
// seeks, and the volume mounted; and records written one durable call at a time, each a commit
// whose log is synced before it returns.
// Goals: durable writes at least half as fast as the plain SQLite autocommit inserts of the same
// bytes at the same synchronous setting in the same run (the disk's sync rate bounds both), a
// full read under 100 ms, a mount under 50 ms.
#include "median.h"

#include "core/store_file.h"
#include "propdb/properties.h"
#include "propdb/volume_store.h"

#include <platform/bulk_write.h>
#include <platform/host.h>
#include <platform/propdb.h>
#include <platform/runtime.h>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <chrono>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int kRecords = 50000;
// Each durable write waits for a sync of the log: fewer of them tell the rate as well.
constexpr int kDurableWrites = 2000;
constexpr const wchar_t* kVolume = L"\\My Documents\\Bench.vol";
constexpr CEPROPID Prop(WORD number, WORD type) { return (DWORD{number} << 16) | type; }
constexpr CEPROPID kDate = Prop(0x5802, CEVT_UI4);

// The benchmarks run on a device folder of their own, removed at exit.
struct BenchDevice {
    BenchDevice() {
        std::string pattern = (fs::temp_directory_path() / "pursa-bench-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) std::abort();
        folder = pattern;
        platform::SetDeviceFolder(folder / "device");
    }
    ~BenchDevice() {
        std::error_code ec;
        fs::remove_all(folder, ec);
    }
    fs::path folder;
};

void UseBenchDevice() { static BenchDevice device; }

// A transaction-like record: six ids and dates, three texts, two amounts, a state.
struct Record {
    explicit Record(DWORD i)
        : payee(L"Payee " + std::to_wstring(i % 400)), number(std::to_wstring(1000 + i)),
          memo(L"Monthly groceries and household " + std::to_wstring(i)) {
        DWORD ui4[6] = {i + 1, (i * 7919) % 1000003, i % 20, i % 150, 0, 0};
        for (WORD n = 0; n < 6; ++n) {
            values[n].propid = Prop(0x5801 + n, CEVT_UI4);
            values[n].val.ulVal = ui4[n];
        }
        values[6].propid = Prop(0x5807, CEVT_LPWSTR);
        values[6].val.lpwstr = payee.data();
        values[7].propid = Prop(0x5808, CEVT_LPWSTR);
        values[7].val.lpwstr = number.data();
        values[8].propid = Prop(0x5809, CEVT_R8);
        values[8].val.dblVal = -12.5 * (i % 97);
        values[9].propid = Prop(0x580A, CEVT_R8);
        values[9].val.dblVal = 1.0;
        values[10].propid = Prop(0x580B, CEVT_I2);
        values[10].val.iVal = static_cast<SHORT>(i % 3);
        values[11].propid = Prop(0x580E, CEVT_LPWSTR);
        values[11].val.lpwstr = memo.data();
    }
    std::wstring payee, number, memo;
    CEPROPVAL values[12]{};
};

CEOID CreateTransactions(CEGUID& volume, const wchar_t* name) {
    CEDBASEINFO info{};
    info.dwFlags = CEDB_VALIDNAME | CEDB_VALIDSORTSPEC;
    wcscpy(info.szDbaseName, name);
    info.wNumSortOrder = 4;
    info.rgSortSpecs[0] = {kDate, 0};
    info.rgSortSpecs[1] = {Prop(0x5801, CEVT_UI4), 0};
    info.rgSortSpecs[2] = {Prop(0x5803, CEVT_UI4), 0};
    info.rgSortSpecs[3] = {Prop(0x5804, CEVT_UI4), 0};
    return CeCreateDatabaseEx(&volume, &info);
}

// Writes `count` records one call each; false when a write failed.
bool WriteAll(HANDLE h, int count) {
    for (int i = 0; i < count; ++i) {
        Record r(static_cast<DWORD>(i));
        if (!CeWriteRecordProps(h, 0, 12, r.values)) return false;
    }
    return true;
}


// The volume the read and mount benchmarks use, written once.
void PrepareFullVolume() {
    static bool done = false;
    if (done) return;
    done = true;
    UseBenchDevice();
    CEGUID volume{};
    CeMountDBVol(&volume, kVolume, OPEN_ALWAYS);
    CEOID db = CreateTransactions(volume, L"OrvikPursa21_Transaction");
    HANDLE h = CeOpenDatabaseEx(&volume, &db, nullptr, kDate, 0, nullptr);
    {
        platform::BulkWrite bulk(volume);
        if (WriteAll(h, kRecords)) bulk.Commit();
    }
    CloseHandle(h);
    CeUnmountDBVol(&volume);
}

// The floor of the durable writes: the same stored bytes inserted one autocommit transaction
// each with the plain SQLite C API, into a new file with the layer's journal and synchronous
// settings: into a plain table, and (to tell the layer's own cost from its file layout's) into
// the tables of a volume. Returns the rows per second, 0 when SQLite failed.
constexpr const char* kPlainTable = "CREATE TABLE pdb_objects(oid INTEGER PRIMARY KEY, parent INTEGER NOT NULL, data BLOB)";

double RawAutocommitRate(const fs::path& file, const char* schema) {
    std::vector<std::string> rows;
    for (int i = 0; i < kDurableWrites; ++i) {
        Record r(static_cast<DWORD>(i));
        rows.emplace_back();
        platform::propdb::ApplyWrite({}, r.values, 12, rows.back());
    }
    sqlite3* db = nullptr;
    sqlite3_stmt* insert = nullptr;
    auto exec = [&](const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; };
    bool ok = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) == SQLITE_OK &&
              exec(platform::core::kStoreJournal) &&
              exec(schema) &&
              sqlite3_prepare_v2(db, "INSERT INTO pdb_objects(oid, parent, data) VALUES (?2, 1, ?1)", -1, &insert, nullptr) == SQLITE_OK;
    auto start = std::chrono::steady_clock::now();
    sqlite3_int64 oid = 1;
    for (const std::string& row : rows) {
        if (!ok) break;
        sqlite3_bind_blob(insert, 1, row.data(), static_cast<int>(row.size()), SQLITE_STATIC);
        sqlite3_bind_int64(insert, 2, ++oid);
        ok = sqlite3_step(insert) == SQLITE_DONE;
        sqlite3_reset(insert);
    }
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    sqlite3_finalize(insert);
    sqlite3_close(db);
    return ok ? kDurableWrites / seconds : 0.0;
}

// Each run writes into a database of a new volume file; runs alternate with the floor's.
void BM_DurableWrites(benchmark::State& state) {
    UseBenchDevice();
    static int run = 0;
    std::vector<double> ours, floor, sameTables;
    for (auto _ : state) {
        const std::wstring name = L"\\My Documents\\Writes" + std::to_wstring(++run) + L".vol";
        const fs::path raw = platform::DeviceFolder() / "My Documents" / ("Raw" + std::to_string(run));
        auto measureFloors = [&] {
            floor.push_back(RawAutocommitRate(raw.string() + "-plain.db", kPlainTable));
            sameTables.push_back(RawAutocommitRate(raw.string() + "-volume.db", platform::propdb::VolumeStore::Schema()));
        };
        if (run % 2) measureFloors();
        CEGUID volume{};
        CEOID db = CeMountDBVol(&volume, name.c_str(), CREATE_NEW) ? CreateTransactions(volume, L"Transactions") : 0;
        HANDLE h = db ? CeOpenDatabaseEx(&volume, &db, nullptr, kDate, 0, nullptr) : INVALID_HANDLE_VALUE;
        if (h == INVALID_HANDLE_VALUE) {
            state.SkipWithError("the volume cannot be made");
            break;
        }
        auto start = std::chrono::steady_clock::now();
        bool written = WriteAll(h, kDurableWrites);
        double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        CloseHandle(h);
        CeUnmountDBVol(&volume);
        if (run % 2 == 0) measureFloors();
        if (!written || floor.back() == 0.0 || sameTables.back() == 0.0) {
            state.SkipWithError(written ? "the raw writes failed" : "a write failed");
            break;
        }
        state.SetIterationTime(seconds);
        ours.push_back(kDurableWrites / seconds);
    }
    if (ours.empty()) return;
    state.SetItemsProcessed(state.iterations() * kDurableWrites);
    state.counters["writes_per_s"] = Median(ours);
    state.counters["floor_raw_autocommit_per_s"] = Median(floor);
    state.counters["ratio_to_floor"] = Median(ours) / Median(floor);
    state.counters["raw_into_volume_tables_per_s"] = Median(sameTables);
}
BENCHMARK(BM_DurableWrites)->Unit(benchmark::kMillisecond)->Iterations(5)->UseManualTime();

// Reads every property of every record into a fresh buffer, as the database wrapper does.
bool ReadCurrent(HANDLE h) {
    LPBYTE buffer = nullptr;
    DWORD size = 0;
    WORD count = 0;
    CEOID oid = CeReadRecordProps(h, CEDB_ALLOWREALLOC, &count, nullptr, &buffer, &size);
    benchmark::DoNotOptimize(buffer);
    LocalFree(buffer);
    return oid != 0 && count == 12;
}

template <bool kPositional>
void BM_FullRead(benchmark::State& state) {
    PrepareFullVolume();
    for (auto _ : state) {
        state.PauseTiming();
        CEGUID volume{};
        CeMountDBVol(&volume, kVolume, OPEN_EXISTING);
        state.ResumeTiming();
        CEOID db = 0;
        HANDLE h = CeOpenDatabaseEx(&volume, &db, L"OrvikPursa21_Transaction", kDate, 0, nullptr);
        int read = 0;
        if (kPositional) {
            for (DWORD n = 0; CeSeekDatabase(h, CEDB_SEEK_BEGINNING, n, nullptr); ++n) read += ReadCurrent(h);
        } else {
            for (CEOID oid = CeSeekDatabase(h, CEDB_SEEK_BEGINNING, 0, nullptr); oid;
                 oid = CeSeekDatabase(h, CEDB_SEEK_CURRENT, 1, nullptr))
                read += ReadCurrent(h);
        }
        CloseHandle(h);
        state.PauseTiming();
        if (read != kRecords) state.SkipWithError("records missing");
        CeUnmountDBVol(&volume);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(BM_FullRead<true>)->Name("BM_FullReadByPosition")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FullRead<false>)->Name("BM_FullReadFirstNext")->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Mount(benchmark::State& state) {
    PrepareFullVolume();
    for (auto _ : state) {
        CEGUID volume{};
        if (!CeMountDBVol(&volume, kVolume, OPEN_EXISTING)) state.SkipWithError("mount failed");
        state.PauseTiming();
        CeUnmountDBVol(&volume);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Mount)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

// Property databases at the size of a large finance file: 50,000 records of 12 properties,
// written one call at a time, read back whole by positional seeks (as the data layer reloads
// its tables) and by first/next seeks, and the volume mounted.
// Goals: at least 20,000 durable writes per second, a full read under 100 ms, a mount under
// 50 ms.
#include <platform/host.h>
#include <platform/propdb.h>
#include <platform/runtime.h>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int kRecords = 50000;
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

void WriteAll(HANDLE h, benchmark::State* state) {
    for (int i = 0; i < kRecords; ++i) {
        Record r(static_cast<DWORD>(i));
        if (!CeWriteRecordProps(h, 0, 12, r.values) && state) state->SkipWithError("write failed");
    }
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
    WriteAll(h, nullptr);
    CloseHandle(h);
    CeUnmountDBVol(&volume);
}

void BM_DurableWrites(benchmark::State& state) {
    UseBenchDevice();
    CEGUID volume{};
    CeMountDBVol(&volume, L"\\My Documents\\Writes.vol", OPEN_ALWAYS);
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::wstring name = L"Transactions" + std::to_wstring(round++);
        CEOID db = CreateTransactions(volume, name.c_str());
        HANDLE h = CeOpenDatabaseEx(&volume, &db, nullptr, kDate, 0, nullptr);
        state.ResumeTiming();
        WriteAll(h, &state);
        state.PauseTiming();
        CloseHandle(h);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kRecords);
    CeUnmountDBVol(&volume);
}
BENCHMARK(BM_DurableWrites)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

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

// A finance location of the size the benchmarks work on, written once into a volume file of a
// device folder of its own: 20 accounts, 300 categories, 500 payees, 5 currencies with their
// rates, and 60,000 transactions over ten years, a tenth of them split and a tenth transfer
// sides. The same seed gives the same data.
#pragma once

#include <platform/types.h>

#include <filesystem>

struct FinanceLocationSize {
    int accounts = 20;
    int categories = 300;
    int payees = 500;
    int transactions = 60000;
};

// A temporary folder for the benchmarks' device folders, made on first use and removed at exit.
const std::filesystem::path& BenchFolder();

// Makes `folder` the device folder, writes the location into the volume file
// "\My Documents\Bench.QLXDB" there, selects it in the settings and leaves it open in
// g_DataManager with every table read.
void BuildFinanceLocation(const std::filesystem::path& folder, const FinanceLocationSize& size = {});

// The device folder of the location of the default size, and its volume file.
const std::filesystem::path& FinanceLocationDevice();
std::filesystem::path FinanceLocationFile();

// The location of the default size in FinanceLocationDevice(), open in g_DataManager with every
// table read: built on the first call of a run, opened again when another device was chosen
// since.
void UseFinanceLocation();

// The same location opened and read as at a start: the platform's state (mounts, caches) is
// dropped first, so that nothing of an earlier use helps.
void OpenFinanceLocationAfresh();

// The resident memory of the process in megabytes, now and at its peak so far.
double ResidentMegabytes();
double PeakResidentMegabytes();
// Starts the peak afresh from the resident memory of now, so that a benchmark's peak is its own.
void ResetPeakResident();

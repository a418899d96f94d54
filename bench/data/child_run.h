// Cold runs for the benchmarks: a step a user waits for at start-up is timed in a fresh process
// (this program started again with a child command), so that no cache of an earlier run helps.
#pragma once

#include "median.h"

#include <string>
#include <vector>

struct ChildRun {
    bool ok = false;          // started, exited with 0
    std::string output;       // what it printed
    double processMs = 0.0;   // from start to exit, as the parent saw it
};

// Runs this program with `args` and waits for it. With `oneCore` the child runs on the first
// core alone (`taskset -c 0`), as on a machine with one core to give.
ChildRun RunChild(const std::vector<std::string>& args, bool oneCore = false);

// The processor time this process has used so far on all its threads, in milliseconds: beside
// a wall time it shows how much of a step ran on several cores at once.
double ProcessCpuMs();

// The child commands of the data benchmarks; each prints its figures on one line.
// Opens the location of the device folder and reads it with its totals:
// "<ms> <cpu ms> <peak resident kB> <transactions>".
int FirstOpenChild(const char* deviceFolder);
// Reads every row of a volume file with the plain SQLite C API, copying each record's bytes
// into memory: "<ms> <cpu ms> <peak resident kB> <rows>".
int RawReadChild(const char* volumeFile);

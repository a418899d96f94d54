// The data benchmarks, and the child commands their cold runs start this program with.
#include "child_run.h"

#include <benchmark/benchmark.h>

#include <cstring>

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--first-open") == 0) return FirstOpenChild(argv[2]);
    if (argc == 3 && std::strcmp(argv[1], "--raw-read") == 0) return RawReadChild(argv[2]);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// The program's benchmarks, and the child command their cold runs start this program with.
#include "start_child.h"

#include <benchmark/benchmark.h>

#include <cstring>

int main(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], "--start") == 0) return StartChild(argv[2], std::strcmp(argv[3], "floor") == 0);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// The reports' benchmarks, and the child commands the cold runs of the QIF benchmark start this
// program with.
#include "qif_child.h"

#include <benchmark/benchmark.h>

#include <cstring>

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--qif-import") == 0) return QifImportChild(argv[2]);
    if (argc == 4 && std::strcmp(argv[1], "--qif-floor") == 0) return QifFloorChild(argv[2], argv[3]);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// The benchmarks' main: the equation's registry of views, procedures and
// estimators is filled first, as the program's start-up fills it, since
// the benchmarks start only the libraries they need and an equation
// without its entries estimates nothing.
#include <benchmark/benchmark.h>

#include "estimation/equation/dispatch/equation_dispatch.h"

int main(int argc, char** argv) {
    RegisterEquationEntries();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

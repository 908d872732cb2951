// main() of the window benchmarks: the benchmarks, then the application
// torn down in order before the program's static objects go.
#include "stall_meter.h"

#include <benchmark/benchmark.h>

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    corvanta::bench::applicationSlot().reset();
    return 0;
}

// The benchmark binary: runs the benchmarks, then closes the database connections and the
// application while Qt is still alive, so the process ends cleanly.
#include <benchmark/benchmark.h>

#include "bench/aplicacao.h"
#include "bench/banco.h"

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    zorv::bench::FechaBancos();
    zorv::bench::FechaAplicacao();
    return 0;
}

// The ESC/POS DANFCe of an authorised NFC-e of 1, 10 and 100 items, printed to a ".TXT" port.
#include <benchmark/benchmark.h>

#include "tests/printing/danfecupom.h"

namespace {

using namespace zorv::printing;

void BM_DANFCeEscPos(benchmark::State& state) {
    test::Cupom cupom(TZorvPosPrinterModelo::ppEscPosEpson);
    auto& nota = cupom.nota();
    // Repeat the first item up to the wanted count.
    const auto modelo = nota.Det.Items(0);
    while (nota.Det.Count() < state.range(0)) nota.Det.Add().Assign(modelo);
    while (nota.Det.Count() > state.range(0)) nota.Det.Delete(nota.Det.Count() - 1);
    for (auto _ : state) cupom.danfe.ImprimirDANFE();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_DANFCeEscPos)->Arg(1)->Arg(10)->Arg(100);

}  // namespace

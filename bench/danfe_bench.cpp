// The ESC/POS DANFCe of an authorised NFC-e of 1, 10 and 100 items, printed to a ".TXT" port.
#include <benchmark/benchmark.h>

#include "fiscal/model/xml/nfew.h"
#include "tests/printing/danfecupom.h"

namespace {

using namespace zorv::printing;

// The fixture's invoice with its first item repeated up to the count.
void ajustarItens(zorv::fiscal::TNFe& nota, int itens) {
    const auto modelo = nota.Det.Items(0);
    while (nota.Det.Count() < itens) nota.Det.Add().Assign(modelo);
    while (nota.Det.Count() > itens) nota.Det.Delete(nota.Det.Count() - 1);
}

void BM_DANFCeEscPos(benchmark::State& state) {
    test::Cupom cupom(TZorvPosPrinterModelo::ppEscPosEpson);
    ajustarItens(cupom.nota(), static_cast<int>(state.range(0)));
    for (auto _ : state) cupom.danfe.ImprimirDANFE();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_DANFCeEscPos)->Arg(1)->Arg(10)->Arg(100);

// Writing the XML of the same invoice: the yardstick of the DANFCe's cost.
void BM_DANFCeGerarXML(benchmark::State& state) {
    test::Cupom cupom(TZorvPosPrinterModelo::ppEscPosEpson);
    ajustarItens(cupom.nota(), static_cast<int>(state.range(0)));
    for (auto _ : state) {
        zorv::fiscal::TNFeW w(cupom.nota());
        w.GerarXML();
        benchmark::DoNotOptimize(w.Gerador.ArquivoFormatoXML.size());
    }
}
BENCHMARK(BM_DANFCeGerarXML)->Arg(1);

}  // namespace

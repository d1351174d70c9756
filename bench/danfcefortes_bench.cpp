// The page DANFCe of the receipt fixture's authorised NFC-e (two items) rendered to PDF.
#include <benchmark/benchmark.h>

#include "bench/aplicacao.h"
#include "printing/page/zorvdanfcefortes.h"
#include "tests/printing/danfecupom.h"

namespace {

using namespace zorv::printing;

void BM_DANFCePaginaPdf(benchmark::State& state) {
    zorv::bench::AplicacaoGrafica();
    test::Cupom cupom(TZorvPosPrinterModelo::ppEscPosEpson);
    TZorvNFeDANFCeFortes danfe;
    danfe.SetZorvNFe(&cupom.nfe);
    danfe.SetPathPDF(cupom.dir.str());
    for (auto _ : state) danfe.ImprimirDANFEPDF();
    danfe.SetZorvNFe(nullptr);
}
BENCHMARK(BM_DANFCePaginaPdf)->Unit(benchmark::kMillisecond);

}  // namespace

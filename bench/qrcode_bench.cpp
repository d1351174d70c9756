// The page DANFCe's QR code: encoding an NFC-e consultation URL (byte mode, UTF-8 without BOM).
#include <benchmark/benchmark.h>

#include "printing/zorvtalvicqrcode.h"

namespace {

// Encodes one fixed URL repeatedly, with a new encoder each time so that no iteration can reuse an
// earlier result.
void BM_QRCodeURLNFCe(benchmark::State& state) {
    // A QR symbol grows with the number of bytes it holds, so changing the length of this text
    // changes the work measured and breaks comparison with earlier results.
    const std::string url =
        "https://www.homologacao.nfce.fazenda.sp.gov.br/NFCeConsultaPublica/Paginas/"
        "ConsultaQRCode.aspx?chNFe=35260312345678000190650010000000011000000019&nVersao=100&tpAmb=2&"
        "dhEmi=323032362d30332d30315431303a30303a30302d30333a3030&vNF=10.00&vICMS=0.00&"
        "digVal=6e7a5a3646384c564e7a5a35596a6c5a4e7a4a322b3d&cIdToken=000001&"
        "cHashQRCode=ABCDEF0123456789ABCDEF0123456789ABCDEF01";
    for (auto _ : state) {
        zorv::printing::TTalvicQRCode qr;
        qr.SetEncoding(5);
        qr.SetQuietZone(1);
        qr.SetData(url);
        benchmark::DoNotOptimize(qr.Rows());
    }
}
BENCHMARK(BM_QRCodeURLNFCe)->Unit(benchmark::kMicrosecond);

}  // namespace

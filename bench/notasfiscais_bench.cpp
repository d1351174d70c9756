// The component's path for one 10-item NFC-e in process: generate, sign (QR code included) and
// validate; compare with BM_AssinarNFCe/10, the bare signature, in the same run.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "fiscal/services/notasfiscais.h"
#include "fiscal/services/zorvnfe.h"
#include "tests/fiscal_model/nfew_apoio.h"
#include "tests/support/testsupport.h"

namespace {

using namespace zorv::fiscal;

// Times a note's whole path through the TZorvNFe component, on one component configured before the
// loop. Each iteration empties the note list, adds a note, fills it from the unsigned model, signs
// it and then validates it. The signing certificate and its password come from a script run into a
// temporary folder, and a failing script ends the process.
struct CertificadosEmissao {
    zorv::test::TempDir dir;
    std::string senha;
    CertificadosEmissao() {
        const std::string cmd =
            (zorv::test::SourceDir() / "scripts" / "make-test-certs").string() + " " + dir.str() + " >/dev/null 2>&1";
        if (zorv::test::RunCommand(cmd) != 0) std::abort();
        senha = zorv::test::ReadFile(dir / "password.txt");
    }
};

void BM_EmitirNFCeNoComponente(benchmark::State& state) {
    // The library may call this function several times while it settles on an iteration count;
    // being static, the certificates are still made only once.
    static CertificadosEmissao certs;
    TZorvNFe nfe;
    auto& conf = nfe.Configuracoes();
    conf.Geral().SetSSLLib(libOpenSSL);
    conf.Geral().SetModeloDF(moNFCe);
    conf.Geral().SetIncluirQRCodeXMLNFCe(true);
    conf.Geral().SetIdCSC("1");
    conf.Geral().SetCSC("0123456789ABCDEF0123456789ABCDEF");
    conf.Certificados().SetArquivoPFX((certs.dir / "shop.pfx").string());
    conf.Certificados().SetSenha(certs.senha);
    conf.Arquivos().SetSalvar(false);
    conf.Arquivos().SetPathSchemas(zorv::test::SchemaDir().string());
    const TNFe modelo = nfeteste::NFCe(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        // Without this the list would grow by one note per iteration.
        nfe.NotasFiscais().Clear();
        NotaFiscal& n = nfe.NotasFiscais().Add();
        // The model is copied rather than signed itself, so every iteration starts from the same
        // unsigned note; the copy is part of the measured time.
        n.NFe = modelo;
        n.Assinar();
        n.Validar();
        benchmark::DoNotOptimize(n.TextoAssinado.size());
    }
}
BENCHMARK(BM_EmitirNFCeNoComponente)->Arg(10);

}  // namespace

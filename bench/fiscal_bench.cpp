// Building, signing and validating an NFC-e of 1, 10 and 100 items.
#include <benchmark/benchmark.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "fiscal/model/xml/nfew.h"
#include "fiscal/services/dfessl.h"
#include "tests/fiscal_model/nfew_apoio.h"
#include "tests/support/testsupport.h"

namespace {

using namespace zorv::fiscal;

// Times the stages an NFC-e goes through: a fixture note is written to XML by TNFeW, then signed
// and validated by TDFeSSL. The signing and validating benchmarks prepare their input before the
// timed loop, so each measures its own stage alone. They share one set of test certificates, and
// nfceXml supplies their document. It generates the XML twice because the QR code is built from
// the note's ID after the first pass and has to be in place for the second.
std::string nfceXml(int itens) {
    TNFe n = nfeteste::NFCe(itens);
    TNFeW w(n);
    w.GerarXML();
    n.infNFeSupl.qrCode = nfeteste::QrCodeFicticio(n.infNFe.ID.substr(3));
    w.GerarXML();
    return w.Gerador.ArquivoFormatoXML;
}

// Test certificates made once for the whole run.
struct Certificados {
    // Holds shop.pfx and password.txt, which configurar uses, so it has to live as long as the
    // benchmarks that sign.
    zorv::test::TempDir dir;
    std::string senha;
    Certificados() {
        const std::string cmd =
            (zorv::test::SourceDir() / "scripts" / "make-test-certs").string() + " " + dir.str() + " >/dev/null 2>&1";
        // There is no benchmark state here to report a failure to, so a failing script ends the
        // whole run.
        if (zorv::test::RunCommand(cmd) != 0) std::abort();
        senha = zorv::test::ReadFile(dir / "password.txt");
    }
};

Certificados& certificados() {
    // Built on the first call, so a run filtered to benchmarks that do not sign never starts the
    // certificate script.
    static Certificados c;
    return c;
}

// Has to run before Assinar, which needs the certificate and its password.
void configurar(TDFeSSL& ssl) {
    ssl.SetSSLLib(libOpenSSL);
    ssl.SetArquivoPFX((certificados().dir / "shop.pfx").string());
    ssl.SetSenha(certificados().senha);
}

void BM_GerarNFCe(benchmark::State& state) {
    const int itens = static_cast<int>(state.range(0));
    TNFe n = nfeteste::NFCe(itens);
    for (auto _ : state) {
        TNFeW w(n);
        w.GerarXML();
        benchmark::DoNotOptimize(w.Gerador.ArquivoFormatoXML.size());
    }
}
BENCHMARK(BM_GerarNFCe)->Arg(1)->Arg(10)->Arg(100);

struct XmlDocDeleter {
    void operator()(xmlDoc* d) const { xmlFreeDoc(d); }
};
// The buffer filled by xmlDocDumpMemory belongs to the caller and has to be released with xmlFree,
// not delete.
struct XmlCharDeleter {
    void operator()(xmlChar* p) const { xmlFree(p); }
};

// The yardstick of BM_GerarNFCe: libxml2 parsing and writing back the same document.
void BM_LibXml2LerGravarNFCe(benchmark::State& state) {
    TNFe n = nfeteste::NFCe(static_cast<int>(state.range(0)));
    TNFeW w(n);
    w.GerarXML();
    const std::string xml = w.Gerador.ArquivoFormatoXML;
    for (auto _ : state) {
        // The tree is released at the end of each iteration, so freeing it is part of the measured
        // time. XML_PARSE_NONET keeps the parser off the network.
        std::unique_ptr<xmlDoc, XmlDocDeleter> doc(
            xmlReadMemory(xml.data(), static_cast<int>(xml.size()), nullptr, nullptr, XML_PARSE_NONET));
        if (!doc) {
            state.SkipWithError("libxml2 não leu o XML");
            break;
        }
        xmlChar* saida = nullptr;
        int tamanho = 0;
        xmlDocDumpMemory(doc.get(), &saida, &tamanho);
        std::unique_ptr<xmlChar, XmlCharDeleter> dono(saida);
        benchmark::DoNotOptimize(tamanho);
    }
}
BENCHMARK(BM_LibXml2LerGravarNFCe)->Arg(10)->Arg(100);

void BM_AssinarNFCe(benchmark::State& state) {
    const std::string xml = nfceXml(static_cast<int>(state.range(0)));
    TDFeSSL ssl;
    configurar(ssl);
    for (auto _ : state) benchmark::DoNotOptimize(ssl.Assinar(xml, "NFe", "infNFe").size());
}
BENCHMARK(BM_AssinarNFCe)->Arg(1)->Arg(10)->Arg(100);

void BM_ValidarNFCe(benchmark::State& state) {
    TDFeSSL ssl;
    configurar(ssl);
    // Signed once outside the loop; every iteration then validates the same text.
    const std::string assinado = ssl.Assinar(nfceXml(static_cast<int>(state.range(0))), "NFe", "infNFe");
    const std::string schema = (zorv::test::SchemaDir() / "nfe_v3.10.xsd").string();
    std::string msg;
    for (auto _ : state) {
        if (!ssl.Validar(assinado, schema, msg)) state.SkipWithError(msg.c_str());
    }
}
BENCHMARK(BM_ValidarNFCe)->Arg(1)->Arg(10)->Arg(100);

}  // namespace

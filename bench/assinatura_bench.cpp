// Signing a 10-item NFC-e through the program, beside the floor: xmlSecDSigCtxSign called
// directly on the same document; generate + sign + validate in one go, signed from the writer's
// text and through xmlsec, beside one bare RSA-2048 signature of a SHA-1 digest with the same key.
#include <benchmark/benchmark.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/valid.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/sha.h>
#include <xmlsec/crypto.h>
#include <xmlsec/xmldsig.h>
#include <xmlsec/xmlsec.h>
#include <xmlsec/xmltree.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "fiscal/model/xml/nfew.h"
#include "fiscal/services/dfessl.h"
#include "tests/fiscal_model/nfew_apoio.h"
#include "tests/support/testsupport.h"

namespace {

using namespace zorv::fiscal;

// These deleters release the C objects on each way out, including the early returns after
// SkipWithError.
struct DocFree {
    void operator()(xmlDoc* d) const noexcept { xmlFreeDoc(d); }
};
struct CtxFree {
    void operator()(xmlSecDSigCtx* c) const noexcept { xmlSecDSigCtxDestroy(c); }
};
struct KeyFree {
    void operator()(xmlSecKey* k) const noexcept { xmlSecKeyDestroy(k); }
};

// Runs the certificate script into a temporary folder and reads the password it leaves there. A
// failure aborts the whole program, since the signing benchmarks have no key without it. The
// folder has to last as long as the files in it are used.
struct Ambiente {
    zorv::test::TempDir dir;
    std::string senha;
    Ambiente() {
        const std::string cmd =
            (zorv::test::SourceDir() / "scripts" / "make-test-certs").string() + " " + dir.str() + " >/dev/null 2>&1";
        if (zorv::test::RunCommand(cmd) != 0) std::abort();
        senha = zorv::test::ReadFile(dir / "password.txt");
    }
    void configurar(TDFeSSL& ssl) const {
        ssl.SetSSLLib(libOpenSSL);
        ssl.SetArquivoPFX((dir / "shop.pfx").string());
        ssl.SetSenha(senha);
    }
};

// Built on the first call and shared from then on, so the script runs once per process. The
// benchmarks make that first call before their timed loops.
const Ambiente& ambiente() {
    static Ambiente a;
    return a;
}

// Generates twice on purpose: the QR code is made from infNFe.ID, read after the first pass and
// without its first three characters, and the second pass writes the text that includes it. The
// invoice is passed by reference and keeps the QR code afterwards.
std::string xmlNFCe(TNFe& n) {
    TNFeW w(n);
    w.GerarXML();
    n.infNFeSupl.qrCode = nfeteste::QrCodeFicticio(n.infNFe.ID.substr(3));
    w.GerarXML();
    return w.Gerador.ArquivoFormatoXML;
}

// The document and the key setup are ready before the loop, so only Assinar is timed.
void BM_AssinarNFCe10(benchmark::State& state) {
    TNFe n = nfeteste::NFCe(10);
    const std::string xml = xmlNFCe(n);
    TDFeSSL ssl;
    ambiente().configurar(ssl);
    for (auto _ : state) benchmark::DoNotOptimize(ssl.Assinar(xml, "NFe", "infNFe").size());
}
BENCHMARK(BM_AssinarNFCe10);

// The floor: parse, register the Id, sign with xmlsec directly, serialise.
void BM_PisoXmlSecAssinar10(benchmark::State& state) {
    TNFe n = nfeteste::NFCe(10);
    TDFeSSL ssl;
    ambiente().configurar(ssl);
    // The signed document serves as a template: it already holds the Signature element that
    // xmlSecDSigCtxSign needs, and the loop computes its values again.
    const std::string assinado = ssl.Assinar(xmlNFCe(n), "NFe", "infNFe");  // also initialises xmlsec
    std::unique_ptr<xmlSecKey, KeyFree> chave(xmlSecCryptoAppKeyLoad(
        (ambiente().dir / "shop.key").c_str(), xmlSecKeyDataFormatPem, nullptr, nullptr, nullptr));
    if (!chave) {
        state.SkipWithError("chave");
        return;
    }
    for (auto _ : state) {
        // Signing writes into the tree, so each iteration parses a new one. The document is
        // declared before the context and is therefore destroyed after it.
        std::unique_ptr<xmlDoc, DocFree> doc(
            xmlReadMemory(assinado.data(), static_cast<int>(assinado.size()), "nfe.xml", nullptr, 0));
        xmlNode* raiz = xmlDocGetRootElement(doc.get());
        xmlNode* inf = xmlSecFindChild(raiz, BAD_CAST "infNFe", BAD_CAST "http://www.portalfiscal.inf.br/nfe");
        xmlAttr* id = xmlHasProp(inf, BAD_CAST "Id");
        xmlChar* valor = xmlNodeListGetString(doc.get(), id->children, 1);
        // Without a DTD, libxml2 does not know that "Id" is an identifier. Registering it lets the
        // signature's reference to the infNFe element be resolved; otherwise signing would fail.
        xmlAddID(nullptr, doc.get(), valor, id);
        xmlFree(valor);
        xmlNode* sig = xmlSecFindNode(raiz, xmlSecNodeSignature, xmlSecDSigNs);
        std::unique_ptr<xmlSecDSigCtx, CtxFree> ctx(xmlSecDSigCtxCreate(nullptr));
        // The context destroys its signKey along with itself, so it gets a copy and the loaded key
        // survives for the next iteration.
        ctx->signKey = xmlSecKeyDuplicate(chave.get());
        if (xmlSecDSigCtxSign(ctx.get(), sig) < 0) {
            state.SkipWithError("xmlSecDSigCtxSign");
            return;
        }
        xmlChar* saida = nullptr;
        int tamanho = 0;
        // The dump allocates its own buffer, which has to be returned through xmlFree.
        xmlDocDumpMemory(doc.get(), &saida, &tamanho);
        benchmark::DoNotOptimize(tamanho);
        xmlFree(saida);
    }
}
BENCHMARK(BM_PisoXmlSecAssinar10);

// Signs once outside the loop and times Validar alone on that same text.
void BM_ValidarNFCe10(benchmark::State& state) {
    TNFe n = nfeteste::NFCe(10);
    TDFeSSL ssl;
    ambiente().configurar(ssl);
    const std::string assinado = ssl.Assinar(xmlNFCe(n), "NFe", "infNFe");
    const std::string schema = (zorv::test::SchemaDir() / "nfe_v3.10.xsd").string();
    std::string msg;
    for (auto _ : state)
        if (!ssl.Validar(assinado, schema, msg)) state.SkipWithError(msg.c_str());
}
BENCHMARK(BM_ValidarNFCe10);

// Generate, sign and validate one 10-item NFC-e in process: one generation per invoice, its model
// (key and QR-code group) prepared before the loop, as a sale's model is before it is issued. The
// signature comes from the writer's text (AssinarGerado) or, as before, through xmlsec (Assinar).
template <bool Direto>
void BM_GerarAssinarValidarNFCe10(benchmark::State& state) {
    TNFe n = nfeteste::NFCe(10);
    // Called for its effect on the model, which now carries the key and the QR code; the returned
    // text is dropped. This is why one GerarXML per iteration is enough below.
    xmlNFCe(n);
    TDFeSSL ssl;
    ambiente().configurar(ssl);
    const std::string schema = (zorv::test::SchemaDir() / "nfe_v3.10.xsd").string();
    std::string msg;
    for (auto _ : state) {
        TNFeW w(n);
        w.GerarXML();
        // A reference into the writer, valid because w lives until the end of the iteration.
        const std::string& xml = w.Gerador.ArquivoFormatoXML;
        // Direto is fixed at compile time and everything else is shared, so the gap between the
        // two registered benchmarks comes from the signing route.
        const std::string assinado =
            Direto ? ssl.AssinarGerado(xml, "NFe", "infNFe") : ssl.Assinar(xml, "NFe", "infNFe");
        if (!ssl.Validar(assinado, schema, msg)) state.SkipWithError(msg.c_str());
    }
}
BENCHMARK_TEMPLATE(BM_GerarAssinarValidarNFCe10, true)->Name("BM_GerarAssinarValidarNFCe10");
BENCHMARK_TEMPLATE(BM_GerarAssinarValidarNFCe10, false)->Name("BM_GerarAssinarValidarNFCe10Xmlsec");

// Signing only, from the writer's text.
void BM_AssinarGeradoNFCe10(benchmark::State& state) {
    // Same document and setup as BM_AssinarNFCe10, which makes the two times directly comparable.
    TNFe n = nfeteste::NFCe(10);
    const std::string xml = xmlNFCe(n);
    TDFeSSL ssl;
    ambiente().configurar(ssl);
    for (auto _ : state) benchmark::DoNotOptimize(ssl.AssinarGerado(xml, "NFe", "infNFe").size());
}
BENCHMARK(BM_AssinarGeradoNFCe10);

struct PkeyFree {
    void operator()(EVP_PKEY* k) const noexcept { EVP_PKEY_free(k); }
};
struct PkeyCtxFree {
    void operator()(EVP_PKEY_CTX* c) const noexcept { EVP_PKEY_CTX_free(c); }
};

// The yardstick: one RSA-2048 PKCS#1 signature of a 20-byte SHA-1 digest with the shop's key.
void BM_AssinaturaRSA2048(benchmark::State& state) {
    // A unique_ptr does not call its deleter on null, so a file that fails to open leads to a null
    // key and the "chave" error, without an fclose.
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> arquivo(std::fopen((ambiente().dir / "shop.key").c_str(), "r"),
                                                            std::fclose);
    std::unique_ptr<EVP_PKEY, PkeyFree> chave(arquivo ? PEM_read_PrivateKey(arquivo.get(), nullptr, nullptr, nullptr)
                                                      : nullptr);
    if (!chave) {
        state.SkipWithError("chave");
        return;
    }
    std::array<unsigned char, SHA_DIGEST_LENGTH> digest{};
    // The digest is computed once, before the loop, which leaves hashing out of the measured time.
    SHA1(reinterpret_cast<const unsigned char*>("NFe"), 3, digest.data());
    // Sized from the key: 256 bytes for RSA-2048.
    std::vector<unsigned char> assinatura(static_cast<std::size_t>(EVP_PKEY_get_size(chave.get())));
    for (auto _ : state) {
        std::unique_ptr<EVP_PKEY_CTX, PkeyCtxFree> ctx(EVP_PKEY_CTX_new(chave.get(), nullptr));
        // In and out parameter of EVP_PKEY_sign: the room available before the call, the
        // signature's length after it. It is therefore set again for each signature.
        std::size_t tamanho = assinatura.size();
        // Naming SHA-1 makes OpenSSL put the algorithm's DigestInfo prefix before the digest, as
        // PKCS#1 v1.5 signatures require. The calls rely on this order: initialise, set the
        // options, sign.
        if (!ctx || EVP_PKEY_sign_init(ctx.get()) != 1 ||
            EVP_PKEY_CTX_set_rsa_padding(ctx.get(), RSA_PKCS1_PADDING) != 1 ||
            EVP_PKEY_CTX_set_signature_md(ctx.get(), EVP_sha1()) != 1 ||
            EVP_PKEY_sign(ctx.get(), assinatura.data(), &tamanho, digest.data(), digest.size()) != 1) {
            state.SkipWithError("EVP_PKEY_sign");
            return;
        }
        benchmark::DoNotOptimize(assinatura.data());
    }
}
BENCHMARK(BM_AssinaturaRSA2048);

}  // namespace

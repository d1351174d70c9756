#include "fiscal/services/assinaturaxml.h"

#include <cstdlib>
#include <memory>
#include <mutex>

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxslt/xslt.h>
#include <openssl/provider.h>
#include <xmlsec/app.h>
#include <xmlsec/crypto.h>
#include <xmlsec/errors.h>
#include <xmlsec/xmldsig.h>
#include <xmlsec/xmlsec.h>
#include <xmlsec/xmltree.h>

#include "fiscal/model/excecoes.h"

namespace zorv::fiscal::detail {

namespace {

struct DocFree {
    void operator()(xmlDoc* d) const noexcept { xmlFreeDoc(d); }
};
using DocPtr = std::unique_ptr<xmlDoc, DocFree>;
struct DSigCtxFree {
    void operator()(xmlSecDSigCtx* c) const noexcept { xmlSecDSigCtxDestroy(c); }
};
using DSigCtxPtr = std::unique_ptr<xmlSecDSigCtx, DSigCtxFree>;
struct KeysMngrFree {
    void operator()(xmlSecKeysMngr* m) const noexcept { xmlSecKeysMngrDestroy(m); }
};
using KeysMngrPtr = std::unique_ptr<xmlSecKeysMngr, KeysMngrFree>;
struct XmlCharFree {
    void operator()(xmlChar* p) const noexcept { xmlFree(p); }
};

std::mutex mutexInicio;
bool bibliotecasIniciadas = false;

// Library reports go to the exceptions and messages of the callers, not to the terminal.
void silenciarXmlsec(const char*, int, const char*, const char*, const char*, int, const char*) {}
void silenciarXml(void*, const char*, ...) {}

void encerrarBibliotecas() {
    std::lock_guard<std::mutex> trava(mutexInicio);
    if (!bibliotecasIniciadas) return;
    xmlSecCryptoShutdown();
    xmlSecCryptoAppShutdown();
    xmlSecShutdown();
    xsltCleanupGlobals();
    xmlCleanupParser();
    bibliotecasIniciadas = false;
}

// The parent of the first element named infElement on the first-child path from the root.
xmlNode* noPai(xmlDoc* doc, const std::string& infElement) {
    xmlNode* no = xmlDocGetRootElement(doc);
    while (no && infElement != reinterpret_cast<const char*>(no->name)) no = xmlFirstElementChild(no);
    if (!no || !no->parent || no->parent->type != XML_ELEMENT_NODE) return nullptr;
    return no->parent;
}

// Documents may come from outside: no external entity or DTD is fetched.
xmlDoc* lerDocumento(const std::string& xml) {
    return xmlReadMemory(xml.data(), static_cast<int>(xml.size()), nullptr, nullptr,
                         XML_PARSE_DTDATTR | XML_PARSE_NONET);
}

// Only same-document references and the fiscal documents' algorithms, so a signature cannot make
// the verifier read files or the network, nor run an XSLT.
bool restringir(xmlSecDSigCtx* ctx) {
    ctx->enabledReferenceUris = static_cast<xmlSecTransformUriType>(xmlSecTransformUriTypeEmpty |
                                                                    xmlSecTransformUriTypeSameDocument);
    return xmlSecDSigCtxEnableReferenceTransform(ctx, xmlSecTransformEnvelopedId) >= 0 &&
           xmlSecDSigCtxEnableReferenceTransform(ctx, xmlSecTransformInclC14NId) >= 0 &&
           xmlSecDSigCtxEnableReferenceTransform(ctx, xmlSecTransformSha1Id) >= 0 &&
           xmlSecDSigCtxEnableReferenceTransform(ctx, xmlSecTransformSha256Id) >= 0 &&
           xmlSecDSigCtxEnableSignatureTransform(ctx, xmlSecTransformInclC14NId) >= 0 &&
           xmlSecDSigCtxEnableSignatureTransform(ctx, xmlSecTransformRsaSha1Id) >= 0 &&
           xmlSecDSigCtxEnableSignatureTransform(ctx, xmlSecTransformRsaSha256Id) >= 0;
}

bool vazioAposAparar(const std::string& s) {
    return s.find_first_not_of(" \t\r\n") == std::string::npos;
}

}  // namespace

void CarregarProvedoresOpenSSL() {
    static std::once_flag uma;
    std::call_once(uma, [] {
        OSSL_PROVIDER_load(nullptr, "legacy");
        OSSL_PROVIDER_load(nullptr, "default");
    });
}

void IniciarBibliotecasXML() {
    std::lock_guard<std::mutex> trava(mutexInicio);
    if (bibliotecasIniciadas) return;
    CarregarProvedoresOpenSSL();
    xmlInitParser();
    xmlSetGenericErrorFunc(nullptr, silenciarXml);
    xmlSecErrorsSetCallback(silenciarXmlsec);
    if (xmlSecInit() < 0) throw EZorvDFeException("Error: xmlsec initialization failed.");
    if (xmlSecCheckVersionExt(1, 2, 18, xmlSecCheckVersionABICompatible) != 1) {
        xmlSecShutdown();
        throw EZorvDFeException("Error: loaded xmlsec library version is not compatible.");
    }
    if (xmlSecCryptoAppInit(nullptr) < 0) {
        xmlSecShutdown();
        throw EZorvDFeException("Error: crypto initialization failed.");
    }
    if (xmlSecCryptoInit() < 0) {
        xmlSecCryptoAppShutdown();
        xmlSecShutdown();
        throw EZorvDFeException("Error: xmlsec-crypto initialization failed.");
    }
    bibliotecasIniciadas = true;
    static bool registrado = false;
    if (!registrado) {
        std::atexit(encerrarBibliotecas);
        registrado = true;
    }
}

std::string DTDDoElemento(const std::string& infElement) {
    return "<!DOCTYPE test [<!ATTLIST " + infElement + " Id ID #IMPLIED>]>";
}

std::shared_ptr<void> CarregarChaveAssinatura(const std::string& pkcs12, const std::string& senha) {
    IniciarBibliotecasXML();
    xmlSecKey* chave = xmlSecCryptoAppKeyLoadMemory(reinterpret_cast<const xmlSecByte*>(pkcs12.data()),
                                                    static_cast<xmlSecSize>(pkcs12.size()), xmlSecKeyDataFormatPkcs12,
                                                    senha.c_str(), nullptr, nullptr);
    if (!chave) return nullptr;
    return std::shared_ptr<void>(chave, [](void* k) { xmlSecKeyDestroy(static_cast<xmlSecKey*>(k)); });
}

std::string AssinarDocumento(const std::string& xml, const std::string& infElement, const std::shared_ptr<void>& chave) {
    if (vazioAposAparar(xml)) return {};
    IniciarBibliotecasXML();
    DSigCtxPtr ctx(xmlSecDSigCtxCreate(nullptr));
    if (!ctx || !restringir(ctx.get())) throw EZorvDFeException("Erro: Falha ao criar Ctx \"xmlSecDSigCtxCreate\"");
    if (chave) ctx->signKey = xmlSecKeyDuplicate(static_cast<xmlSecKey*>(chave.get()));
    if (!ctx->signKey) throw EZorvDFeException("Erro: Falha ao ler a Chave Privada de DadosPFX");
    DocPtr doc(lerDocumento(xml));
    if (!doc || !xmlDocGetRootElement(doc.get()))
        throw EZorvDFeException("Erro: Falha ao interpretar o XML \"xmlParseDoc\"");
    xmlNode* pai = noPai(doc.get(), infElement);
    if (!pai) throw EZorvDFeException("Erro: Falha ao localizar o nó Raiz");
    xmlNode* assinatura = xmlSecFindChild(pai, xmlSecNodeSignature, xmlSecDSigNs);
    if (!assinatura) throw EZorvDFeException("Erro: Falha ao localizar o nó de Assinatura");
    if (xmlSecDSigCtxSign(ctx.get(), assinatura) < 0) throw EZorvDFeException("Erro: Falha ao assinar o Documento");
    xmlChar* buf = nullptr;
    int tamanho = 0;
    xmlDocDumpMemory(doc.get(), &buf, &tamanho);
    std::unique_ptr<xmlChar, XmlCharFree> dono(buf);
    return buf ? std::string(reinterpret_cast<const char*>(buf), static_cast<std::size_t>(tamanho)) : std::string();
}

bool VerificarDocumento(const std::string& xml, const std::string& certificadoDER, const std::string& infElement,
                        std::string& msgErro) {
    msgErro.clear();
    IniciarBibliotecasXML();
    const auto* der = reinterpret_cast<const xmlSecByte*>(certificadoDER.data());
    const auto tamanho = static_cast<xmlSecSize>(certificadoDER.size());
    KeysMngrPtr mngr(xmlSecKeysMngrCreate());
    if (!mngr) {
        msgErro = "Erro: Falha ao criar Gerenciador de Chaves \"xmlSecKeysMngrCreate\"";
        return false;
    }
    if (xmlSecCryptoAppDefaultKeysMngrInit(mngr.get()) < 0) {
        msgErro = "Erro: Falha ao inicializar o Gerenciador de Chaves \"xmlSecCryptoAppDefaultKeysMngrInit\"";
        return false;
    }
    if (xmlSecCryptoAppKeysMngrCertLoadMemory(mngr.get(), der, tamanho, xmlSecKeyDataFormatDer,
                                              xmlSecKeyDataTypeTrusted) < 0) {
        msgErro = "Erro: Falha ao ler informação do Certificado no Gerenciador de Chaves";
        return false;
    }
    DocPtr doc(lerDocumento(xml));
    if (!doc || !xmlDocGetRootElement(doc.get())) {
        msgErro = "Erro: Falha ao interpretar o XML \"xmlParseDoc\"";
        return false;
    }
    xmlNode* pai = noPai(doc.get(), infElement);
    if (!pai) {
        msgErro = "Erro: Falha ao localizar o nó Raiz";
        return false;
    }
    xmlNode* assinatura = xmlSecFindChild(pai, xmlSecNodeSignature, xmlSecDSigNs);
    if (!assinatura) {
        msgErro = "Erro: Falha ao localizar o nó de Assinatura";
        return false;
    }
    DSigCtxPtr ctx(xmlSecDSigCtxCreate(mngr.get()));
    if (!ctx || !restringir(ctx.get())) {
        msgErro = "Erro: Falha ao criar Ctx \"xmlSecDSigCtxCreate\"";
        return false;
    }
    ctx->signKey = xmlSecCryptoAppKeyLoadMemory(der, tamanho, xmlSecKeyDataFormatCertDer, nullptr, nullptr, nullptr);
    if (!ctx->signKey) {
        msgErro = "Erro: Falha ao ler a Chave Publica do Certificado";
        return false;
    }
    if (xmlSecDSigCtxVerify(ctx.get(), assinatura) < 0) {
        msgErro = "Erro: Falha na verificação da Assinatura";
        return false;
    }
    if (ctx->status != xmlSecDSigStatusSucceeded) {
        msgErro = "Erro: Assinatura é inválida";
        return false;
    }
    return true;
}

}  // namespace zorv::fiscal::detail

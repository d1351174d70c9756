/*
 * Signs XML through libxml2 and xmlsec, verifies such signatures, and hashes or signs a stream
 * with OpenSSL. The XML entry points start the libraries, once and under a mutex. Signing then
 * reads the text into a tree, registers Id attributes so that a "#id" reference can be resolved,
 * finds the Signature template already in the text, lets xmlsec fill it and writes the tree back
 * as text. One pair of functions finds the Signature beside a named element, the other by an
 * XPath; both verifiers end in verificarAssinatura. Keys handed to xmlsec change owner, which sets
 * the order of several steps.
 */
#include "fiscal/services/assinaturaxml.h"

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xpath.h>
#include <libxml/xpathInternals.h>
#include <libxslt/xslt.h>
#include <openssl/evp.h>
#include <openssl/provider.h>
#include <xmlsec/app.h>
#include <xmlsec/crypto.h>
#include <xmlsec/errors.h>
#include <xmlsec/openssl/evp.h>
#include <xmlsec/xmldsig.h>
#include <xmlsec/xmlsec.h>
#include <xmlsec/xmltree.h>

#include <cstdlib>
#include <memory>
#include <mutex>
#include <vector>

#include "fiscal/model/util/excecoes.h"
#include "fiscal/services/donos.h"
#include "platform/protecao.h"

namespace zorv::fiscal::detail {

namespace {

std::mutex mutexInicio;
bool bibliotecasIniciadas = false;

// Library reports are kept for the log of the caller (RelatorioBiblioteca), never printed.
void guardarXmlsec(const char*, int, const char* funcao, const char* objeto, const char* sujeito, int motivo,
                   const char* msg) {
    GuardarErroXmlsec(funcao, objeto, sujeito, motivo, msg);
}
void silenciarXml(void*, const char*, ...) {}

// Undoes the start in reverse order: xmlsec's crypto layers, its core, then libxslt and last
// libxml2, on which the others are built.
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
    // Follows the first element child at each level, so an infElement placed after a sibling is
    // not found. It compares the local name and ignores the prefix. The parent is returned because
    // Signature stands beside the signed element; a root named infElement has only the document
    // above it and gives null.
    xmlNode* no = xmlDocGetRootElement(doc);
    while (no && infElement != reinterpret_cast<const char*>(no->name)) no = xmlFirstElementChild(no);
    if (!no || !no->parent || no->parent->type != XML_ELEMENT_NODE) return nullptr;
    return no->parent;
}

// Documents may come from outside: no external entity or DTD is fetched.
xmlDoc* lerDocumento(const std::string& xml) {
    // Without a recovery option malformed text gives null, which each caller tests.
    return xmlReadMemory(xml.data(), static_cast<int>(xml.size()), nullptr, nullptr,
                         XML_PARSE_DTDATTR | XML_PARSE_NONET);
}

// Only same-document references and the fiscal documents' algorithms, so a signature cannot make
// the verifier read files or the network, nor run an XSLT.
bool restringir(xmlSecDSigCtx* ctx) {
    // An xmlsec context accepts every registered transform until one is enabled by hand; from then
    // on just the enabled ones. Two lists are filled: transforms of references, then
    // canonicalisation and signature methods. A URI such as "#NFe1" or an empty one passes, a file
    // or http address is refused.
    ctx->enabledReferenceUris =
        static_cast<xmlSecTransformUriType>(xmlSecTransformUriTypeEmpty | xmlSecTransformUriTypeSameDocument);
    return xmlSecDSigCtxEnableReferenceTransform(ctx, xmlSecTransformEnvelopedId) >= 0 &&
           xmlSecDSigCtxEnableReferenceTransform(ctx, xmlSecTransformInclC14NId) >= 0 &&
           xmlSecDSigCtxEnableReferenceTransform(ctx, xmlSecTransformSha1Id) >= 0 &&
           xmlSecDSigCtxEnableReferenceTransform(ctx, xmlSecTransformSha256Id) >= 0 &&
           xmlSecDSigCtxEnableSignatureTransform(ctx, xmlSecTransformInclC14NId) >= 0 &&
           xmlSecDSigCtxEnableSignatureTransform(ctx, xmlSecTransformRsaSha1Id) >= 0 &&
           xmlSecDSigCtxEnableSignatureTransform(ctx, xmlSecTransformRsaSha256Id) >= 0;
}

// Qualified name of the element, as a DOCTYPE's ATTLIST names it.
bool temNome(const xmlNode* no, const std::string& nome) {
    const char* local = reinterpret_cast<const char*>(no->name);
    if (!no->ns || !no->ns->prefix) return nome == local;
    const std::string prefixo = reinterpret_cast<const char*>(no->ns->prefix);
    // The length is compared first, so that the later index and substring stay in range:
    // "ns:infNFe" is 9 = 2 + 1 + 6. noPai differs by ignoring the prefix.
    return nome.size() == prefixo.size() + 1 + std::char_traits<char>::length(local) && nome.starts_with(prefixo) &&
           nome[prefixo.size()] == ':' && nome.compare(prefixo.size() + 1, std::string::npos, local) == 0;
}

// Makes the Id attribute of every element named infElement an XML ID, as a DOCTYPE declaring
// "<!ATTLIST infElement Id ID #IMPLIED>" would (first one wins; values with entity references are left).
void registrarIds(xmlDoc* doc, const std::string& infElement) {
    xmlNode* no = xmlDocGetRootElement(doc);
    while (no) {
        if (no->type == XML_ELEMENT_NODE && temNome(no, infElement)) {
            xmlAttr* id = xmlHasNsProp(no, BAD_CAST "Id", nullptr);
            if (id && !id->ns && id->children && id->children->type == XML_TEXT_NODE && !id->children->next)
                xmlAddID(nullptr, doc, id->children->content, id);
        }
        // Descends into elements alone: the children of an entity reference belong to the entity's
        // declaration, and climbing back from them would not lead to this node.
        if (no->children && no->type == XML_ELEMENT_NODE) {
            no = no->children;
            continue;
        }
        while (no && !no->next) {
            no = no->parent;
            if (no == reinterpret_cast<xmlNode*>(doc)) no = nullptr;
        }
        if (no) no = no->next;
    }
}

// The X509Certificate of each X509Data of the signature's KeyInfo holds the certificate text.
void gravarCertificado(xmlNode* assinatura, const std::string& certificadoBase64) {
    if (certificadoBase64.empty()) return;
    xmlNode* keyInfo = xmlSecFindChild(assinatura, xmlSecNodeKeyInfo, xmlSecDSigNs);
    if (!keyInfo) return;
    for (xmlNode* dados = xmlSecGetNextElementNode(keyInfo->children); dados;
         dados = xmlSecGetNextElementNode(dados->next)) {
        if (!xmlSecCheckNodeName(dados, xmlSecNodeX509Data, xmlSecDSigNs)) continue;
        const auto* texto = reinterpret_cast<const xmlChar*>(certificadoBase64.c_str());
        xmlNode* cert = xmlSecFindChild(dados, xmlSecNodeX509Certificate, xmlSecDSigNs);
        if (cert)
            xmlNodeSetContent(cert, texto);
        else
            xmlNewChild(dados, dados->ns, xmlSecNodeX509Certificate, texto);
    }
}

bool vazioAposAparar(const std::string& s) { return s.find_first_not_of(" \t\r\n") == std::string::npos; }

}  // namespace

void CarregarProvedoresOpenSSL() {
    static std::once_flag uma;
    std::call_once(uma, [] {
        // Loading a provider by name stops OpenSSL from loading "default" by itself, so it must be
        // loaded here beside "legacy".
        OSSL_PROVIDER_load(nullptr, "legacy");
        OSSL_PROVIDER_load(nullptr, "default");
    });
}

// With a key the result is a signature, without one a plain digest, in both cases as raw bytes. A
// failing step is reported to falha before the exception is thrown, so falha must hold a callable;
// if it throws, its own exception goes to the caller instead.
std::string HashDoFluxo(std::istream& dados, const char* algoritmo, evp_pkey_st* chave,
                        const std::function<void(PassoHash)>& falha) {
    const auto falhar = [&falha](PassoHash passo) {
        falha(passo);
        throw EZorvDFeException("Erro ao calcular o digest");
    };
    const bool assina = chave != nullptr;
    EvpMdPtr md(EVP_MD_fetch(nullptr, algoritmo, nullptr));
    EvpMdCtxPtr ctx(EVP_MD_CTX_new());
    if (!md || !ctx) falhar(PassoHash::Preparo);
    const bool iniciou = assina ? EVP_DigestSignInit(ctx.get(), nullptr, md.get(), nullptr, chave) == 1
                                : EVP_DigestInit_ex(ctx.get(), md.get(), nullptr) == 1;
    if (!iniciou) falhar(PassoHash::Inicio);
    // seekg does nothing on a stream in a failed state, which one already read to its end is in.
    // With both calls the whole stream is covered wherever it stood.
    dados.clear();
    dados.seekg(0);
    std::vector<char> bloco(32768);
    while (dados) {
        dados.read(bloco.data(), static_cast<std::streamsize>(bloco.size()));
        const auto lidos = dados.gcount();
        // A last short block sets the stream's fail state but is still used: 40000 bytes come as
        // 32768 and 7232. An empty stream leaves here at once and gives the hash of no data.
        if (lidos <= 0) break;
        const int ok = assina ? EVP_DigestSignUpdate(ctx.get(), bloco.data(), static_cast<std::size_t>(lidos))
                              : EVP_DigestUpdate(ctx.get(), bloco.data(), static_cast<std::size_t>(lidos));
        if (ok != 1) falhar(PassoHash::Dados);
    }
    std::string r;
    if (assina) {
        std::size_t n = 0;
        if (EVP_DigestSignFinal(ctx.get(), nullptr, &n) != 1) falhar(PassoHash::Final);
        r.resize(n);
        if (EVP_DigestSignFinal(ctx.get(), reinterpret_cast<unsigned char*>(r.data()), &n) != 1)
            falhar(PassoHash::Final);
        r.resize(n);
    } else {
        unsigned int n = 0;
        r.resize(EVP_MAX_MD_SIZE);
        if (EVP_DigestFinal_ex(ctx.get(), reinterpret_cast<unsigned char*>(r.data()), &n) != 1)
            falhar(PassoHash::Final);
        r.resize(n);
    }
    return r;
}

// Can be called repeatedly; once started, a later call returns at the flag. Each failure shuts
// down the xmlsec stages already started, in reverse, and leaves the flag false, so the next call
// starts over.
void IniciarBibliotecasXML() {
    std::lock_guard<std::mutex> trava(mutexInicio);
    if (bibliotecasIniciadas) return;
    CarregarProvedoresOpenSSL();
    xmlInitParser();
    xmlSetGenericErrorFunc(nullptr, silenciarXml);
    xmlSecErrorsSetCallback(guardarXmlsec);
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

void ChaveXmlSecFree::operator()(xmlSecKey* k) const noexcept {
    if (k) xmlSecKeyDestroy(k);
}

ChaveAssinatura ChaveDeAssinatura(evp_pkey_st* chavePrivada) {
    if (!chavePrivada) return nullptr;
    IniciarBibliotecasXML();
    // xmlsec takes over a reference to the key, so one is added first and the caller keeps its
    // own.
    if (EVP_PKEY_up_ref(chavePrivada) != 1) return nullptr;
    EvpPkeyPtr evp(chavePrivada);
    XmlSecKeyDataPtr valor(xmlSecOpenSSLEvpKeyAdopt(evp.get()));
    if (!valor) return nullptr;
    // Released only after the adoption worked: earlier, a failure would leak the reference, and
    // without it the key would be freed twice. The same holds for valor below.
    evp.release();
    ChaveAssinatura chave(xmlSecKeyCreate());
    if (!chave || xmlSecKeySetValue(chave.get(), valor.get()) < 0) return nullptr;
    valor.release();
    return chave;
}

// Fills a Signature template that must already stand beside infElement in the text. Blank text
// returns an empty string before the libraries are started; a missing key, root or Signature
// throws.
std::string AssinarDocumento(const std::string& xml, const std::string& infElement, const ChaveAssinatura& chave,
                             const std::string& certificadoBase64) {
    if (vazioAposAparar(xml)) return {};
    IniciarBibliotecasXML();
    XmlSecDSigCtxPtr ctx(xmlSecDSigCtxCreate(nullptr));
    if (!ctx || !restringir(ctx.get())) throw EZorvDFeException("Erro: Falha ao criar Ctx \"xmlSecDSigCtxCreate\"");
    // The context destroys its signKey, so it gets a copy and the caller's key can sign again. A
    // null chave leaves the field null and is reported by the next line.
    if (chave) ctx->signKey = xmlSecKeyDuplicate(chave.get());
    if (!ctx->signKey) throw EZorvDFeException("Erro: Falha ao ler a Chave Privada de DadosPFX");
    XmlDocPtr doc(lerDocumento(xml));
    // A DOCTYPE of its own could declare other IDs: refused, as a second DOCTYPE always was.
    if (!doc || !xmlDocGetRootElement(doc.get()) || doc->intSubset)
        throw EZorvDFeException("Erro: Falha ao interpretar o XML \"xmlParseDoc\"");
    registrarIds(doc.get(), infElement);
    xmlNode* pai = noPai(doc.get(), infElement);
    if (!pai) throw EZorvDFeException("Erro: Falha ao localizar o nó Raiz");
    xmlNode* assinatura = xmlSecFindChild(pai, xmlSecNodeSignature, xmlSecDSigNs);
    if (!assinatura) throw EZorvDFeException("Erro: Falha ao localizar o nó de Assinatura");
    if (xmlSecDSigCtxSign(ctx.get(), assinatura) < 0) throw EZorvDFeException("Erro: Falha ao assinar o Documento");
    // After the signing, as xmlsec works on KeyInfo while it signs. The change leaves the digest
    // valid when the Reference covers infElement alone or drops the Signature through the
    // enveloped transform.
    gravarCertificado(assinatura, certificadoBase64);
    xmlChar* buf = nullptr;
    int tamanho = 0;
    xmlDocDumpMemory(doc.get(), &buf, &tamanho);
    XmlCharPtr dono(buf);
    return buf ? std::string(reinterpret_cast<const char*>(buf), static_cast<std::size_t>(tamanho)) : std::string();
}

namespace {

// Verifies the signature element with the DER certificate's public key; false with the message otherwise.
bool verificarAssinatura(xmlNode* assinatura, const std::string& certificadoDER, std::string& msgErro) {
    // The certificate is used twice: as a trusted entry of the keys manager and as the source of
    // signKey. With signKey set, xmlsec verifies with that key and does not look for one in
    // KeyInfo, so the answer is whether this certificate's key made the signature.
    const auto* der = reinterpret_cast<const xmlSecByte*>(certificadoDER.data());
    const auto tamanho = static_cast<xmlSecSize>(certificadoDER.size());
    XmlSecKeysMngrPtr mngr(xmlSecKeysMngrCreate());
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
    // The context refers to the manager, so mngr is declared first and destroyed last.
    XmlSecDSigCtxPtr ctx(xmlSecDSigCtxCreate(mngr.get()));
    if (!ctx || !restringir(ctx.get())) {
        msgErro = "Erro: Falha ao criar Ctx \"xmlSecDSigCtxCreate\"";
        return false;
    }
    ctx->signKey = xmlSecCryptoAppKeyLoadMemory(der, tamanho, xmlSecKeyDataFormatCertDer, nullptr, nullptr, nullptr);
    if (!ctx->signKey) {
        msgErro = "Erro: Falha ao ler a Chave Publica do Certificado";
        return false;
    }
    // A negative result means the signature could not be processed. Altered content is not such an
    // error: the call returns 0 and the difference shows in status below.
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

}  // namespace

bool VerificarDocumento(const std::string& xml, const std::string& certificadoDER, const std::string& infElement,
                        std::string& msgErro) {
    msgErro.clear();
    IniciarBibliotecasXML();
    if (certificadoDER.empty()) {
        msgErro = "Erro: Falha ao ler informação do Certificado no Gerenciador de Chaves";
        return false;
    }
    // Unlike the signing functions this one registers no Ids, so a "#id" reference resolves when
    // the text itself declares the attribute, as with the DOCTYPE of DTDDoElemento.
    XmlDocPtr doc(lerDocumento(xml));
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
    return verificarAssinatura(assinatura, certificadoDER, msgErro);
}

namespace {

struct XPathCtxFree {
    void operator()(xmlXPathContext* c) const noexcept { xmlXPathFreeContext(c); }
};
struct XPathObjFree {
    void operator()(xmlXPathObject* o) const noexcept { xmlXPathFreeObject(o); }
};

// First element the expression selects from the node, with the prefixes of the declarations
// ("xmlns:ds='uri' xmlns:x=\"uri\"").
xmlNode* selecionar(xmlDoc* doc, xmlNode* contexto, const std::string& expressao, const std::string& namespaces) {
    std::unique_ptr<xmlXPathContext, XPathCtxFree> ctx(xmlXPathNewContext(doc));
    if (!ctx) return nullptr;
    ctx->node = contexto;
    // For "xmlns:ds='uri'" the "=" is at 8, the quote at 9 and the closing one at 13, giving
    // prefix "ds" from 6 and "uri" from 10. A malformed declaration ends the loop and keeps those
    // before it.
    for (std::size_t p = namespaces.find("xmlns:"); p != std::string::npos; p = namespaces.find("xmlns:", p + 1)) {
        const auto igual = namespaces.find('=', p);
        if (igual == std::string::npos || igual + 1 >= namespaces.size()) break;
        const char aspa = namespaces[igual + 1];
        const auto fim = namespaces.find(aspa, igual + 2);
        if ((aspa != '\'' && aspa != '"') || fim == std::string::npos) break;
        const std::string prefixo = namespaces.substr(p + 6, igual - p - 6);
        const std::string uri = namespaces.substr(igual + 2, fim - igual - 2);
        xmlXPathRegisterNs(ctx.get(), BAD_CAST prefixo.c_str(), BAD_CAST uri.c_str());
    }
    std::unique_ptr<xmlXPathObject, XPathObjFree> r(xmlXPathEvalExpression(BAD_CAST expressao.c_str(), ctx.get()));
    if (!r || r->type != XPATH_NODESET || !r->nodesetval) return nullptr;
    for (int i = 0; i < r->nodesetval->nodeNr; ++i)
        if (r->nodesetval->nodeTab[i]->type == XML_ELEMENT_NODE) return r->nodesetval->nodeTab[i];
    return nullptr;
}

// The Id attributes of every element (first one wins) as XML IDs.
void registrarTodosIds(xmlNode* no, xmlDoc* doc) {
    // Siblings by loop and depth by recursion. The xmlGetID test keeps the first of two equal Ids
    // without asking xmlAddID to report the second.
    for (; no; no = no->next) {
        if (no->type != XML_ELEMENT_NODE) continue;
        xmlAttr* id = xmlHasNsProp(no, BAD_CAST "Id", nullptr);
        if (id && !id->ns && id->children && id->children->type == XML_TEXT_NODE && !id->children->next &&
            !xmlGetID(doc, id->children->content))
            xmlAddID(nullptr, doc, id->children->content, id);
        registrarTodosIds(no->children, doc);
    }
}

const std::string kDeclaracaoDs = "xmlns:ds='http://www.w3.org/2000/09/xmldsig#'";

}  // namespace

// Outcomes are returned as codes, and saida holds text just on Ok. It is cleared before xml is
// read, so the two must not be the same string.
ResultadoXPath AssinarPorXPath(const std::string& xml, const std::string& infElement, const std::string& expressao,
                               const std::string& namespaces, const ChaveAssinatura& chave,
                               const std::string& certificadoBase64, std::string& saida) {
    saida.clear();
    IniciarBibliotecasXML();
    XmlDocPtr doc(lerDocumento(xml));
    // A DOCTYPE of its own could declare other IDs.
    if (!doc || !xmlDocGetRootElement(doc.get()) || doc->intSubset) return ResultadoXPath::XmlInvalido;
    if (infElement.empty())
        registrarTodosIds(xmlDocGetRootElement(doc.get()), doc.get());
    else
        registrarIds(doc.get(), infElement);
    xmlNode* assinatura = selecionar(doc.get(), xmlDocGetRootElement(doc.get()), expressao, namespaces);
    if (!assinatura) return ResultadoXPath::SemAssinatura;
    if (!chave) return ResultadoXPath::SemChave;
    XmlSecDSigCtxPtr ctx(xmlSecDSigCtxCreate(nullptr));
    if (!ctx || !restringir(ctx.get())) return ResultadoXPath::Falhou;
    ctx->signKey = xmlSecKeyDuplicate(chave.get());
    if (!ctx->signKey) return ResultadoXPath::SemChave;
    // gravarCertificado fills an existing X509Data, so one is added to a KeyInfo that has none;
    // without a KeyInfo the document gets no certificate.
    if (xmlNode* keyInfo = xmlSecFindChild(assinatura, xmlSecNodeKeyInfo, xmlSecDSigNs);
        keyInfo && !xmlSecFindChild(keyInfo, xmlSecNodeX509Data, xmlSecDSigNs))
        xmlNewChild(keyInfo, keyInfo->ns, xmlSecNodeX509Data, nullptr);
    if (xmlSecDSigCtxSign(ctx.get(), assinatura) < 0) return ResultadoXPath::Falhou;
    gravarCertificado(assinatura, certificadoBase64);
    xmlChar* buf = nullptr;
    int tamanho = 0;
    xmlDocDumpMemory(doc.get(), &buf, &tamanho);
    XmlCharPtr dono(buf);
    if (!buf) return ResultadoXPath::Falhou;
    saida.assign(reinterpret_cast<const char*>(buf), static_cast<std::size_t>(tamanho));
    // Leaves the text from the first node on: the declaration goes, with the two characters of its
    // "?>", and then the line break libxml2 writes after it.
    if (saida.rfind("<?xml", 0) == 0) saida.erase(0, saida.find("?>") + 2);
    while (!saida.empty() && (saida.front() == '\n' || saida.front() == '\r')) saida.erase(0, 1);
    return ResultadoXPath::Ok;
}

// Takes the certificate from the document's own KeyInfo, so Ok means that the signature matches
// the certificate sent with it and says nothing of who issued that certificate. detalhe is filled
// just for Falhou.
ResultadoXPath VerificarPorXPath(const std::string& xml, const std::string& expressao, const std::string& namespaces,
                                 std::string& detalhe) {
    detalhe.clear();
    IniciarBibliotecasXML();
    XmlDocPtr doc(lerDocumento(xml));
    if (!doc || !xmlDocGetRootElement(doc.get()) || doc->intSubset) return ResultadoXPath::XmlInvalido;
    registrarTodosIds(xmlDocGetRootElement(doc.get()), doc.get());
    xmlNode* assinatura = selecionar(doc.get(), xmlDocGetRootElement(doc.get()), expressao, namespaces);
    if (!assinatura) return ResultadoXPath::SemAssinatura;
    xmlNode* dados = selecionar(doc.get(), assinatura, ".//ds:KeyInfo/ds:X509Data", kDeclaracaoDs);
    if (!dados) return ResultadoXPath::SemKeyInfo;
    xmlNode* cert = xmlSecFindChild(dados, xmlSecNodeX509Certificate, xmlSecDSigNs);
    XmlCharPtr texto(cert ? xmlNodeGetContent(cert) : nullptr);
    const auto der = texto ? platform::Base64Decode(reinterpret_cast<const char*>(texto.get())) : std::nullopt;
    if (!der || der->empty()) return ResultadoXPath::SemChave;
    detail::X509Ptr x509(nullptr);
    {
        // d2i_X509 moves the pointer it is given, so it gets a copy; the bytes are needed again
        // below. Parsing here tells an unreadable certificate, SemChave, from a signature that
        // fails, Falhou.
        const auto* p = reinterpret_cast<const unsigned char*>(der->data());
        x509.reset(d2i_X509(nullptr, &p, static_cast<long>(der->size())));
    }
    if (!x509) return ResultadoXPath::SemChave;
    if (!verificarAssinatura(assinatura, *der, detalhe)) {
        if (detalhe.rfind("Erro: ", 0) == 0) detalhe.erase(0, 6);
        return ResultadoXPath::Falhou;
    }
    return ResultadoXPath::Ok;
}

}  // namespace zorv::fiscal::detail

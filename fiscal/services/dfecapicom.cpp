/*
 * Loads one certificate, from the user's store by serial number or from a PKCS#12 file, and uses
 * it for signing, hashing and posting. Loading is lazy: operations that need the certificate call
 * CarregarCertificadoSeNecessario, and the result stays in certificado_ until
 * DescarregarCertificado. XML work goes to the detail functions, whose result codes become
 * exceptions when signing and msgErro plus false when checking. Enviar stores the MIME type, then
 * runs ConfigurarReqResp and ExecutarReqResp in that order; both are virtual, so a derived class
 * can change the transport and keep the rest.
 */
#include "fiscal/services/dfecapicom.h"

#include <openssl/err.h>
#include <openssl/evp.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <istream>
#include <sstream>
#include <vector>

#include "fiscal/model/util/dfeutil.h"
#include "fiscal/model/util/excecoes.h"
#include "fiscal/model/util/zorvutil_xml.h"
#include "fiscal/services/assinaturaxml.h"
#include "fiscal/services/donos.h"
#include "fiscal/services/selecaocertificado.h"
#include "fiscal/services/validadorschema.h"

namespace zorv::fiscal {

namespace {

// Also serves as a marker: Assinar compares the effective path with it to tell the default from a
// node the caller named.
const std::string kNoAssinatura = ".//ds:Signature";
// Binds the ds prefix that kNoAssinatura uses; without it that path cannot be resolved.
const std::string kDeclaracaoDs = "xmlns:ds='http://www.w3.org/2000/09/xmldsig#'";

// Empty signature node and namespaces take the defaults; given namespaces get the ds declaration.
void valoresPadrao(std::string& signatureNode, std::string& selectionNamespaces) {
    if (signatureNode.empty()) signatureNode = kNoAssinatura;
    // Only the start of the string is compared, so namespaces that already begin with this
    // declaration stay as they are. Given xmlns:x='u', the result is the ds declaration, one space
    // and xmlns:x='u'.
    if (selectionNamespaces.empty())
        selectionNamespaces = kDeclaracaoDs;
    else if (selectionNamespaces.compare(0, kDeclaracaoDs.size(), kDeclaracaoDs) != 0)
        selectionNamespaces = kDeclaracaoDs + " " + selectionNamespaces;
}

// Covers the digests that algoritmo refuses as well, because its result goes into the message of
// that refusal.
const char* nomeDigest(TSSLDgst d) {
    switch (d) {
        case dgstMD2:
            return "dgstMD2";
        case dgstMD4:
            return "dgstMD4";
        case dgstMD5:
            return "dgstMD5";
        case dgstRMD160:
            return "dgstRMD160";
        case dgstSHA:
            return "dgstSHA";
        case dgstSHA1:
            return "dgstSHA1";
        case dgstSHA256:
            return "dgstSHA256";
        case dgstSHA512:
            return "dgstSHA512";
    }
    // Reached only by a value outside the enumeration.
    return "?";
}

// OpenSSL's name of the algorithm; null for the ones this back-end does not offer.
const char* algoritmo(TSSLDgst d) {
    // dgstSHA and dgstSHA1 share one algorithm. dgstMD2 and dgstRMD160 fall to the default, so
    // CalcHash answers dgstRMD160 with "Digest dgstRMD160 não suportado em TDFeCapicom".
    switch (d) {
        case dgstMD4:
            return "MD4";
        case dgstMD5:
            return "MD5";
        case dgstSHA:
        case dgstSHA1:
            return "SHA1";
        case dgstSHA256:
            return "SHA256";
        case dgstSHA512:
            return "SHA512";
        default:
            return nullptr;
    }
}

// The step's name with OpenSSL's last error code.
[[noreturn]] void falhaHash(const std::string& passo) {
    // The code is padded to eight hex digits, so an empty error queue reads as $00000000. The
    // queue is cleared only after the read, which keeps this error from showing up in the next
    // failure.
    char codigo[16];
    std::snprintf(codigo, sizeof codigo, "%08lX", ERR_peek_last_error());
    ERR_clear_error();
    throw EZorvDFeException(passo + " , erro: $" + codigo);
}

}  // namespace

TDFeCapicom::TDFeCapicom(TDFeSSL& owner) : TDFeSSLClass(owner) {}

// During destruction the call binds to this class's version, whatever a derived class overrides.
TDFeCapicom::~TDFeCapicom() { DescarregarCertificado(); }

// The test looks at the serial number kept from the last load, not at the owner's settings. A
// certificate already loaded therefore stays in use until CarregarCertificado or
// DescarregarCertificado is called.
void TDFeCapicom::CarregarCertificadoSeNecessario() {
    if (numeroSerie_.empty()) CarregarCertificado();
}

// Zero stands for no certificate; a load that fails throws before getting that far.
platform::TDateTime TDFeCapicom::CertDataValidade() {
    CarregarCertificadoSeNecessario();
    return certificado_ ? certificado_->dataValidade : 0;
}

std::string TDFeCapicom::CertNumeroSerie() {
    CarregarCertificadoSeNecessario();
    return certificado_ ? certificado_->numeroSerie : std::string();
}

std::string TDFeCapicom::CertSubjectName() {
    CarregarCertificadoSeNecessario();
    return certificado_ ? certificado_->subject : std::string();
}

std::string TDFeCapicom::CertRazaoSocial() {
    CarregarCertificadoSeNecessario();
    // Worked out from the subject on first request and then kept; DescarregarCertificado clears
    // it.
    if (razaoSocial_.empty() && certificado_) razaoSocial_ = RazaoSocialDoSubject(certificado_->subject);
    return razaoSocial_;
}

// The value was copied at load time from the certificate's extension; the subject is not consulted
// here.
std::string TDFeCapicom::CertCNPJ() {
    CarregarCertificadoSeNecessario();
    return cnpj_;
}

void TDFeCapicom::CarregarCertificado() {
    // The certificate in memory is kept when its serial is the one asked for. With a file and no
    // NumeroSerie the two normally differ, so an explicit call reads the file again.
    if (certificado_ && certificado_->numeroSerie == owner_.NumeroSerie()) {
        certificadoLido_ = true;
        return;
    }
    std::optional<detail::CertificadoPKCS12> lido;
    if (!owner_.NumeroSerie().empty()) {
        // Dropping the old certificate before the lookup means that a serial not found leaves
        // nothing loaded. The file branch differs: the earlier certificate stays until the new one
        // has been read.
        DescarregarCertificado();
        lido = detail::CertificadoDoRepositorio("My", owner_.NumeroSerie());
    } else if (!owner_.ArquivoPFX().empty()) {
        const std::string& arquivo = owner_.ArquivoPFX();
        std::error_code ec;
        // With the error_code overload, a path that cannot be examined counts as not found instead
        // of raising a filesystem exception.
        if (!std::filesystem::is_regular_file(arquivo, ec))
            throw EZorvDFeException("Arquivo: " + arquivo + " não encontrado");
        // PKCS#12 is binary data, so the stream must not translate line ends.
        std::ifstream in(arquivo, std::ios::binary);
        std::ostringstream conteudo;
        conteudo << in.rdbuf();
        lido = detail::LerPKCS12(conteudo.str(), owner_.Senha());
        if (!lido)
            throw EZorvDFeException("Erro ao ler informações do Certificado.\r\nProvavelmente a senha está errada");
    } else if (!owner_.DadosPFX().empty()) {
        // In-memory data is looked at only when both other sources are empty, so it does no harm
        // to have it set beside a serial number or a file.
        throw EZorvDFeException(ClassName() +
                                " não suporta carga de Certificado por DadosPFX.\r\nUtilize \"NumeroSerie\" ou "
                                "\"ArquivoPFX\"");
    } else {
        throw EZorvDFeException("Número de Série do Certificado Digital não especificado !");
    }
    // Only the store lookup can arrive here empty; the file branch has already thrown its own
    // message.
    if (!lido) throw EZorvDFeException("Certificado Digital não encontrado!");
    // The members change together once a certificate is in hand. Setting numeroSerie_ is what
    // stops CarregarCertificadoSeNecessario from loading again.
    certificado_ = std::make_shared<const detail::CertificadoPKCS12>(std::move(*lido));
    numeroSerie_ = certificado_->numeroSerie;
    cnpj_ = certificado_->cnpjExtensao;
    certificadoLido_ = true;
}

void TDFeCapicom::DescarregarCertificado() {
    certificado_.reset();
    // The HTTP client is told too, so that a later post does not present a certificate that was
    // unloaded.
    http_.SetCertificate(nullptr);
    numeroSerie_.clear();
    razaoSocial_.clear();
    cnpj_.clear();
    certificadoLido_ = false;
}

std::string TDFeCapicom::SelecionarCertificado() {
    auto escolhido = detail::EscolherDoRepositorio("My", "Certificado(s) Digital(is) disponível(is)",
                                                   "Selecione o Certificado Digital para uso no aplicativo");
    // A cancelled choice returns an empty string and leaves the owner's serial and the loaded
    // certificate unchanged.
    if (!escolhido) return {};
    // Must come before the load, which takes the serial from the owner.
    owner_.SetNumeroSerie(escolhido->numeroSerie);
    CarregarCertificado();
    return CertNumeroSerie();
}

std::string TDFeCapicom::Assinar(const std::string& xml, const std::string& docElement, const std::string& infElement,
                                 const std::string& signatureNode, const std::string& selectionNamespaces,
                                 const std::string& idSignature) {
    CarregarCertificadoSeNecessario();
    std::string no = signatureNode, namespaces = selectionNamespaces;
    valoresPadrao(no, namespaces);
    std::string texto = xml;
    // A signature template is inserted when the XML has none or when the caller named a node of
    // its own. With a Signature already present and an empty signatureNode, the path has become
    // the default by now, so the existing element is used as the template.
    if (!XMLAssinado(texto) || no != kNoAssinatura)
        texto = InserirSignatureElement(texto, false, docElement, idSignature);
    const detail::ChaveAssinatura chave = detail::ChaveDeAssinatura(certificado_ ? certificado_->chave.get() : nullptr);
    std::string assinado;
    switch (detail::AssinarPorXPath(texto, infElement, no, namespaces, chave,
                                    certificado_ ? certificado_->base64Der : std::string(), assinado)) {
        case detail::ResultadoXPath::Ok:
            break;
        case detail::ResultadoXPath::XmlInvalido:
            throw EZorvDFeException("Não foi possível carregar XML\r\n" + texto);
        case detail::ResultadoXPath::SemAssinatura:
            throw EZorvDFeException("É preciso carregar o template antes de assinar.");
        case detail::ResultadoXPath::SemChave:
        // A missing key and a missing KeyInfo give the same message.
        case detail::ResultadoXPath::SemKeyInfo:
            throw EZorvDFeException("Erro ao criar a chave do CSP.");
        case detail::ResultadoXPath::Falhou:
            throw EZorvDFeException("Assinatura Falhou.");
    }
    return AjustarXMLAssinado(assinado);
}

bool TDFeCapicom::Validar(const std::string& xml, const std::string& arqSchema, std::string& msgErro) {
    msgErro.clear();
    return detail::ValidarComSchemaPorPosicao(xml, arqSchema, msgErro);
}

// The element name is not used, since the signature is found by XPath. Every outcome but Ok leaves
// its reason in msgErro and returns false.
bool TDFeCapicom::ValidarAssinatura(const std::string& xml, std::string& msgErro, const std::string&,
                                    const std::string& signatureNode, const std::string& selectionNamespaces) {
    msgErro.clear();
    std::string no = signatureNode, namespaces = selectionNamespaces;
    // Works on copies, and the message for a missing signature then quotes the path really
    // searched, default included.
    valoresPadrao(no, namespaces);
    std::string detalhe;
    switch (detail::VerificarPorXPath(xml, no, namespaces, detalhe)) {
        case detail::ResultadoXPath::Ok:
            return true;
        case detail::ResultadoXPath::XmlInvalido:
            msgErro = "Não foi possível carregar o arquivo.";
            break;
        case detail::ResultadoXPath::SemAssinatura:
            msgErro = "Não foi possível carregar ou ler a assinatura (" + no + ")";
            break;
        case detail::ResultadoXPath::SemKeyInfo:
            msgErro = "Erro ao ler KeyInfo.";
            break;
        case detail::ResultadoXPath::SemChave:
            msgErro = "Erro criar a Chave de KeyInfo.";
            break;
        case detail::ResultadoXPath::Falhou:
            msgErro = "Erro ao verificar assinatura do arquivo: " + detalhe;
            break;
    }
    return false;
}

std::string TDFeCapicom::CalcHash(std::istream& dados, TSSLDgst digest, bool assina) {
    // The algorithm is settled first, so an unsupported one is refused before any certificate is
    // loaded.
    const char* nome = algoritmo(digest);
    if (!nome)
        throw EZorvDFeException(std::string("Digest ") + nomeDigest(digest) + " não suportado em " + ClassName());
    detail::CarregarProvedoresOpenSSL();
    // Errors left by earlier calls would otherwise be reported by falhaHash as the cause of this
    // one.
    ERR_clear_error();
    if (assina) {
        CarregarCertificadoSeNecessario();
        if (!certificado_ || !certificado_->chave)
            throw EZorvDFeException("Certificado não pode ser carregado po MS CryptoAPI");
    }
    // A null key asks for the plain digest, a key for a signature. The callback names the failed
    // step: at Final it is CryptSignHash when signing and CryptGetHashParam otherwise. falhaHash
    // never returns, so the cases need no break.
    return detail::HashDoFluxo(dados, nome, assina ? certificado_->chave.get() : nullptr,
                               [assina](detail::PassoHash passo) {
                                   switch (passo) {
                                       case detail::PassoHash::Preparo:
                                           falhaHash("CryptCreateHash");
                                       case detail::PassoHash::Inicio:
                                           falhaHash(assina ? "CryptAcquireCertificatePrivateKey" : "CryptCreateHash");
                                       case detail::PassoHash::Dados:
                                           falhaHash("CryptHashData");
                                       case detail::PassoHash::Final:
                                           falhaHash(assina ? "CryptSignHash" : "CryptGetHashParam");
                                   }
                               });
}

std::string TDFeCapicom::Enviar(const std::string& dados, const std::string& url, const std::string& soapAction,
                                const std::string& mimeType) {
    // Stored before ConfigurarReqResp, which reads it from the member; an empty type becomes
    // application/soap+xml.
    mimeType_ = mimeType.empty() ? std::string("application/soap+xml") : mimeType;
    ConfigurarReqResp(url, soapAction);
    std::string resposta;
    ExecutarReqResp(dados, resposta);
    return resposta;
}

void TDFeCapicom::ConfigurarReqResp(const std::string& url, const std::string& soapAction) {
    // http_ lives on between posts, so the certificate is set or removed on each call and a change
    // of UseCertificateHTTP takes effect at the next post.
    if (owner_.UseCertificateHTTP()) {
        CarregarCertificadoSeNecessario();
        http_.SetCertificate(certificado_);
    } else {
        http_.SetCertificate(nullptr);
    }
    http_.ProxyHost = owner_.ProxyHost();
    http_.ProxyPort = owner_.ProxyPort();
    http_.ProxyUser = owner_.ProxyUser();
    http_.ProxyPass = owner_.ProxyPass();
    http_.TimeOut = owner_.TimeOut();
    http_.ArquivoCAs = owner_.ArquivoCAs();
    http_.LimiteResposta = owner_.LimiteResposta();
    http_.URL = url;
    http_.SOAPAction = soapAction;
    http_.MimeType = mimeType_;
}

void TDFeCapicom::ExecutarReqResp(const std::string& dados, std::string& resposta) {
    try {
        http_.Execute(dados, resposta);
    } catch (const std::exception& e) {
        // Two int values of up to 11 characters and the fixed text need at most 50 bytes with the
        // terminator.
        char codigos[96];
        std::snprintf(codigos, sizeof codigos, "Erro Interno: %d\r\nErro HTTP: %d", http_.InternalErrorCode(),
                      http_.HTTPResultCode());
        throw EZorvDFeException(std::string(e.what()) + "\r\n" + codigos);
    }
}

}  // namespace zorv::fiscal

/*
 * Keeps a certificate, read from a PKCS#12 file or from bytes in memory, as separate fields, and
 * uses them to sign, hash and post; http_ receives the same PKCS#12 bytes for the connection.
 * Loading happens on first need, and the owner's DadosPFX is the common source, filled from the
 * file when there is one. The XML operations empty the libraries' error report before they start,
 * so that relatar passes on to the owner only what belongs to the current failure.
 */
#include "fiscal/services/dfeopenssl.h"

#include <openssl/asn1.h>
#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pkcs12.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <istream>
#include <sstream>
#include <vector>

#include "fiscal/model/util/dfeutil.h"
#include "fiscal/model/util/excecoes.h"
#include "fiscal/model/util/zorvutil_data.h"
#include "fiscal/model/util/zorvutil_texto.h"
#include "fiscal/model/util/zorvutil_xml.h"
#include "fiscal/services/assinaturadireta.h"
#include "fiscal/services/assinaturaxml.h"
#include "fiscal/services/certificadox509.h"
#include "fiscal/services/donos.h"
#include "fiscal/services/validadorschema.h"

namespace zorv::fiscal {

namespace {

// Whitespace is dropped first because certificates in XML are often broken into lines. An empty
// text, a length that is not a multiple of four or an invalid character gives an empty result.
std::string deBase64(const std::string& texto) {
    std::string limpo;
    for (char c : texto)
        if (!std::isspace(static_cast<unsigned char>(c))) limpo += c;
    if (limpo.empty() || limpo.size() % 4 != 0) return {};
    std::string r(limpo.size() / 4 * 3, '\0');
    const int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(r.data()),
                                  reinterpret_cast<const unsigned char*>(limpo.data()), static_cast<int>(limpo.size()));
    if (n < 0) return {};
    std::size_t tamanho = static_cast<std::size_t>(n);
    // EVP_DecodeBlock counts padding as decoded zero bytes. For "TQ==" it returns 3, and taking
    // off 2 leaves the single byte "M".
    if (limpo.ends_with("=="))
        tamanho -= 2;
    else if (limpo.ends_with("="))
        tamanho -= 1;
    r.resize(tamanho);
    return r;
}

// The names go both to OpenSSL and into messages. None is refused here: an unavailable digest
// shows up in CalcHash at the Preparo step.
const char* nomeDigest(TSSLDgst d) {
    switch (d) {
        case dgstMD2:
            return "md2";
        case dgstMD4:
            return "md4";
        case dgstMD5:
            return "md5";
        case dgstRMD160:
            return "rmd160";
        case dgstSHA:
            return "sha";
        case dgstSHA1:
            return "sha1";
        case dgstSHA256:
            return "sha256";
        case dgstSHA512:
            return "sha512";
    }
    return "sha1";
}

// An XML declaration must stay first in the document, so the DTD goes right after its closing
// mark, which p + 2 skips. Without such a mark the DTD is put in front.
std::string inserirDTD(const std::string& xml, const std::string& dtd) {
    const auto p = xml.find("?>");
    if (p == std::string::npos) return dtd + xml;
    return xml.substr(0, p + 2) + dtd + xml.substr(p + 2);
}

}  // namespace

TDFeOpenSSL::TDFeOpenSSL(TDFeSSL& owner) : TDFeSSLClass(owner) {}

TDFeOpenSSL::~TDFeOpenSSL() { DescarregarCertificado(); }

// Each getter passes whether its own field is still unset. One load fills all the fields, but a
// field the certificate does not have stays empty and asks for a load again at the next call.
void TDFeOpenSSL::garantirCarregado(bool condicao) {
    if (condicao) CarregarCertificado();
}

platform::TDateTime TDFeOpenSSL::CertDataValidade() {
    garantirCarregado(dataValidade_ == 0);
    return dataValidade_;
}

std::string TDFeOpenSSL::CertNumeroSerie() {
    garantirCarregado(numeroSerie_.empty());
    return numeroSerie_;
}

std::string TDFeOpenSSL::CertSubjectName() {
    garantirCarregado(subject_.empty());
    return subject_;
}

std::string TDFeOpenSSL::CertRazaoSocial() {
    garantirCarregado(razaoSocial_.empty());
    return razaoSocial_;
}

std::string TDFeOpenSSL::CertCNPJ() {
    garantirCarregado(cnpj_.empty());
    return cnpj_;
}

void TDFeOpenSSL::CarregarCertificado() {
    // The signing key is derived from the private key, so it is dropped here and rebuilt by
    // Assinar from the new one.
    chaveAssinatura_.reset();
    const std::string arquivo = owner_.ArquivoPFX();
    if (arquivo.empty() && owner_.DadosPFX().empty()) {
        // A serial number alone cannot be used by this back-end; it only selects the clearer
        // message.
        if (!owner_.NumeroSerie().empty())
            throw EZorvDFeException(
                "TDFeSSL não suporta carga de Certificado pelo número de série.\r\nUtilize \"ArquivoPFX\" ou "
                "\"DadosPFX\"");
        throw EZorvDFeException("Certificado não informado.\r\nUtilize \"ArquivoPFX\" ou \"DadosPFX\"");
    }
    std::error_code ec;
    // An existing file wins over DadosPFX. If the path is set but no such file exists, the bytes
    // in memory are used.
    const bool usarArquivo = !arquivo.empty() && std::filesystem::is_regular_file(arquivo, ec);
    if (!usarArquivo && owner_.DadosPFX().empty())
        throw EZorvDFeException("Arquivo: " + arquivo + " não encontrado, e DadosPFX não informado");
    if (usarArquivo) {
        std::ifstream in(arquivo, std::ios::binary);
        std::ostringstream conteudo;
        conteudo << in.rdbuf();
        // The bytes are left with the owner, so a later load can work from them even if the file
        // has gone.
        owner_.SetDadosPFX(conteudo.str());
    }
    // Catches a file that turned out empty.
    if (owner_.DadosPFX().empty()) throw EZorvDFeException("Erro ao Carregar Certificado");
    const std::string senha = owner_.Senha();
    // http_ gets the certificate before it has been read here, which is why a failed read has to
    // take it back.
    http_.definirCertificado(owner_.DadosPFX(), senha);
    if (!lerCertificado(owner_.DadosPFX(), senha)) {
        http_.limparCertificado();
        const std::string msg = "Erro ao ler informações do Certificado.\r\nProvavelmente a senha está errada";
        relatar(msg);
        throw EZorvDFeException(msg);
    }
    certificadoLido_ = true;
}

bool TDFeOpenSSL::lerCertificado(const std::string& pkcs12, const std::string& senha) {
    detail::EsquecerRelatorioBiblioteca();
    // The old key goes first, so a failed read leaves no private key behind.
    chavePrivada_.reset();
    auto lido = detail::LerPKCS12(pkcs12, senha);
    if (!lido) return false;
    chavePrivada_ = lido->chave;
    dataValidade_ = lido->dataValidade;
    subject_ = lido->subject;
    razaoSocial_ = RazaoSocialDoSubject(subject_);
    cnpj_ = CNPJDoSubject(subject_);
    // The subject has precedence; the certificate's extension is used only when no CNPJ is found
    // there.
    if (cnpj_.empty()) cnpj_ = lido->cnpjExtensao;
    numeroSerie_ = lido->numeroSerie;
    certificadoBase64_ = lido->base64Der;
    return true;
}

void TDFeOpenSSL::DescarregarCertificado() {
    chavePrivada_.reset();
    chaveAssinatura_.reset();
    cnpj_.clear();
    razaoSocial_.clear();
    numeroSerie_.clear();
    certificadoBase64_.clear();
    subject_.clear();
    // Zero is the value CertDataValidade takes as not loaded.
    dataValidade_ = 0;
    http_.limparCertificado();
    certificadoLido_ = false;
}

std::string TDFeOpenSSL::Assinar(const std::string& xml, const std::string& docElement, const std::string& infElement,
                                 const std::string& signatureNode, const std::string&, const std::string& idSignature) {
    // The signed element's Id is made an XML ID on the parsed tree, so no DOCTYPE goes into the text.
    std::string comTemplate;
    // When this stays empty, the XML already has a signature and the caller named no node, so the
    // text is signed as it came and without being copied.
    if (!XMLAssinado(xml) || !signatureNode.empty())
        comTemplate = InserirSignatureElement(xml, true, docElement, idSignature);
    const std::string& texto = comTemplate.empty() ? xml : comTemplate;
    if (!certificadoLido_) CarregarCertificado();
    detail::EsquecerRelatorioBiblioteca();
    // Prepared once and reused for the following documents, until the certificate is loaded again
    // or unloaded.
    if (!chaveAssinatura_) chaveAssinatura_ = detail::ChaveDeAssinatura(chavePrivada_.get());
    try {
        return AjustarXMLAssinado(detail::AssinarDocumento(texto, infElement, chaveAssinatura_, certificadoBase64_),
                                  certificadoBase64_);
    } catch (const std::exception& e) {
        // The library details go to the owner first; the bare throw then passes on the original
        // exception with its type.
        relatar(e.what());
        throw;
    }
}

std::string TDFeOpenSSL::AssinarGerado(const std::string& xml, const std::string& docElement,
                                       const std::string& infElement) {
    // The shortcut takes only an unsigned NFe signed at infNFe. If AssinarTextoGerado gives no
    // result, the text goes through Assinar like the other documents.
    if (docElement == "NFe" && infElement == "infNFe" && !XMLAssinado(xml)) {
        if (!certificadoLido_) CarregarCertificado();
        if (auto assinado = detail::AssinarTextoGerado(xml, chavePrivada_.get(), certificadoBase64_))
            return std::move(*assinado);
    }
    return Assinar(xml, docElement, infElement, "", "", "");
}

std::string TDFeOpenSSL::Enviar(const std::string& dados, const std::string& url, const std::string& soapAction,
                                const std::string& mimeType) {
    if (owner_.UseCertificateHTTP()) {
        // A certificate already in http_ is reused. Turning UseCertificateHTTP off removes it, so
        // turning it on again loads it anew.
        if (!http_.temCertificado()) CarregarCertificado();
    } else {
        http_.limparCertificado();
    }
    http_.definirTimeOut(owner_.TimeOut());
    http_.definirLimiteResposta(owner_.LimiteResposta());
    http_.definirProxy(owner_.ProxyHost(), owner_.ProxyPort(), owner_.ProxyUser(), owner_.ProxyPass());
    http_.definirArquivoCAs(owner_.ArquivoCAs());
    std::vector<std::string> cabecalhos;
    cabecalhos.push_back("Content-Type: " + (mimeType.empty() ? std::string("application/soap+xml") : mimeType) +
                         "; charset=utf-8");
    // The action is sent in quotes, and the header is left out altogether when there is none.
    if (!soapAction.empty()) cabecalhos.push_back("SOAPAction: \"" + soapAction + "\"");
    const bool ok = http_.post(url, dados, cabecalhos);
    // Any status other than 200 is a failure, even when the exchange itself worked: a reply with
    // 500 raises an exception with "Erro HTTP: 500", and its body is not returned.
    if (!ok || http_.codigoHTTP() != 200) {
        char msg[96];
        std::snprintf(msg, sizeof msg, "Erro Interno: %d\r\nErro HTTP: %d", http_.codigoInterno(), http_.codigoHTTP());
        // The exception carries just the two codes; the libcurl text and the URL go only to the
        // owner's report.
        relatar(msg, http_.textoErro().empty() ? std::string()
                                               : "libcurl " + std::to_string(http_.codigoInterno()) + ": " +
                                                     http_.textoErro() + " (" + url + ")");
        throw EZorvDFeException(msg);
    }
    return http_.resposta();
}

bool TDFeOpenSSL::Validar(const std::string& xml, const std::string& arqSchema, std::string& msgErro) {
    detail::EsquecerRelatorioBiblioteca();
    if (detail::ValidarComSchema(xml, arqSchema, msgErro)) return true;
    // The reason itself is in msgErro; the report adds which schema was used and what the
    // libraries said.
    relatar("Falha na validação pelo schema " + arqSchema);
    return false;
}

bool TDFeOpenSSL::ValidarAssinatura(const std::string& xml, std::string& msgErro, const std::string& infElement,
                                    const std::string&, const std::string&) {
    msgErro.clear();
    // The certificate comes from the document itself, so none has to be loaded for the check. A
    // missing or malformed one leaves der empty.
    const std::string der = deBase64(LerConteudoTag(xml, "X509Certificate"));
    // The DTD for infElement goes into a copy; the caller's XML is not changed.
    const std::string texto = inserirDTD(xml, detail::DTDDoElemento(infElement));
    detail::EsquecerRelatorioBiblioteca();
    if (detail::VerificarDocumento(texto, der, infElement, msgErro)) return true;
    relatar(msgErro);
    return false;
}

void TDFeOpenSSL::relatar(const std::string& mensagem, const std::string& detalhe) {
    std::string relatorio = detalhe;
    const std::string bibliotecas = detail::RelatorioBiblioteca();
    if (!bibliotecas.empty()) relatorio += (relatorio.empty() ? "" : "\r\n") + bibliotecas;
    // Nothing is reported when there is neither a detail nor a library message. With both, the
    // owner gets the message, the detail and the library text on separate lines.
    if (!relatorio.empty()) owner_.Relatar(mensagem + "\r\n" + relatorio);
}

std::string TDFeOpenSSL::CalcHash(std::istream& dados, TSSLDgst digest, bool assina) {
    detail::CarregarProvedoresOpenSSL();
    // Only a signature needs the key; a plain digest works with no certificate configured.
    if (assina && !chavePrivada_) CarregarCertificado();
    const char* nome = nomeDigest(digest);
    if (assina && !chavePrivada_) throw EZorvDFeException(std::string("Erro ao calcular o digest: ") + nome);
    return detail::HashDoFluxo(dados, nome, assina ? chavePrivada_.get() : nullptr,
                               [nome, assina](detail::PassoHash passo) {
                                   // Each path of the callback throws. When signing, a failure at
                                   // Dados or Final is reported as a signing error, while one at
                                   // Inicio gets the general digest message.
                                   if (passo == detail::PassoHash::Preparo)
                                       throw EZorvDFeException(std::string("Digest não suportado: ") + nome);
                                   if (assina && passo != detail::PassoHash::Inicio)
                                       throw EZorvDFeException("Erro ao assinar o digest");
                                   throw EZorvDFeException(std::string("Erro ao calcular o digest: ") + nome);
                               });
}

}  // namespace zorv::fiscal

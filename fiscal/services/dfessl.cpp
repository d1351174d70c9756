/*
 * Every signing, validation, posting and certificate call passes through one owned back-end
 * object, with a few checks and text repairs done here before or after the call. The settings live
 * in the facade and the back-end keeps a reference to it, so a setter that changes the
 * certificate's source or password also tells the back-end to unload. Errors detected here are
 * raised as EZorvDFeException before the back-end does the work.
 */
#include "fiscal/services/dfessl.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "fiscal/model/util/excecoes.h"
#include "fiscal/model/util/zorvutil_texto.h"
#include "fiscal/model/util/zorvutil_xml.h"
#include "fiscal/model/validadores/validador.h"
#include "fiscal/services/dfecapicom.h"
#include "fiscal/services/dfecapicomtalvicsoap.h"
#include "fiscal/services/dfeopenssl.h"
#include "fiscal/services/dfesslclass.h"
#include "platform/texto.h"

namespace zorv::fiscal {

// The bare back-end keeps the pointer non-null from the start, so the forwarding methods need no
// null test. Members declared after sslClass_ are not yet constructed at this point, so the
// constructor called here may only store the reference.
TDFeSSL::TDFeSSL() : sslClass_(std::make_unique<TDFeSSLClass>(*this)) {}

// Defined here because unique_ptr needs the complete TDFeSSLClass to delete it, and the header
// only forward-declares that class.
TDFeSSL::~TDFeSSL() = default;

void TDFeSSL::SetSSLLib(TSSLLib valor) {
    // The pointer test lets the same value build a back-end again if an earlier construction threw
    // after the reset.
    if (valor == sslLib_ && sslClass_) return;
    sslClass_.reset();
    if (valor == libOpenSSL)
        sslClass_ = std::make_unique<TDFeOpenSSL>(*this);
    else if (valor == libCapicom)
        sslClass_ = std::make_unique<TDFeCapicom>(*this);
    else if (valor == libCapicomTalvicSoap)
        sslClass_ = std::make_unique<TDFeCapicomTalvicSoap>(*this);
    else
        sslClass_ = std::make_unique<TDFeSSLClass>(*this);
    sslLib_ = valor;
}

void TDFeSSL::SetArquivoPFX(const std::string& valor) {
    if (valor == arquivoPFX_) return;
    arquivoPFX_ = valor;
    // Bytes from the previous source would otherwise stay beside the new file name.
    dadosPFX_.clear();
    sslClass_->DescarregarCertificado();
}

void TDFeSSL::SetDadosPFX(const std::string& valor) {
    if (valor == dadosPFX_) return;
    dadosPFX_ = valor;
    sslClass_->DescarregarCertificado();
}

void TDFeSSL::SetNumeroSerie(const std::string& valor) {
    std::string n;
    for (char c : valor)
        if (c != ' ') n += c;
    n = platform::upper(std::move(n));
    n = Aparar(n);
    // The comparison uses the normalized text, so "12 ab 3f" after "12AB3F" counts as the same
    // serial and keeps the loaded certificate.
    if (n == numeroSerie_) return;
    numeroSerie_ = n;
    sslClass_->DescarregarCertificado();
}

std::string TDFeSSL::Senha() const { return senha_.texto(); }

void TDFeSSL::SetSenha(const std::string& valor) {
    if (senha_.definir(valor)) sslClass_->DescarregarCertificado();
}

namespace {

// The signed text keeps the declaration of an input that declares UTF-8.
std::string comDeclaracaoDe(const std::string& xml, std::string assinado) {
    // An empty string here means the input does not declare UTF-8, and the signed text then goes
    // back unchanged.
    const std::string declaracao = XMLDeclaraUTF8(xml) ? ObterDeclaracaoXML(xml) : std::string();
    if (!declaracao.empty()) {
        const std::string atual = ObterDeclaracaoXML(assinado);
        // A declaration is only swapped, never added: a signed text without one stays without it.
        // Canonical XML omits the declaration, so its text is not part of what was digested.
        if (!atual.empty() && atual != declaracao) {
            const auto p = assinado.find(atual);
            assinado.replace(p, atual.size(), declaracao);
        }
    }
    return assinado;
}

}  // namespace

std::string TDFeSSL::Assinar(const std::string& xml, const std::string& docElement, const std::string& infElement,
                             const std::string& signatureNode, const std::string& selectionNamespaces,
                             const std::string& idSignature) {
    return comDeclaracaoDe(
        xml, sslClass_->Assinar(xml, docElement, infElement, signatureNode, selectionNamespaces, idSignature));
}

std::string TDFeSSL::AssinarGerado(const std::string& xml, const std::string& docElement,
                                   const std::string& infElement) {
    return comDeclaracaoDe(xml, sslClass_->AssinarGerado(xml, docElement, infElement));
}

std::string TDFeSSL::Enviar(const std::string& dados, const std::string& url, const std::string& soapAction,
                            const std::string& mimeType) {
    return sslClass_->Enviar(dados, url, soapAction, mimeType);
}

bool TDFeSSL::Validar(const std::string& xml, const std::string& arqSchema, std::string& msgErro) {
    // Cleared before the checks so that an exception leaves no message from an earlier validation.
    msgErro.clear();
    if (arqSchema.empty()) throw EZorvDFeException("Arquivo de Schema não especificado");
    std::error_code ec;
    // With the error_code overload, a failed file query ends in the "Não encontrado" message
    // instead of a filesystem_error.
    if (!std::filesystem::exists(arqSchema, ec))
        throw EZorvDFeException("Arquivo \r\n" + arqSchema + "\r\nNão encontrado");
    return sslClass_->Validar(xml, arqSchema, msgErro);
}

std::string TDFeSSL::SelecionarCertificado() {
    std::string serie = sslClass_->SelecionarCertificado();
    // An empty serial means nothing was chosen; no load is attempted and the caller receives the
    // empty string.
    if (!serie.empty()) sslClass_->CarregarCertificado();
    return serie;
}

void TDFeSSL::DescarregarCertificado() { sslClass_->DescarregarCertificado(); }

void TDFeSSL::ValidarCNPJCertificado(const std::string& cnpjDocumento) {
    const std::string doc = SomenteNumeros(cnpjDocumento);
    // Anything but 14 digits, such as an 11-digit CPF, ends the check without an error, and so
    // does a certificate without a full CNPJ.
    if (doc.size() != 14) return;
    const std::string cert = SomenteNumeros(CertCNPJ());
    if (cert.size() != 14) return;
    const std::string erro = ValidarCNPJ(doc);
    if (!erro.empty()) throw EZorvDFeException("Erro CNPJ Documento: " + erro);
    // The first 8 digits identify the company and the rest the branch, so document 12345678000195
    // passes with certificate 12345678000276.
    if (doc.compare(0, 8, cert, 0, 8) != 0)
        throw EZorvDFeException("O CNPJ do Documento é diferente do CNPJ do Certificado Digital");
}

platform::TDateTime TDFeSSL::CertDataValidade() { return sslClass_->CertDataValidade(); }
std::string TDFeSSL::CertNumeroSerie() { return sslClass_->CertNumeroSerie(); }
std::string TDFeSSL::CertSubjectName() { return sslClass_->CertSubjectName(); }
std::string TDFeSSL::CertRazaoSocial() { return sslClass_->CertRazaoSocial(); }
std::string TDFeSSL::CertCNPJ() { return sslClass_->CertCNPJ(); }
int TDFeSSL::HTTPResultCode() { return sslClass_->HTTPResultCode(); }
int TDFeSSL::InternalErrorCode() { return sslClass_->InternalErrorCode(); }

std::string TDFeSSL::InternalErrorText() { return sslClass_->InternalErrorText(); }

}  // namespace zorv::fiscal

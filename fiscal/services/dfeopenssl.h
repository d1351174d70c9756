#pragma once
#include <memory>
#include <string>

#include "fiscal/services/assinaturaxml.h"
#include "fiscal/services/clientehttps.h"
#include "fiscal/services/dfesslclass.h"

struct evp_pkey_st;

namespace zorv::fiscal {

// Back-end over OpenSSL, xmlsec1, libxml2 and libcurl: PKCS#12 certificates (file or bytes),
// enveloped XML signatures, schema validation, digests and the HTTPS post. No store, no selection.
class TDFeOpenSSL : public TDFeSSLClass {
public:
    explicit TDFeOpenSSL(TDFeSSL& owner);
    ~TDFeOpenSSL() override;

    std::string ClassName() const override { return "TDFeOpenSSL"; }
    platform::TDateTime CertDataValidade() override;
    std::string CertNumeroSerie() override;
    std::string CertSubjectName() override;
    std::string CertRazaoSocial() override;
    std::string CertCNPJ() override;
    int HTTPResultCode() override { return http_.codigoHTTP(); }
    int InternalErrorCode() override { return http_.codigoInterno(); }
    std::string InternalErrorText() override { return http_.textoErro(); }

    std::string Assinar(const std::string& xml, const std::string& docElement, const std::string& infElement,
                        const std::string& signatureNode, const std::string& selectionNamespaces,
                        const std::string& idSignature) override;
    // The writer's NFe signed straight from its text (same bytes as Assinar gives), else Assinar.
    std::string AssinarGerado(const std::string& xml, const std::string& docElement,
                              const std::string& infElement) override;
    // Raises "Erro Interno: %d\r\nErro HTTP: %d" unless the answer is HTTP 200.
    std::string Enviar(const std::string& dados, const std::string& url, const std::string& soapAction,
                       const std::string& mimeType) override;
    bool Validar(const std::string& xml, const std::string& arqSchema, std::string& msgErro) override;
    bool ValidarAssinatura(const std::string& xml, std::string& msgErro, const std::string& infElement,
                           const std::string& signatureNode = "", const std::string& selectionNamespaces = "") override;
    std::string CalcHash(std::istream& dados, TSSLDgst digest, bool assina = false) override;
    // Reads ArquivoPFX (or DadosPFX) with the password; raises the loading messages.
    void CarregarCertificado() override;
    void DescarregarCertificado() override;

    // Certificate text of the signature: Base64 of its DER encoding.
    const std::string& CertificadoBase64() const { return certificadoBase64_; }

private:
    detail::ClienteHTTPS http_;
    std::shared_ptr<evp_pkey_st> chavePrivada_;
    detail::ChaveAssinatura chaveAssinatura_;
    std::string cnpj_, razaoSocial_, numeroSerie_, certificadoBase64_, subject_;
    platform::TDateTime dataValidade_ = 0;

    bool lerCertificado(const std::string& pkcs12, const std::string& senha);
    // Logs the fixed message with the detail and what the libraries reported (nothing when both are empty).
    void relatar(const std::string& mensagem, const std::string& detalhe = "");
    void garantirCarregado(bool condicao);
};

}  // namespace zorv::fiscal

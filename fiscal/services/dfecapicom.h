#pragma once
#include <memory>
#include <string>

#include "fiscal/services/dfesslclass.h"
#include "fiscal/services/zorvhttpreqresp.h"

namespace zorv::fiscal {

// Back-end over the current user's certificate store (by serial number) or a PKCS#12 file:
// enveloped signatures and their check by XPath (xmlsec1), schema validation reporting line and
// position, digests and RSA signatures (OpenSSL), posts through TZorvHTTPReqResp. No hardware
// keys exist here: CertEmHardware stays false and no PIN is handed over.
class TDFeCapicom : public TDFeSSLClass {
public:
    explicit TDFeCapicom(TDFeSSL& owner);
    ~TDFeCapicom() override;

    std::string ClassName() const override { return "TDFeCapicom"; }
    platform::TDateTime CertDataValidade() override;
    std::string CertNumeroSerie() override;
    std::string CertSubjectName() override;
    std::string CertRazaoSocial() override;
    std::string CertCNPJ() override;
    int HTTPResultCode() override { return http_.HTTPResultCode(); }
    int InternalErrorCode() override { return http_.InternalErrorCode(); }
    std::string InternalErrorText() override { return http_.InternalErrorText(); }

    std::string Assinar(const std::string& xml, const std::string& docElement, const std::string& infElement,
                        const std::string& signatureNode, const std::string& selectionNamespaces,
                        const std::string& idSignature) override;
    std::string Enviar(const std::string& dados, const std::string& url, const std::string& soapAction,
                       const std::string& mimeType) override;
    bool Validar(const std::string& xml, const std::string& arqSchema, std::string& msgErro) override;
    bool ValidarAssinatura(const std::string& xml, std::string& msgErro, const std::string& infElement,
                           const std::string& signatureNode = "", const std::string& selectionNamespaces = "") override;
    std::string CalcHash(std::istream& dados, TSSLDgst digest, bool assina = false) override;
    // From the store by NumeroSerie, else from ArquivoPFX with the password.
    void CarregarCertificado() override;
    void DescarregarCertificado() override;
    std::string SelecionarCertificado() override;

    // Gives the client the certificate (when UseCertificateHTTP), proxy, time-out, URL and action.
    virtual void ConfigurarReqResp(const std::string& url, const std::string& soapAction);
    // Posts through the client; its failures come wrapped with the internal and HTTP codes.
    virtual void ExecutarReqResp(const std::string& dados, std::string& resposta);

    TZorvHTTPReqResp& ReqResp() { return http_; }

protected:
    void CarregarCertificadoSeNecessario();
    const CertificadoCliente& Certificado() const { return certificado_; }
    const std::string& MimeType() const { return mimeType_; }

private:
    TZorvHTTPReqResp http_;
    CertificadoCliente certificado_;
    std::string numeroSerie_, razaoSocial_, cnpj_;
    std::string mimeType_;
};

}  // namespace zorv::fiscal

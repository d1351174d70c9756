#pragma once
#include <iosfwd>
#include <string>

#include "fiscal/services/dfessl.h"
#include "platform/datetime.h"

namespace zorv::fiscal {

// Base of the signing back-ends: the bare class refuses every operation with EZorvDFeException
// and answers empty certificate data. It reads its settings from the owning facade.
class TDFeSSLClass {
public:
    explicit TDFeSSLClass(TDFeSSL& owner);
    virtual ~TDFeSSLClass() = default;
    TDFeSSLClass(const TDFeSSLClass&) = delete;
    TDFeSSLClass& operator=(const TDFeSSLClass&) = delete;

    // Name used in the refusal messages ("TDFeSSLClass", "TDFeOpenSSL").
    virtual std::string ClassName() const { return "TDFeSSLClass"; }

    virtual platform::TDateTime CertDataValidade() { return 0; }
    virtual std::string CertNumeroSerie() { return {}; }
    virtual std::string CertSubjectName() { return {}; }
    virtual std::string CertRazaoSocial() { return {}; }
    virtual std::string CertCNPJ() { return {}; }
    virtual int HTTPResultCode() { return 0; }
    virtual int InternalErrorCode() { return 0; }
    // The transport's own text of the last failure (libcurl's error text); "" when none.
    virtual std::string InternalErrorText() { return {}; }
    virtual bool CertEmHardware() { return false; }
    // Signature template (one line) for the reference id; the attribute text goes verbatim into the start tag.
    virtual std::string SignatureElement(const std::string& uri, bool addX509Data, const std::string& idSignature = "");

    // Signs the element; the bare class raises "<class>.Assinar, não implementado".
    virtual std::string Assinar(const std::string& xml, const std::string& docElement, const std::string& infElement,
                                const std::string& signatureNode, const std::string& selectionNamespaces,
                                const std::string& idSignature);
    // Signs a text just written by our own invoice writer, with the default template; the bare class
    // and any text outside the writer's form go through Assinar.
    virtual std::string AssinarGerado(const std::string& xml, const std::string& docElement,
                                      const std::string& infElement) {
        return Assinar(xml, docElement, infElement, "", "", "");
    }
    // Posts the envelope; the bare class raises "<class>.Enviar não implementado".
    virtual std::string Enviar(const std::string& dados, const std::string& url, const std::string& soapAction,
                               const std::string& mimeType);
    // Schema validation: true when valid, else false with the message.
    virtual bool Validar(const std::string& xml, const std::string& arqSchema, std::string& msgErro);
    // Signature check of the document against the certificate it carries.
    virtual bool ValidarAssinatura(const std::string& xml, std::string& msgErro, const std::string& infElement,
                                   const std::string& signatureNode = "", const std::string& selectionNamespaces = "");
    // Raw digest (or, with assina, the RSA signature of it) of the stream's content from its start.
    virtual std::string CalcHash(std::istream& dados, TSSLDgst digest, bool assina = false);
    virtual void CarregarCertificado() {}
    virtual void DescarregarCertificado() {}
    // Serial number of a certificate the user chooses; the bare class raises.
    virtual std::string SelecionarCertificado();

    // True while a certificate is loaded.
    bool CertificadoLido() const { return certificadoLido_; }

    // The template put before the closing tag of the document element; raises when that tag is missing.
    std::string InserirSignatureElement(const std::string& xml, bool addX509Data, const std::string& docElement,
                                        const std::string& idSignature = "");
    // Line breaks removed, one certificate element (the given one when not empty), no blanks in the signature values.
    static std::string AjustarXMLAssinado(const std::string& xml, const std::string& x509Certificado = "");
    // Company name and CNPJ of a subject whose common name reads "name:CNPJ".
    static std::string RazaoSocialDoSubject(const std::string& subject);
    static std::string CNPJDoSubject(const std::string& subject);

protected:
    TDFeSSL& owner_;
    bool certificadoLido_ = false;
    // Raises "<Operação>" não suportado em: <class>.
    [[noreturn]] void naoSuportado(const std::string& operacao) const;
};

}  // namespace zorv::fiscal

#pragma once
#include <functional>
#include <memory>
#include <string>

#include "fiscal/services/senhaembaralhada.h"
#include "platform/datetime.h"

namespace zorv::fiscal {

class TDFeSSLClass;

// Signing and transport back-ends: none, OpenSSL (PKCS#12 file or bytes), the certificate store
// with its HTTPS client, the certificate store with the SOAP transport.
enum TSSLLib : int { libNone, libOpenSSL, libCapicom, libCapicomTalvicSoap };
// Digest algorithms of CalcHash.
enum TSSLDgst : int { dgstMD2, dgstMD4, dgstMD5, dgstRMD160, dgstSHA, dgstSHA1, dgstSHA256, dgstSHA512 };

// The one object that signs, validates, posts over HTTPS and reads the certificate,
// forwarding every operation to the back-end chosen by SSLLib. Raises EZorvDFeException.
class TDFeSSL {
public:
    TDFeSSL();
    ~TDFeSSL();
    TDFeSSL(const TDFeSSL&) = delete;
    TDFeSSL& operator=(const TDFeSSL&) = delete;

    // Back-end; a different value destroys the current one (unloading its certificate) and creates the new.
    TSSLLib SSLLib() const { return sslLib_; }
    void SetSSLLib(TSSLLib valor);
    // The current back-end.
    TDFeSSLClass& SSLClass() { return *sslClass_; }

    // PKCS#12 file; a new value empties DadosPFX and unloads the certificate.
    const std::string& ArquivoPFX() const { return arquivoPFX_; }
    void SetArquivoPFX(const std::string& valor);
    // Raw PKCS#12 bytes; a new value unloads the certificate.
    const std::string& DadosPFX() const { return dadosPFX_; }
    void SetDadosPFX(const std::string& valor);
    // Store serial number: blanks removed, upper-cased, trimmed; a new value unloads the certificate.
    const std::string& NumeroSerie() const { return numeroSerie_; }
    void SetNumeroSerie(const std::string& valor);
    // Certificate password, kept scrambled; a new value draws a new key and unloads the certificate.
    std::string Senha() const;
    void SetSenha(const std::string& valor);

    const std::string& ProxyHost() const { return proxyHost_; }
    void SetProxyHost(const std::string& v) { proxyHost_ = v; }
    const std::string& ProxyPort() const { return proxyPort_; }
    void SetProxyPort(const std::string& v) { proxyPort_ = v; }
    const std::string& ProxyUser() const { return proxyUser_; }
    void SetProxyUser(const std::string& v) { proxyUser_ = v; }
    const std::string& ProxyPass() const { return proxyPass_; }
    void SetProxyPass(const std::string& v) { proxyPass_ = v; }
    // Connection, send and receive time-out of the HTTPS post, in milliseconds.
    int TimeOut() const { return timeOut_; }
    void SetTimeOut(int v) { timeOut_ = v; }
    // Largest answer read from a post, in bytes (0: the transport's default of 8 MiB).
    std::size_t LimiteResposta() const { return limiteResposta_; }
    void SetLimiteResposta(std::size_t v) { limiteResposta_ = v; }
    // Namespace of the fiscal documents.
    const std::string& NameSpaceURI() const { return nameSpaceURI_; }
    void SetNameSpaceURI(const std::string& v) { nameSpaceURI_ = v; }
    // Present the client certificate in the HTTPS post.
    bool UseCertificateHTTP() const { return useCertificateHTTP_; }
    void SetUseCertificateHTTP(bool v) { useCertificateHTTP_ = v; }
    // PEM file of the roots that authenticate the authority's server; empty: the system's store.
    const std::string& ArquivoCAs() const { return arquivoCAs_; }
    void SetArquivoCAs(const std::string& v) { arquivoCAs_ = v; }

    // Signs the element named elementoAssinado; an input declaring UTF-8 keeps its declaration.
    std::string Assinar(const std::string& xml, const std::string& docElement, const std::string& infElement,
                        const std::string& signatureNode = "", const std::string& selectionNamespaces = "",
                        const std::string& idSignature = "");
    // Signs a text just written by our own invoice writer, as Assinar with the default template would.
    std::string AssinarGerado(const std::string& xml, const std::string& docElement, const std::string& infElement);
    // Posts the envelope and returns the response body.
    std::string Enviar(const std::string& dados, const std::string& url, const std::string& soapAction,
                       const std::string& mimeType = "");
    // Schema validation; raises when the schema file is not given or missing.
    bool Validar(const std::string& xml, const std::string& arqSchema, std::string& msgErro);
    // Lets the back-end choose a certificate, loads it and returns its serial number.
    std::string SelecionarCertificado();
    void DescarregarCertificado();
    // Raises when the document's CNPJ root differs from the certificate's (14-digit CNPJs only).
    void ValidarCNPJCertificado(const std::string& cnpjDocumento);

    platform::TDateTime CertDataValidade();
    std::string CertNumeroSerie();
    std::string CertSubjectName();
    std::string CertRazaoSocial();
    std::string CertCNPJ();
    int HTTPResultCode();
    int InternalErrorCode();
    std::string InternalErrorText();

    // Receives, for the log, what a library reported about a failure beside the fixed message.
    std::function<void(const std::string& relatorio)> OnRelatorio;
    void Relatar(const std::string& relatorio) const {
        if (OnRelatorio && !relatorio.empty()) OnRelatorio(relatorio);
    }

private:
    TSSLLib sslLib_ = libNone;
    std::unique_ptr<TDFeSSLClass> sslClass_;
    std::string arquivoPFX_, dadosPFX_, numeroSerie_;
    SenhaEmbaralhada senha_;
    std::string proxyHost_, proxyPort_, proxyUser_, proxyPass_;
    int timeOut_ = 5000;
    std::size_t limiteResposta_ = 0;
    std::string nameSpaceURI_;
    bool useCertificateHTTP_ = true;
    std::string arquivoCAs_;
};

}  // namespace zorv::fiscal

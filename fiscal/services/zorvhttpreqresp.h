#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "fiscal/model/util/excecoes.h"
#include "fiscal/services/certificadox509.h"
#include "fiscal/services/clientehttps.h"

namespace zorv::fiscal {

// Failure of a post; the message passes unchanged.
class EZorvHTTPReqResp : public EZorvDFeException {
public:
    using EZorvDFeException::EZorvDFeException;
};

// The client certificate of a post: a certificate read with its key (from the store or a file).
using CertificadoCliente = std::shared_ptr<const detail::CertificadoPKCS12>;

// Posts one body to an http or https URL over libcurl and returns the answer's body; presents a
// client certificate of the current user's store (by serial number) or one given. The server is
// always authenticated against ArquivoCAs (else the system's store). The HTTP status is not examined.
class TZorvHTTPReqResp {
public:
    std::string URL, Data, SOAPAction;
    std::string MimeType = "application/soap+xml";
    std::string Charset = "utf-8";
    std::string ProxyHost, ProxyPort, ProxyUser, ProxyPass;
    int TimeOut = 0;  // milliseconds; 0: none
    std::string CertStoreName = "My";
    bool SelecionarSeVazio = false;
    // Text is UTF-8 throughout: the conversion is the identity.
    bool EncodeDataToUTF8 = false;
    // PEM roots that authenticate the server; empty: the system's store.
    std::string ArquivoCAs;
    // Largest answer read, in bytes (0: the client's default).
    std::size_t LimiteResposta = 0;

    const CertificadoCliente& Certificate() const { return certificado_; }
    // A different certificate takes its serial number along (none empties it).
    void SetCertificate(CertificadoCliente c);
    const std::string& CertSerialNumber() const { return certSerialNumber_; }
    void SetCertSerialNumber(const std::string& s) { certSerialNumber_ = s; }

    int HTTPResultCode() const { return httpResultCode_; }
    int InternalErrorCode() const { return internalErrorCode_; }
    // libcurl's text of the last failure ("" when none).
    const std::string& InternalErrorText() const { return internalErrorText_; }

    // Posts the body; the answer's whole body goes into resposta. Raises EZorvHTTPReqResp.
    void Execute(const std::string& dados, std::string& resposta);
    // Lets the user pick a store certificate; the serial number held afterwards.
    std::string SelecionarCertificado();

private:
    CertificadoCliente certificado_;
    std::string certSerialNumber_;
    int httpResultCode_ = 0, internalErrorCode_ = 0;
    std::string internalErrorText_;
    detail::ClienteHTTPS cliente_;
};

// The SOAP runtime's HTTP transport: posts a SOAP request with its SOAPAction, letting the caller
// adjust each request (client certificate, proxy credentials, headers) from OnBeforePost.
class THTTPReqResp {
public:
    // The request being prepared, handed to OnBeforePost; setters answer 0 or an error code.
    class Requisicao {
    public:
        int DefinirCertificadoCliente(const CertificadoCliente& certificado);
        int DefinirUsuarioProxy(const std::string& usuario);
        int DefinirSenhaProxy(const std::string& senha);
        // Adds "Name: value"; with substituir, an earlier header of the same name goes.
        void AdicionarCabecalho(const std::string& cabecalho, bool substituir);

        const std::vector<std::string>& Cabecalhos() const { return cabecalhos_; }
        const CertificadoCliente& Certificado() const { return certificado_; }
        const std::string& UsuarioProxy() const { return usuarioProxy_; }
        const std::string& SenhaProxy() const { return senhaProxy_; }

    private:
        std::vector<std::string> cabecalhos_;
        CertificadoCliente certificado_;
        std::string usuarioProxy_, senhaProxy_;
    };

    std::string URL, SoapAction;
    std::string Proxy;  // "host:port" ("host:" without a port)
    std::string UserName, Password;
    int ConnectTimeout = 0, SendTimeout = 0, ReceiveTimeout = 0;
    bool UseUTF8InHeader = false;
    std::string ArquivoCAs;
    std::size_t LimiteResposta = 0;
    std::function<void(THTTPReqResp&, Requisicao&)> OnBeforePost;

    // Raises when the last answer's content type was text/plain or text/html (not a SOAP answer).
    void CheckContentType() const;
    // Posts the request; the answer's body goes into resposta. Raises EZorvHTTPReqResp.
    void Execute(const std::string& requisicao, std::string& resposta);
    // libcurl's code and text of the last post.
    int CodigoInterno() const { return cliente_.codigoInterno(); }
    const std::string& TextoInterno() const { return textoInterno_; }

private:
    detail::ClienteHTTPS cliente_;
    std::string tipoRecebido_, textoInterno_;
};

}  // namespace zorv::fiscal

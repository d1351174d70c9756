/*
 * Sends the posts of the inherited Enviar through transporte_ instead of the base class's HTTP
 * client. ConfigurarReqResp copies the owner's settings and installs a callback; ExecutarReqResp
 * then posts, and the callback antesDoPost completes the request with certificate, proxy
 * credentials and content type.
 */
#include "fiscal/services/dfecapicomtalvicsoap.h"

#include "fiscal/model/util/excecoes.h"
#include "fiscal/services/dfessl.h"
#include "platform/texto.h"

namespace zorv::fiscal {

void TDFeCapicomTalvicSoap::ConfigurarReqResp(const std::string& url, const std::string& soapAction) {
    // A proxy of an earlier call does not outlive its setting.
    transporte_.Proxy.clear();
    if (!owner_.ProxyHost().empty()) {
        transporte_.Proxy = owner_.ProxyHost() + ":" + owner_.ProxyPort();
        transporte_.UserName = owner_.ProxyUser();
        transporte_.Password = owner_.ProxyPass();
    }
    transporte_.ConnectTimeout = owner_.TimeOut();
    transporte_.SendTimeout = owner_.TimeOut();
    transporte_.ReceiveTimeout = owner_.TimeOut();
    // The callback holds this object's address, so it is valid only while the object stays in
    // place.
    transporte_.OnBeforePost = [this](THTTPReqResp& t, THTTPReqResp::Requisicao& r) { antesDoPost(t, r); };
    transporte_.UseUTF8InHeader = true;
    transporte_.ArquivoCAs = owner_.ArquivoCAs();
    transporte_.LimiteResposta = owner_.LimiteResposta();
    transporte_.SoapAction = soapAction;
    transporte_.URL = url;
    url_ = url;
}

void TDFeCapicomTalvicSoap::ExecutarReqResp(const std::string& dados, std::string& resposta) {
    // Failures go up as the transport raises them, without the internal and HTTP codes that the
    // base class adds.
    transporte_.Execute(dados, resposta);
}

void TDFeCapicomTalvicSoap::antesDoPost(THTTPReqResp& transporte, THTTPReqResp::Requisicao& requisicao) {
    if (owner_.UseCertificateHTTP()) {
        CarregarCertificadoSeNecessario();
        // A nonzero return is an error code and stops the post.
        if (const int erro = requisicao.DefinirCertificadoCliente(Certificado()))
            throw EZorvDFeException("Erro ao ajustar INTERNET_OPTION_CLIENT_CERT_CONTEXT: " + std::to_string(erro));
    }
    // Trimming serves the test only; the user name itself is passed as configured.
    if (!platform::trimControles(owner_.ProxyUser()).empty()) {
        if (const int erro = requisicao.DefinirUsuarioProxy(owner_.ProxyUser()))
            throw EZorvDFeException("Erro ao ajustar INTERNET_OPTION_PROXY_USERNAME: " + std::to_string(erro));
    }
    if (!platform::trimControles(owner_.ProxyPass()).empty()) {
        if (const int erro = requisicao.DefinirSenhaProxy(owner_.ProxyPass()))
            throw EZorvDFeException("Erro ao ajustar INTERNET_OPTION_PROXY_PASSWORD: " + std::to_string(erro));
    }
    requisicao.AdicionarCabecalho("Content-Type: " + MimeType() + "; charset=utf-8", true);
    transporte.CheckContentType();
}

}  // namespace zorv::fiscal

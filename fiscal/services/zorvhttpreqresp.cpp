/*
 * Posts a body over libcurl for two front ends, one that holds its own settings and certificate
 * and one that lets a callback adjust each request. Both Execute methods cut the address up with
 * dividir, gather headers, certificate, proxy and limits into one Envio, and hand it to postar,
 * which loads the client, sends and copies the answer out. A failure leaves postar as
 * EZorvHTTPReqResp through falhar; each Execute then saves the client's error text before passing
 * the exception on. Certificates go only with https addresses.
 */
#include "fiscal/services/zorvhttpreqresp.h"

#include <curl/curl.h>

#include <algorithm>
#include <utility>

#include "fiscal/model/util/excecoes.h"
#include "fiscal/services/donos.h"
#include "fiscal/services/selecaocertificado.h"
#include "platform/texto.h"

namespace zorv::fiscal {

namespace {

// When the address did not parse, host is empty and seguro false, so the callers send no Host
// header and no certificate.
struct PartesURL {
    std::string url;   // without query and fragment
    std::string host;  // Host header: with the port when not the scheme's default
    bool seguro = false;
};

std::string parte(CURLU* u, CURLUPart qual) {
    char* valor = nullptr;
    if (curl_url_get(u, qual, &valor, 0) != CURLUE_OK || !valor) return {};
    // dono takes over libcurl's buffer and releases it on return, after the text has been copied
    // into the returned string.
    const detail::CurlTextoPtr dono(valor);
    return valor;
}

// An address that does not parse goes to the client as it is, which refuses it.
PartesURL dividir(const std::string& url) {
    PartesURL r{url, {}, false};
    detail::CurlUrlPtr u(curl_url());
    if (!u || curl_url_set(u.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK) return r;
    const std::string esquema = platform::upper(parte(u.get(), CURLUPART_SCHEME));
    r.seguro = esquema == "HTTPS";
    // A null value removes the part, so the address read back below has neither query nor
    // fragment.
    curl_url_set(u.get(), CURLUPART_QUERY, nullptr, 0);
    curl_url_set(u.get(), CURLUPART_FRAGMENT, nullptr, 0);
    if (std::string semConsulta = parte(u.get(), CURLUPART_URL); !semConsulta.empty()) r.url = semConsulta;
    r.host = parte(u.get(), CURLUPART_HOST);
    const std::string porta = parte(u.get(), CURLUPART_PORT);
    const std::string padrao = r.seguro ? "443" : "80";
    // On https, port 8443 gives "name:8443", while 443 or no port at all gives just "name".
    if (!porta.empty() && porta != padrao) r.host += ":" + porta;
    return r;
}

// The client's own text is preferred, being tied to the failed post; libcurl's generic text for
// the code is the fallback.
std::string textoCurl(const detail::ClienteHTTPS& c) {
    if (!c.textoErro().empty()) return c.textoErro();
    return curl_easy_strerror(static_cast<CURLcode>(c.codigoInterno()));
}

// The failure of the step that failed, with libcurl's code and text.
[[noreturn]] void falhar(const detail::ClienteHTTPS& c) {
    std::string passo;
    switch (c.codigoInterno()) {
        case CURLE_FAILED_INIT:
        case CURLE_COULDNT_RESOLVE_PROXY:
            passo = "Erro: Internet Open or Proxy";
            break;
        case CURLE_UNSUPPORTED_PROTOCOL:
        case CURLE_URL_MALFORMAT:
        case CURLE_COULDNT_RESOLVE_HOST:
            passo = "Erro: Internet Connect or Host";
            break;
        case CURLE_SSL_CERTPROBLEM:
            passo = "Erro: Problema ao inserir o certificado";
            break;
        // An answer without a body also ends here when the client holds none of the codes above.
        default:
            passo = "Erro: Requisição não enviada.";
    }
    throw EZorvHTTPReqResp(passo + "\r\n" + std::to_string(c.codigoInterno()) + " - " + textoCurl(c));
}

// Carries the settings of a single post from either Execute to postar, so that both share the same
// sending code.
struct Envio {
    std::vector<std::string> cabecalhos;
    CertificadoCliente certificado;
    std::string proxyHost, proxyPorta, proxyUsuario, proxySenha;
    int timeOut = 0;
    std::string arquivoCAs;
    std::size_t limite = 0;
};

// Posts over the client; a failed send or an answer without a body raises.
void postar(detail::ClienteHTTPS& cliente, const std::string& url, const std::string& corpo, const Envio& envio,
            std::string& resposta) {
    // Emptied before anything can fail, so a failed post never leaves an earlier answer in the
    // caller's string.
    resposta.clear();
    // The client outlives the post, so each setting is handed over every time, empty ones
    // included; otherwise a proxy or certificate of the previous post could linger.
    if (envio.certificado)
        cliente.definirCertificado(envio.certificado->pkcs12, envio.certificado->senha);
    else
        cliente.limparCertificado();
    cliente.definirProtocolos("https,http");
    cliente.definirTimeOut(envio.timeOut);
    cliente.definirArquivoCAs(envio.arquivoCAs);
    cliente.definirLimiteResposta(envio.limite);
    cliente.definirProxy(envio.proxyHost, envio.proxyPorta, envio.proxyUsuario, envio.proxySenha);
    const bool ok = cliente.post(url, corpo, envio.cabecalhos);
    // The certificate is dropped before the outcome is judged, so it is gone on the failure path
    // too, where falhar throws.
    cliente.limparCertificado();
    if (!ok || cliente.resposta().empty()) falhar(cliente);
    resposta = cliente.resposta();
}

}  // namespace

// Compares pointers, not contents: a second copy of the same certificate counts as different,
// while passing the one already held returns early and leaves the serial number as it is.
void TZorvHTTPReqResp::SetCertificate(CertificadoCliente c) {
    if (c == certificado_) return;
    certificado_ = std::move(c);
    certSerialNumber_ = certificado_ ? certificado_->numeroSerie : std::string();
}

// When nothing is chosen, the certificate and serial number held before stay in place and that
// number is returned.
std::string TZorvHTTPReqResp::SelecionarCertificado() {
    if (auto c = detail::EscolherDoRepositorio(CertStoreName, "Certificados Digital disponível",
                                               "Selecione o Certificado Digital para uso no aplicativo"))
        SetCertificate(std::move(c));
    return certSerialNumber_;
}

void TZorvHTTPReqResp::Execute(const std::string& dados, std::string& resposta) {
    // The post sends this copy, so the caller may pass the same string as dados and resposta even
    // though postar empties resposta first.
    Data = dados;
    const PartesURL partes = dividir(URL);
    Envio envio;
    if (partes.seguro) {
        if (certSerialNumber_.empty() && SelecionarSeVazio) SelecionarCertificado();
        // Still empty after the choice, or no choice was asked for: the post goes out without a
        // client certificate.
        if (certSerialNumber_.empty()) {
            certificado_.reset();
        } else if (!certificado_) {
            try {
                if (auto c = detail::CertificadoDoRepositorio(CertStoreName, certSerialNumber_))
                    certificado_ = std::make_shared<const detail::CertificadoPKCS12>(std::move(*c));
            } catch (const std::exception& e) {
                // Store errors take the same exception type as post errors, but are raised before
                // any post, so the error code and text fields still describe the previous one.
                throw EZorvHTTPReqResp(std::string("Erro: Problema ao inserir o certificado\r\n") + e.what());
            }
        }
        envio.certificado = certificado_;
    }
    if (!ProxyHost.empty()) {
        envio.proxyHost = ProxyHost;
        // A port of "0" counts as not set, leaving envio.proxyPorta empty.
        if (ProxyPort != "0") envio.proxyPorta = ProxyPort;
        // Trimming serves only the test for blank; the user and password are passed on untrimmed.
        if (!platform::trimControles(ProxyUser).empty()) envio.proxyUsuario = ProxyUser;
        if (!platform::trimControles(ProxyPass).empty()) envio.proxySenha = ProxyPass;
    }
    envio.timeOut = TimeOut;
    envio.arquivoCAs = ArquivoCAs;
    envio.limite = LimiteResposta;
    envio.cabecalhos = {"Host: " + partes.host, "Content-Type: " + MimeType + "; charset=" + Charset,
                        "Accept-Charset: " + Charset, "User-Agent: SOAP 1.2"};
    if (!SOAPAction.empty()) envio.cabecalhos.push_back("SOAPAction: \"" + SOAPAction + "\"");
    // Relies on Host being the first entry of the list above; keep it there when adding headers.
    if (partes.host.empty()) envio.cabecalhos.erase(envio.cabecalhos.begin());
    try {
        postar(cliente_, partes.url, Data, envio, resposta);
    } catch (...) {
        // Copied from the client before rethrowing, so a caller that catches the exception can
        // read the codes. With no HTTP status (0) the result code becomes 4.
        internalErrorCode_ = cliente_.codigoInterno();
        httpResultCode_ = cliente_.codigoHTTP() ? cliente_.codigoHTTP() : 4;
        internalErrorText_ = textoCurl(cliente_);
        throw;
    }
    internalErrorCode_ = cliente_.codigoInterno();
    httpResultCode_ = cliente_.codigoHTTP() ? cliente_.codigoHTTP() : 4;
    internalErrorText_.clear();
}

int THTTPReqResp::Requisicao::DefinirCertificadoCliente(const CertificadoCliente& certificado) {
    // A missing or empty certificate answers 87 and leaves the one set earlier untouched.
    if (!certificado || certificado->pkcs12.empty()) return 87;
    certificado_ = certificado;
    return 0;
}

int THTTPReqResp::Requisicao::DefinirUsuarioProxy(const std::string& usuario) {
    usuarioProxy_ = usuario;
    return 0;
}

int THTTPReqResp::Requisicao::DefinirSenhaProxy(const std::string& senha) {
    senhaProxy_ = senha;
    return 0;
}

void THTTPReqResp::Requisicao::AdicionarCabecalho(const std::string& cabecalho, bool substituir) {
    if (substituir) {
        // The colon is part of the compared name, so replacing "Host: x" removes "host: y" but not
        // "Hostname: z".
        const std::string nome = platform::lower(cabecalho.substr(0, cabecalho.find(':') + 1));
        cabecalhos_.erase(
            std::remove_if(cabecalhos_.begin(), cabecalhos_.end(),
                           [&](const std::string& h) { return platform::lower(h.substr(0, nome.size())) == nome; }),
            cabecalhos_.end());
    }
    cabecalhos_.push_back(cabecalho);
}

void THTTPReqResp::CheckContentType() const {
    // Parameters and case are ignored: "Text/HTML; charset=utf-8" is compared as "text/html" and
    // raises. An empty type passes.
    const std::string tipo = platform::lower(platform::trimControles(tipoRecebido_.substr(0, tipoRecebido_.find(';'))));
    if (tipo == "text/plain" || tipo == "text/html")
        throw EZorvHTTPReqResp("Conteúdo recebido com Content-Type inválido: " + tipoRecebido_ +
                               "\r\nO serviço não respondeu em SOAP");
}

void THTTPReqResp::Execute(const std::string& requisicao, std::string& resposta) {
    // Cleared first, so that after a failed post CheckContentType does not judge the type of an
    // older answer.
    tipoRecebido_.clear();
    textoInterno_.clear();
    const PartesURL partes = dividir(URL);
    Requisicao req;
    if (!partes.host.empty()) req.AdicionarCabecalho("Host: " + partes.host, false);
    req.AdicionarCabecalho("SOAPAction: \"" + SoapAction + "\"", false);
    req.AdicionarCabecalho("User-Agent: SOAP 1.2", false);
    // Runs after the URL and SOAPAction were taken, so changing those fields in the handler has no
    // effect on this post; proxy, timeouts, ArquivoCAs and the limit are read afterwards and do
    // take effect.
    if (OnBeforePost) OnBeforePost(*this, req);
    Envio envio;
    envio.cabecalhos = req.Cabecalhos();
    if (partes.seguro) envio.certificado = req.Certificado();
    if (!Proxy.empty()) {
        // "proxy:3128" gives host "proxy" and port "3128"; without a colon the whole text is the
        // host and the port stays empty.
        const auto doisPontos = Proxy.rfind(':');
        envio.proxyHost = Proxy.substr(0, doisPontos);
        if (doisPontos != std::string::npos) envio.proxyPorta = Proxy.substr(doisPontos + 1);
        // Credentials set on the request win over UserName and Password, each on its own.
        envio.proxyUsuario = req.UsuarioProxy().empty() ? UserName : req.UsuarioProxy();
        envio.proxySenha = req.SenhaProxy().empty() ? Password : req.SenhaProxy();
    }
    // The client takes one timeout, so the longest wins: 5000, 30000 and 60000 give 60000.
    envio.timeOut = std::max({ConnectTimeout, SendTimeout, ReceiveTimeout});
    envio.arquivoCAs = ArquivoCAs;
    envio.limite = LimiteResposta;
    try {
        postar(cliente_, partes.url, requisicao, envio, resposta);
    } catch (...) {
        textoInterno_ = textoCurl(cliente_);
        throw;
    }
    tipoRecebido_ = cliente_.tipoConteudo();
    // resposta is already filled when this raises, so the caller can still look at the refused
    // page.
    CheckContentType();
}

}  // namespace zorv::fiscal

/*
 * Sends each POST through a fresh libcurl handle and keeps the outcome for the getters.
 * Certificate, proxy, timeout and limit are stored settings that post reads when it runs, so they
 * must be set beforehand. The body arrives through receber, which enforces the size limit and
 * raises a flag that post turns into its own error. The object holds a single last answer, so
 * simultaneous posts on it would mix their results.
 */
#include "fiscal/services/clientehttps.h"

#include <curl/curl.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <mutex>

#include "fiscal/services/assinaturaxml.h"
#include "fiscal/services/donos.h"

namespace zorv::fiscal::detail {

namespace {

// Passed to receber through CURLOPT_WRITEDATA; corpo must stay valid for the whole transfer. The
// flag tells a stop at the limit from other write errors.
struct Recepcao {
    std::string* corpo;
    std::size_t limite;
    bool excedeu = false;
};

// Stops the transfer (a short count) once the body would pass the limit.
std::size_t receber(char* dados, std::size_t tamanho, std::size_t n, void* destino) {
    auto* r = static_cast<Recepcao*>(destino);
    const std::size_t bytes = tamanho * n;
    // The right side is the room left, and min keeps the unsigned subtraction from wrapping. With
    // limit 100 and 90 bytes stored, a block of 20 exceeds the room of 10 and is refused whole.
    if (bytes > r->limite - std::min(r->limite, r->corpo->size())) {
        r->excedeu = true;
        return 0;
    }
    r->corpo->append(dados, bytes);
    return bytes;
}

// call_once makes simultaneous first posts wait until the global setup is complete.
void iniciarCurl() {
    static std::once_flag uma;
    std::call_once(uma, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Host name of the URL, without a port.
std::string hostDaURL(const std::string& url) {
    CurlUrlPtr u(curl_url());
    if (!u || curl_url_set(u.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK) return {};
    char* host = nullptr;
    if (curl_url_get(u.get(), CURLUPART_HOST, &host, 0) != CURLUE_OK) return {};
    // libcurl allocates the host text, so it needs an owner that frees it after the copy.
    const CurlTextoPtr dono(host);
    return host ? std::string(host) : std::string();
}

}  // namespace

// Only stores the values; a wrong password shows up as a failed post.
void ClienteHTTPS::definirCertificado(const std::string& pkcs12, const std::string& senha) {
    pkcs12_ = pkcs12;
    senha_ = senha;
}

void ClienteHTTPS::limparCertificado() {
    pkcs12_.clear();
    senha_.clear();
}

void ClienteHTTPS::definirProxy(const std::string& host, const std::string& porta, const std::string& usuario,
                                const std::string& senha) {
    proxyHost_ = host;
    proxyPorta_ = porta;
    proxyUsuario_ = usuario;
    proxySenha_ = senha;
}

// True means the transfer completed, whatever the HTTP status: a 500 answer also returns true, so
// callers have to look at codigoHTTP as well.
bool ClienteHTTPS::post(const std::string& url, const std::string& corpo, const std::vector<std::string>& cabecalhos) {
    iniciarCurl();
    CarregarProvedoresOpenSSL();
    // Clears the previous outcome so that a failure cannot show an older answer through the
    // getters.
    resposta_.clear();
    tipoConteudo_.clear();
    codigoHTTP_ = 0;
    codigoInterno_ = 0;
    textoErro_.clear();
    CurlPtr curl(curl_easy_init());
    if (!curl) {
        codigoInterno_ = CURLE_FAILED_INIT;
        textoErro_ = "curl_easy_init";
        return false;
    }
    CURL* c = curl.get();
    char erro[CURL_ERROR_SIZE] = {};
    curl_slist* lista = nullptr;
    for (const auto& h : cabecalhos) lista = curl_slist_append(lista, h.c_str());
    // The caller's Host header (one naming a port) stands; else the host alone.
    const bool temHost = std::any_of(cabecalhos.begin(), cabecalhos.end(), [](const std::string& h) {
        return h.size() >= 5 && (h[0] == 'H' || h[0] == 'h') && h.compare(1, 4, "ost:") == 0;
    });
    const std::string host = temHost ? std::string() : hostDaURL(url);
    if (!host.empty()) lista = curl_slist_append(lista, ("Host: " + host).c_str());
    // A header with no value removes the one libcurl would add, so larger bodies are sent without
    // waiting for a "100 Continue".
    lista = curl_slist_append(lista, "Expect:");
    CurlSlistPtr donoLista(lista);

    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, erro);
    curl_easy_setopt(c, CURLOPT_URL, url.c_str());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, protocolos_.c_str());
    curl_easy_setopt(c, CURLOPT_HTTP_VERSION, CURL_HTTP_VERSION_1_1);
    curl_easy_setopt(c, CURLOPT_POST, 1L);
    // libcurl keeps only the pointer, so corpo must live until the transfer ends; the explicit
    // size lets the body contain zero bytes.
    curl_easy_setopt(c, CURLOPT_POSTFIELDS, corpo.data());
    curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(corpo.size()));
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, lista);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, receber);
    Recepcao recepcao{&resposta_, limiteResposta_};
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &recepcao);
    // Refuses an answer whose declared length is already too large; receber also covers answers
    // that declare none.
    curl_easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limiteResposta_));
    // Keeps libcurl from using signals for timeouts, which matters in a program with several
    // threads.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    // This limit covers the whole transfer, connection included, so connecting slowly leaves less
    // time for the answer.
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, static_cast<long>(timeOut_));
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(timeOut_));
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!arquivoCAs_.empty()) curl_easy_setopt(c, CURLOPT_CAINFO, arquivoCAs_.c_str());
    if (!pkcs12_.empty()) {
        // CURL_BLOB_COPY makes libcurl take its own copy, so the local blob may go out of scope
        // before the transfer.
        curl_blob blob{const_cast<char*>(pkcs12_.data()), pkcs12_.size(), CURL_BLOB_COPY};
        curl_easy_setopt(c, CURLOPT_SSLCERT_BLOB, &blob);
        curl_easy_setopt(c, CURLOPT_SSLCERTTYPE, "P12");
        curl_easy_setopt(c, CURLOPT_KEYPASSWD, senha_.c_str());
    }
    if (!proxyHost_.empty()) {
        curl_easy_setopt(c, CURLOPT_PROXY, proxyHost_.c_str());
        if (!proxyPorta_.empty()) curl_easy_setopt(c, CURLOPT_PROXYPORT, std::strtol(proxyPorta_.c_str(), nullptr, 10));
        if (!proxyUsuario_.empty()) {
            curl_easy_setopt(c, CURLOPT_PROXYUSERNAME, proxyUsuario_.c_str());
            curl_easy_setopt(c, CURLOPT_PROXYPASSWORD, proxySenha_.c_str());
        }
    } else {
        // An empty string turns proxies off explicitly; leaving the option unset would let
        // environment variables choose one.
        curl_easy_setopt(c, CURLOPT_PROXY, "");
    }

    const CURLcode rc = curl_easy_perform(c);
    long http = 0;
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &http);
    codigoHTTP_ = static_cast<int>(http);
    char* tipo = nullptr;
    // The text belongs to the handle and is copied before the handle is released.
    if (curl_easy_getinfo(c, CURLINFO_CONTENT_TYPE, &tipo) == CURLE_OK && tipo) tipoConteudo_ = tipo;
    codigoInterno_ = static_cast<int>(rc);
    // A stop by receber reaches rc as a write error, so the flag is tested too and both cases
    // report the same code. The partial body is dropped, while the HTTP status and content type
    // remain.
    if (recepcao.excedeu || rc == CURLE_FILESIZE_EXCEEDED) {
        codigoInterno_ = CURLE_FILESIZE_EXCEEDED;
        textoErro_ = "resposta maior que o limite de " + std::to_string(limiteResposta_) + " bytes";
        resposta_.clear();
        return false;
    }
    // Prefers the detailed message in the buffer, falling back to the generic text when libcurl
    // left it empty.
    if (rc != CURLE_OK) textoErro_ = erro[0] ? erro : curl_easy_strerror(rc);
    return rc == CURLE_OK;
}

}  // namespace zorv::fiscal::detail

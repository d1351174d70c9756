#include "fiscal/services/clientehttps.h"

#include <curl/curl.h>

#include <cstdlib>
#include <memory>
#include <mutex>

#include "fiscal/services/assinaturaxml.h"

namespace zorv::fiscal::detail {

namespace {

struct CurlFree {
    void operator()(CURL* c) const noexcept { curl_easy_cleanup(c); }
};
struct SlistFree {
    void operator()(curl_slist* l) const noexcept { curl_slist_free_all(l); }
};
struct UrlFree {
    void operator()(CURLU* u) const noexcept { curl_url_cleanup(u); }
};

std::size_t receber(char* dados, std::size_t tamanho, std::size_t n, void* destino) {
    static_cast<std::string*>(destino)->append(dados, tamanho * n);
    return tamanho * n;
}

void iniciarCurl() {
    static std::once_flag uma;
    std::call_once(uma, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Host name of the URL, without a port.
std::string hostDaURL(const std::string& url) {
    std::unique_ptr<CURLU, UrlFree> u(curl_url());
    if (!u || curl_url_set(u.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK) return {};
    char* host = nullptr;
    if (curl_url_get(u.get(), CURLUPART_HOST, &host, 0) != CURLUE_OK) return {};
    std::string r = host;
    curl_free(host);
    return r;
}

}  // namespace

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

bool ClienteHTTPS::post(const std::string& url, const std::string& corpo, const std::vector<std::string>& cabecalhos) {
    iniciarCurl();
    CarregarProvedoresOpenSSL();
    resposta_.clear();
    codigoHTTP_ = 0;
    codigoInterno_ = 0;
    textoErro_.clear();
    std::unique_ptr<CURL, CurlFree> curl(curl_easy_init());
    if (!curl) {
        codigoInterno_ = CURLE_FAILED_INIT;
        textoErro_ = "curl_easy_init";
        return false;
    }
    CURL* c = curl.get();
    char erro[CURL_ERROR_SIZE] = {};
    curl_slist* lista = nullptr;
    for (const auto& h : cabecalhos) lista = curl_slist_append(lista, h.c_str());
    const std::string host = hostDaURL(url);
    if (!host.empty()) lista = curl_slist_append(lista, ("Host: " + host).c_str());
    lista = curl_slist_append(lista, "Expect:");
    std::unique_ptr<curl_slist, SlistFree> donoLista(lista);

    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, erro);
    curl_easy_setopt(c, CURLOPT_URL, url.c_str());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "https,http");
    curl_easy_setopt(c, CURLOPT_HTTP_VERSION, CURL_HTTP_VERSION_1_1);
    curl_easy_setopt(c, CURLOPT_POST, 1L);
    curl_easy_setopt(c, CURLOPT_POSTFIELDS, corpo.data());
    curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(corpo.size()));
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, lista);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, receber);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &resposta_);
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, static_cast<long>(timeOut_));
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(timeOut_));
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!arquivoCAs_.empty()) curl_easy_setopt(c, CURLOPT_CAINFO, arquivoCAs_.c_str());
    if (!pkcs12_.empty()) {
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
        curl_easy_setopt(c, CURLOPT_PROXY, "");
    }

    const CURLcode rc = curl_easy_perform(c);
    long http = 0;
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &http);
    codigoHTTP_ = static_cast<int>(http);
    codigoInterno_ = static_cast<int>(rc);
    if (rc != CURLE_OK) textoErro_ = erro[0] ? erro : curl_easy_strerror(rc);
    return rc == CURLE_OK;
}

}  // namespace zorv::fiscal::detail

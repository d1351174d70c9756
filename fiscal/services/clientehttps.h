#pragma once
#include <cstddef>
#include <string>
#include <vector>

namespace zorv::fiscal::detail {

// HTTPS POST over libcurl with an optional PKCS#12 client certificate; the server is always
// authenticated (against ArquivoCAs when set, else the system's store). Answers longer than the
// limit are cut off and reported as a failure.
class ClienteHTTPS {
public:
    // Above the largest answer of any service the program calls.
    static constexpr std::size_t LimiteRespostaPadrao = std::size_t{8} << 20;

    // Client certificate as PKCS#12 bytes and password; empty bytes send none.
    void definirCertificado(const std::string& pkcs12, const std::string& senha);
    void limparCertificado();
    bool temCertificado() const { return !pkcs12_.empty(); }
    void definirTimeOut(int milissegundos) { timeOut_ = milissegundos; }
    void definirProxy(const std::string& host, const std::string& porta, const std::string& usuario,
                      const std::string& senha);
    void definirArquivoCAs(const std::string& arquivo) { arquivoCAs_ = arquivo; }
    // Schemes the post may use, in libcurl's list form ("https", "https,http"); default "https".
    void definirProtocolos(const std::string& protocolos) { protocolos_ = protocolos; }
    // Largest answer body read, in bytes (0: the default).
    void definirLimiteResposta(std::size_t bytes) { limiteResposta_ = bytes ? bytes : LimiteRespostaPadrao; }
    std::size_t limiteResposta() const { return limiteResposta_; }

    // Posts the body with the headers ("Name: value"; a Host header of the caller replaces the
    // host alone); returns false on a transport failure.
    bool post(const std::string& url, const std::string& corpo, const std::vector<std::string>& cabecalhos);
    // Body of the last answer.
    const std::string& resposta() const { return resposta_; }
    // Content-Type of the last answer ("" when none came).
    const std::string& tipoConteudo() const { return tipoConteudo_; }
    // HTTP status of the last answer (0 when none came).
    int codigoHTTP() const { return codigoHTTP_; }
    // libcurl's code of the last transfer (0 on success) and its text; an answer over the limit
    // gives CURLE_FILESIZE_EXCEEDED (63).
    int codigoInterno() const { return codigoInterno_; }
    const std::string& textoErro() const { return textoErro_; }

private:
    std::string pkcs12_, senha_;
    int timeOut_ = 5000;
    std::string proxyHost_, proxyPorta_, proxyUsuario_, proxySenha_;
    std::string arquivoCAs_;
    std::string protocolos_ = "https";
    std::size_t limiteResposta_ = LimiteRespostaPadrao;
    std::string resposta_, tipoConteudo_;
    int codigoHTTP_ = 0;
    int codigoInterno_ = 0;
    std::string textoErro_;
};

}  // namespace zorv::fiscal::detail

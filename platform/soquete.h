#pragma once
// TCP client with time-outs on connect, send and read, and TLS (implicit or started later) over OpenSSL.
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "platform/fdio.h"

namespace zorv::platform {

// One TCP connection, optionally under TLS; move-only, closed on destruction. Messages name the
// peer by the phrase given at construction ("a impressora", "o servidor SMTP").
class SoqueteTcp {
public:
    explicit SoqueteTcp(std::string alvo = "o servidor");
    ~SoqueteTcp();
    SoqueteTcp(SoqueteTcp&&) noexcept;
    SoqueteTcp& operator=(SoqueteTcp&&) noexcept;

    // Connects to host and port within timeoutMs; throws a Portuguese error naming them.
    void connect(const std::string& host, const std::string& porta, int timeoutMs);
    // Closes the connection (sending the TLS close notice when under TLS); never throws.
    void close() noexcept;
    bool isOpen() const { return fd_.valid(); }
    // Negotiates TLS 1.2 or later on the open connection: the peer's certificate must chain to
    // one in arquivoCA and name nomeServidor (a host name or an IP address). Bytes read before
    // and not yet consumed are dropped. Throws on failure, naming the reason.
    void iniciarTls(const std::string& arquivoCA, const std::string& nomeServidor, int timeoutMs);
    bool tlsAtivo() const { return tls_ != nullptr; }
    // Sends every byte, each wait bounded by timeoutMs; throws on time-out or error.
    void sendAll(const char* dados, std::size_t n, int timeoutMs);
    void sendAll(std::string_view dados, int timeoutMs) { sendAll(dados.data(), dados.size(), timeoutMs); }
    // Reads up to and including the next line feed within timeoutMs; throws on time-out, on the
    // peer closing and on a line longer than limite.
    std::string lerLinha(int timeoutMs, std::size_t limite = 65536);
    // The descriptor, for the raw read routines of a plain connection.
    int fd() const { return fd_.get(); }
    // "host:port" of the last connection, for messages.
    const std::string& destino() const { return destino_; }

private:
    struct Tls;
    std::string alvo_;
    detail::FdHandle fd_;
    std::string destino_;
    std::unique_ptr<Tls> tls_;
    std::string lidos_;

    // Appends what arrives within the deadline to lidos_; throws on time-out or close.
    void receberMais(int timeoutMs);
};

}  // namespace zorv::platform

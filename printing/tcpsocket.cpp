/*
 * Connects to a printer over TCP and sends it whole buffers. The connect method resolves the host,
 * tries the addresses in order and keeps the first descriptor that connects; sendAll then writes
 * through it until nothing remains. The target text is stored before resolving, so errors from
 * either step can name it.
 */
#include "printing/tcpsocket.h"

#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <memory>

#include "platform/exception.h"

namespace zorv::printing {

namespace {

struct AddrInfoFree {
    void operator()(addrinfo* a) const noexcept { ::freeaddrinfo(a); }
};
using AddrInfoPtr = std::unique_ptr<addrinfo, AddrInfoFree>;

// One non-blocking connect attempt; returns 0 or the errno of the failure.
int tentarConectar(detail::FdHandle& fd, const addrinfo* a, int timeoutMs) {
    // The local handle owns the socket until success, so every early return closes it and leaves
    // the caller's descriptor untouched.
    detail::FdHandle s(::socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol));
    if (!s.valid()) return errno;
    if (::connect(s.get(), a->ai_addr, a->ai_addrlen) != 0) {
        if (errno != EINPROGRESS) return errno;
        if (!detail::esperarDescritor(s.get(), POLLOUT, timeoutMs)) return ETIMEDOUT;
        // Becoming writable only means the attempt has ended; SO_ERROR tells whether it succeeded.
        int erro = 0;
        socklen_t len = sizeof erro;
        if (::getsockopt(s.get(), SOL_SOCKET, SO_ERROR, &erro, &len) != 0) return errno;
        if (erro != 0) return erro;
    }
    fd = std::move(s);
    return 0;
}

}  // namespace

void TcpSocket::connect(const std::string& host, const std::string& porta, int timeoutMs) {
    close();
    destino_ = host + ":" + porta;
    addrinfo dica{};
    dica.ai_family = AF_UNSPEC;
    dica.ai_socktype = SOCK_STREAM;
    addrinfo* lista = nullptr;
    // AF_UNSPEC allows both IPv4 and IPv6 results. The timeout applies to each address, so three
    // unresponsive ones at 2000 ms can take six seconds, besides the lookup.
    int r = ::getaddrinfo(host.empty() ? "localhost" : host.c_str(), porta.c_str(), &dica, &lista);
    AddrInfoPtr dono(lista);
    if (r != 0) throw platform::Exception("Endereço da impressora não encontrado: " + destino_);
    // Each failure overwrites this value, so the exception reports the last address tried.
    int erro = ENOENT;
    for (const addrinfo* a = lista; a; a = a->ai_next) {
        erro = tentarConectar(fd_, a, timeoutMs);
        if (erro == 0) return;
    }
    throw platform::Exception("Não foi possível conectar à impressora em " + destino_ + " (" +
                              detail::descreverErro(erro) + ")");
}

void TcpSocket::sendAll(const char* dados, std::size_t n, int timeoutMs) {
    if (!isOpen()) throw platform::Exception("Conexão com a impressora fechada");
    std::size_t feito = 0;
    while (feito < n) {
        // Each pass gets the full timeout again, so a slow printer that keeps accepting data can
        // take longer overall; a pass that writes nothing throws, though earlier bytes may already
        // be sent.
        std::size_t k = detail::escreverAte(fd_.get(), dados + feito, n - feito, timeoutMs, true);
        if (k == 0) throw platform::Exception("Tempo esgotado ao enviar dados para a impressora em " + destino_);
        feito += k;
    }
}

}  // namespace zorv::printing

/*
 * Carries one TCP stream with time-outs, plain or under TLS. connect leaves a non-blocking
 * descriptor in fd_, iniciarTls can then lay a session over it, and sending and receiving choose
 * their path by whether tls_ is set. Received bytes gather in lidos_, from which lerLinha cuts
 * lines; what follows a line stays there for the next call. Waiting goes through helpers of the
 * detail namespace, and reads and TLS operations recompute the time left from a steady-clock
 * deadline. Failures and time-outs are thrown as Exception with the peer's phrase in the text.
 */
#include "platform/soquete.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <poll.h>
#include <pthread.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <ctime>

#include "platform/exception.h"

namespace zorv::platform {

namespace {

using Clock = std::chrono::steady_clock;

struct AddrInfoFree {
    void operator()(addrinfo* a) const noexcept { ::freeaddrinfo(a); }
};
using AddrInfoPtr = std::unique_ptr<addrinfo, AddrInfoFree>;
struct SslCtxFree {
    void operator()(SSL_CTX* c) const noexcept { SSL_CTX_free(c); }
};
struct SslFree {
    void operator()(SSL* s) const noexcept { SSL_free(s); }
};

// A deadline already past gives 0, not a negative number, which poll would take as waiting without
// end. Fractions are cut: 900 microseconds left also give 0.
int restanteMs(Clock::time_point prazo) {
    auto r = std::chrono::duration_cast<std::chrono::milliseconds>(prazo - Clock::now()).count();
    return r > 0 ? static_cast<int>(r) : 0;
}

// "a impressora" -> "à impressora" / "da impressora" / "pela impressora"; likewise "o servidor".
std::string contrair(const std::string& preposicao, const std::string& alvo) {
    // The article at the start of the phrase decides the gender. A phrase without one just follows
    // the preposition, and a preposition not handled below leaves the article uncontracted.
    const bool fem = alvo.rfind("a ", 0) == 0;
    const bool masc = alvo.rfind("o ", 0) == 0;
    if (!fem && !masc) return preposicao + " " + alvo;
    const std::string resto = alvo.substr(2);
    if (preposicao == "a") return (fem ? "à " : "ao ") + resto;
    if (preposicao == "de") return (fem ? "da " : "do ") + resto;
    if (preposicao == "por") return (fem ? "pela " : "pelo ") + resto;
    return preposicao + " " + alvo;
}

// One non-blocking connect attempt; returns 0 or the errno of the failure.
int tentarConectar(detail::FdHandle& fd, const addrinfo* a, int timeoutMs) {
    // The new descriptor stays in s until the attempt succeeds, so the caller's fd is untouched by
    // a failure.
    detail::FdHandle s(::socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol));
    if (!s.valid()) return errno;
    if (::connect(s.get(), a->ai_addr, a->ai_addrlen) != 0) {
        if (errno != EINPROGRESS) return errno;
        // The socket turns writable when the attempt ends, whether well or badly; SO_ERROR below
        // tells which.
        if (!detail::esperarDescritor(s.get(), POLLOUT, timeoutMs)) return ETIMEDOUT;
        int erro = 0;
        socklen_t len = sizeof erro;
        if (::getsockopt(s.get(), SOL_SOCKET, SO_ERROR, &erro, &len) != 0) return errno;
        if (erro != 0) return erro;
    }
    fd = std::move(s);
    return 0;
}

// The texts waiting in OpenSSL's error queue, emptied; empty when there are none.
std::string errosOpenSSL() {
    std::string r;
    while (unsigned long e = ERR_get_error()) {
        char buf[256];
        ERR_error_string_n(e, buf, sizeof buf);
        if (!r.empty()) r += "; ";
        r += buf;
    }
    return r;
}

// Holds SIGPIPE blocked on this thread while OpenSSL writes to a peer that may have gone,
// and swallows the signal such a write raised.
class SemSigpipe {
public:
    SemSigpipe() {
        sigemptyset(&conjunto_);
        sigaddset(&conjunto_, SIGPIPE);
        sigset_t pendentes;
        sigpending(&pendentes);
        // Remembers a SIGPIPE that was already pending, so that the destructor does not swallow
        // one this object did not cause.
        jaPendente_ = sigismember(&pendentes, SIGPIPE) == 1;
        pthread_sigmask(SIG_BLOCK, &conjunto_, &antes_);
    }
    ~SemSigpipe() {
        if (!jaPendente_) {
            sigset_t pendentes;
            sigpending(&pendentes);
            if (sigismember(&pendentes, SIGPIPE) == 1) {
                timespec zero{0, 0};
                // The zero time-out takes the pending signal without waiting. This must precede
                // restoring the mask, or unblocking would deliver the signal, whose default action
                // ends the process.
                sigtimedwait(&conjunto_, nullptr, &zero);
            }
        }
        pthread_sigmask(SIG_SETMASK, &antes_, nullptr);
    }
    SemSigpipe(const SemSigpipe&) = delete;
    SemSigpipe& operator=(const SemSigpipe&) = delete;

private:
    sigset_t conjunto_{};
    sigset_t antes_{};
    bool jaPendente_ = false;
};

}  // namespace

struct SoqueteTcp::Tls {
    std::unique_ptr<SSL_CTX, SslCtxFree> ctx;
    std::unique_ptr<SSL, SslFree> ssl;

    // Runs one TLS operation until it completes, waiting on the socket as OpenSSL asks; returns
    // its positive result, 0 when the peer closed the session, -1 on time-out; throws on error.
    template <class Operacao>
    int executar(int fd, Clock::time_point prazo, Operacao op, const std::string& contexto) {
        for (;;) {
            // SSL_get_error looks at this thread's error queue, and errno is read for system
            // failures; a leftover in either would make this result look like another error.
            ERR_clear_error();
            errno = 0;
            int r = op(ssl.get());
            if (r > 0) return r;
            // The event to wait for comes from OpenSSL and not from the kind of operation, since a
            // TLS read may need to write and a write may need to read.
            int e = SSL_get_error(ssl.get(), r);
            short evento = 0;
            if (e == SSL_ERROR_WANT_READ)
                evento = POLLIN;
            else if (e == SSL_ERROR_WANT_WRITE)
                evento = POLLOUT;
            else if (e == SSL_ERROR_ZERO_RETURN || (e == SSL_ERROR_SYSCALL && ERR_peek_error() == 0 && errno == 0))
                return 0;
            else {
                std::string detalhe = errosOpenSSL();
                // The detail comes from the OpenSSL queue if it has any, else from errno, else it
                // is the bare error code.
                if (detalhe.empty() && e == SSL_ERROR_SYSCALL) detalhe = detail::descreverErro(errno);
                if (detalhe.empty()) detalhe = "erro " + std::to_string(e);
                throw Exception(contexto + " (" + detalhe + ")");
            }
            // After the wait the same operation is repeated. One deadline covers all rounds: of
            // 5000 ms, a first wait of 3000 leaves 2000.
            if (!detail::esperarDescritor(fd, evento, restanteMs(prazo))) return -1;
        }
    }
};

SoqueteTcp::SoqueteTcp(std::string alvo) : alvo_(std::move(alvo)) {}
SoqueteTcp::~SoqueteTcp() { close(); }
// The moves and the destructor are defined here because destroying unique_ptr<Tls> needs the
// complete type.
SoqueteTcp::SoqueteTcp(SoqueteTcp&&) noexcept = default;
SoqueteTcp& SoqueteTcp::operator=(SoqueteTcp&&) noexcept = default;

void SoqueteTcp::connect(const std::string& host, const std::string& porta, int timeoutMs) {
    // Reusing the object drops the earlier connection along with its TLS session and unread bytes.
    close();
    destino_ = host + ":" + porta;
    addrinfo dica{};
    dica.ai_family = AF_UNSPEC;
    dica.ai_socktype = SOCK_STREAM;
    addrinfo* lista = nullptr;
    // An empty host is looked up as localhost, yet destino_ keeps what was given: port 9100 then
    // shows as ":9100".
    int r = ::getaddrinfo(host.empty() ? "localhost" : host.c_str(), porta.c_str(), &dica, &lista);
    AddrInfoPtr dono(lista);
    if (r != 0) throw Exception("Endereço " + contrair("de", alvo_) + " não encontrado: " + destino_);
    // Reported only if the resolver returns an empty list; otherwise erro holds the failure of the
    // last address tried.
    int erro = ENOENT;
    for (const addrinfo* a = lista; a; a = a->ai_next) {
        erro = tentarConectar(fd_, a, timeoutMs);
        if (erro == 0) return;
    }
    throw Exception("Não foi possível conectar " + contrair("a", alvo_) + " em " + destino_ + " (" +
                    detail::descreverErro(erro) + ")");
}

void SoqueteTcp::close() noexcept {
    // The close notice has to go out while the descriptor is still open, hence before the resets.
    // SSL_shutdown is called once, without waiting for the peer's own notice.
    if (tls_ && fd_.valid()) {
        SemSigpipe semSinal;
        SSL_shutdown(tls_->ssl.get());
        ERR_clear_error();
    }
    tls_.reset();
    lidos_.clear();
    fd_.reset();
}

void SoqueteTcp::iniciarTls(const std::string& arquivoCA, const std::string& nomeServidor, int timeoutMs) {
    if (!isOpen()) throw Exception("Conexão com " + alvo_ + " fechada");
    const std::string contexto = "Falha na negociação TLS com " + alvo_ + " em " + destino_;
    // The session is built aside and reaches tls_ only after the handshake, so a failure on the
    // way leaves tls_ unchanged and the descriptor open.
    auto t = std::make_unique<Tls>();
    ERR_clear_error();
    t->ctx.reset(SSL_CTX_new(TLS_client_method()));
    if (!t->ctx) throw Exception(contexto + " (" + errosOpenSSL() + ")");
    SSL_CTX_set_min_proto_version(t->ctx.get(), TLS1_2_VERSION);
    // A peer that drops the connection without a close notice is then reported as a normal end,
    // which executar returns as 0.
    SSL_CTX_set_options(t->ctx.get(), SSL_OP_IGNORE_UNEXPECTED_EOF);
    if (SSL_CTX_load_verify_locations(t->ctx.get(), arquivoCA.c_str(), nullptr) != 1)
        throw Exception("Não foi possível ler o arquivo de certificados confiáveis: " + arquivoCA + " (" +
                        errosOpenSSL() + ")");
    // A TLS client does not refuse a bad certificate by default; this makes the handshake fail on
    // one.
    SSL_CTX_set_verify(t->ctx.get(), SSL_VERIFY_PEER, nullptr);
    t->ssl.reset(SSL_new(t->ctx.get()));
    if (!t->ssl || SSL_set_fd(t->ssl.get(), fd_.get()) != 1) throw Exception(contexto + " (" + errosOpenSSL() + ")");
    // Partial writes let SSL_write return after part of the data, which sendAll adds up; the other
    // mode lets a retry pass a different buffer address.
    SSL_set_mode(t->ssl.get(), SSL_MODE_ENABLE_PARTIAL_WRITE | SSL_MODE_ACCEPT_MOVING_WRITE_BUFFER);
    unsigned char ip[16];
    const bool ehIP =
        inet_pton(AF_INET, nomeServidor.c_str(), ip) == 1 || inet_pton(AF_INET6, nomeServidor.c_str(), ip) == 1;
    // An address is matched against the certificate's IP entries and sent without server name
    // indication, which carries host names only.
    if (ehIP) {
        if (X509_VERIFY_PARAM_set1_ip_asc(SSL_get0_param(t->ssl.get()), nomeServidor.c_str()) != 1)
            throw Exception(contexto + " (endereço inválido: " + nomeServidor + ")");
    } else {
        // This name lets the server choose its certificate; it checks nothing, so the expected
        // host is set separately below.
        SSL_set_tlsext_host_name(t->ssl.get(), nomeServidor.c_str());
        if (SSL_set1_host(t->ssl.get(), nomeServidor.c_str()) != 1)
            throw Exception(contexto + " (nome inválido: " + nomeServidor + ")");
    }
    // Bytes that arrived in the clear must not be taken later for replies received under TLS.
    lidos_.clear();
    auto prazo = Clock::now() + std::chrono::milliseconds(timeoutMs);
    int r;
    try {
        SemSigpipe semSinal;
        r = t->executar(
            fd_.get(), prazo, [](SSL* s) { return SSL_connect(s); }, contexto);
    } catch (const Exception&) {
        // Tells a refused certificate from other handshake failures, which are rethrown as they
        // came.
        long v = SSL_get_verify_result(t->ssl.get());
        if (v != X509_V_OK)
            throw Exception(contexto + ": certificado do servidor recusado (" + X509_verify_cert_error_string(v) + ")");
        throw;
    }
    if (r == 0) throw Exception(contexto + " (conexão encerrada)");
    if (r < 0) throw Exception(contexto + " (tempo esgotado)");
    tls_ = std::move(t);
}

void SoqueteTcp::sendAll(const char* dados, std::size_t n, int timeoutMs) {
    if (!isOpen()) throw Exception("Conexão com " + alvo_ + " fechada");
    const std::string esgotado = "Tempo esgotado ao enviar dados para " + alvo_ + " em " + destino_;
    std::size_t feito = 0;
    if (tls_) {
        SemSigpipe semSinal;
        // Under TLS one deadline spans the whole buffer, while the plain path hands timeoutMs to
        // each write.
        auto prazo = Clock::now() + std::chrono::milliseconds(timeoutMs);
        while (feito < n) {
            // SSL_write takes an int length, so a turn offers at most 1048576 bytes. Offset and
            // length stay fixed while executar retries, as OpenSSL requires; feito moves only
            // after a success.
            const int parte = static_cast<int>(std::min<std::size_t>(n - feito, 1 << 20));
            int r = tls_->executar(
                fd_.get(), prazo, [&](SSL* s) { return SSL_write(s, dados + feito, parte); },
                "Erro ao enviar dados para " + alvo_ + " em " + destino_);
            if (r < 0) throw Exception(esgotado);
            if (r == 0) throw Exception("Conexão encerrada " + contrair("por", alvo_) + " em " + destino_);
            feito += static_cast<std::size_t>(r);
        }
        return;
    }
    while (feito < n) {
        std::size_t k = detail::escreverAte(fd_.get(), dados + feito, n - feito, timeoutMs, true);
        if (k == 0) throw Exception(esgotado);
        feito += k;
    }
}

// Returns only after adding at least one byte to lidos_, so each turn of lerLinha's loop makes
// progress.
void SoqueteTcp::receberMais(int timeoutMs) {
    if (!isOpen()) throw Exception("Conexão com " + alvo_ + " fechada");
    const std::string esgotado = "Tempo esgotado aguardando resposta " + contrair("de", alvo_) + " em " + destino_;
    const std::string encerrada = "Conexão encerrada " + contrair("por", alvo_) + " em " + destino_;
    char buf[4096];
    auto prazo = Clock::now() + std::chrono::milliseconds(timeoutMs);
    if (tls_) {
        // SSL_read is tried before any wait because OpenSSL may already hold decrypted bytes that
        // the socket would no longer announce.
        int r = tls_->executar(
            fd_.get(), prazo, [&](SSL* s) { return SSL_read(s, buf, sizeof buf); },
            "Erro ao ler dados " + contrair("de", alvo_) + " em " + destino_);
        if (r < 0) throw Exception(esgotado);
        if (r == 0) throw Exception(encerrada);
        lidos_.append(buf, static_cast<std::size_t>(r));
        return;
    }
    for (;;) {
        if (!detail::esperarDescritor(fd_.get(), POLLIN, restanteMs(prazo))) throw Exception(esgotado);
        ssize_t r = ::recv(fd_.get(), buf, sizeof buf, 0);
        if (r > 0) {
            lidos_.append(buf, static_cast<std::size_t>(r));
            return;
        }
        if (r == 0) throw Exception(encerrada);
        // These errors mean a wake-up without data or an interrupted call; the loop waits again
        // for the time that is left.
        if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)
            throw Exception("Erro ao ler dados " + contrair("de", alvo_) + " em " + destino_ + " (" +
                            detail::descreverErro(errno) + ")");
    }
}

std::string SoqueteTcp::lerLinha(int timeoutMs, std::size_t limite) {
    auto prazo = Clock::now() + std::chrono::milliseconds(timeoutMs);
    std::size_t inicio = 0;
    for (;;) {
        std::size_t p = lidos_.find('\n', inicio);
        if (p != std::string::npos) {
            // The line feed is kept, with any carriage return before it: "OK\r\nAB" returns
            // "OK\r\n" and leaves "AB" buffered.
            std::string linha = lidos_.substr(0, p + 1);
            lidos_.erase(0, p + 1);
            return linha;
        }
        // Stops a peer that sends no line feed from growing the buffer until the deadline.
        if (lidos_.size() > limite)
            throw Exception("Resposta longa demais " + contrair("de", alvo_) + " em " + destino_);
        // The bytes searched so far hold no line feed, so the next search starts after them: with
        // 10 buffered, at position 10.
        inicio = lidos_.size();
        receberMais(restanteMs(prazo));
    }
}

}  // namespace zorv::platform

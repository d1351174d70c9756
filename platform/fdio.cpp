/*
 * Does reads and writes on descriptors under a time limit. A timed read fixes one deadline at its
 * start, then alternates esperarDescritor and lerAgora until it has what it wants, so a slow
 * trickle of bytes cannot stretch the limit. No bytes are kept between calls: what a reader does
 * not take stays in the descriptor for the next one. Failed system calls in these loops become an
 * Exception whose text comes from descreverErro.
 */
#include "platform/fdio.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

#include "platform/exception.h"

namespace zorv::platform::detail {

namespace {

using Clock = std::chrono::steady_clock;

// Clamped at 0 because poll takes a negative timeout as "wait for ever"; past the deadline the
// wait becomes a plain check.
int restanteMs(Clock::time_point prazo) {
    auto r = std::chrono::duration_cast<std::chrono::milliseconds>(prazo - Clock::now()).count();
    return r > 0 ? static_cast<int>(r) : 0;
}

// Reads what is there without blocking; 0 when nothing; throws on error or end of stream.
std::size_t lerAgora(int fd, char* buf, std::size_t n, const std::string& porta) {
    ssize_t r = ::read(fd, buf, n);
    if (r > 0) return static_cast<std::size_t>(r);
    // A signal or a wake-up without data counts as nothing read, so the timed loops go round again
    // under the same deadline.
    if (r < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) return 0;
    if (r == 0) throw Exception("Conexão encerrada pela porta: " + porta);
    throw Exception("Erro ao ler dados da porta: " + porta + " (" + descreverErro(errno) + ")");
}

[[noreturn]] void tempoEsgotado(const std::string& porta) {
    throw Exception("Tempo esgotado aguardando resposta da porta: " + porta);
}

}  // namespace

// The held descriptor is closed before the new one is stored, so the same number must not be
// passed in.
void FdHandle::reset(int fd) noexcept {
    if (fd_ >= 0) ::close(fd_);
    fd_ = fd;
}

std::string descreverErro(int erro) {
    switch (erro) {
        case ECONNREFUSED:
            return "conexão recusada";
        case ETIMEDOUT:
            return "tempo esgotado";
        case EHOSTUNREACH:
        case ENETUNREACH:
            return "destino inalcançável";
        case ENOENT:
            return "não encontrado";
        case EACCES:
        case EPERM:
            return "acesso negado";
        case EBUSY:
            return "em uso";
        case EPIPE:
        case ECONNRESET:
            return "conexão encerrada";
        case EIO:
            return "erro de entrada e saída";
        case ENXIO:
        case ENODEV:
            return "dispositivo não disponível";
        default:
            return "erro " + std::to_string(erro) + ": " + std::strerror(erro);
    }
}

bool esperarDescritor(int fd, short eventos, int timeoutMs) {
    auto prazo = Clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        pollfd p{fd, eventos, 0};
        // A hang-up or error on fd also counts as ready; the read or write that follows reports
        // it.
        int r = ::poll(&p, 1, restanteMs(prazo));
        if (r > 0) return true;
        if (r == 0) return false;
        if (errno != EINTR) throw Exception("Erro ao aguardar a porta (" + descreverErro(errno) + ")");
    }
}

std::size_t escreverAte(int fd, const char* dados, std::size_t n, int timeoutMs, bool socket) {
    if (n == 0) return 0;
    if (!esperarDescritor(fd, POLLOUT, timeoutMs)) return 0;
    // One attempt, so the count may be below n and the caller sends the rest. MSG_NOSIGNAL makes a
    // closed peer come back as EPIPE instead of a SIGPIPE.
    ssize_t r = socket ? ::send(fd, dados, n, MSG_NOSIGNAL) : ::write(fd, dados, n);
    if (r >= 0) return static_cast<std::size_t>(r);
    if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) return 0;
    throw Exception("Erro ao enviar dados (" + descreverErro(errno) + ")");
}

std::string lerExato(int fd, std::size_t n, int timeoutMs, const std::string& porta) {
    std::string r;
    auto prazo = Clock::now() + std::chrono::milliseconds(timeoutMs);
    char buf[256];
    while (r.size() < n) {
        if (!esperarDescritor(fd, POLLIN, restanteMs(prazo))) tempoEsgotado(porta);
        // Capped at what is missing, so bytes of a following message stay unread: for n = 300 it
        // asks for 256, then 44 if all 256 came.
        std::size_t k = lerAgora(fd, buf, std::min(sizeof buf, n - r.size()), porta);
        r.append(buf, k);
    }
    return r;
}

std::string lerAteTerminador(int fd, const std::string& terminador, int timeoutMs, const std::string& porta) {
    std::string r;
    auto prazo = Clock::now() + std::chrono::milliseconds(timeoutMs);
    char c;
    // Goes byte by byte so that nothing after the terminator is consumed. An empty terminator
    // matches at once and gives an empty text.
    while (r.size() < terminador.size() ||
           r.compare(r.size() - terminador.size(), terminador.size(), terminador) != 0) {
        if (!esperarDescritor(fd, POLLIN, restanteMs(prazo))) tempoEsgotado(porta);
        if (lerAgora(fd, &c, 1, porta) == 1) r += c;
    }
    return r;
}

std::string lerDisponivel(int fd, int timeoutMs, const std::string& porta) {
    std::string r;
    auto prazo = Clock::now() + std::chrono::milliseconds(timeoutMs);
    char buf[256];
    while (r.empty()) {
        if (!esperarDescritor(fd, POLLIN, restanteMs(prazo))) tempoEsgotado(porta);
        r.append(buf, lerAgora(fd, buf, sizeof buf, porta));
    }
    // Drain the rest of the packet: stop after a short silence or at the deadline.
    for (;;) {
        int espera = std::min(20, restanteMs(prazo));
        if (espera <= 0 || !esperarDescritor(fd, POLLIN, espera)) break;
        std::size_t k = 0;
        try {
            k = lerAgora(fd, buf, sizeof buf, porta);
        } catch (const Exception&) {
            // The bytes already gathered are still returned instead of being lost with the error.
            break;
        }
        if (k == 0) break;
        r.append(buf, k);
    }
    return r;
}

void descartarEntrada(int fd) {
    char buf[256];
    for (;;) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 0) <= 0 || !(p.revents & POLLIN)) return;
        ssize_t r = ::read(fd, buf, sizeof buf);
        if (r <= 0) return;
    }
}

}  // namespace zorv::platform::detail

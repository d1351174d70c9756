/*
 * Plays the printer's end of a TCP connection for the tests and converts between bytes and
 * hexadecimal text. The constructor binds a loopback port before it starts the thread, so the port
 * number is ready as soon as the object is. The thread serves one client at a time, appends what
 * it reads to a buffer and counts closed connections. A mutex guards both, and a reader waits on
 * the condition variable until enough connections have closed.
 */
#include "tests/printing/periferico.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <stdexcept>

namespace zorv::printing::test {

std::string hex(const std::string& pares) {
    std::string r;
    for (std::size_t i = 0; i < pares.size();) {
        if (pares[i] == ' ') {
            ++i;
            continue;
        }
        // For "1B 40" a pair is read at 0, the blank at 2 is skipped and the next pair is read at
        // 3. A pair such as "GG" makes stoi throw std::invalid_argument.
        r += static_cast<char>(std::stoi(pares.substr(i, 2), nullptr, 16));
        i += 2;
    }
    return r;
}

std::string paraHex(const std::string& bytes) {
    std::string r;
    char b[4];
    for (unsigned char c : bytes) {
        std::snprintf(b, sizeof b, "%02X ", c);
        r += b;
    }
    if (!r.empty()) r.pop_back();
    return r;
}

namespace {

int abrirOuvinte(int& porta) {
    int s = ::socket(AF_INET, SOCK_STREAM, 0);
    int um = 1;
    ::setsockopt(s, SOL_SOCKET, SO_REUSEADDR, &um, sizeof um);
    // sin_port stays zero, so the system picks a free port and getsockname reads back which one.
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) throw std::runtime_error("bind");
    socklen_t len = sizeof a;
    ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &len);
    porta = ntohs(a.sin_port);
    return s;
}

}  // namespace

OuvinteTCP::OuvinteTCP(Responder responder) : responder_(std::move(responder)) {
    ouvinte_ = abrirOuvinte(porta_);
    ::listen(ouvinte_, 8);
    thread_ = std::thread([this] { executar(); });
}

OuvinteTCP::~OuvinteTCP() {
    // Both loops poll for 20 ms at a time and then look at this flag, so the thread ends without
    // the client having to act. The socket is closed after join because the thread uses it until
    // then.
    parar_ = true;
    thread_.join();
    ::close(ouvinte_);
}

std::string OuvinteTCP::nomePorta() const { return "TCP:127.0.0.1:" + std::to_string(porta_); }

void OuvinteTCP::executar() {
    while (!parar_) {
        pollfd p{ouvinte_, POLLIN, 0};
        if (::poll(&p, 1, 20) <= 0) continue;
        int c = ::accept(ouvinte_, nullptr, nullptr);
        if (c < 0) continue;
        ++aceitas_;
        char buf[4096];
        while (!parar_) {
            pollfd q{c, POLLIN, 0};
            if (::poll(&q, 1, 20) <= 0) continue;
            ssize_t n = ::read(c, buf, sizeof buf);
            if (n <= 0) break;
            std::string pedaco(buf, static_cast<std::size_t>(n));
            {
                std::lock_guard<std::mutex> l(mutex_);
                dados_ += pedaco;
            }
            if (responder_) {
                std::string resposta = responder_(pedaco);
                if (!resposta.empty()) (void)::write(c, resposta.data(), resposta.size());
            }
        }
        ::close(c);
        {
            std::lock_guard<std::mutex> l(mutex_);
            ++fechadas_;
        }
        cv_.notify_all();
    }
}

// Returns what has arrived even if the five seconds run out. With zero it does not wait, which
// suits a test that does not depend on a connection closing.
std::string OuvinteTCP::recebido(int conexoesFechadas) {
    std::unique_lock<std::mutex> l(mutex_);
    cv_.wait_for(l, std::chrono::seconds(5), [&] { return fechadas_ >= conexoesFechadas; });
    return dados_;
}

int portaSemOuvinte() {
    int porta = 0;
    int s = abrirOuvinte(porta);
    ::close(s);
    return porta;
}

}  // namespace zorv::printing::test

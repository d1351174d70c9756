/*
 * Checks the line-reading TCP socket against a real listener on the loopback address, run by a
 * thread of the test. The listener sends its text at once and holds the connection open for a set
 * time, which lets one test see complete lines, a timeout and the peer's close in that order. The
 * messages are compared in full where they are fixed, as they must name the peer.
 */
#include "platform/soquete.h"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <thread>

#include "platform/exception.h"
#include "tests/support/testsupport.h"

namespace zorv::platform {
namespace {

// A listener on 127.0.0.1 that accepts one connection, writes the text and closes after fecharAposMs.
class Ouvinte {
public:
    Ouvinte(std::string texto, int fecharAposMs) {
        fd_.reset(::socket(AF_INET, SOCK_STREAM, 0));
        // The zeroed port lets bind pick a free one; getsockname then reads it back into the same
        // structure, for porta().
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t n = sizeof a;
        if (::bind(fd_.get(), reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(fd_.get(), 1) != 0 ||
            ::getsockname(fd_.get(), reinterpret_cast<sockaddr*>(&a), &n) != 0)
            throw std::runtime_error("listen");
        porta_ = ntohs(a.sin_port);
        // The text is captured by copy because the thread outlives the constructor's parameters.
        t_ = std::thread([this, texto, fecharAposMs] {
            detail::FdHandle c(::accept(fd_.get(), nullptr, nullptr));
            if (!c.valid()) return;
            (void)!::write(c.get(), texto.data(), texto.size());
            std::this_thread::sleep_for(std::chrono::milliseconds(fecharAposMs));
        });
    }
    // The thread sits in accept until someone connects, so a test that never connects would hang
    // here.
    ~Ouvinte() { t_.join(); }
    std::string porta() const { return std::to_string(porta_); }

private:
    detail::FdHandle fd_;
    int porta_ = 0;
    std::thread t_;
};

TEST(SoqueteTcpTest, ReadsLinesThenTimesOutThenSeesThePeerClose) {
    Ouvinte o("220 pronto\r\n250-a\r\n250 b\r\nparcial", 300);
    SoqueteTcp s("o servidor SMTP");
    s.connect("127.0.0.1", o.porta(), 2000);
    EXPECT_EQ(s.lerLinha(2000), "220 pronto\r\n");
    EXPECT_EQ(s.lerLinha(2000), "250-a\r\n");
    EXPECT_EQ(s.lerLinha(2000), "250 b\r\n");
    const std::string destino = "127.0.0.1:" + o.porta();
    // "parcial" has no line end, so 50 ms pass without a full line while the peer holds on for 300
    // ms.
    EXPECT_EQ(test::MensagemDaExcecao([&] { s.lerLinha(50); }),
              "Tempo esgotado aguardando resposta do servidor SMTP em " + destino);
    // Now the wait outlasts the peer, so the close ends it; the unfinished line is not returned.
    EXPECT_EQ(test::MensagemDaExcecao([&] { s.lerLinha(3000); }), "Conexão encerrada pelo servidor SMTP em " + destino);
}

TEST(SoqueteTcpTest, RefusedConnectionAndTlsOnAClosedSocketNameThePeer) {
    std::string porta;
    {
        // A port that was just in use and whose listener is gone at the end of the block refuses
        // the next connection.
        Ouvinte o("", 0);
        porta = o.porta();
        SoqueteTcp s;
        s.connect("127.0.0.1", porta, 2000);
    }
    SoqueteTcp impressora("a impressora");
    // The search from position 0 tests the prefix only, as the reason in parentheses comes after
    // it. The peer's article merges with the preposition: "a impressora" gives "à impressora".
    EXPECT_EQ(test::MensagemDaExcecao([&] {
                  impressora.connect("127.0.0.1", porta, 2000);
              }).rfind("Não foi possível conectar à impressora em 127.0.0.1:" + porta + " (", 0),
              0u);
    // The failed connection left no open socket, and that is reported before the missing CA file.
    EXPECT_EQ(test::MensagemDaExcecao([&] { impressora.iniciarTls("/nao/existe.pem", "127.0.0.1", 100); }),
              "Conexão com a impressora fechada");
}

}  // namespace
}  // namespace zorv::platform

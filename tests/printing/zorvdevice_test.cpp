/*
 * Drives TZorvDevice against real endpoints: temporary files, a loopback TCP listener, a
 * pseudo-terminal, a FIFO and in-memory hooks, so the bytes that reach the far side can be
 * compared with those sent. Each test builds its own devices and shares no state with the others.
 * The port name has to be set before Ativar, and Ativar has to succeed before EnviaString or
 * LeString moves data. Where an error message matters, the call is followed by FAIL(), so a call
 * that wrongly succeeds is reported too.
 */
#include "printing/zorvdevice.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <pty.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>

#include "platform/exception.h"
#include "tests/printing/periferico.h"
#include "tests/support/testsupport.h"

namespace zorv::printing {
namespace {

using test::hex;

TEST(ZorvDeviceTest, TellsPortKindByName) {
    struct Caso {
        std::string nome, guardado;
        TipoPorta tipo;
    } casos[] = {
        {"com3", "COM3", TipoPorta::Serial},
        {"\\\\.\\ttyUSB0", "\\\\.\\ttyUSB0", TipoPorta::Serial},
        {"/dev/ttyUSB0", "/dev/ttyUSB0", TipoPorta::Serial},
        {"tcp:192.168.0.5", "tcp:192.168.0.5", TipoPorta::Tcp},
        {"TCP:impressora:9101", "TCP:impressora:9101", TipoPorta::Tcp},
        {"saida.txt", "saida.txt", TipoPorta::Texto},
        {"lpt1", "LPT1", TipoPorta::Arquivo},
        {"usb", "usb", TipoPorta::Hook},
        {"DLL:minha", "DLL:minha", TipoPorta::Hook},
        {"SB", "SB", TipoPorta::Hook},
        {"\\\\servidor\\impressora", "\\\\servidor\\impressora", TipoPorta::Arquivo},
    };
    for (const Caso& c : casos) {
        TZorvDevice d;
        d.SetPorta(c.nome);
        EXPECT_EQ(d.Porta(), c.guardado) << c.nome;
        EXPECT_EQ(d.Tipo(), c.tipo) << c.nome;
    }
}

// A missing or empty port part becomes 9100, and port text longer than five characters is cut:
// 123456 gives 12345. The prefix is accepted in either case and is not part of the host.
TEST(ZorvDeviceTest, SplitsTcpHostAndPort) {
    struct Caso {
        std::string nome, host, porta;
    } casos[] = {
        {"TCP:10.0.0.1", "10.0.0.1", "9100"},      {"TCP:10.0.0.1:", "10.0.0.1", "9100"},
        {"TCP:10.0.0.1:9101", "10.0.0.1", "9101"}, {"TCP:10.0.0.1:123456", "10.0.0.1", "12345"},
        {"tcp:impressora", "impressora", "9100"},
    };
    for (const Caso& c : casos) {
        std::string host, porta;
        TZorvDevice::PartesTCP(c.nome, host, porta);
        EXPECT_EQ(host, c.host) << c.nome;
        EXPECT_EQ(porta, c.porta) << c.nome;
    }
}

TEST(ZorvDeviceTest, MapsSerialNamesToDevicePaths) {
    EXPECT_EQ(TZorvDevice::CaminhoSerial("COM1"), "/dev/ttyS0");
    EXPECT_EQ(TZorvDevice::CaminhoSerial("COM3"), "/dev/ttyS2");
    EXPECT_EQ(TZorvDevice::CaminhoSerial("\\\\.\\pts/4"), "/dev/pts/4");
    // The Windows device spelling of a COM port maps like the short one; a number too long is no crash.
    EXPECT_EQ(TZorvDevice::CaminhoSerial("\\\\.\\COM10"), "/dev/ttyS9");
    EXPECT_EQ(TZorvDevice::CaminhoSerial("\\\\.\\com2"), "/dev/ttyS1");
    // Eleven digits do not fit a 32-bit int, so the name is kept whole under /dev/ instead of
    // being turned into a ttyS number.
    EXPECT_EQ(TZorvDevice::CaminhoSerial("COM99999999999"), "/dev/COM99999999999");
}

// The range check comes before the store, so a refused value leaves the former one in place. 49
// and 4000001 lie just outside the limits of 50 and 4000000.
TEST(ZorvDeviceTest, RejectsOutOfRangeSettingsKeepingOldValue) {
    TZorvDevice d;
    d.SetBaud(19200);
    try {
        d.SetBaud(49);
        FAIL();
    } catch (const platform::Exception& e) {
        EXPECT_EQ(std::string(e.what()),
                  "Valor deve estar na faixa de 50 a 4000000.\nNormalmente os equipamentos Seriais utilizam: 9600");
    }
    EXPECT_EQ(d.Baud(), 19200);
    EXPECT_THROW(d.SetBaud(4000001), platform::Exception);
    try {
        d.SetData(9);
        FAIL();
    } catch (const platform::Exception& e) {
        EXPECT_EQ(std::string(e.what()),
                  "Valor deve estar na faixa de 5 a 8.\nNormalmente os equipamentos Seriais utilizam: 7 ou 8");
    }
    // Nothing was stored by the refused call, so this is still the default of a new device.
    EXPECT_EQ(d.Data(), 8);
}

// SoftFlow and HardFlow are two views of the single handshake value, so turning one on turns the
// other off. Setting a flag to false clears the handshake only when that flag is the one in force.
TEST(ZorvDeviceTest, CouplesHandShakeAndFlowFlags) {
    TZorvDevice d;
    d.SetSoftFlow(true);
    EXPECT_EQ(d.HandShake(), TZorvHandShake::hsXON_XOFF);
    d.SetHardFlow(false);  // not the current handshake: unchanged
    EXPECT_EQ(d.HandShake(), TZorvHandShake::hsXON_XOFF);
    d.SetHardFlow(true);
    EXPECT_EQ(d.HandShake(), TZorvHandShake::hsRTS_CTS);
    EXPECT_FALSE(d.SoftFlow());
    EXPECT_TRUE(d.HardFlow());
    d.SetHardFlow(false);
    EXPECT_EQ(d.HandShake(), TZorvHandShake::hsNenhum);
}

// With true, only settings that differ from their defaults are listed, hence the empty text for a
// new device. With false, the defaults are written out as well.
TEST(ZorvDeviceTest, DescribesSettings) {
    TZorvDevice d;
    EXPECT_EQ(d.DeviceToString(true), "");
    EXPECT_EQ(d.DeviceToString(false),
              "BAUD=9600 DATA=8 PARITY=N STOP=1 HANDSHAKE= MAXBANDWIDTH=0 SENDBYTESCOUNT=0 SENDBYTESINTERVAL=0");
    d.SetBaud(115200);
    d.SetStop(TZorvSerialStop::s1eMeio);
    d.SetHandShake(TZorvHandShake::hsRTS_CTS);
    d.SetSendBytesCount(10);
    // DATA and PARITY are absent because they were not changed. One and a half stop bits are
    // written with a decimal comma, and HARDFLOW is a bare word that follows from the handshake.
    EXPECT_EQ(d.DeviceToString(true), "BAUD=115200 STOP=1,5 HANDSHAKE=RTS/CTS HARDFLOW SENDBYTESCOUNT=10");
}

// An empty port is accepted until Ativar, which refuses it. While active, SetPorta must compare
// names before it objects, since setting the same name again is allowed.
TEST(ZorvDeviceTest, RefusesEmptyPortAndPortChangeWhileActive) {
    zorv::test::TempDir dir;
    TZorvDevice d;
    try {
        d.Ativar();
        FAIL();
    } catch (const platform::Exception& e) {
        EXPECT_EQ(std::string(e.what()), "Porta não definida");
    }
    d.SetPorta((dir / "a.txt").string());
    d.Ativar();
    d.SetPorta((dir / "a.txt").string());  // same name: nothing
    try {
        d.SetPorta((dir / "b.txt").string());
        FAIL();
    } catch (const platform::Exception& e) {
        EXPECT_EQ(std::string(e.what()), "Não é possível mudar a Porta com o Dispositivo Ativo");
    }
}

// Opening a text port discards what the file held, and later sends add to the end. The extension
// counts in upper case too.
TEST(ZorvDeviceTest, TextFilePortIsEmptiedOnOpenThenAppended) {
    zorv::test::TempDir dir;
    auto arq = dir / "cupom.TXT";
    zorv::test::WriteFile(arq, "antigo");
    TZorvDevice d;
    d.SetPorta(arq.string());
    d.Ativar();
    EXPECT_EQ(zorv::test::ReadFile(arq), "");
    d.EnviaString("um ");
    // Three bytes do not fit in a piece of 2, so this checks that splitting neither loses nor
    // reorders bytes, control bytes included.
    d.SetSendBytesCount(2);
    d.EnviaString(hex("1B 40 0A"));
    EXPECT_EQ(zorv::test::ReadFile(arq), "um " + hex("1B 40 0A"));
}

// A descriptor held since Ativar would go on writing to the deleted file, and nothing would be
// found under the path. The second send must append to the recreated file, not empty it again.
TEST(ZorvDeviceTest, TextFilePortRemovedWhileActiveIsMadeAgain) {
    zorv::test::TempDir dir;
    auto arq = dir / "cupom.TXT";
    TZorvDevice d;
    d.SetPorta(arq.string());
    d.Ativar();
    std::filesystem::remove(arq);
    d.EnviaString("novo");
    d.EnviaString(" fim");
    EXPECT_EQ(zorv::test::ReadFile(arq), "novo fim");
}

// Without the .txt extension the port is of the plain file kind, where each send replaces the
// contents instead of adding to them.
TEST(ZorvDeviceTest, PlainFilePortHoldsOnlyLastSend) {
    zorv::test::TempDir dir;
    TZorvDevice d;
    d.SetPorta((dir / "saida.prn").string());
    d.Ativar();
    d.EnviaString("primeiro");
    d.EnviaString("segundo");
    EXPECT_EQ(zorv::test::ReadFile(dir / "saida.prn"), "segundo");
}

// The folder is missing, so the error has to come from Ativar, before any data is sent, and the
// device must not be left marked active.
TEST(ZorvDeviceTest, UnwritableFilePortFailsOnOpen) {
    TZorvDevice d;
    d.SetPorta("/pasta/que/nao/existe/cupom.txt");
    EXPECT_THROW(d.Ativar(), platform::Exception);
    EXPECT_FALSE(d.Ativo());
}

// A hook port can be activated with no routine attached; the lack shows only at the first send.
// The device stays usable after that error, and a routine attached while active is picked up by
// the next send.
TEST(ZorvDeviceTest, HookPortWithoutSendRoutineFails) {
    TZorvDevice d;
    d.SetPorta("USB");
    d.Ativar();
    try {
        d.EnviaString("texto");
        FAIL();
    } catch (const platform::Exception& e) {
        EXPECT_NE(std::string(e.what()).find("HookEnviaString"), std::string::npos);
    }
    std::string enviado;
    d.HookEnviaString = [&](const std::string& s) { enviado += s; };
    d.EnviaString("texto");
    EXPECT_EQ(enviado, "texto");
}

TEST(ZorvDeviceTest, HookPortReadsUntilEnoughBytes) {
    TZorvDevice d;
    d.SetPorta("DLL");
    int chamadas = 0;
    // Each call overwrites r with a single character, 'a', 'b', then 'c', so LeString must gather
    // the pieces itself. It stops calling once it has the 3 bytes asked for.
    d.HookLeString = [&](int, int, std::string& r) { r = std::string(1, static_cast<char>('a' + chamadas++)); };
    d.Ativar();
    EXPECT_EQ(d.LeString(1000, 3), "abc");
}

// The listener answers only when the data it is given ends in 10 04 01, and its answer is longer
// than the first read asks for.
TEST(ZorvDeviceTest, SendsAndReadsOverTcp) {
    test::OuvinteTCP ouvinte([](const std::string& p) {
        return p.size() >= 3 && p.substr(p.size() - 3) == hex("10 04 01") ? hex("12") + "FIM\r" : "";
    });
    TZorvDevice d;
    d.SetPorta(ouvinte.nomePorta());
    // The ten digits exceed this count, so they have to leave in pieces of at most 4, such as 4, 4
    // and 2, and still arrive joined.
    d.SetSendBytesCount(4);
    d.Ativar();
    d.EnviaString("0123456789");
    d.EnviaString(hex("10 04 01"));
    EXPECT_EQ(d.LeString(1000, 1), hex("12"));
    // The first read took one byte, so the rest of the same answer must still be there. A count of
    // 0 with a terminator reads up to the terminator and returns it as well.
    EXPECT_EQ(d.LeString(1000, 0, "\r"), "FIM\r");
    d.Desativar();
    EXPECT_EQ(ouvinte.recebido(), "0123456789" + hex("10 04 01"));
}

// This listener has no reply routine, so the read can end only by time-out.
TEST(ZorvDeviceTest, TcpReadTimesOutWithPortugueseError) {
    test::OuvinteTCP ouvinte;
    TZorvDevice d;
    d.SetPorta(ouvinte.nomePorta());
    d.Ativar();
    auto inicio = std::chrono::steady_clock::now();
    try {
        d.LeString(200, 1);
        FAIL();
    } catch (const platform::Exception& e) {
        EXPECT_EQ(std::string(e.what()), "Tempo esgotado aguardando resposta da porta: " + ouvinte.nomePorta());
    }
    // The 200 is in milliseconds: taken as seconds, or replaced by the default TimeOut of 3
    // seconds, it would break this limit.
    EXPECT_LT(std::chrono::steady_clock::now() - inicio, std::chrono::seconds(2));
}

// Nobody listens on the chosen port, so loopback refuses at once. The host and the reason are
// looked for separately because the varying port number stands between them.
TEST(ZorvDeviceTest, TcpConnectionRefusedIsClearError) {
    TZorvDevice d;
    d.SetPorta("TCP:127.0.0.1:" + std::to_string(test::portaSemOuvinte()));
    try {
        d.Ativar();
        FAIL();
    } catch (const platform::Exception& e) {
        EXPECT_NE(std::string(e.what()).find("Não foi possível conectar à impressora em 127.0.0.1:"), std::string::npos)
            << e.what();
        EXPECT_NE(std::string(e.what()).find("conexão recusada"), std::string::npos) << e.what();
    }
    EXPECT_FALSE(d.Ativo());
}

TEST(ZorvDeviceTest, MissingSerialPortIsClearError) {
    TZorvDevice d;
    d.SetPorta("\\\\.\\ttyNaoExiste9");
    try {
        d.Ativar();
        FAIL();
    } catch (const platform::Exception& e) {
        // The message shows the mapped device path, not the name given to SetPorta.
        EXPECT_EQ(std::string(e.what()), "Não foi possível abrir a porta serial: /dev/ttyNaoExiste9 (não encontrado)");
    }
    EXPECT_FALSE(d.Ativo());
}

// Reads from the pseudo-terminal master what arrived within the time-out.
std::string lerMestre(int mestre, std::size_t esperado) {
    std::string r;
    char buf[256];
    // Bytes may arrive in several pieces, so reading goes on until the expected count is reached.
    // The 2000 ms apply to each wait, not to the whole; after a silent wait the partial text is
    // returned and the caller's comparison shows what is missing.
    while (r.size() < esperado) {
        pollfd p{mestre, POLLIN, 0};
        if (::poll(&p, 1, 2000) <= 0) break;
        ssize_t n = ::read(mestre, buf, sizeof buf);
        if (n <= 0) break;
        r.append(buf, static_cast<std::size_t>(n));
    }
    return r;
}

// The device opens the slave end by name as if it were a serial line, and the test plays the
// printer on the master end.
TEST(ZorvDeviceTest, SendsAndReadsOverSerialPseudoTerminal) {
    int mestre = -1, escravo = -1;
    char nome[256];
    ASSERT_EQ(::openpty(&mestre, &escravo, nome, nullptr, nullptr), 0);
    std::string caminho = nome;
    ASSERT_EQ(caminho.rfind("/dev/", 0), 0u);
    TZorvDevice d;
    // Dropping the five characters of "/dev/" turns /dev/pts/4 into \\.\pts/4, which the device
    // maps back to the same path.
    d.SetPorta("\\\\.\\" + caminho.substr(5));
    d.SetBaud(115200);
    d.SetHandShake(TZorvHandShake::hsRTS_CTS);  // a pty has no modem lines: tolerated
    d.SetSendBytesCount(3);
    // The test's own slave descriptor is closed only after this, because with no slave open at
    // all, reads on the master would fail.
    d.Ativar();
    ::close(escravo);
    // CR, LF, NUL and FF are bytes that a terminal in its usual mode could alter or act on, so
    // equality shows the line is raw. The 15 bytes make five pieces of 3.
    std::string recibo = hex("1B 40") + "Caf\xC3\xA9 " + hex("0D 0A 00 FF 1D 56 00");
    d.EnviaString(recibo);
    EXPECT_EQ(test::paraHex(lerMestre(mestre, recibo.size())), test::paraHex(recibo));
    ASSERT_EQ(::write(mestre, "OK\r", 3), 3);
    EXPECT_EQ(d.LeString(1000, 0, "\r"), "OK\r");
    d.Desativar();
    ::close(mestre);
}

// The master stays open but unread, so the 1 MiB fills the line's buffer and writing stalls
// instead of failing at once. TimeOut is in seconds and must bound the whole send.
TEST(ZorvDeviceTest, StalledSerialPrinterFailsWithinTimeOut) {
    int mestre = -1, escravo = -1;
    char nome[256];
    ASSERT_EQ(::openpty(&mestre, &escravo, nome, nullptr, nullptr), 0);
    TZorvDevice d;
    d.SetPorta("\\\\.\\" + std::string(nome).substr(5));
    d.TimeOut = 1;
    d.Ativar();
    auto inicio = std::chrono::steady_clock::now();
    try {
        d.EnviaString(std::string(1 << 20, 'x'));  // nobody reads the master: the line fills up
        FAIL();
    } catch (const platform::Exception& e) {
        EXPECT_EQ(std::string(e.what()), "Erro ao enviar dados para a porta: " + d.Porta());
    }
    EXPECT_LT(std::chrono::steady_clock::now() - inicio, std::chrono::seconds(3));
    d.Desativar();
    ::close(escravo);
    ::close(mestre);
}

TEST(ZorvDeviceTest, StalledTcpPrinterFailsWithinTimeOut) {
    // A listener that never accepts: the kernel completes the connection but nobody reads.
    int s = ::socket(AF_INET, SOCK_STREAM, 0);
    // The port is left at zero, so the system picks a free one; getsockname then puts it into this
    // structure for use in the port name.
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    socklen_t len = sizeof a;
    ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &len);
    ::listen(s, 1);
    TZorvDevice d;
    std::string destino = "127.0.0.1:" + std::to_string(ntohs(a.sin_port));
    d.SetPorta("TCP:" + destino);
    d.TimeOut = 1;
    d.Ativar();
    auto inicio = std::chrono::steady_clock::now();
    try {
        // 64 MiB is far more than the socket buffers on both sides normally take in, so the send
        // has to stall.
        d.EnviaString(std::string(64 << 20, 'x'));
        FAIL();
    } catch (const platform::Exception& e) {
        EXPECT_EQ(std::string(e.what()), "Tempo esgotado ao enviar dados para a impressora em " + destino);
    }
    EXPECT_LT(std::chrono::steady_clock::now() - inicio, std::chrono::seconds(5));
    d.Desativar();
    ::close(s);
}

// Assign copies the serial settings and the hooks, but leaves the target's port and TimeOut alone:
// b keeps its default 3 although a has 9.
TEST(ZorvDeviceTest, AssignCopiesSettingsButNotPort) {
    TZorvDevice a, b;
    a.SetPorta("COM2");
    a.TimeOut = 9;
    a.SetBaud(38400);
    a.SetParity(TZorvSerialParity::pEven);
    a.SetHandShake(TZorvHandShake::hsXON_XOFF);
    a.SetSendBytesInterval(5);
    a.HookEnviaString = [](const std::string&) {};
    b.Assign(a);
    EXPECT_EQ(b.DeviceToString(false), a.DeviceToString(false));
    EXPECT_TRUE(static_cast<bool>(b.HookEnviaString));
    EXPECT_EQ(b.Porta(), "");
    EXPECT_EQ(b.TimeOut, 3);
}

// A FIFO behaves like a printer device that can be absent or stop taking data. With no reader, a
// non-blocking open for writing fails at once, so Ativar can report it instead of hanging.
TEST(ZorvDeviceTest, StalledDeviceFilePortFailsWithinTimeOut) {
    zorv::test::TempDir dir;
    std::string fifo = (dir / "lp0").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    TZorvDevice d;
    d.SetPorta(fifo);
    d.TimeOut = 1;
    try {
        d.Ativar();  // nobody reading the device yet
        FAIL();
    } catch (const platform::Exception& e) {
        EXPECT_EQ(std::string(e.what()), "Não foi possível abrir a porta: " + fifo + " (dispositivo não disponível)");
    }
    // Non-blocking, this open returns without waiting for a writer. It must come before the second
    // Ativar, which needs a reader to exist.
    int leitor = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);  // a reader that never reads
    d.Ativar();
    auto inicio = std::chrono::steady_clock::now();
    try {
        d.EnviaString(std::string(1 << 20, 'x'));
        FAIL();
    } catch (const platform::Exception& e) {
        EXPECT_EQ(std::string(e.what()), "Tempo esgotado ao gravar na porta: " + fifo);
    }
    EXPECT_LT(std::chrono::steady_clock::now() - inicio, std::chrono::seconds(3));
    ::close(leitor);
}

}  // namespace
}  // namespace zorv::printing

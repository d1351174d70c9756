/*
 * Checks how TZorvPosPrinter turns tagged text into printer bytes, mostly by comparing what lands
 * in a file port. Lines collect in Buffer, Imprimir or an overfull buffer translates their tags
 * with the current model, and the result goes to the device or to a send hook. The model's
 * initialisation bytes are owed from the start and go out with the first real data, which is why
 * so many expected outputs begin with them. Port control, which opens and closes around a send, is
 * tested over TCP and over a pseudo-terminal.
 */
#include "printing/zorvposprinter.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <unistd.h>

#include <chrono>
#include <regex>

#include "tests/printing/periferico.h"
#include "tests/support/testsupport.h"

namespace zorv::printing {
namespace {

using M = TZorvPosPrinterModelo;
using test::hex;
using test::paraHex;

// The point of sale's printer: Bematech, UTF-8, on a ".TXT" port, with every log line kept.
struct Fixture {
    // The log callback captures this, so a Fixture must stay where it was built; the tests keep it
    // as a local and do not copy it.
    Fixture() {
        p.SetModelo(M::ppEscBematech);
        p.PaginaDeCodigo = TZorvPosPaginaCodigo::pcUTF8;
        p.SetPorta(arquivo().string());
        p.OnGravarLog = [this](const std::string& l, bool&) { log.push_back(l); };
    }
    std::filesystem::path arquivo() const { return dir / "cupom.txt"; }
    std::string saida() const { return zorv::test::ReadFile(arquivo()); }
    // Looks for part of a line anywhere in the log, so callers depend neither on the order of
    // lines nor on the rest of their text.
    bool registrou(const std::string& trecho) const {
        for (const auto& l : log)
            if (l.find(trecho) != std::string::npos) return true;
        return false;
    }
    // Declared before p, so the folder exists when the constructor body asks for the path and is
    // removed only after the printer is destroyed.
    zorv::test::TempDir dir;
    TZorvPosPrinter p;
    std::vector<std::string> log;
};

// What the Bematech model with the UTF-8 page must send ahead of its first data. Another model or
// page needs other bytes, as the serial test at the end shows.
const std::string kIniBematech = "1D F9 20 00 1B 32 1B 74 08";

// Buffered lines go first, each ended by CR LF, and the text given to Imprimir follows. Its second
// argument asks for a line end there too; the default adds none. Buffer is empty afterwards.
TEST(ZorvPosPrinterTest, PrintsBufferLinesWithCrLf) {
    Fixture f;
    f.p.Ativar();
    f.p.Buffer.AddStrings({"</ce>um", "<n>dois</n>"});
    f.p.Imprimir("tres", true);
    EXPECT_EQ(paraHex(f.saida()), paraHex(hex(kIniBematech + " 1B 61 01") + "um\r\n" + hex("1B 45") + "dois" +
                                          hex("1B 46") + "\r\ntres\r\n"));
    EXPECT_EQ(f.p.Buffer.Count(), 0);
}

// The log is cleared to drop the activation entries. With no text, not even the initialisation is
// sent: it waits for real data.
TEST(ZorvPosPrinterTest, EmptyPrintSendsNothingButLogs) {
    Fixture f;
    f.p.Ativar();
    f.log.clear();
    f.p.Imprimir();
    EXPECT_EQ(f.saida(), "");
    ASSERT_EQ(f.log.size(), 2u);
    EXPECT_EQ(f.log[0], "Imprimir, Copias:1, DecodificarTags:SIM, TraduzirTags:SIM");
}

TEST(ZorvPosPrinterTest, PrintsCopies) {
    Fixture f;
    f.p.Ativar();
    // The last argument is the number of copies: 2 repeats the text, but the initialisation goes
    // out once. Zero copies sends nothing and is no error.
    f.p.Imprimir("ab", false, true, true, 2);
    EXPECT_EQ(f.saida(), hex(kIniBematech) + "abab");
    f.p.Imprimir("cd", false, true, true, 0);
    EXPECT_EQ(f.saida(), hex(kIniBematech) + "abab");
}

// ControlePorta is off, so Imprimir does not open the port and raises. The buffer is emptied all
// the same; otherwise the failed sale would come out ahead of the next one.
TEST(ZorvPosPrinterTest, ClosedPortWithoutPortControlRaisesAndDropsTheJob) {
    Fixture f;
    f.p.Buffer.Add("venda que falhou");
    try {
        f.p.Imprimir();
        FAIL();
    } catch (const EPosPrinterException& e) {
        EXPECT_EQ(std::string(e.what()), "Não está Ativo");
    }
    EXPECT_EQ(f.p.Buffer.Count(), 0);
    f.p.Ativar();
    f.p.Buffer.Add("venda seguinte");
    f.p.Imprimir();
    EXPECT_EQ(f.saida(), hex(kIniBematech) + "venda seguinte\r\n");
}

// A send that fails inside the device must also drop its text. The initialisation did not get out
// either, so it has to be sent again with the next job.
TEST(ZorvPosPrinterTest, FailedSendLeavesNothingForNextJob) {
    Fixture f;
    f.p.SetPorta("DLL");  // no send routine attached
    f.p.Ativar();
    f.p.Buffer.Add("perdida");
    EXPECT_THROW(f.p.Imprimir(), platform::Exception);
    EXPECT_EQ(f.p.Buffer.Count(), 0);
    std::string enviado;
    f.p.Device.HookEnviaString = [&](const std::string& s) { enviado += s; };
    f.p.Buffer.Add("nova");
    f.p.Imprimir();
    EXPECT_EQ(enviado, hex(kIniBematech) + "nova\r\n");
}

TEST(ZorvPosPrinterTest, PrintsWhenBufferPassesItsSize) {
    Fixture f;
    f.p.Ativar();
    f.p.LinhasBuffer = 2;
    f.p.Buffer.Add("a");
    f.p.Buffer.Add("b");
    EXPECT_EQ(f.saida(), "");
    // The limit has to be passed, not just reached: with a size of 2, the third line triggers
    // printing, and all three lines go out together.
    f.p.Buffer.Add("c");
    EXPECT_EQ(f.saida(), hex(kIniBematech) + "a\r\nb\r\nc\r\n");
    EXPECT_TRUE(f.registrou("Esvaziando Buffer: 3 linhas"));
}

// Each print makes a connection of its own, two in all, and a new TCP connection gets the
// initialisation again. On a serial port it is sent only once.
TEST(ZorvPosPrinterTest, PortControlOpensAndClosesAroundEachSend) {
    test::OuvinteTCP ouvinte;
    TZorvPosPrinter p;
    p.SetModelo(M::ppEscBematech);
    p.PaginaDeCodigo = TZorvPosPaginaCodigo::pcUTF8;
    p.SetPorta(ouvinte.nomePorta());
    p.ControlePorta = true;
    p.Imprimir("um");
    EXPECT_FALSE(p.Ativo());
    p.Imprimir("dois");
    EXPECT_EQ(paraHex(ouvinte.recebido(2)), paraHex(hex(kIniBematech) + "um" + hex(kIniBematech) + "dois"));
    EXPECT_EQ(ouvinte.conexoesAceitas(), 2);
}

// Unlike Imprimir, a cut with nothing pending activates a closed port itself, and leaves it open
// since ControlePorta is off. The lower time limit checks that the call includes a wait of at
// least half a second.
TEST(ZorvPosPrinterTest, CutWithEmptyBufferOpensPortItself) {
    Fixture f;
    auto inicio = std::chrono::steady_clock::now();
    f.p.CortarPapel();
    EXPECT_GE(std::chrono::steady_clock::now() - inicio, std::chrono::milliseconds(500));
    EXPECT_TRUE(f.registrou("Ativando a porta: " + f.arquivo().string()));
    EXPECT_TRUE(f.registrou("CortarPapel(Total)"));
    EXPECT_TRUE(f.p.Ativo());
    EXPECT_EQ(f.saida(), hex(kIniBematech + " 1B 77"));
}

// Pending lines have to be printed before the cut, and printing needs an active port, so here the
// call raises and does not open it.
TEST(ZorvPosPrinterTest, CutWithPendingLinesOnClosedPortRaises) {
    Fixture f;
    f.p.Buffer.Add("linha");
    EXPECT_THROW(f.p.CortarPapel(true), EPosPrinterException);
    EXPECT_FALSE(f.p.Ativo());
}

TEST(ZorvPosPrinterTest, DrawerAndLineFeeds) {
    Fixture f;
    f.p.Ativar();
    f.p.PularLinhas(0);  // LinhasEntreCupons 0: nothing
    EXPECT_EQ(f.saida(), "");
    f.p.Buffer.Add("x");
    // The pending "x" is printed first, so the drawer command cannot overtake it.
    f.p.AbrirGaveta();
    f.p.LinhasEntreCupons = 2;
    // With no argument the count comes from LinhasEntreCupons; each skipped line is a space and
    // LF, so 2 gives " \n \n".
    f.p.PularLinhas();
    EXPECT_EQ(paraHex(f.saida()), paraHex(hex(kIniBematech) + "x\r\n" + hex("1B 76 C8") + " \n \n"));
}

TEST(ZorvPosPrinterTest, PlainTextModelKeepsLayoutOnly) {
    Fixture f;
    f.p.SetModelo(M::ppTexto);
    f.p.LinhasEntreCupons = 2;
    f.p.Ativar();
    f.p.Imprimir("<n>a</n></corte_total></linha_simples>");
    // The bold tags vanish, the cut becomes the two configured blank lines, and the rule is drawn
    // with 48 dashes. No initialisation is sent for this model.
    EXPECT_EQ(f.saida(), "a \n \n" + std::string(48, '-'));
}

// A reset at the head of the text must stay ahead of the initialisation, since it would undo
// settings sent before it.
TEST(ZorvPosPrinterTest, ResetCountsAsInitialisation) {
    Fixture f;
    f.p.Ativar();
    f.p.Imprimir("</zera>ok");
    EXPECT_EQ(paraHex(f.saida()), paraHex(hex("1B 40 " + kIniBematech) + "ok"));
}

// A send holding nothing but the reset goes out unchanged, and the initialisation stays owed until
// the next send, where it precedes "a".
TEST(ZorvPosPrinterTest, TextThatIsTheResetIsNotPrefixed) {
    Fixture f;
    f.p.Ativar();
    f.p.EnviarStringDevice(hex("1B 40"));
    f.p.EnviarStringDevice("a");
    EXPECT_EQ(paraHex(f.saida()), paraHex(hex("1B 40 " + kIniBematech) + "a"));
}

TEST(ZorvPosPrinterTest, SendHookReplacesDevice) {
    Fixture f;
    std::string visto;
    f.p.OnEnviarStringDevice = [&](const std::string& b, bool& tratado) {
        visto = b;
        // Setting this true stops the device from being written to. The hook has already received
        // the final bytes, initialisation included.
        tratado = true;
    };
    f.p.Ativar();
    f.p.Imprimir("a");
    EXPECT_EQ(visto, hex(kIniBematech) + "a");
    EXPECT_EQ(f.saida(), "");
    // The log spells control bytes as names and high bytes as numbers, so 08 shows as [BS] and F9
    // as [249].
    EXPECT_TRUE(f.registrou("OnEnviarStringDevice( [GS][249] [NUL][ESC]2[ESC]t[BS]a)"));
}

// Changing the model while active is allowed but closes the port, so the caller has to activate
// again.
TEST(ZorvPosPrinterTest, ModelChangeClosesPortAndIsLogged) {
    Fixture f;
    f.p.Ativar();
    f.p.SetModelo(M::ppEscPosEpson);
    EXPECT_FALSE(f.p.Ativo());
    EXPECT_TRUE(f.registrou("SetModelo(ppEscPosEpson)"));
    EXPECT_EQ(f.p.ClasseModelo().ModeloStr, "EscPosEpson");
}

TEST(ZorvPosPrinterTest, WritesLogFile) {
    Fixture f;
    f.p.OnGravarLog = nullptr;
    f.p.ArqLOG = (f.dir / "pos.log").string();
    f.p.Ativar();
    f.p.Imprimir("<n>x");
    std::string log = zorv::test::ReadFile(f.dir / "pos.log");
    EXPECT_NE(log.find("ATIVAR - "), std::string::npos);
    EXPECT_NE(log.find("  - Modelo.: EscBematech\r\n  - TimeOut: 3\r\n  - Arquivo: " + f.arquivo().string()),
              std::string::npos);
    // The pattern leaves the time stamp open, down to milliseconds, and fixes the rest. The tag in
    // the job is never closed, yet it is translated and logged.
    std::regex linha(R"(-- \d\d/\d\d \d\d:\d\d:\d\d:\d\d\d - TraduzirTag\(<n>\) -> \[ESC\]E\r\n)");
    EXPECT_TRUE(std::regex_search(log, linha)) << log;
}

TEST(ZorvPosPrinterTest, PortCannotChangeWhileActive) {
    Fixture f;
    f.p.Ativar();
    EXPECT_THROW(f.p.SetPorta("outra.txt"), platform::Exception);
    f.p.Desativar();
    f.p.SetPorta("com2");
    EXPECT_EQ(f.p.Porta(), "COM2");
}

TEST(ZorvPosPrinterTest, PortControlOnSerialInitialisesOnce) {
    int mestre = -1, escravo = -1;
    char nome[256];
    ASSERT_EQ(::openpty(&mestre, &escravo, nome, nullptr, nullptr), 0);
    // Reads until the line has been quiet for 200 ms instead of up to a known length, so bytes
    // sent in excess would show up in the comparison.
    auto lerMestre = [&] {
        std::string r;
        char buf[256];
        for (;;) {
            pollfd q{mestre, POLLIN, 0};
            if (::poll(&q, 1, 200) <= 0) break;
            ssize_t n = ::read(mestre, buf, sizeof buf);
            if (n <= 0) break;
            r.append(buf, static_cast<std::size_t>(n));
        }
        return r;
    };
    std::vector<std::string> log;
    TZorvPosPrinter p;
    p.OnGravarLog = [&](const std::string& l, bool&) { log.push_back(l); };
    p.SetModelo(M::ppEscPosEpson);
    p.PaginaDeCodigo = TZorvPosPaginaCodigo::pc850;
    p.SetPorta("\\\\.\\" + std::string(nome).substr(5));
    p.Ativar();
    // Activation must be the last thing logged at this point, as only the newest entry is
    // examined.
    EXPECT_NE(log.back().find("  - Serial.: " + p.Porta() + " - BAUD=9600 DATA=8 PARITY=N STOP=1"), std::string::npos);
    p.Desativar();
    p.ControlePorta = true;
    p.Imprimir("um");
    EXPECT_EQ(paraHex(lerMestre()), paraHex(hex("1B 32 1B 74 02") + "um"));
    p.Imprimir("dois");
    // The port was closed and reopened for this print, yet no initialisation is repeated, because
    // on a serial line it still counts as done.
    EXPECT_EQ(lerMestre(), "dois");
    EXPECT_FALSE(p.Ativo());
    ::close(escravo);
    ::close(mestre);
}

}  // namespace
}  // namespace zorv::printing

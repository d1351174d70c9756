// Status and identification reads of each model against a TCP printer that answers its queries.
#include <gtest/gtest.h>

#include <chrono>
#include <map>

#include "printing/zorvposprinter.h"
#include "tests/printing/periferico.h"
#include "tests/support/testsupport.h"

namespace zorv::printing {
namespace {

using M = TZorvPosPrinterModelo;
using S = TZorvPosTipoStatus;
using test::hex;

// A printer that answers each known query (the longest one matching the end of what arrived).
test::OuvinteTCP::Responder respostas(std::map<std::string, std::string> tabela) {
    // The table is captured by copy because the listener calls this lambda after respostas has
    // returned. A chunk ending in 1D 05 matches both "05" and "1D 05", and the longer key wins
    // whatever the map order. Two keys of equal length cannot both match the same ending. With no
    // match the result is empty and the listener writes nothing.
    return [tabela](const std::string& pedaco) {
        std::string melhor, resposta;
        for (const auto& [pergunta, r] : tabela)
            if (pergunta.size() > melhor.size() && pedaco.size() >= pergunta.size() &&
                pedaco.compare(pedaco.size() - pergunta.size(), pergunta.size(), pergunta) == 0) {
                melhor = pergunta;
                resposta = r;
            }
        return resposta;
    };
}

// The printer is local, so it is destroyed before the caller looks at the flags, while the
// listener stays with the caller, who can still ask it what was received.
TZorvPosPrinterStatus lerStatus(M modelo, test::OuvinteTCP& ouvinte) {
    TZorvPosPrinter p;
    p.SetModelo(modelo);
    p.SetPorta(ouvinte.nomePorta());
    p.Ativar();
    TZorvPosPrinterStatus s;
    p.ClasseModelo().LerStatus(s);
    return s;
}

TEST(StatusModeloTest, ReadsFlagsPerModel) {
    // One model, the bytes it sends back for each query and the exact set of flags expected. For
    // 10 04 01 the first Epson case answers 12, with bit 04 clear, and expects an open drawer; the
    // second answers 5E, with bits 08 and 40 set, and expects off line and paper feed. In the last
    // Daruma case the empty answer leaves 1D 05 unanswered, which adds stErro to the flag read
    // from 05.
    struct Caso {
        M modelo;
        std::map<std::string, std::string> respostas;
        TZorvPosPrinterStatus esperado;
    } casos[] = {
        {M::ppEscPosEpson,
         {{hex("10 04 01"), hex("12")}, {hex("10 04 02"), hex("32")}, {hex("10 04 04"), hex("1E")}},
         {S::stGavetaAberta, S::stSemPapel, S::stPoucoPapel}},
        {M::ppEscPosEpson,
         {{hex("10 04 01"), hex("5E")}, {hex("10 04 02"), hex("16")}, {hex("10 04 04"), hex("72")}},
         {S::stOffLine, S::stAvancoPapel, S::stTampaAberta, S::stSemPapel}},
        {M::ppEscDiebold,
         {{hex("10 04 01"), hex("16")}, {hex("10 04 02"), hex("52")}, {hex("10 04 04"), hex("12")}},
         {S::stErro}},
        {M::ppEscBematech, {{hex("1D F8 31"), hex("08 92 00 00 00")}}, {S::stOffLine, S::stPoucoPapel}},
        {M::ppEscBematech, {{hex("1D F8 31"), hex("00 00 00 00 00")}}, {S::stGavetaAberta, S::stTampaAberta}},
        {M::ppEscElgin, {{hex("05"), hex("19")}}, {S::stPoucoPapel}},
        {M::ppEscElgin, {{hex("05"), hex("06")}}, {S::stOffLine, S::stSemPapel, S::stGavetaAberta, S::stTampaAberta}},
        {M::ppEscDaruma, {{hex("1D 05"), hex("90")}, {hex("05"), hex("30")}}, {S::stSemPapel, S::stGavetaAberta}},
        {M::ppEscDaruma, {{hex("05"), hex("30")}, {hex("1D 05"), ""}}, {S::stSemPapel, S::stErro}},
    };
    for (const Caso& c : casos) {
        test::OuvinteTCP ouvinte(respostas(c.respostas));
        TZorvPosPrinterStatus s = lerStatus(c.modelo, ouvinte);
        // Comparing the whole set makes a surplus flag fail as well as a missing one.
        EXPECT_EQ(s.bits(), c.esperado.bits()) << TZorvPosPrinter::NomeModelo(c.modelo);
    }
}

// The listener has no responder, so it reads and stays silent. Five attempts in at least 2500 ms
// come to about 500 ms each. The received bytes show that the first query is repeated five times
// and that 10 04 02 and 10 04 04 are not sent after it fails.
TEST(StatusModeloTest, EpsonGivesUpAfterFiveSilentAttempts) {
    test::OuvinteTCP ouvinte;
    auto inicio = std::chrono::steady_clock::now();
    TZorvPosPrinterStatus s = lerStatus(M::ppEscPosEpson, ouvinte);
    auto duracao = std::chrono::steady_clock::now() - inicio;
    EXPECT_EQ(s.bits(), TZorvPosPrinterStatus{S::stErro}.bits());
    EXPECT_GE(duracao, std::chrono::milliseconds(2500));
    EXPECT_LT(duracao, std::chrono::seconds(5));
    EXPECT_EQ(ouvinte.recebido(0), hex("10 04 01 10 04 01 10 04 01 10 04 01 10 04 01"));
}

TEST(StatusModeloTest, EpsonOnFilePortSendsNothing) {
    zorv::test::TempDir dir;
    TZorvPosPrinter p;
    p.SetModelo(M::ppEscPosEpson);
    p.SetPorta((dir / "c.txt").string());
    p.Ativar();
    // Starts with a flag already set, so the test can tell a status left untouched from one that
    // was cleared or replaced by an error.
    TZorvPosPrinterStatus s{S::stPoucoPapel};
    p.ClasseModelo().LerStatus(s);
    EXPECT_EQ(s.bits(), TZorvPosPrinterStatus{S::stPoucoPapel}.bits());
    EXPECT_EQ(zorv::test::ReadFile(dir / "c.txt"), "");
}

TEST(StatusModeloTest, ReadsIdentification) {
    std::string cutter = hex("02");
    // The text answers carry a leading underscore and a closing zero byte, and neither may appear
    // in the result: "_EPSON" plus 00 is expected as Fabricante=EPSON. The cutter answer is a
    // single byte, and 02 is expected as Guilhotina=1.
    test::OuvinteTCP ouvinte(respostas({{hex("1D 49 42"), "_EPSON" + hex("00")},
                                        {hex("1D 49 41"), "_1.05" + hex("00")},
                                        {hex("1D 49 43"), "_TM-T20" + hex("00")},
                                        {hex("1D 49 44"), "_X12" + hex("00")},
                                        {hex("1D 49 32"), cutter}}));
    TZorvPosPrinter p;
    p.SetModelo(M::ppEscPosEpson);
    p.SetPorta(ouvinte.nomePorta());
    p.Ativar();
    EXPECT_EQ(p.ClasseModelo().LerInfo(),
              "Fabricante=EPSON\r\nFirmware=1.05\r\nModelo=TM-T20\r\nSerial=X12\r\nGuilhotina=1\r\n");
    // The listener would still answer the Epson queries, yet this model must report just its
    // maker.
    p.SetModelo(M::ppEscDiebold);
    EXPECT_EQ(p.ClasseModelo().LerInfo(), "Fabricante=Diebold\r\n");
}

TEST(StatusModeloTest, IdentificationTimeoutReachesCaller) {
    // With no answer, LerInfo must throw, unlike the Epson status read above, which turns silence
    // into the stErro flag.
    test::OuvinteTCP ouvinte;
    TZorvPosPrinter p;
    p.SetModelo(M::ppEscBematech);
    p.SetPorta(ouvinte.nomePorta());
    p.Ativar();
    EXPECT_THROW(p.ClasseModelo().LerInfo(), platform::Exception);
}

}  // namespace
}  // namespace zorv::printing

/*
 * Checks the printed order slip, both as the list of lines built from a recorded sale and as the
 * bytes that reach the printer. The printer port in the settings file is a text file in a
 * temporary folder, so a test can read back what was printed. The print routines take the port and
 * speed from that settings file and change the printer's model while they work, so the tests set a
 * model beforehand and expect it back afterwards, even when printing fails.
 */
#include "pos/impressaopedido.h"

#include <QVariant>
#include <cstdlib>

#include "app/mensagens.h"
#include "app/rotinas.h"
#include "fiscal/model/util/zorvutil_texto.h"
#include "platform/db/conexao.h"
#include "pos/gravavenda.h"
#include "pos/vendacupom.h"
#include "printing/zorvposprinter.h"
#include "tests/pos/gravavenda_apoio.h"
#include "tests/support/testsupport.h"

using zorv::platform::Currency;
namespace pos = zorv::pos;
namespace printing = zorv::printing;
using printing::TZorvPosPrinterModelo;
using zorv::test::Pagamento;
using zorv::test::Valor;

namespace {

// Provides a printer, a settings file and two kinds of sale: one that uses the optional parts of
// the slip and one that uses as few as possible.
class ImpressaoPedidoTest : public zorv::test::BancoGravacao {
protected:
    void SetUp() override {
        BancoGravacao::SetUp();
        if (IsSkipped()) return;
        ini_ = (dir_ / "zorv-vendas.ini").string();
        porta_ = (dir_ / "PEDIDO.TXT").string();
        zorv::app::GravaIni(ini_, "Impressora", "Porta", porta_);
        // Differs from the default of 9600, so finding 19200 on the device proves that the
        // settings file was read.
        zorv::app::GravaIniInteiro(ini_, "Impressora", "Velocidade", 19200);
        // Set to a known model so that each test can tell whether printing put it back.
        impressora_.SetModelo(TZorvPosPrinterModelo::ppEscBematech);
        // With UTF-8 the accented texts reach the file unchanged and can be searched for as
        // written in the tests.
        impressora_.PaginaDeCodigo = printing::TZorvPosPaginaCodigo::pcUTF8;
    }
    // A sale of fixed date and time: a discounted item with a long description, change, a client.
    std::string vendaCompleta() {
        // The long description makes the item line compete for space with the quantity and price
        // columns.
        c().Executar(
            QStringLiteral("update produto set ds_produto = 'QUEIJO MUSSARELA FATIADO EMBALAGEM ECONOMICA 500G' where "
                           "id_produto = '5'"));
        EXPECT_TRUE(pos::CriaCupomTMP(c()));
        EXPECT_TRUE(pos::InsereItem(c(), "1", Valor("2"), Valor("24.90"), Valor("0")));
        // 0.455 x 49.90 is 22.7045, rounded to 22.70, and less 1.50 it leaves 21.20. With 49.80
        // and 5.29 the sale comes to 76.29, so the 100 paid gives the change of 23.71 passed
        // below.
        EXPECT_TRUE(pos::InsereItem(c(), "5", Valor("0.455"), Valor("49.90"), Valor("1.50")));
        EXPECT_TRUE(pos::InsereItem(c(), "7891000100103", Valor("1"), Valor("5.29"), Valor("0")));
        pos::DadosVenda d{"1",
                          "1",
                          "1",
                          "1",
                          Valor("100"),
                          Valor("23.71"),
                          {Pagamento(1, "70", "01"), Pagamento(2, "0", "01"), Pagamento(3, "30", "02")}};
        const pos::VendaGravada v = pos::GravaVenda(c(), d);
        // Recording stamps the current date and time, so they are overwritten afterwards;
        // otherwise the slip would differ from the stored reference on every run. The update has
        // no condition and touches every sale present.
        c().Executar(QStringLiteral("update venda set dt_emissao = '2026-01-05', hr_insert = '14:30:05'"));
        return v.idVenda;
    }
    // One item without discount, no client and no change, paid in form "02" only.
    std::string vendaSimples() {
        EXPECT_TRUE(pos::CriaCupomTMP(c()));
        EXPECT_TRUE(pos::InsereItem(c(), "2", Valor("1"), Valor("8.49"), Valor("0")));
        pos::DadosVenda d{"1", "1", "1", "", Valor("8.49"), Valor("0"), {Pagamento(3, "8.49", "02")}};
        return pos::GravaVenda(c(), d).idVenda;
    }
    std::string impresso() { return zorv::test::ReadFile(porta_); }

    zorv::test::TempDir dir_;
    std::string ini_, porta_;
    printing::TZorvPosPrinter impressora_;
};

std::string semTags(const std::string& linha) { return zorv::fiscal::RemoverTags(linha); }

}  // namespace

TEST_F(ImpressaoPedidoTest, PrintsTheOrderInPlainTextAndRestoresTheModel) {
    const std::string id = vendaCompleta();
    EXPECT_TRUE(pos::ImprimirPedido(c(), impressora_, id, ini_));
    EXPECT_EQ(impressora_.Modelo(), TZorvPosPrinterModelo::ppEscBematech);
    EXPECT_EQ(impressora_.Device.Baud(), 19200);
    // An empty buffer means that nothing of this slip is left to come out with the next one.
    EXPECT_EQ(impressora_.Buffer.Count(), 0);
    const auto golden = zorv::test::SourceDir() / "tests/pos/impressaopedido_golden.txt";
    // When this variable is set, the reference is rewritten from the current output, and the
    // comparison below then reads back that same text. Use it only after an intended change of
    // layout, and look at the new file.
    if (std::getenv("ZORV_GRAVA_GOLDEN")) zorv::test::WriteFile(golden, impresso());
    EXPECT_EQ(impresso(), zorv::test::ReadFile(golden));
}

TEST_F(ImpressaoPedidoTest, ItemLinesFillTheCondensedWidth) {
    const std::string id = vendaCompleta();
    // The last two numbers are the columns per line, 64 in condensed print and 48 in normal print.
    const pos::LinhasPedido l = pos::MontaPedido(c(), id, 64, 48);
    int itens = 0;
    for (const std::string& linha : l.antesDoAvanco) {
        // Item lines are recognised by their opening tags and the zero-padded item number; the
        // others are passed over.
        if (linha.rfind("</ae><c>00", 0) != 0) continue;
        ++itens;
        // Tags are commands to the printer and take up no paper, so they are removed before the
        // length is measured.
        EXPECT_EQ(zorv::app::Comprimento(semTags(linha)), 64) << linha;
    }
    // Without this count the test would also pass when no line matched the prefix.
    EXPECT_EQ(itens, 3);
}

// Lines that only some sales print.
TEST_F(ImpressaoPedidoTest, DiscountChangeAndAgreementLinesOnlyWhenTheSaleHasThem) {
    auto junta = [](const pos::LinhasPedido& l) {
        std::string t;
        for (const auto& s : l.antesDoAvanco) t += s + "\n";
        return t;
    };
    const std::string completa = junta(pos::MontaPedido(c(), vendaCompleta(), 64, 48));
    const std::string simples = junta(pos::MontaPedido(c(), vendaSimples(), 64, 48));
    // Each part is looked for in both slips, so a line printed unconditionally fails just as a
    // missing one does.
    for (const char* parte : {"Subtotal", "Descontos", "Troco R$", "CONVENIO", "Cliente: [1] - MARIA DA SILVA"}) {
        EXPECT_NE(completa.find(parte), std::string::npos) << parte;
        EXPECT_EQ(simples.find(parte), std::string::npos) << parte;
    }
    // Requires some real content in the simple slip, so that the absences above are not met by an
    // empty one.
    EXPECT_NE(simples.find("Crediário"), std::string::npos);
}

TEST_F(ImpressaoPedidoTest, MissingPrinterKeysAreWrittenWithTheirDefaults) {
    // This file does not exist yet, so both keys are missing when the port is read.
    const std::string ini = (dir_ / "vazio.ini").string();
    const pos::PortaPedido p = pos::LePortaPedido(ini);
    EXPECT_EQ(p.porta, "COM3");
    EXPECT_EQ(p.velocidade, 9600);
    // The fallback passed here is empty, so the values can only come from the file, where the
    // first read must have written them.
    EXPECT_EQ(zorv::app::LeIni(ini, "Impressora", "Porta", ""), "COM3");
    EXPECT_EQ(zorv::app::LeIni(ini, "Impressora", "Velocidade", ""), "9600");
}

// A printer that cannot be opened: the error reaches the caller, the sale stays and the model is back.
TEST_F(ImpressaoPedidoTest, AFailedPrintRestoresTheModelAndKeepsTheSale) {
    const std::string id = vendaSimples();
    // The parent folder does not exist, so the port file cannot be created and opening the printer
    // fails.
    zorv::app::GravaIni(ini_, "Impressora", "Porta", (dir_ / "nao-existe" / "PEDIDO.TXT").string());
    EXPECT_THROW(pos::ImprimirPedido(c(), impressora_, id, ini_), zorv::platform::Exception);
    EXPECT_EQ(impressora_.Modelo(), TZorvPosPrinterModelo::ppEscBematech);
    EXPECT_EQ(impressora_.Buffer.Count(), 0);
    // The sale was recorded before printing started, and a printing error must not undo it.
    EXPECT_EQ(c().Escalar(QStringLiteral("select count(*) from venda")).toInt(), 1);

    // The same with a printer model of its own left in place.
    impressora_.SetModelo(TZorvPosPrinterModelo::ppEscPosEpson);
    // The port still points into the missing folder. What matters here is that the model put back
    // is the one the caller had set, not a fixed one.
    zorv::app::GravaIni(ini_, "Impressora", "Velocidade", "10");
    EXPECT_THROW(pos::ImprimirPedido(c(), impressora_, id, ini_), zorv::platform::Exception);
    EXPECT_EQ(impressora_.Modelo(), TZorvPosPrinterModelo::ppEscPosEpson);
}

TEST_F(ImpressaoPedidoTest, CopiesAreEachFollowedByAFullCut) {
    const std::string id = vendaSimples();
    // Every activation starts the ".TXT" file afresh: the bytes are taken as they are sent.
    std::string t;
    // Collects everything sent to the device and marks it as handled, so the text holds all the
    // copies in sending order.
    impressora_.OnEnviarStringDevice = [&](const std::string& bytes, bool& tratado) {
        t += bytes;
        tratado = true;
    };
    pos::ImprimePedidoVias(c(), impressora_, id, ini_, 2);
    const std::string corte = impressora_.ClasseModelo().Cmd.CorteTotal;
    // Searching for an empty string always succeeds, which would make the cut checks below
    // meaningless.
    ASSERT_FALSE(corte.empty());
    const std::size_t primeiro = t.find("CUPOM NÃO FISCAL");
    const std::size_t segundo = t.find("CUPOM NÃO FISCAL", primeiro + 1);
    ASSERT_NE(segundo, std::string::npos);
    EXPECT_EQ(t.find("CUPOM NÃO FISCAL", segundo + 1), std::string::npos);
    // The first cut after the first heading must come before the second heading. If no cut were
    // found, the result would be the largest possible position and this check would fail too.
    EXPECT_LT(t.find(corte, primeiro), segundo);
    EXPECT_NE(t.find(corte, segundo), std::string::npos);
}

// On a real ".TXT" port: the file is emptied once, when the first copy opens it, and keeps both copies,
// each followed by the printer model's own full cut.
TEST_F(ImpressaoPedidoTest, TwoCopiesStayInTheTxtFileEachWithItsCut) {
    const std::string id = vendaSimples();
    // Leftover text from an earlier day, which must be gone once the first copy has opened the
    // file.
    zorv::test::WriteFile(porta_, "restos do dia anterior");
    pos::ImprimePedidoVias(c(), impressora_, id, ini_, 2);
    const std::string t = impresso();
    EXPECT_EQ(t.find("restos"), std::string::npos);
    const std::string corte = impressora_.ClasseModelo().Cmd.CorteTotal;
    ASSERT_FALSE(corte.empty());
    const std::size_t primeiro = t.find("CUPOM NÃO FISCAL");
    ASSERT_NE(primeiro, std::string::npos) << t;
    const std::size_t segundo = t.find("CUPOM NÃO FISCAL", primeiro + 1);
    ASSERT_NE(segundo, std::string::npos) << t;
    // There must be exactly two headings, one per copy.
    EXPECT_EQ(t.find("CUPOM NÃO FISCAL", segundo + 1), std::string::npos);
    const std::size_t corte1 = t.find(corte, primeiro);
    EXPECT_LT(corte1, segundo);
    EXPECT_NE(t.find("8,49", primeiro), std::string::npos);
    EXPECT_NE(t.find(corte, segundo), std::string::npos);
    EXPECT_EQ(impressora_.Modelo(), TZorvPosPrinterModelo::ppEscBematech);

    // The next order starts the file afresh.
    pos::ImprimePedidoVias(c(), impressora_, id, ini_, 1);
    const std::string u = impresso();
    // Searching again just past the first heading must find nothing: the two earlier copies are
    // gone and one new copy was written.
    EXPECT_EQ(u.find("CUPOM NÃO FISCAL", u.find("CUPOM NÃO FISCAL") + 1), std::string::npos);
}

/*
 * Drives pos::FinalizaVenda from the payment to the printed document, with the sale screen
 * replaced by callbacks and the printer's bytes gathered in a string. The fixture opens a coupon
 * with two items, and the callbacks note what they were called with, so a test can check both the
 * result and the order of the steps. An accepted payment is recorded in the database first, then
 * the screen is cleared for the next sale, and after that the order is printed or the NFC-e hook
 * called. Tests vary the outcome through pagamento_, the ini file, the hook and the step callback,
 * which have to be set before the call.
 */
#include "pos/finalizavenda.h"

#include <QComboBox>
#include <QDialog>
#include <QVariant>

#include "app/rotinas.h"
#include "platform/db/conexao.h"
#include "platform/ui/dialogs.h"
#include "pos/vendacupom.h"
#include "printing/zorvposprinter.h"
#include "tests/pos/gravavenda_apoio.h"
#include "tests/support/testsupport.h"

namespace pos = zorv::pos;
namespace ui = zorv::platform::ui;
using zorv::test::Pagamento;
using zorv::test::Valor;

namespace {

// The state here is rebuilt for each test, except pos::EmiteNFCe, which is shared by the whole
// program and is therefore set and cleared around the test.
class FinalizaVendaTest : public zorv::test::BancoGravacao {
protected:
    void SetUp() override {
        BancoGravacao::SetUp();
        if (IsSkipped()) return;
        ASSERT_TRUE(pos::CriaCupomTMP(c()));
        // Two units at 24,90 are 49,80, and 9,50 less 0,50 is 9,00, which gives the total of 58,80
        // that the tests expect.
        ASSERT_TRUE(pos::InsereItem(c(), "1", Valor("2"), Valor("24.90"), Valor("0")));
        ASSERT_TRUE(pos::InsereItem(c(), "4", Valor("1"), Valor("9.50"), Valor("0.50")));
        ini_ = (dir_ / "zorv-vendas.ini").string();
        zorv::app::GravaIni(ini_, "Impressora", "Porta", (dir_ / "PEDIDO.TXT").string());
        impressora_.SetModelo(zorv::printing::TZorvPosPrinterModelo::ppEscBematech);
        // With UTF-8 the bytes sent keep the accented title as it is written in this source, which
        // pedidos relies on to find it.
        impressora_.PaginaDeCodigo = zorv::printing::TZorvPosPaginaCodigo::pcUTF8;
        // Setting tratado tells the printer that the bytes were dealt with, so they are gathered
        // here and nothing goes to the port.
        impressora_.OnEnviarStringDevice = [this](const std::string& bytes, bool& tratado) {
            enviado_ += bytes;
            tratado = true;
        };
        tela_.temItemAtual = [this] { return itens() > 0; };
        tela_.totalVenda = [this] { return pos::FormataNumero(pos::AtualizaTotal(c()), 2); };
        tela_.defineProduto = [this](const std::string& t) { produto_.push_back(t); };
        tela_.novaVenda = [this] {
            // Notes how much had been printed when the screen was cleared; zero proves that
            // clearing comes before printing.
            enviadoAntesDaNovaVenda_ = enviado_.size();
            ++novasVendas_;
            pos::CriaCupomTMP(c());
        };
        tela_.atualizaItens = [this] { ++atualizacoes_; };
        // An empty result stands for a payment the cashier cancelled.
        tela_.pagamento = [this](const std::string& total) -> std::optional<pos::ResultadoPagamento> {
            total_ = total;
            return pagamento_;
        };
        tela_.impressora = &impressora_;
        tela_.arquivoIni = ini_;
        // The change is taken from this result and not worked out again: 60,00 less 58,80 would be
        // 1,20, but the sale and the screen show the 1,10 given here.
        pagamento_ = pos::ResultadoPagamento{"60,00", "1,10", "", {Pagamento(3, "60", "02")}};
        pos::EmiteNFCe = [this](const std::string& id) { nfce_.push_back(id); };
    }
    void TearDown() override {
        // The hook's lambda captures this fixture, which is about to be destroyed, so it must not
        // stay set for a later test.
        pos::EmiteNFCe = nullptr;
        BancoGravacao::TearDown();
    }
    int itens() { return c().Escalar(QStringLiteral("select count(*) from CupomTMP")).toInt(); }
    int vendas() { return c().Escalar(QStringLiteral("select count(*) from venda")).toInt(); }
    // Counts the printed orders by their title in the bytes sent so far; a test that finishes more
    // than one sale clears enviado_ between them.
    int pedidos() const {
        int n = 0;
        for (std::size_t p = enviado_.find("CUPOM NÃO FISCAL"); p != std::string::npos;
             p = enviado_.find("CUPOM NÃO FISCAL", p + 1))
            ++n;
        return n;
    }
    // Looks for the drawer command of the current printer model, so the check does not depend on
    // one model's bytes.
    bool gavetaAberta() { return enviado_.find(impressora_.ClasseModelo().ComandoGaveta(1)) != std::string::npos; }

    zorv::test::TempDir dir_;
    std::string ini_;
    zorv::printing::TZorvPosPrinter impressora_;
    std::string enviado_;
    std::size_t enviadoAntesDaNovaVenda_ = 0;
    int novasVendas_ = 0, atualizacoes_ = 0;
    std::vector<std::string> produto_, nfce_;
    std::string total_;
    std::optional<pos::ResultadoPagamento> pagamento_;
    pos::TelaVenda tela_;
};

}  // namespace

TEST_F(FinalizaVendaTest, AnOrderPaymentRecordsClearsTheScreenPrintsTwoOrdersAndOpensTheDrawer) {
    EXPECT_EQ(pos::FinalizaVenda(c(), tela_), std::optional<std::string>("1"));
    EXPECT_EQ(total_, "58,80");
    EXPECT_EQ(vendas(), 1);
    EXPECT_EQ(c().Escalar(QStringLiteral("select vlr_troco from venda")).toString().toStdString(), "1.1");
    EXPECT_EQ(novasVendas_, 1);
    EXPECT_EQ(enviadoAntesDaNovaVenda_, 0u);  // nothing printed before the screen was cleared
    EXPECT_EQ(itens(), 0);
    EXPECT_EQ(pedidos(), 2);
    EXPECT_TRUE(gavetaAberta());
    // The last drawer command follows the title of the last order, so the drawer opens after both
    // copies have been started.
    EXPECT_GT(enviado_.rfind(impressora_.ClasseModelo().ComandoGaveta(1)), enviado_.rfind("CUPOM NÃO FISCAL"));
    // The change is shown first, and the empty text then clears the line.
    EXPECT_EQ(produto_, (std::vector<std::string>{"Troco: R$1,10", ""}));
    // The fixture does not write this key, so the "1" shows that the finish stored the default
    // itself.
    EXPECT_EQ(zorv::app::LeIni(ini_, "Gaveta", "Abre", ""), "1");
    EXPECT_TRUE(nfce_.empty());
    EXPECT_EQ(ui::teste::Mostrados().size(), 0u);
}

// The document: "01" issues the NFC-e (also beside "02"); neither lets the cashier choose.
TEST_F(FinalizaVendaTest, TheDocumentFollowsThePaymentsOrTheCashiersChoice) {
    // One row for a combination of payments and dialog answer, with the numbers of orders and
    // NFC-e expected from it.
    struct Caso {
        const char* nome;
        std::vector<pos::LinhaPagamento> pagamentos;
        int escolha;  // -1: no dialog; 0 "Pedido"; 1 "Cupom fiscal"; 2: cancelled
        int pedidos, nfce;
    };
    // An order chosen in the dialog prints one copy, whereas one required by a "02" payment prints
    // two, as the first test shows. With "01" and "02" together, the NFC-e is issued and no order
    // is printed.
    const Caso casos[] = {
        {"nfce", {Pagamento(1, "60", "01")}, -1, 0, 1},
        {"nfce vence pedido", {Pagamento(3, "30", "02"), Pagamento(2, "30", "01")}, -1, 0, 1},
        {"pedido", {Pagamento(1, "60", "")}, 0, 1, 0},
        {"cupom fiscal", {Pagamento(1, "60", "")}, 1, 0, 1},
        {"cancelada", {Pagamento(1, "60", "")}, 2, 0, 0},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        // A new coupon replaces what the previous turn or the fixture left, so each case finishes
        // a sale with this one item.
        ASSERT_TRUE(pos::CriaCupomTMP(c()));
        ASSERT_TRUE(pos::InsereItem(c(), "2", Valor("1"), Valor("8.49"), Valor("0")));
        enviado_.clear();
        nfce_.clear();
        ui::teste::Limpar();
        pagamento_->pagamentos = caso.pagamentos;
        // An answer is queued just for the cases that should open the dialog. The check for
        // pending answers after the finish fails if it did not open.
        if (caso.escolha >= 0)
            ui::teste::ResponderModal([&](QDialog& d) {
                EXPECT_EQ(d.windowTitle().toStdString(), "Impressão");
                auto* opcoes = d.findChild<QComboBox*>(QStringLiteral("cbOpcoes"));
                EXPECT_EQ(opcoes->count(), 2);
                // Cancelling the dialog gives up the document, not the sale: it is recorded and
                // the drawer still opens.
                if (caso.escolha == 2) return static_cast<int>(QDialog::Rejected);
                opcoes->setCurrentIndex(caso.escolha);
                return static_cast<int>(QDialog::Accepted);
            });
        const auto id = pos::FinalizaVenda(c(), tela_);
        ASSERT_TRUE(id.has_value());
        EXPECT_EQ(ui::teste::Pendentes(), 0u);
        EXPECT_EQ(pedidos(), caso.pedidos);
        // Built from a count and a value: 0 gives an empty list and 1 gives a list with this
        // sale's id.
        EXPECT_EQ(nfce_, std::vector<std::string>(static_cast<std::size_t>(caso.nfce), *id));
        EXPECT_TRUE(gavetaAberta());
    }
}

TEST_F(FinalizaVendaTest, WithoutTheNFCeModuleTheCashierIsTold) {
    // An empty hook stands for a program without the NFC-e part. The sale is still finished and
    // the cashier gets a warning.
    pos::EmiteNFCe = nullptr;
    pagamento_->pagamentos = {Pagamento(1, "60", "01")};
    ui::teste::ResponderBotao(ui::idOK);
    EXPECT_TRUE(pos::FinalizaVenda(c(), tela_).has_value());
    ASSERT_EQ(ui::teste::Mostrados().size(), 1u);
    EXPECT_EQ(ui::teste::Mostrados()[0].text.toStdString(), "Módulo não disponível");
    EXPECT_EQ(ui::teste::Mostrados()[0].caption.toStdString(), "Aviso");
}

TEST_F(FinalizaVendaTest, TheDrawerStaysClosedWhenTheSettingsSaySo) {
    // A value already in the file is respected: it is still "0" after the sale, and both orders
    // are printed as usual.
    zorv::app::GravaIniLogico(ini_, "Gaveta", "Abre", false);
    EXPECT_TRUE(pos::FinalizaVenda(c(), tela_).has_value());
    EXPECT_EQ(pedidos(), 2);
    EXPECT_FALSE(gavetaAberta());
    EXPECT_EQ(zorv::app::LeIni(ini_, "Gaveta", "Abre", ""), "0");
}

TEST_F(FinalizaVendaTest, NothingIsRecordedWithoutItemsOrWhenThePaymentIsCancelled) {
    // Without a payment the finish ends with no message and the two items stay in the coupon.
    pagamento_.reset();
    EXPECT_FALSE(pos::FinalizaVenda(c(), tela_).has_value());
    EXPECT_EQ(itens(), 2);

    // The new coupon is empty, so the finish stops with the message about missing items.
    ASSERT_TRUE(pos::CriaCupomTMP(c()));
    ui::teste::ResponderBotao(ui::idOK);
    EXPECT_FALSE(pos::FinalizaVenda(c(), tela_).has_value());
    ASSERT_EQ(ui::teste::Mostrados().size(), 1u);
    EXPECT_EQ(ui::teste::Mostrados()[0].text.toStdString(), pos::kMsgNenhumItem);
    EXPECT_EQ(vendas(), 0);
    EXPECT_EQ(novasVendas_, 0);
    EXPECT_TRUE(enviado_.empty());
}

// A printer that is off does not lose the sale: it is recorded, the cashier sees the error and the
// next sale starts; the order can be printed again.
TEST_F(FinalizaVendaTest, APrinterFailureIsShownAndTheSaleStaysRecorded) {
    // Without the handler the bytes go to the configured port, a file in a folder that was not
    // created, so opening it fails.
    impressora_.OnEnviarStringDevice = nullptr;
    zorv::app::GravaIni(ini_, "Impressora", "Porta", (dir_ / "desligada" / "PEDIDO.TXT").string());
    ui::teste::ResponderBotao(ui::idOK);
    EXPECT_EQ(pos::FinalizaVenda(c(), tela_), std::optional<std::string>("1"));
    ASSERT_EQ(ui::teste::Mostrados().size(), 1u);
    EXPECT_EQ(ui::teste::Mostrados()[0].caption.toStdString(), "Erro");
    EXPECT_NE(ui::teste::Mostrados()[0].text.toStdString().find("desligada"), std::string::npos);
    EXPECT_EQ(vendas(), 1);
    EXPECT_EQ(novasVendas_, 1);
    // The change text is cleared even though the printing failed.
    EXPECT_EQ(produto_.back(), "");
    EXPECT_EQ(impressora_.Modelo(), zorv::printing::TZorvPosPrinterModelo::ppEscBematech);
}

// The server drops the connection between the Venda insert and the stock movement: nothing of
// the sale remains, the items are back on the screen and the next F12 records the sale once.
TEST_F(FinalizaVendaTest, ALostConnectionKeepsTheItemsAndTheNextFinishRecordsOnce) {
    // The id of the connection under test is read beforehand, so that a second connection can end
    // it from outside.
    const std::string id = c().Escalar(QStringLiteral("select connection_id()")).toString().toStdString();
    zorv::platform::Conexao outra;
    outra.Open(db_->StringConexao());
    tela_.aposEtapa = [&](pos::EtapaGravacao e) {
        // The connection is cut once the items step is done, with the sale's rows written but its
        // transaction not complete.
        if (e == pos::EtapaGravacao::Itens) outra.Executar(QString::fromStdString("kill " + id));
    };
    ui::teste::ResponderBotao(ui::idOK);
    EXPECT_FALSE(pos::FinalizaVenda(c(), tela_).has_value());
    ASSERT_EQ(ui::teste::Mostrados().size(), 1u);
    EXPECT_EQ(ui::teste::Mostrados()[0].caption.toStdString(), "Erro");
    // The counts go through the other connection, which was not cut, and therefore see what the
    // server really kept.
    EXPECT_EQ(outra.Escalar(QStringLiteral("select count(*) from venda")).toInt(), 0);
    EXPECT_EQ(outra.Escalar(QStringLiteral("select count(*) from vendaitem")).toInt(), 0);
    EXPECT_EQ(outra.Escalar(QStringLiteral("select count(*) from produtoalmoxarifado")).toInt(), 0);
    EXPECT_EQ(novasVendas_, 0);
    // The screen was asked once to show the items again, and no new sale was started.
    EXPECT_EQ(atualizacoes_, 1);
    EXPECT_EQ(itens(), 2);
    EXPECT_EQ(pos::AtualizaTotal(c()).toString(2), "58.80");

    // Without the hook the next finish runs through all its steps.
    tela_.aposEtapa = nullptr;
    EXPECT_TRUE(pos::FinalizaVenda(c(), tela_).has_value());
    // One sale with two items and two stock rows: the failed attempt left nothing that would
    // double them.
    EXPECT_EQ(outra.Escalar(QStringLiteral("select count(*) from venda")).toInt(), 1);
    EXPECT_EQ(outra.Escalar(QStringLiteral("select count(*) from vendaitem")).toInt(), 2);
    EXPECT_EQ(outra.Escalar(QStringLiteral("select count(*) from produtoalmoxarifado")).toInt(), 2);
}

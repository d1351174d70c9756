/*
 * Drives the sales browser window from the outside: each test records sales, queues the answers
 * for the dialogs to come, triggers a button or filter, then compares the messages shown, the
 * database row and the number of requests the fiscal simulator received. The answers have to be
 * queued before the action, because the dialogs run inside the call that opens them, and they are
 * used up in the order queued. Reading the shown messages also empties their list, so a bare call
 * to MensagensMostradas discards what earlier steps left. The request counts tell a result fetched
 * by consultation from one obtained by sending again.
 */
#include "pos/frmvendaconsulta.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <filesystem>
#include <memory>

#include "fiscal/model/codigos/situacoes.h"
#include "fiscal/services/nfewebservices.h"
#include "fiscal/services/zorvnfe.h"
#include "platform/datetime.h"
#include "platform/formatos.h"
#include "pos/emitenfce.h"
#include "pos/frmvenda.h"
#include "pos/vendaconsulta.h"
#include "printing/nfedanfeescpos.h"
#include "printing/zorvposprinter.h"
#include "tests/pos/emissaoteste.h"
#include "tests/pos/janelas_apoio.h"
#include "tests/pos/montanfcevenda.h"
#include "tests/support/dialogos.h"
#include "tests/support/fiscal/certificadosteste.h"
#include "tests/support/fiscal/simulador.h"
#include "tests/support/testsupport.h"

namespace zorv::test {
namespace {

using namespace zorv::fiscal;
namespace ui = zorv::platform::ui;
using V = std::vector<std::string>;

// Has 26 characters, above the minimum of fifteen, so the window accepts it at the first prompt.
const char* const kJustificativa = "Cliente desistiu da compra";

// Uses the day/month/year form of the filter hint, so expected hints can be built by joining
// strings.
std::string hoje() { return platform::FormatDateTime("dd/mm/yyyy", platform::Date()); }

// Keeps one browser window per test on top of the issuing fixture. The window's order-printing
// callback only notes the sale id and reports success, so no order is printed here.
class VendaConsultaTest : public EmissaoNFCeTeste {
protected:
    // The base set-up comes first because the window is built from its context. A skip raised
    // there only leaves the base method, so it is checked again before the window is created.
    void SetUp() override {
        EmissaoNFCeTeste::SetUp();
        if (IsSkipped()) return;
        janela_ = std::make_unique<pos::TfrmVendaConsulta>(*ctx_, [this](const std::string& id) {
            pedidos_.push_back(id);
            return true;
        });
    }
    // The window goes first, since it was built on the context that the base class then tears
    // down.
    void TearDown() override {
        janela_.reset();
        EmissaoNFCeTeste::TearDown();
    }
    // The settings are reloaded before each action; the cancel button is seen meanwhile.
    void aoConfigurar() override {
        // The count lets a test prove that an action passed through here. The window is checked
        // for null because it does not exist until the base set-up has finished, nor after
        // TearDown resets it.
        ++configuracoes_;
        if (janela_) botaoDuranteAcao_ = Filho<QPushButton>(*janela_, "btnCancela")->isEnabled();
    }
    // A column name cannot be a bound parameter, so it is spliced into the statement while the id
    // is bound. SQL NULL comes back as the text "NULL", which keeps it apart from an empty string.
    std::string coluna(const std::string& col, const std::string& id) {
        const QVariant v =
            c().Escalar(QStringLiteral("SELECT %1 FROM venda WHERE id_venda = ?").arg(QString::fromStdString(col)),
                        {QString::fromStdString(id)});
        return v.isNull() ? std::string("NULL") : v.toString().toStdString();
    }
    // A sale issued from the browser (late issue) and selected.
    std::string vendaAutorizada() {
        // The sale must exist before abre rebuilds the list, or there would be no row to select.
        // The closing read of the messages drops those of the issue, so the caller sees only its
        // own.
        const std::string id = venda();
        abre();
        janela_->SelecionaVenda(id);
        ui::teste::ResponderBotao(ui::idYes);  // generate?
        ui::teste::ResponderBotao(ui::idNo);   // consumer?
        janela_->Button1Click();
        EXPECT_NE(coluna("ds_xmlnfce", id), "NULL") << ::testing::PrintToString(MensagensMostradas());
        MensagensMostradas();
        return id;
    }
    // FormShow runs once per test, while the list is rebuilt on every call so that sales recorded
    // since the last one appear.
    void abre() {
        if (!aberta_) janela_->FormShow();
        aberta_ = true;
        janela_->MontaConsultaVenda();
    }
    // Cancels the selected sale: Yes, the justification, then `avisos` message boxes answered OK.
    void cancela(const std::string& id, const QString& justificativa, int avisos = 1) {
        // The queue follows the order of the dialogs: confirmation, justification text, then the
        // notices. With the default of one notice, the last OK closes either the success message
        // or the error message.
        ui::teste::ResponderBotao(ui::idYes);
        ui::teste::ResponderTexto(justificativa);
        for (int i = 0; i < avisos; ++i) ui::teste::ResponderBotao(ui::idOK);
        clicaCancelar(id);
    }
    // Queues no answers itself, so a test with an unusual run of dialogs can prepare its own
    // before calling it.
    void clicaCancelar(const std::string& id) {
        janela_->SelecionaVenda(id);
        Filho<QPushButton>(*janela_, "btnCancela")->click();
    }
    // Reads the first column from top to bottom, so comparing the result checks the sort order as
    // well as the rows.
    std::vector<std::string> numeros() {
        std::vector<std::string> r;
        auto* grade = Filho<QTableView>(*janela_, "DBGrid1");
        for (int i = 0; i < grade->model()->rowCount(); ++i)
            r.push_back(grade->model()->index(i, 0).data().toString().toStdString());
        return r;
    }
    std::string dica() { return Filho<QListWidget>(*janela_, "clbCriterio")->toolTip().toStdString(); }
    // Ticks or unticks a filter item; the dialog (when one shows) is answered by `dialogo`.
    void marca(int item, bool marcado, std::function<int(QDialog&)> dialogo = {}) {
        // The handler is registered before the tick changes, because setCheckState opens the
        // dialog and does not return until it is answered. Without a handler, the change is
        // expected to show no dialog.
        if (dialogo) ui::teste::ResponderModal(std::move(dialogo));
        Filho<QListWidget>(*janela_, "clbCriterio")->item(item)->setCheckState(marcado ? Qt::Checked : Qt::Unchecked);
    }

    DialogosDeTeste dialogos_;
    int configuracoes_ = 0;
    // Starts as true, so a false value proves that the settings were reloaded while the button was
    // disabled.
    bool botaoDuranteAcao_ = true;
    bool aberta_ = false;
    // Ids passed to the order-printing callback, in call order.
    std::vector<std::string> pedidos_;
    std::unique_ptr<pos::TfrmVendaConsulta> janela_;
};

// Filters add up: each ticked item narrows the list and adds its line to the hint. The three sales
// are made in the order a, b, ontem, so their numbers rise in that order and the list shows them
// reversed.
TEST_F(VendaConsultaTest, ListOpensOnTodayNewestFirstAndFilters) {
    const std::string a = venda(), b = venda(), ontem = venda();
    // Only the date moves back. The sale keeps the highest number, which lets the number filter
    // include it while the date filter leaves it out.
    c().Executar(QStringLiteral("UPDATE venda SET dt_emissao = current_date - INTERVAL 1 DAY WHERE id_venda = ?"),
                 {QString::fromStdString(ontem)});
    // Both totals are read from the table, so the test does not depend on which sales the database
    // already held.
    const int todas = c().Escalar(QStringLiteral("SELECT COUNT(*) FROM venda")).toInt();
    const int deHoje =
        c().Escalar(QStringLiteral("SELECT COUNT(*) FROM venda WHERE dt_emissao = current_date")).toInt();
    EXPECT_EQ(janela_->windowTitle(), QStringLiteral("Consulta Venda"));
    abre();
    auto* lista = Filho<QListWidget>(*janela_, "clbCriterio");
    // Item 1 is the emission date filter, ticked on opening with today at both ends.
    EXPECT_EQ(lista->item(1)->checkState(), Qt::Checked);
    std::vector<std::string> n = numeros();
    ASSERT_EQ(static_cast<int>(n.size()), deHoje);
    EXPECT_EQ(n[0], b);
    EXPECT_EQ(n[1], a);
    EXPECT_EQ(dica(), "Filtro(s) \nEmissão entre '" + hoje() + "' e '" + hoje() + "'");
    auto* grade = Filho<QTableView>(*janela_, "DBGrid1");
    EXPECT_EQ(grade->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Número"));
    EXPECT_EQ(grade->model()->index(0, 2).data().toString(), QStringLiteral("15,00"));
    // The alignment is a set of flags, so it is masked to look at the right-hand one alone.
    EXPECT_EQ(grade->model()->index(0, 2).data(Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignRight,
              Qt::AlignRight);
    EXPECT_EQ(grade->editTriggers(), QAbstractItemView::NoEditTriggers);
    EXPECT_EQ(grade->selectionBehavior(), QAbstractItemView::SelectRows);

    // Unticking asks nothing, so no handler is given. With no filter left, every sale in the table
    // is listed and the hint keeps only its heading.
    marca(1, false);
    EXPECT_EQ(static_cast<int>(numeros().size()), todas);
    EXPECT_EQ(dica(), "Filtro(s) ");

    // The range runs from a to ontem, both ends included, and b lies between them, so three rows
    // come back.
    marca(0, true, [&](QDialog& d) {
        d.findChild<QLineEdit*>(QStringLiteral("edtCompra1"))->setText(QString::fromStdString(a));
        d.findChild<QLineEdit*>(QStringLiteral("edtCompra2"))->setText(QString::fromStdString(ontem));
        return static_cast<int>(QDialog::Accepted);
    });
    EXPECT_EQ(numeros(), (V{ontem, b, a}));
    EXPECT_EQ(dica(), "Filtro(s) \nNúmero entre '" + a + "' e '" + ontem + "'");

    // A cancelled dialog unticks its item and changes nothing.
    marca(2, true, [](QDialog&) { return static_cast<int>(QDialog::Rejected); });
    // The number filter set earlier must survive the rejected dialog, hence the same three rows
    // afterwards.
    EXPECT_EQ(lista->item(2)->checkState(), Qt::Unchecked);
    EXPECT_EQ(numeros(), (V{ontem, b, a}));

    // Accepting the dialog untouched keeps today at both ends. Combined with the number range,
    // this drops ontem, which is dated yesterday, and leaves b and a.
    marca(1, true, [](QDialog&) { return static_cast<int>(QDialog::Accepted); });
    EXPECT_EQ(numeros(), (V{b, a}));
    EXPECT_EQ(dica(),
              "Filtro(s) \nNúmero entre '" + a + "' e '" + ontem + "'\nEmissão em '" + hoje() + "' e '" + hoje() + "'");
    // Each sale totals 15,00, inside 10,00 to 20,00, so the rows stay the same and only the hint
    // grows.
    marca(2, true, [](QDialog& d) {
        d.findChild<QLineEdit*>(QStringLiteral("edtValor1"))->setText(QStringLiteral("10,00"));
        d.findChild<QLineEdit*>(QStringLiteral("edtValor2"))->setText(QStringLiteral("20,00"));
        return static_cast<int>(QDialog::Accepted);
    });
    EXPECT_EQ(numeros(), (V{b, a}));
    EXPECT_NE(dica().find("\nValores entre: 10,00 e 20,00"), std::string::npos) << dica();
}

// One button serves both cases: a sale without a stored document is issued after a confirmation,
// and a sale that has one is printed again without contacting the authority.
TEST_F(VendaConsultaTest, LateIssueAndReprintGoThroughTheIssue) {
    const std::string id = venda();
    abre();
    janela_->SelecionaVenda(id);
    // Refusing the first question ends the action: one message is shown and nothing is sent.
    ui::teste::ResponderBotao(ui::idNo);
    janela_->Button1Click();
    EXPECT_EQ(MensagensMostradas(), V{pos::kMsgGerarCupom});
    EXPECT_EQ(sim_->pedidos("NfeAutorizacao"), 0);

    ui::teste::ResponderBotao(ui::idYes);
    ui::teste::ResponderBotao(ui::idNo);
    janela_->Button1Click();
    EXPECT_EQ(sim_->pedidos("NfeAutorizacao"), 1);
    EXPECT_NE(coluna("ds_xmlnfce", id), "NULL") << ::testing::PrintToString(MensagensMostradas());
    // The selection has to stay on the same sale after the issue, because the reprint below acts
    // on whatever is selected.
    EXPECT_EQ(janela_->VendaSelecionada(), id);

    // Reprint: the stored document on the printer, nothing sent.
    if (impressora_.Ativo()) impressora_.Desativar();
    // The printer is deactivated and its file removed, so the file found later can only come from
    // the reprint.
    std::filesystem::remove(porta_);
    MensagensMostradas();
    janela_->Button1Click();
    // No answers were queued and no messages may appear: a reprint asks nothing.
    EXPECT_EQ(MensagensMostradas(), V{});
    ASSERT_TRUE(std::filesystem::exists(porta_));
    const std::string recibo = ReadFile(porta_);
    EXPECT_NE(recibo.find("PDV - Keldra"), std::string::npos);
    // Only the first four digits of the key are sought, so the check does not depend on how the
    // key is spaced on paper.
    EXPECT_NE(recibo.find(coluna("ds_chave", id).substr(0, 4)), std::string::npos);
    EXPECT_EQ(sim_->pedidos("NfeAutorizacao"), 1);
    EXPECT_EQ(janela_->VendaSelecionada(), id);
}

TEST_F(VendaConsultaTest, PendingSaleIsResolvedByConsultationWithItsNumber) {
    const std::string id = venda();
    // The client gives up after 1.5 seconds while the simulator stalls for 3, so the request
    // arrives but its reply is lost.
    timeOut_ = 1500;
    sim_->enfileirar(R"({"service": "NfeAutorizacao", "fault": "timeout", "seconds": 3})");
    abre();
    janela_->SelecionaVenda(id);
    ui::teste::ResponderBotao(ui::idYes);
    ui::teste::ResponderBotao(ui::idNo);
    // The third answer closes the error message that follows the lost reply.
    ui::teste::ResponderBotao(ui::idOK);
    janela_->Button1Click();
    EXPECT_EQ(coluna("ds_xmlnfce", id), "NULL");
    // The invoice number must already be stored although the document is not, since the next
    // attempt has to resolve that same number instead of taking a new one.
    const std::string numero = coluna("id_nfce", id);
    ASSERT_NE(numero, "NULL");
    MensagensMostradas();

    // The longer limit lets the second attempt finish. It queues a single Yes, as the consumer
    // question is not expected again.
    timeOut_ = 10000;
    ui::teste::ResponderBotao(ui::idYes);
    janela_->Button1Click();
    EXPECT_NE(coluna("ds_xmlnfce", id), "NULL") << ::testing::PrintToString(MensagensMostradas());
    EXPECT_EQ(coluna("id_nfce", id), numero);
    // Still one request: the document came from consulting the authority, not from a second
    // sending.
    EXPECT_EQ(sim_->pedidos("NfeAutorizacao"), 1);
}

// Each case issues its own sale and cancels it under a different simulator script. A registered
// cancellation fills the protocol, justification and date columns, while a refusal leaves the
// protocol and date NULL and shows the status and reason.
TEST_F(VendaConsultaTest, CancellationIsStoredFor135And155AndNothingForARefusal) {
    const struct {
        const char* nome;
        // Null means that the simulator keeps its normal behaviour.
        const char* roteiro;
        bool gravada;
    } casos[] = {{"135", nullptr, true},
                 {"155", R"({"config": {"cancelMinutes": 0}})", true},
                 {"recusa", R"({"service": "RecepcaoEvento", "cStat": 220, "xMotivo": "Rejeição: prazo"})", false}};
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        const std::string id = vendaAutorizada();
        if (caso.roteiro) sim_->controle(caso.roteiro);
        // Taken after the issue, which reloads the settings too, so the later comparison sees the
        // cancellation alone.
        const int antes = configuracoes_;
        cancela(id, QString::fromUtf8(kJustificativa));
        // Puts the cancellation window back to 30 minutes, or the zero of the "155" case would
        // carry over to the next one.
        sim_->controle(R"({"config": {"cancelMinutes": 30}})");
        EXPECT_GT(configuracoes_, antes);
        EXPECT_FALSE(botaoDuranteAcao_);
        EXPECT_TRUE(Filho<QPushButton>(*janela_, "btnCancela")->isEnabled());
        // Refers to the reply held by the fiscal component, so it must be read before the next
        // case sends another event.
        const auto& ret = nfce_.WebServices().EnvEvento.EventoRetorno.retEvento.Items(0).RetInfEvento;
        const V mensagens = MensagensMostradas();
        if (caso.gravada) {
            EXPECT_TRUE(situacoes::CancelamentoRegistrado.contem(ret.cStat)) << ret.cStat;
            EXPECT_EQ(mensagens, (V{pos::kMsgConfirmaCancelamento, pos::kMsgCancelamentoRealizado}));
            EXPECT_EQ(coluna("ds_protocolocanc", id), ret.nProt);
            EXPECT_EQ(coluna("ds_justificacanc", id), kJustificativa);
            // The stored moment is the registration time from the authority's reply, not the local
            // clock.
            EXPECT_EQ(coluna("ds_dhcanc", id), platform::FormatDateTime("dd/mm/yyyy hh:nn:ss", ret.dhRegEvento));
            EXPECT_EQ(janela_->VendaSelecionada(), id);
        } else {
            EXPECT_EQ(ret.cStat, 220);
            EXPECT_EQ(mensagens, (V{pos::kMsgConfirmaCancelamento,
                                    std::string(pos::kMsgErroCancelamento) + "220\rMotivo: Rejeição: prazo"}));
            EXPECT_EQ(coluna("ds_protocolocanc", id), "NULL");
            EXPECT_EQ(coluna("ds_dhcanc", id), "NULL");
        }
    }
}

// The three texts have 14 characters, only spaces, and exactly 15. The first gets the "too short"
// message, the second the "blank" one, and the third is accepted, so the limit itself counts as
// valid. The confirmation is asked once, not before each new prompt.
TEST_F(VendaConsultaTest, JustificationIsAskedAgainUntilItHasFifteenCharacters) {
    const std::string id = vendaAutorizada();
    ui::teste::ResponderBotao(ui::idYes);
    ui::teste::ResponderTexto(QStringLiteral("Quatorze letra"));
    ui::teste::ResponderBotao(ui::idOK);
    ui::teste::ResponderTexto(QStringLiteral("   "));
    ui::teste::ResponderBotao(ui::idOK);
    ui::teste::ResponderTexto(QStringLiteral("Quinze letras!!"));
    ui::teste::ResponderBotao(ui::idOK);
    clicaCancelar(id);
    EXPECT_EQ(MensagensMostradas(), (V{pos::kMsgConfirmaCancelamento, pos::kMsgJustificativaCurta,
                                       pos::kMsgJustificativaBranco, pos::kMsgCancelamentoRealizado}));
    EXPECT_EQ(coluna("ds_justificacanc", id), "Quinze letras!!");
    // The rejected texts must not reach the authority, so a single event is counted.
    EXPECT_EQ(sim_->pedidos("RecepcaoEvento"), 1);
}

TEST_F(VendaConsultaTest, LostCancellationIsRecoveredWithoutASecondEvent) {
    const std::string id = vendaAutorizada();
    // The trigger refuses every update of venda, so the authority registers the cancellation but
    // the program cannot store it.
    c().Executar(
        QStringLiteral("CREATE TRIGGER recusa_cancelamento BEFORE UPDATE ON venda FOR EACH ROW "
                       "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'gravação recusada'"));
    cancela(id, QString::fromUtf8(kJustificativa));
    const V primeira = MensagensMostradas();
    // Must hold before the second message is read below; the pair is the confirmation and the
    // database error.
    ASSERT_EQ(primeira.size(), 2u);
    EXPECT_NE(primeira[1].find("recusada"), std::string::npos) << primeira[1];
    const std::string nProt = nfce_.WebServices().EnvEvento.EventoRetorno.retEvento.Items(0).RetInfEvento.nProt;
    ASSERT_EQ(nProt.size(), 15u);
    EXPECT_EQ(coluna("ds_protocolocanc", id), "NULL");
    // The trigger has to go before the second attempt, or that update would fail as well.
    c().Executar(QStringLiteral("DROP TRIGGER recusa_cancelamento"));

    cancela(id, QString::fromUtf8(kJustificativa));
    EXPECT_EQ(MensagensMostradas(), (V{pos::kMsgConfirmaCancelamento, pos::kMsgCancelamentoRealizado}));
    EXPECT_EQ(coluna("ds_protocolocanc", id), nProt);
    // The protocol is the one from the first attempt and the event count has not moved, so the
    // second attempt recovered the registered cancellation by consultation.
    EXPECT_EQ(sim_->pedidos("RecepcaoEvento"), 1);
}

TEST_F(VendaConsultaTest, DuplicateEventIsResolvedByAFreshConsultation) {
    const std::string id = vendaAutorizada();
    cancela(id, QString::fromUtf8(kJustificativa));
    const std::string nProt = coluna("ds_protocolocanc", id);
    ASSERT_NE(nProt, "NULL");
    // Clearing the protocol makes the sale look uncancelled to the program, while the authority
    // still holds the event.
    c().Executar(QStringLiteral("UPDATE venda SET ds_protocolocanc = NULL WHERE id_venda = ?"),
                 {QString::fromStdString(id)});
    // The consultation inside the cancellation still shows the invoice authorised: the event goes,
    // is refused as a duplicate, and a fresh consultation gives the registered cancellation.
    sim_->enfileirar(R"({"service": "NfeConsulta2", "cStat": 100})");
    MensagensMostradas();
    cancela(id, QString::fromUtf8(kJustificativa));
    EXPECT_EQ(nfce_.WebServices().EnvEvento.EventoRetorno.retEvento.Items(0).RetInfEvento.cStat,
              situacoes::EventoDuplicado);
    EXPECT_EQ(MensagensMostradas(), (V{pos::kMsgConfirmaCancelamento, pos::kMsgCancelamentoRealizado}));
    EXPECT_EQ(coluna("ds_protocolocanc", id), nProt);
    // Two events: the original one and the one refused as a duplicate. The protocol stored in the
    // end is that of the original.
    EXPECT_EQ(sim_->pedidos("RecepcaoEvento"), 2);
}

// Each of these situations must be settled from the selection and the stored row alone. The
// request counts at the end confirm that neither a consultation nor an event went out.
TEST_F(VendaConsultaTest, ChecksBeforeTheAuthority) {
    const std::string semNota = venda();
    const std::string cancelada = vendaAutorizada();
    c().Executar(QStringLiteral("UPDATE venda SET ds_protocolocanc = '135260000000001' WHERE id_venda = ?"),
                 {QString::fromStdString(cancelada)});
    const std::string denegada = venda();
    // A denied invoice has a number and a status but no document. Its stored reason is the very
    // message that both buttons must show.
    c().Executar(QStringLiteral("UPDATE venda SET id_nfce = 900, ds_cStat = '301', ds_xMotivo = 'Uso Denegado: "
                                "Irregularidade fiscal do emitente' WHERE id_venda = ?"),
                 {QString::fromStdString(denegada)});
    // Baseline taken after the one real issue, so later consultations would show as a difference.
    const int consultas = sim_->pedidos("NfeConsulta2");
    janela_->MontaConsultaVenda();

    // An empty id leaves no row selected, the state in which all three buttons must answer with
    // the same notice.
    janela_->SelecionaVenda("");
    ui::teste::ResponderBotao(ui::idOK);
    Filho<QPushButton>(*janela_, "btnCancela")->click();
    EXPECT_EQ(MensagensMostradas(), V{pos::kMsgNenhumRegistro});
    for (const char* botao : {"Button1", "Button2"}) {
        ui::teste::ResponderBotao(ui::idOK);
        Filho<QPushButton>(*janela_, botao)->click();
        EXPECT_EQ(MensagensMostradas(), V{pos::kMsgNenhumRegistro}) << botao;
    }
    const struct {
        std::string id;
        const char* botao;
        std::string mensagem;
    } casos[] = {{semNota, "btnCancela", pos::kMsgCupomNaoGerado},
                 {cancelada, "btnCancela", pos::kMsgJaCancelado},
                 {denegada, "btnCancela", "Uso Denegado: Irregularidade fiscal do emitente"},
                 {denegada, "Button1", "Uso Denegado: Irregularidade fiscal do emitente"}};
    for (const auto& caso : casos) {
        janela_->SelecionaVenda(caso.id);
        ui::teste::ResponderBotao(ui::idOK);
        Filho<QPushButton>(*janela_, caso.botao)->click();
        EXPECT_EQ(MensagensMostradas(), V{caso.mensagem}) << caso.botao;
    }
    EXPECT_EQ(sim_->pedidos("RecepcaoEvento"), 0);
    EXPECT_EQ(sim_->pedidos("NfeConsulta2"), consultas);
    // The single authorisation belongs to the sale issued during the set-up; pressing Button1 on
    // the denied sale adds none.
    EXPECT_EQ(sim_->pedidos("NfeAutorizacao"), 1);
}

TEST_F(VendaConsultaTest, FiscalFailureIsShownAndTheButtonComesBack) {
    const std::string id = vendaAutorizada();
    // The reply to the event cannot be parsed, so the cancellation ends in an error after the
    // button was disabled.
    sim_->enfileirar(R"({"service": "RecepcaoEvento", "fault": "malformed"})");
    cancela(id, QString::fromUtf8(kJustificativa));
    const V mensagens = MensagensMostradas();
    ASSERT_EQ(mensagens.size(), 2u);
    EXPECT_NE(mensagens[1].find("RecepcaoEvento"), std::string::npos) << mensagens[1];
    // The button must be enabled again on the error path too, or no further cancellation could be
    // started from this window.
    EXPECT_TRUE(Filho<QPushButton>(*janela_, "btnCancela")->isEnabled());
    EXPECT_EQ(coluna("ds_protocolocanc", id), "NULL");
}

TEST_F(VendaConsultaTest, OrderReprintAsksFirst) {
    const std::string id = venda();
    abre();
    janela_->SelecionaVenda(id);
    ui::teste::ResponderBotao(ui::idNo);
    janela_->Button2Click();
    EXPECT_TRUE(pedidos_.empty());
    ui::teste::ResponderBotao(ui::idYes);
    janela_->Button2Click();
    EXPECT_EQ(pedidos_, V{id});
    // Both attempts ask the question, but only the one answered Yes reached the callback.
    EXPECT_EQ(MensagensMostradas(), (V{pos::kMsgConfirmaPedido, pos::kMsgConfirmaPedido}));
}

TEST(VendaConsultaRegistroTest, TheSaleWindowMenuOpensTheBrowser) {
    // The hook is global to the process, so it is cleared first to prove that the registration
    // fills it, and again at the end so that later tests do not find it set.
    pos::AbreVendaConsulta = nullptr;
    pos::RegistraVendaConsulta();
    EXPECT_TRUE(static_cast<bool>(pos::AbreVendaConsulta));
    pos::AbreVendaConsulta = nullptr;
}

TEST(VendaConsultaLoteTest, EverySendingHasItsOwnBatchNumber) {
    const std::int64_t a = pos::LoteDeEnvio(), b = pos::LoteDeEnvio();
    // Two calls in a row must give rising numbers even when made at practically the same instant,
    // and the number must fit in 15 digits.
    EXPECT_LT(a, b);
    EXPECT_LE(std::to_string(b).size(), 15u);
}

}  // namespace
}  // namespace zorv::test

/*
 * Drives the client selection window as a user would, against a test database with thousands of
 * clients, and reads the resulting rows back from its model. The fixture seeds the rows and sets
 * the app:: globals that decide whose clients are listed. A search runs as soon as the search text
 * or a radio button changes; after a change made directly in the database or to a global,
 * Pesquisar() has to be called. Dialogs and message boxes are modal, so their replies are queued
 * through ui::teste before the action that opens them, and mostrados() then returns the texts in
 * the order they appeared.
 */
#include "registries/frmclienteselecao.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QButtonGroup>
#include <QHeaderView>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTableView>
#include <QTest>

#include "app/frmprincipal.h"
#include "app/globais.h"
#include "app/registro_janelas.h"
#include "platform/db/conexao.h"
#include "tests/registries/bancoregistros.h"

namespace zorv::registries {
namespace {

namespace ui = platform::ui;

// The demo shop with 10,000 more clients of the running company and store.
class ClienteSelecaoDb : public test::BancoRegistros {
protected:
    void SetUp() override {
        test::BancoRegistros::SetUp();
        // A skip raised in the base SetUp does not end this function by itself, so it is checked
        // before db_ is used.
        if (IsSkipped()) return;
        db_->ExecutarScript(
            "INSERT INTO cli_for (id_clifor, id_empresa, id_almoxarifado, id_tipo, tp_pessoa, nm_cliente, ds_cidade, "
            "cgc_cpf) SELECT seq + 100, 1, 1, 1, 'F', CONCAT('CLIENTE ', LPAD(seq, 5, '0')), "
            "IF(seq % 2 = 0, 'BELEM', 'ARACAJU'), NULL FROM seq_1_to_10000;");
        // Codes are seq + 100, so CLIENTE 00001 has code 101 and CLIENTE 00002 has 102. Odd
        // numbers live in ARACAJU and even ones in BELEM, which the ordering test relies on.
        app::IdEmpresa = "1";
        app::IdAlmoxarifado = "1";
        app::CadastroCompartilhado = false;
    }
    void TearDown() override {
        // The flag is a global that outlives the fixture, and the shared registries test leaves it
        // true.
        app::CadastroCompartilhado = false;
        test::BancoRegistros::TearDown();
    }
    // Reads by field name, so the tests do not depend on the position of a column.
    static QString celula(TfrmClienteSelecao& f, int linha, const char* campo) {
        return f.qryClienteSel->Campo(linha, campo).toString();
    }
    // A real click, so the window's own handler runs. The id must exist in the group, because
    // button() returns null for an unknown one.
    static void criterio(TfrmClienteSelecao& f, int id) { f.criterio->button(id)->click(); }
};

TEST_F(ClienteSelecaoDb, ListsTheRunningStoresClientsAndSearches) {
    TfrmClienteSelecao f;
    EXPECT_EQ(f.windowTitle().toStdString(), "Seleção de Clientes");
    // The 10,000 seeded rows plus the two demo clients, codes 1 and 2.
    EXPECT_EQ(f.qryClienteSel->rowCount(), 10002);  // kind 3 (a supplier) is left out
    // The default order is by name: by code, MARIA DA SILVA with code 1 would come first.
    EXPECT_EQ(celula(f, 0, "nm_cliente").toStdString(), "CLIENTE 00001");
    QTest::keyClicks(f.edtBusca, QStringLiteral("MARIA"));
    ASSERT_EQ(f.qryClienteSel->rowCount(), 1);
    EXPECT_EQ(celula(f, 0, "id_clifor").toStdString(), "1");
    // Under "Código" letters are not typed.
    criterio(f, 0);
    // Typed key by key, since setText() would bypass the filtering of single keystrokes.
    QTest::keyClicks(f.edtBusca, QStringLiteral("ab2c"));
    EXPECT_EQ(f.edtBusca->text().toStdString(), "2");
    // The code is compared whole. A prefix match on 2 would also bring the seeded codes 200 to
    // 299.
    ASSERT_EQ(f.qryClienteSel->rowCount(), 1);
    EXPECT_EQ(celula(f, 0, "nm_cliente").toStdString(), "COMERCIO BOA VISTA LTDA");
    // Inactive clients only under "Inativo" or "Ambos".
    c().Executar(QStringLiteral("update cli_for set sn_cancelado = 'S' where id_clifor = 2"));
    // The update went straight to the database, so the search is repeated by hand. The text is
    // still "2", and that client is now inactive.
    f.Pesquisar();
    EXPECT_EQ(f.qryClienteSel->rowCount(), 0);
    f.situacao->button(1)->click();
    EXPECT_EQ(f.qryClienteSel->rowCount(), 1);
}

TEST_F(ClienteSelecaoDb, TitleClicksOrderByEachColumnInTurnAndPaintTheTitleRed) {
    TfrmClienteSelecao f;
    // Finds the column number for a field, or -1. It relies on ColunasClientes() listing the
    // fields in the order of the model's columns.
    const auto titulo = [&](const char* campo) {
        for (int c = 0; c < f.qryClienteSel->columnCount(); ++c)
            if (std::string(ColunasClientes()[static_cast<std::size_t>(c)].campo) == campo) return c;
        return -1;
    };
    // Each click on a title not yet in ListaOrdenacao appends it, so the first one clicked is the
    // main sort key and the next breaks its ties.
    f.DBGrid1TitleClick(titulo("ds_cidade"));
    f.DBGrid1TitleClick(titulo("nm_cliente"));
    EXPECT_EQ(f.ListaOrdenacao, (std::vector<std::string>{"ds_cidade", "nm_cliente"}));
    EXPECT_EQ(celula(f, 0, "nm_cliente").toStdString(), "CLIENTE 00001");  // ARACAJU first, then by name
    // CLIENTE 00002 is in BELEM and falls behind the ARACAJU rows, so 00003 follows 00001.
    EXPECT_EQ(celula(f, 1, "nm_cliente").toStdString(), "CLIENTE 00003");
    const auto cor = [&](const char* campo) {
        return f.qryClienteSel->headerData(titulo(campo), Qt::Horizontal, Qt::ForegroundRole).value<QBrush>().color();
    };
    EXPECT_EQ(cor("ds_cidade"), QColor(Qt::red));
    EXPECT_EQ(cor("ds_rua"), QColor(Qt::black));
    // A second click on the same title takes it out of the order. Only the name is left, and 00002
    // comes second again.
    f.DBGrid1TitleClick(titulo("ds_cidade"));
    EXPECT_EQ(f.ListaOrdenacao, (std::vector<std::string>{"nm_cliente"}));
    EXPECT_EQ(celula(f, 0, "nm_cliente").toStdString(), "CLIENTE 00001");
    EXPECT_EQ(celula(f, 1, "nm_cliente").toStdString(), "CLIENTE 00002");
    // A column is at least as wide as its title.
    const QFontMetrics fm(f.DBGrid1->horizontalHeader()->font());
    EXPECT_GE(f.DBGrid1->columnWidth(titulo("nm_contato")), fm.horizontalAdvance(QStringLiteral("Contato")));
    EXPECT_GE(f.DBGrid1->columnWidth(titulo("nm_cliente")), 189);
}

TEST_F(ClienteSelecaoDb, CpfSearchMatchesTheMaskedTextAndAnInvalidNumberSearchesNothing) {
    TfrmClienteSelecao f;
    // Queues the reply to the document dialog: it fills in the text, then either cancels or
    // presses OK and returns whatever result the dialog reached. The text is kept as a bare
    // pointer until the dialog opens, so pass only literals.
    const auto responde = [](const char* texto, bool cancela) {
        ui::teste::ResponderModal([texto, cancela](QDialog& d) {
            auto* e = d.findChild<QLineEdit*>(QStringLiteral("edtDocumento"));
            e->setText(QString::fromUtf8(texto));
            if (cancela) return int(QDialog::Rejected);
            d.findChild<QPushButton*>(QStringLiteral("btnOK"))->click();
            return d.result();
        });
    };
    responde("12345678909", false);
    criterio(f, 5);
    // The digits take the CPF mask, 12345678909 becoming 123.456.789-09, which is how the column
    // stores them.
    EXPECT_EQ(f.DocumentoBusca, "123.456.789-09");
    ASSERT_EQ(f.qryClienteSel->rowCount(), 1);
    EXPECT_EQ(celula(f, 0, "nm_cliente").toStdString(), "MARIA DA SILVA");
    // An invalid number: its message, the dialog stays, and cancelling lists every client.
    ui::teste::Limpar();
    responde("12345678900", true);
    ui::teste::ResponderBotao(ui::idOK);
    criterio(f, 4);  // CNPJ: the same dialog with its mask
    responde("11222333000100", true);
    criterio(f, 5);
    // Cancelling also drops the number left by the earlier search, so no document filter remains.
    EXPECT_TRUE(f.DocumentoBusca.empty());
    EXPECT_EQ(f.qryClienteSel->rowCount(), 10002);
    ui::teste::Limpar();
    ui::teste::ResponderModal([](QDialog& d) {
        d.findChild<QLineEdit*>(QStringLiteral("edtDocumento"))->setText(QStringLiteral("12345678900"));
        // The message opens from inside the OK click, so its reply is queued while the dialog is
        // already running.
        ui::teste::ResponderBotao(ui::idOK);
        d.findChild<QPushButton*>(QStringLiteral("btnOK"))->click();
        EXPECT_NE(d.result(), QDialog::Accepted);
        return int(QDialog::Rejected);
    });
    criterio(f, 5);
    // The empty first entry is the document dialog itself, which is recorded without a text.
    EXPECT_EQ(mostrados(), (std::vector<std::string>{"", "C.P.F inválido. Verifique !"}));
    EXPECT_EQ(f.qryClienteSel->rowCount(), 10002);
}

TEST_F(ClienteSelecaoDb, LikeWildcardsAndQuotesMatchThemselves) {
    db_->ExecutarScript(
        "INSERT INTO cli_for (id_clifor, id_empresa, id_almoxarifado, id_tipo, nm_cliente) VALUES "
        "(50001, 1, 1, 1, 'A%B LTDA'), (50002, 1, 1, 1, 'AXB LTDA'), (50003, 1, 1, 1, 'A_C'), (50004, 1, 1, 1, 'ABC'), "
        "(50005, 1, 1, 1, 'D''AVILA');");
    TfrmClienteSelecao f;
    // setText() starts the search at once, so the rows can be read right after it.
    const auto busca = [&](const char* t) {
        f.edtBusca->setText(QString::fromUtf8(t));
        std::vector<std::string> r;
        for (int i = 0; i < f.qryClienteSel->rowCount(); ++i) r.push_back(celula(f, i, "nm_cliente").toStdString());
        return r;
    };
    // Taken as a wildcard, "A%" would also match AXB LTDA, A_C and ABC.
    EXPECT_EQ(busca("A%"), std::vector<std::string>{"A%B LTDA"});
    // Here an unescaped "_" would stand for one character and bring ABC, AXB LTDA and A%B LTDA
    // too.
    EXPECT_EQ(busca("A_"), std::vector<std::string>{"A_C"});
    EXPECT_EQ(busca("D'A"), std::vector<std::string>{"D'AVILA"});
}

TEST_F(ClienteSelecaoDb, SharedRegistriesListEveryCompany) {
    db_->ExecutarScript(
        "INSERT INTO cli_for (id_clifor, id_empresa, id_almoxarifado, id_tipo, nm_cliente) VALUES "
        "(60001, 2, 1, 1, 'OUTRA EMPRESA');");
    TfrmClienteSelecao f;
    f.edtBusca->setText(QStringLiteral("OUTRA"));
    EXPECT_EQ(f.qryClienteSel->rowCount(), 0);
    // The flag is read at each search, not when the window is built, so an open window follows it
    // after Pesquisar().
    app::CadastroCompartilhado = true;
    f.Pesquisar();
    EXPECT_EQ(f.qryClienteSel->rowCount(), 1);
}

TEST_F(ClienteSelecaoDb, MarksSurviveReloadsAndLimitTheActions) {
    TfrmClienteSelecao f;
    f.edtBusca->setText(QStringLiteral("MARIA"));
    // Marks the current row. Marks are kept as client codes, not row numbers, which is why they
    // survive a change of the listed rows.
    f.DBGrid1DblClick();
    EXPECT_EQ(f.ListaMarcados, std::vector<std::string>{"1"});
    EXPECT_EQ(f.qryClienteSel->data(f.qryClienteSel->index(0, 0), Qt::CheckStateRole).toInt(), Qt::Checked);
    f.edtBusca->setText(QStringLiteral("COMERCIO"));
    QTest::keyClick(f.DBGrid1, Qt::Key_Space);
    f.edtBusca->setText(QStringLiteral("MARIA"));
    EXPECT_EQ(f.qryClienteSel->data(f.qryClienteSel->index(0, 0), Qt::CheckStateRole).toInt(), Qt::Checked);
    ASSERT_EQ(f.ListaMarcados.size(), 2u);
    // Two marked: the envelope (one of them outside the list), alteration and deletion refuse.
    f.edtBusca->setText(QStringLiteral("CLIENTE 00001"));
    // One reply for each of the three refusals below.
    for (int i = 0; i < 3; ++i) ui::teste::ResponderBotao(ui::idOK);
    f.Envelope->trigger();
    f.BitBtn2->click();
    f.BitBtn5->click();
    EXPECT_EQ(mostrados(), (std::vector<std::string>{"Para imprimir o envelope, selecione apenas UM registro",
                                                     "Para alterar, selecione apenas UM registro !",
                                                     "Para excluir, selecione apenas UM registro !"}));
    // None marked: the labels ask for a mark.
    ui::teste::Limpar();
    // The list is emptied directly, without going through the toggling of rows.
    f.ListaMarcados.clear();
    ui::teste::ResponderBotao(ui::idOK);
    f.Etiqueta->trigger();
    EXPECT_EQ(mostrados(),
              std::vector<std::string>{"Por favor selecione o registro, clicando duas vezes sobre o registro."});
}

TEST_F(ClienteSelecaoDb, DeletionTakesTheCurrentRowAndNamesIt) {
    TfrmClienteSelecao f;
    f.edtBusca->setText(QStringLiteral("CLIENTE 0000"));
    f.DBGrid1->selectRow(0);
    f.DBGrid1DblClick();  // CLIENTE 00001 marked
    // The current row now differs from the marked one: deletion must take 102 and leave the mark
    // on 101 alone.
    f.DBGrid1->selectRow(1);
    ui::teste::ResponderBotao(ui::idYes);
    f.BitBtn5->click();
    ASSERT_EQ(mostrados().size(), 1u);
    EXPECT_EQ(mostrados()[0], "Confirma a Exclusão do Registro ?\r\r102 - CLIENTE 00002");
    EXPECT_FALSE(c().Escalar(QStringLiteral("select id_clifor from cli_for where id_clifor = 102")).isValid());
    EXPECT_TRUE(c().Escalar(QStringLiteral("select id_clifor from cli_for where id_clifor = 101")).isValid());
    EXPECT_EQ(f.ListaMarcados, std::vector<std::string>{"101"});
    // "CLIENTE 0000" matches 00001 to 00009, nine rows, less the deleted one.
    EXPECT_EQ(f.qryClienteSel->rowCount(), 8);
}

TEST_F(ClienteSelecaoDb, ACashierCannotIncludeDeleteOrPrint) {
    app::CategoriaUsuario = "C";
    TfrmClienteSelecao f;
    for (int i = 0; i < 4; ++i) ui::teste::ResponderBotao(ui::idOK);
    f.BitBtn1->click();
    f.BitBtn5->click();
    f.BitBtn3->click();
    f.BitBtn2->click();  // alteration stays open: here no record window is registered
    EXPECT_EQ(mostrados(),
              (std::vector<std::string>{"Usuário com restrições\rOperação cancelada",
                                        "Usuário com restrições\rOperação cancelada",
                                        "Usuário com restrições\rOperação cancelada", "Módulo não disponível"}));
}

TEST_F(ClienteSelecaoDb, AlterationOpensTheRecordWindowForTheCurrentRowAndComesBackToIt) {
    std::vector<int> alterados;
    // Takes the place of the record window: it notes the code it was given and renames the client
    // so that it sorts to the top.
    AberturaCliente().alteracao = [&](QWidget*, int id) {
        alterados.push_back(id);
        c().Executar(QStringLiteral("update cli_for set nm_cliente = 'AAA PRIMEIRO' where id_clifor = ?"), {id});
    };
    TfrmClienteSelecao f;
    f.edtBusca->setText(QStringLiteral("CLIENTE 0000"));
    f.DBGrid1->selectRow(0);
    f.DBGrid1DblClick();
    f.DBGrid1->selectRow(4);
    f.edtBusca->clear();
    // Row 6 of the full list is CLIENTE 00007, code 107, while the only mark is on 101. Alteration
    // follows the current row here.
    f.DBGrid1->selectRow(6);
    const int id = f.CampoAtual("id_clifor").toInt();
    f.BitBtn2->click();
    // The hook is global and holds references to locals of this test, so it is emptied before they
    // go.
    AberturaCliente() = {};
    EXPECT_EQ(alterados, std::vector<int>{id});
    // The rename moved the client from row 6 to the top, so the window must find it again by code
    // and not by row number.
    EXPECT_EQ(f.CampoAtual("id_clifor").toInt(), id);
    EXPECT_EQ(f.CampoAtual("nm_cliente").toString().toStdString(), "AAA PRIMEIRO");
}

TEST_F(ClienteSelecaoDb, TheSidePanelButtonOpensTheRegisteredListOnce) {
    app::TfrmPrincipal p(&c());
    app::IdUsuario = "1";
    p.resize(1000, 700);
    p.show();
    RegistraClienteSelecao();
    p.btnClientesClick();
    // The second click must bring back the open window instead of creating another.
    p.btnClientesClick();
    QMdiSubWindow* sub = p.JanelaMdi(app::Janela::ClienteSelecao);
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(sub->widget(), frmClienteSelecao);
    EXPECT_EQ(p.findChildren<TfrmClienteSelecao*>().size(), 1);
    sub->close();
    // The widget is deleted by a posted event, and no event loop runs here, so the event is
    // delivered by hand before the global pointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(frmClienteSelecao, nullptr);
    // The window registry and the user are global and would carry over into later tests.
    app::LimpaRegistro();
    app::IdUsuario.clear();
}

}  // namespace
}  // namespace zorv::registries

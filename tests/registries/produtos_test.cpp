/*
 * Checks the brand, group and sub-group windows: the lists with their searches, the record windows
 * behind them and the way the main window opens them. Brands and groups share one table of cases,
 * since they differ just in names, captions and messages. A record window runs modally inside the
 * click that opens it, so its steps are queued first and run during that click. Handlers are often
 * called directly instead of through their buttons. Counts follow the seed: six brands, three
 * groups and five sub-groups.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <functional>

#include "app/frmprincipal.h"
#include "app/frmprocurar.h"
#include "app/registro_janelas.h"
#include "registries/cadastroapoio.h"
#include "registries/frmgruposub.h"
#include "registries/frmmarca.h"
#include "tests/registries/bancoregistros.h"

namespace ui = zorv::platform::ui;
namespace rg = zorv::registries;

namespace {

class ProdutosDb : public zorv::test::BancoRegistros {
protected:
    void TearDown() override {
        zorv::app::LimpaRegistro();
        BancoRegistros::TearDown();
    }
    // Answers the next record window: `passos` run while it is shown.
    static void noCadastro(const std::function<void(QDialog&)>& passos) {
        // The steps are copied into the handler, which runs after this method has returned.
        // Whatever they capture by reference must still be alive at the click that opens the
        // window. The rejected result changes nothing already saved through the save button.
        ui::teste::ResponderModal([passos](QDialog& d) {
            d.show();
            passos(d);
            return static_cast<int>(QDialog::Rejected);
        });
    }
};

// What one simple list is expected to use and show, so that the same test body can run for several
// windows.
struct CasoLista {
    const char* nome;
    // Returns a new list that the caller owns; the tests put it straight into a unique_ptr.
    std::function<zorv::app::TfrmSelecao*()> cria;
    const char* tabela;
    const char* chave;
    const char* descricao;
    const char* captionIncluir;
    // The caption after a successful insertion is kept apart from the one for opening an existing
    // row, because the group window words them differently: "Grupos" after an insertion, "Grupo"
    // when altering.
    const char* captionAposInclusao;
    const char* captionAlterar;
    const char* erroInclusao;
    const char* erroAlteracao;
};

const CasoLista kListas[] = {
    {"marca", [] { return new rg::TfrmMarcaSelecao(); }, "marca", "id_marca", "ds_marca",
     "Inclusão de Marcas para Produtos", "Alteração de Marca para Produtos", "Alteração de Marca para Produtos",
     "Erro ao incluir uma nova marca !!!", "Erro ao alterar a marca !!!"},
    {"grupo", [] { return new rg::TfrmGrupoSelecao(); }, "produtogrupo", "id_grupo", "ds_grupo",
     "Inclusão de Grupos para Produtos", "Alteração de Grupos para Produtos", "Alteração de Grupo para Produtos",
     "Erro ao incluir um novo grupo !!!", "Erro ao alterar o grupo !!!"},
};

// Saves twice in one opening of the record window, then reopens the row from the list to see that
// the second save changed it and added nothing.
TEST_F(ProdutosDb, RecordWindowsInsertOnceThenUpdateTheSameRow) {
    for (const auto& caso : kListas) {
        std::unique_ptr<zorv::app::TfrmSelecao> lista(caso.cria());
        const int antes = lista->Linhas();
        noCadastro([&](QDialog& d) {
            EXPECT_EQ(d.windowTitle().toStdString(), caso.captionIncluir) << caso.nome;
            auto* gravar = filho<QPushButton>(d, "btnGrava");
            // Without a name there is nothing to save; typing one enables the button.
            EXPECT_FALSE(gravar->isEnabled());
            QTest::keyClicks(filho<QLineEdit>(d, "edtNome"), QStringLiteral("NOVO"));
            gravar->click();
            EXPECT_EQ(d.windowTitle().toStdString(), caso.captionAposInclusao) << caso.nome;
            filho<QLineEdit>(d, "edtNome")->setText(QStringLiteral("NOVO NOME"));
            // The window left insertion mode with the first save, as its caption shows, so this
            // click updates the row.
            gravar->click();
        });
        lista->BitBtn1Click();
        EXPECT_EQ(lista->Linhas(), antes + 1) << caso.nome;
        EXPECT_EQ(lista->Campo(caso.descricao), "NOVO NOME") << caso.nome;  // positioned on the saved row
        // The pattern matches both NOVO and NOVO NOME, so a second row left by the first save
        // would make the count 2.
        EXPECT_EQ(
            valor(std::string("select count(*) from ") + caso.tabela + " where " + caso.descricao + " like 'NOVO%'"),
            "1");
        // "Alterar" opens the current row with its caption and without "Novo".
        noCadastro([&](QDialog& d) {
            EXPECT_EQ(d.windowTitle().toStdString(), caso.captionAlterar) << caso.nome;
            EXPECT_FALSE(filho<QPushButton>(d, "BtnNovo")->isVisible());
            EXPECT_EQ(filho<QLineEdit>(d, "edtNome")->text(), QStringLiteral("NOVO NOME"));
        });
        // Relies on the list still standing on the row just saved, which becomes the one altered.
        lista->BitBtn2Click();
    }
    // These windows report a successful save through the caption alone, without a message box.
    EXPECT_TRUE(mensagens().empty());
}

TEST_F(ProdutosDb, SaveFailuresShowTheirMessages) {
    for (const auto& caso : kListas) {
        // The triggers make the server refuse each insert and update on the table, so both save
        // paths fail while the data itself is valid.
        db_->ExecutarScript(std::string("CREATE TRIGGER recusa_i_") + caso.tabela + " BEFORE INSERT ON " + caso.tabela +
                            " FOR EACH ROW SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'x';" +
                            "CREATE TRIGGER recusa_u_" + caso.tabela + " BEFORE UPDATE ON " + caso.tabela +
                            " FOR EACH ROW SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'x';");
        std::unique_ptr<zorv::app::TfrmSelecao> lista(caso.cria());
        ui::teste::Limpar();
        noCadastro([&](QDialog& d) {
            filho<QLineEdit>(d, "edtNome")->setText(QStringLiteral("X"));
            ui::teste::ResponderBotao(ui::idOK);
            filho<QPushButton>(d, "btnGrava")->click();
            EXPECT_EQ(d.windowTitle().toStdString(), caso.captionIncluir);  // still inserting
        });
        lista->BitBtn1Click();
        // The second opening edits an existing row. Its name is already loaded, so the save can be
        // clicked at once and fails as an update.
        noCadastro([&](QDialog& d) {
            ui::teste::ResponderBotao(ui::idOK);
            filho<QPushButton>(d, "btnGrava")->click();
        });
        lista->BitBtn2Click();
        // Exactly one message for each failed save, the insertion's first.
        EXPECT_EQ(mensagens(), (std::vector<std::string>{caso.erroInclusao, caso.erroAlteracao})) << caso.nome;
    }
}

TEST_F(ProdutosDb, ListSearchByCodeAndByLiteralDescription) {
    // The names come in pairs that differ where a LIKE wildcard would match: "50%" as a pattern
    // would also find 500 GRAMAS, and "A_" would also find AXB. With the six seeded brands the
    // list has ten rows.
    c().Executar(
        QStringLiteral("insert into marca values (10, '50% OFF'), (11, '500 GRAMAS'), (12, 'A_B'), "
                       "(13, 'AXB')"));
    rg::TfrmMarcaSelecao marcas;
    auto* busca = filho<QLineEdit>(marcas, "edtBusca");
    EXPECT_EQ(marcas.Linhas(), 10);
    busca->setText(QStringLiteral("50%"));
    EXPECT_EQ(marcas.Linhas(), 1);
    EXPECT_EQ(marcas.Campo("ds_marca"), "50% OFF");
    busca->setText(QStringLiteral("A_"));
    EXPECT_EQ(marcas.Linhas(), 1);
    EXPECT_EQ(marcas.Campo("ds_marca"), "A_B");
    // The brand list keeps its text on a criterion change and takes any text under "Código".
    filho<QRadioButton>(marcas, "rbCodigo")->click();
    EXPECT_EQ(busca->text(), QStringLiteral("A_"));
    busca->clear();
    QTest::keyClicks(busca, QStringLiteral("1x"));
    EXPECT_EQ(busca->text(), QStringLiteral("1x"));
    busca->setText(QStringLiteral("12"));
    EXPECT_EQ(marcas.Campo("ds_marca"), "A_B");
    // The group list empties its text and takes digits only under "Código".
    rg::TfrmGrupoSelecao grupos;
    auto* buscaGrupo = filho<QLineEdit>(grupos, "edtBusca");
    buscaGrupo->setText(QStringLiteral("BEB"));
    EXPECT_EQ(grupos.Campo("ds_grupo"), "BEBIDAS");
    filho<QRadioButton>(grupos, "rbCodigo")->click();
    EXPECT_TRUE(buscaGrupo->text().isEmpty());
    QTest::keyClicks(buscaGrupo, QStringLiteral("3x"));
    EXPECT_EQ(buscaGrupo->text(), QStringLiteral("3"));
    EXPECT_EQ(grupos.Linhas(), 1);
    EXPECT_EQ(grupos.Campo("ds_grupo"), "HORTIFRUTI");
}

// Numbers start again in each group: the next one follows those already in the group, and a group
// with none starts at 1.
TEST_F(ProdutosDb, SubGroupsNumberWithinTheirGroupAndTheFilterCombines) {
    rg::TfrmGrupoSubSelecao lista;
    lista.show();
    EXPECT_EQ(lista.Linhas(), 5);
    // A new sub-group of group 3 is 2, of group 2 is 3, of group 7 (none yet, no such group) 1.
    for (const char* grupo : {"3", "2", "7"}) {
        noCadastro([&](QDialog& d) {
            auto* edtGrupo = filho<QLineEdit>(d, "edtGrupo");
            edtGrupo->setText(QString::fromLatin1(grupo));
            // Group 7 has no name to show, yet its sub-group is still saved; the label is empty
            // for that case alone.
            EXPECT_EQ(filho<QLabel>(d, "lblGrupo")->text().isEmpty(), std::string(grupo) == "7");
            QTest::keyClicks(filho<QLineEdit>(d, "edtNome"), QStringLiteral("NOVO"));
            filho<QPushButton>(d, "btnGrava")->click();
            EXPECT_EQ(d.windowTitle(), QStringLiteral("Alteração de Sub-Grupo para Produtos"));
        });
        lista.BitBtn1Click();
    }
    // Joins the three new rows into one ordered text of group and number, so 2/3 is sub-group 3 of
    // group 2.
    EXPECT_EQ(valor("select group_concat(concat(id_grupo, '/', id_gruposub) order by id_grupo) from "
                    "produtogruposub where ds_gruposub = 'NOVO'"),
              "2/3,3/2,7/1");
    // The group filter through the group search, its hint, and a description search with " and ".
    auto* cbGrupo = filho<QCheckBox>(lista, "cbGrupo");
    ui::teste::ResponderModal([](QDialog& d) {
        d.show();
        filho<QLineEdit>(d, "Edit1")->setText(QStringLiteral("BEB"));
        return static_cast<int>(QDialog::Accepted);
    });
    // Ticking the box opens the group search, which is why its answer is queued above.
    cbGrupo->click();
    EXPECT_TRUE(cbGrupo->isChecked());
    EXPECT_EQ(cbGrupo->toolTip(), QStringLiteral("Grupo: 2 - BEBIDAS"));
    // The two seeded sub-groups of group 2 and the new one.
    EXPECT_EQ(lista.Linhas(), 3);
    filho<QLineEdit>(lista, "edtBusca")->setText(QStringLiteral("LE"));
    // The text narrows the rows already limited to group 2, so both conditions have to hold.
    EXPECT_EQ(lista.Linhas(), 1);
    EXPECT_EQ(lista.Campo("ds_gruposub"), "LEITES");
    filho<QLineEdit>(lista, "edtBusca")->clear();
    // Unticked: every group again.
    cbGrupo->click();
    EXPECT_FALSE(cbGrupo->isChecked());
    EXPECT_TRUE(cbGrupo->toolTip().isEmpty());
    // Five seeded and three added sub-groups.
    EXPECT_EQ(lista.Linhas(), 8);
    // A cancelled search unticks the box and lists every sub-group.
    ui::teste::ResponderModal([](QDialog&) { return static_cast<int>(QDialog::Rejected); });
    cbGrupo->click();
    EXPECT_FALSE(cbGrupo->isChecked());
    EXPECT_EQ(lista.Linhas(), 8);
}

TEST_F(ProdutosDb, SubGroupNovoKeepsAValidGroupOnly) {
    rg::TfrmGrupoSub f;
    f.AbreInclusao(QStringLiteral("Inclusão de Sub-Grupos para Produtos"));
    f.show();
    auto* edtGrupo = filho<QLineEdit>(f, "edtGrupo");
    auto* edtNome = filho<QLineEdit>(f, "edtNome");
    edtGrupo->setText(QStringLiteral("2"));
    edtNome->setText(QStringLiteral("X"));
    EXPECT_EQ(filho<QLabel>(f, "lblGrupo")->text(), QStringLiteral("BEBIDAS"));
    // Group 2 exists, so it stays ready for the next sub-group while the name is emptied.
    f.BtnNovoClick();
    EXPECT_EQ(edtGrupo->text(), QStringLiteral("2"));
    EXPECT_TRUE(edtNome->text().isEmpty());
    EXPECT_FALSE(filho<QPushButton>(f, "btnGrava")->isEnabled());
    // No group has this code, so the same button now empties the field instead of keeping it.
    edtGrupo->setText(QStringLiteral("99"));
    f.BtnNovoClick();
    EXPECT_TRUE(edtGrupo->text().isEmpty());
    // The field drops the letter but takes 7: typing filters characters and does not ask whether
    // the group exists.
    QTest::keyClicks(edtGrupo, QStringLiteral("7a"));
    EXPECT_EQ(edtGrupo->text(), QStringLiteral("7"));
}

TEST_F(ProdutosDb, SelecionarGrupoPicksARowOfTheGroupList) {
    ui::teste::ResponderModal([](QDialog& d) {
        auto& lista = static_cast<rg::TfrmGrupoSelecao&>(d);
        d.show();
        filho<QLineEdit>(d, "edtBusca")->setText(QStringLiteral("HORT"));
        // The double click is what chooses the row and ends the dialog; returning the dialog's own
        // result shows that it did so.
        lista.DBGrid1DblClick();
        return d.result();
    });
    QLineEdit edit;
    std::string codigo;
    rg::TfrmCadastroApoio::SelecionarGrupo(&edit, codigo);
    EXPECT_EQ(codigo, "3");
    EXPECT_EQ(edit.text(), QStringLiteral("3"));
    ui::teste::ResponderModal([](QDialog&) { return static_cast<int>(QDialog::Rejected); });
    codigo = "x";
    rg::TfrmCadastroApoio::SelecionarGrupo(&edit, codigo);
    // On a cancel the code is left as it was, unlike the product selection, which empties it.
    EXPECT_EQ(codigo, "x");
}

TEST_F(ProdutosDb, NamesAreLimitedAndRequired) {
    rg::TfrmMarca f;
    f.AbreInclusao(QStringLiteral("Inclusão de Marcas para Produtos"));
    f.show();
    auto* edtNome = filho<QLineEdit>(f, "edtNome");
    // One character more than the field takes: the 51st is dropped.
    QTest::keyClicks(edtNome, QString(51, QLatin1Char('A')));
    EXPECT_EQ(edtNome->text().size(), 50);
    edtNome->setText(QStringLiteral("   "));  // mode-tag windows take the text as typed
    // Spaces count as a name here; the button looks for any text at all, not for visible
    // characters.
    EXPECT_TRUE(filho<QPushButton>(f, "btnGrava")->isEnabled());
    edtNome->clear();
    EXPECT_FALSE(filho<QPushButton>(f, "btnGrava")->isEnabled());
    EXPECT_FALSE(filho<QPushButton>(f, "BtnNovo")->isEnabled());
    // One character over the column, handed to the save routine directly: the driver refuses it.
    EXPECT_FALSE(zorv::app::InsereRegistro(c(), "Marca", {"id_marca", "ds_marca"}, {99, std::string(51, 'A')}));
    EXPECT_NE(zorv::app::UltimoErroSQL().find("ds_marca"), std::string::npos);
    EXPECT_EQ(valor("select count(*) from marca where id_marca = 99"), "0");
}

TEST_F(ProdutosDb, SidePanelOpensTheRealListsOnceInTheWorkArea) {
    zorv::app::TfrmPrincipal f(&c());
    // The user id is a global that outlives this test, so it is set here and cleared at the end.
    zorv::app::IdUsuario = "1";
    f.resize(1000, 700);
    f.show();
    // The lists must be registered before the panel's handlers run, since these handlers are
    // expected to open the registered windows.
    rg::RegistraJanelasProdutos();
    f.Image14Click();
    f.Image15Click();
    f.btnMarcaAClick();
    for (auto j :
         {zorv::app::Janela::GrupoSelecao, zorv::app::Janela::GrupoSubSelecao, zorv::app::Janela::MarcaSelecao})
        ASSERT_NE(f.JanelaMdi(j), nullptr);
    EXPECT_EQ(f.JanelaMdi(zorv::app::Janela::GrupoSelecao)->widget(), rg::frmGrupoSelecao);
    EXPECT_EQ(rg::frmGrupoSelecao->Linhas(), 3);
    EXPECT_EQ(rg::frmGrupoSubSelecao->Linhas(), 5);
    EXPECT_EQ(rg::frmMarcaSelecao->Linhas(), 6);
    // A second click brings the same list back into the work area.
    QMdiSubWindow* sub = f.JanelaMdi(zorv::app::Janela::GrupoSelecao);
    // Shrinks the window first, so that the return to the work area's size can be seen.
    sub->setGeometry(10, 10, 100, 100);
    f.Image14Click();
    // The same pointer means that the open list was reused and no second one was made.
    EXPECT_EQ(f.JanelaMdi(zorv::app::Janela::GrupoSelecao), sub);
    EXPECT_EQ(sub->width(), zorv::app::AreaTrabalho.width);
    EXPECT_EQ(sub->height(), zorv::app::AreaTrabalho.height);
    EXPECT_TRUE(sub->isVisible());
    // Closing frees the list and empties its variable.
    sub->close();
    // Qt carries out a deferred deletion from the event loop, which is not running here. Sending
    // the posted events by hand makes the list disappear before the pointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(rg::frmGrupoSelecao, nullptr);
    EXPECT_TRUE(mensagens().empty());
    zorv::app::IdUsuario.clear();
}

}  // namespace

// Checks a click on the window's own surface, outside its buttons, where the height of the click
// decides whether the message appears.
TEST_F(ProdutosDb, ClickOnTheBrandListsLowerPanelShowsItsPositionAndSize) {
    rg::TfrmMarcaSelecao marcas;
    marcas.setGeometry(40, 60, 500, 400);
    marcas.show();
    marcas.activateWindow();
    // Showing and activating a window takes effect later, so the test waits before it sends mouse
    // clicks.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&marcas));
    const auto* incluir = filho<QPushButton>(marcas, "BitBtn1");
    ui::teste::Limpar();
    // Above the button row nothing happens; beside the buttons the position and size show.
    QTest::mouseClick(&marcas, Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_TRUE(ui::teste::Mostrados().empty());
    ui::teste::ResponderBotao(ui::idOK);
    // The x of 3 lies left of the buttons, and the y comes from a button's centre, so the point
    // stays in that row if the layout changes.
    QTest::mouseClick(&marcas, Qt::LeftButton, {}, QPoint(3, incluir->geometry().center().y()));
    ASSERT_EQ(ui::teste::Mostrados().size(), 1u);
    // The numbers are read back from the window instead of repeating 40 and 60, because a window
    // frame or the desktop may alter the position asked for.
    EXPECT_EQ(ui::teste::Mostrados()[0].text.toStdString(), "Posição na tela: \rTop...: " + std::to_string(marcas.y()) +
                                                                "\rLeft..: " + std::to_string(marcas.x()) +
                                                                "\rHeight: " + std::to_string(marcas.height()) +
                                                                "\rWidth.: " + std::to_string(marcas.width()) + "\r");
}

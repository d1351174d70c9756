/*
 * Runs the client and group searches against a demo database with a few added clients. Each search
 * opens a modal window, so a test first registers the answer that will act inside it, then makes
 * the call, and last checks the returned strings and the dialogs recorded. The handlers type into
 * the real search field and read the listed codes back row by row.
 */
#include "registries/cadastroapoio.h"

#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

#include "app/frmprocurar.h"
#include "tests/registries/bancoregistros.h"

namespace ui = zorv::platform::ui;
using zorv::app::TfrmProcurar;
using zorv::registries::TfrmCadastroApoio;

namespace {
class CadastroApoioTest : public zorv::test::BancoRegistros {
protected:
    void SetUp() override {
        BancoRegistros::SetUp();
        // A skip in the base SetUp returns only from that function, and db_ is then still null, so
        // the script below must not run.
        if (IsSkipped()) return;
        db_->ExecutarScript(
            "INSERT INTO cli_for (id_clifor, id_empresa, id_almoxarifado, id_tipo, nm_cliente) VALUES "
            "(10, 2, 3, 4, 'ANA 100% NATURAL'), (11, 1, 1, 1, 'ANA 100 NATURAL'), (12, 1, 1, 1, 'JO_AO'),"
            "(13, 1, 1, 1, 'JOXAO'), (14, 1, 1, 1, 'D''AVILA'), (15, 1, 1, 3, 'ANA FORNECEDORA');");
    }
};

// Types the text into the search window and returns the codes it lists.
std::vector<std::string> lista(TfrmProcurar& f, const char* texto, bool contem) {
    // The button is only ever switched on: once a call has asked for "contains", later calls on
    // the same window keep that mode, so searches by beginning have to come first.
    if (contem) f.findChild<QRadioButton*>(QStringLiteral("rbContem"))->click();
    auto* edit = f.findChild<QLineEdit*>(QStringLiteral("Edit1"));
    edit->clear();
    QTest::keyClicks(edit, QString::fromUtf8(texto));
    std::vector<std::string> r;
    // The cursor moves with the keys, Up for the first row and Down for each further one, so three
    // rows take Up, Down, Down. It ends on the last row listed, which is the one a later double
    // click picks.
    for (int i = 0; i < f.Linhas(); ++i) {
        QTest::keyClick(edit, i == 0 ? Qt::Key_Up : Qt::Key_Down);
        r.push_back(f.Campo("Codigo"));
    }
    return r;
}
using V = std::vector<std::string>;
}  // namespace

TEST_F(CadastroApoioTest, PesquisarClienteListsClientsOfEveryCompanyAndReturnsTheChoice) {
    ui::teste::ResponderModal([](QDialog& d) {
        auto& f = static_cast<TfrmProcurar&>(d);
        f.show();
        EXPECT_EQ(f.windowTitle().toStdString(), "Formulário de Pesquisa");
        // Types 1, 2 and 4 of all companies, by name; the supplier (3) is left out.
        EXPECT_EQ(lista(f, "", false), (V{"11", "10", "2", "14", "13", "12", "1"}));
        // "%", "_" and a quote match themselves.
        EXPECT_EQ(lista(f, "ana 100%", false), V{"10"});
        // As an SQL wildcard the "_" would also match JOXAO, code 13.
        EXPECT_EQ(lista(f, "jo_", false), V{"12"});
        EXPECT_EQ(lista(f, "d'a", false), V{"14"});
        EXPECT_EQ(lista(f, "natural", true), (V{"11", "10"}));
        // Narrows the list to client 10 alone, so the double click has one possible choice.
        lista(f, "100%", true);
        f.DBGrid1DblClick();
        return f.result();
    });
    std::string codigo = "x", nome = "y";
    ASSERT_TRUE(TfrmCadastroApoio::PesquisarCliente(codigo, nome));
    EXPECT_EQ(codigo, "10");
    EXPECT_EQ(nome, "ANA 100% NATURAL");
    EXPECT_EQ(zorv::app::frmProcurar, nullptr);
    // Six clients come from SetUp and three were there before; searching adds and removes none.
    EXPECT_EQ(c().Escalar(QStringLiteral("SELECT COUNT(*) FROM cli_for")).toInt(), 9);
}

TEST_F(CadastroApoioTest, PesquisarClienteCancelledOrOnAnEmptyListGivesNothing) {
    std::string codigo = "x", nome = "y";
    ui::teste::ResponderBotao(QDialog::Rejected);
    EXPECT_FALSE(TfrmCadastroApoio::PesquisarCliente(codigo, nome));
    // Cancelling empties both strings, even though they held values before the call.
    EXPECT_EQ(codigo, "");
    EXPECT_EQ(nome, "");

    ui::teste::ResponderModal([](QDialog& d) {
        auto& f = static_cast<TfrmProcurar&>(d);
        f.show();
        EXPECT_EQ(lista(f, "nobody", false), V{});
        // Accepting with no row listed must count as no choice.
        return static_cast<int>(QDialog::Accepted);
    });
    codigo = "x";
    EXPECT_FALSE(TfrmCadastroApoio::PesquisarCliente(codigo, nome));
    EXPECT_EQ(codigo, "");
}

TEST_F(CadastroApoioTest, PesquisarGrupoReturnsCodeAndDescriptionAndKeepsThemOnCancel) {
    ui::teste::ResponderModal([](QDialog& d) {
        auto& f = static_cast<TfrmProcurar&>(d);
        f.show();
        EXPECT_EQ(f.windowTitle().toStdString(), "Pesquisa por Grupo");
        EXPECT_EQ(lista(f, "", false), (V{"2", "3", "1"}));
        EXPECT_EQ(lista(f, "hort", false), V{"3"});
        f.DBGrid1DblClick();
        return f.result();
    });
    std::string codigo, descricao;
    ASSERT_TRUE(TfrmCadastroApoio::PesquisarGrupo(codigo, descricao));
    EXPECT_EQ(codigo, "3");
    EXPECT_EQ(descricao, "HORTIFRUTI");

    ui::teste::ResponderBotao(QDialog::Rejected);
    // Unlike the client search, a cancelled group search leaves the earlier choice in the strings.
    EXPECT_FALSE(TfrmCadastroApoio::PesquisarGrupo(codigo, descricao));
    EXPECT_EQ(codigo, "3");
    EXPECT_EQ(descricao, "HORTIFRUTI");
}

TEST_F(CadastroApoioTest, ACancelledGroupPickLeavesTheEditAndTheCode) {
    QLineEdit edit;
    edit.setText(QStringLiteral("5"));
    std::string codigo = "5";
    ui::teste::ResponderModal([](QDialog&) { return static_cast<int>(QDialog::Rejected); });
    TfrmCadastroApoio::SelecionarGrupo(&edit, codigo);
    EXPECT_EQ(edit.text().toStdString(), "5");
    EXPECT_EQ(codigo, "5");
    // The search window is the only dialog recorded, so cancelling brings up no message.
    const auto& m = ui::teste::Mostrados();
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0].tipo.toStdString(), "modal");
}

/*
 * Drives eight small record windows against a test database and checks their captions, messages
 * and stored rows. The rows of `kCasos` describe the windows, and two tests walk that table with
 * the same steps; two more tests check rules that belong to single windows. `pelaInclusao`
 * registers the answer to the coming modal dialog, and that answer runs the test's steps on the
 * live window. Results are then read back with `valor` (SQL) and `mensagens` (texts shown). An
 * answer to a box must be registered before the click that raises it, because the box is modal.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <functional>

#include "accounts/frmbancos.h"
#include "app/edicaoconsulta.h"
#include "app/frmprocurar.h"
#include "registries/frmregistrossimples.h"
#include "tests/registries/bancoregistros.h"

namespace ui = zorv::platform::ui;
namespace rg = zorv::registries;

namespace {

class RegistrosSimplesDb : public zorv::test::BancoRegistros {
protected:
    // The base set-up can skip the test, and a skip there leaves only the base function. The check
    // of `IsSkipped()` therefore has to stand before the first use of `db_`.
    void SetUp() override {
        zorv::test::BancoRegistros::SetUp();
        if (IsSkipped()) return;
        // The tests read whole tables without a WHERE, so a bank left in place would break both
        // the `group_concat` and the count of 0.
        db_->ExecutarScript("DELETE FROM bancoconta; DELETE FROM banco;");  // the bank cases start without banks
    }
    // Opens a window as the inclusion handler of a search window does; `passos` run while shown.
    void pelaInclusao(const std::function<int(QWidget*)>& abre, const std::function<void(QDialog&)>& passos) {
        // Must be registered before the opener runs, since the opener waits in its modal dialog.
        // The answer is Rejected whatever the steps did, so rows found afterwards come from clicks
        // on the save button and not from the dialog's result.
        ui::teste::ResponderModal([passos](QDialog& d) {
            d.show();
            passos(d);
            return static_cast<int>(QDialog::Rejected);
        });
        // `InclusaoPorJanela(abre)` yields a callable, which is run at once; the search window is
        // only the argument it needs and is not shown here.
        zorv::app::TfrmProcurar procura;
        zorv::app::InclusaoPorJanela(abre)(procura);
    }
};

// One window under test. Texts are compared whole, accents and punctuation included, so a changed
// caption or message must be changed here too. The two success texts are filled or empty together:
// the insert-and-update test builds its expected list by looking at `sucessoInclusao` alone.
struct Caso {
    const char* nome;
    std::function<int(QWidget*)> abre;
    const char* descricao;  // the description edit's name
    const char* tabela;
    const char* coluna;  // the description column
    const char* captionInclusao;
    // Title after the first save, when the window has moved on to editing the new row.
    // `estadocivil` and `banco` keep the same text, so for them only the row read at the end tells
    // an update from a second insert.
    const char* captionDepois;
    const char* erroInclusao;
    const char* erroAlteracao;
    const char* sucessoInclusao;  // "" when none
    const char* sucessoAlteracao;
    // Left empty (`{}`) when the description is enough. Calling an empty `std::function` throws,
    // so the tests check it first.
    std::function<void(QDialog&)> completa;  // fills the other required fields
};

// Each row writes to a table of its own, which lets the cases run one after another in one
// database without disturbing each other's results.
const Caso kCasos[] = {
    {"contato",
     rg::AbreContato,
     "edtDescricao",
     "contato",
     "ds_contato",
     "Inclusão de Contato",
     "Alteração de Contato",
     "Erro ao incluir um novo contato !!!",
     "Erro ao alterar o Contato !!!",
     "",
     "",
     {}},
    {"referencia",
     rg::AbreReferencia,
     "edtDescricao",
     "referencia",
     "ds_referencia",
     "Inclusão de Referência",
     "Alteração de Referência",
     "Erro ao incluir uma nova referência !!!",
     "Erro ao alterar a referência !!!",
     "",
     "",
     {}},
    {"cartao",
     rg::AbreCartCred,
     "edtDescricao",
     "cartaocred",
     "nm_administradora",
     "Inclusão de Cartão de Crédito",
     "Alteração de Carão de Crédito",
     "Erro ao incluir um novo Cartão de Crédito !!!",
     "Erro ao alterar o cartão de crédito !!!",
     "Gravado com sucesso !",
     "Gravado com sucesso !",
     {}},
    {"profissao",
     rg::AbreProfissao,
     "edtDescricao",
     "profissao",
     "ds_profissao",
     "Inclusão de Profissão",
     "Alteração de Profissão",
     "Erro ao incluir uma nova Profissão !!!",
     "Erro ao alterar a profissão !!!",
     "",
     "",
     {}},
    {"servico",
     rg::AbreServicos,
     "edtDescricao",
     "pdvservico",
     "ds_servico",
     "Inclusão de Serviços",
     "Alteração de Serviços",
     "Erro ao incluir um novo serviço !!!",
     "Erro ao alterar o serviço !!!",
     "",
     "",
     {}},
    {"pais", rg::AbrePais, "edtDescricao", "pais", "ds_pais", "Inclusão de País", "Alteração de País",
     "Erro ao incluir um novo país !!!", "Erro ao alterar o País !!!", "", "",
     [](QDialog& d) { d.findChild<QLineEdit*>(QStringLiteral("edtSigla"))->setText(QStringLiteral("BR")); }},
    {"estadocivil",
     rg::AbreEstadoCivil,
     "edtDescricao",
     "estadocivil",
     "ds_civil",
     "Inclusão de Estado Civil",
     "Inclusão de Estado Civil",
     "Erro ao incluir um novo Estado Civil !!!",
     "Erro ao alterar o Estado Civil !!!",
     "",
     "",
     {}},
    {"banco", zorv::accounts::AbreBancos, "edtNome", "banco", "nm_banco", "Inclusão de Banco", "Inclusão de Banco",
     "Erro ao incluir um novo banco !!!", "Erro ao alterar o banco !!!", "Incluído com sucesso !",
     "Alterado com sucesso !",
     [](QDialog& d) {
         // The number is needed to enable the save button. The class is not: without one the click
         // only shows a message and inserts nothing, as `FieldRulesOfTheMembers` checks.
         d.findChild<QLineEdit*>(QStringLiteral("edtNumero"))->setText(QStringLiteral("001"));
         d.findChild<QComboBox*>(QStringLiteral("cbClasse"))->setCurrentIndex(0);
     }},
};

TEST_F(RegistrosSimplesDb, FirstSaveInsertsAndTheSecondUpdatesTheSameRow) {
    for (const auto& caso : kCasos) {
        // Drops the messages of the previous window, so that the comparison at the end of the loop
        // sees this case alone.
        ui::teste::Limpar();
        pelaInclusao(caso.abre, [&](QDialog& d) {
            EXPECT_EQ(d.windowTitle().toStdString(), caso.captionInclusao) << caso.nome;
            auto* gravar = filho<QPushButton>(d, "btnGrava");
            auto* descricao = filho<QLineEdit>(d, caso.descricao);
            QTest::keyClicks(descricao, QStringLiteral("   "));
            EXPECT_FALSE(gravar->isEnabled()) << caso.nome;  // blanks are not a description
            // Replaces the three blanks typed above instead of adding to them.
            descricao->setText(QStringLiteral("PRIMEIRO"));
            if (caso.completa) caso.completa(d);
            ASSERT_TRUE(gravar->isEnabled()) << caso.nome;
            // The first character is zero for "", so an answer is registered only when a success
            // box will come up.
            if (*caso.sucessoInclusao) ui::teste::ResponderBotao(ui::idOK);
            gravar->click();
            EXPECT_EQ(d.windowTitle().toStdString(), caso.captionDepois) << caso.nome;
            descricao->setText(QStringLiteral("SEGUNDO"));
            if (*caso.sucessoAlteracao) ui::teste::ResponderBotao(ui::idOK);
            gravar->click();
        });
        // The whole table is joined on purpose. Had the second save inserted again, the result
        // would be "PRIMEIRO,SEGUNDO" instead of "SEGUNDO".
        EXPECT_EQ(valor(std::string("select group_concat(") + caso.coluna + ") from " + caso.tabela), "SEGUNDO")
            << caso.nome;
        // Stays empty for the silent windows, so an unexpected error box fails them too. For
        // `cartao` it holds "Gravado com sucesso !" twice, once per save.
        std::vector<std::string> esperado;
        if (*caso.sucessoInclusao) esperado = {caso.sucessoInclusao, caso.sucessoAlteracao};
        EXPECT_EQ(mensagens(), esperado) << caso.nome;
    }
    EXPECT_EQ(rg::frmContato, nullptr);  // released by the opener
}

TEST_F(RegistrosSimplesDb, SaveFailuresShowTheWindowsErrors) {
    for (const auto& caso : kCasos) {
        ui::teste::Limpar();
        // SIGNAL with SQLSTATE 45000 makes the server refuse inserts into this table, which forces
        // the window down its error path. The table name in the trigger name (`ri_contato`,
        // `ri_pais`) keeps the names distinct within the schema.
        db_->ExecutarScript(std::string("CREATE TRIGGER ri_") + caso.tabela + " BEFORE INSERT ON " + caso.tabela +
                            " FOR EACH ROW SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'x';");
        pelaInclusao(caso.abre, [&](QDialog& d) {
            filho<QLineEdit>(d, caso.descricao)->setText(QStringLiteral("X"));
            if (caso.completa) caso.completa(d);
            ui::teste::ResponderBotao(ui::idOK);
            filho<QPushButton>(d, "btnGrava")->click();
            EXPECT_EQ(d.windowTitle().toStdString(), caso.captionInclusao) << caso.nome;  // still inserting
        });
        // Exactly one message: the window's own text, with neither the trigger's 'x' nor a success
        // text beside it.
        EXPECT_EQ(mensagens(), std::vector<std::string>{caso.erroInclusao}) << caso.nome;
    }
}

TEST_F(RegistrosSimplesDb, FieldRulesOfTheMembers) {
    // Card administrator: the box stores "S" or "N".
    pelaInclusao(rg::AbreCartCred, [&](QDialog& d) {
        filho<QLineEdit>(d, "edtDescricao")->setText(QStringLiteral("VISA"));
        filho<QCheckBox>(d, "cbControleObrigatorio")->setChecked(true);
        ui::teste::ResponderBotao(ui::idOK);
        filho<QPushButton>(d, "btnGrava")->click();
        // Ready for the success box of the second save; the first answer was used up by the save
        // of VISA.
        ui::teste::ResponderBotao(ui::idOK);
        filho<QPushButton>(d, "BtnNovo")->click();
        // "Novo" must clear the box ticked for VISA and return to inserting. Otherwise MASTER
        // would be stored with "S" or would overwrite the VISA row.
        EXPECT_FALSE(filho<QCheckBox>(d, "cbControleObrigatorio")->isChecked());
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Inclusão de Cartão de Crédito"));
        filho<QLineEdit>(d, "edtDescricao")->setText(QStringLiteral("MASTER"));
        filho<QPushButton>(d, "btnGrava")->click();
    });
    // Name and flag are glued together in order of id: "VISA" + "S", then "MASTER" + "N".
    EXPECT_EQ(valor("select group_concat(concat(nm_administradora, sn_controleobrigatorio) order by "
                    "id_administradora) from cartaocred"),
              "VISAS,MASTERN");
    // Service value: "12,5" shows "12,50" after leaving the edit and is stored 12.50.
    pelaInclusao(rg::AbreServicos, [&](QDialog& d) {
        // This local hides the fixture's `valor()` inside the lambda, so the stored value is
        // queried after the window closes.
        auto* valor = filho<QLineEdit>(d, "edtValor");
        EXPECT_EQ(valor->text(), QStringLiteral("0,00"));
        filho<QLineEdit>(d, "edtDescricao")->setText(QStringLiteral("LAVAGEM"));
        // The edit starts with "0,00", and typed keys would be added to that text.
        valor->clear();
        // The typed point turns into the decimal comma at once; the second decimal is added only
        // when `sai` leaves the edit.
        QTest::keyClicks(valor, QStringLiteral("12.5"));
        EXPECT_EQ(valor->text(), QStringLiteral("12,5"));
        sai(valor);
        EXPECT_EQ(valor->text(), QStringLiteral("12,50"));
        filho<QPushButton>(d, "btnGrava")->click();
    });
    EXPECT_EQ(valor("select cast(vlr_valor as char) from pdvservico"), "12.50");
    // Country: description and abbreviation both needed; the abbreviation in upper case.
    pelaInclusao(rg::AbrePais, [&](QDialog& d) {
        filho<QLineEdit>(d, "edtDescricao")->setText(QStringLiteral("BRASIL"));
        EXPECT_FALSE(filho<QPushButton>(d, "btnGrava")->isEnabled());
        // Four letters typed, three kept: "bras" becomes "BRA".
        QTest::keyClicks(filho<QLineEdit>(d, "edtSigla"), QStringLiteral("bras"));
        EXPECT_EQ(filho<QLineEdit>(d, "edtSigla")->text(), QStringLiteral("BRA"));
        filho<QPushButton>(d, "btnGrava")->click();
    });
    EXPECT_EQ(valor("select concat(ds_pais, '/', ds_sigla) from pais"), "BRASIL/BRA");
    // Bank: a classification is required; no layout stores NULL; "Novo" has its own caption.
    pelaInclusao(zorv::accounts::AbreBancos, [&](QDialog& d) {
        filho<QLineEdit>(d, "edtNome")->setText(QStringLiteral("BANCO DO BRASIL"));
        EXPECT_FALSE(filho<QPushButton>(d, "btnGrava")->isEnabled());
        filho<QLineEdit>(d, "edtNumero")->setText(QStringLiteral("001"));
        // Name and number enable the button, so the missing class is caught by the click itself.
        // This answer closes that message, and the count below proves that nothing was stored.
        ui::teste::ResponderBotao(ui::idOK);
        filho<QPushButton>(d, "btnGrava")->click();
        EXPECT_EQ(valor("select count(*) from banco"), "0");
        // The second entry of the list is the one stored as "C" in `ds_classe`; the cleared box
        // below is stored as "N".
        filho<QComboBox>(d, "cbClasse")->setCurrentIndex(1);
        filho<QCheckBox>(d, "cbAtivo")->setChecked(false);
        ui::teste::ResponderBotao(ui::idOK);
        filho<QPushButton>(d, "btnGrava")->click();
        filho<QPushButton>(d, "BtnNovo")->click();
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Inclusão de Bancos"));
        EXPECT_TRUE(filho<QCheckBox>(d, "cbAtivo")->isChecked());
        EXPECT_EQ(filho<QComboBox>(d, "cbClasse")->currentIndex(), -1);
    });
    // Nothing clears the messages during this test, so the list spans all four windows and its
    // first entry comes from the first card save.
    EXPECT_EQ(mensagens().front(), "Gravado com sucesso !");
    EXPECT_EQ(valor("select concat_ws('|', nm_banco, no_banco, ifnull(ds_alinhacheque, 'NULL'), sn_ativo, ds_classe) "
                    "from banco"),
              "BANCO DO BRASIL|001|NULL|N|C");
    // A named copy, so that `begin()` and `end()` belong to the same list.
    const auto m = mensagens();
    EXPECT_NE(std::find(m.begin(), m.end(), "Selecione a classificação !"), m.end());
}

TEST_F(RegistrosSimplesDb, DescriptionsAreLimitedToTheirColumns) {
    pelaInclusao(rg::AbreProfissao, [&](QDialog& d) {
        auto* e = filho<QLineEdit>(d, "edtDescricao");
        // One key more than the edit accepts: the 41st is dropped.
        QTest::keyClicks(e, QString(41, QLatin1Char('P')));
        EXPECT_EQ(e->text().size(), 40);
    });
    // Goes past the edit's limit straight to the insert. The 41 characters must be refused, not
    // cut to 40 and stored.
    EXPECT_FALSE(
        zorv::app::InsereRegistro(c(), "Profissao", {"ID_PROFISSAO", "DS_PROFISSAO"}, {1, std::string(41, 'P')}));
    // Lower case on both sides, since the column name was passed in capitals and the error may
    // spell it either way.
    EXPECT_NE(QString::fromStdString(zorv::app::UltimoErroSQL()).toLower().indexOf(QStringLiteral("ds_profissao")), -1);
    EXPECT_EQ(valor("select count(*) from profissao"), "0");
}

}  // namespace

/*
 * Exercises the client record window: opening it for a new or an existing client, checking and
 * saving its fields, and picking codes through its lookup windows. Tests either open it through
 * the AberturaCliente() hooks that RegistraCliFor() installs, with the checks inside a queued
 * modal reply, or build it with nova() and call its handlers directly. The globals ModoCliFor and
 * CadastroCliente steer the window and are shared by all tests, so the fixture resets them.
 * Replies to dialogs and messages are queued before the action that opens them and are used in
 * order; what was stored is then read back with SQL.
 */
#include "registries/frmclifor.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTest>

#include "accounts/frmclasse.h"
#include "app/frmprocurar.h"
#include "app/globais.h"
#include "app/mensagens.h"
#include "platform/db/conexao.h"
#include "registries/frmclienteselecao.h"
#include "registries/frmconsultaibge.h"
#include "registries/frmregistrossimples.h"
#include "tests/registries/bancoregistros.h"

namespace zorv::registries {
namespace {

namespace ui = platform::ui;

// The demo shop with classes, a country and civil states for the lookups.
class CliForDb : public test::BancoRegistros {
protected:
    void SetUp() override {
        test::BancoRegistros::SetUp();
        // The base SetUp may skip the test, and that alone does not end this function.
        if (IsSkipped()) return;
        // Only these classifications (not the demo's).
        db_->ExecutarScript(
            "DELETE FROM classe; DELETE FROM classesub;"
            "INSERT INTO classe (id_empresa, id_almoxarifado, id_classe, ds_classe, cf_tipo) VALUES "
            "(1, 1, 1, 'VAREJO', 'C'), (1, 1, 2, 'ATACADO', 'F'), (2, 1, 3, 'OUTRA LOJA', 'C');"
            "INSERT INTO classesub (id_empresa, id_almoxarifado, id_classesub, ds_classesub, cf_tipo) VALUES "
            "(1, 1, 1, 'BAIRRO', 'C');"
            "INSERT INTO pais (id_pais, ds_pais, ds_sigla) VALUES (1058, 'BRASIL', 'BR');"
            "INSERT INTO estadocivil (id_civil, ds_civil) VALUES (1, 'SOLTEIRO'), (2, 'CASADO');");
        // With company 1 running, only class 1 is usable for a client: class 2 is of type 'F' and
        // class 3 belongs to company 2.
        app::IdEmpresa = "1";
        app::IdAlmoxarifado = "1";
        app::IdUsuario = "1";
        app::CadastroCompartilhado = false;
        // 'A' stands for a new record and 'B' for an existing one. A successful save switches the
        // global from 'A' to 'B'.
        ModoCliFor = std::string(1, 'A');
        CadastroCliente = true;
    }
    void TearDown() override {
        app::IdUsuario.clear();
        // Empties the hooks RegistraCliFor() installed, so a later test does not open this window
        // by surprise.
        AberturaCliente() = {};
        ModoCliFor = std::string(1, 'A');
        test::BancoRegistros::TearDown();
    }
    // Switches mandatory client data on or off for the stores in the database. Set it before the
    // window is built, so that the window picks it up.
    void obrigatorios(bool on) {
        db_->ExecutarScript(std::string("UPDATE empresaalmoxarifado SET sn_dadoscliforobrigatorio = '") +
                            (on ? "S" : "N") + "';");
    }
    // A new client's window as the list opens it, legal person.
    std::unique_ptr<TfrmCliFor> nova() {
        // An earlier save in the same test leaves 'B' behind, so the mode is set again before each
        // window is built.
        ModoCliFor = std::string(1, 'A');
        auto f = std::make_unique<TfrmCliFor>();
        f->Ed_Pessoa02->setChecked(true);
        // setChecked() does not emit clicked, so the handler that switches the layout is called by
        // hand.
        f->Ed_Pessoa02Click();
        f->cbSituacao->setCurrentIndex(0);
        return f;
    }
};

TEST_F(CliForDb, OpensAsTheListDoesAndSavesACompanyAndAPerson) {
    RegistraCliFor();
    int aberturas = 0;
    // The reply runs while the window is open inside inclusao() below, which returns only after
    // it. That is why the checks on the open window sit in here.
    ui::teste::ResponderModal([&](QDialog& d) {
        auto& f = static_cast<TfrmCliFor&>(d);
        ++aberturas;
        EXPECT_EQ(frmCliFor, &f);
        EXPECT_EQ(f.windowTitle().toStdString(), "Inclusão de Cliente");
        EXPECT_EQ(ModoCliFor, "A");
        EXPECT_TRUE(CadastroCliente);
        EXPECT_TRUE(f.lblCodigo->text().isEmpty());
        EXPECT_TRUE(f.Ed_Pessoa02->isChecked());
        EXPECT_FALSE(f.pgAdicional->isVisible());
        // Nothing is typed yet, and without a name there is nothing to save.
        EXPECT_FALSE(f.BitBtn1->isEnabled());
        QTest::keyClicks(f.edtNome, QStringLiteral("MERCADO CENTRAL LTDA"));
        EXPECT_EQ(f.lblNome->text().toStdString(), "MERCADO CENTRAL LTDA");
        // Typed as bare digits; the mask adds the punctuation, giving 11.444.777/0001-61 in the
        // database.
        QTest::keyClicks(f.edtCpfCgc, QStringLiteral("11444777000161"));
        f.edtCidade->setText(QStringLiteral("CURITIBA"));
        f.edtUF->setEditText(QStringLiteral("PR"));
        f.edtPerIss->setText(QStringLiteral("2,50"));
        f.edtID_Classe->setText(QStringLiteral("1"));
        // The label follows the code as soon as the text changes, without leaving the field.
        EXPECT_EQ(f.lblDs_Classe->text().toStdString(), "VAREJO");
        // Two boxes follow the save: the success message, then the offer of the sub-records,
        // declined here.
        ui::teste::ResponderBotao(ui::idOK);
        ui::teste::ResponderBotao(ui::idNo);
        f.BitBtn1->click();
        EXPECT_EQ(ModoCliFor, "B");
        EXPECT_FALSE(f.lblCodigo->text().isEmpty());
        // Only closes the window. The record was already stored by the button.
        return int(QDialog::Rejected);
    });
    AberturaCliente().inclusao(nullptr);
    EXPECT_EQ(aberturas, 1);
    // The global pointer is set only while the window is open.
    EXPECT_EQ(frmCliFor, nullptr);
    EXPECT_EQ(mostrados(),
              (std::vector<std::string>{"", "Incluído com sucesso !!!", "Deseja visualizar o sub-cadastro ?"}));
    // One string compares many columns at once. CONCAT_WS skips nulls, so a column left null
    // shortens the string and the comparison fails. The typed 2,50 arrives as 2.50.
    EXPECT_EQ(campo("SELECT CONCAT_WS('|', tp_pessoa, cgc_cpf, ds_cidade, ds_uf, per_iss, id_classe, id_tipo, "
                    "id_empresa, id_usuarioinsert) FROM cli_for WHERE nm_cliente = 'MERCADO CENTRAL LTDA'")
                  .toStdString(),
              "J|11.444.777/0001-61|CURITIBA|PR|2.50|1|1|1|1");

    // A person, on the natural-person layout, and the sub-records offered afterwards.
    auto f = nova();
    f->Ed_Pessoa01->setChecked(true);
    f->Ed_Pessoa01Click();
    // This window is never shown, so isVisible() would be false whatever the layout. isVisibleTo()
    // tells whether the panel would appear along with its window.
    EXPECT_TRUE(f->Panel1->isVisibleTo(f.get()));
    QTest::keyClicks(f->edtNome, QStringLiteral("JOSE DOS SANTOS"));
    QTest::keyClicks(f->edtCpfCgc, QStringLiteral("52998224725"));
    // Typed as day, month, year: 02/03/1980 is stored as 1980-03-02.
    QTest::keyClicks(f->edtDtNascimento, QStringLiteral("02031980"));
    f->Ed_Nat->setText(QStringLiteral("CAMPINAS"));
    f->Ed_Nas->setText(QStringLiteral("BRASILEIRA"));
    f->edtID_Civil->setText(QStringLiteral("2"));
    EXPECT_EQ(f->lblDs_Civil->text().toStdString(), "CASADO");
    ui::teste::Limpar();
    ui::teste::ResponderBotao(ui::idOK);
    // Accepting the offer this time brings up the pages of additional data, checked after the
    // save.
    ui::teste::ResponderBotao(ui::idYes);
    f->BitBtn1->click();
    EXPECT_TRUE(f->pgAdicional->isVisibleTo(f.get()));
    EXPECT_EQ(campo("SELECT CONCAT_WS('|', tp_pessoa, cgc_cpf, dt_nascimento, id_civil, ds_naturalidade, "
                    "ds_nacionalidade, sn_isentoIE, sn_cancelado) FROM cli_for WHERE id_clifor = " +
                    f->lblCodigo->text().toStdString())
                  .toStdString(),
              "F|529.982.247-25|1980-03-02|2|CAMPINAS|BRASILEIRA|S|N");
}

TEST_F(CliForDb, AClientLoadedByTheFillIsSavedBackUnchanged) {
    db_->ExecutarScript(
        "UPDATE cli_for SET no_cep = '80.010-000', id_classe = 1, id_classeSub = 1, per_comissao = 1234.5, "
        "per_icms = 18, dt_nascimento = '2001-05-09', sn_cancelado = 'N', sn_optantesimples = 'S', "
        "ds_procedimento = 'LIGAR ANTES', id_pais = 1058, sn_produto_dif = 's' WHERE id_clifor = 2;");
    // The fields that must come through a load and a save unchanged. The last flag is seeded as a
    // small 's' and compared in capitals, so a change of case alone does not count.
    const std::string colunas =
        "SELECT CONCAT_WS('|', tp_pessoa, nm_cliente, cgc_cpf, no_cep, ds_rua, ds_numero, ds_bairro, ds_cidade, "
        "ds_uf, nm_contato, id_classe, id_classeSub, per_comissao, per_icms, dt_nascimento, sn_cancelado, "
        "sn_optantesimples, ds_procedimento, id_pais, id_tipo, id_cidade, UPPER(sn_produto_dif)) FROM cli_for "
        "WHERE id_clifor = 2";
    const QString antes = campo(colunas);
    RegistraCliFor();
    ui::teste::ResponderModal([&](QDialog& d) {
        auto& f = static_cast<TfrmCliFor&>(d);
        // Shown first, because isVisible() is true only when the parents are visible as well.
        f.show();
        EXPECT_EQ(f.windowTitle().toStdString(), "Atualização de Cliente");
        EXPECT_EQ(ModoCliFor, "B");
        EXPECT_EQ(f.lblCodigo->text().toStdString(), "2");
        EXPECT_TRUE(f.Ed_Pessoa02->isChecked());
        EXPECT_TRUE(f.pgAdicional->isVisible());
        EXPECT_FALSE(f.Panel1->isVisible());
        // 1234.5 from the database is shown with a dot for thousands and a comma for decimals, and
        // has to be read back from that form.
        EXPECT_EQ(f.edtPerComissao->text().toStdString(), "1.234,50");
        EXPECT_EQ(f.cbSituacao->currentIndex(), 1);
        EXPECT_FALSE(f.cbRetencaoPIS->isChecked());
        EXPECT_EQ(f.lblDs_Pais->text().toStdString(), "BRASIL");
        EXPECT_EQ(f.lblUsuario->text().toStdString(), "");  // no inserting user recorded
        EXPECT_TRUE(f.BitBtn1->isEnabled());
        ui::teste::ResponderBotao(ui::idOK);
        // Saved without touching a field, so a difference found afterwards comes from the load or
        // the save itself.
        f.BitBtn1->click();
        return int(QDialog::Rejected);
    });
    AberturaCliente().alteracao(nullptr, 2);
    EXPECT_EQ(mostrados(), (std::vector<std::string>{"", "Alterado com sucesso !!!"}));
    EXPECT_EQ(campo(colunas).toStdString(), antes.toStdString());
    // Checked apart from the other columns, because the save is expected to write the running user
    // here.
    EXPECT_EQ(campo("SELECT id_usuarioupdate FROM cli_for WHERE id_clifor = 2").toStdString(), "1");
}

TEST_F(CliForDb, SaveButtonFollowsTheMandatoryDataSetting) {
    {
        auto f = nova();
        // A name made only of blanks counts as empty.
        f->edtNome->setText(QStringLiteral("   "));
        EXPECT_FALSE(f->BitBtn1->isEnabled());
        f->edtNome->setText(QStringLiteral("ALGUEM"));
        EXPECT_TRUE(f->BitBtn1->isEnabled());
    }
    obrigatorios(true);
    // A new window is built after the setting changes, since the first one was opened with it off.
    auto f = nova();
    EXPECT_TRUE(DadosObrigatorios);
    f->edtNome->setText(QStringLiteral("ALGUEM"));
    EXPECT_FALSE(f->BitBtn1->isEnabled());
    f->edtEndereco->setText(QStringLiteral("RUA A"));
    f->edtCidade->setText(QStringLiteral("CURITIBA"));
    f->edtUF->setEditText(QStringLiteral("PR"));
    f->edtID_Pais->setText(QStringLiteral("1058"));
    f->edtID_ClasseSub->setText(QStringLiteral("1"));
    // Name, address, city, state, country and sub-classification are filled; only the class is
    // still lacking.
    EXPECT_FALSE(f->BitBtn1->isEnabled());
    // A supplier's classification, or another store's, names nothing here.
    for (const char* codigo : {"2", "3"}) {
        // The field is not empty in either round, yet the button stays off: a code counts only
        // when it names something.
        f->edtID_Classe->setText(QLatin1String(codigo));
        EXPECT_TRUE(f->lblDs_Classe->text().isEmpty()) << codigo;
        EXPECT_FALSE(f->BitBtn1->isEnabled()) << codigo;
    }
    f->edtID_Classe->setText(QStringLiteral("1"));
    EXPECT_TRUE(f->BitBtn1->isEnabled());
    // The button is judged again at each change, so emptying one mandatory field turns it off.
    f->edtUF->setEditText(QString());
    EXPECT_FALSE(f->BitBtn1->isEnabled());
    obrigatorios(false);
}

TEST_F(CliForDb, DocumentChecksOnExitAndAtTheSave) {
    // A CNPJ held by another client: listed, the save still goes through.
    auto f = nova();
    f->edtNome->setText(QStringLiteral("FILIAL BOA VISTA"));
    // This number already belongs to a demo client.
    QTest::keyClicks(f->edtCpfCgc, QStringLiteral("11222333000181"));
    ui::teste::ResponderBotao(ui::idOK);
    // No focus moves in this test, so the exit handler is called directly.
    f->edtCpfCgcExit();
    ASSERT_EQ(mostrados().size(), 1u);
    // Only part of the text is compared, because the message also lists who holds the number.
    EXPECT_NE(mostrados()[0].find("CGC/CPF já cadastrado !!!"), std::string::npos) << mostrados()[0];
    ui::teste::Limpar();
    ui::teste::ResponderBotao(ui::idOK);
    ui::teste::ResponderBotao(ui::idNo);
    f->BitBtn1->click();
    EXPECT_EQ(mostrados()[0], "Incluído com sucesso !!!");
    // The demo client and the new one: a duplicate document is warned about, not refused.
    EXPECT_EQ(campo("SELECT COUNT(*) FROM cli_for WHERE cgc_cpf = '11.222.333/0001-81'").toStdString(), "2");

    // A wrong CNPJ: its message on exit; emptied at the save.
    f = nova();
    f->edtNome->setText(QStringLiteral("ERRADA LTDA"));
    // The same root as the valid number above, but its check digits are 00 instead of 81.
    QTest::keyClicks(f->edtCpfCgc, QStringLiteral("11222333000100"));
    ui::teste::Limpar();
    ui::teste::ResponderBotao(ui::idOK);
    f->edtCpfCgcExit();
    ui::teste::ResponderBotao(ui::idOK);
    f->BitBtn1->click();
    // One message from the exit and one from the save. No success message follows, so nothing was
    // stored.
    ASSERT_EQ(ui::teste::Mostrados().size(), 2u);
    EXPECT_EQ(mostrados()[0], "CGC inválido !!!");
    EXPECT_EQ(mostrados()[1], "C.G.C. Invalido Verifique !!!");
    EXPECT_EQ(ui::teste::Mostrados()[1].caption.toStdString(), "Avido do Sistema");
    // A masked field still returns its punctuation when empty, so only the digits are compared.
    EXPECT_TRUE(app::SoNumeros(f->edtCpfCgc->text().toStdString()).empty());

    // A wrong CPF: reported on exit and at the save, and kept.
    f = nova();
    f->Ed_Pessoa01->setChecked(true);
    f->Ed_Pessoa01Click();
    f->edtNome->setText(QStringLiteral("FULANO"));
    // The valid ending for this root is 09, so 00 fails the check.
    QTest::keyClicks(f->edtCpfCgc, QStringLiteral("12345678900"));
    ui::teste::Limpar();
    ui::teste::ResponderBotao(ui::idOK);
    f->edtCpfCgcExit();
    ui::teste::ResponderBotao(ui::idOK);
    f->BitBtn1->click();
    ASSERT_EQ(ui::teste::Mostrados().size(), 2u);
    EXPECT_EQ(mostrados()[0], "CPF inválido !!!");
    EXPECT_EQ(mostrados()[1], "Cpf Invalido Verifique !!!");
    EXPECT_EQ(ui::teste::Mostrados()[1].caption.toStdString(), "Aviso do Sistema");
    // Unlike the wrong CNPJ, the number stays in the field for the user to correct.
    EXPECT_EQ(f->edtCpfCgc->text().toStdString(), "123.456.789-00");
    // Still in the mode for a new record, as the save did not go through.
    EXPECT_EQ(ModoCliFor, "A");

    // An empty document passes and is stored with the mask's literals; a wrong spouse CPF stops the save.
    f->edtCpfCgc->clear();
    f->edtCPFConj->setText(QStringLiteral("11111111112"));
    ui::teste::Limpar();
    ui::teste::ResponderBotao(ui::idOK);
    f->BitBtn1->click();
    // The spouse's number is checked before anything is written: this is the only message, without
    // a success after it.
    EXPECT_EQ(mostrados(), (std::vector<std::string>{"C.P.F do cônjuge inválido !!!"}));
    f->edtCPFConj->clear();
    ui::teste::Limpar();
    ui::teste::ResponderBotao(ui::idOK);
    ui::teste::ResponderBotao(ui::idNo);
    f->BitBtn1->click();
    // The text of an empty masked field drops the blanks and keeps the separators, so
    // 000.000.000-00 without digits is "..-".
    EXPECT_EQ(campo("SELECT cgc_cpf FROM cli_for WHERE nm_cliente = 'FULANO'").toStdString(), "..-");
}

TEST_F(CliForDb, NameWarningCodePanelAndCodeChecks) {
    auto f = nova();
    f->edtNome->setText(QStringLiteral("MARIA DA SILVA"));
    ui::teste::ResponderBotao(ui::idOK);
    // The repeated name is only a warning; the same name is saved further down.
    f->edtNomeExit();
    EXPECT_EQ(mostrados(), (std::vector<std::string>{"Nome já cadastrado para outro Cliente !"}));

    // The code panel: not a number, an existing code, then a free one.
    ui::teste::Limpar();
    // The replies are used in this order by a single call: the panel comes back after each refusal
    // until it gets a free code.
    ui::teste::ResponderTexto(QStringLiteral("abc"));
    ui::teste::ResponderBotao(ui::idOK);
    ui::teste::ResponderTexto(QStringLiteral("1"));
    ui::teste::ResponderBotao(ui::idOK);
    ui::teste::ResponderTexto(QStringLiteral("500"));
    f->lblCodigoDblClick();
    // Panel and messages take turns in the record: 0, 2 and 4 are the panel, 1 and 3 the refusals.
    EXPECT_EQ(mostrados()[1], "O código 'abc' não é um valor válido");
    EXPECT_EQ(mostrados()[3], "Código já cadastrado !!!");
    EXPECT_EQ(f->lblCodigo->text().toStdString(), "500");

    // Codes that name nothing are refused, one message each; 0 and non-numbers pass.
    struct Caso {
        QLineEdit* edit;
        const char* mensagem;
    };
    for (const Caso& caso : {Caso{f->edtID_Pais, "Código informado para país inválido !!"},
                             Caso{f->edtID_Classe, "Código informado para classe inválido !!"},
                             Caso{f->edtID_ClasseSub, "Código informado para sub-classe inválido !!"},
                             Caso{f->edtID_Civil, "Código informado para estado civil inválido !!"},
                             Caso{f->edtContacx, "Código reduzido informado inválido !!"}}) {
        // No lookup table of this test holds the code 99.
        caso.edit->setText(QStringLiteral("99"));
        ui::teste::Limpar();
        ui::teste::ResponderBotao(ui::idOK);
        f->BitBtn1->click();
        EXPECT_EQ(mostrados(), (std::vector<std::string>{caso.mensagem}));
        // 0 means no code, so the field just tested does not stop the save in the next round.
        caso.edit->setText(QStringLiteral("0"));
    }
    ui::teste::Limpar();
    ui::teste::ResponderBotao(ui::idOK);
    ui::teste::ResponderBotao(ui::idNo);
    f->BitBtn1->click();
    EXPECT_EQ(mostrados()[0], "Incluído com sucesso !!!");
    // The code chosen in the panel is kept by the save and not replaced by a generated one.
    EXPECT_EQ(f->lblCodigo->text().toStdString(), "500");
    EXPECT_EQ(campo("SELECT nm_cliente FROM cli_for WHERE id_clifor = 500").toStdString(), "MARIA DA SILVA");
    // Days above 31 are reported; an empty day becomes 0.
    f->edtDiaFechamento->setText(QStringLiteral("32"));
    ui::teste::Limpar();
    ui::teste::ResponderBotao(ui::idOK);
    f->edtDiaFechamento->setFocus();
    QEvent fora(QEvent::FocusOut);
    // The window is not shown, so the exit event is sent by hand to make the field check its day.
    QCoreApplication::sendEvent(f->edtDiaFechamento, &fora);
    EXPECT_EQ(mostrados(), (std::vector<std::string>{"'32' não é um dia válido !"}));
    f->edtDiaFaturamento->clear();
    QCoreApplication::sendEvent(f->edtDiaFaturamento, &fora);
    EXPECT_EQ(f->edtDiaFaturamento->text().toStdString(), "0");
}

TEST_F(CliForDb, LookupsFillFromTheirWindows) {
    auto f = nova();
    // Queues the reply to a search window: it types the filter, expects a single row and picks it
    // with a double click. The cast holds only if the next modal window is a TfrmProcurar, so call
    // this right before the button that opens it.
    const auto escolhe = [](const char* filtro) {
        ui::teste::ResponderModal([filtro](QDialog& d) {
            auto& p = static_cast<app::TfrmProcurar&>(d);
            p.show();
            QTest::keyClicks(p.findChild<QLineEdit*>(QStringLiteral("Edit1")), QLatin1String(filtro));
            EXPECT_EQ(p.Linhas(), 1) << filtro;
            p.DBGrid1DblClick();
            return p.result();
        });
    };
    struct Caso {
        QPushButton* botao;
        const char* filtro;
        QLineEdit* codigo;
        const char* esperado;
    };
    // Puts user 1 in the running company and store, before the user lookup among the cases below.
    db_->ExecutarScript("UPDATE usuario SET id_empresa = 1, id_almoxarifado = 1 WHERE id_usuario = 1;");
    for (const Caso& caso :
         {Caso{f->btnPesq_Classe, "VAR", f->edtID_Classe, "1"},
          Caso{f->btnPesq_ClasseSub, "BAI", f->edtID_ClasseSub, "1"},
          Caso{f->btnPesq_Pais, "BRA", f->edtID_Pais, "1058"}, Caso{f->btnPesq_Civil, "SOL", f->edtID_Civil, "1"},
          Caso{f->btnPesq_Usuario, "DEM", f->edtID_UsuarioComissao, "1"}}) {
        escolhe(caso.filtro);
        caso.botao->click();
        // The picked code lands in the edit that belongs to the button.
        EXPECT_EQ(caso.codigo->text().toStdString(), caso.esperado) << caso.filtro;
    }
    EXPECT_EQ(f->lblNm_Usuario->text().toStdString(), "DEMO");
    // The municipality lookup.
    ui::teste::ResponderModal([](QDialog& d) {
        auto& m = static_cast<TfrmConsultaIBGE&>(d);
        (void)m;
        return int(QDialog::Rejected);
    });
    f->btnPesqIBGE->click();
    // Closing the municipality window without a choice leaves the code as it was.
    EXPECT_TRUE(f->edtIBGE->text().isEmpty());
    // Setting the code directly is enough to fetch the name.
    f->edtIBGE->setText(QStringLiteral("4106902"));
    EXPECT_EQ(f->lblIBGE->text().toStdString(), "CURITIBA");
    // F3 in the operation edit opens nothing.
    ui::teste::Limpar();
    QTest::keyClick(f->edtOperacao, Qt::Key_F3);
    EXPECT_TRUE(ui::teste::Mostrados().empty());
    // The bank: an empty code empties branch and account.
    f->edtAgencia->setText(QStringLiteral("0001"));
    f->edtBanco->setText(QStringLiteral("1"));
    // The bank is filled first because clearing an edit that is already empty emits no change, and
    // the branch would then stay.
    f->edtBanco->clear();
    EXPECT_TRUE(f->edtAgencia->text().isEmpty());
}

TEST_F(CliForDb, NewCarriesTheAddressAreaAndPrintItemsNeedACode) {
    auto f = nova();
    // The menu is not really opened, so its handler is called by hand to set which items are
    // enabled.
    f->pmRelatorioPopup();
    EXPECT_FALSE(f->Etiqueta->isEnabled());
    EXPECT_FALSE(f->Envelope->isEnabled());
    f->edtNome->setText(QStringLiteral("PRIMEIRO"));
    // Typed as digits; the mask turns them into 80.010-000, the form expected after the new record
    // starts.
    QTest::keyClicks(f->edtCep, QStringLiteral("80010000"));
    f->edtBairro->setText(QStringLiteral("JARDIM"));
    f->edtCidade->setText(QStringLiteral("CURITIBA"));
    f->edtUF->setEditText(QStringLiteral("PR"));
    f->edtID_Pais->setText(QStringLiteral("1058"));
    f->edtID_Classe->setText(QStringLiteral("1"));
    f->edtID_ClasseSub->setText(QStringLiteral("1"));
    f->edtEndereco->setText(QStringLiteral("RUA A"));
    f->edtPerComissao->setText(QStringLiteral("5,00"));
    ui::teste::ResponderBotao(ui::idOK);
    ui::teste::ResponderBotao(ui::idNo);
    f->BitBtn1->click();
    // The save gave the client a code, so the items are judged again and come on.
    f->pmRelatorioPopup();
    EXPECT_TRUE(f->Etiqueta->isEnabled());
    f->BtnNovoClick();
    EXPECT_EQ(ModoCliFor, "A");
    EXPECT_TRUE(f->lblCodigo->text().isEmpty());
    EXPECT_TRUE(f->edtNome->text().isEmpty());
    EXPECT_TRUE(f->edtEndereco->text().isEmpty());
    // Numeric fields go back to a formatted zero, not to an empty text.
    EXPECT_EQ(f->edtPerComissao->text().toStdString(), "0,00");
    // From here on come the values kept for the next client. The labels are checked too, so the
    // codes must still be resolved after the reset.
    EXPECT_EQ(f->edtCep->text().toStdString(), "80.010-000");
    EXPECT_EQ(f->edtBairro->text().toStdString(), "JARDIM");
    EXPECT_EQ(f->edtCidade->text().toStdString(), "CURITIBA");
    EXPECT_EQ(f->edtUF->currentText().toStdString(), "PR");
    EXPECT_EQ(f->lblDs_Pais->text().toStdString(), "BRASIL");
    EXPECT_EQ(f->lblDs_Classe->text().toStdString(), "VAREJO");
    EXPECT_EQ(f->lblDs_ClasseSub->text().toStdString(), "BAIRRO");
    // The new record has no code yet, so the item goes off again.
    f->pmRelatorioPopup();
    EXPECT_FALSE(f->Etiqueta->isEnabled());
}

TEST_F(CliForDb, UsersWithoutRightsOnlyRead) {
    // The user category is set before the window is built, so it applies from the start.
    app::CategoriaUsuario = "V";
    auto f = nova();
    // Without this the loop would prove nothing: children of a hidden window are never visible.
    f->show();
    for (QWidget* w : std::initializer_list<QWidget*>{f->BtnNovo, f->BitBtn1, f->BitBtn2, f->btnimprimecad})
        EXPECT_FALSE(w->isVisible()) << w->objectName().toStdString();
    ui::teste::ResponderModal([](QDialog& d) {
        auto& p = static_cast<app::TfrmProcurar&>(d);
        p.show();
        // The refusal opens from the click below, inside the running search window, so its reply
        // is queued here.
        ui::teste::ResponderBotao(ui::idOK);
        p.findChild<QPushButton*>(QStringLiteral("BtnNovo"))->click();
        return int(QDialog::Rejected);
    });
    f->btnPesq_Classe->click();
    // The lookup itself still opens, recorded with an empty text; only adding to it is refused.
    EXPECT_EQ(mostrados(), (std::vector<std::string>{"", "Usuário com restrições\rOperação cancelada"}));
}

TEST_F(CliForDb, TooLongTextIsRefusedWithTheDriversMessage) {
    auto f = nova();
    f->edtNome->setText(QStringLiteral("LONGO LTDA"));
    // Thirty digits are more than the column accepts, so the database refuses the insert.
    f->edtSubstTributaria->setText(QString(30, QLatin1Char('9')));
    // Two boxes follow: the driver's error, then the window's own message.
    ui::teste::ResponderBotao(ui::idOK);
    ui::teste::ResponderBotao(ui::idOK);
    f->BitBtn1->click();
    ASSERT_EQ(mostrados().size(), 2u);
    // The wording belongs to the database, so only the column name is looked for.
    EXPECT_NE(mostrados()[0].find("no_substituicaotributaria"), std::string::npos) << mostrados()[0];
    EXPECT_EQ(mostrados()[1], "Erro ao incluir o cliente.\rOperação Cancelada !!!");
    // After a failed insert the window still holds a new record, not an existing one.
    EXPECT_EQ(ModoCliFor, "A");
    EXPECT_EQ(campo("SELECT COUNT(*) FROM cli_for WHERE nm_cliente = 'LONGO LTDA'").toStdString(), "0");
}

TEST_F(CliForDb, PagesFollowTheStoreSwitchesAndTheCarrierOpens) {
    db_->ExecutarScript(
        "UPDATE empresaalmoxarifado SET sn_exibe_clifor_Documento = 'S', sn_exibe_clifor_Tributario = 'S', "
        "sn_exibe_clifor_Bancario = 'N';"
        "UPDATE cli_for SET sn_cancelado = 'S' WHERE id_clifor = 2;");
    RegistraCliFor();
    // Filled inside the reply and compared after the window has closed.
    std::vector<std::string> paginas;
    std::string transportador;
    ui::teste::ResponderModal([&](QDialog& d) {
        auto& f = static_cast<TfrmCliFor&>(d);
        ui::teste::ResponderBotao(ui::idOK);  // the inactive client's warning
        f.show();
        for (int i = 0; i < f.pgAdicional->count(); ++i) paginas.push_back(f.pgAdicional->tabText(i).toStdString());
        // Nested in the outer reply, because the carrier window opens while the client window is
        // still running.
        ui::teste::ResponderModal([&](QDialog& t) {
            transportador = t.objectName().toStdString();
            return int(QDialog::Rejected);
        });
        f.Label13Click();
        return int(QDialog::Rejected);
    });
    AberturaCliente().alteracao(nullptr, 2);
    // The page switched off in the store settings is left out.
    EXPECT_EQ(paginas, (std::vector<std::string>{"Documentos", "Tributário", "Faturamento"}));
    EXPECT_EQ(transportador, "frmNotaFiscalTransportador");
    // Entry 0 is the client window itself. at() fails with an exception if the warning never came,
    // instead of reading past the end.
    EXPECT_EQ(mostrados().at(1), "ATENÇÃO: Cliente NÃO está ativo !");
}

TEST_F(CliForDb, ReducedAccountSearchOpensTheChartPicker) {
    auto f = nova();
    f->edtContacx->setText(QStringLiteral("13"));
    std::vector<std::string> janelas;
    ui::teste::ResponderModal([&](QDialog& d) {
        janelas.push_back(d.objectName().toStdString());
        // Closes the picker without a choice; the code 13 has to stay.
        return int(QDialog::Rejected);
    });
    f->PesquisaContacx();
    EXPECT_EQ(janelas, std::vector<std::string>{"frmPlanoContaSelecao"});
    EXPECT_EQ(f->edtContacx->text().toStdString(), "13");  // closed without a pick: unchanged
    ui::teste::ResponderModal([&](QDialog& d) {
        // The picked reduced code is what the browser's account label holds.
        if (auto* conta = d.findChild<QLabel*>(QStringLiteral("lblContaCx"))) conta->setText(QStringLiteral("15"));
        // With an accepted result the window takes the code from the label, so 13 becomes 15.
        return int(QDialog::Accepted);
    });
    f->PesquisaContacx();
    EXPECT_EQ(f->edtContacx->text().toStdString(), "15");
}

TEST_F(CliForDb, SearchWindowsNewOpensTheRecordWindowAndTheNewCodeIsPicked) {
    struct Caso {
        // Pointers to members, so the table can be written before the window exists and applied to
        // it in the loop.
        QPushButton* TfrmCliFor::*botao;
        QLineEdit* TfrmCliFor::*codigo;
        QLabel* TfrmCliFor::*descricao;
        const char* janela;
        const char* caption;
        const char* nome;   // typed as the new row's description
        const char* sigla;  // the country's abbreviation, or nullptr
        bool composicao;    // a new sub-classification opens the report composition
        // One above the highest existing code: 1058 gives 1059 for the country. The class gets 3
        // although company 2 already has a class 3, so classes are numbered within their company.
        const char* codigoNovo;
    } casos[] = {
        {&TfrmCliFor::btnPesq_Classe, &TfrmCliFor::edtID_Classe, &TfrmCliFor::lblDs_Classe, "frmClasse",
         "Inclusão de Classificações", "INDUSTRIA", nullptr, false, "3"},
        {&TfrmCliFor::btnPesq_ClasseSub, &TfrmCliFor::edtID_ClasseSub, &TfrmCliFor::lblDs_ClasseSub, "frmClasseSub",
         "Inclusão de Sub-Classificações", "CENTRO", nullptr, true, "2"},
        {&TfrmCliFor::btnPesq_Pais, &TfrmCliFor::edtID_Pais, &TfrmCliFor::lblDs_Pais, "frmPais", "Inclusão de País",
         "ARGENTINA", "AR", false, "1059"},
        {&TfrmCliFor::btnPesq_Civil, &TfrmCliFor::edtID_Civil, &TfrmCliFor::lblDs_Civil, "frmEstadoCivil",
         "Inclusão de Estado Civil", "VIUVO", nullptr, false, "3"},
    };
    auto f = nova();
    f->Ed_Pessoa01->setChecked(true);
    f->Ed_Pessoa01Click();
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.janela);
        std::vector<std::string> janelas;
        // Up to three modal windows are nested: the search, the record window opened by its new
        // button, and for a sub-classification the report composition. Each reply is queued inside
        // the one that leads to it.
        ui::teste::ResponderModal([&](QDialog& d) {
            auto& p = static_cast<app::TfrmProcurar&>(d);
            p.show();
            ui::teste::ResponderModal([&](QDialog& r) {
                janelas.push_back(r.objectName().toStdString());
                // The record window belongs to the client window, not to the search window whose
                // button opened it.
                EXPECT_EQ(r.parentWidget(), f.get());
                EXPECT_EQ(r.windowTitle().toStdString(), caso.caption);
                r.findChild<QLineEdit*>(QStringLiteral("edtDescricao"))->setText(QString::fromUtf8(caso.nome));
                if (caso.sigla) r.findChild<QLineEdit*>(QStringLiteral("edtSigla"))->setText(QLatin1String(caso.sigla));
                if (caso.composicao)
                    ui::teste::ResponderModal([&](QDialog& c) {
                        janelas.push_back(c.objectName().toStdString());
                        return int(QDialog::Rejected);
                    });
                // Stores the new row; the rejected result below only closes the window and does
                // not undo it.
                r.findChild<QPushButton*>(QStringLiteral("btnGrava"))->click();
                return int(QDialog::Rejected);
            });
            p.findChild<QPushButton*>(QStringLiteral("BtnNovo"))->click();
            // The list was read again: the new row is there to be picked.
            QTest::keyClicks(p.findChild<QLineEdit*>(QStringLiteral("Edit1")), QString::fromUtf8(caso.nome));
            EXPECT_EQ(p.Linhas(), 1);
            p.DBGrid1DblClick();
            return p.result();
        });
        ((*f).*caso.botao)->click();
        // The composition opens during the save, so it comes second.
        std::vector<std::string> esperadas{caso.janela};
        if (caso.composicao) esperadas.push_back("frmComposicaoRelGerencial");
        EXPECT_EQ(janelas, esperadas);
        EXPECT_EQ(((*f).*caso.codigo)->text().toStdString(), caso.codigoNovo);
        EXPECT_EQ(((*f).*caso.descricao)->text().toStdString(), caso.nome);
        // A reply left over would mean that an expected window never opened.
        EXPECT_EQ(ui::teste::Pendentes(), 0u);
    }
    // The record windows clear their global pointers once closed.
    EXPECT_EQ(accounts::frmClasse, nullptr);
    EXPECT_EQ(accounts::frmClasseSub, nullptr);
    EXPECT_EQ(frmPais, nullptr);
    EXPECT_EQ(frmEstadoCivil, nullptr);
    // The classifications were made for clients of the running company and store.
    EXPECT_EQ(campo("SELECT CONCAT_WS('|', id_empresa, id_almoxarifado, cf_tipo) FROM classe WHERE id_classe = 3")
                  .toStdString(),
              "1|1|C");
    EXPECT_EQ(campo("SELECT cf_tipo FROM classesub WHERE ds_classesub = 'CENTRO'").toStdString(), "C");
}

TEST_F(CliForDb, ClassificationsOfASupplierWindowAreSupplierOnes) {
    auto f = nova();
    // Changed after the window was built: the type of a new class is decided when its record
    // window opens.
    CadastroCliente = false;
    // Never shown; it only serves as the argument of the two calls below.
    app::TfrmProcurar procura;
    for (bool sub : {false, true}) {
        ui::teste::ResponderModal([&](QDialog& r) {
            const auto tipos = r.findChildren<QRadioButton*>();
            EXPECT_TRUE(tipos.size() == 2 && tipos[1]->isChecked());  // "Fornecedor"
            // Saving a sub-classification opens one more window, which is closed at once.
            if (sub) ui::teste::ResponderModal([](QDialog&) { return int(QDialog::Rejected); });
            r.findChild<QPushButton*>(QStringLiteral("btnGrava"))->click();
            return int(QDialog::Rejected);
        });
        if (sub)
            f->IncluirClasseSub(procura);
        else
            f->IncluirClasse(procura);
    }
    CadastroCliente = true;
    // Limited to company 1, because company 2 has a class 3 of type 'C'.
    EXPECT_EQ(campo("SELECT CONCAT_WS('|', id_classe, cf_tipo) FROM classe WHERE id_empresa = 1 AND id_classe = 3")
                  .toStdString(),
              "3|F");
    EXPECT_EQ(campo("SELECT CONCAT_WS('|', id_classesub, cf_tipo) FROM classesub WHERE id_classesub = 2").toStdString(),
              "2|F");
}

}  // namespace
}  // namespace zorv::registries

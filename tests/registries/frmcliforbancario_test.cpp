/*
 * Drives the bank page of the client form against a real database, from the listed accounts to
 * opening, saving and deleting one. Each test goes through abre, which queues the steps as the
 * answer to a modal dialog and then opens client 2, so the assertions run while the form is on
 * screen. Windows and messages opened from inside those steps need answers queued before the click
 * that raises them. The fixture sets process-wide session values that the form depends on and
 * resets part of them afterwards.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <functional>

#include "accounts/frmcontabancaria.h"
#include "app/globais.h"
#include "app/modeloconsulta.h"
#include "registries/frmclienteselecao.h"
#include "registries/frmclifor.h"
#include "tests/registries/bancoregistros.h"

namespace zorv::registries {
namespace {

namespace ui = platform::ui;
namespace ac = accounts;

// Demo client 2 with its two accounts (bank 1 / 1234 / 56789-0 and bank 2 / 0456 / 112233-4) on the
// demo's bank page, and the same first account in company 2, which the page never lists.
class CliForBancarioDb : public test::BancoRegistros {
protected:
    // A skip raised in the base SetUp returns from that function alone, so IsSkipped has to be
    // tested here before db_ is used.
    void SetUp() override {
        test::BancoRegistros::SetUp();
        if (IsSkipped()) return;
        // Bank, branch and account number equal those of the first demo account; the company and
        // holder differ. A list without the company filter would show OUTRA LOJA, and a deletion
        // without it would take two rows.
        db_->ExecutarScript(
            "INSERT INTO bancoconta (id_empresa, id_almoxarifado, id_clifor, id_banco, no_agencia, "
            "no_contacorrente, nm_titular) VALUES (2, 1, 2, 1, '1234', '56789-0', 'OUTRA LOJA');");
        app::IdEmpresa = "1";
        app::IdAlmoxarifado = "1";
        app::IdUsuario = "1";
        app::CadastroCompartilhado = false;
    }
    // These are process-wide, so they would carry over into the next test of the same run.
    // Resetting AberturaCliente() is also why abre registers the form again at each call.
    void TearDown() override {
        app::IdUsuario.clear();
        AberturaCliente() = {};
        ModoCliFor = std::string(1, 'A');
        test::BancoRegistros::TearDown();
    }
    // Opens client 2 as the client list does, on its bank page; `passos` run while it is shown.
    void abre(const std::function<void(TfrmCliFor&)>& passos) {
        RegistraCliFor();
        // Queued before alteracao, which blocks while the dialog runs. That blocking also keeps
        // the reference to passos valid. The cast is unchecked, so the next dialog to open must be
        // the client form.
        ui::teste::ResponderModal([&](QDialog& d) {
            auto& f = static_cast<TfrmCliFor&>(d);
            // Qt reports a widget as visible only when its ancestors are shown too. The button
            // checks therefore need both the shown form and the bank page as the current tab.
            f.show();
            f.pgAdicional->setCurrentWidget(f.pgBancario);
            passos(f);
            return static_cast<int>(QDialog::Rejected);
        });
        AberturaCliente().alteracao(nullptr, 2);
    }
    // The listed rows as "bank|branch|account|holder", in the grid's order of columns.
    static std::vector<std::string> lista(TfrmCliFor& f) {
        std::vector<std::string> r;
        auto* m = f.qryBancario;
        // The header translates a position on screen into a model column, so the result follows
        // what the user sees even if the query returns its columns in another order. A row reads
        // like "BRADESCO|0456|112233-4|COMERCIO BOA VISTA LTDA".
        auto* h = f.dbBancario->horizontalHeader();
        for (int l = 0; l < m->rowCount(); ++l) {
            std::string linha;
            for (int v = 0; v < 4; ++v)
                linha += (v ? "|" : "") + m->data(m->index(l, h->logicalIndex(v))).toString().toStdString();
            r.push_back(linha);
        }
        return r;
    }
    // Makes the row current, as a click would; the deletion and double-click tests act on the
    // current row. Rows count from zero.
    static void vaiPara(TfrmCliFor& f, int linha) { f.dbBancario->setCurrentIndex(f.qryBancario->index(linha, 0)); }
    const std::vector<std::string> demo_{"BANCO DO BRASIL|1234|56789-0|COMERCIO BOA VISTA LTDA",
                                         "BRADESCO|0456|112233-4|COMERCIO BOA VISTA LTDA"};
};

TEST_F(CliForBancarioDb, PageListsOnlyTheRunningCompanysAccounts) {
    abre([&](TfrmCliFor& f) {
        EXPECT_EQ(f.pgContas->tabText(0).toStdString(), "Contas");
        EXPECT_EQ(f.pgContas->tabText(1).toStdString(), "Conta Padrão - Recebimento");
        // window() climbs to the top-level ancestor, so this holds only if the default account's
        // fields are embedded in the client form instead of living in a window of their own.
        EXPECT_EQ(f.edtBanco->parentWidget()->window(), &f);
        EXPECT_EQ(lista(f), demo_);
        std::vector<std::string> titulos;
        for (int v = 0; v < 4; ++v)
            titulos.push_back(
                f.qryBancario->headerData(f.dbBancario->horizontalHeader()->logicalIndex(v), Qt::Horizontal)
                    .toString()
                    .toStdString());
        EXPECT_EQ(titulos, (std::vector<std::string>{"Banco", "Agência", "Conta Corrente", "Titular"}));
        EXPECT_TRUE(f.btnBancario->isVisible());
    });
}

// Saves twice in one opening of the account window: the first click inserts, the second alters the
// row just inserted. The three levels nest, with the client form's steps queuing the account
// window's steps, which queue the OK for each message.
TEST_F(CliForBancarioDb, NewAccountIsListedAndCopiedBackForAlteration) {
    abre([&](TfrmCliFor& f) {
        // Filled inside the account window and checked after it closes, so it has to outlive the
        // inner steps.
        std::vector<std::string> apos;
        ui::teste::ResponderModal([&](QDialog& d) {
            auto& b = static_cast<ac::TfrmContaBancaria&>(d);
            EXPECT_EQ(b.windowTitle().toStdString(), "Cadastro de Contas Bancárias");
            // Tag is 0 for a new account and becomes 1 once the first save has reloaded it, which
            // makes the second save an alteration instead of another insert.
            EXPECT_EQ(b.Tag, 0);
            EXPECT_EQ(b.IdCliFor, "2");
            EXPECT_EQ(b.edtTitular->text().toStdString(), "COMERCIO BOA VISTA LTDA");
            b.edtBanco->setText(QStringLiteral("3"));
            b.edtAgencia->setText(QStringLiteral("0001"));
            b.edtContaCorrente->setText(QStringLiteral("7788-9"));
            // Typed key by key as bare digits, so the field itself has to supply the separators:
            // 10012024 reads 10/01/2024 further down.
            QTest::keyClicks(b.edtAbertura, QStringLiteral("10012024"));
            // The save shows a message that blocks inside click(), so its answer must already be
            // waiting. One answer is queued per save.
            ui::teste::ResponderBotao(ui::idOK);
            b.btnGrava->click();
            // The list was read again and stands on the new row, which refilled the window.
            apos = lista(f);
            // Row 2 is the third one, after the two demo accounts.
            EXPECT_EQ(f.dbBancario->currentIndex().row(), 2);
            EXPECT_EQ(b.Tag, 1);
            EXPECT_FALSE(b.edtBanco->isEnabled());
            EXPECT_EQ(b.edtAbertura->text().toStdString(), "10/01/2024");
            EXPECT_TRUE(b.btnGrava->isEnabled());
            b.edtTitular->setText(QStringLiteral("CBV LTDA"));
            ui::teste::ResponderBotao(ui::idOK);
            b.btnGrava->click();
            return static_cast<int>(QDialog::Rejected);
        });
        f.btnBancario->click();
        EXPECT_EQ(ac::frmContaBancaria, nullptr);
        EXPECT_EQ(apos.size(), 3u);
        EXPECT_EQ(lista(f).back(), "CAIXA ECONOMICA FEDERAL|0001|7788-9|CBV LTDA");
    });
    // The date typed day first is stored as 10 January. concat_ws skips NULL values, so a missing
    // date would shorten the text and fail the comparison.
    EXPECT_EQ(valor("select concat_ws('|', id_empresa, id_clifor, nm_titular, dt_abertura) from bancoconta "
                    "where no_contacorrente = '7788-9'"),
              "1|2|CBV LTDA|2024-01-10");
}

TEST_F(CliForBancarioDb, DoubleClickOpensTheRowAndAnEmptyListNothing) {
    abre([&](TfrmCliFor& f) {
        vaiPara(f, 1);
        // Counts the times the window's steps ran. Without it, a double click that opened nothing
        // would skip the assertions inside and the test would still pass.
        int aberturas = 0;
        ui::teste::ResponderModal([&](QDialog& d) {
            auto& b = static_cast<ac::TfrmContaBancaria&>(d);
            ++aberturas;
            EXPECT_EQ(b.Tag, 1);
            EXPECT_EQ(b.edtBanco->text().toStdString(), "2");
            EXPECT_EQ(b.lblNmBanco->text().toStdString(), "BRADESCO");
            EXPECT_EQ(b.edtAgenciaDigito->text().toStdString(), "1");
            EXPECT_EQ(b.edtCodigoContabil->text().toStdString(), "1.1.02");
            EXPECT_FALSE(b.cbPrincipal->isChecked());
            EXPECT_EQ(b.edtAbertura->text().toStdString(), "02/08/2021");
            // These fields identify the account and are locked for an existing row, while saving
            // stays possible for the rest. The explicit list type is needed because the pointers
            // have different classes.
            for (QWidget* w : std::initializer_list<QWidget*>{b.edtBanco, b.btnProcura, b.edtAgencia,
                                                              b.edtAgenciaDigito, b.edtContaCorrente})
                EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
            EXPECT_TRUE(b.btnGrava->isEnabled());
            return static_cast<int>(QDialog::Rejected);
        });
        // The signal is emitted directly with the current index, which avoids depending on where
        // the row is painted.
        Q_EMIT f.dbBancario->doubleClicked(f.dbBancario->currentIndex());
        EXPECT_EQ(aberturas, 1);

        // Company 2's account stays in the table, yet the page must come back empty because it
        // lists company 1. The form does not notice the deletion until AbreContasBancarias reads
        // the list again.
        c().Executar(QStringLiteral("delete from bancoconta where id_empresa = 1"));
        f.AbreContasBancarias();
        // Forgets the windows recorded so far, so the check below sees just what the second double
        // click opens.
        ui::teste::Limpar();
        Q_EMIT f.dbBancario->doubleClicked(f.dbBancario->currentIndex());
        EXPECT_TRUE(ui::teste::Mostrados().empty());
    });
}

// Takes the deletion through three outcomes in one opening: declined, confirmed and refused by the
// database. The list sizes follow from each other: 2 demo rows plus 1 inserted make 3, the
// confirmed deletion leaves 2, and the refused one keeps 2.
TEST_F(CliForBancarioDb, DeletionNamesTheAccountAndReloadsAfterNoToo) {
    const std::string pergunta =
        "Confirma a exclusão do registro ?\r\rBanco: BANCO DO BRASIL\rAgência: 1234\rConta Corrente: 56789-0";
    abre([&](TfrmCliFor& f) {
        // No: nothing deleted, but the list is read again (it shows a row added meanwhile).
        c().Executar(
            QStringLiteral("insert into bancoconta (id_empresa, id_almoxarifado, id_clifor, id_banco, no_agencia, "
                           "no_contacorrente, nm_titular) values (1, 1, 2, 3, '9', '9', 'NOVA')"));
        vaiPara(f, 0);
        ui::teste::Limpar();
        ui::teste::ResponderBotao(ui::idNo);
        f.btnBancarioExclusao->click();
        EXPECT_EQ(mostrados(), std::vector<std::string>{pergunta});
        // The question must offer No as its default button, so that a stray Enter does not delete.
        EXPECT_EQ(ui::teste::Mostrados().back().padrao, ui::idNo);
        EXPECT_EQ(lista(f).size(), 3u);
        // Yes: this company's row goes, with its log row; company 2's same account stays.
        vaiPara(f, 0);
        ui::teste::ResponderBotao(ui::idYes);
        f.btnBancarioExclusao->click();
        EXPECT_EQ(lista(f).size(), 2u);
        // With the first account gone, the second demo row moves to the top.
        EXPECT_EQ(lista(f).front(), demo_[1]);
        // A refused deletion shows the page's error and leaves the list as it was.
        db_->ExecutarScript(
            "CREATE TRIGGER rd_bancoconta BEFORE DELETE ON bancoconta FOR EACH ROW "
            "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'x';");
        ui::teste::Limpar();
        // Answers are used in the order they were queued: Yes for the question, then OK for the
        // error message the trigger provokes.
        ui::teste::ResponderBotao(ui::idYes);
        ui::teste::ResponderBotao(ui::idOK);
        f.btnBancarioExclusao->click();
        EXPECT_EQ(mostrados().back(), "Erro ao excluir o registro bancário !");
        EXPECT_EQ(lista(f).size(), 2u);
    });
    // The comparison inside sum yields 1 or 0 per row, so "1|1" means one account of bank 1 is
    // left and it belongs to company 2.
    EXPECT_EQ(valor("select concat_ws('|', count(*), sum(id_empresa = 2)) from bancoconta where id_banco = 1"), "1|1");
    // One log row for three attempts: neither the declined nor the refused deletion may leave a
    // trace.
    EXPECT_EQ(valor("select count(*) from log_gerais where ds_tabela = 'BancoConta'"), "1");
}

TEST_F(CliForBancarioDb, UsersWithoutRightsSeeTheListWithoutButtons) {
    // Set before the form opens. Since abre shows the bank page, an invisible button here has been
    // hidden by the form and is not merely on a tab out of view.
    app::CategoriaUsuario = "C";
    abre([&](TfrmCliFor& f) {
        EXPECT_EQ(lista(f), demo_);
        EXPECT_FALSE(f.btnBancario->isVisible());
        EXPECT_FALSE(f.btnBancarioExclusao->isVisible());
    });
}

}  // namespace
}  // namespace zorv::registries

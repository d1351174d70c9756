/*
 * Drives the bank account window against the database: insertion, alteration, duplicates, required
 * fields, dates, refusals, searches and user rights. Tests go through `abre`, which queues an
 * answer that shows the window and runs the test's steps, then opens the window for an owner; the
 * steps thus run while `AbreContaBancaria` is still active. Message boxes and nested windows need
 * their own answers queued before the action that opens them. The texts of everything shown are
 * collected in order, the account window's own entry first, so the first message of a freshly
 * opened window stands at index 1.
 */
#include "accounts/frmcontabancaria.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTest>
#include <functional>

#include "app/frmprocurar.h"
#include "app/globais.h"
#include "platform/ui/dialogs.h"
#include "tests/registries/bancoregistros.h"

namespace ac = zorv::accounts;
namespace ui = zorv::platform::ui;

namespace {

// The demo shop: banks 1 to 3 active, 4 inactive; client 2 owns bank 1 / 1234 / 56789-0.
class ContaBancariaDb : public zorv::test::BancoRegistros {
protected:
    void SetUp() override {
        zorv::test::BancoRegistros::SetUp();
        // A skip raised in the base SetUp does not leave this function, hence the test before
        // going on.
        if (IsSkipped()) return;
        // A saved account is stored under these two, which is why the stored row in the first test
        // starts with "1|1".
        zorv::app::IdEmpresa = "1";
        zorv::app::IdAlmoxarifado = "1";
    }
    // Opens the window for an owner as the client window does; `passos` drive it while shown.
    int abre(const std::string& dono, const std::function<void(ac::TfrmContaBancaria&)>& passos,
             const std::function<void(ac::TfrmContaBancaria&)>& prepara = {}) {
        // `passos` is captured by reference, which holds because the answer runs inside the
        // AbreContaBancaria call below, before this function returns.
        ui::teste::ResponderModal([&](QDialog& d) {
            d.show();
            // QApplication::focusWidget() reports a widget of the active window, so the focus
            // checks in the steps depend on this activation.
            QApplication::setActiveWindow(&d);
            passos(static_cast<ac::TfrmContaBancaria&>(d));
            return static_cast<int>(QDialog::Rejected);
        });
        // What `prepara` sets is already in the window when `passos` begins, such as a holder's
        // name or an account loaded for alteration.
        return ac::AbreContaBancaria(nullptr, dono, prepara);
    }
    // Types a complete new account.
    static void preenche(ac::TfrmContaBancaria& f, const char* banco = "1", const char* agencia = "1234",
                         const char* conta = "56789-0", const char* data = "15032019") {
        f.edtBanco->setText(QString::fromLatin1(banco));
        f.edtAgencia->setText(QString::fromLatin1(agencia));
        f.edtAgenciaDigito->setText(QStringLiteral("5"));
        f.edtContaCorrente->setText(QString::fromLatin1(conta));
        f.edtTitular->setText(QStringLiteral("MARIA DA SILVA"));
        // The date is typed key by key after a clear, and the edit supplies the separators:
        // "15032019" becomes 15/03/2019 and is stored as 2019-03-15. Without the clear, a repeated
        // call would type into the earlier date.
        f.edtAbertura->clear();
        QTest::keyClicks(f.edtAbertura, QString::fromLatin1(data));
    }
    // Bank 1 / 1234-5 / 56789-0 as the list hands it over.
    static ac::ContaBancaria guardada(const char* titular, const char* abertura) {
        ac::ContaBancaria c;
        c.banco = "1";
        c.agencia = "1234";
        c.agenciaDigito = "5";
        c.contaCorrente = "56789-0";
        c.titular = titular;
        // Text as the date edit shows it, "15/03/2019", or "  /  /    " for an account without a
        // date.
        c.abertura = abertura;
        return c;
    }
    // Presses "&Gravar", answering the next message box with OK.
    static void grava(ac::TfrmContaBancaria& f) {
        // Queued before the click, because click() returns only once the message box has been
        // closed.
        ui::teste::ResponderBotao(ui::idOK);
        f.btnGrava->click();
    }
    // Gives the first column of the first row, with separate texts for no row and for NULL, so
    // that a failed comparison tells the two apart.
    std::string valor(const std::string& sql) {
        QSqlQuery q = c().Consultar(QString::fromStdString(sql));
        if (!q.next()) return "<sem linha>";
        return q.value(0).isNull() ? "NULL" : q.value(0).toString().toStdString();
    }
    std::string contas(const char* dono) {
        // The owner goes into the SQL unquoted, so it has to be a number; an empty one would leave
        // the condition incomplete.
        return valor(std::string("select count(*) from bancoconta where id_clifor = ") + dono);
    }
};

// Inserts an account and saves it again from the same window. Tag goes from 0, inserting, to 1,
// altering, and that decides whether the next save adds a row or rewrites the existing one.
TEST_F(ContaBancariaDb, NewAccountIsStoredAndTheWindowTurnsToAlteration) {
    std::vector<std::string> salvas;
    int r = abre(
        "1",
        [&](ac::TfrmContaBancaria& f) {
            EXPECT_EQ(ac::frmContaBancaria, &f);
            EXPECT_EQ(f.windowTitle().toStdString(), "Cadastro de Contas Bancárias");
            EXPECT_EQ(f.IdCliFor, "1");
            EXPECT_EQ(f.edtTitular->text().toStdString(), "MARIA DA SILVA");
            // The holder filled in by `prepara` is not enough to save, as the other required
            // fields are still blank.
            EXPECT_FALSE(f.BtnNovo->isEnabled());
            EXPECT_FALSE(f.btnGrava->isEnabled());
            // `salvas` lives outside the steps because it is compared after the window has closed.
            // The insertion and the alteration each add an entry.
            f.AposGravar = [&](const ac::ContaBancaria& c) { salvas.push_back(c.banco + "/" + c.contaCorrente); };
            preenche(f, "3", "0001", "998877-1");
            EXPECT_EQ(f.lblNmBanco->text().toStdString(), "CAIXA ECONOMICA FEDERAL");
            f.cbPrincipal->setChecked(true);
            // ASSERT leaves only this lambda, so the expectations after `abre` run even when it
            // fails.
            ASSERT_TRUE(f.btnGrava->isEnabled());
            grava(f);
            EXPECT_EQ(f.Tag, 1);
            // These fields identify the row, so they lock once it exists. The save button is off
            // as well until something else changes.
            for (QWidget* w : std::initializer_list<QWidget*>{f.edtBanco, f.btnProcura, f.edtAgencia,
                                                              f.edtAgenciaDigito, f.edtContaCorrente, f.btnGrava})
                EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
            // A further save rewrites the same row.
            f.edtTitular->setText(QStringLiteral("MARIA S. SOUZA"));
            // Changing the holder switched the button on again.
            ASSERT_TRUE(f.btnGrava->isEnabled());
            grava(f);
        },
        [](ac::TfrmContaBancaria& f) { f.edtTitular->setText(QStringLiteral("MARIA DA SILVA")); });
    EXPECT_EQ(r, QDialog::Rejected);
    EXPECT_EQ(ac::frmContaBancaria, nullptr);
    // The empty first entry is the account window itself, followed by one message per save.
    EXPECT_EQ(mostrados(), (std::vector<std::string>{"", "Incluído com sucesso !", "Alterado com sucesso !"}));
    EXPECT_EQ(salvas, (std::vector<std::string>{"3/998877-1", "3/998877-1"}));
    // concat_ws would drop NULL fields and shift the rest, so the two optional codes go through
    // ifnull.
    EXPECT_EQ(valor("select concat_ws('|', id_empresa, id_almoxarifado, id_banco, no_agencia, no_agenciadigito, "
                    "no_contacorrente, nm_titular, ifnull(id_contacx, 'NULL'), ifnull(id_contabil, 'NULL'), "
                    "sn_principal, dt_abertura) from bancoconta where id_clifor = 1"),
              "1|1|3|0001|5|998877-1|MARIA S. SOUZA|NULL|NULL|S|2019-03-15");
}

// Client 2 already has the account typed here. Owner 1 may store it too and ends with one row,
// owner 2 is refused and keeps two, and with no owner the existing account is enough for a
// refusal.
TEST_F(ContaBancariaDb, SameAccountIsRefusedOnlyForTheSameOwner) {
    struct Caso {
        const char* dono;
        bool recusa;
        const char* contasDoDono;
    } casos[] = {{"1", false, "1"}, {"2", true, "2"}, {"", true, "0"}};
    for (const auto& caso : casos) {
        // Removes the row the first case stores, since the last case expects client 1 to have
        // none.
        c().Executar(QStringLiteral("delete from bancoconta where id_clifor = 1"));
        ui::teste::Limpar();
        abre(caso.dono, [&](ac::TfrmContaBancaria& f) {
            preenche(f);  // client 2's bank 1 / 1234 / 56789-0
            grava(f);
            EXPECT_EQ(f.Tag, caso.recusa ? 0 : 1) << caso.dono;
            if (caso.recusa) {
                // After a refusal the cursor is back in the account number, ready to be corrected.
                EXPECT_EQ(QApplication::focusWidget(), f.edtContaCorrente) << caso.dono;
            }
        });
        EXPECT_EQ(mostrados().at(1), caso.recusa ? "Conta corrente já cadastrada !!!" : "Incluído com sucesso !")
            << caso.dono;
        // With no owner there is no client to count for, so client 1 is counted, and 0 shows that
        // nothing was stored.
        EXPECT_EQ(contas(*caso.dono ? caso.dono : "1"), caso.contasDoDono) << caso.dono;
    }
    EXPECT_EQ(contas("2"), "2");
}

// Both owners have a row with the same bank, agency and account, so an update whose condition left
// out the owner would change two rows.
TEST_F(ContaBancariaDb, AlterationRewritesOnlyTheOwnersRow) {
    // The same account for owners 1 and 2; owner 1's is changed.
    c().Executar(QStringLiteral(
        "insert into bancoconta (id_empresa, id_almoxarifado, id_clifor, id_banco, no_agencia, no_agenciadigito, "
        "no_contacorrente, nm_titular, sn_principal) values (1, 1, 1, 1, '1234', '5', '56789-0', 'MARIA', 'N')"));
    const ac::ContaBancaria conta = guardada("MARIA", "  /  /    ");
    abre(
        "1",
        [&](ac::TfrmContaBancaria& f) {
            // A loaded account starts in alteration, with its key already locked.
            EXPECT_FALSE(f.edtBanco->isEnabled());
            f.edtTitular->setText(QStringLiteral("MARIA DA SILVA"));
            f.edtContacx->setText(QStringLiteral("11"));
            EXPECT_EQ(f.lblContacx->text().toStdString(), "BANCO CONTA MOVIMENTO");
            f.edtCodigoContabil->setText(QStringLiteral("1.1.05"));
            f.cbPrincipal->setChecked(true);
            f.edtAbertura->clear();
            QTest::keyClicks(f.edtAbertura, QStringLiteral("01022020"));
            // Key edits are locked, but what they hold is the condition: it never changes.
            f.edtAgenciaDigito->setText(QStringLiteral("9"));
            grava(f);
        },
        [&](ac::TfrmContaBancaria& f) { f.CarregaConta(conta); });
    EXPECT_EQ(mostrados().at(1), "Alterado com sucesso !");
    // The digit is still 5 although the edit held 9 when saving, while the other fields have their
    // new values.
    EXPECT_EQ(valor("select concat_ws('|', no_agenciadigito, nm_titular, id_contacx, id_contabil, sn_principal, "
                    "dt_abertura) from bancoconta where id_clifor = 1"),
              "5|MARIA DA SILVA|11|1.1.05|S|2020-02-01");
    // Client 2 has two accounts and `valor` reads one row, so the bank is needed to pick the right
    // one.
    EXPECT_EQ(valor("select concat_ws('|', no_agenciadigito, nm_titular, ifnull(id_contacx, 'NULL'), sn_principal, "
                    "dt_abertura) from bancoconta where id_clifor = 2 and id_banco = 1"),
              "5|COMERCIO BOA VISTA LTDA|NULL|S|2019-03-15");
}

// All cases share one window that is never saved, and every case changes a single thing in a
// complete account, apart from the last, which changes two.
TEST_F(ContaBancariaDb, SaveButtonNeedsEveryRequiredFieldAndAnActiveBank) {
    struct Caso {
        const char* nome;
        std::function<void(ac::TfrmContaBancaria&)> altera;
        bool habilitado;
        // Bank name expected beside the code; it is blank for an inactive or unknown bank.
        const char* banco;
    } casos[] = {
        {"completa", [](auto&) {}, true, "BANCO DO BRASIL"},
        {"banco inativo", [](auto& f) { f.edtBanco->setText(QStringLiteral("4")); }, false, ""},
        {"banco inexistente", [](auto& f) { f.edtBanco->setText(QStringLiteral("77")); }, false, ""},
        {"agência em branco", [](auto& f) { f.edtAgencia->clear(); }, false, "BANCO DO BRASIL"},
        {"conta em branco", [](auto& f) { f.edtContaCorrente->setText(QStringLiteral("  ")); }, false,
         "BANCO DO BRASIL"},
        {"titular em branco", [](auto& f) { f.edtTitular->setText(QStringLiteral(" ")); }, false, "BANCO DO BRASIL"},
        {"reduzido de último nível", [](auto& f) { f.edtContacx->setText(QStringLiteral("12")); }, true,
         "BANCO DO BRASIL"},
        {"reduzido de outro nível", [](auto& f) { f.edtContacx->setText(QStringLiteral("5")); }, false,
         "BANCO DO BRASIL"},
        {"sem data", [](auto& f) { f.edtAbertura->clear(); }, false, "BANCO DO BRASIL"},
        // One rule decides: a change of the reduced code does not enable the save without a date.
        {"sem data, reduzido alterado",
         [](auto& f) {
             // The date goes first and the code after it, so the last change is a valid one, and
             // the button must still stay off.
             f.edtAbertura->clear();
             f.edtContacx->setText(QStringLiteral("11"));
         },
         false, "BANCO DO BRASIL"},
    };
    abre("1", [&](ac::TfrmContaBancaria& f) {
        for (const auto& caso : casos) {
            preenche(f);
            // `preenche` leaves the reduced code alone, so without this the 12 or 5 of an earlier
            // case would carry over. Empty is accepted; a filled code must be of the last level.
            f.edtContacx->clear();
            caso.altera(f);
            EXPECT_EQ(f.btnGrava->isEnabled(), caso.habilitado) << caso.nome;
            EXPECT_EQ(f.lblNmBanco->text().toStdString(), caso.banco) << caso.nome;
        }
    });
}

// The button accepts a date that is typed but impossible, such as 31 February; the save then finds
// it, shows a message and writes nothing.
TEST_F(ContaBancariaDb, InvalidOpeningDateShowsTheDateMessageAndWritesNothing) {
    abre("1", [&](ac::TfrmContaBancaria& f) {
        preenche(f, "1", "1234", "111", "31022020");
        ASSERT_TRUE(f.btnGrava->isEnabled());
        grava(f);
        // The cursor goes to the date, and Tag at 0 shows that the window is still inserting.
        EXPECT_EQ(QApplication::focusWidget(), f.edtAbertura);
        EXPECT_EQ(f.Tag, 0);
        // A date typed in part is no date either.
        f.edtAbertura->clear();
        QTest::keyClicks(f.edtAbertura, QStringLiteral("1203"));
        grava(f);
        // The expected text comes from the edit itself, so the test does not depend on how it
        // displays the places left blank.
        EXPECT_EQ(mostrados().back(), "'" + f.edtAbertura->text().toStdString() + "' não é uma data válida !!!");
    });
    EXPECT_EQ(mostrados().at(1), "'31/02/2020' não é uma data válida !!!");
    // The window's own entry and one message per refused date.
    EXPECT_EQ(mostrados().size(), 3u);
    EXPECT_EQ(contas("1"), "0");
}

TEST_F(ContaBancariaDb, DatabaseRefusalsShowTheWindowsErrors) {
    // The triggers refuse every insertion and update, so both error messages can be reached with
    // valid input.
    db_->ExecutarScript(
        "CREATE TRIGGER ri_bancoconta BEFORE INSERT ON bancoconta FOR EACH ROW "
        "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'x';"
        "CREATE TRIGGER ru_bancoconta BEFORE UPDATE ON bancoconta FOR EACH ROW "
        "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'x';");
    // Has to match a stored account of client 2: the update trigger fires per row, so without a
    // matching row it would refuse nothing.
    const ac::ContaBancaria demo = guardada("COMERCIO BOA VISTA LTDA", "15/03/2019");
    abre("1", [&](ac::TfrmContaBancaria& f) {
        // An account client 1 does not have, so the save gets past the duplicate check and reaches
        // the database.
        preenche(f, "2", "1", "2");
        grava(f);
        EXPECT_EQ(f.Tag, 0);  // still inserting, edits kept
        EXPECT_TRUE(f.edtBanco->isEnabled());
        EXPECT_EQ(f.edtContaCorrente->text().toStdString(), "2");
    });
    // Saved with no edit at all, as a loaded account that is complete can be saved at once.
    abre(
        "2", [&](ac::TfrmContaBancaria& f) { grava(f); }, [&](ac::TfrmContaBancaria& f) { f.CarregaConta(demo); });
    const auto m = mostrados();
    // Two windows were opened, so the order is window, message, window, message, with the errors
    // at 1 and 3.
    EXPECT_EQ(m.at(1), "Erro ao incluir a conta bancária");
    EXPECT_EQ(m.at(3), "Erro ao alterar a conta bancária");
    EXPECT_EQ(contas("1"), "0");
}

TEST_F(ContaBancariaDb, BankSearchListsActiveBanksAndItsNewNeedsRights) {
    abre("1", [&](ac::TfrmContaBancaria& f) {
        // Starts at -1 so that a search that did not open differs from an empty list.
        int linhas = -1;
        std::string select;
        ui::teste::ResponderModal([&](QDialog& d) {
            auto& procura = static_cast<zorv::app::TfrmProcurar&>(d);
            // This answer does not show the search window, so it calls FormActivate itself before
            // reading the rows.
            procura.FormActivate();
            linhas = procura.Linhas();
            select = procura.findChild<QLabel*>(QStringLiteral("lblSelect"))->text().toStdString();
            return static_cast<int>(QDialog::Rejected);
        });
        QTest::keyClick(f.edtBanco, Qt::Key_F3);  // F3 opens the search as the button does
        EXPECT_EQ(linhas, 3);                     // the inactive bank is not listed
        EXPECT_EQ(select, "Select id_banco as Codigo,    nm_banco as Banco ");

        // The first row (by name) is chosen; "&Novo" of a user without rights opens nothing.
        zorv::app::CategoriaUsuario = "C";
        std::string primeiro;
        ui::teste::ResponderModal([&](QDialog& d) {
            auto& procura = static_cast<zorv::app::TfrmProcurar&>(d);
            procura.FormActivate();
            primeiro = procura.Campo("Banco");
            // Queued inside the running answer because BtnNovoClick, called next, opens the
            // message box before it returns.
            ui::teste::ResponderBotao(ui::idOK);
            procura.BtnNovoClick();
            return static_cast<int>(QDialog::Accepted);
        });
        f.btnProcura->click();
        EXPECT_EQ(primeiro, "BANCO DO BRASIL");
        // Accepting the search takes over its current row, and the bank's name follows the code.
        EXPECT_EQ(f.edtBanco->text().toStdString(), "1");
        EXPECT_EQ(f.lblNmBanco->text().toStdString(), "BANCO DO BRASIL");
        EXPECT_EQ(mostrados().back(), "Usuário com restrições\rOperação cancelada");

        // With rights, "&Novo" opens the bank window for an insertion.
        zorv::app::CategoriaUsuario = "M";
        std::string janela;
        ui::teste::ResponderModal([&](QDialog& d) {
            auto& procura = static_cast<zorv::app::TfrmProcurar&>(d);
            // The bank window opens while the search is still active, so its answer is queued from
            // within the search's own answer.
            ui::teste::ResponderModal([&](QDialog& b) {
                janela = b.objectName().toStdString() + "|" + b.windowTitle().toStdString();
                return static_cast<int>(QDialog::Rejected);
            });
            procura.BtnNovoClick();
            return static_cast<int>(QDialog::Rejected);
        });
        f.btnProcura->click();
        EXPECT_EQ(janela, "frmBancos|Inclusão de Banco");
    });
}

TEST_F(ContaBancariaDb, CodeEditsTakeDigitsAndTheChartPickerFillsTheReducedCode) {
    // Real key presses are sent so that the edits can filter them: "1a-2" leaves 12, and "0x4.5"
    // leaves 045, whose leading zero stays because the agency is text.
    abre("1", [&](ac::TfrmContaBancaria& f) {
        QTest::keyClicks(f.edtBanco, QStringLiteral("1a-2"));
        QTest::keyClicks(f.edtAgencia, QStringLiteral("0x4.5"));
        QTest::keyClicks(f.edtContaCorrente, QStringLiteral("12-X"));
        EXPECT_EQ(f.edtBanco->text().toStdString(), "12");
        EXPECT_EQ(f.edtAgencia->text().toStdString(), "045");
        EXPECT_EQ(f.edtContaCorrente->text().toStdString(), "12-X");  // the account takes any text
        ui::teste::ResponderModal([&](QDialog& d) {
            EXPECT_EQ(d.objectName().toStdString(), "frmPlanoContaSelecao");
            // The chosen code is handed over through this label when the picker is accepted. If
            // the label is not found, the expectations below fail instead of a null pointer being
            // used.
            if (auto* conta = d.findChild<QLabel*>(QStringLiteral("lblContaCx"))) conta->setText(QStringLiteral("11"));
            return static_cast<int>(QDialog::Accepted);
        });
        f.BitBtn1->click();
        EXPECT_EQ(f.edtContacx->text().toStdString(), "11");
        EXPECT_EQ(f.lblContacx->text().toStdString(), "BANCO CONTA MOVIMENTO");
    });
}

TEST_F(ContaBancariaDb, UsersWithoutRightsOnlySeeTheAccount) {
    // Set before opening, so that the window comes up with the restricted user already in place.
    zorv::app::CategoriaUsuario = "C";
    abre("1", [&](ac::TfrmContaBancaria& f) {
        EXPECT_FALSE(f.btnGrava->isVisible());
        EXPECT_FALSE(f.BtnNovo->isVisible());
        // The visible cancel button proves that the window itself is shown; otherwise the two
        // checks above would pass on a hidden window too.
        EXPECT_TRUE(f.btnCancela->isVisible());
    });
}

}  // namespace

/*
 * Drives the login and password-change dialogs against a real test database, with scripted answers
 * in place of a person. A test queues its answers through ui::teste before triggering the call
 * that opens a window: a lambda works a modal dialog, while a button or a text answers a message
 * or prompt. Mostrados() lists the windows in the order they appeared, so a message raised from
 * inside a dialog follows that dialog. The logged-in user lives in globals of zorv::app, which the
 * dialogs read and change, so the fixture clears them between tests.
 */
#include "app/frmsenha.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <cstdlib>
#include <filesystem>

#include "app/frmalterasenha.h"
#include "app/frmprocurar.h"
#include "app/globais.h"
#include "app/inicializacao.h"
#include "app/login.h"
#include "app/registro_janelas.h"
#include "app/rotinas.h"
#include "platform/db/conexao.h"
#include "platform/ui/dialogs.h"
#include "tests/support/testdb.h"
#include "tests/support/testsupport.h"

namespace ui = zorv::platform::ui;
using zorv::app::TfrmSenha;

namespace {
class SenhaDb : public ::testing::Test {
protected:
    void SetUp() override {
        // Skipping here leaves db_ null and the test body unrun, but GoogleTest still calls
        // TearDown, which therefore must not touch the database.
        if (!zorv::test::TestDatabase::Disponivel()) GTEST_SKIP() << "no test database server";
        db_ = std::make_unique<zorv::test::TestDatabase>(true);
        // User 7 is active and has an empty password, user 8 is inactive. User 1, DEMO, is not
        // inserted here: the tests rely on it coming with the database built with true.
        db_->ExecutarScript(
            "INSERT INTO usuario (id_usuario, nm_usuario, ds_senha, sn_ativo, ds_categoria) VALUES "
            "(7, 'SETE', '', 'S', 'C'), (8, 'INATIVO', '', 'N', 'C');");
        setenv("ZORV_PROGRAM_DIR", dir_.str().c_str(), 1);
        ui::teste::Ativar(true);
        ui::teste::Limpar();
    }
    // The environment variable, the dialog script, the window registry and the login globals
    // belong to the process, not to the fixture, so a value left behind would reach the next test.
    void TearDown() override {
        ui::teste::Ativar(false);
        unsetenv("ZORV_PROGRAM_DIR");
        zorv::app::LimpaRegistro();
        zorv::app::IdUsuario.clear();
        zorv::app::NomeUsuario.clear();
        zorv::app::SenhaUsuario.clear();
    }
    // Finds a field by its Qt object name. findChild gives null when name or type does not match,
    // so the names passed here have to equal those the window sets.
    QLineEdit* edit(QWidget& w, const char* n) { return w.findChild<QLineEdit*>(QLatin1String(n)); }
    QPushButton* botao(QWidget& w, const char* n) { return w.findChild<QPushButton*>(QLatin1String(n)); }
    QString nome(QWidget& w) { return w.findChild<QLabel*>(QStringLiteral("lblUsuario"))->text(); }
    zorv::platform::Conexao& c() { return db_->conexao(); }
    zorv::test::TempDir dir_;
    std::unique_ptr<zorv::test::TestDatabase> db_;
};
}  // namespace

TEST_F(SenhaDb, OpensWithTheLastUserAndLooksNamesUp) {
    // Written before the window is created, so the remembered number is already there when the
    // window looks for it.
    zorv::app::GravaIni(zorv::app::ArquivoZorvIni(), "USUARIO", "CODIGO", "7");
    TfrmSenha f;
    f.DefineConexao(c());
    f.show();
    EXPECT_EQ(edit(f, "edtIDUsuario")->text().toStdString(), "7");
    EXPECT_EQ(nome(f).toStdString(), "SETE");
    EXPECT_TRUE(botao(f, "BitBtn1")->isEnabled());

    // No row has number 55, so the name goes blank and OK is disabled. Number 8 then enables it
    // again: being found is enough here, even for an inactive user.
    edit(f, "edtIDUsuario")->setText(QStringLiteral("55"));
    EXPECT_TRUE(nome(f).isEmpty());
    EXPECT_FALSE(botao(f, "BitBtn1")->isEnabled());
    edit(f, "edtIDUsuario")->setText(QStringLiteral("8"));
    EXPECT_EQ(nome(f).toStdString(), "INATIVO");
    EXPECT_TRUE(botao(f, "BitBtn1")->isEnabled());

    // Only letters and digits reach the password.
    QTest::keyClicks(edit(f, "edtSenha"), QStringLiteral("aB-1 '%9"));
    EXPECT_EQ(f.Senha(), "aB19");
    // The number field takes digits only.
    edit(f, "edtIDUsuario")->clear();
    QTest::keyClicks(edit(f, "edtIDUsuario"), QStringLiteral("1a'2"));
    EXPECT_EQ(f.IdUsuario(), "12");
}

TEST_F(SenhaDb, OkStoresTheNumberWhateverThePassword) {
    // Queued first because MostraLogin does not return until its dialog has been answered. The
    // lambda receives that dialog, and the global frmSenha points to it only while it is open.
    ui::teste::ResponderModal([&](QDialog& d) {
        EXPECT_EQ(zorv::app::frmSenha, &d);
        d.show();
        edit(d, "edtIDUsuario")->setText(QStringLiteral("1"));
        edit(d, "edtSenha")->setText(QStringLiteral("errada"));
        botao(d, "BitBtn1")->click();
        return d.result();
    });
    auto r = zorv::app::MostraLogin(nullptr, &c());
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->id, "1");
    EXPECT_EQ(r->nome, "DEMO");
    // The typed password comes back unchecked and in its own case; comparing it with the stored
    // one is left to ConfereUsuario.
    EXPECT_EQ(r->senha, "errada");
    EXPECT_EQ(zorv::app::frmSenha, nullptr);
    EXPECT_EQ(zorv::app::LeIni(zorv::app::ArquivoZorvIni(), "USUARIO", "CODIGO", ""), "1");
    // A cancelled login yields an empty optional, so callers must test the result before reading
    // it.
    ui::teste::ResponderBotao(QDialog::Rejected);
    EXPECT_FALSE(zorv::app::MostraLogin(nullptr, &c()).has_value());
}

TEST_F(SenhaDb, OkLogsInEvenWhenTheSettingsFileCannotBeWritten) {
    // A directory where "ZORV.INI" should be: the number cannot be remembered.
    std::filesystem::create_directory(zorv::app::ArquivoZorvIni());
    ui::teste::ResponderModal([&](QDialog& d) {
        d.show();
        edit(d, "edtIDUsuario")->setText(QStringLiteral("1"));
        edit(d, "edtSenha")->setText(QStringLiteral("x"));
        botao(d, "BitBtn1")->click();
        return d.result();
    });
    // Queued after the lambda because it is consumed later: the message appears while the lambda
    // is still inside click(). Without this answer the error would have no reply.
    ui::teste::ResponderBotao(ui::idOK);  // the write error
    auto r = zorv::app::MostraLogin(nullptr, &c());
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->id, "1");
    // Entry 0 is the login window and entry 1 the write error. Zero pending answers confirms that
    // the queued OK was used.
    ASSERT_EQ(ui::teste::Mostrados().size(), 2u);
    EXPECT_EQ(ui::teste::Mostrados()[1].tipo, QStringLiteral("message"));
    EXPECT_EQ(ui::teste::Pendentes(), 0u);
}

TEST_F(SenhaDb, F3SearchesActiveUsersAndF9AsksTheDatabasePassword) {
    TfrmSenha f;
    f.DefineConexao(c());
    f.show();
    std::vector<std::string> listados;
    ui::teste::ResponderModal([&](QDialog& d) {
        // The cast is unchecked, so the first modal window opened after this point has to be the
        // search window.
        auto& p = static_cast<zorv::app::TfrmProcurar&>(d);
        p.DefineConexao(c());
        p.show();
        for (int i = 0; i < p.Linhas(); ++i) listados.push_back(p.Campo("codigo"));
        // The text "se" leads to SETE, and the double click accepts that row, which puts 7 into
        // the login's number field.
        p.findChild<QLineEdit*>(QStringLiteral("Edit1"))->setText(QStringLiteral("se"));
        p.DBGrid1DblClick();
        return p.result();
    });
    QTest::keyClick(edit(f, "edtIDUsuario"), Qt::Key_F3);
    EXPECT_EQ(listados.size(), 2u);  // DEMO and SETE; the inactive user is left out
    EXPECT_EQ(f.IdUsuario(), "7");

    // F9 without a console: the module is absent.
    ui::teste::Limpar();
    ui::teste::ResponderBotao(ui::idOK);
    QTest::keyClick(edit(f, "edtSenha"), Qt::Key_F9);
    ASSERT_EQ(ui::teste::Mostrados().size(), 1u);
    EXPECT_EQ(ui::teste::Mostrados()[0].text.toStdString(), "Módulo não disponível");

    int abertos = 0;
    // Stands in for the console and counts its openings, so the test can tell a refused password
    // from an accepted one.
    zorv::app::RegistraModal(zorv::app::Janela::AdministradorBD, [&](QWidget*) { return ++abertos; });
    zorv::app::StringConexao = db_->StringConexao();
    // A wrong password needs two answers, the text and then the OK for the message that follows.
    // The counter staying at 0 shows that the console was not opened.
    ui::teste::ResponderTexto(QStringLiteral("errada"));
    ui::teste::ResponderBotao(ui::idOK);
    QTest::keyClick(edit(f, "edtSenha"), Qt::Key_F9);
    EXPECT_EQ(abertos, 0);
    // No button is queued this time, since the right password opens the console without a message.
    // F9 is sent to the other field to show that both react to it.
    ui::teste::ResponderTexto(QString::fromStdString(zorv::test::TestDbPassword()));
    QTest::keyClick(edit(f, "edtIDUsuario"), Qt::Key_F9);
    EXPECT_EQ(abertos, 1);
    // Cleared by hand because TearDown does not reset this global.
    zorv::app::StringConexao.clear();
}

TEST_F(SenhaDb, PasswordChangeForAUserWithoutPassword) {
    zorv::app::IdUsuario = "7";
    zorv::app::NomeUsuario = "SETE";
    // A single blank counts as having no password. The window then hides edtSenha2 and uses
    // edtSenha1 for the new password and edtSenha3 for its confirmation.
    zorv::app::SenhaUsuario = " ";
    ui::teste::ResponderModal([&](QDialog& d) {
        EXPECT_EQ(zorv::app::frmAlteraSenha, &d);
        d.show();
        EXPECT_EQ(d.windowTitle().toStdString(), "Nova Senha - (SETE)");
        EXPECT_TRUE(edit(d, "edtSenha2")->isHidden());
        EXPECT_FALSE(edit(d, "edtSenha3")->isEnabled());
        QTest::keyClicks(edit(d, "edtSenha1"), QStringLiteral("nova7"));
        EXPECT_EQ(edit(d, "edtSenha1")->text().toStdString(), "NOVA7");
        EXPECT_TRUE(edit(d, "edtSenha3")->isEnabled());
        EXPECT_FALSE(botao(d, "BitBtn1")->isEnabled());
        // "nova8" against "NOVA7" enables OK but fails the comparison. The dialog stays open with
        // its first field intact, so correcting the confirmation is enough for the second click.
        edit(d, "edtSenha3")->setText(QStringLiteral("nova8"));
        ui::teste::ResponderBotao(ui::idOK);
        botao(d, "BitBtn1")->click();
        EXPECT_NE(d.result(), QDialog::Accepted);
        edit(d, "edtSenha3")->setText(QStringLiteral("nova7"));
        botao(d, "BitBtn1")->click();
        return d.result();
    });
    EXPECT_EQ(zorv::app::MostraAlteraSenha(nullptr, &c()), QDialog::Accepted);
    EXPECT_EQ(zorv::app::frmAlteraSenha, nullptr);
    ASSERT_EQ(ui::teste::Mostrados().size(), 2u);
    EXPECT_EQ(ui::teste::Mostrados()[1].text.toStdString(), "Nova senha não confere");
    EXPECT_EQ(zorv::app::SenhaUsuario, "NOVA7");
    // Lower case is accepted although the field produced "NOVA7", so the check ignores case. The
    // empty password that worked for this user before is now refused.
    EXPECT_EQ(zorv::app::ConfereUsuario(c(), "7", "nova7"), zorv::app::ResultadoLogin::Ok);
    EXPECT_EQ(zorv::app::ConfereUsuario(c(), "7", ""), zorv::app::ResultadoLogin::SenhaInvalida);
}

TEST_F(SenhaDb, PasswordChangeChecksTheCurrentPasswordAndReportsFailures) {
    zorv::app::IdUsuario = "1";
    zorv::app::NomeUsuario = "DEMO";
    // With a password set, edtSenha1 takes the current one, edtSenha2 the new one and edtSenha3
    // the confirmation.
    zorv::app::SenhaUsuario = "demo";
    ui::teste::ResponderModal([&](QDialog& d) {
        d.show();
        EXPECT_EQ(d.windowTitle().toStdString(), "Alteração de Senha - (DEMO)");
        // Wide enough for the caption beside the title bar's icon and buttons.
        EXPECT_LE(QFontMetrics(d.font()).horizontalAdvance(d.windowTitle()) + 100, d.width());
        EXPECT_FALSE(edit(d, "edtSenha2")->isHidden());
        // A partial match is not enough: the new-password field opens only once the whole current
        // password is typed.
        edit(d, "edtSenha1")->setText(QStringLiteral("dem"));
        EXPECT_FALSE(edit(d, "edtSenha2")->isEnabled());
        edit(d, "edtSenha1")->setText(QStringLiteral("demo"));  // upper-cased by the field, then compared
        EXPECT_TRUE(edit(d, "edtSenha2")->isEnabled());
        edit(d, "edtSenha2")->setText(QStringLiteral("outra"));
        EXPECT_FALSE(botao(d, "BitBtn1")->isEnabled());
        edit(d, "edtSenha3")->setText(QStringLiteral("outra"));
        EXPECT_TRUE(botao(d, "BitBtn1")->isEnabled());
        // The number is read from the global at the moment of the click, so changing it while the
        // dialog is open makes just this update fail. Restoring 1 lets the second click succeed
        // with the fields as they were.
        zorv::app::IdUsuario = "99";  // no such row: the update fails
        ui::teste::ResponderBotao(ui::idOK);
        botao(d, "BitBtn1")->click();
        EXPECT_NE(d.result(), QDialog::Accepted);
        zorv::app::IdUsuario = "1";
        botao(d, "BitBtn1")->click();
        return d.result();
    });
    EXPECT_EQ(zorv::app::MostraAlteraSenha(nullptr, &c()), QDialog::Accepted);
    ASSERT_EQ(ui::teste::Mostrados().size(), 2u);
    EXPECT_EQ(ui::teste::Mostrados()[1].text.toStdString(), "Não foi possível alterar a senha !");
    EXPECT_EQ(zorv::app::ConfereUsuario(c(), "1", "outra"), zorv::app::ResultadoLogin::Ok);

    // Without a logged-in user the window refuses at once.
    zorv::app::IdUsuario.clear();
    ui::teste::Limpar();
    ui::teste::ResponderModal([&](QDialog& d) {
        // Queued inside the lambda, before show(), because showing the window is what raises the
        // message. The dialog ends as Rejected without a click.
        ui::teste::ResponderBotao(ui::idOK);
        d.show();
        return d.result();
    });
    EXPECT_EQ(zorv::app::MostraAlteraSenha(nullptr, &c()), QDialog::Rejected);
    ASSERT_EQ(ui::teste::Mostrados().size(), 2u);
    EXPECT_EQ(ui::teste::Mostrados()[1].text.toStdString(), "Não consegui localizar o operador atual");
}

/*
 * Drives the SQL console window and the VerificaTabelas check against a live test database, with
 * dialogs answered by a script instead of a person. The fixture publishes its connection through
 * the globals ConexaoMySQLPtr and StringConexao, which the tested code shares, and takes them back
 * in TearDown. An answer has to be queued before the action that opens the dialog, since that
 * action does not return until the dialog is closed. Results are then read from the window, the
 * list of shown dialogs, the saved file or the server's own counters.
 */
#include "app/frmadministradorbd.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QFileDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QStatusBar>
#include <QTest>
#include <filesystem>
#include <fstream>

#include "app/frmsenha.h"
#include "app/globais.h"
#include "app/registro_janelas.h"
#include "platform/db/conexao.h"
#include "platform/ui/dialogs.h"
#include "tests/support/dialogos.h"
#include "tests/support/testdb.h"
#include "tests/support/testsupport.h"

namespace ui = zorv::platform::ui;
using zorv::app::TfrmAdministradorBD;

namespace {

class AdministradorBDDb : public ::testing::Test {
protected:
    void SetUp() override {
        ZORV_REQUIRE_DB();
        db_ = std::make_unique<zorv::test::TestDatabase>(false);
        // The global holds a raw pointer into db_. The fixture keeps ownership, so the pointer is
        // valid only while db_ lives.
        zorv::app::ConexaoMySQLPtr = &db_->conexao();
        zorv::app::StringConexao = db_->StringConexao();
        dialogos_ = std::make_unique<zorv::test::DialogosDeTeste>();
    }
    // Clears the globals while db_ still exists: members are destroyed after TearDown, so no
    // global is left pointing at a closed connection. Emptying the registry also drops the console
    // opener that the login test registers.
    void TearDown() override {
        dialogos_.reset();
        zorv::app::ConexaoMySQLPtr = nullptr;
        zorv::app::StringConexao.clear();
        zorv::app::LimpaRegistro();
    }
    // Copies the texts of the dialogs shown since the last Limpar. The list keeps growing across
    // calls, so a test that counts messages from a given step must call Limpar first.
    std::vector<std::string> mostrados() const {
        std::vector<std::string> r;
        for (const auto& d : ui::teste::Mostrados()) r.push_back(d.text.toStdString());
        return r;
    }
    // Runs the text as the menu's "Executar SQL" does (errors shown by the default error display).
    void executa(TfrmAdministradorBD& f, const char* sql) {
        f.edtSQL->setPlainText(QString::fromUtf8(sql));
        ui::teste::ResponderBotao(ui::idOK);
        f.ExecutarSQL1->trigger();
    }
    // Reads how many REPAIR statements this session has run. The counter belongs to one
    // connection, so it sees only repairs made through db_'s own. Column 1 is the value, column 0
    // the variable's name; -1 means the server returned no row.
    long long repairs() {
        QSqlQuery q = db_->conexao().Consultar(QStringLiteral("SHOW SESSION STATUS LIKE 'Com_repair'"));
        return q.next() ? q.value(1).toLongLong() : -1;
    }
    std::unique_ptr<zorv::test::TestDatabase> db_;
    std::unique_ptr<zorv::test::DialogosDeTeste> dialogos_;
};

TEST_F(AdministradorBDDb, RunsStatementsAndQueries) {
    TfrmAdministradorBD f;
    EXPECT_EQ(f.windowTitle().toStdString(), "Manutenção de Banco de Dados");
    db_->ExecutarScript("CREATE TABLE teste (id INT); INSERT INTO teste VALUES (1), (2), (3);");
    executa(f, "select id from teste order by id");
    EXPECT_EQ(f.qryResultado->rowCount(), 3);
    // A query leaves the status bar empty, while a statement reports its affected rows there: the
    // three rows inserted above give "3 linhas(s)" on delete.
    EXPECT_TRUE(f.Status->currentMessage().isEmpty());
    executa(f, "delete from teste");
    EXPECT_EQ(f.Status->currentMessage().toStdString(), "3 linhas(s) afetada(s).");
    EXPECT_EQ(mostrados(), std::vector<std::string>({"Executado com Sucesso !", "Executado com Sucesso !"}));

    // A blank text runs nothing and shows nothing.
    ui::teste::Limpar();
    f.edtSQL->setPlainText(QStringLiteral("   \n "));
    f.ExecutarSQL1->trigger();
    EXPECT_TRUE(mostrados().empty());

    // F9 inside the console runs the statement.
    f.edtSQL->setPlainText(QStringLiteral("insert into teste values (9)"));
    ui::teste::ResponderBotao(ui::idOK);
    // The key goes to the editor and not to the window, because that is where the focus is while
    // someone types SQL.
    QTest::keyClick(f.edtSQL, Qt::Key_F9);
    EXPECT_EQ(f.Status->currentMessage().toStdString(), "1 linhas(s) afetada(s).");
}

TEST_F(AdministradorBDDb, ErrorsShowTheDriversMessageAndTheWindowStays) {
    TfrmAdministradorBD f;
    f.show();
    db_->ExecutarScript("CREATE TABLE teste (id INT); INSERT INTO teste VALUES (1);");
    ui::teste::Limpar();
    executa(f, "selec * from teste");
    // Stops the test here if nothing was shown, as the next line indexes the first message.
    ASSERT_EQ(mostrados().size(), 1u);
    EXPECT_NE(mostrados()[0].find("SQL syntax"), std::string::npos) << mostrados()[0];
    EXPECT_TRUE(f.isVisible());
    // An update whose condition holds a sub-select is opened as a query: it gives no rows.
    ui::teste::Limpar();
    executa(f, "update teste set id = 2 where id in (select 1)");
    ASSERT_EQ(mostrados().size(), 1u);
    EXPECT_NE(mostrados()[0], "Executado com Sucesso !");
}

TEST_F(AdministradorBDDb, StatementFilesLoadAndSave) {
    zorv::test::TempDir dir;
    TfrmAdministradorBD f;
    // Saving an empty memo opens no dialog.
    f.Salvar1->trigger();
    EXPECT_TRUE(ui::teste::Mostrados().empty());
    const std::string arquivo = dir.str() + "/consulta.sql";
    // Queues a handler that picks a name in the next file dialog. The cast requires that dialog to
    // be a QFileDialog. The name is captured by value because the handler runs later, when the
    // menu action opens the dialog.
    const auto escolhe = [&](const std::string& nome) {
        ui::teste::ResponderModal([nome](QDialog& d) {
            static_cast<QFileDialog&>(d).selectFile(QString::fromStdString(nome));
            return QDialog::Accepted;
        });
    };
    f.edtSQL->setPlainText(QStringLiteral("select 'ação' from dual"));
    escolhe(arquivo);
    f.Salvar1->trigger();
    // Reads the raw bytes back, so the comparison also proves the accented letters were written as
    // UTF-8.
    std::ifstream in(arquivo);
    std::string linha;
    std::getline(in, linha);
    EXPECT_EQ(linha, "select 'ação' from dual");
    // Empties the editor so that the text compared below can only have come from the file.
    f.edtSQL->clear();
    escolhe(arquivo);
    f.Abrirarquivo1->trigger();
    EXPECT_EQ(f.edtSQL->toPlainText().trimmed().toStdString(), "select 'ação' from dual");
}

TEST_F(AdministradorBDDb, TableCheckRepairsOnlyWhenARowIsNotOk) {
    const long long antes = repairs();
    EXPECT_TRUE(zorv::app::VerificaTabelas());
    EXPECT_EQ(repairs(), antes);
    // A view over a dropped table fails the check: one repair of every table follows.
    db_->ExecutarScript("CREATE TABLE base (id INT); CREATE VIEW visao AS SELECT id FROM base; DROP TABLE base;");
    // The result is true here as well as for healthy tables, so the counter is what tells whether
    // a repair ran.
    EXPECT_TRUE(zorv::app::VerificaTabelas());
    EXPECT_EQ(repairs(), antes + 1);
}

TEST_F(AdministradorBDDb, ADatabaseWithoutTablesFailsAndRepairsNothing) {
    const std::string vazio = db_->nome() + "_vazio";
    // Dropping first removes a database left by a run that stopped halfway.
    db_->ExecutarScript("DROP DATABASE IF EXISTS " + vazio + "; CREATE DATABASE " + vazio + ";");
    std::string s = db_->StringConexao();
    // Swaps the database name and keeps the rest of the string. The 9 is the length of
    // "DATABASE=", so a name of 3 characters means 12 are replaced.
    s.replace(s.find("DATABASE=" + db_->nome()), 9 + db_->nome().size(), "DATABASE=" + vazio);
    zorv::platform::Conexao c;
    c.Open(s);
    zorv::app::ConexaoMySQLPtr = &c;
    zorv::app::StringConexao = s;
    // Repeats the counter query on c, because repairs() would read the session of db_ and miss
    // whatever happens on this connection.
    const auto repairsDe = [&] {
        QSqlQuery q = c.Consultar(QStringLiteral("SHOW SESSION STATUS LIKE 'Com_repair'"));
        return q.next() ? q.value(1).toLongLong() : -1;
    };
    const long long antes = repairsDe();
    EXPECT_THROW(zorv::app::VerificaTabelas(), zorv::platform::EDatabaseError);
    EXPECT_EQ(repairsDe(), antes);
    // The console reports it and shows no success.
    TfrmAdministradorBD f;
    ui::teste::ResponderBotao(ui::idOK);
    f.Reparar1->trigger();
    ASSERT_EQ(ui::teste::Mostrados().size(), 1u);
    EXPECT_NE(ui::teste::Mostrados()[0].text.toStdString(), "Executado com sucesso !");
    // Points the global back at the fixture's connection before c is destroyed at the end of the
    // test. The drop also goes through db_, whose own database is a different one.
    zorv::app::ConexaoMySQLPtr = &db_->conexao();
    db_->ExecutarScript("DROP DATABASE IF EXISTS " + vazio + ";");
}

TEST_F(AdministradorBDDb, LoginF9WithTheRightPasswordOpensTheRegisteredConsole) {
    zorv::app::RegistraAdministradorBD();
    zorv::test::TempDir dir;
    setenv("ZORV_PROGRAM_DIR", dir.str().c_str(), 1);
    zorv::app::TfrmSenha s;
    s.DefineConexao(db_->conexao());
    s.show();
    int abertos = 0;
    // Queued in the order the login asks: the password text first, then the console that opens
    // once it is accepted.
    ui::teste::ResponderTexto(QString::fromStdString(zorv::test::TestDbPassword()));
    ui::teste::ResponderModal([&](QDialog& d) {
        auto& f = static_cast<TfrmAdministradorBD&>(d);
        // The global names the console while it is open and is null again after it closes, as
        // checked at the end.
        EXPECT_EQ(zorv::app::frmAdministradorBD, &f);
        f.edtSQL->setPlainText(QStringLiteral("select 1"));
        ui::teste::ResponderBotao(ui::idOK);
        f.ExecutarSQL1->trigger();
        EXPECT_EQ(f.qryResultado->rowCount(), 1);
        ++abertos;
        return QDialog::Rejected;
    });
    QTest::keyClick(s.findChild<QLineEdit*>(QStringLiteral("edtIDUsuario")), Qt::Key_F9);
    // Proves the handler ran once. Without this count, the expectations inside it would be skipped
    // unnoticed if the console never opened.
    EXPECT_EQ(abertos, 1);
    EXPECT_EQ(zorv::app::frmAdministradorBD, nullptr);
    unsetenv("ZORV_PROGRAM_DIR");
}

}  // namespace

/*
 * Tests the program's startup: reading the command line, obtaining the connection string,
 * connecting and storing what was entered. Small tests cover the text helpers first; the fixture
 * then runs ExecutaInicializacao as a whole, with folders of its own and scripted prompts. On a
 * first run the user, server and password are asked for and are stored only after the connection
 * succeeds; a later run reads them back and asks nothing. In both cases the database and port of
 * the command line replace those in the string.
 */
#include "app/inicializacao.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "app/globais.h"
#include "platform/db/conexao.h"
#include "platform/inifile.h"
#include "platform/protecao.h"
#include "platform/registro.h"
#include "platform/ui/dialogs.h"
#include "tests/support/dialogos.h"
#include "tests/support/testdb.h"
#include "tests/support/testsupport.h"

using namespace zorv;
using namespace zorv::app;
namespace ui = zorv::platform::ui;

namespace {

// Lays the arguments out as the program receives them, with its name first. Company and warehouse
// are left out and so take their defaults.
QStringList args(const std::string& db, int port) {
    return {QStringLiteral("zorv-vendas"), QString::fromStdString(db), QString::number(port)};
}

// Answers are consumed in the order they were queued, so this order must follow that of the
// prompts: user, server, password.
void answerFirstRun(const std::string& user, const std::string& server, const std::string& password) {
    ui::teste::ResponderTexto(QString::fromStdString(user));
    ui::teste::ResponderTexto(QString::fromStdString(server));
    ui::teste::ResponderTexto(QString::fromStdString(password));
}
}  // namespace

TEST(EmbaralhaTextoTest, IsItsOwnInverse) {
    const std::string s = MontaStringConexao("KELDRA", "srv", "root", "sénha#", "3306");
    EXPECT_NE(EmbaralhaTexto(s, "#"), s);
    // The same call both scrambles and restores, so writer and reader need only agree on the key.
    // The accented letter, two bytes in UTF-8, has to survive as well.
    EXPECT_EQ(EmbaralhaTexto(EmbaralhaTexto(s, "#"), "#"), s);
    EXPECT_EQ(EmbaralhaTexto("", "#"), "");
    EXPECT_EQ(EmbaralhaTexto("a#b", "#").substr(1, 1), "#");  // equal to the key: unchanged
}

TEST(LinhaComandoTest, DefaultsAndUpperCase) {
    auto p = LeLinhaComando({QStringLiteral("zorv-vendas")});
    EXPECT_EQ(p.banco, "KELDRA");
    EXPECT_EQ(p.porta, "3306");
    EXPECT_EQ(p.empresa, "1");
    EXPECT_EQ(p.almoxarifado, "1");
    // An empty argument keeps the default port, which allows the company and warehouse to be given
    // after it. The database name is put in upper case.
    p = LeLinhaComando(
        {QStringLiteral("x"), QStringLiteral("loja2"), QString(), QStringLiteral("3"), QStringLiteral("4")});
    EXPECT_EQ(p.banco, "LOJA2");
    EXPECT_EQ(p.porta, "3306");
    EXPECT_EQ(p.empresa, "3");
    EXPECT_EQ(p.almoxarifado, "4");
}

TEST(LinhaComandoTest, SubstitutionIsByPosition) {
    const std::string s = MontaStringConexao("KELDRA", "srv", "root", "pw", "3306");
    // Fields are counted by semicolons and their names are not looked at: the database is the
    // third and the port the seventh.
    EXPECT_EQ(SubstituiBancoPorta(s, "LOJA2", "3306"),
              "DSN=myodbc3-test;DESC=MySQL ODBC 3.51 "
              "DSN;DATABASE=LOJA2;SERVER=srv;UID=root;PASSWORD=pw;PORT=3306;OPTION=3;STMT=;");
    EXPECT_EQ(SubstituiBancoPorta(s, "KELDRA", "3307"),
              "DSN=myodbc3-test;DESC=MySQL ODBC 3.51 "
              "DSN;DATABASE=KELDRA;SERVER=srv;UID=root;PASSWORD=pw;PORT=3307;OPTION=3;STMT=;");
    // A hand-edited string is rebuilt by position all the same; missing fields stay empty.
    EXPECT_EQ(SubstituiBancoPorta("SERVER=a;UID=b", "X", "1"), "SERVER=a;UID=b;DATABASE=X;;;;PORT=1;;;");
}

// Runs startup with its own user folders and scripted dialogs. The members are destroyed in
// reverse order, so the database goes first and the folders last.
class InicializacaoTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!test::TestDatabase::Disponivel()) GTEST_SKIP() << "no test database server";
        db_ = std::make_unique<test::TestDatabase>();
    }
    // The registry is kept as a file under the user's configuration folder, so tests can read it
    // raw or block it.
    std::string registryFile() const { return (user_.config() / "VORDAL/ZORV/CONEXAO.ini").string(); }
    test::IsolatedUser user_;
    zorv::test::DialogosDeTeste hook_;
    std::unique_ptr<test::TestDatabase> db_;
};

TEST_F(InicializacaoTest, FirstRunStoresProtectedStringAndSecondRunAsksNothing) {
    answerFirstRun(test::TestDbUser(), test::TestDbHost(), test::TestDbPassword());
    {
        // The inner block ends this connection before the second startup, which gets one of its
        // own.
        platform::Conexao c;
        ASSERT_TRUE(ExecutaInicializacao(args(db_->nome(), test::TestDbPort()), c));
        EXPECT_TRUE(c.Connected());
    }
    EXPECT_EQ(ui::teste::Pendentes(), 0u);
    ASSERT_EQ(ui::teste::Mostrados().size(), 3u);
    EXPECT_EQ(ui::teste::Mostrados()[1].caption, QStringLiteral("Conexão ao Banco de Dados"));
    EXPECT_EQ(ui::teste::Mostrados()[1].text, QStringLiteral("Digite o Nome ou I.P. do Servidor:"));
    const std::string stored = test::ReadFile(registryFile());
    // The password must not be readable in the stored file, while the server name is kept in clear
    // beside the protected string.
    EXPECT_EQ(stored.find(test::TestDbPassword()), std::string::npos);
    EXPECT_NE(stored.find("SERVERNAME=" + test::TestDbHost()), std::string::npos);
    // "ZORV.INI" made with the three empty keys.
    platform::TIniFile ini((user_.program() / "ZORV.INI").string());
    EXPECT_TRUE(ini.ValueExists("USUARIO", "NOME"));
    EXPECT_TRUE(ini.ValueExists("USUARIO", "EMPRESA"));
    EXPECT_TRUE(ini.ValueExists("USUARIO", "ALMOXARIFADO"));
    // The registry keeps the KELDRA/3306 form; this run used the command line's database and port.
    EXPECT_NE(QString::fromStdString(StringConexao)
                  .indexOf(QString::fromStdString("DATABASE=" + db_->nome()), 0, Qt::CaseInsensitive),
              -1);

    // With the log cleared and no answers queued, a window on the second run would be noticed. The
    // comparison at the end shows that this run did not rewrite the stored connection.
    ui::teste::Limpar();
    platform::Conexao again;
    EXPECT_TRUE(ExecutaInicializacao(args(db_->nome(), test::TestDbPort()), again));
    EXPECT_TRUE(ui::teste::Mostrados().empty());
    EXPECT_EQ(test::ReadFile(registryFile()), stored);
}

TEST_F(InicializacaoTest, FirstRunThatCannotStoreTheConnectionSaysSoAndRuns) {
    // A directory where the registry stand-in's file should be: nothing can be written there.
    std::filesystem::create_directories(registryFile());
    answerFirstRun(test::TestDbUser(), test::TestDbHost(), test::TestDbPassword());
    // Answers the error that follows the three prompts. Failing to store costs only convenience:
    // the program is connected and goes on.
    ui::teste::ResponderBotao(ui::idOK);
    platform::Conexao c;
    EXPECT_TRUE(ExecutaInicializacao(args(db_->nome(), test::TestDbPort()), c));
    EXPECT_TRUE(c.Connected());
    ASSERT_EQ(ui::teste::Mostrados().size(), 4u);
    EXPECT_EQ(ui::teste::Mostrados()[3].caption, QStringLiteral("Erro"));
    EXPECT_TRUE(ui::teste::Mostrados()[3].text.startsWith(
        QStringLiteral("Não foi possível gravar a configuração da conexão.")));
}

TEST_F(InicializacaoTest, WrongPasswordShowsDriverMessageAndWritesNothing) {
    answerFirstRun(test::TestDbUser(), test::TestDbHost(), "errada");
    ui::teste::ResponderBotao(ui::idOK);
    platform::Conexao c;
    EXPECT_FALSE(ExecutaInicializacao(args(db_->nome(), test::TestDbPort()), c));
    ASSERT_EQ(ui::teste::Mostrados().size(), 4u);
    const auto& msg = ui::teste::Mostrados()[3];
    EXPECT_EQ(msg.caption, QStringLiteral("Erro"));
    EXPECT_TRUE(msg.text.startsWith(QStringLiteral("Erro ao conectar com a base de dados.\r\rErro: ")))
        << msg.text.toStdString();
    EXPECT_TRUE(msg.text.contains(QStringLiteral("Access denied")));
    // Passes if there is no registry file or if the file lacks the CAMINHO value. Storing refused
    // details would make later runs fail without asking again.
    EXPECT_FALSE(std::filesystem::exists(registryFile()) && platform::TRegistry(kChaveConexao).ValueExists("CAMINHO"));
    EXPECT_FALSE(std::filesystem::exists(user_.program() / "ZORV.INI"));
}

TEST_F(InicializacaoTest, EmptyUserOrServerEndsWithoutWriting) {
    // Blanks count as an empty user and end the startup at the first prompt, so no further answers
    // are queued for this run.
    ui::teste::ResponderTexto(QStringLiteral("  "));
    platform::Conexao c;
    EXPECT_FALSE(ExecutaInicializacao(args(db_->nome(), test::TestDbPort()), c));
    // The first run stored nothing, so the prompts start again; this time the server prompt is
    // cancelled.
    ui::teste::ResponderTexto(QStringLiteral("root"));
    ui::teste::ResponderBotao(ui::idCancel);
    EXPECT_FALSE(ExecutaInicializacao(args(db_->nome(), test::TestDbPort()), c));
    EXPECT_FALSE(platform::TRegistry(kChaveConexao).ValueExists("CAMINHO"));
    EXPECT_FALSE(c.Connected());
}

TEST_F(InicializacaoTest, CancelOnThePasswordMeansAnEmptyPassword) {
    ui::teste::ResponderTexto(QString::fromStdString(test::TestDbUser()));
    ui::teste::ResponderTexto(QString::fromStdString(test::TestDbHost()));
    // Unlike at the two earlier prompts, cancelling here does not stop the startup. The fourth
    // window, with the server's refusal, proves that a connection was attempted.
    ui::teste::ResponderBotao(ui::idCancel);
    ui::teste::ResponderBotao(ui::idOK);  // the server refuses the empty password
    platform::Conexao c;
    EXPECT_FALSE(ExecutaInicializacao(args(db_->nome(), test::TestDbPort()), c));
    ASSERT_EQ(ui::teste::Mostrados().size(), 4u);
    EXPECT_TRUE(ui::teste::Mostrados()[3].text.contains(QStringLiteral("Access denied")));
}

TEST_F(InicializacaoTest, UnprotectedOrCorruptStoredValueNeverCrashes) {
    // A value the data protection does not recognise is the scrambled text itself.
    const std::string plain =
        MontaStringConexao("KELDRA", test::TestDbHost(), test::TestDbUser(), test::TestDbPassword(), "3306");
    // Stores the string scrambled but without the protection layer. It names KELDRA and 3306, yet
    // startup reaches the test database because the command line's values replace them.
    platform::TRegistry(kChaveConexao).WriteString("CAMINHO", EmbaralhaTexto(plain, "#"));
    platform::Conexao c;
    EXPECT_TRUE(ExecutaInicializacao(args(db_->nome(), test::TestDbPort()), c));

    // Text that cannot be turned into a usable connection must end in an error message and a false
    // result, not in an exception.
    platform::TRegistry(kChaveConexao).WriteString("CAMINHO", "\x01\x02garbage;;;=");
    ui::teste::ResponderBotao(ui::idOK);
    platform::Conexao d;
    EXPECT_FALSE(ExecutaInicializacao(args(db_->nome(), test::TestDbPort()), d));
}

#include "platform/db/conexao.h"

#include <gtest/gtest.h>

#include <QSqlQuery>
#include <thread>

#include "tests/support/testdb.h"

using namespace zorv;
using zorv::platform::Conexao;

TEST(LerStringConexaoTest, ReadsFieldsByNameWithoutRegardToCase) {
    auto p = platform::LerStringConexao(
        "DSN=myodbc3-test;DESC=MySQL ODBC 3.51 "
        "DSN;database=LOJA;SERVER=db1;UID=caixa;PASSWORD=a=b;PORT=3307;OPTION=3;STMT=;");
    EXPECT_EQ(p.database, "LOJA");
    EXPECT_EQ(p.server, "db1");
    EXPECT_EQ(p.user, "caixa");
    EXPECT_EQ(p.password, "a=b");
    EXPECT_EQ(p.port, 3307);
}

TEST(ConexaoTest, WrongPasswordGivesDriverMessage) {
    ZORV_REQUIRE_DB();
    test::TestDatabase tdb;
    std::string s = tdb.StringConexao();
    s.replace(s.find("PASSWORD="), 9, "PASSWORD=x");
    Conexao c;
    try {
        c.Open(s);
        FAIL() << "connected with a wrong password";
    } catch (const platform::EDatabaseError& e) {
        EXPECT_NE(std::string(e.what()).find("Access denied"), std::string::npos) << e.what();
    }
    EXPECT_FALSE(c.Connected());
}

TEST(ConexaoTest, TransactionRollsBackUnlessCommitted) {
    ZORV_REQUIRE_DB();
    test::TestDatabase tdb;
    Conexao& c = tdb.conexao();
    c.Executar(QStringLiteral("CREATE TABLE t (id INT PRIMARY KEY, v VARCHAR(5)) ENGINE=InnoDB"));
    try {
        platform::Transacao t(c);
        c.Executar(QStringLiteral("INSERT INTO t VALUES (?, ?)"), {1, QStringLiteral("a")});
        c.Executar(QStringLiteral("INSERT INTO t VALUES (?, ?)"), {2, QStringLiteral("longer than five")});
        t.Commit();
        FAIL() << "a text longer than its column was accepted";
    } catch (const platform::EDatabaseError&) {
    }
    EXPECT_EQ(c.Escalar(QStringLiteral("SELECT COUNT(*) FROM t")).toInt(), 0);
    platform::ExecutarTransacao(c, [&] { c.Executar(QStringLiteral("INSERT INTO t VALUES (3, 'ok')")); });
    EXPECT_EQ(c.Escalar(QStringLiteral("SELECT v FROM t WHERE id = ?"), {3}).toString(), QStringLiteral("ok"));
}

TEST(ConexaoTest, BoundValuesAreNeverSql) {
    ZORV_REQUIRE_DB();
    test::TestDatabase tdb;
    Conexao& c = tdb.conexao();
    c.Executar(QStringLiteral("CREATE TABLE t (v VARCHAR(40))"));
    const QString evil = QStringLiteral("x'); DROP TABLE t; -- ção");
    c.Executar(QStringLiteral("INSERT INTO t VALUES (?)"), {evil});
    EXPECT_EQ(c.Escalar(QStringLiteral("SELECT v FROM t")).toString(), evil);
}

// Statements are kept per text: a nested use of a text whose result is still open gets its own
// statement, the bound values of one call never leak into another, and a reopened connection
// prepares again.
TEST(ConexaoTest, KeptStatementsServeNestedUseAndReopening) {
    ZORV_REQUIRE_DB();
    test::TestDatabase tdb;
    Conexao c;
    c.Open(tdb.StringConexao());
    c.Executar(QStringLiteral("CREATE TABLE t_prep (id INT PRIMARY KEY, nome VARCHAR(10))"));
    for (int i = 1; i <= 3; ++i)
        c.Executar(QStringLiteral("INSERT INTO t_prep VALUES (?, ?)"), {i, QStringLiteral("n%1").arg(i)});
    const QString porId = QStringLiteral("SELECT nome FROM t_prep WHERE id >= ? ORDER BY id");
    std::vector<std::string> pares;
    {
        QSqlQuery fora = c.Consultar(porId, {1});
        while (fora.next()) {
            QSqlQuery dentro = c.Consultar(porId, {3});
            ASSERT_TRUE(dentro.next());
            pares.push_back(fora.value(0).toString().toStdString() + "/" + dentro.value(0).toString().toStdString());
            EXPECT_FALSE(dentro.next());
        }
        EXPECT_EQ(fora.size(), 3);
    }
    EXPECT_EQ(pares, (std::vector<std::string>{"n1/n3", "n2/n3", "n3/n3"}));
    // Reused after the results are gone, with the new values.
    EXPECT_EQ(c.Escalar(porId, {2}).toString(), QStringLiteral("n2"));
    EXPECT_EQ(c.Escalar(porId, {4}), QVariant());
    EXPECT_EQ(c.Executar(QStringLiteral("UPDATE t_prep SET nome = ? WHERE id = ?"), {QStringLiteral("x"), 2}), 1);
    EXPECT_EQ(c.Executar(QStringLiteral("UPDATE t_prep SET nome = ? WHERE id = ?"), {QStringLiteral("y"), 9}), 0);
    // A failed execution leaves the statement usable for the next call.
    EXPECT_THROW(c.Executar(QStringLiteral("INSERT INTO t_prep VALUES (?, ?)"), {1, QStringLiteral("dup")}),
                 platform::EDatabaseError);
    EXPECT_EQ(c.Executar(QStringLiteral("INSERT INTO t_prep VALUES (?, ?)"), {4, QStringLiteral("n4")}), 1);
    c.Open(tdb.StringConexao());
    QSqlQuery q = c.Consultar(porId, {2});
    std::vector<QString> nomes;
    while (q.next()) nomes.push_back(q.value(QStringLiteral("nome")).toString());
    EXPECT_EQ(nomes, (std::vector<QString>{QStringLiteral("x"), QStringLiteral("n3"), QStringLiteral("n4")}));
}

// The id of the row just inserted, through kept statements and plain text alike; a statement that
// inserts nothing gives 0.
TEST(ConexaoTest, LastInsertedIdFollowsEachStatement) {
    ZORV_REQUIRE_DB();
    test::TestDatabase tdb;
    Conexao& c = tdb.conexao();
    c.Executar(QStringLiteral("CREATE TABLE t_id (id INT AUTO_INCREMENT PRIMARY KEY, v INT)"));
    const QString insere = QStringLiteral("INSERT INTO t_id (v) VALUES (?)");
    c.Executar(insere, {10});
    EXPECT_EQ(c.ultimoId(), 1);
    c.Executar(insere, {20});
    EXPECT_EQ(c.ultimoId(), 2);
    c.Executar(QStringLiteral("INSERT INTO t_id (v) VALUES (30)"));
    EXPECT_EQ(c.ultimoId(), 3);
    c.Executar(QStringLiteral("UPDATE t_id SET v = ? WHERE id = ?"), {0, 1});
    EXPECT_EQ(c.ultimoId(), 0);
    EXPECT_THROW(c.Executar(QStringLiteral("INSERT INTO t_id (id, v) VALUES (?, ?)"), {1, 5}),
                 platform::EDatabaseError);
    EXPECT_EQ(c.ultimoId(), 0);
}

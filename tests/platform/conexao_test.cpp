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

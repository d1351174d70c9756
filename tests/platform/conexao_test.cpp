/*
 * Exercises the database connection against a real MySQL server, apart from the connection string
 * test, which needs none. Each server test begins with ZORV_REQUIRE_DB and builds its own
 * TestDatabase, so the tables it creates belong to that test. Statements go through Executar,
 * Consultar and Escalar with their values bound by position, and failures arrive as
 * EDatabaseError. The later tests look at statement reuse from two sides: the server's own
 * statement counters, and a text dump of each result set beside the one Qt's prepared query gives.
 */
#include "platform/db/conexao.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <map>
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
    // The first equals sign ends the field name and the rest is value, so a password may itself
    // contain one.
    EXPECT_EQ(p.password, "a=b");
    EXPECT_EQ(p.port, 3307);
}

TEST(ConexaoTest, WrongPasswordGivesDriverMessage) {
    ZORV_REQUIRE_DB();
    test::TestDatabase tdb;
    std::string s = tdb.StringConexao();
    // Puts an x in front of the real password, so the login is wrong whatever password the test
    // server uses.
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
    // The table is made before the transaction because MySQL commits implicitly on CREATE TABLE,
    // and it is InnoDB because an engine without transactions would keep the first row after the
    // rollback.
    c.Executar(QStringLiteral("CREATE TABLE t (id INT PRIMARY KEY, v VARCHAR(5)) ENGINE=InnoDB"));
    try {
        platform::Transacao t(c);
        c.Executar(QStringLiteral("INSERT INTO t VALUES (?, ?)"), {1, QStringLiteral("a")});
        // Sixteen characters for a VARCHAR(5): the error leaves the block before Commit, so the
        // destructor of t must also undo the valid first insert. The count of 0 below proves it.
        c.Executar(QStringLiteral("INSERT INTO t VALUES (?, ?)"), {2, QStringLiteral("longer than five")});
        t.Commit();
        FAIL() << "a text longer than its column was accepted";
    } catch (const platform::EDatabaseError&) {
    }
    EXPECT_EQ(c.Escalar(QStringLiteral("SELECT COUNT(*) FROM t")).toInt(), 0);
    // The same connection must accept a new transaction after the rollback, and ExecutarTransacao
    // commits when its function returns normally.
    platform::ExecutarTransacao(c, [&] { c.Executar(QStringLiteral("INSERT INTO t VALUES (3, 'ok')")); });
    EXPECT_EQ(c.Escalar(QStringLiteral("SELECT v FROM t WHERE id = ?"), {3}).toString(), QStringLiteral("ok"));
}

TEST(ConexaoTest, BoundValuesAreNeverSql) {
    ZORV_REQUIRE_DB();
    test::TestDatabase tdb;
    Conexao& c = tdb.conexao();
    c.Executar(QStringLiteral("CREATE TABLE t (v VARCHAR(40))"));
    // The quote would close a literal and the dashes would comment out the rest if the text were
    // pasted into the statement. The accented letters also check the character set both ways.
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
    // The bound id sets how many rows come back: 1 gives three rows, 3 gives one and 4 gives none.
    const QString porId = QStringLiteral("SELECT nome FROM t_prep WHERE id >= ? ORDER BY id");
    std::vector<std::string> pares;
    {
        QSqlQuery fora = c.Consultar(porId, {1});
        while (fora.next()) {
            // Same text while fora is still being read. Sharing one statement would replace the
            // outer rows and its bound 1, and the loop would not reach n2 and n3.
            QSqlQuery dentro = c.Consultar(porId, {3});
            ASSERT_TRUE(dentro.next());
            pares.push_back(fora.value(0).toString().toStdString() + "/" + dentro.value(0).toString().toStdString());
            EXPECT_FALSE(dentro.next());
        }
        // The size is that of the whole result and still holds after the last row has been read.
        EXPECT_EQ(fora.size(), 3);
    }
    EXPECT_EQ(pares, (std::vector<std::string>{"n1/n3", "n2/n3", "n3/n3"}));
    // Reused after the results are gone, with the new values.
    EXPECT_EQ(c.Escalar(porId, {2}).toString(), QStringLiteral("n2"));
    // No row has an id of 4 or more yet, and Escalar answers an empty result with an invalid
    // QVariant instead of throwing.
    EXPECT_EQ(c.Escalar(porId, {4}), QVariant());
    EXPECT_EQ(c.Executar(QStringLiteral("UPDATE t_prep SET nome = ? WHERE id = ?"), {QStringLiteral("x"), 2}), 1);
    // Executar returns the affected rows: the update above changed one, while id 9 matches nothing
    // and gives 0.
    EXPECT_EQ(c.Executar(QStringLiteral("UPDATE t_prep SET nome = ? WHERE id = ?"), {QStringLiteral("y"), 9}), 0);
    // A failed execution leaves the statement usable for the next call.
    EXPECT_THROW(c.Executar(QStringLiteral("INSERT INTO t_prep VALUES (?, ?)"), {1, QStringLiteral("dup")}),
                 platform::EDatabaseError);
    // Same text as the insert that just failed on the duplicate key 1. An error left on the kept
    // statement would make this one fail too.
    EXPECT_EQ(c.Executar(QStringLiteral("INSERT INTO t_prep VALUES (?, ?)"), {4, QStringLiteral("n4")}), 1);
    // Prepared statements live in the server session, so those kept from the old one are useless
    // after this and porId has to be prepared anew. The table is an ordinary one and outlives the
    // session.
    c.Open(tdb.StringConexao());
    QSqlQuery q = c.Consultar(porId, {2});
    std::vector<QString> nomes;
    while (q.next()) nomes.push_back(q.value(QStringLiteral("nome")).toString());
    // Rows 2 to 4 show the earlier writes: id 2 was renamed to x, and n4 came from the insert
    // after the failure.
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
    // No bound values here, so the id must also be picked up on the path for plain text.
    c.Executar(QStringLiteral("INSERT INTO t_id (v) VALUES (30)"));
    EXPECT_EQ(c.ultimoId(), 3);
    // The update touches an existing row, yet the id must fall back to 0 and not keep the 3 of the
    // insert before it.
    c.Executar(QStringLiteral("UPDATE t_id SET v = ? WHERE id = ?"), {0, 1});
    EXPECT_EQ(c.ultimoId(), 0);
    EXPECT_THROW(c.Executar(QStringLiteral("INSERT INTO t_id (id, v) VALUES (?, ?)"), {1, 5}),
                 platform::EDatabaseError);
    EXPECT_EQ(c.ultimoId(), 0);
}

namespace {
// The session's COM_STMT_* counters of the server, by name ("Com_stmt_execute"...).
std::map<QString, long long> contadoresStmt(Conexao& c) {
    std::map<QString, long long> r;
    // The tests compare exact differences between two readings, so this query must not add to the
    // counters it reads.
    QSqlQuery q = c.Consultar(QStringLiteral("SHOW SESSION STATUS LIKE 'Com_stmt%'"));
    while (q.next()) r[q.value(0).toString()] = q.value(1).toLongLong();
    return r;
}
}  // namespace

// A kept SELECT costs the server one execution per call: prepared once, never reset.
TEST(ConexaoTest, KeptSelectIsOneRoundTripPerCall) {
    ZORV_REQUIRE_DB();
    test::TestDatabase tdb;
    Conexao& c = tdb.conexao();
    c.Executar(QStringLiteral("CREATE TABLE t_rt (id INT PRIMARY KEY, v VARCHAR(5))"));
    c.Executar(QStringLiteral("INSERT INTO t_rt VALUES (1, 'a'), (2, 'b')"));
    const auto antes = contadoresStmt(c);
    // The ids alternate 1, 2, 1, 2, so a stale binding or a stale row would show as the wrong
    // letter. Each q is destroyed at the end of its turn, which frees the statement for the next
    // call.
    for (int i = 0; i < 10; ++i) {
        QSqlQuery q = c.Consultar(QStringLiteral("SELECT v FROM t_rt WHERE id = ?"), {1 + i % 2});
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toString(), i % 2 ? QStringLiteral("b") : QStringLiteral("a"));
    }
    auto depois = contadoresStmt(c);
    // Ten calls share one preparation. A reset between calls would be an extra trip to the server,
    // so that counter has to stay still.
    EXPECT_EQ(depois[QStringLiteral("Com_stmt_prepare")] - antes.at(QStringLiteral("Com_stmt_prepare")), 1);
    EXPECT_EQ(depois[QStringLiteral("Com_stmt_execute")] - antes.at(QStringLiteral("Com_stmt_execute")), 10);
    EXPECT_EQ(depois[QStringLiteral("Com_stmt_reset")] - antes.at(QStringLiteral("Com_stmt_reset")), 0);
    // Two values for one placeholder are refused with an exception, not cut to fit.
    EXPECT_THROW(c.Consultar(QStringLiteral("SELECT v FROM t_rt WHERE id = ?"), {1, 2}), platform::EDatabaseError);
    // A result still open when the connection is reopened goes quietly after it.
    QSqlQuery aberta = c.Consultar(QStringLiteral("SELECT v FROM t_rt WHERE id = ?"), {1});
    c.Open(tdb.StringConexao());
    // The return value is ignored on purpose: what matters is that stepping, and later destroying,
    // a result of the closed session does no harm to the new one.
    aberta.next();
    EXPECT_EQ(c.Escalar(QStringLiteral("SELECT v FROM t_rt WHERE id = ?"), {2}).toString(), QStringLiteral("b"));
}

namespace {
// One value as a comparable text: its type, whether null, and what it holds.
std::string comoTexto(const QVariant& v) {
    // An invalid QVariant may have no type name, and a null pointer must not reach fromLatin1.
    QString t = QString::fromLatin1(v.metaType().name() ? v.metaType().name() : "invalid");
    // Null is written apart from the value, since a null string and an empty one would otherwise
    // print alike.
    t += v.isNull() ? QStringLiteral(" null ") : QStringLiteral(" ");
    // Bytes go out as hex so that a zero byte stays visible. Date-times carry their time spec, so
    // equal clock readings in different specs differ, and doubles get 17 digits, enough to tell
    // any two apart.
    if (v.typeId() == QMetaType::QByteArray)
        t += QString::fromLatin1(v.toByteArray().toHex());
    else if (v.typeId() == QMetaType::QDateTime)
        t += v.toDateTime().toString(Qt::ISODateWithMs) + QString::number(int(v.toDateTime().timeSpec()));
    else if (v.typeId() == QMetaType::QTime)
        t += v.toTime().toString(Qt::ISODateWithMs);
    else if (v.typeId() == QMetaType::Double)
        t += QString::number(v.toDouble(), 'g', 17);
    else
        t += v.toString();
    return t.toStdString();
}

// Describes the column, not a value: a difference in length, precision or origin table counts as a
// mismatch even when the rows agree.
std::string comoTexto(const QSqlField& f) {
    return (f.name() + QLatin1Char('|') + QString::fromLatin1(f.metaType().name()) + QLatin1Char('|') + f.tableName() +
            QLatin1Char('|') + QString::number(f.requiredStatus()) + QLatin1Char('|') + QString::number(f.length()) +
            QLatin1Char('|') + QString::number(f.precision()) + QLatin1Char('|') + QString::number(f.typeID()) +
            QLatin1Char('|') + QString::number(f.isAutoValue()) + QLatin1Char('|') + QString::number(f.isReadOnly()))
        .toStdString();
}

// The record and rows of a query, a line each field and value (compared with a diff).
std::string linhas(QSqlQuery& q) {
    std::string r;
    // The record is dumped before any row is read, so a query that returns no rows still has its
    // columns compared.
    for (int i = 0; i < q.record().count(); ++i) r += comoTexto(q.record().field(i)) + "\n";
    r += "size " + std::to_string(q.size()) + "\n";
    // Reads to the end, so the caller's query is used up afterwards.
    while (q.next())
        for (int i = 0; i < q.record().count(); ++i)
            r += comoTexto(q.value(i)) + " " + std::to_string(q.isNull(i)) + "\n";
    return r;
}

// Every row of a query through Qt's own prepared statement, as texts, with its record.
std::string pelaViaDoQt(Conexao& c, const QString& sql, const std::vector<QVariant>& params) {
    // Prepares afresh on the same connection without going through Consultar, which makes it an
    // independent reference under the same session settings.
    QSqlQuery q(c.db());
    EXPECT_TRUE(q.prepare(sql)) << sql.toStdString();
    for (std::size_t i = 0; i < params.size(); ++i) q.bindValue(static_cast<int>(i), params[i]);
    EXPECT_TRUE(q.exec()) << q.lastError().text().toStdString();
    return linhas(q);
}

std::string pelaConexao(Conexao& c, const QString& sql, const std::vector<QVariant>& params) {
    QSqlQuery q = c.Consultar(sql, params);
    return linhas(q);
}
}  // namespace

// A kept query gives, column type by column type and under each numerical precision policy, the
// values, types, nulls and record that Qt's own prepared statement gives; and binds each type of
// value as Qt binds it.
TEST(ConexaoTest, KeptQueryReadsEveryColumnTypeAsQt) {
    ZORV_REQUIRE_DB();
    test::TestDatabase tdb;
    Conexao& c = tdb.conexao();
    // One column per server type, since each type has its own conversion to a Qt value.
    c.Executar(QStringLiteral(
        "CREATE TABLE t_tipos (id INT AUTO_INCREMENT PRIMARY KEY, ti TINYINT, tu TINYINT UNSIGNED, "
        "si SMALLINT, su SMALLINT UNSIGNED, mi MEDIUMINT, i INT NOT NULL DEFAULT 0, iu INT UNSIGNED, bi BIGINT, "
        "bu BIGINT UNSIGNED, de DECIMAL(15,2), d4 DECIMAL(18,4), db DOUBLE, fl FLOAT, dt DATE, hr TIME, "
        "dh DATETIME, dh3 DATETIME(3), ts TIMESTAMP NULL, ch CHAR(3), vc VARCHAR(200), tx TEXT, mt MEDIUMTEXT, "
        "bl BLOB, vb VARBINARY(10), st SET('a','b'), en ENUM('x','y'), ano YEAR, bt BIT(5))"));
    // Row 1 holds the limits of the integer types and text that stresses lengths: 3000 ç take 6000
    // bytes in UTF-8, and 70000 m exceed the 65535 bytes of a TEXT, hence the MEDIUMTEXT.
    c.Executar(QStringLiteral(
        "INSERT INTO t_tipos VALUES (1, -128, 255, -32768, 65535, -8388608, -2147483648, 4294967295, "
        "-9223372036854775808, 18446744073709551615, -1234567890123.45, 12345678901234.5678, 0.1, 1.5, "
        "'2024-02-29', '23:59:58', '2024-12-31 23:59:59', '2024-01-02 03:04:05.678', '2024-06-01 12:00:00', "
        "'ab', 'ação & <x> \"q\"\\t', REPEAT('ç', 3000), REPEAT('m', 70000), X'00FF10', X'0001', 'a,b', 'y', "
        "2024, b'10101')"));
    // Row 2 leaves everything but the id to its default: NULL throughout, except i, which is NOT
    // NULL and becomes 0.
    c.Executar(QStringLiteral("INSERT INTO t_tipos (id) VALUES (2)"));
    // Row 3 holds empty texts and zero dates, which the server stores as values distinct from
    // NULL. The insert needs an SQL mode that accepts zero dates.
    c.Executar(
        QStringLiteral("INSERT INTO t_tipos (id, de, vc, tx, bl, dt, dh) VALUES (3, 0.00, '', '', '', "
                       "'0000-00-00', '0000-00-00 00:00:00')"));
    const std::vector<QString> consultas = {
        QStringLiteral("SELECT id, ti, tu, si, su, mi, i, iu, bi, bu, de, d4, db, fl, dt, hr, dh, dh3, ts, ch, vc, tx, "
                       "mt, bl, vb, st, en FROM t_tipos WHERE id >= ? ORDER BY id"),
        QStringLiteral("SELECT ano, bt, id FROM t_tipos WHERE id >= ? ORDER BY id"),
        QStringLiteral("SELECT COUNT(*), SUM(de), MAX(vc), CONCAT(ch, ?), id * 2, de * 3 FROM t_tipos WHERE id < 3"),
        QStringLiteral("SELECT vc, tx FROM t_tipos WHERE id = ?"),
    };
    // Paired with consultas by index. The last query asks for id 4, which does not exist, so it
    // compares an empty result.
    const std::vector<std::vector<QVariant>> valores = {{1}, {1}, {QStringLiteral("z")}, {4}};
    for (auto politica :
         {QSql::LowPrecisionDouble, QSql::HighPrecision, QSql::LowPrecisionInt64, QSql::LowPrecisionInt32}) {
        // The policy changes on the live connection, so a statement kept from the previous policy
        // must follow the new one when it is read again.
        c.db().setNumericalPrecisionPolicy(politica);
        for (std::size_t k = 0; k < consultas.size(); ++k) {
            SCOPED_TRACE(consultas[k].toStdString() + " policy " + std::to_string(politica));
            // The second turn runs the statement again after a complete read, which catches state
            // left over from the first.
            for (int vez = 0; vez < 2; ++vez)
                EXPECT_EQ(pelaConexao(c, consultas[k], valores[k]), pelaViaDoQt(c, consultas[k], valores[k]));
        }
    }
    // Back to Qt's default policy for the checks that follow.
    c.db().setNumericalPrecisionPolicy(QSql::LowPrecisionDouble);
    const auto antes = contadoresStmt(c);
    pelaConexao(c, consultas[0], valores[0]);
    // Even a result with long texts, read to its end, must leave the reset counter unchanged.
    EXPECT_EQ(contadoresStmt(c)[QStringLiteral("Com_stmt_reset")], antes.at(QStringLiteral("Com_stmt_reset")));
    // Values of every type bound, compared with each column and shown as the server reads them.
    const std::vector<std::pair<QString, QVariant>> parametros = {
        {QStringLiteral("i"), QVariant(-2147483647 - 1)},
        {QStringLiteral("iu"), QVariant(4294967295u)},
        {QStringLiteral("bi"), QVariant(qlonglong(-9223372036854775807LL - 1))},
        {QStringLiteral("bu"), QVariant(qulonglong(18446744073709551615ULL))},
        {QStringLiteral("ti"), QVariant(true)},
        {QStringLiteral("db"), QVariant(0.1)},
        {QStringLiteral("de"), QVariant(QStringLiteral("-1234567890123.45"))},
        {QStringLiteral("dt"), QVariant(QDate(2024, 2, 29))},
        {QStringLiteral("hr"), QVariant(QTime(23, 59, 58))},
        {QStringLiteral("dh"), QVariant(QDateTime(QDate(2024, 12, 31), QTime(23, 59, 59)))},
        {QStringLiteral("dh3"), QVariant(QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5, 678)))},
        {QStringLiteral("bl"), QVariant(QByteArray::fromHex("00FF10"))},
        {QStringLiteral("vc"), QVariant(QStringLiteral("ação & <x> \"q\"\t"))},
        {QStringLiteral("vc"), QVariant(QString())},
        {QStringLiteral("vc"), QVariant(QStringLiteral(""))},
        {QStringLiteral("vc"), QVariant()},
        {QStringLiteral("dt"), QVariant(QDate())},
    };
    for (const auto& [coluna, valor] : parametros) {
        // The null-safe operator makes a null parameter match the rows where the column is NULL; a
        // plain equals sign would match none. A column name cannot be bound, so it is inserted
        // into the text.
        const QString sql =
            QStringLiteral("SELECT id, CONCAT('[', ?, ']'), ? IS NULL FROM t_tipos WHERE %1 <=> ?").arg(coluna);
        SCOPED_TRACE(sql.toStdString() + " " + comoTexto(valor));
        // One value for three places: shown between brackets, tested for null and compared with
        // the column. The null test separates a null string from an empty one.
        const std::vector<QVariant> tres = {valor, valor, valor};
        EXPECT_EQ(pelaConexao(c, sql, tres), pelaViaDoQt(c, sql, tres));
    }
}

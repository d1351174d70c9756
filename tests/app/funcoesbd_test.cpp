/*
 * Tests the helpers that turn lists of column names and values into SQL and run it. The first
 * tests look only at the text and parameters that MontaInsert, MontaUpdate and SqlCond produce;
 * the fixture's tests then send such statements to a scratch table and read the rows back. Values
 * travel as bound parameters, while table and column names become part of the text and are
 * therefore checked as identifiers. Writes report failure by returning false, lookups by throwing,
 * and the tests hold both sides to that difference.
 */
#include "app/funcoesbd.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QSqlQuery>
#include <algorithm>

#include "platform/db/conexao.h"
#include "platform/ui/dialogs.h"
#include "tests/app/logservidor.h"
#include "tests/support/testdb.h"

namespace ui = zorv::platform::ui;
using zorv::app::DataCampo;
using zorv::app::ExpressaoSQL;
using zorv::app::SqlCond;
using zorv::app::Valor;

namespace {

// Texts a user may type that must be stored and found exactly as typed.
const std::vector<std::string> kHostis = {"O'Brien",
                                          "barra\\invertida",
                                          "50%",
                                          "a_b",
                                          "null",
                                          "NULL",
                                          "日本語テキスト",
                                          "Ação çÃO",
                                          "'; DROP TABLE t; --",
                                          "\" OR \"1\"=\"1",
                                          "\\'",
                                          "x' OR '1'='1",
                                          "linha\r\nnova",
                                          "çççççççççççççççççççç" /* 20 characters, the width */};

// Turns scripted dialogs on for tests that expect message boxes. The destructor switches them off
// even when a failed ASSERT leaves the test early.
struct Hook {
    Hook() {
        ui::teste::Ativar(true);
        ui::teste::Limpar();
    }
    ~Hook() { ui::teste::Ativar(false); }
};

// Gives each test a new database with an empty table tst. Two of its limits matter below: ds holds
// 20 characters, and id is required without having a default.
class FuncoesBDDb : public ::testing::Test {
protected:
    void SetUp() override {
        if (!zorv::test::TestDatabase::Disponivel()) GTEST_SKIP() << "no test database server";
        db_ = std::make_unique<zorv::test::TestDatabase>();
        db_->ExecutarScript(
            "CREATE TABLE tst (id INT NOT NULL PRIMARY KEY, ds VARCHAR(20) NULL, vlr DECIMAL(15,2) NULL, "
            "dt DATE NULL, qt INT NULL);");
        // Makes the server record the statements it receives, so a test can check through
        // TextosDoLog what really went into their text.
        zorv::test::LigaLogGeral(c());
    }
    zorv::platform::Conexao& c() { return db_->conexao(); }
    // The column goes into the SQL text, so it may also be an expression such as CAST(vlr AS
    // CHAR). A missing row gives an invalid QVariant, a NULL column one that is null.
    QVariant ler(const char* col, int id) {
        return c().Escalar(QStringLiteral("SELECT %1 FROM tst WHERE id = ?").arg(QLatin1String(col)), {id});
    }
    std::unique_ptr<zorv::test::TestDatabase> db_;
};

}  // namespace

TEST(MontaInsertTest, WritesTheStatementLayout) {
    auto i = zorv::app::MontaInsert("tst", {"id", "ds"}, {1, "a"});
    // The carriage returns are part of the expected text, so a change in spacing alone fails this
    // test.
    EXPECT_EQ(i.sql.toStdString(), "INSERT INTO tst(id, \rds\r) Values (?, \r?\r)");
    auto vazio = zorv::app::MontaInsert("tst", {}, {});
    EXPECT_EQ(vazio.sql.toStdString(), "INSERT INTO tst() Values ()");
    // An expression is written into the text and takes no parameter. The two question marks thus
    // receive "a" and 7, SET values first and condition values after them, matching their order in
    // the statement.
    auto u = zorv::app::MontaUpdate("tst", {"ds", "qt"}, {"a", ExpressaoSQL("qt + 1")}, SqlCond("id = ?", {7}));
    EXPECT_EQ(u.sql.toStdString(), "UPDATE tst SET \rds = ?, \rqt = qt + 1\rWhere id = ?");
    ASSERT_EQ(u.params.size(), 2u);
    EXPECT_EQ(u.params[1].toLongLong(), 7);
}

TEST(MontaInsertTest, WritesEachKindOfValue) {
    const double comHora = zorv::platform::EncodeDate(2024, 3, 15) + zorv::platform::EncodeTime(10, 30, 0);
    // One value with what an insert and an update should bind for it. Both are listed because the
    // two builders treat some values differently.
    struct Caso {
        const char* nome;
        Valor valor;
        QVariant insert;  // invalid QVariant: NULL
        QVariant update;
    };
    const QVariant N;
    // Blanks and a date with a time become NULL in an insert, while an update keeps the blanks and
    // stores the bare date. An empty text is NULL in both, but the word "null" stays text. Numbers
    // are rounded to two places: 2.675001 gives 2.68 and 10.555 gives 10.56.
    const std::vector<Caso> casos = {
        {"vazio", "", N, N},
        {"brancos", "   ", N, QStringLiteral("   ")},
        {"controle", " \t ", N, QStringLiteral(" \t ")},
        {"texto null", "null", QStringLiteral("null"), QStringLiteral("null")},
        {"nulo", std::nullopt, N, N},
        {"booleano", true, N, N},
        {"inteiro", -42, qlonglong(-42), qlonglong(-42)},
        {"64 bits", 5000000000LL, qlonglong(5000000000LL), qlonglong(5000000000LL)},
        {"double", 1234.5, 1234.5, 1234.5},
        {"double arredondado", 2.675001, 2.68, 2.68},
        {"currency", zorv::platform::Currency::parse("10.555"), 10.56, 10.56},
        {"data", DataCampo{zorv::platform::EncodeDate(2024, 3, 15)}, QDate(2024, 3, 15), QDate(2024, 3, 15)},
        {"data com hora", DataCampo{comHora}, N, QDate(2024, 3, 15)},
        {"expressao", ExpressaoSQL("NOW()"), N, N},
    };
    for (const auto& caso : casos) {
        // Failures in this loop share the same source lines, so the trace names the case that
        // caused them.
        SCOPED_TRACE(caso.nome);
        auto i = zorv::app::MontaInsert("tst", {"c"}, {caso.valor});
        ASSERT_EQ(i.params.size(), 1u);
        // For an expression the insert still binds one parameter, a NULL; only the update writes
        // the expression into its text.
        EXPECT_EQ(i.params[0].isNull(), !caso.insert.isValid());
        if (caso.insert.isValid()) {
            EXPECT_EQ(i.params[0], caso.insert);
        }
        auto u = zorv::app::MontaUpdate("tst", {"c"}, {caso.valor}, SqlCond("id = 1"));
        if (std::string(caso.nome) == "expressao") {
            EXPECT_EQ(u.sql.toStdString(), "UPDATE tst SET \rc = NOW()\rWhere id = 1");
            // Leaves before the size check below, because an expression adds no parameter to the
            // update.
            continue;
        }
        ASSERT_EQ(u.params.size(), 1u);
        EXPECT_EQ(u.params[0].isNull(), !caso.update.isValid());
        if (caso.update.isValid()) {
            EXPECT_EQ(u.params[0], caso.update);
        }
    }
}

// Names cannot be bound as parameters, so anything beyond letters, digits and underscores has to
// be stopped before it enters the statement. An empty name is refused as well.
TEST(MontaInsertTest, RefusesNamesThatAreNotIdentifiers) {
    EXPECT_THROW(zorv::app::MontaInsert("tst; DROP TABLE x", {"id"}, {1}), zorv::platform::Exception);
    EXPECT_THROW(zorv::app::MontaInsert("tst", {"id) VALUES (1); --"}, {1}), zorv::platform::Exception);
    EXPECT_THROW(zorv::app::MontaUpdate("tst", {"a b"}, {1}, SqlCond("id = 1")), zorv::platform::Exception);
    EXPECT_THROW(zorv::app::MontaInsert("", {}, {}), zorv::platform::Exception);
    EXPECT_NO_THROW(zorv::app::MontaInsert("Cli_For2", {"id_clifor"}, {1}));
    // Expressions are written as they stand, but their length is limited: 256 characters already
    // throw.
    EXPECT_THROW(ExpressaoSQL(std::string(256, 'x')), zorv::platform::Exception);
}

TEST(SqlCondTest, WhereRuleParenthesesAndReadableForm) {
    // "Where" is added only if the condition does not begin with the word in some letter case; an
    // existing one is kept as typed.
    EXPECT_EQ(zorv::app::ClausulaWhere("id_clifor = 7"), "Where id_clifor = 7");
    EXPECT_EQ(zorv::app::ClausulaWhere("WHERE id_clifor = 7"), "WHERE id_clifor = 7");
    EXPECT_EQ(zorv::app::ClausulaWhere("where id_clifor=7"), "where id_clifor=7");
    // Each side gets its own parentheses. Without them AND would bind before OR, and rows matching
    // a = ? would pass whatever their company. The values are appended in the same order: 1, "x",
    // "1".
    SqlCond c = SqlCond("a = ? OR b = ?", {1, "x"}).E(SqlCond("id_empresa = ?", {"1"}));
    EXPECT_EQ(c.texto, "(a = ? OR b = ?) AND (id_empresa = ?)");
    EXPECT_EQ(c.valores.size(), 3u);
    // Legivel puts the values in place of the question marks from left to right but skips the one
    // inside quotes, so the date lands on d. Quotes and backslashes in a value are escaped.
    EXPECT_EQ(SqlCond("nm = ? AND x = '?' AND d = ?", {"O'B\\r", DataCampo{zorv::platform::EncodeDate(2024, 1, 2)}})
                  .Legivel(),
              "nm = 'O\\'B\\\\r' AND x = '?' AND d = '2024-01-02'");
    // The backslash is escaped along with the two wildcards, since it is itself the escape
    // character in a LIKE pattern.
    EXPECT_EQ(zorv::app::EscapaLike("50%_a\\"), "50\\%\\_a\\\\");
    EXPECT_TRUE(SqlCond("  ").vazia());
}

TEST_F(FuncoesBDDb, HostileTextsAreStoredAndFoundAsTyped) {
    int id = 0;
    for (const auto& texto : kHostis) {
        SCOPED_TRACE(texto);
        ++id;
        ASSERT_TRUE(zorv::app::InsereRegistro(c(), "tst", {"id", "ds"}, {id, texto})) << zorv::app::UltimoErroSQL();
        EXPECT_EQ(ler("ds", id).toString().toStdString(), texto);
        EXPECT_EQ(zorv::app::BuscaCampo(c(), "tst", "id", SqlCond("ds = ?", {texto})), std::to_string(id));
        EXPECT_TRUE(zorv::app::ExisteRegistro(c(), "tst", SqlCond("WHERE ds = ?", {texto})));
        // The update needs a different text that still fits 20 characters. Adding "!" to the
        // twenty ç would make 21, so there two ç are dropped, four bytes in UTF-8, and one is put
        // back, giving 19. The size test counts bytes, hence the extra search for ç that leaves
        // the Japanese text with its "!".
        std::string outro = texto + "!";
        if (outro.size() > 20 && texto.find("ç") != std::string::npos) outro = "ç" + texto.substr(4);
        ASSERT_TRUE(zorv::app::AlteraRegistro(c(), "tst", {"ds"}, {outro}, SqlCond("ds = ?", {texto}), "erro"));
        EXPECT_EQ(ler("ds", id).toString().toStdString(), outro);
    }
    EXPECT_EQ(c().Escalar(QStringLiteral("SELECT COUNT(*) FROM tst")).toInt(), static_cast<int>(kHostis.size()));
    const auto log = zorv::test::TextosDoLog(c());
    // Shows that the log did capture the inserts; with an empty log the loop below would pass
    // without checking anything.
    EXPECT_TRUE(std::any_of(log.begin(), log.end(),
                            [](const std::string& e) { return e.find("INSERT INTO tst") != std::string::npos; }));
    for (const auto& entrada : log)
        for (const auto& texto : kHostis) {
            if (texto == "null" || texto == "NULL") continue;  // "null" is also an SQL word
            // A typed text found in a logged statement would mean that it was written into the SQL
            // instead of being bound.
            EXPECT_EQ(entrada.find(texto), std::string::npos) << entrada;
        }
}

TEST_F(FuncoesBDDb, TooLongTextIsRefusedWithTheDriverMessage) {
    // One character more than ds can hold. The insert must fail as a whole, leaving no shortened
    // row behind, and the reason is then read from UltimoErroSQL.
    EXPECT_FALSE(zorv::app::InsereRegistro(c(), "tst", {"id", "ds"}, {1, std::string(21, 'x')}));
    EXPECT_NE(zorv::app::UltimoErroSQL().find("too long"), std::string::npos) << zorv::app::UltimoErroSQL();
    EXPECT_FALSE(ler("id", 1).isValid());
}

TEST_F(FuncoesBDDb, InsertAndUpdateDifferOnBlanksAndTimes) {
    const double comHora = zorv::platform::EncodeDate(2024, 3, 15) + zorv::platform::EncodeTime(10, 30, 0);
    ASSERT_TRUE(
        zorv::app::InsereRegistro(c(), "tst", {"id", "ds", "dt", "vlr"}, {1, "   ", DataCampo{comHora}, 1234.5}));
    EXPECT_TRUE(ler("ds", 1).isNull());
    EXPECT_TRUE(ler("dt", 1).isNull());
    EXPECT_EQ(ler("CAST(vlr AS CHAR)", 1).toString().toStdString(), "1234.50");
    // BuscaCampo formats for display: a decimal comma and no trailing zero, where the server's own
    // text is "1234.50".
    EXPECT_EQ(zorv::app::BuscaCampo(c(), "tst", "vlr", SqlCond("id = ?", {1})), "1234,5");
    // The insert left qt NULL, so the server computes 0 + 2. The same blanks and the same date as
    // in the insert are now stored, the date without its time.
    ASSERT_TRUE(zorv::app::AlteraRegistro(c(), "tst", {"ds", "dt", "qt"},
                                          {"   ", DataCampo{comHora}, ExpressaoSQL("COALESCE(qt, 0) + 2")},
                                          SqlCond("id = 1"), "erro"));
    EXPECT_EQ(ler("ds", 1).toString().toStdString(), "   ");
    EXPECT_EQ(ler("dt", 1).toDate(), QDate(2024, 3, 15));
    EXPECT_EQ(ler("qt", 1).toInt(), 2);
    EXPECT_EQ(zorv::app::BuscaCampo(c(), "tst", "dt", SqlCond("id = 1")), "15/03/2024");
    // A lookup accepts an empty condition and covers the whole table, unlike AlteraRegistro. A
    // lookup that finds no row gives an empty text.
    EXPECT_EQ(zorv::app::BuscaCampo(c(), "tst", ExpressaoSQL("COUNT(*)"), SqlCond()), "1");
    EXPECT_EQ(zorv::app::BuscaCampo(c(), "tst", "ds", SqlCond("id = ?", {99})), "");
    // Two empty lists insert a row of defaults... which this table refuses (id has none).
    EXPECT_FALSE(zorv::app::InsereRegistro(c(), "tst", {}, {}));
}

TEST_F(FuncoesBDDb, ListMismatchAndEmptyConditionRunNothing) {
    Hook h;
    ASSERT_TRUE(zorv::app::InsereRegistro(c(), "tst", {"id", "ds"}, {1, "a"}));
    ASSERT_TRUE(zorv::app::InsereRegistro(c(), "tst", {"id", "ds"}, {2, "b"}));
    // One OK is queued for each refusal, because all three report through a message box. The
    // counts at the end show that nothing was inserted or changed.
    ui::teste::ResponderBotao(ui::idOK);
    EXPECT_FALSE(zorv::app::InsereRegistro(c(), "tst", {"id", "ds"}, {3}));
    ui::teste::ResponderBotao(ui::idOK);
    EXPECT_FALSE(zorv::app::AlteraRegistro(c(), "tst", {"ds"}, {"x", "y"}, SqlCond("id = 1"), ""));
    ui::teste::ResponderBotao(ui::idOK);
    // Two blanks count as no condition. Run without one, this update would have changed both rows.
    EXPECT_FALSE(zorv::app::AlteraRegistro(c(), "tst", {"ds"}, {"x"}, SqlCond("  "), ""));
    const auto& m = ui::teste::Mostrados();
    ASSERT_EQ(m.size(), 3u);
    EXPECT_EQ(m[0].text.toStdString(), "Número de Campos diferente do número de Valores !");
    EXPECT_EQ(m[0].caption.toStdString(), "Erro");
    EXPECT_EQ(m[1].text, m[0].text);
    EXPECT_NE(m[2].text.toStdString().find("sem condição"), std::string::npos);
    EXPECT_EQ(c().Escalar(QStringLiteral("SELECT COUNT(*) FROM tst WHERE ds = 'x'")).toInt(), 0);
    EXPECT_EQ(c().Escalar(QStringLiteral("SELECT COUNT(*) FROM tst")).toInt(), 2);
}

TEST_F(FuncoesBDDb, FailuresShowTheCallersTextOrTheStatement) {
    Hook h;
    // An update the database rejects shows the caller's text; a blank text shows nothing.
    ui::teste::ResponderBotao(ui::idOK);
    EXPECT_FALSE(zorv::app::AlteraRegistro(c(), "tst", {"nao_existe"}, {1}, SqlCond("id = 1"), "Falhou a alteração"));
    // Returns false like the call before it but stays silent, which is why a single answer was
    // queued for the two.
    EXPECT_FALSE(zorv::app::AlteraRegistro(c(), "tst", {"nao_existe"}, {1}, SqlCond("id = 1"), "  "));
    ASSERT_EQ(ui::teste::Mostrados().size(), 1u);
    EXPECT_EQ(ui::teste::Mostrados()[0].text.toStdString(), "Falhou a alteração");

    ui::teste::Limpar();
    zorv::app::InstrucaoSQL ruim{QStringLiteral("UPDATE tst SET\rnao_existe = ?"), {1}};
    EXPECT_FALSE(zorv::app::ExecutaSQL(c(), ruim, false));
    EXPECT_TRUE(ui::teste::Mostrados().empty());
    ui::teste::ResponderBotao(ui::idOK);
    EXPECT_FALSE(zorv::app::ExecutaSQL(c(), ruim, true));
    ASSERT_EQ(ui::teste::Mostrados().size(), 1u);
    std::string t = ui::teste::Mostrados()[0].text.toStdString();
    // rfind with position 0 tests for a prefix, so the driver's own words after "Erro:" may vary.
    // The lone \r of the statement appears as \r\n in the message.
    EXPECT_EQ(
        t.rfind("A seguinte instrução não conseguiu ser executada: \r\rUPDATE tst SET\r\nnao_existe = ?\r\n\rErro: \r",
                0),
        0u)
        << t;
    EXPECT_NE(t.find("nao_existe"), std::string::npos);

    // A long statement: the message is cut to 255 characters.
    ui::teste::Limpar();
    ui::teste::ResponderBotao(ui::idOK);
    // The name of 300 characters makes the statement alone longer than the limit, and being no
    // column of tst it also makes the statement fail.
    zorv::app::InstrucaoSQL longa{
        QStringLiteral("UPDATE tst SET ds = 'x' WHERE ") + QString(300, QLatin1Char('x')) + QStringLiteral(" = 1"), {}};
    EXPECT_FALSE(zorv::app::ExecutaSQL(c(), longa, true));
    ASSERT_EQ(ui::teste::Mostrados().size(), 1u);
    EXPECT_EQ(ui::teste::Mostrados()[0].text.size(), 255);

    // A SqlCond can carry a complete statement too; its values are bound as usual, so the quote in
    // "x'y" needs no escaping.
    EXPECT_TRUE(zorv::app::ExecutaSQL(c(), SqlCond("INSERT INTO tst (id, ds) VALUES (?, ?)", {5, "x'y"}), true));
    EXPECT_EQ(ler("ds", 5).toString().toStdString(), "x'y");
}

// Lookups throw so that a broken query is not mistaken for a missing row, which gives false.
// ExisteRegistro also throws on an empty condition, though BuscaCampo accepts one.
TEST_F(FuncoesBDDb, LookupsLetDatabaseErrorsThrough) {
    EXPECT_THROW(zorv::app::BuscaCampo(c(), "tst", "nao_existe", SqlCond("id = 1")), zorv::platform::EDatabaseError);
    EXPECT_THROW(zorv::app::ExisteRegistro(c(), "tst", SqlCond("")), zorv::platform::EDatabaseError);
    EXPECT_THROW(zorv::app::ExisteRegistro(c(), "nao_existe", SqlCond("id = 1")), zorv::platform::EDatabaseError);
    EXPECT_FALSE(zorv::app::ExisteRegistro(c(), "tst", SqlCond("id = ?", {1})));
}

TEST(DataSQLTest, DisplayDateToSqlText) {
    struct Caso {
        const char* entrada;
        const char* saida;
    } casos[] = {
        {"", "    -  -  "},
        {"  /  /    ", "    -  -  "},
        {"25/12/2023", "2023-12-25"},
        {"31/02/2023", "31/02/2023"},
    };
    for (const auto& c : casos) EXPECT_EQ(zorv::app::DataSQL(c.entrada), c.saida) << c.entrada;
}

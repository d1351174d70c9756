/*
 * Tests the two sources of new numbers: GeraCodigo, which hands out codes for a table column, and
 * ProximoNumeroEmpresa, which advances a counter kept in the company's row. Both must never give
 * the same number twice, even when several connections ask at once or the code has not yet been
 * used in a row. The tests check the arithmetic first, then refused names, and then uniqueness
 * with alternating connections and with parallel threads.
 */
#include "app/geracodigo.h"

#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <thread>

#include "tests/app/registros.h"

using zorv::app::GeraCodigo;
using zorv::app::ProximoNumeroEmpresa;
using zorv::app::SqlCond;

namespace {
class GeraCodigoDb : public zorv::test::Registros {};
}  // namespace

TEST_F(GeraCodigoDb, GreatestPlusOneUnderTheCondition) {
    EXPECT_EQ(GeraCodigo(c(), "Classe", "id_classe"), 1);  // a table without rows
    c().Executar(
        QStringLiteral("insert into classe (id_empresa, id_almoxarifado, id_classe) values "
                       "(1, 1, 41), (2, 1, 7), (2, 1, 9)"));
    EXPECT_EQ(GeraCodigo(c(), "Classe", "id_classe"), 42);
    // A condition looks only at its rows, with or without a leading "where".
    EXPECT_EQ(GeraCodigo(c(), "Classe", "id_classe", SqlCond("id_empresa = ?", {2})), 10);
    // Gives 11 although no row with 10 was written, so the number handed out before is remembered.
    // It also shows that both spellings of the condition share one sequence.
    EXPECT_EQ(GeraCodigo(c(), "Classe", "id_classe", SqlCond("WHERE id_empresa = ?", {2})), 11);
    EXPECT_EQ(GeraCodigo(c(), "Classe", "id_classe", SqlCond("id_empresa = ?", {3})), 1);
    // Rows written later with greater codes still count.
    c().Executar(QStringLiteral("insert into classe (id_empresa, id_almoxarifado, id_classe) values (2, 1, 50)"));
    // The remembered 11 is lower than the stored 50, so the table wins and the result is 51.
    EXPECT_EQ(GeraCodigo(c(), "Classe", "id_classe", SqlCond("id_empresa = ?", {2})), 51);
}

TEST_F(GeraCodigoDb, RefusesNamesOutsideTheIdentifierSet) {
    EXPECT_THROW(GeraCodigo(c(), "Classe; drop table classe", "id_classe"), zorv::platform::Exception);
    EXPECT_THROW(GeraCodigo(c(), "Classe", "id_classe)+1 from usuario --"), zorv::platform::Exception);
    EXPECT_THROW(ProximoNumeroEmpresa(c(), "id_contacx = 0, nm_empresa"), zorv::platform::Exception);
    // The refused calls stored no counter, so the names are checked before anything is written.
    EXPECT_EQ(valor("select count(*) from contadorcodigo"), "0");
}

TEST_F(GeraCodigoDb, TwoConnectionsInterleavedNeverShareAValue) {
    zorv::platform::Conexao outra;
    outra.Open(db_->StringConexao());
    std::set<long long> codigos;
    std::set<std::string> contas;
    for (int i = 0; i < 20; ++i) {
        zorv::platform::Conexao& conn = i % 2 ? outra : c();
        // insert().second is false for a value already in the set, so a repeated number fails at
        // the turn that produced it.
        EXPECT_TRUE(codigos.insert(GeraCodigo(conn, "Cli_For", "id_clifor")).second) << i;
        EXPECT_TRUE(contas.insert(ProximoNumeroEmpresa(conn, "id_contacx")).second) << i;
    }
    EXPECT_EQ(*codigos.begin(), 4);  // the demo's clients are 1 to 3
    // Twenty codes starting at 4 end at 23, so none was skipped either.
    EXPECT_EQ(*codigos.rbegin(), 23);
    EXPECT_EQ(valor("select id_contacx from empresaalmoxarifado where id_empresa = 1"), "20");
}

TEST_F(GeraCodigoDb, ConcurrentStationsNeverShareAValue) {
    constexpr int kEstacoes = 4, kSorteios = 25;
    // Sized before the threads start, so each thread appends to its own element and no lock is
    // needed.
    std::vector<std::vector<long long>> codigos(kEstacoes), contas(kEstacoes);
    std::atomic<int> erros{0};
    std::vector<std::thread> estacoes;
    for (int e = 0; e < kEstacoes; ++e)
        estacoes.emplace_back([&, e] {
            try {
                // Each thread opens its own connection, because Qt allows a database connection to
                // be used only in the thread that created it.
                zorv::platform::Conexao conn;
                conn.Open(db_->StringConexao());
                for (int i = 0; i < kSorteios; ++i) {
                    codigos[e].push_back(GeraCodigo(conn, "Cli_For", "id_clifor"));
                    contas[e].push_back(std::stoll(ProximoNumeroEmpresa(conn, "id_contacx")));
                }
            } catch (const std::exception& ex) {
                // An exception leaving a thread would end the whole program, so it is counted here
                // and checked after the join.
                ++erros;
                ADD_FAILURE() << ex.what();
            }
        });
    for (auto& t : estacoes) t.join();
    ASSERT_EQ(erros.load(), 0);
    std::set<long long> todosCodigos, todasContas;
    for (int e = 0; e < kEstacoes; ++e) {
        todosCodigos.insert(codigos[e].begin(), codigos[e].end());
        todasContas.insert(contas[e].begin(), contas[e].end());
    }
    EXPECT_EQ(todosCodigos.size(), std::size_t{kEstacoes * kSorteios});
    EXPECT_EQ(todasContas.size(), std::size_t{kEstacoes * kSorteios});
    // 4 stations times 25 draws make 100. That many distinct numbers with 100 as the greatest
    // means 1 to 100 without a gap.
    EXPECT_EQ(*todasContas.rbegin(), kEstacoes * kSorteios);
}

TEST_F(GeraCodigoDb, CompanyCounterCases) {
    // A NULL counter gives 1 and stores 1; a counter at 41 gives 42.
    EXPECT_EQ(ProximoNumeroEmpresa(c(), "id_contacx"), "1");
    EXPECT_EQ(valor("select id_contacx from empresaalmoxarifado where id_empresa = 1"), "1");
    c().Executar(QStringLiteral("update empresaalmoxarifado set id_contacx = 41"));
    EXPECT_EQ(ProximoNumeroEmpresa(c(), "id_contacx"), "42");
    EXPECT_EQ(valor("select id_contacx from empresaalmoxarifado where id_empresa = 1"), "42");
    // Without the company row: "1" and nothing stored anywhere.
    zorv::app::IdEmpresa = "9";
    EXPECT_EQ(ProximoNumeroEmpresa(c(), "id_contacx"), "1");
    EXPECT_EQ(valor("select count(*) from empresaalmoxarifado where id_empresa = 9"), "0");
    EXPECT_EQ(valor("select id_contacx from empresaalmoxarifado where id_empresa = 1"), "42");
}

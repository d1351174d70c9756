/*
 * Runs the sale and numbering routines from many threads against several Galera nodes at once,
 * then checks that nothing reported as committed is lost, halved or numbered twice. Each thread
 * plays a terminal in caixa() and notes its results in its own Terminal; after the joins,
 * confereNos() compares those notes with what every node holds. SetUp() brings the nodes to
 * Synced, makes a fresh test database through node 1 and records the starting sale id and NFC-e
 * counter, from which the later checks are measured.
 */
#include "tests/cluster/galera.h"

#include <gtest/gtest.h>

#include <QSqlQuery>
#include <QVariant>
#include <atomic>
#include <iostream>
#include <memory>
#include <set>
#include <thread>

#include "app/geracodigo.h"
#include "app/globais.h"
#include "platform/db/conexao.h"
#include "platform/ui/dialogs.h"
#include "pos/emitenfce.h"
#include "pos/gravavenda.h"
#include "tests/support/testdb.h"
#include "tests/support/testsupport.h"

namespace zorv::test {
namespace {

// What one terminal got back: the sales, NFC-e numbers and codes whose commit was reported.
struct Terminal {
    // Nodes this terminal may use, 1-based, in order of preference. It must not be empty, since
    // caixa() opens the first and takes the index modulo the size.
    std::vector<int> nos;
    std::vector<long long> vendas;
    std::vector<long long> numeros;
    std::vector<long long> codigos;
    std::vector<std::string> contas;
    // (sale, number) of each sale numbered.
    std::vector<std::pair<long long, long long>> numeradas;
    // Failed rounds, plus one if the first opening fails. Failed attempts inside trocaDeNo only
    // change ultimoErro.
    int falhas = 0;
    std::string ultimoErro;
};

// A cashier's station: its own connection to a node, a two-item ticket, then vendas sales each
// recorded, numbered and followed by a client code and a company counter. After a failure it
// moves to the next node of its list (a cashier starting the program again on another server).
void caixa(const Galera& g, const std::string& banco, int vendas, Terminal& t, const std::atomic<int>* pausa,
           std::atomic<int>& feitas) {
    std::size_t no = 0;
    // Made inside the thread that uses it, because Qt allows a database connection to be used only
    // in the thread that created it.
    auto c = std::make_unique<platform::Conexao>();
    auto abrir = [&] {
        c = std::make_unique<platform::Conexao>();
        c->Open(g.stringConexao(t.nos[no], banco));
        // The ticket is made once per connection and serves all the sales recorded over it, so a
        // new connection needs a new ticket.
        PreparaCupom(*c);
    };
    // After a failure: the next node of the list that answers.
    auto trocaDeNo = [&] {
        // Goes round the list at most twice, with 100 ms after each failure. With nodes {3, 1} and
        // node 3 failing, the order is 1, 3, 1, 3. If none opens it returns without throwing, and
        // the next round of sales meets the broken connection.
        for (int tentativa = 0; tentativa < 2 * static_cast<int>(t.nos.size()); ++tentativa) {
            no = (no + 1) % t.nos.size();
            try {
                abrir();
                return;
            } catch (const std::exception& e2) {
                t.ultimoErro = e2.what();
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            }
        }
    };
    try {
        abrir();
    } catch (const std::exception& e) {
        ++t.falhas;
        t.ultimoErro = e.what();
        trocaDeNo();
    }
    const pos::DadosVenda dados = DadosVendaDoCupom();
    for (int k = 0; k < vendas; ++k) {
        while (pausa && pausa->load() == 1) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        try {
            const pos::VendaGravada v = pos::GravaVenda(*c, dados);
            // Each result is noted as soon as its own call returns, so a later failure in the same
            // round keeps the earlier ones. A sale whose numbering throws stays in vendas but has
            // no entry in numeros.
            t.vendas.push_back(std::stoll(v.idVenda));
            t.numeros.push_back(std::stoll(pos::ProximoNumeroNFCe(*c, v.idVenda)));
            // back() of both lists belongs to this same round, because this line is reached only
            // when both calls above succeeded.
            t.numeradas.emplace_back(t.vendas.back(), t.numeros.back());
            t.codigos.push_back(app::GeraCodigo(*c, "Cli_For", "id_clifor"));
            t.contas.push_back(app::ProximoNumeroEmpresa(*c, "id_contacx"));
            // Counts only rounds in which all four calls succeeded.
            ++feitas;
        } catch (const std::exception& e) {
            ++t.falhas;
            t.ultimoErro = e.what();
            // The failed sale is not tried again: k moves on, so a terminal may report fewer sales
            // than it was asked for.
            trocaDeNo();
        }
    }
}

class GaleraTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The skip leaves SetUp() at once, but TearDown() still runs, so it has to cope with db_
        // being null.
        if (!g_.disponivel()) GTEST_SKIP() << "no Galera cluster (scripts/test starts one when galera-4 is installed)";
        for (int i = 1; i <= g_.nos(); ++i)
            if (g_.estado(i) != "Synced") {
                // Brings back a node that was left down, for instance by a test that kills one and
                // stops before restarting it.
                ASSERT_TRUE(g_.reiniciar(i)) << "node " << i;
            }
        // Points the environment at node 1 before the test database is made; TearDown() drops the
        // database before these settings.
        for (const char* k : {"ZORV_DB_HOST", "ZORV_DB_PORT", "ZORV_DB_USER", "ZORV_DB_PASSWORD"})
            env_.push_back(std::make_unique<ScopedEnv>(k, g_.valor(1, k)));
        db_ = std::make_unique<TestDatabase>(true);
        // A failing statement of the ticket routines shows a message: answered, never modal here.
        platform::ui::teste::Ativar(true);
        app::IdEmpresa = "1";
        app::IdAlmoxarifado = "1";
        app::IdUsuario = "1";
        // Sales up to this id were there before the test. The checks select only ids above it, and
        // an empty table gives 0.
        base_ = db_->conexao().Escalar(QStringLiteral("SELECT COALESCE(MAX(id_venda), 0) FROM venda")).toLongLong();
        numeroBase_ =
            db_->conexao().Escalar(QStringLiteral("SELECT COALESCE(id_nfce, 0) FROM nfceconfigura")).toLongLong();
    }
    void TearDown() override {
        platform::ui::teste::Ativar(false);
        db_.reset();
        env_.clear();
    }
    // A connection to node i that waits for the cluster's writes before reading.
    std::unique_ptr<platform::Conexao> leitor(int no) {
        auto c = std::make_unique<platform::Conexao>();
        c->Open(g_.stringConexao(no, db_->nome()));
        // Other nodes apply a committed write a little later; without this wait a read could miss
        // recent sales and the comparison between nodes would fail at random.
        c->Executar(QStringLiteral("SET SESSION wsrep_sync_wait = 1"));
        return c;
    }
    // The query must have exactly one placeholder, filled with base_, and its first column is
    // collected. Duplicates collapse in the set, so a caller looking for them needs a separate
    // count.
    std::set<long long> conjunto(platform::Conexao& c, const QString& sql) {
        std::set<long long> r;
        QSqlQuery q = c.Consultar(sql, {base_});
        while (q.next()) r.insert(q.value(0).toLongLong());
        return r;
    }
    // Every sale of every node whole (two items, two stock movements), the same sales and numbers
    // on every node, no number twice; returns the sales of node 1.
    std::set<long long> confereNos(const std::vector<Terminal>& ts) {
        std::set<long long> vendas1, numeros1;
        for (int no = 1; no <= g_.nos(); ++no) {
            SCOPED_TRACE("node " + std::to_string(no));
            auto c = leitor(no);
            const auto vendas = conjunto(*c, QStringLiteral("SELECT id_venda FROM venda WHERE id_venda > ?"));
            // Selects the sales that are not whole: one with two items but a single stock movement
            // is listed, since either count differing from 2 is enough.
            const auto partidas = conjunto(
                *c, QStringLiteral("SELECT v.id_venda FROM venda v WHERE v.id_venda > ? AND ("
                                   "(SELECT COUNT(*) FROM vendaitem i WHERE i.id_venda = v.id_venda) <> 2 OR "
                                   "(SELECT COUNT(*) FROM produtoAlmoxarifado p WHERE p.id_venda = v.id_venda) <> 2)"));
            EXPECT_TRUE(partidas.empty()) << partidas.size() << " sales not whole";
            const long long comNumero =
                c->Escalar(QStringLiteral("SELECT COUNT(*) FROM venda WHERE id_venda > ? AND id_nfce > 0"), {base_})
                    .toLongLong();
            const auto numeros =
                conjunto(*c, QStringLiteral("SELECT id_nfce FROM venda WHERE id_venda > ? AND id_nfce > 0"));
            // The set drops repeats while COUNT(*) does not, so the two differ as soon as two
            // sales share a number.
            EXPECT_EQ(static_cast<long long>(numeros.size()), comNumero) << "a number given twice";
            const long long contador =
                c->Escalar(QStringLiteral("SELECT COALESCE(id_nfce, 0) FROM nfceconfigura")).toLongLong();
            // rbegin() of an empty set must not be dereferenced.
            if (!numeros.empty()) {
                EXPECT_GE(contador, *numeros.rbegin());
            }
            // Node 1 is the reference for the other nodes, and later for what the terminals
            // reported.
            if (no == 1) {
                vendas1 = vendas;
                numeros1 = numeros;
            } else {
                EXPECT_EQ(vendas, vendas1);
                EXPECT_EQ(numeros, numeros1);
            }
        }
        std::set<long long> codigos, numeros;
        std::set<std::string> contas;
        std::size_t nCodigos = 0, nContas = 0, nNumeros = 0;
        for (const auto& t : ts) {
            // Checked in one direction only: a sale in the database that no terminal reported is
            // accepted, because a connection can die after the commit but before the answer
            // arrives.
            for (long long v : t.vendas) EXPECT_EQ(vendas1.count(v), 1u) << "reported sale " << v << " missing";
            for (long long n : t.numeros) EXPECT_EQ(numeros1.count(n), 1u) << "reported number " << n << " missing";
            codigos.insert(t.codigos.begin(), t.codigos.end());
            contas.insert(t.contas.begin(), t.contas.end());
            numeros.insert(t.numeros.begin(), t.numeros.end());
            nCodigos += t.codigos.size();
            nContas += t.contas.size();
            nNumeros += t.numeros.size();
        }
        // A set smaller than the sum of the lists means a repeat: 240 codes handed out with one
        // given twice leave 239 in the set.
        EXPECT_EQ(codigos.size(), nCodigos) << "GeraCodigo gave a code twice";
        EXPECT_EQ(contas.size(), nContas) << "ProximoNumeroEmpresa gave a number twice";
        EXPECT_EQ(numeros.size(), nNumeros) << "an NFC-e number reported twice";
        return vendas1;
    }

    Galera g_;
    std::vector<std::unique_ptr<ScopedEnv>> env_;
    std::unique_ptr<TestDatabase> db_;
    long long base_ = 0;
    // NFC-e counter before the test; the first number given should be this plus one.
    long long numeroBase_ = 0;
};

// Galera needs a primary key to identify rows when it replicates changes, so a table without one
// is listed by name in the failure.
TEST_F(GaleraTest, EveryTableHasAPrimaryKey) {
    QSqlQuery q = db_->conexao().Consultar(
        QStringLiteral("SELECT t.table_name FROM information_schema.tables t WHERE t.table_schema = DATABASE() "
                       "AND t.table_type = 'BASE TABLE' AND NOT EXISTS (SELECT 1 FROM "
                       "information_schema.table_constraints k WHERE k.table_schema = t.table_schema AND "
                       "k.table_name = t.table_name AND k.constraint_type = 'PRIMARY KEY')"));
    std::vector<std::string> semChave;
    while (q.next()) semChave.push_back(q.value(0).toString().toStdString());
    EXPECT_TRUE(semChave.empty()) << ::testing::PrintToString(semChave);
}

TEST_F(GaleraTest, EightTerminalsOnThreeNodesLoseNothingAndShareNoNumber) {
    const int porTerminal = 30;
    std::vector<Terminal> ts(8);
    // Spreads the terminals over the three nodes, each with the next node as fallback: terminal 0
    // gets {1, 2}, terminal 2 gets {3, 1} and terminal 7 gets {2, 3}.
    for (std::size_t i = 0; i < ts.size(); ++i)
        ts[i].nos = {static_cast<int>(i % 3) + 1, static_cast<int>((i + 1) % 3) + 1};
    // The counter is not reset for the test, so only its growth between the two readings is
    // reported.
    const long long reexecucoesAntes = platform::ReexecucoesDeTransacao();
    std::atomic<int> feitas{0};
    std::vector<std::thread> th;
    // pt holds the address of this thread's own Terminal. No lock is needed, because no two
    // threads share one and ts is not resized while they run.
    for (auto& t : ts) th.emplace_back([&, pt = &t] { caixa(g_, db_->nome(), porTerminal, *pt, nullptr, feitas); });
    for (auto& t : th) t.join();
    const long long reexecucoes = platform::ReexecucoesDeTransacao() - reexecucoesAntes;
    std::cout << "[ cluster  ] " << feitas.load() << " sales, " << reexecucoes << " transactions re-run on 1213\n";
    RecordProperty("reexecucoes", std::to_string(reexecucoes));

    // No node goes down here, so a write conflict has to be settled inside the routines and must
    // not reach the terminal as an exception.
    for (const auto& t : ts) EXPECT_EQ(t.falhas, 0) << t.ultimoErro;
    const auto vendas = confereNos(ts);
    EXPECT_EQ(vendas.size(), ts.size() * porTerminal);
    // Numbers consecutive from the counter's value before, counter left at the last one.
    std::set<long long> numeros;
    for (const auto& t : ts) numeros.insert(t.numeros.begin(), t.numeros.end());
    // Stops here on a wrong count, which also keeps begin() and rbegin() off an empty set. 240
    // distinct numbers with the first at base + 1 and the last at base + 240 leave no room for a
    // gap.
    ASSERT_EQ(numeros.size(), ts.size() * porTerminal);
    EXPECT_EQ(*numeros.begin(), numeroBase_ + 1);
    EXPECT_EQ(*numeros.rbegin(), numeroBase_ + static_cast<long long>(numeros.size()));
    for (int no = 1; no <= g_.nos(); ++no)
        EXPECT_EQ(leitor(no)->Escalar(QStringLiteral("SELECT id_nfce FROM nfceconfigura")).toLongLong(),
                  *numeros.rbegin());
}

// Eight terminals on one counter row, each transaction a prepared query with values between two
// writes: a node that aborts a transaction for a conflict may answer that query and run the next
// write anyway. Every row written must belong to a commit that was reported, and every commit
// reported must have its row and its own counter value.
TEST_F(GaleraTest, ConflictAbortedTransactionLeavesNothingBehind) {
    // The primary key on n makes a second row with the same counter value fail instead of passing
    // unnoticed.
    db_->conexao().Executar(QStringLiteral("CREATE TABLE marca_conflito (n BIGINT PRIMARY KEY, terminal INT)"));
    const int porTerminal = 120;
    std::vector<std::vector<long long>> confirmados(8);
    std::vector<std::string> erros(8);
    std::vector<std::thread> th;
    for (int t = 0; t < 8; ++t)
        th.emplace_back([&, t] {
            platform::Conexao c;
            // Terminals take the nodes in turn; with three nodes, terminal 3 is back on node 1.
            c.Open(g_.stringConexao(t % g_.nos() + 1, db_->nome()));
            for (int k = 0; k < porTerminal; ++k) {
                // Declared outside the transaction so that its value survives it; if the body is
                // run again, the later run overwrites it.
                long long n = 0;
                try {
                    platform::ExecutarTransacao(c, [&] {
                        // The update locks the counter row until the transaction ends, so the
                        // query below reads this transaction's own increment.
                        c.Executar(QStringLiteral("UPDATE nfceconfigura SET id_nfce = LAST_INSERT_ID(id_nfce + 1)"));
                        // The condition is true in every round, as k + 1 starts at 1; it is there
                        // to give the query a bound value.
                        n = c.Escalar(QStringLiteral("SELECT id_nfce FROM nfceconfigura WHERE ? > 0"), {k + 1})
                                .toLongLong();
                        c.Executar(QStringLiteral("INSERT INTO marca_conflito VALUES (?, ?)"), {n, t});
                    });
                    // Reached only when ExecutarTransacao returned without throwing, so the list
                    // holds reported commits alone.
                    confirmados[static_cast<std::size_t>(t)].push_back(n);
                } catch (const std::exception& e) {
                    erros[static_cast<std::size_t>(t)] = e.what();
                }
            }
        });
    for (auto& x : th) x.join();
    std::set<long long> reportados;
    for (int t = 0; t < 8; ++t) {
        EXPECT_EQ(erros[static_cast<std::size_t>(t)], "") << "terminal " << t;
        reportados.insert(confirmados[static_cast<std::size_t>(t)].begin(),
                          confirmados[static_cast<std::size_t>(t)].end());
    }
    for (int no = 1; no <= g_.nos(); ++no) {
        SCOPED_TRACE("node " + std::to_string(no));
        auto c = leitor(no);
        std::set<long long> gravados;
        QSqlQuery q = c->Consultar(QStringLiteral("SELECT n FROM marca_conflito"));
        while (q.next()) gravados.insert(q.value(0).toLongLong());
        // Compared both ways, unlike in confereNos(): an unreported row fails as much as a missing
        // one.
        EXPECT_EQ(gravados, reportados);
        // One step of the counter per reported commit: 8 terminals with 120 each should leave it
        // at base + 960.
        EXPECT_EQ(c->Escalar(QStringLiteral("SELECT id_nfce FROM nfceconfigura")).toLongLong(),
                  numeroBase_ + static_cast<long long>(reportados.size()));
    }
}

// Failures are expected here and only printed. What must hold is that the surviving nodes go on
// selling and that node 3, once back, agrees with them.
TEST_F(GaleraTest, NodeKilledWhileRecordingRejoinsWithEverySaleWholeOrAbsent) {
    const int porTerminal = 25;
    std::vector<Terminal> ts(6);
    // Terminals 2 and 5 start on node 3, and terminals 1 and 4 have it as their fallback.
    for (std::size_t i = 0; i < ts.size(); ++i)
        ts[i].nos = {static_cast<int>(i % 3) + 1, static_cast<int>((i + 1) % 3) + 1};
    std::atomic<int> feitas{0};
    std::vector<std::thread> th;
    for (auto& t : ts) th.emplace_back([&, pt = &t] { caixa(g_, db_->nome(), porTerminal, *pt, nullptr, feitas); });
    // Node 3 dies by SIGKILL while its terminals are recording.
    for (int i = 0; i < 2000 && feitas.load() < 40; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // The wait above ends at 40 finished rounds out of 150, or after about 10 seconds, so that the
    // kill falls in the middle of the work.
    g_.matar(3);
    // The terminals finish before the restart, so node 3 has to catch up on the sales made without
    // it.
    for (auto& t : th) t.join();
    ASSERT_TRUE(g_.reiniciar(3)) << "node 3 did not rejoin";
    int falhas = 0;
    for (const auto& t : ts) falhas += t.falhas;
    std::cout << "[ cluster  ] " << feitas.load() << " sales reported, " << falhas << " failed with node 3 down\n";
    // Of 150 rounds at most 49 may be lost to the kill; more would mean that the terminals did not
    // move on to other nodes.
    EXPECT_GT(feitas.load(), 100);
    confereNos(ts);
}

}  // namespace
}  // namespace zorv::test

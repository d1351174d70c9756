// Eight terminals, each its own connection, recording sales and reserving their NFC-e numbers at
// once: on the one server of ZORV_DB_* and on the three Galera nodes of ZORV_GALERA_DIR (the
// terminals spread over the nodes). Reports sales per second and the 99th-percentile time of one
// sale (recording plus number).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "app/globais.h"
#include "platform/db/conexao.h"
#include "platform/ui/dialogs.h"
#include "pos/emitenfce.h"
#include "tests/cluster/galera.h"
#include "tests/support/testdb.h"
#include "tests/support/testsupport.h"

namespace {

using zorv::test::Galera;
using relogio = std::chrono::steady_clock;

constexpr int kTerminais = 8;
constexpr int kVendasPorTerminal = 40;

struct Rodada {
    std::vector<double> tempos;  // ms per sale
    double segundos = 0;
    int falhas = 0;
};

// One batch: every terminal records and numbers its sales; the wall time of the whole batch.
void rodada(const std::vector<std::string>& conexoes, Rodada& r) {
    std::mutex m;
    std::vector<std::thread> th;
    const auto inicio = relogio::now();
    for (int t = 0; t < kTerminais; ++t)
        th.emplace_back([&, t] {
            std::vector<double> meus;
            int falhas = 0;
            zorv::platform::Conexao c;
            try {
                c.Open(conexoes[static_cast<std::size_t>(t) % conexoes.size()]);
                zorv::test::PreparaCupom(c);
            } catch (const std::exception&) {
                std::lock_guard<std::mutex> l(m);
                r.falhas += kVendasPorTerminal;
                return;
            }
            const auto dados = zorv::test::DadosVendaDoCupom();
            for (int k = 0; k < kVendasPorTerminal; ++k) {
                const auto t0 = relogio::now();
                try {
                    const auto v = zorv::pos::GravaVenda(c, dados);
                    zorv::pos::ProximoNumeroNFCe(c, v.idVenda);
                    meus.push_back(std::chrono::duration<double, std::milli>(relogio::now() - t0).count());
                } catch (const std::exception&) {
                    ++falhas;
                }
            }
            std::lock_guard<std::mutex> l(m);
            r.tempos.insert(r.tempos.end(), meus.begin(), meus.end());
            r.falhas += falhas;
        });
    for (auto& x : th) x.join();
    r.segundos = std::chrono::duration<double>(relogio::now() - inicio).count();
}

void mede(benchmark::State& state, const std::vector<std::string>& conexoes) {
    zorv::platform::ui::teste::Ativar(true);
    zorv::app::IdEmpresa = "1";
    zorv::app::IdAlmoxarifado = "1";
    zorv::app::IdUsuario = "1";
    std::vector<double> tempos;
    double segundos = 0;
    int falhas = 0;
    for (auto _ : state) {
        Rodada r;
        rodada(conexoes, r);
        state.SetIterationTime(r.segundos);
        tempos.insert(tempos.end(), r.tempos.begin(), r.tempos.end());
        segundos += r.segundos;
        falhas += r.falhas;
    }
    zorv::platform::ui::teste::Ativar(false);
    std::sort(tempos.begin(), tempos.end());
    const double p99 = tempos.empty() ? 0 : tempos[std::min(tempos.size() - 1, tempos.size() * 99 / 100)];
    state.counters["vendas_por_s"] = static_cast<double>(tempos.size()) / segundos;
    state.counters["p99_ms"] = p99;
    state.counters["falhas"] = falhas;
}

// Arg 1: the single server; arg 3: the three nodes.
void BM_OitoTerminaisVendendo(benchmark::State& state) {
    const long long reexecucoesAntes = zorv::platform::ReexecucoesDeTransacao();
    std::vector<std::string> conexoes;
    std::vector<std::unique_ptr<zorv::test::ScopedEnv>> env;
    Galera g;
    if (state.range(0) > 1) {
        if (g.nos() < state.range(0)) {
            state.SkipWithError("no Galera cluster (ZORV_GALERA_DIR from scripts/db-start --galera 3 DIR)");
            return;
        }
        // The database is made through node 1, as the program's own schema and demo shop.
        for (const char* k : {"ZORV_DB_HOST", "ZORV_DB_PORT", "ZORV_DB_USER", "ZORV_DB_PASSWORD"})
            env.push_back(std::make_unique<zorv::test::ScopedEnv>(k, g.valor(1, k)));
    }
    if (!zorv::test::TestDatabase::Disponivel()) {
        state.SkipWithError("no database server (ZORV_DB_HOST)");
        return;
    }
    zorv::test::TestDatabase db(true);
    if (state.range(0) > 1)
        for (int no = 1; no <= state.range(0); ++no) conexoes.push_back(g.stringConexao(no, db.nome()));
    else
        conexoes.push_back(db.StringConexao());
    mede(state, conexoes);
    state.counters["reexecucoes"] = static_cast<double>(zorv::platform::ReexecucoesDeTransacao() - reexecucoesAntes);
}
BENCHMARK(BM_OitoTerminaisVendendo)
    ->ArgName("nos")
    ->Arg(1)
    ->Arg(3)
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

// The chart-of-accounts browser opened on a chart of 10,000 nodes: its connection, the temporary
// table, the list of every level and the first showing.
#include <benchmark/benchmark.h>

#include <QApplication>

#include "accounts/frmplanocontaselecao.h"
#include "app/globais.h"
#include "bench/aplicacao.h"
#include "bench/banco.h"

namespace {

void BM_PlanoContasAbre(benchmark::State& state) {
    zorv::bench::AplicacaoGrafica();
    const int nos = static_cast<int>(state.range(0));
    auto* c = zorv::bench::BancoDePlanoContas(nos);
    if (!c) {
        state.SkipWithError("no database server (ZORV_DB_HOST)");
        return;
    }
    zorv::app::ConexaoMySQLPtr = c;
    zorv::app::IdEmpresa = "1";
    zorv::app::IdAlmoxarifado = "1";
    for (auto _ : state) {
        zorv::accounts::TfrmPlanoContaSelecao f;
        f.show();
        QApplication::processEvents();
        if (f.Linhas().size() != static_cast<std::size_t>(nos)) {
            state.SkipWithError("the list does not hold every node");
            break;
        }
    }
    zorv::app::ConexaoMySQLPtr = nullptr;
}
BENCHMARK(BM_PlanoContasAbre)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

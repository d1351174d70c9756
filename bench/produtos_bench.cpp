// The product list on 100,000 products: opening it (the temporary table built on its own
// connection and every product read into the grid) and a name search.
#include <benchmark/benchmark.h>

#include <QLineEdit>

#include "app/globais.h"
#include "bench/aplicacao.h"
#include "bench/banco.h"
#include "registries/frmprodutoselecao.h"

namespace {

bool prepara(benchmark::State& state) {
    zorv::bench::AplicacaoGrafica();
    auto* c = zorv::bench::BancoDeCadastroProdutos(static_cast<int>(state.range(0)));
    if (!c) {
        state.SkipWithError("no database server (ZORV_DB_HOST)");
        return false;
    }
    zorv::app::ConexaoMySQLPtr = c;
    return true;
}

void BM_ListaProdutosAbre(benchmark::State& state) {
    if (!prepara(state)) return;
    for (auto _ : state) {
        zorv::registries::TfrmProdutoSelecao f;
        f.show();
        benchmark::DoNotOptimize(f.Linhas());
    }
    zorv::app::ConexaoMySQLPtr = nullptr;
}
BENCHMARK(BM_ListaProdutosAbre)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_ListaProdutosBusca(benchmark::State& state) {
    if (!prepara(state)) return;
    zorv::registries::TfrmProdutoSelecao f;
    f.show();
    int i = 0;
    for (auto _ : state) {
        f.edtProduto->setText(QStringLiteral("PRODUTO 00%1").arg(100 + (i++ * 37) % 900));
        benchmark::DoNotOptimize(f.Linhas());
    }
    zorv::app::ConexaoMySQLPtr = nullptr;
}
BENCHMARK(BM_ListaProdutosBusca)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

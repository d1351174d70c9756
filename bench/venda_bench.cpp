// Ringing up one item by code (product select + insert into CupomTMP) beside the bare select by
// primary key, on one connection; the argument is the product count.
#include <benchmark/benchmark.h>

#include <QSqlQuery>
#include <string>

#include "bench/banco.h"
#include "platform/db/conexao.h"
#include "pos/vendacupom.h"

namespace {

void BM_RegistraItemPorCodigo(benchmark::State& state) {
    const int produtos = static_cast<int>(state.range(0));
    auto* c = zorv::bench::BancoDeProdutos(produtos);
    if (!c) {
        state.SkipWithError("no database server (ZORV_DB_HOST)");
        return;
    }
    zorv::pos::CriaCupomTMP(*c);
    int i = 0;
    for (auto _ : state) {
        const std::string codigo = std::to_string(1 + static_cast<long long>(i++) * 7919 % produtos);
        auto p = zorv::pos::BuscaProdutoCodigo(*c, codigo);
        zorv::pos::InsereItem(*c, p->codigo, zorv::platform::Currency(1), p->preco, zorv::platform::Currency());
    }
}
BENCHMARK(BM_RegistraItemPorCodigo)->Arg(1000)->Arg(100000)->Arg(1000000);

void BM_SelectPorChave(benchmark::State& state) {
    const int produtos = static_cast<int>(state.range(0));
    auto* c = zorv::bench::BancoDeProdutos(produtos);
    if (!c) {
        state.SkipWithError("no database server (ZORV_DB_HOST)");
        return;
    }
    int i = 0;
    for (auto _ : state) {
        QSqlQuery q = c->Consultar(QStringLiteral("SELECT * FROM produto WHERE id_produto = ?"),
                                   {QString::number(1 + static_cast<long long>(i++) * 7919 % produtos)});
        benchmark::DoNotOptimize(q.next());
    }
}
BENCHMARK(BM_SelectPorChave)->Arg(1000)->Arg(100000)->Arg(1000000);

}  // namespace

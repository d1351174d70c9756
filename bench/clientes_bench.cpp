// The client list on 100,000 clients: opening it (every active client listed) and a name search.
#include <benchmark/benchmark.h>

#include <QLineEdit>

#include "app/globais.h"
#include "bench/aplicacao.h"
#include "bench/banco.h"
#include "registries/frmclienteselecao.h"

namespace {

// Times the client selection window on a shared database connection. The window is given no
// connection as an argument, so prepara must first create the Qt application and set the program's
// global connection, company and store. Both benchmarks clear the global connection when they
// finish; the connection itself stays open for reuse until FechaBancos.
zorv::platform::Conexao* prepara(benchmark::State& state) {
    zorv::bench::AplicacaoGrafica();
    auto* c = zorv::bench::BancoDeClientes(static_cast<int>(state.range(0)));
    if (!c) {
        state.SkipWithError("no database server (ZORV_DB_HOST)");
        return nullptr;
    }
    zorv::app::ConexaoMySQLPtr = c;
    zorv::app::IdEmpresa = "1";
    zorv::app::IdAlmoxarifado = "1";
    return c;
}

void BM_ListaClientesAbre(benchmark::State& state) {
    if (!prepara(state)) return;
    for (auto _ : state) {
        zorv::registries::TfrmClienteSelecao f;
        benchmark::DoNotOptimize(f.qryClienteSel->rowCount());
    }
    zorv::app::ConexaoMySQLPtr = nullptr;
}
BENCHMARK(BM_ListaClientesAbre)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_ListaClientesBusca(benchmark::State& state) {
    if (!prepara(state)) return;
    zorv::registries::TfrmClienteSelecao f;
    int i = 0;
    for (auto _ : state) {
        // 37 and 900 share no factor, so the text runs through all 900 numbers from 100 to 999
        // before repeating: CLIENTE 00100, 00137, 00174.
        f.edtBusca->setText(QStringLiteral("CLIENTE 00%1").arg(100 + (i++ * 37) % 900));
        benchmark::DoNotOptimize(f.qryClienteSel->rowCount());
    }
    zorv::app::ConexaoMySQLPtr = nullptr;
}
BENCHMARK(BM_ListaClientesBusca)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

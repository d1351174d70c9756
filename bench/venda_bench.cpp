// Ringing up one item by code (product select + insert into CupomTMP) beside the bare select by
// primary key, on one connection with 100,000 products. Needs ZORV_DB_HOST/PORT/USER/PASSWORD.
#include <benchmark/benchmark.h>

#include <QSqlQuery>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/db/conexao.h"
#include "pos/vendacupom.h"

namespace {

std::string env(const char* nome, const char* padrao = "") {
    const char* v = std::getenv(nome);
    return v ? v : padrao;
}

// One connection to a scratch database holding 100,000 products, made on first use.
zorv::platform::Conexao* conexao() {
    static std::unique_ptr<zorv::platform::Conexao> c;
    static bool tentou = false;
    if (tentou) return c.get();
    tentou = true;
    if (env("ZORV_DB_HOST").empty()) return nullptr;
    const std::string base = "DSN=myodbc3-test;SERVER=" + env("ZORV_DB_HOST") + ";PORT=" + env("ZORV_DB_PORT", "3306") +
                             ";UID=" + env("ZORV_DB_USER") + ";PASSWORD=" + env("ZORV_DB_PASSWORD") + ";";
    auto nova = std::make_unique<zorv::platform::Conexao>();
    nova->Open(base + "DATABASE=mysql;");
    nova->Executar(QStringLiteral("DROP DATABASE IF EXISTS zorv_bench_venda"));
    nova->Executar(QStringLiteral("CREATE DATABASE zorv_bench_venda"));
    nova->Open(base + "DATABASE=zorv_bench_venda;");
    nova->Executar(QStringLiteral(
        "CREATE TABLE produto (id_produto VARCHAR(15) NOT NULL PRIMARY KEY, ds_produto VARCHAR(120) NOT NULL, "
        "vlr_valor DECIMAL(14,4) NOT NULL DEFAULT 0, sn_manipulavalor CHAR(1) NOT NULL DEFAULT 'N', "
        "id_unidade VARCHAR(6), KEY ind_ds_produto (ds_produto)) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4"));
    nova->Executar(QStringLiteral("SET SESSION max_recursive_iterations = 200000"));
    nova->Executar(
        QStringLiteral("INSERT INTO produto (id_produto, ds_produto, vlr_valor, id_unidade) "
                       "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100000) "
                       "SELECT CAST(i AS CHAR), CONCAT('PRODUTO ', LPAD(i, 6, '0')), 1 + (i % 997) / 10, 'UN' FROM n"));
    c = std::move(nova);
    return c.get();
}

void BM_RegistraItemPorCodigo(benchmark::State& state) {
    auto* c = conexao();
    if (!c) {
        state.SkipWithError("no database server (ZORV_DB_HOST)");
        return;
    }
    zorv::pos::CriaCupomTMP(*c);
    int i = 0;
    for (auto _ : state) {
        const std::string codigo = std::to_string(1 + (i++ * 7919) % 100000);
        auto p = zorv::pos::BuscaProdutoCodigo(*c, codigo);
        zorv::pos::InsereItem(*c, p->codigo, zorv::platform::Currency(1), p->preco, zorv::platform::Currency());
    }
}
BENCHMARK(BM_RegistraItemPorCodigo);

void BM_SelectPorChave(benchmark::State& state) {
    auto* c = conexao();
    if (!c) {
        state.SkipWithError("no database server (ZORV_DB_HOST)");
        return;
    }
    int i = 0;
    for (auto _ : state) {
        QSqlQuery q = c->Consultar(QStringLiteral("SELECT * FROM produto WHERE id_produto = ?"),
                                   {QString::number(1 + (i++ * 7919) % 100000)});
        benchmark::DoNotOptimize(q.next());
    }
}
BENCHMARK(BM_SelectPorChave);

}  // namespace

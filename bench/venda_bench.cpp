// Ringing up one item by code (product select + insert into CupomTMP) beside the bare select by
// primary key, on one connection; the argument is the product count.
#include <benchmark/benchmark.h>
#include <mysql.h>

#include <QSqlQuery>
#include <cstdlib>
#include <cstring>
#include <string>

#include "bench/banco.h"
#include "platform/db/conexao.h"
#include "pos/vendacupom.h"

namespace {

// Compares the cost of ringing up an item with that of a bare product lookup, made once through
// the program's connection class and once through the C client library. All three step through the
// same sequence of product codes, so their times can be set side by side. The ring-up needs
// CupomTMP created before its loop, and its loop removes nothing, so the table gains a row per
// iteration.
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
        // 7919 shares no factor with the product counts used, so every code from 1 to the count
        // comes up before one repeats: with 1000 products, 1, 920, 839. The cast matters because
        // the product would overflow an int after about 271,000 iterations.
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
        // Fetching the row makes its arrival part of the measured time.
        benchmark::DoNotOptimize(q.next());
    }
}
BENCHMARK(BM_SelectPorChave)->Arg(1000)->Arg(100000)->Arg(1000000);

// The default applies only when the variable is unset; one set to empty text gives empty text.
std::string env(const char* nome, const char* padrao = "") {
    const char* v = std::getenv(nome);
    return v ? v : padrao;
}

// The same primary-key SELECT prepared once through the MariaDB client library: the floor.
void BM_SelectPorChaveClienteC(benchmark::State& state) {
    const int produtos = static_cast<int>(state.range(0));
    // Called to make sure the database exists; the connection it returns is not used, as this
    // benchmark opens its own.
    if (!zorv::bench::BancoDeProdutos(produtos)) {
        state.SkipWithError("no database server (ZORV_DB_HOST)");
        return;
    }
    MYSQL* m = mysql_init(nullptr);
    // Has to match the name BancoDeProdutos gives its database, such as zorv_bench_1000.
    const std::string banco = "zorv_bench_" + std::to_string(produtos);
    if (!mysql_real_connect(m, env("ZORV_DB_HOST").c_str(), env("ZORV_DB_USER").c_str(),
                            env("ZORV_DB_PASSWORD").c_str(), banco.c_str(),
                            static_cast<unsigned>(std::atoi(env("ZORV_DB_PORT", "3306").c_str())), nullptr, 0)) {
        // The message belongs to the handle, so it is read before the handle is closed.
        state.SkipWithError(mysql_error(m));
        mysql_close(m);
        return;
    }
    MYSQL_STMT* st = mysql_stmt_init(m);
    const char* sql = "SELECT * FROM produto WHERE id_produto = ?";
    mysql_stmt_prepare(st, sql, std::strlen(sql));
    char codigo[16];
    unsigned long tamanho = 0;
    MYSQL_BIND parametro{};
    parametro.buffer_type = MYSQL_TYPE_STRING;
    parametro.buffer = codigo;
    // The binding keeps the addresses of codigo and tamanho, so the loop only rewrites their
    // contents and never binds again. The length is passed separately, so the text needs no
    // terminator; the longest code, 1000000, takes 7 of the 16 bytes.
    parametro.length = &tamanho;
    mysql_stmt_bind_param(st, &parametro);
    // One buffer for each column that SELECT * returns, so a change to the columns of produto has
    // to be followed here.
    char colunas[5][128];
    unsigned long tamanhos[5];
    MYSQL_BIND saida[5]{};
    for (int i = 0; i < 5; ++i) {
        saida[i].buffer_type = MYSQL_TYPE_STRING;
        saida[i].buffer = colunas[i];
        saida[i].buffer_length = sizeof colunas[i];
        saida[i].length = &tamanhos[i];
    }
    mysql_stmt_bind_result(st, saida);
    int i = 0;
    for (auto _ : state) {
        const std::string c = std::to_string(1 + static_cast<long long>(i++) * 7919 % produtos);
        std::memcpy(codigo, c.data(), c.size());
        tamanho = c.size();
        mysql_stmt_execute(st);
        mysql_stmt_store_result(st);
        benchmark::DoNotOptimize(mysql_stmt_fetch(st));
        // Releases the stored row before the next execution.
        mysql_stmt_free_result(st);
    }
    mysql_stmt_close(st);
    mysql_close(m);
}
BENCHMARK(BM_SelectPorChaveClienteC)->Arg(1000)->Arg(100000)->Arg(1000000);

}  // namespace

#pragma once
// The benchmarks' database: one connection per product count to a scratch database holding that
// many products, made on first use. Needs ZORV_DB_HOST/PORT/USER/PASSWORD.
#include "platform/db/conexao.h"

namespace zorv::bench {

// The connection to the database with `produtos` products, or nullptr without a server.
platform::Conexao* BancoDeProdutos(int produtos);
// The connection to a database with the program's schema, the demo shop and `clientes` more clients
// of its company and store, or nullptr without a server.
platform::Conexao* BancoDeClientes(int clientes);
// The connection to a database with the program's schema, the demo shop and `produtos` more products,
// each with a group, sub-group and brand of the demo, or nullptr without a server.
platform::Conexao* BancoDeCadastroProdutos(int produtos);
// The connection to a database with the program's schema and the demo shop whose chart of
// accounts (three levels, digits 1, 2 and 3) holds `nos` nodes: 4 groups, 96 sub-groups and the
// rest accounts (`nos` above 100), or nullptr without a server.
platform::Conexao* BancoDePlanoContas(int nos);
// The connection to a scratch database without tables, or nullptr without a server.
platform::Conexao* BancoVazio();
// Closes every connection (before Qt SQL's own statics go).
void FechaBancos();

}  // namespace zorv::bench

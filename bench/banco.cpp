/*
 * Supplies the benchmarks with databases filled to a requested size. Each function looks in its
 * map first and builds only on a miss, with the server generating the rows through a recursive
 * query; nullptr means no database is available. The maps own the connections, so the returned
 * pointers hold until FechaBancos, which has to run before the Qt application ends.
 */
#include "bench/banco.h"

#include <cstdlib>
#include <map>
#include <memory>
#include <string>

#include "tests/support/testdb.h"

namespace zorv::bench {

namespace {

// getenv gives null for an unset variable, from which no std::string may be built. A variable set
// to an empty text stays empty and does not take the default.
std::string env(const char* nome, const char* padrao = "") {
    const char* v = std::getenv(nome);
    return v ? v : padrao;
}

// Keyed by the number of products, with 0 taken by BancoVazio; BancoDeProdutos therefore needs a
// positive count.
std::map<int, std::unique_ptr<platform::Conexao>>& conexoes() {
    static std::map<int, std::unique_ptr<platform::Conexao>> c;
    return c;
}

// Ends in ";" so that the caller can append the DATABASE part.
std::string base() {
    return "DSN=myodbc3-test;SERVER=" + env("ZORV_DB_HOST") + ";PORT=" + env("ZORV_DB_PORT", "3306") +
           ";UID=" + env("ZORV_DB_USER") + ";PASSWORD=" + env("ZORV_DB_PASSWORD") + ";";
}

// Connects to the server's mysql database first, because the wanted one may not exist yet.
// Dropping and creating it discards whatever an earlier run left, and the second Open moves the
// connection into the new database.
std::unique_ptr<platform::Conexao> criaBanco(const std::string& nome) {
    auto c = std::make_unique<platform::Conexao>();
    c->Open(base() + "DATABASE=mysql;");
    c->Executar(QString::fromStdString("DROP DATABASE IF EXISTS " + nome));
    c->Executar(QString::fromStdString("CREATE DATABASE " + nome));
    c->Open(base() + "DATABASE=" + nome + ";");
    return c;
}

// A map for each kind of content: the same count may be asked for clients, products and accounts,
// and these must not share an entry.
std::map<int, std::unique_ptr<test::TestDatabase>>& bancosDeClientes() {
    static std::map<int, std::unique_ptr<test::TestDatabase>> b;
    return b;
}

std::map<int, std::unique_ptr<test::TestDatabase>>& bancosDeCadastroProdutos() {
    static std::map<int, std::unique_ptr<test::TestDatabase>> b;
    return b;
}

std::map<int, std::unique_ptr<test::TestDatabase>>& bancosDePlano() {
    static std::map<int, std::unique_ptr<test::TestDatabase>> b;
    return b;
}

}  // namespace

platform::Conexao* BancoDeClientes(int clientes) {
    auto& mapa = bancosDeClientes();
    if (auto it = mapa.find(clientes); it != mapa.end()) return &it->second->conexao();
    if (!test::TestDatabase::Disponivel()) return nullptr;
    auto db = std::make_unique<test::TestDatabase>(true);
    // MariaDB caps recursive queries by this session variable, so it has to be raised on the same
    // connection that runs the insert.
    db->conexao().Executar(QStringLiteral("SET SESSION max_recursive_iterations = ") + QString::number(clientes));
    // For 1000 clients, i runs from 1 to 1000 and gives ids 101 to 1100, named CLIENTE 0000001 to
    // CLIENTE 0001000. The zero padding makes the order by name match the order by id.
    db->conexao().Executar(
        QStringLiteral("INSERT INTO cli_for (id_clifor, id_empresa, id_almoxarifado, id_tipo, tp_pessoa, nm_cliente, "
                       "ds_cidade) WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ") +
        QString::number(clientes) +
        QStringLiteral(") SELECT i + 100, 1, 1, 1, 'F', CONCAT('CLIENTE ', LPAD(i, 7, '0')), 'SAO PAULO' FROM n"));
    // Stored only once filled, so an exception on the way leaves no half-built entry for the next
    // call to find.
    return &(mapa[clientes] = std::move(db))->conexao();
}

platform::Conexao* BancoDeCadastroProdutos(int produtos) {
    auto& mapa = bancosDeCadastroProdutos();
    if (auto it = mapa.find(produtos); it != mapa.end()) return &it->second->conexao();
    if (!test::TestDatabase::Disponivel()) return nullptr;
    auto db = std::make_unique<test::TestDatabase>(true);
    db->conexao().Executar(QStringLiteral("SET SESSION max_recursive_iterations = ") + QString::number(produtos));
    // Prices cycle from 1.0 (i = 997) to 100.6 (i = 996). Groups run from 1 to 3 and brands from 1
    // to 6, spreading the products evenly over them.
    db->conexao().Executar(
        QStringLiteral("INSERT INTO produto (id_produto, ds_produto, vlr_valor, id_unidade, id_grupo, id_gruposub, "
                       "id_marca) WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ") +
        QString::number(produtos) +
        QStringLiteral(") SELECT CAST(i + 100 AS CHAR), CONCAT('PRODUTO ', LPAD(i, 7, '0')), 1 + (i % 997) / 10, "
                       "'UN', 1 + i % 3, 1, 1 + i % 6 FROM n"));
    return &(mapa[produtos] = std::move(db))->conexao();
}

platform::Conexao* BancoDePlanoContas(int nos) {
    auto& mapa = bancosDePlano();
    if (auto it = mapa.find(nos); it != mapa.end()) return &it->second->conexao();
    if (!test::TestDatabase::Disponivel()) return nullptr;
    auto db = std::make_unique<test::TestDatabase>(true);
    auto& c = db->conexao();
    // nos counts the whole tree: 4 groups, 96 subgroups and the rest accounts, so 5000 nodes mean
    // 4900 accounts. The recursion limit set from this number also covers the 96-row query below,
    // so nos should be at least 196.
    const QString contas = QString::number(nos - 100);
    c.Executar(QStringLiteral("SET SESSION max_recursive_iterations = ") + contas);
    // Emptying the three levels first makes the total exact, whatever the tables held.
    c.Executar(QStringLiteral("DELETE FROM plano1"));
    c.Executar(QStringLiteral("DELETE FROM plano2"));
    c.Executar(QStringLiteral("DELETE FROM plano3"));
    c.Executar(
        QStringLiteral("INSERT INTO plano1 (id_empresa, id_almoxarifado, id_plano1, ds_plano1, id_contacx) "
                       "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 4) "
                       "SELECT 1, 1, i, CONCAT('GRUPO ', i), i FROM n"));
    // Each group receives 24 subgroups: i = 24 is subgroup 24 of group 1, and i = 25 is subgroup 1
    // of group 2. The id_contacx values 101 to 196 stay clear of the groups' 1 to 4 and of the
    // accounts, which start at 1001.
    c.Executar(
        QStringLiteral("INSERT INTO plano2 (id_empresa, id_almoxarifado, id_plano1, id_plano2, ds_plano2, id_contacx) "
                       "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 96) "
                       "SELECT 1, 1, 1 + (i - 1) DIV 24, 1 + (i - 1) MOD 24, CONCAT('SUB-GRUPO ', i), 100 + i FROM n"));
    // Accounts are dealt round the 96 subgroups in turn: i = 96 goes to group 4, subgroup 24 as
    // its account 1, and i = 97 returns to group 1, subgroup 1 as account 2.
    c.Executar(QStringLiteral("INSERT INTO plano3 (id_empresa, id_almoxarifado, id_plano1, id_plano2, id_plano3, "
                              "ds_plano3, id_contacx) "
                              "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ") +
               contas +
               QStringLiteral(") SELECT 1, 1, 1 + ((i - 1) MOD 96) DIV 24, 1 + ((i - 1) MOD 96) MOD 24, "
                              "1 + (i - 1) DIV 96, CONCAT('CONTA ', LPAD(i, 5, '0')), 1000 + i FROM n"));
    return &(mapa[nos] = std::move(db))->conexao();
}

// Uses a database of its own with just this table, and here the ids start at 1. The count is part
// of the database name, so several sizes can exist side by side.
platform::Conexao* BancoDeProdutos(int produtos) {
    auto& mapa = conexoes();
    if (auto it = mapa.find(produtos); it != mapa.end()) return it->second.get();
    if (env("ZORV_DB_HOST").empty()) return nullptr;
    auto c = criaBanco("zorv_bench_" + std::to_string(produtos));
    c->Executar(QStringLiteral(
        "CREATE TABLE produto (id_produto VARCHAR(15) NOT NULL PRIMARY KEY, ds_produto VARCHAR(120) NOT NULL, "
        "vlr_valor DECIMAL(14,4) NOT NULL DEFAULT 0, sn_manipulavalor CHAR(1) NOT NULL DEFAULT 'N', "
        "id_unidade VARCHAR(6), KEY ind_ds_produto (ds_produto)) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4"));
    const QString n = QString::number(produtos);
    c->Executar(QStringLiteral("SET SESSION max_recursive_iterations = ") + n);
    c->Executar(QStringLiteral("INSERT INTO produto (id_produto, ds_produto, vlr_valor, id_unidade) "
                               "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ") +
                n +
                QStringLiteral(") SELECT CAST(i AS CHAR), CONCAT('PRODUTO ', LPAD(i, 7, '0')), 1 + (i % 997) / 10, "
                               "'UN' FROM n"));
    return (mapa[produtos] = std::move(c)).get();
}

platform::Conexao* BancoVazio() {
    auto& mapa = conexoes();
    if (auto it = mapa.find(0); it != mapa.end()) return it->second.get();
    if (env("ZORV_DB_HOST").empty()) return nullptr;
    return (mapa[0] = criaBanco("zorv_bench_vazio")).get();
}

// Destroys the connections and test databases, which invalidates each pointer handed out before. A
// later request would find the maps empty and build again.
void FechaBancos() {
    conexoes().clear();
    bancosDeClientes().clear();
    bancosDeCadastroProdutos().clear();
    bancosDePlano().clear();
}

}  // namespace zorv::bench

#pragma once
#include <memory>
#include <string>

#include "platform/db/conexao.h"

namespace zorv::test {

// A fresh database on the private test server (started by scripts/test, which exports
// ZORV_DB_HOST, ZORV_DB_PORT, ZORV_DB_USER, ZORV_DB_PASSWORD), loaded with db/schema.sql and,
// when asked, db/demo.sql; dropped when the object goes. Skip the test when !Disponivel().
class TestDatabase {
public:
    explicit TestDatabase(bool demo = false);
    ~TestDatabase();
    TestDatabase(const TestDatabase&) = delete;
    TestDatabase& operator=(const TestDatabase&) = delete;

    // Whether the test server is configured in the environment.
    static bool Disponivel();
    const std::string& nome() const { return name_; }
    // The ODBC-form connection string of the program, for this database.
    std::string StringConexao() const;
    // A connection open on this database, made on first use.
    platform::Conexao& conexao();
    // Runs SQL text (several statements) with the command-line client; throws on failure.
    void ExecutarScript(const std::string& sql) const;

private:
    std::string name_;
    std::unique_ptr<platform::Conexao> conn_;
};

// The server's parameters from the environment.
std::string TestDbHost();
int TestDbPort();
std::string TestDbUser();
std::string TestDbPassword();

}  // namespace zorv::test

// Skips the current test when no test server is configured.
#define ZORV_REQUIRE_DB()                                                                         \
    do {                                                                                          \
        if (!::zorv::test::TestDatabase::Disponivel()) GTEST_SKIP() << "no test database server"; \
    } while (0)

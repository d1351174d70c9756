/*
 * Gives each test its own MariaDB schema and drives the server through the mariadb command-line
 * client. Connection settings come from the environment, with defaults, and are put into both the
 * client's shell command and the program's connection string. Construction creates and loads the
 * database, conexao() connects on first use, and destruction drops it.
 */
#include "tests/support/testdb.h"

#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "tests/support/testsupport.h"

namespace zorv::test {

namespace {
std::string env(const char* name, const char* def = "") {
    const char* v = std::getenv(name);
    return v ? v : def;
}

std::string clientCommand(const std::string& db) {
    // The password goes through the environment, never the command line.
    std::string cmd = "MYSQL_PWD='" + TestDbPassword() + "' mariadb --no-defaults -h " + TestDbHost() + " -P " +
                      std::to_string(TestDbPort()) + " -u " + TestDbUser();
    if (!db.empty()) cmd += " " + db;
    return cmd;
}
}  // namespace

std::string TestDbHost() { return env("ZORV_DB_HOST", "127.0.0.1"); }
int TestDbPort() { return std::atoi(env("ZORV_DB_PORT", "3306").c_str()); }
std::string TestDbUser() { return env("ZORV_DB_USER", "root"); }
std::string TestDbPassword() { return env("ZORV_DB_PASSWORD"); }

bool TestDatabase::Disponivel() { return std::getenv("ZORV_DB_PORT") != nullptr; }

TestDatabase::TestDatabase(bool demo) {
    // The process id separates test binaries running at once, and the counter separates objects
    // within one: process 4120 gets zt_4120_0, then zt_4120_1.
    static std::atomic<int> counter{0};
    name_ = "zt_" + std::to_string(getpid()) + "_" + std::to_string(counter++);
    ExecutarScript("DROP DATABASE IF EXISTS " + name_ + "; CREATE DATABASE " + name_ +
                   " CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci;");
    std::string load = clientCommand(name_) + " < '" + (SourceDir() / "db" / "schema.sql").string() + "'";
    std::string out;
    // Merging stderr into stdout puts the client's error text in the exception, since RunCommand
    // captures only stdout.
    if (RunCommand(load + " 2>&1", &out) != 0) throw std::runtime_error("schema.sql: " + out);
    if (demo) {
        load = clientCommand(name_) + " < '" + (SourceDir() / "db" / "demo.sql").string() + "'";
        if (RunCommand(load + " 2>&1", &out) != 0) throw std::runtime_error("demo.sql: " + out);
    }
}

TestDatabase::~TestDatabase() {
    // As a member, conn_ would otherwise outlive this body and so still exist during the drop.
    conn_.reset();
    // An exception leaving a destructor would end the test process, so a failed drop is ignored.
    try {
        ExecutarScript("DROP DATABASE IF EXISTS " + name_ + ";");
    } catch (...) {
    }
}

std::string TestDatabase::StringConexao() const {
    return "DSN=myodbc3-test;DESC=MySQL ODBC 3.51 DSN;DATABASE=" + name_ + ";SERVER=" + TestDbHost() +
           ";UID=" + TestDbUser() + ";PASSWORD=" + TestDbPassword() + ";PORT=" + std::to_string(TestDbPort()) +
           ";OPTION=3;STMT=;";
}

platform::Conexao& TestDatabase::conexao() {
    if (!conn_) {
        conn_ = std::make_unique<platform::Conexao>();
        conn_->Open(StringConexao());
    }
    return *conn_;
}

void TestDatabase::ExecutarScript(const std::string& sql) const {
    TempDir tmp;
    WriteFile(tmp / "script.sql", sql);
    std::string out;
    std::string cmd = clientCommand("") + " < '" + (tmp / "script.sql").string() + "' 2>&1";
    // Scripts that create or drop a database run with none selected, because the constructor calls
    // this before name_ exists on the server. The match is case-sensitive and covers the whole
    // text.
    if (!name_.empty() && sql.find("CREATE DATABASE") == std::string::npos &&
        sql.find("DROP DATABASE") == std::string::npos)
        cmd = clientCommand(name_) + " < '" + (tmp / "script.sql").string() + "' 2>&1";
    if (RunCommand(cmd, &out) != 0) throw std::runtime_error("SQL script failed: " + out);
}

}  // namespace zorv::test

#pragma once
#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/currency.h"
#include "platform/exception.h"

class QSqlQuery;

namespace zorv::platform {

class Selecao;

// The fields of the ODBC-form connection string that reach the server.
struct ParametrosConexao {
    std::string server;
    std::string database;
    std::string user;
    std::string password;
    int port = 3306;
    std::string socket;  // optional SOCKET= field (a Unix socket path)
};

// Reads SERVER, PORT, DATABASE, UID, PASSWORD (and SOCKET) from "KEY=value;..." text;
// keys without regard to case, missing ones empty.
ParametrosConexao LerStringConexao(const std::string& odbc);

// A failure reported by the database driver; the message is the driver's text.
class EDatabaseError : public zorv::platform::Exception {
public:
    EDatabaseError(const std::string& msg, int nativeCode) : platform::Exception(msg), nativeCode_(nativeCode) {}
    // The server's error number (1213 deadlock / certification conflict, 1062 duplicate...), 0 when unknown.
    int nativeCode() const { return nativeCode_; }

private:
    int nativeCode_;
};

// One connection to the MariaDB/MySQL server (Qt SQL, QMYSQL driver), opened from the
// ODBC-form connection string. Neither copied nor moved (queries and the Qt connection name
// refer to it); closes itself when destroyed. Statements with bound values are prepared once per
// text and kept while the connection stays open; a kept statement is handed out again only when no
// result of it is still open (a nested use of one text gets a statement of its own).
class Conexao {
public:
    Conexao();
    ~Conexao();
    Conexao(const Conexao&) = delete;
    Conexao& operator=(const Conexao&) = delete;

    // Opens (closing first when open); throws EDatabaseError with the driver's message.
    void Open(const std::string& odbcConnectionString);
    void Close();
    bool Connected() const;
    const std::string& ConnectionString() const { return connectionString_; }
    // The Qt handle, for queries of Qt code.
    QSqlDatabase db() const;

    // Runs a statement with bound values ('?' placeholders); returns the rows affected.
    // Throws EDatabaseError.
    long long Executar(const QString& sql, const std::vector<QVariant>& params = {});
    // The AUTO_INCREMENT value of the last row Executar inserted (0 when its statement inserted none).
    long long ultimoId() const { return ultimoId_; }
    // Runs a query with bound values and returns the executed query positioned before the first row;
    // its statement goes back to the connection when the returned query (or its model) is gone.
    QSqlQuery Consultar(const QString& sql, const std::vector<QVariant>& params = {});
    // The first column of the first row, or an invalid QVariant when there is no row.
    QVariant Escalar(const QString& sql, const std::vector<QVariant>& params = {});

    // A transaction runs with autocommit off and a savepoint; CommitTrans reports a transaction the
    // server has silently aborted (a Galera conflict abort) as 1213 and rolls back what ran after it.
    void BeginTrans();
    void CommitTrans();
    void RollbackTrans();
    bool InTransaction() const { return inTransaction_; }
    // Undoes the open transaction's work so far and tells whether the server had already left it
    // (a Galera conflict abort).
    bool TransacaoPerdida();

    // One prepared statement of the connection (internal).
    struct Preparada;

private:
    QString name_;
    std::string connectionString_;
    bool inTransaction_ = false;
    long long ultimoId_ = 0;
    std::unordered_map<QString, std::vector<std::shared_ptr<Preparada>>> preparadas_;
    // Queries with values, kept on the client library; the texts it does not read go through Qt.
    std::unordered_map<QString, std::vector<std::shared_ptr<Selecao>>> selecoes_;
    std::unordered_set<QString> viaQt_;

    void voltaAutocommit();
    // A free statement of the text, prepared now when there is none; its values bound.
    std::shared_ptr<Preparada> preparada(const QString& sql, const std::vector<QVariant>& params);
    // A free kept query of the text, prepared now when there is none; null when Qt must run it.
    std::shared_ptr<Selecao> selecao(const QString& sql);
};

// Rolls back unless committed. Joins an open transaction (then commit/rollback are the owner's).
class Transacao {
public:
    explicit Transacao(Conexao& c);
    ~Transacao();
    Transacao(const Transacao&) = delete;
    Transacao& operator=(const Transacao&) = delete;
    void Commit();

private:
    Conexao& c_;
    bool owner_;
    bool done_ = false;
};

// Runs fn inside a transaction, running it again from its start (up to `attempts` times) when the
// server reports a deadlock or certification conflict (1213) or a lock wait time-out (1205).
// A transaction the server has silently left (a Galera conflict abort) counts as 1213. Between
// tries a random wait (up to 5, 10, 20 ... 500 ms) spreads the terminals apart; the twenty tries
// wait about three seconds in all at worst on average.
void ExecutarTransacao(Conexao& c, const std::function<void()>& fn, int attempts = 20);
// How many times ExecutarTransacao has run a transaction again in this process (for reports).
long long ReexecucoesDeTransacao();

// A DECIMAL column (the driver reads it as text) as a Currency; NULL, and a text that is not a
// number, give 0.
zorv::platform::Currency DecimalDe(const QVariant& v);

// Throws EDatabaseError from a failed query.
[[noreturn]] void LancarErro(const QSqlQuery& q);

}  // namespace zorv::platform

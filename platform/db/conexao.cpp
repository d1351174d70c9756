/*
 * Runs SQL on one MySQL connection through Qt and handles transactions that a Galera node may
 * abort. Statements with values are prepared and kept by SQL text until they fail or the
 * connection closes; Consultar tries a Selecao first and otherwise lends out a Preparada, while
 * statements without values go straight to a fresh query. Failures become EDatabaseError with the
 * server's code, and that code steers ExecutarTransacao, which wraps Transacao and repeats the
 * work after a conflict. Open must succeed before statements can run.
 */
#include "platform/db/conexao.h"

#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlResult>
#include <QUuid>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <random>
#include <thread>

#include "platform/db/selecao.h"
#include "platform/texto.h"

namespace zorv::platform {

namespace {
int nativeOf(const QSqlError& e) {
    // A code that is not a number becomes 0, which none of the retry tests match.
    bool ok = false;
    int n = e.nativeErrorCode().toInt(&ok);
    return ok ? n : 0;
}

std::string driverText(const QSqlError& e) {
    QString t = e.databaseText();
    if (t.isEmpty()) t = e.driverText();
    if (t.isEmpty()) t = e.text();
    return t.toStdString();
}
}  // namespace

// A prepared statement kept for reuse. While emUso is set a caller is still reading its rows, so
// preparada must not bind or run it again; Consultar sets the flag and ResultadoEmprestado clears
// it.
struct Conexao::Preparada {
    explicit Preparada(const QSqlDatabase& db) : query(db) {}
    QSqlQuery query;
    bool emUso = false;
};

namespace {

// The result handed to a caller of Consultar: reads through the kept statement and gives it back
// (its result closed) when the caller's query is destroyed.
class ResultadoEmprestado : public QSqlResult {
public:
    // The statement has already run, so its state is copied here; QSqlQuery refuses to move
    // through a result that is not active and marked as a select.
    explicit ResultadoEmprestado(std::shared_ptr<Conexao::Preparada> p)
        : QSqlResult(p->query.driver()), p_(std::move(p)) {
        setQuery(p_->query.lastQuery());
        setSelect(p_->query.isSelect());
        setActive(p_->query.isActive());
        setAt(p_->query.at());
    }
    ~ResultadoEmprestado() override {
        // Frees the rows before the flag is cleared, so the next user finds a statement ready to
        // run. The shared pointer keeps it alive even if Close emptied the lists meanwhile.
        p_->query.finish();
        p_->emUso = false;
    }
    QVariant handle() const override { return p_->query.result()->handle(); }

protected:
    QVariant data(int i) override { return p_->query.value(i); }
    bool isNull(int i) override { return p_->query.isNull(i); }
    bool reset(const QString&) override { return false; }
    bool fetch(int i) override { return andou(p_->query.seek(i)); }
    bool fetchFirst() override { return andou(p_->query.first()); }
    bool fetchLast() override { return andou(p_->query.last()); }
    bool fetchNext() override { return andou(p_->query.next()); }
    bool fetchPrevious() override { return andou(p_->query.previous()); }
    int size() override { return p_->query.size(); }
    int numRowsAffected() override { return p_->query.numRowsAffected(); }
    QSqlRecord record() const override { return p_->query.record(); }
    QVariant lastInsertId() const override { return p_->query.lastInsertId(); }

private:
    std::shared_ptr<Conexao::Preparada> p_;

    // Copies the position after each move, because QSqlResult answers at() from its own copy.
    bool andou(bool ok) {
        setAt(p_->query.at());
        return ok;
    }
};

}  // namespace

// Splits at semicolons and then at the first equals sign, so a value may hold "=" but not ";".
// Keys match in either case, unknown ones are skipped and a repeated key keeps its last value.
ParametrosConexao LerStringConexao(const std::string& odbc) {
    ParametrosConexao p;
    std::size_t start = 0;
    while (start <= odbc.size()) {
        std::size_t end = odbc.find(';', start);
        if (end == std::string::npos) end = odbc.size();
        std::string field = odbc.substr(start, end - start);
        std::size_t eq = field.find('=');
        if (eq != std::string::npos) {
            std::string key = upper(field.substr(0, eq));
            std::string value = field.substr(eq + 1);
            if (key == "SERVER")
                p.server = value;
            else if (key == "DATABASE")
                p.database = value;
            else if (key == "UID")
                p.user = value;
            else if (key == "PASSWORD" || key == "PWD")
                p.password = value;
            else if (key == "SOCKET")
                p.socket = value;
            else if (key == "PORT") {
                try {
                    p.port = value.empty() ? 3306 : std::stoi(value);
                } catch (...) {
                    // Port 0 marks unreadable text; Open refuses it by its range test.
                    p.port = 0;
                }
            }
        }
        start = end + 1;
    }
    return p;
}

// Qt registers connections by name for the whole process, so a unique name keeps two objects from
// sharing one.
Conexao::Conexao() : name_(QStringLiteral("zorv-") + QUuid::createUuid().toString(QUuid::WithoutBraces)) {}

Conexao::~Conexao() {
    Close();
    QSqlDatabase::removeDatabase(name_);
}

void Conexao::Open(const std::string& odbc) {
    Close();
    ParametrosConexao p = LerStringConexao(odbc);
    QSqlDatabase db = QSqlDatabase::contains(name_) ? QSqlDatabase::database(name_, false)
                                                    : QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), name_);
    db.setHostName(QString::fromStdString(p.server));
    db.setDatabaseName(QString::fromStdString(p.database));
    db.setUserName(QString::fromStdString(p.user));
    db.setPassword(QString::fromStdString(p.password));
    db.setPort(p.port);
    QString options = QStringLiteral("MYSQL_OPT_CONNECT_TIMEOUT=10");
    if (!p.socket.empty()) options += QStringLiteral(";UNIX_SOCKET=") + QString::fromStdString(p.socket);
    db.setConnectOptions(options);
    if (p.port <= 0 || p.port > 65535) throw EDatabaseError("Porta inválida: " + std::to_string(p.port), 0);
    if (!db.open()) {
        QSqlError e = db.lastError();
        throw EDatabaseError(driverText(e), nativeOf(e));
    }
    connectionString_ = odbc;
    QSqlQuery q(db);
    q.exec(QStringLiteral("SET NAMES utf8mb4"));
}

// Kept statements go before the connection they belong to. Each Selecao is closed explicitly,
// since clearing the list only gives up the connection's share of it.
void Conexao::Close() {
    preparadas_.clear();
    for (auto& [texto, lista] : selecoes_)
        for (auto& s : lista) s->Fechar();
    selecoes_.clear();
    viaQt_.clear();
    if (QSqlDatabase::contains(name_)) {
        QSqlDatabase db = QSqlDatabase::database(name_, false);
        if (db.isOpen()) db.close();
    }
    inTransaction_ = false;
}

bool Conexao::Connected() const {
    return QSqlDatabase::contains(name_) && QSqlDatabase::database(name_, false).isOpen();
}

// The false stops Qt from reopening a closed connection by itself.
QSqlDatabase Conexao::db() const { return QSqlDatabase::database(name_, false); }

void LancarErro(const QSqlQuery& q) {
    QSqlError e = q.lastError();
    throw EDatabaseError(driverText(e), nativeOf(e));
}

// Hands out a free statement for this SQL or prepares another, so a query nested inside the
// reading of the same SQL gets its own. A statement that fails to prepare never enters the list.
// Values are bound by position from 0.
std::shared_ptr<Conexao::Preparada> Conexao::preparada(const QString& sql, const std::vector<QVariant>& params) {
    auto& lista = preparadas_[sql];
    std::shared_ptr<Preparada> p;
    for (const auto& candidata : lista)
        if (!candidata->emUso) {
            p = candidata;
            break;
        }
    if (!p) {
        auto nova = std::make_shared<Preparada>(db());
        if (!nova->query.prepare(sql)) LancarErro(nova->query);
        lista.push_back(nova);
        p = std::move(nova);
    }
    for (std::size_t i = 0; i < params.size(); ++i) p->query.bindValue(static_cast<int>(i), params[i]);
    return p;
}

namespace {
// A kept statement that failed is dropped from the connection's list.
template <class T>
void descarta(std::vector<std::shared_ptr<T>>& lista, const std::shared_ptr<T>& p) {
    lista.erase(std::remove(lista.begin(), lista.end(), p), lista.end());
}

void executar(std::vector<std::shared_ptr<Conexao::Preparada>>& lista, const std::shared_ptr<Conexao::Preparada>& p) {
    if (p->query.exec()) return;
    const QSqlError e = p->query.lastError();
    descarta(lista, p);
    throw EDatabaseError(driverText(e), nativeOf(e));
}
}  // namespace

QSqlQuery Conexao::Consultar(const QString& sql, const std::vector<QVariant>& params) {
    // Without values the text protocol: a Galera node reports a conflict abort to it, while a
    // prepared statement that reads no table could run on outside the aborted transaction.
    if (params.empty()) {
        QSqlQuery q(db());
        if (!q.exec(sql)) LancarErro(q);
        return q;
    }
    if (auto s = selecao(sql)) {
        try {
            s->Executar(params);
        } catch (...) {
            descarta(selecoes_[sql], s);
            throw;
        }
        return Selecao::Resultado(std::move(s), db().numericalPrecisionPolicy());
    }
    auto p = preparada(sql, params);
    executar(preparadas_[sql], p);
    // Set only after a successful run: from here on the borrowed result is what clears it.
    p->emUso = true;
    return QSqlQuery(new ResultadoEmprestado(std::move(p)));
}

// Returns null when the caller must go through the Qt driver: the connection is closed, or
// conhecida() is false for this SQL. The second case is remembered in viaQt_ until Close, so it is
// not tried again.
std::shared_ptr<Selecao> Conexao::selecao(const QString& sql) {
    if (viaQt_.count(sql)) return nullptr;
    auto& lista = selecoes_[sql];
    for (const auto& s : lista)
        if (!s->emUso()) return s;
    QSqlDatabase banco = db();
    if (!banco.isOpen()) return nullptr;  // the Qt driver reports it
    auto nova = std::make_shared<Selecao>(banco.driver(), sql);
    if (!nova->conhecida()) {
        viaQt_.insert(sql);
        return nullptr;
    }
    lista.push_back(nova);
    return nova;
}

long long Conexao::Executar(const QString& sql, const std::vector<QVariant>& params) {
    if (params.empty()) {
        QSqlQuery q(db());
        ultimoId_ = 0;
        if (!q.exec(sql)) LancarErro(q);
        ultimoId_ = q.lastInsertId().toLongLong();
        return q.numRowsAffected();
    }
    // Cleared first so that a failure leaves no id from an earlier insert.
    ultimoId_ = 0;
    auto p = preparada(sql, params);
    executar(preparadas_[sql], p);
    // Both figures are read before finish(), after which the query is inactive and no longer
    // reports them.
    ultimoId_ = p->query.lastInsertId().toLongLong();
    const long long n = p->query.numRowsAffected();
    p->query.finish();
    return n;
}

QVariant Conexao::Escalar(const QString& sql, const std::vector<QVariant>& params) {
    QSqlQuery q = Consultar(sql, params);
    if (!q.next()) return {};
    return q.value(0);
}

namespace {
const QString kPontoTransacao = QStringLiteral("zorv_transacao");
}

// Autocommit stays off for the whole transaction: when a Galera node aborts it for a conflict and
// still lets a later statement run, that statement lands in a new transaction that is never
// committed, and the savepoint, gone with the aborted transaction, tells it at commit.
void Conexao::BeginTrans() {
    Executar(QStringLiteral("SET autocommit = 0"));
    inTransaction_ = true;
    try {
        Executar(QStringLiteral("SAVEPOINT ") + kPontoTransacao);
    } catch (...) {
        RollbackTrans();
        throw;
    }
}

void Conexao::CommitTrans() {
    try {
        try {
            // Doubles as the test for a silent abort: a missing savepoint is rethrown as code
            // 1213, which ExecutarTransacao repeats, where COMMIT alone would succeed without the
            // lost work.
            Executar(QStringLiteral("RELEASE SAVEPOINT ") + kPontoTransacao);
        } catch (const EDatabaseError& e) {
            if (e.nativeCode() != 1305) throw;  // savepoint does not exist
            throw EDatabaseError("Transação abortada pelo servidor (conflito de certificação)", 1213);
        }
        Executar(QStringLiteral("COMMIT"));
    } catch (...) {
        RollbackTrans();
        throw;
    }
    inTransaction_ = false;
    voltaAutocommit();
}

// Call it only when the transaction is to be given up: a savepoint that still exists answers
// false, but the rollback to it has by then undone the work.
bool Conexao::TransacaoPerdida() {
    QSqlQuery q(db());
    if (q.exec(QStringLiteral("ROLLBACK TO SAVEPOINT ") + kPontoTransacao)) return false;
    const int codigo = nativeOf(q.lastError());
    return codigo == 1305 || codigo == 1213;
}

void Conexao::RollbackTrans() {
    inTransaction_ = false;
    QSqlQuery q(db());
    if (!q.exec(QStringLiteral("ROLLBACK"))) {
        // When even ROLLBACK fails the connection is closed, which makes the server discard the
        // open transaction.
        Close();
        return;
    }
    voltaAutocommit();
}

// A connection left without autocommit would keep every later statement uncommitted: one that
// cannot get it back is closed, so that those statements fail instead.
void Conexao::voltaAutocommit() {
    QSqlQuery q(db());
    if (!q.exec(QStringLiteral("SET autocommit = 1"))) Close();
}

// Only the outermost Transacao on a connection owns the transaction; inner ones neither commit nor
// roll back.
Transacao::Transacao(Conexao& c) : c_(c), owner_(!c.InTransaction()) {
    if (owner_) c_.BeginTrans();
}

Transacao::~Transacao() {
    if (owner_ && !done_) {
        try {
            c_.RollbackTrans();
        } catch (...) {
        }
    }
}

void Transacao::Commit() {
    if (owner_ && !done_) {
        // Set before the commit because CommitTrans rolls back by itself on failure; the
        // destructor must not do it again.
        done_ = true;
        c_.CommitTrans();
    }
}

namespace {
std::atomic<long long> reexecucoes{0};

std::minstd_rand& aleatorio() {
    thread_local std::minstd_rand g(std::random_device{}());
    return g;
}
}  // namespace

long long ReexecucoesDeTransacao() { return reexecucoes.load(); }

// fn runs at least once and up to attempts times, each in a new transaction, so its effects
// outside the database must bear repeating. Exceptions other than the two conflict codes end the
// loop after a rollback.
void ExecutarTransacao(Conexao& c, const std::function<void()>& fn, int attempts) {
    if (c.InTransaction()) {  // the outer owner retries
        fn();
        return;
    }
    for (int i = 1;; ++i) {
        try {
            // Lives inside the try block, so the rollback is done and its locks are freed before
            // the wait below.
            Transacao t(c);
            try {
                fn();
            } catch (const EDatabaseError& e) {
                // Any other failure after a silent conflict abort comes of statements that ran
                // without the aborted work (a duplicate key, a row not found): the abort's.
                if (e.nativeCode() != 1213 && e.nativeCode() != 1205 && c.TransacaoPerdida())
                    throw EDatabaseError(std::string(e.what()) + " (transação abortada pelo servidor)", 1213);
                throw;
            }
            t.Commit();
            return;
        } catch (const EDatabaseError& e) {
            bool retry = (e.nativeCode() == 1213 || e.nativeCode() == 1205) && i < attempts;
            if (!retry) throw;
            ++reexecucoes;
            // Terminals that met on the same row (or in certification across nodes) would meet
            // again at once: a random wait, its bound doubling with each try up to half a second,
            // spreads them apart; a loaded cluster slows every try, so the bound keeps growing.
            std::uniform_int_distribution<int> espera(0, std::min(5 << std::min(i - 1, 7), 500));
            // The bound is 5 ms after the first try, 10 after the second, 320 after the seventh
            // and 500 from the eighth on; the inner limit of 7 keeps the shift small.
            std::this_thread::sleep_for(std::chrono::milliseconds(espera(aleatorio())));
        }
    }
}

// Parses the value's text instead of going through a double, which would bring in binary rounding.
// NULL, and text that is no valid number, give zero.
zorv::platform::Currency DecimalDe(const QVariant& v) {
    if (v.isNull()) return {};
    try {
        return zorv::platform::Currency::parse(v.toString().trimmed().toStdString());
    } catch (const std::exception&) {
        return {};
    }
}

}  // namespace zorv::platform

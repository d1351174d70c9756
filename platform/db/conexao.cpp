#include "platform/db/conexao.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <random>
#include <thread>

#include "platform/texto.h"

namespace zorv::platform {

namespace {
int nativeOf(const QSqlError& e) {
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
                    p.port = 0;
                }
            }
        }
        start = end + 1;
    }
    return p;
}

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

void Conexao::Close() {
    if (QSqlDatabase::contains(name_)) {
        QSqlDatabase db = QSqlDatabase::database(name_, false);
        if (db.isOpen()) db.close();
    }
    inTransaction_ = false;
}

bool Conexao::Connected() const {
    return QSqlDatabase::contains(name_) && QSqlDatabase::database(name_, false).isOpen();
}

QSqlDatabase Conexao::db() const { return QSqlDatabase::database(name_, false); }

void LancarErro(const QSqlQuery& q) {
    QSqlError e = q.lastError();
    throw EDatabaseError(driverText(e), nativeOf(e));
}

QSqlQuery Conexao::Consultar(const QString& sql, const std::vector<QVariant>& params) {
    QSqlQuery q(db());
    if (!q.prepare(sql)) LancarErro(q);
    for (const auto& v : params) q.addBindValue(v);
    if (!q.exec()) LancarErro(q);
    return q;
}

long long Conexao::Executar(const QString& sql, const std::vector<QVariant>& params) {
    QSqlQuery q(db());
    if (params.empty()) {
        if (!q.exec(sql)) LancarErro(q);
    } else {
        if (!q.prepare(sql)) LancarErro(q);
        for (const auto& v : params) q.addBindValue(v);
        if (!q.exec()) LancarErro(q);
    }
    return q.numRowsAffected();
}

QVariant Conexao::Escalar(const QString& sql, const std::vector<QVariant>& params) {
    QSqlQuery q = Consultar(sql, params);
    if (!q.next()) return {};
    return q.value(0);
}

void Conexao::BeginTrans() {
    QSqlDatabase d = db();
    if (!d.transaction()) {
        QSqlError e = d.lastError();
        throw EDatabaseError(driverText(e), nativeOf(e));
    }
    inTransaction_ = true;
}

void Conexao::CommitTrans() {
    QSqlDatabase d = db();
    inTransaction_ = false;
    if (!d.commit()) {
        QSqlError e = d.lastError();
        d.rollback();
        throw EDatabaseError(driverText(e), nativeOf(e));
    }
}

void Conexao::RollbackTrans() {
    inTransaction_ = false;
    db().rollback();
}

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

void ExecutarTransacao(Conexao& c, const std::function<void()>& fn, int attempts) {
    if (c.InTransaction()) {  // the outer owner retries
        fn();
        return;
    }
    for (int i = 1;; ++i) {
        try {
            Transacao t(c);
            fn();
            t.Commit();
            return;
        } catch (const EDatabaseError& e) {
            bool retry = (e.nativeCode() == 1213 || e.nativeCode() == 1205) && i < attempts;
            if (!retry) throw;
            ++reexecucoes;
            // Terminals that met on the same row (or certification on another node) would meet
            // again at once: a short random wait, growing with each try, spreads them apart.
            std::uniform_int_distribution<int> espera(0, std::min(2 << i, 100));
            std::this_thread::sleep_for(std::chrono::milliseconds(espera(aleatorio())));
        }
    }
}

zorv::platform::Currency DecimalDe(const QVariant& v) {
    if (v.isNull()) return {};
    try {
        return zorv::platform::Currency::parse(v.toString().trimmed().toStdString());
    } catch (const std::exception&) {
        return {};
    }
}

}  // namespace zorv::platform

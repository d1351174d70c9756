#pragma once
#include <QSqlDriver>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <memory>
#include <vector>

namespace zorv::platform {

// A statement prepared once on the MariaDB client library under the Qt connection (its MYSQL*),
// run without the statement reset the Qt driver sends to the server before every execution. The
// rows it returns hold the values, types and record the Qt driver gives for a prepared statement.
class Selecao {
public:
    // Throws EDatabaseError.
    Selecao(QSqlDriver* driver, const QString& sql);
    ~Selecao();
    Selecao(const Selecao&) = delete;
    Selecao& operator=(const Selecao&) = delete;

    // Runs with these values (bound as the Qt driver binds them) and keeps the whole result;
    // throws EDatabaseError.
    void Executar(const std::vector<QVariant>& params);
    // A query over the result kept; the statement is free again when that query is gone.
    static QSqlQuery Resultado(std::shared_ptr<Selecao> s, QSql::NumericalPrecisionPolicy politica);
    bool emUso() const { return emUso_; }
    // False when the statement returns no rows or a column of a type not read here (then run it
    // through the Qt driver).
    bool conhecida() const;
    // Closes the statement before its connection closes; its query then has no rows.
    void Fechar();

    struct Dados;

private:
    std::unique_ptr<Dados> d_;
    bool emUso_ = false;
    friend class ResultadoSelecao;
};

}  // namespace zorv::platform

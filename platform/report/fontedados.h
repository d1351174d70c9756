#pragma once
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <vector>

#include "platform/exception.h"

namespace zorv::platform::report {

// A failure of the report engine (row source, printer, export); the message is for the user.
class ERelatorio : public Exception {
public:
    using Exception::Exception;
};

// Rows a report walks through, one at a time.
class FonteDados {
public:
    virtual ~FonteDados() = default;
    // Opens the source before the first row; throws ERelatorio (a query's driver message).
    virtual void abrir() = 0;
    // Moves to the next row; false after the last.
    virtual bool proximo() = 0;
    // The named field of the current row (invalid when there is no such field).
    virtual QVariant campo(const QString& nome) const = 0;
    // 1 for the first row, 0 before it.
    int registro() const { return registro_; }

protected:
    int registro_ = 0;
};

// Rows of a Qt SQL query with bound values ('?' placeholders), run when the report opens it.
class FonteSql : public FonteDados {
public:
    FonteSql(QSqlDatabase db, QString sql, std::vector<QVariant> parametros = {});
    ~FonteSql() override;
    void abrir() override;
    bool proximo() override;
    QVariant campo(const QString& nome) const override;

private:
    struct Dados;
    std::unique_ptr<Dados> d_;
};

// Rows held in memory: column names and one vector of values per row.
class FonteVetor : public FonteDados {
public:
    FonteVetor(QStringList colunas, std::vector<std::vector<QVariant>> linhas);
    // `n` rows without fields (a sub-detail over a collection the handlers index by record number).
    static std::unique_ptr<FonteVetor> Contagem(int n);
    void abrir() override;
    bool proximo() override;
    QVariant campo(const QString& nome) const override;

private:
    QStringList colunas_;
    std::vector<std::vector<QVariant>> linhas_;
};

}  // namespace zorv::platform::report

/*
 * Gives reports two row sources behind one interface: an SQL query and rows held in memory. Both
 * keep their position in the shared registro_, which abrir() sets to 0 and each successful
 * proximo() raises by one. The order of use is abrir(), proximo(), then campo() for the current
 * row.
 */
#include "platform/report/fontedados.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace zorv::platform::report {

struct FonteSql::Dados {
    QSqlDatabase db;
    QString sql;
    std::vector<QVariant> parametros;
    std::unique_ptr<QSqlQuery> query;
};

FonteSql::FonteSql(QSqlDatabase db, QString sql, std::vector<QVariant> parametros)
    : d_(std::make_unique<Dados>(Dados{std::move(db), std::move(sql), std::move(parametros), nullptr})) {}

// Defined here because unique_ptr needs the complete Dados to delete it.
FonteSql::~FonteSql() = default;

void FonteSql::abrir() {
    registro_ = 0;
    // A new query for each opening, so reopening runs the SQL again from its first row.
    d_->query = std::make_unique<QSqlQuery>(d_->db);
    d_->query->setForwardOnly(true);
    bool ok = d_->query->prepare(d_->sql);
    if (ok) {
        for (const auto& v : d_->parametros) d_->query->addBindValue(v);
        ok = d_->query->exec();
    }
    if (!ok) {
        // The message is copied before the query that holds it is destroyed.
        std::string msg = d_->query->lastError().text().toStdString();
        d_->query.reset();
        throw ERelatorio(msg);
    }
}

bool FonteSql::proximo() {
    if (!d_->query || !d_->query->next()) return false;
    ++registro_;
    return true;
}

QVariant FonteSql::campo(const QString& nome) const {
    if (!d_->query) return {};
    int i = d_->query->record().indexOf(nome);
    return i < 0 ? QVariant() : d_->query->value(i);
}

FonteVetor::FonteVetor(QStringList colunas, std::vector<std::vector<QVariant>> linhas)
    : colunas_(std::move(colunas)), linhas_(std::move(linhas)) {}

std::unique_ptr<FonteVetor> FonteVetor::Contagem(int n) {
    // A negative count gives no rows.
    return std::make_unique<FonteVetor>(QStringList{}, std::vector<std::vector<QVariant>>(std::max(0, n)));
}

void FonteVetor::abrir() { registro_ = 0; }

bool FonteVetor::proximo() {
    // registro_ is also the 1-based index into linhas_; at the end it stays on the last row.
    if (registro_ >= static_cast<int>(linhas_.size())) return false;
    ++registro_;
    return true;
}

QVariant FonteVetor::campo(const QString& nome) const {
    if (registro_ < 1) return {};
    int i = -1;
    for (int k = 0; k < colunas_.size(); ++k)
        if (colunas_[k].compare(nome, Qt::CaseInsensitive) == 0) {
            i = k;
            break;
        }
    const auto& linha = linhas_[registro_ - 1];
    // A row shorter than the column list gives an invalid value for the columns it lacks.
    return i < 0 || i >= static_cast<int>(linha.size()) ? QVariant() : linha[i];
}

}  // namespace zorv::platform::report

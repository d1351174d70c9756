/*
 * Holds the full result of a query in memory and serves it to Qt views as text. Carrega fills
 * three parallel stores: the column names, a flag per column for floating-point types, and the
 * rows. The view then pulls cells through data, which takes the raw value from Valor and formats
 * it with that flag. Titles live apart from the loaded data and are matched by column name, so
 * they survive a reload or Limpa.
 */
#include "app/modeloconsulta.h"

#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>

#include "app/funcoesbd.h"

namespace zorv::app {

ModeloConsulta::ModeloConsulta(QObject* parent) : QAbstractTableModel(parent) {}

void ModeloConsulta::Carrega(QSqlQuery& query) {
    beginResetModel();
    colunas_.clear();
    decimais_.clear();
    linhas_.clear();
    QSqlRecord rec = query.record();
    for (int i = 0; i < rec.count(); ++i) {
        colunas_ << rec.fieldName(i);
        int t = rec.field(i).metaType().id();
        // The flag comes from the field's declared type, not its values, so a column is formatted
        // alike in each row.
        decimais_.push_back(t == QMetaType::Double || t == QMetaType::Float);
    }
    while (query.next()) {
        // The values are copied out, so the grid no longer needs the query once loading ends.
        std::vector<QVariant> linha;
        linha.reserve(colunas_.size());
        for (int i = 0; i < rec.count(); ++i) linha.push_back(query.value(i));
        linhas_.push_back(std::move(linha));
    }
    endResetModel();
}

void ModeloConsulta::Limpa() {
    beginResetModel();
    colunas_.clear();
    decimais_.clear();
    linhas_.clear();
    endResetModel();
}

int ModeloConsulta::Coluna(const QString& nome) const {
    for (int i = 0; i < colunas_.size(); ++i)
        if (colunas_[i].compare(nome, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

QVariant ModeloConsulta::Valor(int linha, int coluna) const {
    // An invalid QModelIndex has row and column -1 and ends here too.
    if (linha < 0 || linha >= static_cast<int>(linhas_.size()) || coluna < 0 || coluna >= colunas_.size()) return {};
    return linhas_[linha][coluna];
}

int ModeloConsulta::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(linhas_.size());
}

int ModeloConsulta::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : colunas_.size(); }

QVariant ModeloConsulta::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !index.isValid()) return {};
    QVariant v = Valor(index.row(), index.column());
    return QString::fromStdString(TextoCampo(v, decimais_[index.column()]));
}

QVariant ModeloConsulta::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole) return {};
    if (orientation != Qt::Horizontal || section < 0 || section >= colunas_.size()) return {};
    // Titles are looked up by name, so one may be set before its column is loaded.
    for (const auto& [coluna, titulo] : titulos_)
        if (coluna.compare(colunas_[section], Qt::CaseInsensitive) == 0) return titulo;
    return colunas_[section];
}

void ModeloConsulta::DefineTitulo(const QString& coluna, const QString& titulo) {
    titulos_.emplace_back(coluna, titulo);
    const int c = Coluna(coluna);
    if (c >= 0) Q_EMIT headerDataChanged(Qt::Horizontal, c, c);
}

}  // namespace zorv::app

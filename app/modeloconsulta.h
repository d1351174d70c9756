#pragma once
#include <QAbstractTableModel>
#include <QStringList>
#include <QVariant>
#include <utility>
#include <vector>

class QSqlQuery;

namespace zorv::app {

// Read-only grid model over the rows of a query, read at once.
class ModeloConsulta : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit ModeloConsulta(QObject* parent = nullptr);
    // Replaces the rows by those of an executed query.
    void Carrega(QSqlQuery& query);
    // Empties the model (no rows, no columns).
    void Limpa();
    // The column of a name (case-insensitive), -1 when absent.
    int Coluna(const QString& nome) const;
    // The name of a column; empty when out of range.
    QString NomeColuna(int coluna) const {
        return coluna >= 0 && coluna < colunas_.size() ? colunas_[coluna] : QString();
    }
    // The title a grid shows over a column (its name until set; Carrega keeps the titles by name).
    void DefineTitulo(const QString& coluna, const QString& titulo);
    // The value of a row and column; invalid when out of range.
    QVariant Valor(int linha, int coluna) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QStringList colunas_;
    std::vector<std::pair<QString, QString>> titulos_;
    std::vector<bool> decimais_;
    std::vector<std::vector<QVariant>> linhas_;
};

}  // namespace zorv::app

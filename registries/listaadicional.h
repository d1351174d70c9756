#pragma once
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <functional>
#include <string>
#include <utility>
#include <vector>

class QItemSelectionModel;
class QSqlQuery;
class QTableView;

namespace zorv::app {
class ModeloConsulta;
}

namespace zorv::registries {

// One column a grid shows: the field and its title.
struct ColunaGrade {
    QString campo;
    QString titulo;
};

// The client window's sub-record list as its grids share it: the rows of one query and one
// current row, which every grid bound to it shows and moves. Every move of the current row
// (and every opening, even of an empty list) is announced by Rolou.
class ListaAdicional : public QObject {
    Q_OBJECT
public:
    explicit ListaAdicional(QObject* parent = nullptr);

    app::ModeloConsulta* modelo() const { return modelo_; }
    // Replaces the rows by those of an executed query; the first row becomes current.
    void Abre(QSqlQuery& query);
    // Empties and closes the list.
    void Fecha();
    bool Aberta() const { return aberta_; }
    // Shows the list in the grid with these columns (others hidden), sharing the current row.
    void Vincula(QTableView* grade, std::vector<ColunaGrade> colunas);
    // Runs the owner's reload (set by the owner of the list).
    void DefineRecarga(std::function<void()> recarga) { recarga_ = std::move(recarga); }
    void Reabre();
    // Announces the current row again (its copy runs once more).
    void Recopia() { Q_EMIT Rolou(); }

    // The current row (-1 when none) and the rows.
    int Linha() const;
    int Linhas() const;
    // A field of the current row (case-insensitive name); invalid when there is no such row or field.
    QVariant Valor(const QString& campo) const;
    // Its text as the windows show it (dates "dd/mm/yyyy"; numbers as read).
    std::string Campo(const QString& campo) const;
    // Makes the first row whose fields hold these texts current; false when none does.
    bool Localiza(const std::vector<std::pair<QString, std::string>>& campos);

Q_SIGNALS:
    // The current row changed, or the list was opened again.
    void Rolou();

private:
    void aplicaColunas();

    app::ModeloConsulta* modelo_;
    QItemSelectionModel* cursor_;
    std::function<void()> recarga_;
    std::vector<std::pair<QPointer<QTableView>, std::vector<ColunaGrade>>> grades_;
    bool aberta_ = false;
    bool abrindo_ = false;
};

}  // namespace zorv::registries

/*
 * Keeps the rows of a query in one model and installs one selection model in the bound grids, so a
 * move in one grid is seen in the others. Abre loads the rows, lays out the columns, goes to the
 * first row and then signals Rolou, after which listeners read the row through Valor or Campo.
 * Grids may be bound before or after Abre, since both calls lay out the columns again.
 */
#include "registries/listaadicional.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QSqlQuery>
#include <QTableView>

#include "app/funcoesbd.h"
#include "app/modeloconsulta.h"

namespace zorv::registries {

ListaAdicional::ListaAdicional(QObject* parent)
    : QObject(parent), modelo_(new app::ModeloConsulta(this)), cursor_(new QItemSelectionModel(modelo_, this)) {
    connect(cursor_, &QItemSelectionModel::currentRowChanged, this, [this] {
        // Moves made while Abre loads stay silent, so listeners hear one Rolou per opening, with
        // the rows and columns already in place.
        if (!abrindo_) Q_EMIT Rolou();
    });
}

void ListaAdicional::Abre(QSqlQuery& query) {
    abrindo_ = true;
    modelo_->Carrega(query);
    aplicaColunas();
    if (modelo_->rowCount() > 0)
        cursor_->setCurrentIndex(modelo_->index(0, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    abrindo_ = false;
    aberta_ = true;
    Q_EMIT Rolou();
}

// The grids stay bound and recarga_ is kept, so the list can be filled again later.
void ListaAdicional::Fecha() {
    modelo_->Limpa();
    aberta_ = false;
}

void ListaAdicional::Vincula(QTableView* grade, std::vector<ColunaGrade> colunas) {
    if (grade->model() != modelo_) {
        QItemSelectionModel* antigo = grade->selectionModel();
        grade->setModel(modelo_);
        // Qt does not delete the selection model that setModel replaces. It is deleted here only
        // when the grid owns it, because the cursor_ of another ListaAdicional belongs to that
        // list.
        if (antigo && antigo != cursor_ && antigo->parent() == grade) antigo->deleteLater();
        QItemSelectionModel* proprio = grade->selectionModel();
        grade->setSelectionModel(cursor_);
        if (proprio && proprio != cursor_) proprio->deleteLater();
    }
    grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    grade->setSelectionMode(QAbstractItemView::SingleSelection);
    grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    for (auto& [g, c] : grades_)
        if (g == grade) {
            // Binding a grid again replaces its columns; a second entry would lay out the same
            // grid twice.
            c = std::move(colunas);
            aplicaColunas();
            return;
        }
    grades_.emplace_back(grade, std::move(colunas));
    aplicaColunas();
}

void ListaAdicional::aplicaColunas() {
    for (const auto& [grade, colunas] : grades_) {
        if (!grade) continue;
        QHeaderView* h = grade->horizontalHeader();
        for (int i = 0; i < modelo_->columnCount(); ++i) grade->setColumnHidden(i, true);
        int visual = 0;
        for (const auto& c : colunas) {
            const int i = modelo_->Coluna(c.campo);
            // A missing field takes no position: with A, B and C asked for and B absent, A goes to
            // 0 and C to 1.
            if (i < 0) continue;
            modelo_->DefineTitulo(c.campo, c.titulo);
            grade->setColumnHidden(i, false);
            h->moveSection(h->visualIndex(i), visual++);
        }
    }
}

void ListaAdicional::Reabre() {
    if (recarga_) recarga_();
}

int ListaAdicional::Linha() const {
    const QModelIndex i = cursor_->currentIndex();
    return i.isValid() ? i.row() : -1;
}

int ListaAdicional::Linhas() const { return modelo_->rowCount(); }

QVariant ListaAdicional::Valor(const QString& campo) const { return modelo_->Valor(Linha(), modelo_->Coluna(campo)); }

std::string ListaAdicional::Campo(const QString& campo) const { return app::TextoCampo(Valor(campo), false); }

// Texts are compared as Campo gives them. An empty criteria list matches row 0 if there is one,
// and a failed search leaves the current row where it was.
bool ListaAdicional::Localiza(const std::vector<std::pair<QString, std::string>>& campos) {
    for (int r = 0; r < modelo_->rowCount(); ++r) {
        bool igual = true;
        for (const auto& [campo, valor] : campos)
            if (app::TextoCampo(modelo_->Valor(r, modelo_->Coluna(campo)), false) != valor) {
                igual = false;
                break;
            }
        if (igual) {
            cursor_->setCurrentIndex(modelo_->index(r, 0),
                                     QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
            return true;
        }
    }
    return false;
}

}  // namespace zorv::registries

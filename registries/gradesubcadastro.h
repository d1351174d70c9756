#pragma once
#include <QStyledItemDelegate>
#include <vector>

#include "registries/listaadicional.h"

namespace zorv::registries {

// The columns of the sub-record grids (the client window's and the sub-record window's).
std::vector<ColunaGrade> ColunasContato(bool comTipo);
std::vector<ColunaGrade> ColunasReferencia();
std::vector<ColunaGrade> ColunasEnderecoAnterior();
std::vector<ColunaGrade> ColunasCartao();
std::vector<ColunaGrade> ColunasProfissional();
std::vector<ColunaGrade> ColunasServico();
std::vector<ColunaGrade> ColunasProduto();

// How the sub-record grids draw a cell. Numbers: fields of floating-point values right-aligned
// with thousands separators and the currency decimals (3 for QT_ATUAL, QT_DISPONIVEL and
// QT_EMPENHADA), a null one empty. Cards: the rows of cancelled cards (sn_ativo other than "S")
// struck out in the inactive caption text colour.
class DelegadoSubCadastro : public QStyledItemDelegate {
    Q_OBJECT
public:
    enum class Tipo { Numeros, Cartoes };
    DelegadoSubCadastro(Tipo tipo, QObject* parent);
    // The drawing options of a cell (what paint uses).
    void Estilo(QStyleOptionViewItem& opcao, const QModelIndex& indice) const;

protected:
    void initStyleOption(QStyleOptionViewItem* opcao, const QModelIndex& indice) const override;

private:
    Tipo tipo_;
};

}  // namespace zorv::registries

#pragma once
#include <QAbstractTableModel>
#include <QIdentityProxyModel>
#include <functional>
#include <vector>

#include "pos/vendacupom.h"
#include "pos/vendapagamento.h"

namespace zorv::pos {

// The sale grid: the items newest first (by id_item descending); numbers right-aligned, quantity
// with three decimals. Keeps the sum of the line totals as items come, change and go.
class ModeloItensCupom : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit ModeloItensCupom(QObject* parent = nullptr);
    // Every item of the sale, as read.
    void Carrega(std::vector<ItemCupom> itens);
    // One item more, in its place by id_item.
    void Insere(ItemCupom item);
    // Quantity, price and discount of an item, its line total again; false when it is not here.
    bool Altera(int idItem, platform::Currency qtd, platform::Currency vlrUnit, platform::Currency vlrDesconto);
    // Drops an item; false when it is not here.
    bool Remove(int idItem);
    // The item of a row, or nullptr.
    const ItemCupom* Item(int linha) const;
    // The sum of the line totals; 0 for no item or a negative sum.
    platform::Currency Total() const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    // Oldest first, so a new item is appended; row r is itens_[size - 1 - r].
    std::vector<ItemCupom> itens_;
    platform::Currency soma_;

    std::vector<ItemCupom>::iterator busca(int idItem);
    int linhaDe(std::vector<ItemCupom>::const_iterator i) const;
};

// The payment grid: "FORMA DE PAGAMENTO" (read-only) and "VALOR" (editable; an edit is stored
// through the given routine, and refused when it is not a number).
class ModeloPagamento : public QAbstractTableModel {
    Q_OBJECT
public:
    using Gravador = std::function<void(int id, platform::Currency valor)>;
    ModeloPagamento(Gravador grava, QObject* parent = nullptr);
    void Carrega(std::vector<LinhaPagamento> linhas);
    const std::vector<LinhaPagamento>& Linhas() const { return linhas_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    Gravador grava_;
    std::vector<LinhaPagamento> linhas_;
};

// The product search grid over a lazily fetched query: captions, the price with two decimals,
// right-aligned.
class ModeloBuscaProduto : public QIdentityProxyModel {
    Q_OBJECT
public:
    using QIdentityProxyModel::QIdentityProxyModel;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
};

}  // namespace zorv::pos

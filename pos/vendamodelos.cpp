/*
 * Feeds three Qt grids of the sale screen: the items sold, the payments and the product search.
 * The item model holds its rows in a vector sorted by ascending idItem but shows them in reverse,
 * so rows must be converted through linhaDe or Item, and a running sum is adjusted with each
 * change. The payment model hands a typed amount to the routine it was given and changes its own
 * row only once that routine returns. The search model stores nothing and reformats what its
 * source model returns.
 */
#include "pos/vendamodelos.h"

#include <algorithm>

#include "app/mensagens.h"
#include "app/rotinas.h"
#include "platform/formatos.h"
#include "platform/ui/conversao.h"

namespace zorv::pos {

namespace {
using platform::ui::q;
QVariant direita() { return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter)); }
}  // namespace

ModeloItensCupom::ModeloItensCupom(QObject* parent) : QAbstractTableModel(parent) {}

// Accepts the items in any order. The sort is needed because busca and Insere do binary searches
// by idItem, and the sum is rebuilt from zero so nothing from the previous sale stays in it.
void ModeloItensCupom::Carrega(std::vector<ItemCupom> itens) {
    beginResetModel();
    itens_ = std::move(itens);
    std::sort(itens_.begin(), itens_.end(), [](const ItemCupom& a, const ItemCupom& b) { return a.idItem < b.idItem; });
    soma_ = {};
    for (const auto& i : itens_) soma_ += i.vlrTotal;
    endResetModel();
}

// Binary search, which relies on itens_ staying in ascending idItem order. lower_bound stops at
// the first id not below the one wanted, so the equality test tells a hit from a gap: with ids 1,
// 2 and 4, looking for 3 lands on 4 and gives end().
std::vector<ItemCupom>::iterator ModeloItensCupom::busca(int idItem) {
    auto i = std::lower_bound(itens_.begin(), itens_.end(), idItem,
                              [](const ItemCupom& a, int id) { return a.idItem < id; });
    return i != itens_.end() && i->idItem == idItem ? i : itens_.end();
}

// Turns a vector position into a grid row. With five items the last one, index 4, gives 5 - 4 - 1
// = row 0, and the first gives row 4.
int ModeloItensCupom::linhaDe(std::vector<ItemCupom>::const_iterator i) const {
    return static_cast<int>(itens_.end() - i) - 1;
}

void ModeloItensCupom::Insere(ItemCupom item) {
    auto onde = std::upper_bound(itens_.begin(), itens_.end(), item.idItem,
                                 [](int id, const ItemCupom& a) { return id < a.idItem; });
    // The new item pushes onde and what follows it one place on, hence the + 1. With ids 1, 2 and
    // 4, inserting 3 finds onde at 4, whose row is 0, so the new row is 1; a highest id gives onde
    // = end(), -1 + 1 = row 0. It must be worked out before the insert, which changes the size and
    // invalidates the iterator.
    const int linha = linhaDe(onde) + 1;
    // Qt requires the row change to be announced before the data changes and closed afterwards, or
    // attached views lose track of their rows.
    beginInsertRows({}, linha, linha);
    soma_ += item.vlrTotal;
    itens_.insert(onde, std::move(item));
    endInsertRows();
}

bool ModeloItensCupom::Altera(int idItem, platform::Currency qtd, platform::Currency vlrUnit,
                              platform::Currency vlrDesconto) {
    auto i = busca(idItem);
    if (i == itens_.end()) return false;
    // The old line total has to leave the sum before it is overwritten; the new one is added once
    // computed. A line going from 10.00 to 12.50 moves the sum by 2.50.
    soma_ -= i->vlrTotal;
    i->qtd = qtd;
    i->vlrUnit = vlrUnit;
    i->vlrDesconto = vlrDesconto;
    i->vlrTotal = TotalDaLinha(qtd, vlrUnit, vlrDesconto);
    soma_ += i->vlrTotal;
    const int linha = linhaDe(i);
    // Signals the whole row, since the line total changes along with the edited fields. The item
    // keeps its place because its idItem does not change.
    Q_EMIT dataChanged(index(linha, 0), index(linha, columnCount() - 1));
    return true;
}

bool ModeloItensCupom::Remove(int idItem) {
    auto i = busca(idItem);
    if (i == itens_.end()) return false;
    // The row and the line total are taken while the iterator is still valid; erase invalidates
    // it.
    const int linha = linhaDe(i);
    beginRemoveRows({}, linha, linha);
    soma_ -= i->vlrTotal;
    itens_.erase(i);
    endRemoveRows();
    return true;
}

// The pointer refers to the vector's own element, so it must not be kept across Carrega, Insere or
// Remove.
const ItemCupom* ModeloItensCupom::Item(int linha) const {
    if (linha < 0 || linha >= static_cast<int>(itens_.size())) return nullptr;
    return &itens_[itens_.size() - 1 - static_cast<std::size_t>(linha)];
}

// Only the returned value is held at zero; soma_ keeps its negative amount, so later additions and
// removals still balance.
platform::Currency ModeloItensCupom::Total() const {
    return soma_ < platform::Currency() ? platform::Currency() : soma_;
}

int ModeloItensCupom::rowCount(const QModelIndex& parent) const {
    // A table has no child rows, so a valid parent gets 0, as Qt expects of table models.
    return parent.isValid() ? 0 : static_cast<int>(itens_.size());
}
int ModeloItensCupom::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 8; }

QVariant ModeloItensCupom::data(const QModelIndex& index, int role) const {
    // An invalid index has row -1, for which Item returns nullptr, so the cell stays empty.
    const ItemCupom* i = Item(index.row());
    if (!i) return {};
    if (role == Qt::TextAlignmentRole) return index.column() >= 4 || index.column() == 0 ? direita() : QVariant();
    if (role != Qt::DisplayRole) return {};
    switch (index.column()) {
        case 0:
            return i->idItem;
        case 1:
            return q(i->codigo);
        case 2:
            return q(i->descricao);
        case 3:
            return q(i->unidade);
        case 4:
            return q(FormataNumero(i->qtd, 3));
        case 5:
            return q(FormataNumero(i->vlrUnit, 2));
        case 6:
            return q(FormataNumero(i->vlrDesconto, 2));
        case 7:
            return q(FormataNumero(i->vlrTotal, 2));
    }
    return {};
}

QVariant ModeloItensCupom::headerData(int section, Qt::Orientation orientation, int role) const {
    static const char* const titulos[] = {"Seq",   "Código",         "Descrição", "Unidade",
                                          "Quant", "Preço Unitário", "Desconto",  "Preço Total"};
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal || section < 0 || section >= 8) return {};
    return QString::fromUtf8(titulos[section]);
}

ModeloPagamento::ModeloPagamento(Gravador grava, QObject* parent)
    : QAbstractTableModel(parent), grava_(std::move(grava)) {}

void ModeloPagamento::Carrega(std::vector<LinhaPagamento> linhas) {
    beginResetModel();
    linhas_ = std::move(linhas);
    endResetModel();
}

int ModeloPagamento::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(linhas_.size());
}
int ModeloPagamento::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 2; }

QVariant ModeloPagamento::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= static_cast<int>(linhas_.size())) return {};
    const auto& l = linhas_[static_cast<std::size_t>(index.row())];
    if (role == Qt::TextAlignmentRole) return index.column() == 1 ? direita() : QVariant();
    // The editor starts from the same formatted text that the cell shows, and setData reads that
    // form back.
    if (role != Qt::DisplayRole && role != Qt::EditRole) return {};
    if (index.column() == 0) return q(l.dsProcesso);
    return q(FormataNumero(l.vlrPago, 2));
}

bool ModeloPagamento::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::EditRole || !index.isValid() || index.column() != 1 ||
        index.row() >= static_cast<int>(linhas_.size()))
        return false;
    auto& l = linhas_[static_cast<std::size_t>(index.row())];
    // A typed amount in display form; what is not a number is refused.
    auto lido = platform::StrToCurr(app::RetiraPontos(value.toString().toStdString()), platform::Formatos::Padrao());
    if (!lido) return false;
    // Rounded before it is stored, so the routine and the grid hold the same two-decimal amount.
    const platform::Currency v = lido->rounded(2);
    // Called from the grid's editor: a refused statement is shown here and the amount kept.
    try {
        // Runs before l.vlrPago changes: if the routine throws, the row still shows the amount
        // that was stored before. With an empty routine the edit stays in this model only.
        if (grava_) grava_(l.id, v);
    } catch (const std::exception& e) {
        app::Mensagem(e.what(), app::tmErro);
        return false;
    }
    l.vlrPago = v;
    Q_EMIT dataChanged(index, index);
    return true;
}

Qt::ItemFlags ModeloPagamento::flags(const QModelIndex& index) const {
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    // Without this flag Qt opens no editor on the cell; setData checks the same column again.
    if (index.column() == 1) f |= Qt::ItemIsEditable;
    return f;
}

QVariant ModeloPagamento::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal) return {};
    if (section == 0) return QStringLiteral("FORMA DE PAGAMENTO");
    if (section == 1) return QStringLiteral("VALOR");
    return {};
}

QVariant ModeloBuscaProduto::data(const QModelIndex& index, int role) const {
    // Columns: id_produto, ds_produto, vlr_venda, sn_manipulavalor, id_unidade.
    if (index.column() == 2) {
        if (role == Qt::TextAlignmentRole) return direita();
        if (role == Qt::DisplayRole) {
            QVariant v = QIdentityProxyModel::data(index, role);
            // A null price shows as an empty cell rather than as 0,00.
            if (v.isNull()) return QString();
            try {
                return q(FormataNumero(platform::Currency::parse(v.toString().toStdString()), 2));
            } catch (const std::exception&) {
                // A price that does not parse is shown as the source gave it, so one odd value
                // does not throw out of the view's painting.
                return v;
            }
        }
    }
    return QIdentityProxyModel::data(index, role);
}

QVariant ModeloBuscaProduto::headerData(int section, Qt::Orientation orientation, int role) const {
    // The texts follow the query's column order. The fourth is blank on purpose of position: it
    // keeps "Unidade" over column 4.
    static const char* const titulos[] = {"Código", "Descrição", "Valor Unitário", "", "Unidade"};
    if (role == Qt::DisplayRole && orientation == Qt::Horizontal && section >= 0 && section < 5)
        return QString::fromUtf8(titulos[section]);
    return QIdentityProxyModel::headerData(section, orientation, role);
}

}  // namespace zorv::pos

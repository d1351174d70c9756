#pragma once
#include <QAbstractTableModel>
#include <QDialog>
#include <memory>
#include <string>
#include <vector>

#include "app/funcoesbd.h"
#include "registries/produto.h"

class QButtonGroup;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QRadioButton;
class QTableView;

namespace zorv::platform {
class Conexao;
}

namespace zorv::registries {

// The listed products: code, stock (hidden), description, price, group and brand; decimal cells
// with thousands separators and two decimals, right-aligned.
class ModeloProdutos : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit ModeloProdutos(QObject* parent = nullptr) : QAbstractTableModel(parent) {}
    int rowCount(const QModelIndex& p = {}) const override;
    int columnCount(const QModelIndex& p = {}) const override;
    QVariant data(const QModelIndex& i, int role) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;

    void Define(std::vector<LinhaProduto> linhas);
    const LinhaProduto& Linha(int r) const { return linhas_.at(static_cast<std::size_t>(r)); }
    // The column of the grid showing the field, -1 when none.
    static int Coluna(const char* campo);

private:
    std::vector<LinhaProduto> linhas_;
};

// "Produtos": the products with their group, sub-group and brand, built in a temporary table on a
// connection of its own; name search, criteria, and the record window, deletion and price label.
class TfrmProdutoSelecao : public QDialog {
    Q_OBJECT
public:
    // Prepares its own connection with the main connection's string (opened on first use).
    explicit TfrmProdutoSelecao(QWidget* owner = nullptr);
    ~TfrmProdutoSelecao() override;

    // Rebuilds the list; true when rebuilt (a failure leaves the grid as it was).
    bool Pesquisar();
    // The search windows of the brand and group criteria; true on OK with the chosen row.
    static bool PesquisaMarca(std::string& codigo, std::string& descricao);
    static bool PesquisaGrupo(std::string& codigo, std::string& descricao);

    void clbCriterioClickCheck(int item);
    void rgCriterioClick();
    void btnVisualizarClick();
    void BitBtn1Click();  // &Incluir
    void BitBtn5Click();  // Excluir
    void BitBtn4Click();  // Im&primir

    // Rows listed, the current one (-1 when none) and its code.
    int Linhas() const;
    int LinhaAtual() const;
    std::string CodigoAtual() const;
    void IrPara(int linha);

    // One condition per criterion item; empty when off.
    std::vector<app::SqlCond> Criterios;

    QListWidget* clbCriterio = nullptr;
    QLineEdit* edtProduto = nullptr;
    QGroupBox* rgCriterio = nullptr;
    QRadioButton* rbIniciaCom = nullptr;
    QRadioButton* rbContem = nullptr;
    QTableView* dbProduto = nullptr;
    ModeloProdutos* qryProduto = nullptr;
    QPushButton *BitBtn1 = nullptr, *btnVisualizar = nullptr, *BitBtn5 = nullptr, *BitBtn4 = nullptr;

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    platform::Conexao& estoque();
    // Rebuilds and makes the product of that code (or else that row) current again.
    void recarrega(const std::string& codigo, int linha);
    void abreProduto(const std::string& codigo);

    std::unique_ptr<platform::Conexao> ADOEstoque;
    std::string stringConexao_;
    QButtonGroup* criterio_ = nullptr;
};

inline TfrmProdutoSelecao* frmProdutoSelecao = nullptr;

// "Não foi possível preparar os dados para processamento !\rTente novamente. Persistindo o problema
// entre em contato com a Vordal "
inline constexpr const char* kMsgFalhaPreparo =
    "Não foi possível preparar os dados para processamento !\rTente novamente. Persistindo o problema entre em "
    "contato com a Vordal ";

// Registers the list as the side panel's product window.
void RegistraProdutoSelecao();

}  // namespace zorv::registries

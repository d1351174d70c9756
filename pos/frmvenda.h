#pragma once
#include <QDialog>
#include <functional>
#include <optional>
#include <string>

#include "app/registro_janelas.h"
#include "pos/vendacupom.h"

class QLineEdit;
class QMenu;
class QPushButton;
class QSqlQueryModel;
class QStackedWidget;
class QTableView;
class QStatusBar;

namespace zorv::platform {
class Conexao;
}

namespace zorv::pos {

class ModeloItensCupom;
class ModeloBuscaProduto;

// The cashier's screen: items rung up into CupomTMP by code (a scanner types into edtCodigo)
// or by description (F3), corrected, deleted and discounted; F12 finishes the sale.
class TfrmVenda : public QDialog {
    Q_OBJECT
public:
    // The temporary table lives on the connection given (the program's when none).
    explicit TfrmVenda(QWidget* owner = nullptr, platform::Conexao* conexao = nullptr);
    ~TfrmVenda() override;

    platform::Conexao& Conexao();
    // "TOTAL DA VENDA" in display form.
    std::string TotalVenda() const;
    // Rows of the item grid.
    int Itens() const;

    // A fresh sale: CupomTMP recreated, grid and total refreshed; false after the statement's message.
    bool CriaCupomTMP();
    // Total and grid read again from the database, the first row current, LimpaItem.
    void AtualizaItens();
    void LimpaItem(bool qtdHabilitada);
    bool ValidaItem();
    bool GravaItem();

    // The window's handlers.
    bool FormCloseQuery();
    void edtCodigoEnter();
    void edtCodigoExit();
    void edtQtdExit(QLineEdit* saiu);
    void btnGravaClick();
    void Alterar1Click();
    void Excluir1Click();
    void Concederdesconto1Click();
    void btnBuscaProdutoClick();
    void edtBuscaProdutoChange();
    // Picks the current product of the search list.
    void dbgBuscaProdutoDblClick();
    void Vendasdodia1Click();
    void Empresa1Click();
    void ltimocupomgerado1Click();
    // Double click on the description: a skin file chosen in the skin dialog applies at once.
    void lblProdutoDblClick();
    // F12: the payment window, the recording and the document (FinalizaVenda of the
    // finishing routines); the next sale starts once the sale is recorded.
    void FinalizaVenda();

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void reject() override;
    bool eventFilter(QObject* obj, QEvent* e) override;

private:
    void voltaPrincipal();
    void moveBusca(int passo);
    void carregaEdicao(bool desconto);
    int idItemAtual() const;
    // What AtualizaItens shows, from the grid's own items after one was saved or deleted.
    void mostraItens();

    std::optional<ProdutoVenda> produto_;  // the product edtCodigoExit found for the code field

    platform::Conexao* conexao_ = nullptr;
    int idEdicao_ = 0;          // the item being changed or discounted
    bool finalizando_ = false;  // pos::FinalizaVenda is running
    QStackedWidget* nbControle;
    QWidget* tsPrincipal;
    QWidget* tsConsulta;
    QLineEdit* edtCodigo;
    QLineEdit* lblProduto;
    QLineEdit* edtQtd;
    QLineEdit* edtVlrUnit;
    QLineEdit* edtDesconto;
    QLineEdit* edtVlrTotal;
    QLineEdit* edtTotalVenda;
    QPushButton* btnGrava;
    QTableView* DBGrid1;
    ModeloItensCupom* qryItens;
    QMenu* PopupMenu1;
    QLineEdit* edtBuscaProduto;
    QTableView* dbgBuscaProduto;
    QSqlQueryModel* qryBuscaProduto;
    ModeloBuscaProduto* busca_;
    QStatusBar* Status;
};

// The window while it is open; empty otherwise.
inline TfrmVenda* frmVenda = nullptr;

// The windows of the sale window's menu ("Vendas do dia", "Cupom Fiscal"); unset answers
// "Módulo não disponível".
inline app::FabricaModal AbreVendaConsulta;
inline app::FabricaModal AbreConfiguraNFCe;

// Registers the sale window with the program's window registry (Janela::Venda).
void RegistraJanelasVenda();

}  // namespace zorv::pos

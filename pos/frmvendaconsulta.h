#pragma once
#include <QDialog>
#include <functional>
#include <string>
#include <vector>

#include "pos/vendaconsulta.h"

class QListWidget;
class QPushButton;
class QTableView;

namespace zorv::pos {

struct ContextoNFCe;
class ModeloVendaConsulta;

// The day browser of sales ("Consulta Venda"): every company and store, newest first, filtered by
// number, issue date and total; reprint or late issue of the NFC-e, its cancellation and the
// order's reprint for the selected sale.
class TfrmVendaConsulta : public QDialog {
    Q_OBJECT
public:
    // imprimePedido prints one copy of a sale's order (true when printed).
    TfrmVendaConsulta(ContextoNFCe& ctx, std::function<bool(const std::string& idVenda)> imprimePedido,
                      QWidget* owner = nullptr);
    ~TfrmVendaConsulta() override;

    // Ticks "Emissão" for today and builds the list (when the window shows).
    void FormShow();
    // The filter of item i was ticked or unticked: asks its range, rebuilds the list.
    void clbCriterioClickCheck(int item);
    // "Imprimir Cupom", "Cancelar Cupom", "Imprimir Pedido".
    void Button1Click();
    void btnCancelaClick();
    void Button2Click();
    // Opens the list with the active filters and sets the check list's hint.
    void MontaConsultaVenda();

    // id_venda of the selected row, "" when none.
    std::string VendaSelecionada() const;
    // Selects the row of the sale (none when absent).
    void SelecionaVenda(const std::string& idVenda);
    const std::vector<FiltroVenda>& Filtros() const { return filtros_; }

protected:
    void showEvent(QShowEvent* e) override;

private:
    // Runs an action; after true the list is reopened with the same row selected.
    void acao(const std::function<bool(const std::string&)>& f);
    void marca(int item, bool marcado);

    ContextoNFCe& ctx_;
    std::function<bool(const std::string&)> imprimePedido_;
    std::vector<FiltroVenda> filtros_;
    bool mostrada_ = false;
    QListWidget* clbCriterio;
    QTableView* DBGrid1;
    ModeloVendaConsulta* qryMovimento;
    QPushButton* Button1;
    QPushButton* btnCancela;
    QPushButton* Button2;
};

// The window while it exists; empty otherwise.
inline TfrmVendaConsulta* frmVendaConsulta = nullptr;

// Sets AbreVendaConsulta (the sale window's "Relatórios" / "Vendas do dia") to the browser over the
// main window's connection, fiscal component and receipt printer.
void RegistraVendaConsulta();

}  // namespace zorv::pos

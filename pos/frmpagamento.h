#pragma once
#include <QDialog>
#include <string>
#include <vector>

#include "pos/vendapagamento.h"

class QLineEdit;
class QPushButton;
class QTableView;

namespace zorv::platform {
class Conexao;
}

namespace zorv::pos {

class ModeloPagamento;

// The payment window: the amount due spread over the active processes of PagamentoTMP;
// refuses an underpayment, asks for a client for an "02" process and computes the change.
class TfrmVendaFinaliza : public QDialog {
    Q_OBJECT
public:
    // Builds PagamentoTMP on the connection (the program's when none is given) and lists it.
    explicit TfrmVendaFinaliza(QWidget* owner = nullptr, platform::Conexao* conexao = nullptr);
    ~TfrmVendaFinaliza() override;

    // "TOTAL A PAGAR", set by the caller in display form.
    void DefineTotal(const std::string& texto);
    // "TOTAL A PAGO" and "T R O C O" as written by OK, display form.
    std::string VlrTotal() const;
    std::string VlrPago() const;
    std::string Troco() const;
    // The client chosen for an "02" payment; empty when none was needed.
    const std::string& IdCliente() const { return idCliente_; }
    // The payment rows as entered.
    std::vector<LinhaPagamento> Pagamentos() const;

    // The checks of OK; closes with OK when they pass.
    void btnOKClick();

protected:
    bool eventFilter(QObject* obj, QEvent* e) override;

private:
    platform::Conexao& conexao();
    void postaEdicao();
    void focaValor();

    platform::Conexao* conexao_ = nullptr;
    std::string idCliente_;
    QLineEdit* edtVlrTotal;
    QLineEdit* edtVlrPago;
    QLineEdit* edtTroco;
    QTableView* dbPagamento;
    ModeloPagamento* qryProcesso;
    QPushButton* btnOK;
    QPushButton* BitBtn2;
};

// The window while it is open; empty otherwise.
inline TfrmVendaFinaliza* frmVendaFinaliza = nullptr;

}  // namespace zorv::pos

#pragma once
#include <QDialog>
#include <optional>
#include <string>

#include "pos/consumidor.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace zorv::pos {

// The consumer identification window of an NFC-e ("Cliente"): CPF/CNPJ, name and address with
// the municipality code; closes with OK only when the checks of "&Gravar" pass.
class TfrmVendaCliente : public QDialog {
    Q_OBJECT
public:
    // Without a connection the program's connection is used.
    explicit TfrmVendaCliente(QWidget* owner = nullptr, platform::Conexao* conexao = nullptr);
    ~TfrmVendaCliente() override;

    // Empties the document and sets the label and mask of the person kind chosen.
    void cbPessoaSelect();
    // "&Gravar": the checks, then OK.
    void BitBtn1Click();
    // Copies a registered client chosen in the client lookup.
    void btnPesqClick();
    // The municipality lookup (also F3 in edtIBGE).
    void btnPesqIBGEClick();
    // Shows the municipality's name of the code typed.
    void edtIBGEChange();

    // The fields as they stand.
    ConsumidorNFCe Consumidor() const;
    // Fills the fields (the person kind first, then the document).
    void MostraConsumidor(const ConsumidorNFCe& c);

protected:
    bool eventFilter(QObject* obj, QEvent* e) override;

private:
    platform::Conexao& conexao() const;

    platform::Conexao* conexao_;
    QComboBox* cbPessoa;
    QLabel* Label3;
    QLineEdit* edtCpfCgc;
    QLineEdit* edtNome;
    QLineEdit* edtEndereco;
    QLineEdit* edtNumero;
    QLineEdit* edtComplemento;
    QLineEdit* edtBairro;
    QLineEdit* edtCep;
    QLineEdit* edtCidade;
    QComboBox* edtUF;
    QLineEdit* edtIBGE;
    QLabel* lblIBGE;
    QPushButton* btnPesq;
    QPushButton* btnPesqIBGE;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;
};

// The window while it exists; empty otherwise.
inline TfrmVendaCliente* frmVendaCliente = nullptr;

// Shows the consumer window modally over owner and, on OK, writes the consumer into the sale;
// nullopt when cancelled, false when the update failed (after the driver's message), true when stored.
std::optional<bool> IdentificaConsumidorNFCe(QWidget* owner, const std::string& idVenda);

}  // namespace zorv::pos

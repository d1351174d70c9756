#pragma once
#include <QDialog>
#include <string>

class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QWidget;

namespace zorv::platform {
class Conexao;
}

namespace zorv::registries {

// The carrier of a client's goods, as stored in its Cli_For row.
struct DadosTransporte {
    std::string transportador, endereco, municipio, uf, cnpj, ie, placa;
    int frete = 0;  // 0 "1 - Emitente", 1 "2 - Destinatário"
};

// The carrier dialog: shows and edits the eight carrier columns; the button panel only for
// categories "M" and "S".
class TfrmNotaFiscalTransportador : public QDialog {
    Q_OBJECT
public:
    explicit TfrmNotaFiscalTransportador(QWidget* owner = nullptr);

    void Preenche(const DadosTransporte& d);
    // The texts as typed; a mask left blank gives an empty text.
    DadosTransporte Dados() const;

protected:
    void showEvent(QShowEvent* e) override;

private:
    QLineEdit* edtTransportador;
    QLineEdit* edtEndereco;
    QLineEdit* edtMunicipio;
    QComboBox* cbUf;
    QLineEdit* edtCnpj;
    QLineEdit* edtIE;
    QLineEdit* edtPlaca;
    QRadioButton* rbEmitente;
    QRadioButton* rbDestinatario;
    QWidget* Panel1;
    QPushButton* btnGrava;
    QPushButton* btnCancela;
};

// The dialog while it is open; empty otherwise.
inline TfrmNotaFiscalTransportador* frmNotaFiscalTransportador = nullptr;

// Reads the carrier columns of the client, shows the dialog modally and on OK stores them
// ("Gravado com sucesso !", or "Não foi possível alterar informações do transportador");
// true when stored. Database errors while reading pass to the caller; the dialog is released.
bool DadosTransportador(QWidget* owner, const std::string& idClifor, platform::Conexao* conexao = nullptr);

}  // namespace zorv::registries

#pragma once
#include "app/frmcadastrochave.h"

class QCheckBox;
class QComboBox;

namespace zorv::accounts {

// "Banco": the banks (BANCO), opened by the bank-account window's inclusion handler.
class TfrmBancos : public app::TfrmCadastroChave {
    Q_OBJECT
public:
    explicit TfrmBancos(QWidget* owner = nullptr, platform::Conexao* conexao = nullptr);

protected:
    std::vector<std::string> Colunas() const override;
    std::vector<app::Valor> Valores() const override;
    bool Preenchido() const override;
    // Refuses a bank without classification: "Selecione a classificação !".
    bool Confere() override;
    void Limpa() override;

private:
    QLineEdit* edtNumero;
    QComboBox* cbLayout;
    QCheckBox* cbAtivo;
    QComboBox* cbClasse;
};

inline TfrmBancos* frmBancos = nullptr;

// The opener of the inclusion handler: the window in insertion mode ("Inclusão de Banco"), modal.
int AbreBancos(QWidget* owner);

}  // namespace zorv::accounts

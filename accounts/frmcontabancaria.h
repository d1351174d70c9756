#pragma once
#include <QDialog>
#include <functional>
#include <string>

#include "accounts/contabancaria.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace zorv::app {
class TfrmProcurar;
}
namespace zorv::platform {
class Conexao;
}

namespace zorv::accounts {

// "Cadastro de Contas Bancárias": one bank account of a client or supplier. In insertion mode
// (Tag 0) "&Gravar" records a new account and turns to alteration (Tag 1), where bank, branch
// and account are locked and every save rewrites the same row.
class TfrmContaBancaria : public QDialog {
    Q_OBJECT
public:
    explicit TfrmContaBancaria(QWidget* owner = nullptr, platform::Conexao* conexao = nullptr);
    ~TfrmContaBancaria() override;

    std::string IdCliFor;  // the owner's code
    int Tag = 0;           // 0 insertion, 1 alteration
    // Run after every successful save with the account as saved (the client window reloads its
    // list there and copies the row back).
    std::function<void(const ContaBancaria&)> AposGravar;

    // Fills the edits from a stored account, locks its key and turns to alteration mode.
    void CarregaConta(const ContaBancaria& conta);
    // The account as the edits hold it.
    ContaBancaria Conta() const;

    // Enables "&Gravar" while bank (active), branch, account, holder and a date digit are given
    // and the reduced code is empty or names an account of the last level.
    void HabilitaGravar();
    // The inclusion handler of the bank search's "&Novo".
    void IncluirBanco(app::TfrmProcurar& procura);
    void btnProcuraClick();
    void BitBtn1Click();
    void btnGravaClick();

    QLineEdit* edtBanco;
    QPushButton* btnProcura;
    QLabel* lblNmBanco;
    QLineEdit* edtAgencia;
    QLineEdit* edtAgenciaDigito;
    QLineEdit* edtContaCorrente;
    QLineEdit* edtTitular;
    QLineEdit* edtContacx;
    QPushButton* BitBtn1;
    QLabel* lblContacx;
    QLineEdit* edtCodigoContabil;
    QCheckBox* cbPrincipal;
    QLineEdit* edtAbertura;
    QPushButton* BtnNovo;
    QPushButton* btnGrava;
    QPushButton* btnCancela;

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    platform::Conexao& conexao();
    void edtBancoChange();
    void edtContacxChange();
    void travaChave();

    platform::Conexao* conexao_;
};

// The window while it exists; empty otherwise.
inline TfrmContaBancaria* frmContaBancaria = nullptr;

// The client window's opening: created into frmContaBancaria (owner `owner`), caption "Cadastro
// de Contas Bancárias", prepared by `prepara` (insertion preset or the copy of a listed row),
// IdCliFor set, shown modally and released. An error before it shows releases it silently.
int AbreContaBancaria(QWidget* owner, const std::string& idCliFor,
                      const std::function<void(TfrmContaBancaria&)>& prepara, platform::Conexao* conexao = nullptr);

}  // namespace zorv::accounts

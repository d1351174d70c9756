#pragma once
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace zorv::platform {
class Conexao;
}

namespace zorv::app {

// The password change of the logged-in user (or the first password of a user without one).
class TfrmAlteraSenha : public QDialog {
    Q_OBJECT
public:
    explicit TfrmAlteraSenha(QWidget* owner = nullptr);
    void DefineConexao(platform::Conexao& c) { conexao_ = &c; }

    // Sets the mode from SenhaUsuario; without a logged-in user shows the error and closes.
    void FormShow();
    void edtSenha1Change();
    void edtSenha3Change();
    void BitBtn1Click();

protected:
    void showEvent(QShowEvent* e) override;

private:
    platform::Conexao& conexao();

    platform::Conexao* conexao_ = nullptr;
    QLabel* lblSenha1;
    QLabel* lblSenha2;
    QLabel* lblSenha3;
    QLineEdit* edtSenha1;
    QLineEdit* edtSenha2;
    QLineEdit* edtSenha3;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;
};

// True while the user shown has no current password (set at each showing).
inline bool SemSenha = false;
// The window while it is open; empty otherwise.
inline TfrmAlteraSenha* frmAlteraSenha = nullptr;

// Creates frmAlteraSenha, shows it modally, releases it; returns the dialog result.
int MostraAlteraSenha(QWidget* owner, platform::Conexao* conexao = nullptr);

}  // namespace zorv::app

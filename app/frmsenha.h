#pragma once
#include <QDialog>
#include <string>

class QLabel;
class QLineEdit;
class QPushButton;

namespace zorv::platform {
class Conexao;
}

namespace zorv::app {

// The login window: collects a user number (its name looked up as it is typed) and a password,
// and remembers the last number in "ZORV.INI". The main window checks what it collected.
class TfrmSenha : public QDialog {
    Q_OBJECT
public:
    explicit TfrmSenha(QWidget* owner = nullptr);
    // The connection of the name lookup (the program's connection when not set).
    void DefineConexao(platform::Conexao& c) { conexao_ = &c; }

    // Fills the number from "ZORV.INI" and focuses the password when there is one.
    void FormShow();
    void edtIDUsuarioChange();
    void btnPesqUsuarioClick();
    void BitBtn1Click();
    // F9: the SQL console, after the stored connection's database password (no login needed).
    void AbreConsole();
    void HabilitaBotaoOK();

    std::string IdUsuario() const;
    std::string Usuario() const;  // the caption of lblUsuario
    std::string Senha() const;

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* obj, QEvent* e) override;

private:
    platform::Conexao& conexao();

    platform::Conexao* conexao_ = nullptr;
    QLineEdit* edtIDUsuario;
    QPushButton* btnPesqUsuario;
    QLabel* lblUsuario;
    QLineEdit* edtSenha;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;
};

// The login window while it is open; empty otherwise.
inline TfrmSenha* frmSenha = nullptr;

// What the login window collected on OK.
struct DadosLogin {
    std::string id, nome, senha;
};
// Creates frmSenha, shows it modally and releases it; nullopt on Cancel.
std::optional<DadosLogin> MostraLogin(QWidget* owner, platform::Conexao* conexao = nullptr);

}  // namespace zorv::app

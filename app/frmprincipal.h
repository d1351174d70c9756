#pragma once
#include <QMainWindow>
#include <QPointer>
#include <QStringList>
#include <functional>
#include <map>
#include <memory>

#include "app/registro_janelas.h"

class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QPushButton;
class QStackedWidget;
class QTimer;

namespace zorv::platform {
class Conexao;
}

namespace zorv::app {

// The main window: MDI frame with the side panel, menu and status bar; owner of the program's
// connection and shared components; logs the user in on its first activation.
class TfrmPrincipal : public QMainWindow {
    Q_OBJECT
public:
    // With a connection given (tests) the window uses it; otherwise it owns its own.
    explicit TfrmPrincipal(platform::Conexao* conexao = nullptr);
    ~TfrmPrincipal() override;

    // The start-up sequence; false when the program must end.
    bool FormCreate(const QStringList& argumentos);
    // Sets AreaTrabalho from the work area.
    void FormShow();
    // Login loop and sale window, once; nothing when a user is logged in.
    void FormActivate();
    void btnOrcamentoClick();
    // Shows the page of the tag (0 "Cadastro", 1 "Movimentação").
    void btnMovimentacaoClick(int tag);
    void btnProdutoClick();
    void btnClientesClick();
    void Image14Click();
    void Image15Click();
    void btnMarcaAClick();
    void GerenciadorBanco1Click();
    void AlterarSenha1Click();
    void Relatrios1Click();
    void Timer1Timer();

    platform::Conexao& ConexaoMySQL();
    // A shared component registered by the program entry, or nullptr.
    Componente* ComponenteDe(TipoComponente t) const;
    // How the program ends (tests replace it).
    void DefineEncerramento(std::function<void()> f) { encerra_ = std::move(f); }
    // The MDI child of a window while it is open.
    QMdiSubWindow* JanelaMdi(Janela j) const;

protected:
    bool event(QEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void abreMdi(Janela j, bool ocupaArea);

    std::unique_ptr<platform::Conexao> conexaoPropria_;
    platform::Conexao* conexao_;
    std::map<TipoComponente, std::unique_ptr<Componente>> componentes_;
    std::map<Janela, QPointer<QMdiSubWindow>> mdis_;
    std::function<void()> encerra_;
    bool ativando_ = false;
    bool encerrando_ = false;

    QMdiArea* mdiArea;
    QWidget* Panel1;
    QLabel* lblRotuloMenu;
    QStackedWidget* nbMenu;
    QPushButton* btnMovimentacao;
    QPushButton* btnCadastro;
    QLabel* paineis_[6];
    QTimer* Timer1;
};

// The main window; empty before it is made and after it goes.
inline TfrmPrincipal* frmPrincipal = nullptr;

// The text of the main window's status-bar panel `i` (0 to 5); empty without a main window.
QString TextoPainelPrincipal(int i);
// Filter of the skin file dialog.
inline constexpr const char* kFiltroSkin = "Arquivo de configuração (*.SKN)|*.SKN";

}  // namespace zorv::app

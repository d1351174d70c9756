#pragma once
#include <QDialog>
#include <QStringList>

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QStatusBar;

namespace zorv::registries {

// The report wizard: the report chosen on the first page, its filter on the second, previewed by
// "Concluir" ("Venda do dia", "Produtos cadastrados").
class TfrmGeradorRelatorio : public QDialog {
    Q_OBJECT
public:
    explicit TfrmGeradorRelatorio(QWidget* owner = nullptr);

    void FormShow();
    // Shows the first options with these names and hides the others.
    void MontaOpcoes(const QStringList& nomes);
    void btnAvancarClick();
    void btnVoltarAtivoClick();
    void btnConcluirClick();
    void nbRelatorioPageChanged();
    void SelecionaFiltro();
    void AtivaBotoes(bool avancar, bool voltarAtivo);
    void edtGrupoChange();
    void edtGrupoSubChange();
    void btnPesqGrupoClick();
    void btnPesqGrupoSubClick();
    // The caption of the ticked option, empty when none.
    QString Escolhido() const;

    QStackedWidget* nbRelatorio = nullptr;
    QGroupBox* gbRelatorio = nullptr;
    QRadioButton* rbOpcao[13] = {};
    QLineEdit *edtDataI = nullptr, *edtDataF = nullptr;
    QStackedWidget* nbFiltro = nullptr;
    QCheckBox* cbSintetico = nullptr;
    QLineEdit *edtGrupo = nullptr, *edtGrupoSub = nullptr;
    QPushButton *btnPesqGrupo = nullptr, *btnPesqGrupoSub = nullptr;
    QLabel *lblGrupo = nullptr, *lblGrupoSub = nullptr;
    QButtonGroup* rgProdutoOrdem = nullptr;
    QPushButton *btnAvancar = nullptr, *btnConcluir = nullptr, *btnVoltarAtivo = nullptr, *btnVoltarInativo = nullptr;
    QStatusBar* Status = nullptr;
    QLabel* lblStatusRelatorio = nullptr;

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    QButtonGroup* opcoes_ = nullptr;
    bool datasAtivas() const;
};

inline TfrmGeradorRelatorio* frmGeradorRelatorio = nullptr;

// Registers the wizard as the main window's "Relatórios".
void RegistraGeradorRelatorio();

}  // namespace zorv::registries

#pragma once
#include <QDialog>
#include <string>

#include "accounts/planoconta.h"

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QWidget;

namespace zorv::platform {
class Conexao;
}

namespace zorv::accounts {

// "Nível do Plano de Contas": enters one node of the chart, a new one (the code edit enabled) or
// a change of a stored one (the code edit disabled, showing the masked code). Opened modally by
// the chart browser, which rebuilds its tree afterwards.
class TfrmPlContaCadastro : public QDialog {
    Q_OBJECT
public:
    explicit TfrmPlContaCadastro(QWidget* owner = nullptr, platform::Conexao* conexao = nullptr);

    // Prepares a new node of `nivel` under the parent codes in `codigos` (levels below it), with
    // `digitos` digits; `conta` shows the account panel.
    void AbreInclusao(int nivel, const CodigosPlano& codigos, int digitos, bool conta);
    // Prepares the change of a stored node, shown with its masked code.
    void AbreAlteracao(const NoPlano& no, const std::string& mascara, int digitos, bool conta);

    // The fields the opener sets.
    std::string Nivel;
    CodigosPlano IdPlano;
    int Digitos = 1;
    std::string IdContacx;

    void HabilitaGravar();
    bool IncluiConta();
    bool AlteraConta();
    void CarregaRateio();
    bool ValidaRateio();

protected:
    void showEvent(QShowEvent* e) override;
    void done(int r) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    platform::Conexao& conexao();
    int nivel() const;
    bool insercao() const;
    NoPlano noDaJanela() const;
    void FormShow();
    // The exit check of the code edit; false (after its message, focus back) when it fails.
    bool edtCodigoExit();
    void BtnNovoClick();
    void btnGravaClick();

    QLineEdit* edtCodigo;
    QLineEdit* edtNome;
    QWidget* pnParam;
    QCheckBox* cbRelatorio;
    QCheckBox* cbEstrutura;
    QCheckBox* cbOculta;
    QGroupBox* rgClasse;
    QButtonGroup* rgClasseItens;
    QPushButton* BtnNovo;
    QPushButton* btnGrava;
    QPushButton* btnCancela;
    int qryVinculo = 0;  // apportionment lines of the node, loaded by CarregaRateio
    platform::Conexao* conexao_;
};

// The window while it is open; empty otherwise.
inline TfrmPlContaCadastro* frmPlContaCadastro = nullptr;

}  // namespace zorv::accounts

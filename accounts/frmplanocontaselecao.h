#pragma once
#include <QDialog>
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "accounts/planocontaselecao.h"

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTableView;
class QWidget;

namespace zorv::platform {
class Conexao;
}

namespace zorv::accounts {

class ModeloPlanoContas;

// "Plano de Contas": the whole chart as one indented list on a connection of its own, with node
// insertion, change, deletion and classification, and the picker of a reduced code.
class TfrmPlanoContaSelecao : public QDialog {
    Q_OBJECT
public:
    // Opens its own connection with the main connection's string and builds the list.
    explicit TfrmPlanoContaSelecao(QWidget* owner = nullptr);
    ~TfrmPlanoContaSelecao() override;

    // Rebuilds the temporary table and shows every level present.
    void MontaPlanoContas();
    // Collapses or opens the list at the row as a double-click does.
    void GradeDblClick(int linha);
    bool ExcluiConta();
    bool GravaClassificacao(const std::string& codigo);

    // The rows listed and the current one (-1 when none).
    const std::vector<LinhaPlano>& Linhas() const;
    int LinhaAtual() const;
    void IrPara(int linha);
    // The reduced code of the current row; empty when the list is empty.
    std::string ContaSelecionada() const;

    int NivelMaximo = 0;
    int NivelExibido = 0;
    std::array<int, 6> DigitosNivel{1, 1, 1, 1, 1, 1};

protected:
    void showEvent(QShowEvent* e) override;
    void done(int r) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void abreLista(int nivel, const std::string& busca);
    void edtBuscaChange();
    void btnGrupoClick();
    void btnSubGrupoClick();
    void btnContaClick();
    void btnAlteraClick();
    void SpeedButton3Click();
    void mnuReceitaClick(const std::string& codigo, const std::string& nome);
    void FormShow();
    void FormClose();
    const LinhaPlano* atual() const;
    std::string mascaraAte(int nivel) const;

    std::unique_ptr<platform::Conexao> ADOPlano;
    ModeloPlanoContas* qry;
    QTableView* Grade;
    QWidget* pnBotao;
    QPushButton* btnGrupo;
    QPushButton* btnSubGrupo;
    QPushButton* btnConta;
    QPushButton* btnAltera;
    QPushButton* SpeedButton3;
    QLineEdit* edtBusca;
    QPushButton* btnOK;
    QLabel* lblContaCx;
    QMenu* PopupMenu1;
    QAction* mnuReceita;
    QAction* mnuDespesaFixa;
    QAction* mnuDespesaVariavel;
};

// The window while it is open; empty otherwise.
inline TfrmPlanoContaSelecao* frmPlanoContaSelecao = nullptr;

// Opens the browser modally as the client and bank-account windows do: the reduced code picked
// with "Concluido (F11)" (empty for an empty chart), nothing when closed any other way.
std::optional<std::string> SelecionaContaPlano(QWidget* owner);

}  // namespace zorv::accounts

#pragma once
#include <QDialog>
#include <QString>
#include <memory>
#include <string>
#include <vector>

#include "app/funcoesbd.h"
#include "platform/report/relatorio.h"
#include "registries/frmclienteselecao.h"

class QCheckBox;
class QLineEdit;
class QListWidget;
class QButtonGroup;
class QRadioButton;
class QTabWidget;
class QLabel;
class QPushButton;

namespace zorv::platform {
class Conexao;
}

namespace zorv::registries {

// What the client registry report lists.
struct FiltroRelCadastral {
    enum class Por { Codigo, Nome, Cidade } por = Por::Codigo;
    std::string inicial, final;
    bool subClassificacao = false;
    std::vector<std::string> classes;  // codes of the ticked classifications
    SituacaoCliente situacao = SituacaoCliente::Ativo;
    enum class Ordem { Codigo, Nome, Classificacao, Cidade } ordem = Ordem::Codigo;
    bool linha2 = true;
    bool compartilhado = false;  // registries shared: classifications of every company
};

// The report's statement: clients (kinds 1, 2, 4) of every company with their classification
// (matched in the client's own company and store unless shared) and one telephone.
app::InstrucaoSQL MontaConsultaRelCadastral(const FiltroRelCadastral& f);
// The registry report over that statement; `empresa` and `almoxarifado` follow "Empresa: " and "Grupo: ".
std::unique_ptr<platform::report::Relatorio> MontaRelCadastroCliFor(platform::Conexao& c, const FiltroRelCadastral& f,
                                                                    const QString& empresa,
                                                                    const QString& almoxarifado);

// The filter dialog of the registry report.
class TfrmFiltroRelCadastral : public QDialog {
    Q_OBJECT
public:
    explicit TfrmFiltroRelCadastral(QWidget* owner = nullptr);
    ~TfrmFiltroRelCadastral() override;

    void FormShow();
    void rgFiltroClienteClick();
    // Loads the classifications (or sub-classifications) of the registry kind.
    void rbClasseClick();
    FiltroRelCadastral Filtro() const;

    char TipoCadastro = 'C';
    QTabWidget* pgControle = nullptr;
    QWidget* tbCliFor = nullptr;
    QButtonGroup* rgFiltroCliente = nullptr;
    QLabel *lblFiltroI = nullptr, *lblFiltroF = nullptr;
    QLineEdit *edtFiltroI = nullptr, *edtFiltroF = nullptr;
    QRadioButton *rbClasse = nullptr, *rbClasseSub = nullptr;
    QListWidget* clbClasse = nullptr;
    QButtonGroup* rgSituacao = nullptr;
    QButtonGroup* rgOrdemCliFor = nullptr;
    QCheckBox* cbExibeLinha2 = nullptr;
    QPushButton *BitBtn1 = nullptr, *BitBtn2 = nullptr;

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
};

inline TfrmFiltroRelCadastral* frmFiltroRelCadastral = nullptr;

// The client list's "Cadastral": the filter dialog, then the report's preview.
void RelatorioCadastral(QWidget* owner);

}  // namespace zorv::registries

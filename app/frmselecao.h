#pragma once
#include <QDialog>
#include <QVariant>
#include <string>
#include <utility>
#include <vector>

#include "app/funcoesbd.h"

class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableView;
class QWidget;

namespace zorv::platform {
class Conexao;
}

namespace zorv::app {

class ModeloConsulta;

// One column of a selection list's grid.
struct ColunaSelecao {
    const char* titulo;
    const char* coluna;
};

// What makes one selection window: its table, key and description columns, grid and rules.
struct DefinicaoSelecao {
    const char* nome;  // objectName of the window
    const char* caption;
    const char* tabela;
    const char* chave;
    const char* descricao;
    std::vector<ColunaSelecao> colunas;
    bool criterioLimpa = true;  // a criterion change empties and focuses the search, and under
                                // "Código" the search takes only digits
};

// Key columns and values of a row, to find it in a list.
using ChaveLinha = std::vector<std::pair<std::string, QVariant>>;

// A searchable list of one table with "&Incluir" and "&Alterar" ("Im&primir" has no action):
// an MDI child of the main window, or a picker shown modally with ModoSelecao, where a
// double-click chooses the row and Esc cancels.
class TfrmSelecao : public QDialog {
    Q_OBJECT
public:
    TfrmSelecao(const DefinicaoSelecao& d, QWidget* owner, platform::Conexao* conexao);
    ~TfrmSelecao() override;

    bool ModoSelecao = false;

    // Reads the list again (at creation and at every change of the search text).
    void CarregaLista();
    // Reads the list again and makes the row with these key values the current one.
    void Atualiza(const ChaveLinha& chave);
    void rgCriterioClick(int criterio);
    void BitBtn1Click();
    void BitBtn2Click();
    void DBGrid1DblClick();
    // Rows listed, the current row (-1 when none) and a field of it as text.
    int Linhas() const;
    int LinhaAtual() const;
    std::string Campo(const std::string& nome) const;

protected:
    // The list's statement: the whole table for an empty search; else the key equal to the text
    // (criterion "Código") or the description beginning with it, ordered by that column.
    virtual InstrucaoSQL MontaLista() const;
    virtual void Incluir() = 0;
    virtual void Alterar() = 0;
    bool eventFilter(QObject* o, QEvent* e) override;
    platform::Conexao& conexao();

    const DefinicaoSelecao def_;
    int criterio_ = 1;  // 0 "Código", 1 "Descrição"
    QWidget* pnBusca;   // the search row, where a list adds its own controls
    QLineEdit* edtBusca;
    QRadioButton* rbCodigo;
    QRadioButton* rbDescricao;
    QTableView* DBGrid1;
    ModeloConsulta* qryLista;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;
    QPushButton* BitBtn3;

private:
    platform::Conexao* conexao_;
};

}  // namespace zorv::app

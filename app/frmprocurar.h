#pragma once
#include <QDialog>
#include <functional>
#include <optional>
#include <string>

#include "app/funcoesbd.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableView;

namespace zorv::platform {
class Conexao;
}

namespace zorv::app {

class ModeloConsulta;

// The search criterion: the description begins with the text, or contains it.
enum CriterioBusca : int { cbIniciaCom = 0, cbContem = 1 };

// The caller's four parts of the search statement (program text; the where's values are bound).
struct PartesProcura {
    std::string select;  // first column aliased Codigo, second Descricao or Nome
    std::string from;
    SqlCond where;
    std::string order;
};

// The description expression of a select part: the text between the first ", " and the alias
// keyword ("as ", "AS ", "As ") found more than two characters after it; nullopt when none.
std::optional<std::string> ExpressaoDescricao(const std::string& select);
// The statement that reads the whole list.
InstrucaoSQL MontaListaProcura(const PartesProcura& partes);
// The statement filtered by the typed text ("%" and "_" match themselves); throws zorv::Exception
// when the description expression cannot be found.
InstrucaoSQL MontaFiltroProcura(const PartesProcura& partes, const std::string& texto, CriterioBusca criterio);

// The generic search window: lists the caller's rows, narrows them as the user types and hands
// back the chosen row's code.
class TfrmProcurar : public QDialog {
    Q_OBJECT
public:
    explicit TfrmProcurar(QWidget* owner = nullptr);
    ~TfrmProcurar() override;

    // The connection of the list (the program's connection when not set).
    void DefineConexao(platform::Conexao& c) { conexao_ = &c; }
    // Sets the four parts (shown in the hidden labels lblSelect, lblFrom, lblWhere, lblOrder).
    void DefinePartes(const PartesProcura& partes);
    // Shows "&Novo", whose click (for categories "M" and "S") calls the routine, then reads the list anew.
    void DefineInclusao(std::function<void(TfrmProcurar&)> incluir);

    // Reads the whole list again (run at every activation; inclusion routines call it too).
    void FormActivate();
    // Filters the list by the typed text.
    void Edit1Change();
    // Stores the criterion, empties the text and focuses it.
    void rgCriterioClick(int indice);
    void DBGrid1DblClick();
    void BtnNovoClick();
    // The criterion in use (the window's tag).
    int Tag() const { return tag_; }
    // Rows listed now, and the text of a field (case-insensitive name) of the current row.
    int Linhas() const;
    std::string Campo(const std::string& nome) const;
    int LinhaAtual() const;

protected:
    void showEvent(QShowEvent* e) override;
    bool event(QEvent* e) override;
    bool eventFilter(QObject* obj, QEvent* e) override;

private:
    void abre(const InstrucaoSQL& i);
    platform::Conexao& conexao();

    platform::Conexao* conexao_ = nullptr;
    PartesProcura partes_;
    std::function<void(TfrmProcurar&)> incluir_;
    int tag_ = cbIniciaCom;
    bool mostrando_ = false;
    QLineEdit* Edit1;
    QRadioButton* rbIniciaCom;
    QRadioButton* rbContem;
    QTableView* DBGrid1;
    ModeloConsulta* qryProcura;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;
    QPushButton* BtnNovo;
    QLabel* lblSelect;
    QLabel* lblFrom;
    QLabel* lblWhere;
    QLabel* lblOrder;
};

// The window while it is open; empty otherwise.
inline TfrmProcurar* frmProcurar = nullptr;

// What the search hands back on OK.
struct ResultadoProcura {
    std::string codigo;
    std::string descricao;  // field Descricao, or Nome
};

// The whole caller protocol: creates frmProcurar, shows it modally, reads the chosen row on OK,
// releases the window and empties frmProcurar. nullopt on Cancel.
std::optional<ResultadoProcura> Procurar(const PartesProcura& partes, const std::string& caption = {},
                                         std::function<void(TfrmProcurar&)> incluir = {}, QWidget* owner = nullptr,
                                         platform::Conexao* conexao = nullptr);

}  // namespace zorv::app

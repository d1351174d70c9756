#pragma once
#include <QAbstractTableModel>
#include <QDialog>
#include <QWidget>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/funcoesbd.h"

class QButtonGroup;
class QGroupBox;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QTableView;

namespace zorv::registries {

enum class SituacaoCliente { Ativo, Inativo, Ambos };
enum class CriterioCliente { Codigo, Nome, Cidade, NomeFantasia, CNPJ, CPF };

// What the client list is filtered and ordered by.
struct FiltroClientes {
    SituacaoCliente situacao = SituacaoCliente::Ativo;
    CriterioCliente criterio = CriterioCliente::Nome;
    std::string busca;                   // the search text
    std::string documento;               // the CPF or CNPJ of the criterion dialog, as typed (mask included)
    std::vector<std::string> ordenacao;  // columns in the order their titles were clicked
    bool compartilhado = false;          // registries shared by every company and store
    std::string empresa, almoxarifado;
};

// The list statement: clients (kinds 1, 2, 4) with one telephone each, by situation, company and store
// (unless shared) and criterion; "%" and "_" in the search text match themselves.
app::InstrucaoSQL MontaPesquisaClientes(const FiltroClientes& f);

// One listed client: the grid's columns and the fields the actions need.
struct LinhaCliente {
    std::vector<QVariant> valores;  // in the order of ColunasClientes()
};

// The grid's columns: field and title.
struct ColunaCliente {
    const char* campo;
    const char* titulo;
    int largura;  // minimum width in pixels, 0 when not set
};
const std::vector<ColunaCliente>& ColunasClientes();

// The listed clients, the check box of the marked ones, the ordering titles in red.
class ModeloClientes : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit ModeloClientes(QObject* parent = nullptr) : QAbstractTableModel(parent) {}
    int rowCount(const QModelIndex& p = {}) const override;
    int columnCount(const QModelIndex& p = {}) const override;
    QVariant data(const QModelIndex& i, int role) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;

    void Define(std::vector<LinhaCliente> linhas);
    void Refaz() { Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, 0)); }
    const LinhaCliente& Linha(int r) const { return linhas_.at(static_cast<std::size_t>(r)); }
    QVariant Campo(int r, const char* campo) const;

    const std::vector<std::string>* marcados = nullptr;
    const std::vector<std::string>* ordenacao = nullptr;

private:
    std::vector<LinhaCliente> linhas_;
};

// The client list, an MDI child: search, ordering by title clicks, marks, and the client actions.
class TfrmClienteSelecao : public QWidget {
    Q_OBJECT
public:
    explicit TfrmClienteSelecao(QWidget* owner = nullptr);
    ~TfrmClienteSelecao() override;

    void Pesquisar();
    // The CPF/CNPJ dialogs: the value shown and stored with its mask characters; false on Cancelar.
    static bool InformaCPF(std::string& valor, const QString& caption, const QString& prompt);
    static bool InformaCNPJ(std::string& valor, const QString& caption, const QString& prompt);

    void BitBtn1Click();  // &Incluir
    void BitBtn2Click();  // &Alterar
    void BitBtn5Click();  // Excluir
    void BitBtn3Click();  // Im&primir
    void Cadastral1Click();
    void ServiosVinculados1Click();
    void EtiquetaClick(bool envelope);
    void DBGrid1DblClick();
    void DBGrid1TitleClick(int coluna);
    void rgCriterioClick();
    // The menu's items enabled for the current row (pmRelatorioPopup).
    void pmRelatorioPopup();

    // The current row's field, invalid when no row is current.
    QVariant CampoAtual(const char* campo) const;
    int LinhaAtual() const;

    std::vector<std::string> ListaOrdenacao;
    std::vector<std::string> ListaMarcados;
    std::string DocumentoBusca;

    QTableView* DBGrid1 = nullptr;
    ModeloClientes* qryClienteSel = nullptr;
    QPushButton *BitBtn1 = nullptr, *BitBtn2 = nullptr, *BitBtn5 = nullptr, *BitBtn3 = nullptr;
    QGroupBox* GroupBox1 = nullptr;
    QLineEdit* edtBusca = nullptr;
    QGroupBox* rgSituacao = nullptr;
    QGroupBox* rgCriterio = nullptr;
    QButtonGroup* situacao = nullptr;
    QButtonGroup* criterio = nullptr;
    QMenu* pmRelatorio = nullptr;
    QAction *Cadastral1 = nullptr, *ServiosVinculados1 = nullptr, *Etiqueta = nullptr, *Envelope = nullptr;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    FiltroClientes filtro() const;
    void alterna(int linha);
    void posiciona(int idClifor);
};

inline TfrmClienteSelecao* frmClienteSelecao = nullptr;

// How the list opens the client record window (set by the record window's unit): inclusion, and
// alteration of a client code. While empty, both answer "Módulo não disponível".
struct AberturaCliFor {
    std::function<void(QWidget* owner)> inclusao;
    std::function<void(QWidget* owner, int idClifor)> alteracao;
};
AberturaCliFor& AberturaCliente();

// Registers the list as the main window's "Clientes" MDI child.
void RegistraClienteSelecao();

}  // namespace zorv::registries

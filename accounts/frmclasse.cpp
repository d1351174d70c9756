/*
 * Implements two nearly equal forms, one for client classes and one for sub-classes, on top of the
 * generic key-and-description form. TfrmClasse holds the behaviour and takes the table definition
 * and description column as parameters, so TfrmClasseSub differs in those and in what follows an
 * insertion. The base form asks the overrides for columns, values and scope. The type, client or
 * supplier, belongs to the insertion columns alone, which is why its group is locked after an
 * insertion and freed again by Limpa.
 */
#include "accounts/frmclasse.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "accounts/frmcomposicaorelgerencial.h"
#include "app/globais.h"
#include "platform/texto.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/formulario.h"

namespace zorv::accounts {

namespace {

using app::DefinicaoCadastroChave;

const DefinicaoCadastroChave kClasse{"frmClasse",
                                     "Classificação de Clientes",
                                     "Classe",
                                     "id_classe",
                                     "Inclusão de Classificação",
                                     nullptr,
                                     "Erro ao incluir uma nova classe !!!",
                                     "Erro ao alterar a classe !!!"};
const DefinicaoCadastroChave kClasseSub{"frmClasseSub",
                                        "Sub-Classificação de Clientes",
                                        "ClasseSub",
                                        "id_classesub",
                                        "Inclusão de Sub-Classificação",
                                        nullptr,
                                        "Erro ao incluir uma nova sub-classe !!!",
                                        "Erro ao alterar a sub-classe !!!"};

}  // namespace

TfrmClasse::TfrmClasse(QWidget* owner, platform::Conexao* conexao) : TfrmClasse(kClasse, "ds_classe", owner, conexao) {}

// The pointer to the column name is kept without copying the text, so it must outlive the window;
// both callers pass a literal.
TfrmClasse::TfrmClasse(const DefinicaoCadastroChave& d, const char* descricao, QWidget* owner,
                       platform::Conexao* conexao)
    : TfrmCadastroChave(d, owner, conexao), descricao_(descricao) {
    Monta(QStringLiteral("Descrição"), 40, "edtDescricao", [this](platform::ui::Formulario& f) {
        auto g = f.grupo(rgTipo, "rgTipo", QString());
        rgTipoItens = new QButtonGroup(rgTipo);
        auto* cliente = new QRadioButton(QStringLiteral("Cliente"), rgTipo);
        auto* fornecedor = new QRadioButton(QStringLiteral("Fornecedor"), rgTipo);
        // The button ids are the numbers Tipo returns and DefineTipo accepts: 0 for client, 1 for
        // supplier.
        rgTipoItens->addButton(cliente, 0);
        rgTipoItens->addButton(fornecedor, 1);
        g.linha({cliente, fornecedor});
        // One button starts checked, so checkedId does not answer -1 and ValoresInclusao has a
        // definite type.
        cliente->setChecked(true);
    });
    // Gives the description the system's tooltip background colour, leaving the rest of the
    // palette as it was.
    QPalette p = edtDescricao->palette();
    p.setColor(QPalette::Base, p.color(QPalette::ToolTipBase));
    edtDescricao->setPalette(p);
    resize(427, 117);
    HabilitaGravar();
}

int TfrmClasse::Tipo() const { return rgTipoItens->checkedId(); }

// Values other than 1 fall to client, so DefineTipo(7) checks button 0; the group is exclusive and
// unchecks the other.
void TfrmClasse::DefineTipo(int item) { rgTipoItens->button(item == 1 ? 1 : 0)->setChecked(true); }

// Replaces the base rule without consulting the fields, so saving stays available with a blank
// description, which Valores turns into NULL.
void TfrmClasse::HabilitaGravar() {
    btnGrava->setEnabled(true);
    BtnNovo->setEnabled(true);
}

std::vector<std::string> TfrmClasse::Colunas() const { return {descricao_}; }

// The trimmed text serves the blank test only; a description with content is stored with its
// spaces as typed.
std::vector<app::Valor> TfrmClasse::Valores() const {
    const std::string d = edtDescricao->text().toStdString();
    if (platform::trimEspacos(d).empty()) return {std::nullopt};
    return {d};
}

// Restricts the form to the running company and store, matching the values ValoresInclusao writes
// in a new row.
app::SqlCond TfrmClasse::Escopo() const {
    return app::SqlCond("id_empresa = ? and id_almoxarifado = ?", {app::IdEmpresa, app::IdAlmoxarifado});
}

// Parallel to ValoresInclusao: the third column, cf_tipo, receives "C" for item 0 and "F" for item
// 1.
std::vector<std::string> TfrmClasse::ColunasInclusao() const { return {"id_empresa", "id_almoxarifado", "cf_tipo"}; }

std::vector<app::Valor> TfrmClasse::ValoresInclusao() const {
    return {app::IdEmpresa, app::IdAlmoxarifado, Tipo() == 0 ? "C" : "F"};
}

// The type is not among Colunas, so a change made after the insertion would not be written.
void TfrmClasse::AposInclusao() { rgTipo->setEnabled(false); }

void TfrmClasse::Limpa() {
    // The group is enabled again for another row; the type last chosen is not reset here.
    TfrmCadastroChave::Limpa();
    rgTipo->setEnabled(true);
}

TfrmClasseSub::TfrmClasseSub(QWidget* owner, platform::Conexao* conexao)
    : TfrmClasse(kClasseSub, "ds_classesub", owner, conexao) {}

void TfrmClasseSub::AposInclusao() {
    // The type is locked before the composition window opens, since that window is modal and holds
    // this method until it closes.
    TfrmClasse::AposInclusao();
    frmComposicaoRelGerencial = new TfrmComposicaoRelGerencial(this, &conexao());
    // Releases the window and empties the global pointer on leaving the method, even when the
    // modal run throws.
    struct Libera {
        ~Libera() {
            delete frmComposicaoRelGerencial;
            frmComposicaoRelGerencial = nullptr;
        }
    } libera;
    platform::ui::ExecModal(*frmComposicaoRelGerencial);
}

int AbreClasse(QWidget* owner, int tipo) {
    return app::AbreCadastroChave(frmClasse, owner, QStringLiteral("Inclusão de Classificações"),
                                  [tipo](TfrmClasse& f) { f.DefineTipo(tipo); });
}

int AbreClasseSub(QWidget* owner, int tipo) {
    return app::AbreCadastroChave(frmClasseSub, owner, QStringLiteral("Inclusão de Sub-Classificações"),
                                  [tipo](TfrmClasseSub& f) { f.DefineTipo(tipo); });
}

}  // namespace zorv::accounts

/*
 * Lists product sub-groups and edits them one at a time, with a sub-group identified by its group
 * and its own code together. The selection window builds its query from the group filter and the
 * search text, then passes the group to the entry form before opening it for inclusion or change.
 * The entry form keeps two notions of group: the text on screen, used for inserting, and
 * grupoGravado_, the group of the stored row, used for updating and for locating that row.
 */
#include "registries/frmgruposub.h"

#include <QCheckBox>
#include <QEvent>
#include <QFont>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>

#include "app/erropadrao.h"
#include "app/funcoesbd.h"
#include "app/geracodigo.h"
#include "app/mensagens.h"
#include "platform/db/conexao.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/formulario.h"
#include "registries/cadastroapoio.h"

namespace zorv::registries {

namespace {

const app::DefinicaoSelecao kSubGrupos{"frmGrupoSubSelecao",
                                       "Sub-Grupo de Produtos",
                                       "ProdutoGrupoSub",
                                       "id_gruposub",
                                       "ds_gruposub",
                                       {{"Código", "id_gruposub"}, {"Descrição", "ds_gruposub"}, {"Grupo", "id_grupo"}},
                                       true};
const app::DefinicaoCadastroModo kSubGrupo{"frmGrupoSub",
                                           "Descrição do Sub-Grupo",
                                           "ProdutoGrupoSub",
                                           "id_gruposub",
                                           "ds_gruposub",
                                           "Inclusão de Sub-Grupos para Produtos",
                                           "Alteração de Sub-Grupo para Produtos",
                                           "Erro ao incluir um novo grupo !!!",
                                           "Erro ao alterar o grupo !!!"};

}  // namespace

// The cast relies on pnBusca being laid out by a QHBoxLayout; index 1 puts the box after the first
// item. The clicked signal fires only for user action, so the setChecked(false) in cbGrupoClick
// doesn't call that method again.
TfrmGrupoSubSelecao::TfrmGrupoSubSelecao(QWidget* owner, platform::Conexao* conexao)
    : app::TfrmSelecao(kSubGrupos, owner, conexao) {
    cbGrupo = new QCheckBox(QStringLiteral("Grupo"), pnBusca);
    cbGrupo->setObjectName(QStringLiteral("cbGrupo"));
    static_cast<QHBoxLayout*>(pnBusca->layout())->insertWidget(1, cbGrupo);
    connect(cbGrupo, &QCheckBox::clicked, this, [this] { app::ProtegeEvento([this] { cbGrupoClick(); }); });
}

// The global pointer is cleared only if it refers to this window, so destroying another instance
// leaves it intact.
TfrmGrupoSubSelecao::~TfrmGrupoSubSelecao() {
    if (frmGrupoSubSelecao == this) frmGrupoSubSelecao = nullptr;
}

void TfrmGrupoSubSelecao::showEvent(QShowEvent* e) {
    app::TfrmSelecao::showEvent(e);
    app::ProtegeEvento([this] { CarregaLista(); });
}

// Placeholders and parameters must be added in the same order. With group 3, text 12 and criterion
// 0, the conditions are id_grupo = ? and id_gruposub = ?, with parameters 3 and 12. An empty group
// or text adds no condition.
app::InstrucaoSQL TfrmGrupoSubSelecao::MontaLista() const {
    app::InstrucaoSQL i;
    i.sql = QStringLiteral("Select * From ProdutoGrupoSub ");
    if (!CodigoGrupo.empty()) {
        i.sql += QStringLiteral("WHERE id_grupo = ?");
        i.params.push_back(QString::fromStdString(CodigoGrupo));
    }
    const std::string texto = edtBusca->text().toStdString();
    // The search condition opens the WHERE clause itself when there is no group filter, and
    // otherwise extends the existing one.
    const QString liga = CodigoGrupo.empty() ? QStringLiteral(" Where ") : QStringLiteral(" and ");
    // Criterion 0 matches the code exactly and sorts by it; any other value matches descriptions
    // that begin with the text and sorts by description.
    if (criterio_ == 0) {
        if (!texto.empty()) {
            i.sql += QStringLiteral("\r") + liga + QStringLiteral("id_gruposub = ?");
            i.params.push_back(QString::fromStdString(texto));
        }
        i.sql += QStringLiteral("\rOrder By id_gruposub");
    } else {
        if (!texto.empty()) {
            i.sql += QStringLiteral("\r") + liga + QStringLiteral("ds_gruposub like ?");
            i.params.push_back(QString::fromStdString(app::EscapaLike(texto) + "%"));
        }
        i.sql += QStringLiteral("\rOrder By ds_gruposub");
    }
    return i;
}

void TfrmGrupoSubSelecao::cbGrupoClick() {
    std::string codigo, descricao;
    // The group search opens only when the box has just been ticked. Cancelling it, or getting an
    // empty code, takes the same path as unticking: the filter is dropped and the box cleared, so
    // a ticked box means that CodigoGrupo is filled.
    if (cbGrupo->isChecked() && TfrmCadastroApoio::PesquisarGrupo(codigo, descricao) && !codigo.empty()) {
        CodigoGrupo = codigo;
        cbGrupo->setToolTip(QString::fromStdString("Grupo: " + codigo + " - " + descricao));
    } else {
        CodigoGrupo.clear();
        cbGrupo->setToolTip({});
        cbGrupo->setChecked(false);
    }
    CarregaLista();
}

// The new sub-group starts in the filtered group; with no filter, the group field is left for the
// user to fill in.
void TfrmGrupoSubSelecao::Incluir() {
    app::AbreCadastro<TfrmGrupoSub>(frmGrupoSub, this, [this](TfrmGrupoSub& f) {
        f.DefineGrupo(CodigoGrupo);
        f.AbreInclusao(QStringLiteral("Inclusão de Sub-Grupos para Produtos"));
    });
}

void TfrmGrupoSubSelecao::Alterar() {
    app::AbreCadastro<TfrmGrupoSub>(frmGrupoSub, this, [this](TfrmGrupoSub& f) {
        // The group comes from the selected row rather than from the filter, because an unfiltered
        // list mixes sub-groups of several groups.
        f.DefineGrupo(Campo("id_grupo"));
        f.AbreAlteracao(QStringLiteral("Alteração de Sub-Grupo para Produtos"), Campo("id_gruposub"),
                        Campo("ds_gruposub"));
    });
}

TfrmGrupoSub::TfrmGrupoSub(QWidget* owner, platform::Conexao* conexao)
    : app::TfrmCadastroModo(kSubGrupo, owner, conexao) {
    Monta([this](platform::ui::Formulario& f) {
        f.cria(ZORV_MEMBRO(edtGrupo));
        f.cria(ZORV_MEMBRO(BitBtn3), QStringLiteral("..."));
        f.cria(ZORV_MEMBRO(lblGrupo));
        QFont negrito = lblGrupo->font();
        negrito.setBold(true);
        lblGrupo->setFont(negrito);
        // Without focus, the button is skipped by Tab and a click leaves the cursor in the group
        // field.
        BitBtn3->setFocusPolicy(Qt::NoFocus);
        f.linha(QStringLiteral("Grupo"), {edtGrupo, BitBtn3, lblGrupo});
    });
    app::InstalaFiltroNumero(edtGrupo);
    // Qt runs the most recently installed event filter first, so F3 reaches this form's
    // eventFilter ahead of filters put on the field earlier.
    edtGrupo->installEventFilter(this);
    connect(edtGrupo, &QLineEdit::textChanged, this, [this] { app::ProtegeEvento([this] { edtGrupoChange(); }); });
    connect(BitBtn3, &QPushButton::clicked, this, [this] { app::ProtegeEvento([this] { BitBtn3Click(); }); });
}

// Sets both the visible group and the one used as key. Changing the text also runs edtGrupoChange,
// which loads the name.
void TfrmGrupoSub::DefineGrupo(const std::string& grupo) {
    edtGrupo->setText(QString::fromStdString(grupo));
    grupoGravado_ = grupo;
}

// An unknown code leaves the name blank, which BtnNovoClick later reads as a group that wasn't
// found. The buttons are re-evaluated even when the field is empty.
void TfrmGrupoSub::edtGrupoChange() {
    lblGrupo->clear();
    const std::string grupo = edtGrupo->text().toStdString();
    if (!grupo.empty()) {
        QSqlQuery q =
            conexao().Consultar(QStringLiteral("Select * From ProdutoGrupo Where id_grupo= ?"), {edtGrupo->text()});
        if (q.next()) lblGrupo->setText(q.value(QStringLiteral("ds_grupo")).toString());
    }
    HabilitaGravar();
}

void TfrmGrupoSub::HabilitaGravar() {
    const bool ok = !edtNome->text().isEmpty() && !edtGrupo->text().isEmpty();
    btnGrava->setEnabled(ok);
    BtnNovo->setEnabled(ok);
}

// A group whose name was found stays filled in, so several sub-groups can be entered in a row; an
// unresolved code is cleared.
void TfrmGrupoSub::BtnNovoClick() {
    app::TfrmCadastroModo::BtnNovoClick();
    if (lblGrupo->text().isEmpty()) edtGrupo->clear();
}

void TfrmGrupoSub::BitBtn3Click() {
    std::string codigo;
    TfrmCadastroApoio::SelecionarGrupo(edtGrupo, codigo);
}

bool TfrmGrupoSub::eventFilter(QObject* o, QEvent* e) {
    if (o == edtGrupo && e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_F3) {
        BitBtn3->click();
        return true;
    }
    return app::TfrmCadastroModo::eventFilter(o, e);
}

// Codes are generated within the group, so groups 3 and 4 can both have a sub-group 1. Codigo and
// grupoGravado_ change only after a successful insert, so a failure leaves the previous key in
// place.
bool TfrmGrupoSub::Insere() {
    const std::string grupo = edtGrupo->text().toStdString();
    const std::string codigo = std::to_string(
        app::GeraCodigo(conexao(), "ProdutoGrupoSub", "id_gruposub", app::SqlCond("id_grupo = ?", {grupo})));
    if (!app::InsereRegistro(conexao(), "ProdutoGrupoSub", {"id_grupo", "id_gruposub", "ds_gruposub"},
                             {grupo, codigo, edtNome->text().toStdString()}))
        return false;
    Codigo = codigo;
    grupoGravado_ = grupo;
    return true;
}

// The row is found by the stored key rather than by edtGrupo, whose text may have changed since
// loading. Only the description is written.
bool TfrmGrupoSub::Altera() {
    return app::AlteraRegistro(conexao(), "ProdutoGrupoSub", {"ds_gruposub"}, {edtNome->text().toStdString()},
                               app::SqlCond("id_grupo = ? and id_gruposub = ?", {grupoGravado_, Codigo}), "");
}

// Both columns are needed, since a sub-group code alone can repeat across groups.
app::ChaveLinha TfrmGrupoSub::ChaveAtual() const {
    return {{"id_grupo", QString::fromStdString(grupoGravado_)}, {"id_gruposub", QString::fromStdString(Codigo)}};
}

}  // namespace zorv::registries

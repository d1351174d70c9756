/*
 * Supplies the list and entry windows for product brands and groups, and the factories that create
 * the product lists on request. The shared bases do the work; the classes here hand them a
 * definition with the table, column names and texts, then call CarregaLista or Monta in their
 * constructors. From a list, Incluir and Alterar open the entry window through AbreCadastro, using
 * a global pointer for that window. The factories store each new list in its own global, and the
 * brand and group destructors here empty theirs again.
 */
#include "registries/frmmarca.h"

#include <QMouseEvent>
#include <QPushButton>

#include "app/mensagens.h"
#include "app/registro_janelas.h"
#include "registries/frmgruposub.h"

namespace zorv::registries {

namespace {

const app::DefinicaoSelecao kMarcas{"frmMarcaSelecao",
                                    "Marca de Produtos",
                                    "Marca",
                                    "id_marca",
                                    "ds_marca",
                                    {{"Código", "id_marca"}, {"Descrição", "ds_marca"}},
                                    false};
const app::DefinicaoCadastroModo kMarca{"frmMarca",
                                        "Nome da Marca",
                                        "Marca",
                                        "id_marca",
                                        "ds_marca",
                                        "Inclusão de Marca para Produtos",
                                        "Alteração de Marca para Produtos",
                                        "Erro ao incluir uma nova marca !!!",
                                        "Erro ao alterar a marca !!!"};
const app::DefinicaoSelecao kGrupos{"frmGrupoSelecao",
                                    "Grupo de Produtos",
                                    "ProdutoGrupo",
                                    "id_grupo",
                                    "ds_grupo",
                                    {{"Código", "id_grupo"}, {"Descrição", "ds_grupo"}},
                                    true};
const app::DefinicaoCadastroModo kGrupo{"frmGrupo",
                                        "Especificação",
                                        "ProdutoGrupo",
                                        "id_grupo",
                                        "ds_grupo",
                                        "Inclusão de Grupos para Produtos",
                                        "Alteração de Grupos para Produtos",
                                        "Erro ao incluir um novo grupo !!!",
                                        "Erro ao alterar o grupo !!!"};

}  // namespace

TfrmMarcaSelecao::TfrmMarcaSelecao(QWidget* owner, platform::Conexao* conexao)
    : app::TfrmSelecao(kMarcas, owner, conexao) {
    // The base must already hold the kMarcas definition, so the load comes in the body, after the
    // base constructor.
    CarregaLista();
}

TfrmMarcaSelecao::~TfrmMarcaSelecao() {
    // Only the window the global points at may empty it. If a second list B is created while A is
    // open, the global names B, and destroying A must leave it alone.
    if (frmMarcaSelecao == this) frmMarcaSelecao = nullptr;
}

void TfrmMarcaSelecao::mousePressEvent(QMouseEvent* e) {
    // The strip starts 6 pixels above the button's top edge: with the top at 300, a left click at
    // y 294 counts and one at 293 does not. The base handler runs afterwards in either case.
    if (e->button() == Qt::LeftButton && e->position().y() >= BitBtn1->geometry().top() - 6) app::MostraPosicao();
    app::TfrmSelecao::mousePressEvent(e);
}

void TfrmMarcaSelecao::Incluir() {
    app::AbreCadastro<TfrmMarca>(
        frmMarca, this, [](TfrmMarca& f) { f.AbreInclusao(QStringLiteral("Inclusão de Marcas para Produtos")); });
}

void TfrmMarcaSelecao::Alterar() {
    // The lambda captures this because the code and description are read from the list through
    // Campo when the callback runs, not when Alterar is entered.
    app::AbreCadastro<TfrmMarca>(frmMarca, this, [this](TfrmMarca& f) {
        f.AbreAlteracao(QStringLiteral("Alteração de Marca para Produtos"), Campo("id_marca"), Campo("ds_marca"));
    });
}

TfrmMarca::TfrmMarca(QWidget* owner, platform::Conexao* conexao) : app::TfrmCadastroModo(kMarca, owner, conexao) {
    Monta();
}

TfrmGrupoSelecao::TfrmGrupoSelecao(QWidget* owner, platform::Conexao* conexao)
    : app::TfrmSelecao(kGrupos, owner, conexao) {
    CarregaLista();
}

TfrmGrupoSelecao::~TfrmGrupoSelecao() {
    if (frmGrupoSelecao == this) frmGrupoSelecao = nullptr;
}

void TfrmGrupoSelecao::Incluir() {
    app::AbreCadastro<TfrmGrupo>(
        frmGrupo, this, [](TfrmGrupo& f) { f.AbreInclusao(QStringLiteral("Inclusão de Grupos para Produtos")); });
}

void TfrmGrupoSelecao::Alterar() {
    app::AbreCadastro<TfrmGrupo>(frmGrupo, this, [this](TfrmGrupo& f) {
        // Both values must come from the columns named in kGrupos, since Campo is asked for them
        // by column name.
        f.AbreAlteracao(QStringLiteral("Alteração de Grupo para Produtos"), Campo("id_grupo"), Campo("ds_grupo"));
    });
}

TfrmGrupo::TfrmGrupo(QWidget* owner, platform::Conexao* conexao) : app::TfrmCadastroModo(kGrupo, owner, conexao) {
    Monta();
}

void RegistraJanelasProdutos() {
    // Registration creates no window; the factory does so when it is called. It makes a new list
    // at each call and overwrites the global, which is why the destructors compare before emptying
    // it. No connection is passed, so the constructor's default of nullptr reaches the base.
    app::RegistraMdi(app::Janela::MarcaSelecao, [](QWidget* owner) -> QWidget* {
        frmMarcaSelecao = new TfrmMarcaSelecao(owner);
        return frmMarcaSelecao;
    });
    app::RegistraMdi(app::Janela::GrupoSelecao, [](QWidget* owner) -> QWidget* {
        frmGrupoSelecao = new TfrmGrupoSelecao(owner);
        return frmGrupoSelecao;
    });
    app::RegistraMdi(app::Janela::GrupoSubSelecao, [](QWidget* owner) -> QWidget* {
        frmGrupoSubSelecao = new TfrmGrupoSubSelecao(owner);
        return frmGrupoSubSelecao;
    });
}

}  // namespace zorv::registries

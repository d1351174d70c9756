#include "registries/frmmarca.h"

#include "app/registro_janelas.h"
#include "platform/ui/dialogs.h"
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

// Runs a record window of a list modally and releases it, emptying its variable.
template <class W>
void abreCadastro(W*& variavel, app::TfrmSelecao* lista, platform::Conexao* conexao,
                  const std::function<void(W&)>& prepara) {
    if (!variavel) variavel = new W(lista, conexao);
    variavel->DefineLista(lista);
    prepara(*variavel);
    platform::ui::ExecModal(*variavel);
    delete variavel;
    variavel = nullptr;
}

}  // namespace

TfrmMarcaSelecao::TfrmMarcaSelecao(QWidget* owner, platform::Conexao* conexao)
    : app::TfrmSelecao(kMarcas, owner, conexao) {
    CarregaLista();
}

TfrmMarcaSelecao::~TfrmMarcaSelecao() {
    if (frmMarcaSelecao == this) frmMarcaSelecao = nullptr;
}

void TfrmMarcaSelecao::Incluir() {
    abreCadastro<TfrmMarca>(frmMarca, this, nullptr,
                            [](TfrmMarca& f) { f.AbreInclusao(QStringLiteral("Inclusão de Marcas para Produtos")); });
}

void TfrmMarcaSelecao::Alterar() {
    abreCadastro<TfrmMarca>(frmMarca, this, nullptr, [this](TfrmMarca& f) {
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
    abreCadastro<TfrmGrupo>(frmGrupo, this, nullptr,
                            [](TfrmGrupo& f) { f.AbreInclusao(QStringLiteral("Inclusão de Grupos para Produtos")); });
}

void TfrmGrupoSelecao::Alterar() {
    abreCadastro<TfrmGrupo>(frmGrupo, this, nullptr, [this](TfrmGrupo& f) {
        f.AbreAlteracao(QStringLiteral("Alteração de Grupo para Produtos"), Campo("id_grupo"), Campo("ds_grupo"));
    });
}

TfrmGrupo::TfrmGrupo(QWidget* owner, platform::Conexao* conexao) : app::TfrmCadastroModo(kGrupo, owner, conexao) {
    Monta();
}

void RegistraJanelasProdutos() {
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

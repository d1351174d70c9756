/*
 * Lends product, group and client lookups to other windows: each routine runs a modal picker or
 * search window and hands the choice back through reference arguments. Two of them open a
 * selection window and read its current row; the other two describe a query in parts and let
 * app::Procurar run it.
 */
#include "registries/cadastroapoio.h"

#include <QLineEdit>
#include <memory>

#include "app/frmprocurar.h"
#include "app/mensagens.h"
#include "app/registro_janelas.h"
#include "platform/ui/dialogs.h"
#include "registries/frmmarca.h"
#include "registries/frmprodutoselecao.h"

namespace zorv::registries {

bool TfrmCadastroApoio::SelecionarProduto(std::string& codigo) {
    codigo.clear();
    // A window already held by the variable is reused and then destroyed here too, so keep no
    // pointer to it across this call.
    if (!frmProdutoSelecao) frmProdutoSelecao = new TfrmProdutoSelecao(nullptr);
    // Released (and its variable emptied) however the modal loop ends.
    const std::unique_ptr<TfrmProdutoSelecao> janela(frmProdutoSelecao);
    const bool ok = platform::ui::ExecModal(*janela) == QDialog::Accepted;
    if (ok) codigo = janela->CodigoAtual();
    return ok;
}

void TfrmCadastroApoio::SelecionarGrupo(QLineEdit* edit, std::string& codigo) {
    // A picker of its own: the side panel's group list, when open, stays as it is.
    auto picker = std::make_unique<TfrmGrupoSelecao>(nullptr);
    picker->ModoSelecao = true;
    // OK with no current row counts as Cancel, so Campo is not asked for a missing row.
    if (platform::ui::ExecModal(*picker) != QDialog::Accepted || picker->LinhaAtual() < 0) return;
    codigo = picker->Campo("id_grupo");
    if (edit) edit->setText(QString::fromStdString(codigo));
}

bool TfrmCadastroApoio::PesquisarGrupo(std::string& codigo, std::string& descricao) {
    app::PartesProcura partes{
        "Select id_Grupo as Codigo,        ds_Grupo as Descricao ", "From ProdutoGrupo \r", {}, "Order By ds_Grupo "};
    auto r = app::Procurar(partes, "Pesquisa por Grupo");
    // A row with an empty code still returns true here, unlike in PesquisarCliente.
    if (!r) return false;
    codigo = r->codigo;
    descricao = r->descricao;
    return true;
}

bool TfrmCadastroApoio::PesquisarCliente(std::string& codigo, std::string& nome) {
    codigo.clear();
    nome.clear();
    app::PartesProcura partes{"Select id_clifor  as Codigo,        nm_cliente as Nome ", "From Cli_For ",
                              app::SqlCond("Where id_tipo in(1,2,4) "), "Order By nm_cliente"};
    auto r = app::Procurar(partes);
    if (!r || r->codigo.empty()) return false;
    codigo = r->codigo;
    nome = r->descricao;
    return true;
}

}  // namespace zorv::registries

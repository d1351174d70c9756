#pragma once
#include <string>

class QLineEdit;

namespace zorv::registries {

// Home of the lookup routines other windows call; never instantiated.
class TfrmCadastroApoio {
public:
    TfrmCadastroApoio() = delete;

    // The product list, modal; true when it ended with OK, the code then that of its current row
    // (empty otherwise).
    static bool SelecionarProduto(std::string& codigo);
    // The group list in selection mode; on OK the code goes into the argument and the edit
    // (arguments unchanged on Cancel).
    static void SelecionarGrupo(QLineEdit* edit, std::string& codigo);
    // Search window over ProdutoGrupo; true with code and description, arguments unchanged on Cancel.
    static bool PesquisarGrupo(std::string& codigo, std::string& descricao);
    // Search window over the clients (id_tipo 1, 2, 4 of every company); true when a row with a
    // code was confirmed; both arguments empty otherwise.
    static bool PesquisarCliente(std::string& codigo, std::string& nome);
};

}  // namespace zorv::registries

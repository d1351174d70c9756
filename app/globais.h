#pragma once
#include <string>

#include "platform/exception.h"

namespace zorv::platform {
class Conexao;
}

namespace zorv::app {

// Program-wide state of the logged-in user and the running company, set at start-up and login.
inline std::string IdUsuario;         // user number as typed at login; empty until a login succeeds
inline std::string NomeUsuario;       // user's name as shown by the login window
inline std::string SenhaUsuario;      // password typed at login (memory only)
inline std::string CategoriaUsuario;  // Usuario.ds_categoria upper-cased ("M", "S" grant rights)
inline std::string IdEmpresa = "1";
inline std::string IdAlmoxarifado = "1";
inline bool CadastroCompartilhado = false;
inline bool OperacaoCompartilhada = false;
inline std::string CasasDecimaisSQL = ",2";  // "," and the currency decimal count
inline bool BuscaProdutoAtiva = false;
inline std::string ModuloSistema;  // empty in this program
inline bool MostraVinculoConta = false;
inline bool MostraMidiaCliente = false;

// Work area of the MDI children.
struct TAreaTrabalho {
    int top = 0, left = 0, height = 0, width = 0;
};
inline TAreaTrabalho AreaTrabalho;

// The program's one database connection (owned by the main window; tests set their own).
inline platform::Conexao* ConexaoMySQLPtr = nullptr;
// The plain connection string of that connection.
inline std::string StringConexao;

// The connection in use; throws zorv::Exception when none is open.
inline platform::Conexao& ConexaoMySQL() {
    if (!ConexaoMySQLPtr) throw zorv::platform::Exception("Sem conexão com o banco de dados.");
    return *ConexaoMySQLPtr;
}

}  // namespace zorv::app

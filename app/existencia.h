#pragma once
#include <string>

#include "app/funcoesbd.h"

namespace zorv::platform {
class Conexao;
}

namespace zorv::app {

// Existence checks of the codes the client routines verify; each true when the row exists.
// Database failures pass to the caller.
bool ExisteClasse(platform::Conexao& c, const std::string& codigo);  // of the running company and store
bool ExisteProfissao(platform::Conexao& c, const std::string& codigo);
bool ExisteReferencia(platform::Conexao& c, const std::string& codigo);
bool ExisteAdministradora(platform::Conexao& c, const std::string& codigo);
bool ExisteEstadoCivil(platform::Conexao& c, const std::string& codigo);
bool ExisteCliente(platform::Conexao& c, const std::string& codigo);
// The code compared as a number; a code that is not a whole number exists nowhere.
bool ExisteContato(platform::Conexao& c, const std::string& codigo);
// True only when the client has that exact number.
bool ExisteTelefone(platform::Conexao& c, const std::string& cliente, const std::string& numero);

}  // namespace zorv::app

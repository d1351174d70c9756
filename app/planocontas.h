#pragma once
#include <array>
#include <string>

#include "app/funcoesbd.h"

namespace zorv::platform {
class Conexao;
}

namespace zorv::app {

// Chart-of-accounts settings of the running company and store (EmpresaAlmoxarifado) and the
// checks the client routines and the chart windows ask. Database failures pass to the caller.

// id_nivelcontabil; 0 when the row is missing or the value is NULL.
int NivelContabil(platform::Conexao& c);
// "Plano1" to "Plano10" for NivelContabil 1 to 10; empty for any other number.
std::string TabelaNivelContabil(platform::Conexao& c);
// no_charplano<level> of the company and store; 1 when the row is missing, 0 for NULL. Throws
// zorv::Exception for a level that is not a number.
int MascaraPlano(platform::Conexao& c, const std::string& empresa, const std::string& almoxarifado,
                 const std::string& nivel);
// The condition on the running company and store.
SqlCond DaEmpresa();
// The condition on a node's codes of levels 1 to ate (at most 6), and on the running company and
// store when daEmpresa; empty when both are absent.
SqlCond CondicaoCodigosPlano(int ate, const std::array<std::string, 6>& codigos, bool daEmpresa);
// True when sn_cliintegracaixa is "S".
bool IntegraClienteCaixa(platform::Conexao& c);
// True when Plano<level> holds the node with codes 1 to level (of the running company and store
// unless registries are shared); false for a level other than "1" to "6".
bool ExisteContaPlano(platform::Conexao& c, const std::string& nivel, const std::array<std::string, 6>& codigos);
// True when one of the ten tables that use accounts has a row of the running company and store
// with this reduced code.
bool ContaPossuiVinculo(platform::Conexao& c, const std::string& conta);

inline int NivelContabil() { return NivelContabil(ConexaoMySQL()); }
inline std::string TabelaNivelContabil() { return TabelaNivelContabil(ConexaoMySQL()); }

}  // namespace zorv::app

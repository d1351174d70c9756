#pragma once
#include <string>

#include "app/funcoesbd.h"

namespace zorv::platform {
class Conexao;
}

namespace zorv::app {

// The next code of a column among the rows the condition selects (all rows for an empty one):
// the greatest value plus one, 1 when there is none, and never a code this table, column and
// condition gave out before, on any station (the counter table contadorcodigo). Runs in its own
// transaction, or joins the caller's. Throws EDatabaseError, and zorv::Exception for a bad name.
long long GeraCodigo(platform::Conexao& c, const std::string& tabela, const std::string& coluna,
                     const SqlCond& condicao = {});
// The next value of a counter column of the running company's EmpresaAlmoxarifado row
// (COALESCE(column, 0) + 1), stored in the same statement; "1", storing nothing, when the row
// is missing. Throws as GeraCodigo.
std::string ProximoNumeroEmpresa(platform::Conexao& c, const std::string& coluna);

inline long long GeraCodigo(const std::string& tabela, const std::string& coluna, const SqlCond& condicao = {}) {
    return GeraCodigo(ConexaoMySQL(), tabela, coluna, condicao);
}
inline std::string ProximoNumeroEmpresa(const std::string& coluna) {
    return ProximoNumeroEmpresa(ConexaoMySQL(), coluna);
}

}  // namespace zorv::app

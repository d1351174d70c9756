#pragma once
#include <string>
#include <vector>

#include "app/frmprocurar.h"

namespace zorv::platform {
class Conexao;
}

namespace zorv::accounts {

// One sub-classification placed in a section of the management report.
struct ItemComposicao {
    std::string codigo;
    std::string descricao;
};

// The report's sections, numbered 1 to 3 in this order.
inline constexpr const char* kSecoesComposicao[] = {"VENDAS", "COMPRAS", "IMPOSTOS"};

// The routines of the management report's composition (RelatorioGerencialComposicao), on the
// running company and store; the sub-classifications are those of the same company and store.

// The sub-classifications of a section, in the order read.
std::vector<ItemComposicao> LeComposicao(platform::Conexao& c, int nivel);
// True when the section already holds the sub-classification.
bool ExisteComposicao(platform::Conexao& c, int nivel, const std::string& codigo);
// Adds the sub-classification to the section; false on failure.
bool InsereComposicao(platform::Conexao& c, int nivel, const std::string& codigo);
// Removes it from the section only (logged); false on failure.
bool ExcluiComposicao(platform::Conexao& c, int nivel, const std::string& codigo);
// The search window's parts listing the sub-classifications.
app::PartesProcura PartesClasseSub();

}  // namespace zorv::accounts

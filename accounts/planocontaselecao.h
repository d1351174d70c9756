#pragma once
#include <optional>
#include <string>
#include <vector>

#include "accounts/planoconta.h"

namespace zorv::platform {
class Conexao;
}

namespace zorv::accounts {

// One row of the browser's temporary table PlanoContas: a node of any level.
struct LinhaPlano {
    std::string mascara;    // ds_mascara (a level-1 node's followed by blanks)
    std::string contacx;    // id_contacx
    CodigosPlano codigos;   // id_plano1..6, "0" below the node's level
    std::string descricao;  // ds_plano, indented by level
    int nivel = 1;          // no_nivel
    std::string relatorio, estrutura, oculta, classe;
};

// Builds the temporary table PlanoContas on `propria` (the browser's own connection) from the six
// level tables of the running company and store (of every company when registries are shared).
void MontaTabelaPlanoContas(platform::Conexao& propria, const ConfiguracaoPlano& cfg);
// The rows of PlanoContas in code order: every level when `nivelExibido` is 0, else levels up to
// it; with a search text only descriptions holding it ("%" and "_" match themselves).
std::vector<LinhaPlano> LePlanoContas(platform::Conexao& propria, int nivelExibido, const std::string& busca = {});

// What keeps the node from being deleted: one "\r"-led line per posting of a known kind, per
// child node and per client, bank-account and cost-centre link; empty when nothing does.
std::string VinculosConta(platform::Conexao& c, const LinhaPlano& no);
// Deletes the node's own row after its checks and a confirmation; false when refused, declined or
// failed (each with its message).
bool ExcluiConta(platform::Conexao& c, const LinhaPlano& no);
// Writes the classification on the node and every node under it, levels no.nivel to `niveis`,
// all in one transaction (re-run on a deadlock); shows the outcome; true when all were written.
bool GravaClassificacao(platform::Conexao& c, const LinhaPlano& no, int niveis, const std::string& codigo);

// One column of the browser's grid as kept in the layout file: field, title and width, in order.
struct ColunaGrade {
    std::string campo;
    std::string titulo;
    int largura = 0;
    bool operator==(const ColunaGrade&) const = default;
};
// The grid's default columns.
std::vector<ColunaGrade> LayoutPadraoPlano();
// "GRADEPLANOCONTA.TXT" in the configuration folder of the logged-in user ("NAME(ID)"); empty
// when the folder cannot be made.
std::string ArquivoLayoutPlano();
// Writes the columns, one "field;width;title" line each; false when the file cannot be written.
bool GravaLayoutGrade(const std::string& arquivo, const std::vector<ColunaGrade>& colunas);
// The columns of the file; nothing when it is missing or does not hold the grid's three fields
// with positive widths.
std::optional<std::vector<ColunaGrade>> LeLayoutGrade(const std::string& arquivo);

}  // namespace zorv::accounts

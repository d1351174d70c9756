#pragma once
#include <array>
#include <string>

#include "app/funcoesbd.h"

namespace zorv::platform {
class Conexao;
}

namespace zorv::accounts {

// The six levels' codes of a node; "0" (or empty) below its level.
using CodigosPlano = std::array<std::string, 6>;

// One node of a level table Plano1..Plano6.
struct NoPlano {
    int nivel = 1;          // 1 to 6
    CodigosPlano codigos;   // codes of levels 1 to nivel (the last its own)
    std::string descricao;  // ds_plano<nivel>
    std::string contacx;    // reduced code; empty until stored
    bool relatorio = true;  // sn_exiberelatorio
    bool estrutura = true;  // sn_estrutura
    bool oculta = true;     // sn_oculta
    std::string classe;     // "RC", "DF", "DV" or empty (NULL)
};

// Chart settings of a company and store.
struct ConfiguracaoPlano {
    int niveis = 0;                // id_nivelcontabil
    std::array<int, 6> digitos{};  // no_charplano1..6 read by DigitosPlano
};

// The digits of a level from its stored setting: 0, empty or not a number count as 1.
int DigitosPlano(const std::string& valor);
// A level's code left-padded with "0" to its digits, or cut to its first digits when longer.
std::string CodigoPlano(const std::string& codigo, int digitos);
// The masked code: the codes of levels 1 to nivel, each as CodigoPlano, joined with ".".
std::string MascaraConta(const CodigosPlano& codigos, const std::array<int, 6>& digitos, int nivel);
// "RC", "DF" or "DV" when the stored classification is one of them in any letter case; else empty.
std::string ClassePlano(const std::string& armazenada);
// The radio item of a classification (0 "RC", 1 "DF", 2 "DV", 3 none) and back.
int ItemClasse(const std::string& classe);
std::string ClasseDoItem(int item);
// The text that lists one posting of Contabil in the chart ("->Pagamento, título(...)...");
// empty for a document kind the chart does not know.
std::string TextoLancamento(const std::string& tipoDocumento, const std::array<std::string, 5>& chaves);

// The settings of the running company and store (zeros and one digit per level without a row).
ConfiguracaoPlano LeConfiguracaoPlano(platform::Conexao& c);
// The code proposed for a new node of the level under the parent codes: the greatest plus one
// (among all companies when registries are shared), never one proposed before.
long long ProximoCodigoNo(platform::Conexao& c, int nivel, const CodigosPlano& codigos);
// The next reduced code of the running company (atomic; never given twice, never reused).
std::string ProximaContaReduzida(platform::Conexao& c);
// Inserts the node with a new reduced code, drawn first and left in no.contacx (the counter
// stays advanced when the insert fails); false on failure, the driver's message in UltimoErroSQL.
bool InsereNo(platform::Conexao& c, NoPlano& no);
// Updates the node's description, flags and classification (its codes and reduced code never
// change); false on failure.
bool AlteraNo(platform::Conexao& c, const NoPlano& no);
// The cost-centre lines of the account (codes of levels 1 to nivel and its reduced code) of the
// running company and store; none while the reduced code is empty.
int LinhasRateio(platform::Conexao& c, int nivel, const CodigosPlano& codigos, const std::string& contacx);
// True when the stored shares of the node's codes (any reduced code) add up to 100 after
// rounding to two decimals.
bool RateioFechado(platform::Conexao& c, int nivel, const CodigosPlano& codigos);

}  // namespace zorv::accounts

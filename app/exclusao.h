#pragma once
#include <string>

#include "app/funcoesbd.h"

namespace zorv::platform {
class Conexao;
}

namespace zorv::app {

// "Não foi possível gravar o log da operação realizada."
inline constexpr const char* kMsgLogExclusao = "Não foi possível gravar o log da operação realizada.";

// Deletes the rows of the condition after writing their log row in Log_gerais or, for the five
// bank and payment movement tables, copying the rows that have a bank into
// BANCOCONTAMOVIMENTOEXCLUSAO; log and deletion are one transaction (joining the caller's).
// Refuses an empty condition with its message. A failed log row shows kMsgLogExclusao; a failed
// copy or deletion returns false silently; nothing is deleted then. Inside a caller's
// transaction a deadlock (EDatabaseError 1213/1205) passes to the caller's retry loop.
// Throws zorv::Exception for a table name outside [A-Za-z0-9_]+.
bool ExcluiRegistro(platform::Conexao& c, const std::string& tabela, const SqlCond& condicao);
// Writes the Log_gerais row of a deletion of the table under the condition; on failure shows
// kMsgLogExclusao and returns false.
bool GravaLog(platform::Conexao& c, const std::string& tabela, const SqlCond& condicao);
// Copies the rows of a movement table that the condition selects and that have a bank into
// BANCOCONTAMOVIMENTOEXCLUSAO; false, silently, on failure or for another table.
bool GravaExclusaoMovimento(platform::Conexao& c, const std::string& tabela, const SqlCond& condicao);
// The criterion Log_gerais keeps of a condition: its values as escaped literals, lower-cased,
// every "where" removed, apostrophes made double quotes, at most 255 characters.
std::string CriterioExclusao(const SqlCond& condicao);
// True for BANCOCONTAMOVIMENTO, PAGARQUITADO, RECEBERQUITADO, PAGARCHEQUE and RECEBERCHEQUE (any case).
bool TabelaMovimento(const std::string& tabela);

namespace detail {
// Which step of a deletion failed.
enum class EtapaExclusao { Log, Copia, Exclusao };
// A deletion step that failed for a reason other than a deadlock.
class FalhaExclusao : public platform::Exception {
public:
    FalhaExclusao(EtapaExclusao etapa, const std::string& msg) : platform::Exception(msg), etapa_(etapa) {}
    EtapaExclusao etapa() const { return etapa_; }

private:
    EtapaExclusao etapa_;
};
// The deletion's statements, inside the caller's transaction: throws FalhaExclusao, or the
// EDatabaseError of a deadlock or lock time-out.
void ExcluiNaTransacao(platform::Conexao& c, const std::string& tabela, const SqlCond& condicao);
// True for the server errors after which the whole transaction must run again (1213, 1205).
bool Repetivel(const platform::Exception& e);
}  // namespace detail

inline bool ExcluiRegistro(const std::string& tabela, const SqlCond& condicao) {
    return ExcluiRegistro(ConexaoMySQL(), tabela, condicao);
}

}  // namespace zorv::app

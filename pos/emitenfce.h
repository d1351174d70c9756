#pragma once
// The NFC-e issue of a stored sale: number, consumer, build, sending, storing and the DANFCe.
#include <functional>
#include <optional>
#include <string>

#include "fiscal/model/codigos/enumeracoes.h"
#include "pos/montanfce.h"

namespace zorv::platform {
class Conexao;
}
namespace zorv::fiscal {
class NotaFiscal;
class TZorvNFe;
}  // namespace zorv::fiscal

namespace zorv::pos {

// What the issue works with.
struct ContextoNFCe {
    platform::Conexao& conexao;
    fiscal::TZorvNFe& nfce;
    LojaNFCe loja;
    // ConfiguraNFCe: reloads the settings file into the component and the printers.
    std::function<void()> configura;
    // The consumer window on Yes to the question: nullopt cancelled, false not stored, true stored.
    std::function<std::optional<bool>(const std::string& idVenda)> consumidor;
};

// The NFC-e state of a sale row.
struct SituacaoNFCe {
    int numero = 0;  // id_nfce, 0 when none
    std::string chave, xmlAutorizado, xmlPendente;
    int cStat = 0;
    // A number taken but no answer stored: issuing again keeps the number.
    bool pendente() const { return numero > 0 && xmlAutorizado.empty() && cStat == 0; }
    // Pending with a key stored (the invoice may have reached the authority): consult it first.
    bool consultar() const { return pendente() && chave.size() == 44; }
};
// The sale's NFC-e columns; Exception when the sale does not exist.
SituacaoNFCe LeSituacaoNFCe(platform::Conexao& c, const std::string& idVenda);

// Reserves the next number (nfceconfigura.id_nfce + 1, NULL counting as 0) with one atomic update
// and writes it, with the series, to the sale, in one transaction re-run on a deadlock; returns it.
// Exception when nfceconfigura has no row.
std::string ProximoNumeroNFCe(platform::Conexao& c, const std::string& idVenda);
// Raises nfceconfigura.id_nfce to the number; never lowers it.
void AtualizaNumeroNFCe(platform::Conexao& c, int numero);
// Stores the invoice's reply in the sale (the nfeProc in ds_xmlnfce only when authorised) and
// raises the number, in one transaction re-run on a deadlock. Throws EDatabaseError.
void GravaRetornoNFCe(platform::Conexao& c, const std::string& idVenda, const fiscal::NotaFiscal& nota,
                      fiscal::TnfTipoAmbiente ambiente);

// Issues (emitir) and prints (imprimir) the NFC-e of the sale; numero returns the number used.
// A sale already pending consults its key before sending again; an authorised or denied sale is
// not issued again. Printing alone prints the stored nfeProc (or the invoice rebuilt with numero).
// Every failure is shown to the cashier; returns true when all asked completed.
bool ImprimirNFCe(ContextoNFCe& ctx, std::string& numero, const std::string& idVenda, bool emitir, bool imprimir);

// Sets EmiteNFCe of the sale recording to the issue over the main window's connection and components.
void RegistraEmissaoNFCe();

inline constexpr const char* kMsgVincularConsumidor = "Deseja vincular CPF/CNPJ ao cupom fiscal?";
inline constexpr const char* kMsgErroConsumidor = "Erro ao atualizar os dados do cliente ao cupom fiscal.";
inline constexpr const char* kMsgErroProcessar = "Não foi possível processar o cupom fiscal";
inline constexpr const char* kMsgGerando = "Gerando o cupom fiscal...";
// Shown, followed by where to issue it later and the transport's own text, when the authority did not answer.
inline constexpr const char* kMsgSemResposta =
    "A SEFAZ não respondeu. A venda está gravada e o cupom fiscal ficou pendente de emissão.";
// Where a pending NFC-e is issued later (appended to kMsgSemResposta when not empty).
inline constexpr const char* kMsgOndeEmitirPendente = "Emita-o depois em Relatórios / Vendas do dia.";

}  // namespace zorv::pos

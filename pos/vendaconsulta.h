#pragma once
// The sale browser's routines: the list and its filters, reprint, late issue and cancellation.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/funcoesbd.h"
#include "platform/datetime.h"

namespace zorv::pos {

struct ContextoNFCe;

// One filter of the list: its condition (bound values) and its description; both empty when off.
struct FiltroVenda {
    app::SqlCond condicao;
    std::string descricao;
    bool ativo() const { return !condicao.vazia(); }
};

// id_venda between the numbers: Número entre 'a' e 'b'.
FiltroVenda FiltroNumero(const std::string& inicio, const std::string& fim);
// dt_emissao between the display dates: Emissão em 'a' e 'b' (at opening: Emissão entre ...).
FiltroVenda FiltroEmissao(const std::string& inicio, const std::string& fim, bool abertura = false);
// vlr_total between the display amounts: Valores entre: a e b.
FiltroVenda FiltroValor(const std::string& inicio, const std::string& fim);

// The list's statement: every company and store, the active filters, newest first.
app::InstrucaoSQL ConsultaVenda(const std::vector<FiltroVenda>& filtros);
// "Filtro(s) " and the descriptions of the active filters, one a line.
std::string DicaFiltros(const std::vector<FiltroVenda>& filtros);

// The columns of a sale the actions need.
struct VendaConsultada {
    std::string idVenda;
    std::string xml;
    std::string protocoloCanc;
    int cStat = 0;
    std::string xMotivo;
    // Denied use (D15): never issued again, reprinted or cancelled.
    bool denegada() const;
};
// The sale's row; Exception when it does not exist.
VendaConsultada LeVendaConsultada(platform::Conexao& c, const std::string& idVenda);

// Stores the cancellation (protocol, registration date-time in short date and time, the
// justification) with bound values; on failure ExecutaSQL shows the driver's message. False then.
bool GravaCancelamentoNFCe(platform::Conexao& c, const std::string& idVenda, const std::string& nProt,
                           platform::TDateTime dhRegEvento, const std::string& justificativa);

// A batch number of its own for each sending (milliseconds since the epoch, 13 digits), so the
// request and reply files of one cancellation never overwrite another's.
std::int64_t LoteDeEnvio();

// What the authority holds after a cancellation attempt.
struct CancelamentoNFCe {
    bool registrado = false;
    std::string nProt;
    platform::TDateTime dhRegEvento = 0;
    // The first event's answer (0 when no event was needed).
    int cStat = 0;
    std::string xMotivo;
};

// Cancels the loaded invoice with the justification. A cancellation already registered (the
// consultation answers cancelled, or the event is refused as a duplicate and a fresh consultation
// shows it cancelled) is taken as the cancellation. nullopt when Cancelamento returned false;
// the fiscal component's exceptions pass to the caller.
std::optional<CancelamentoNFCe> CancelaNaAutoridade(ContextoNFCe& ctx, const std::string& justificativa);

// The browser's actions on one sale, with their messages. True when the list must be reopened.
// Reprint of the stored DANFCe, or late issue (asked) of a sale without NFC-e.
bool ImprimeCupomVenda(ContextoNFCe& ctx, const std::string& idVenda);
// Cancellation: checks, question, justification, the authority, storing, success message.
bool CancelaCupomVenda(ContextoNFCe& ctx, const std::string& idVenda);
// One copy of the order, without paper cut, after the question.
bool ImprimePedidoVenda(platform::Conexao& c, const std::string& idVenda,
                        const std::function<bool(const std::string& idVenda)>& imprime);

inline constexpr const char* kMsgNenhumRegistro = "Nenhum registro selecionado.";
inline constexpr const char* kMsgGerarCupom = "O cupom fiscal não foi gerado para esta venda.\rDeseja gerar?";
inline constexpr const char* kMsgCupomNaoGerado = "O cupom fiscal não foi gerado para esta venda.";
inline constexpr const char* kMsgJaCancelado = "Cupom já cancelado nesta venda.";
inline constexpr const char* kMsgConfirmaCancelamento = "Confirma o cancelamento do cupom?";
inline constexpr const char* kMsgJustificativaBranco = "Justificativa não pode estar em branco.";
inline constexpr const char* kMsgJustificativaCurta = "A justificativa deve ter no mínimo 15 caracteres.";
inline constexpr const char* kMsgCancelamentoNaoRealizado = "Cancelamento não realizado.";
inline constexpr const char* kMsgCancelamentoRealizado = "Cancelamento realizado com sucesso.";
inline constexpr const char* kMsgErroCancelamento = "Ocorreu o seguinte erro ao cancelar o cupom:\r\rCódigo: ";
inline constexpr const char* kMsgConfirmaPedido = "Confirma a impressão do pedido?";

}  // namespace zorv::pos

#pragma once
#include <array>
#include <cstddef>

namespace zorv::fiscal {

// A fixed set of authority status codes (cStat).
template <std::size_t N>
struct CodigosSituacao {
    std::array<int, N> codigos;

    // The code belongs to the set.
    constexpr bool contem(int cStat) const {
        for (int c : codigos)
            if (c == cStat) return true;
        return false;
    }
};

namespace situacoes {

// Single answers of the services.
inline constexpr int LoteRecebido = 103;
inline constexpr int LoteProcessado = 104;
inline constexpr int LoteEmProcessamento = 105;
inline constexpr int ServicoEmOperacao = 107;
inline constexpr int ChaveDesconhecida = 217;
inline constexpr int InutilizacaoHomologada = 102;
inline constexpr int InutilizacaoJaPedida = 563;
inline constexpr int DownloadProcessado = 139;
inline constexpr int DownloadDisponivel = 140;
// The same event was already registered for the key.
inline constexpr int EventoDuplicado = 573;

// Authorised use (also out of time).
inline constexpr CodigosSituacao<2> Autorizada{{100, 150}};
// Denied use: processed, never authorised.
inline constexpr CodigosSituacao<4> Denegada{{110, 301, 302, 303}};
// A protocol that decides the invoice: authorised or denied.
inline constexpr CodigosSituacao<6> Confirmada{{100, 110, 150, 301, 302, 303}};
// The invoice was cancelled (also out of time, or by event).
inline constexpr CodigosSituacao<3> Cancelada{{101, 151, 155}};
// The invoice was already sent (the same key or the same number with another key).
inline constexpr CodigosSituacao<2> Duplicidade{{204, 539}};
// Answers of a consultation that carry a protNFe group.
inline constexpr CodigosSituacao<10> ComProtocolo{{100, 101, 104, 110, 150, 151, 155, 301, 302, 303}};
// An event batch processed, or an event registered (with or without link, or cancellation out of time).
inline constexpr CodigosSituacao<4> EventoProcessado{{128, 135, 136, 155}};
// A cancellation event registered (in or out of time).
inline constexpr CodigosSituacao<2> CancelamentoRegistrado{{135, 155}};
// A voiding the authority holds (new, or the same range asked again): its ProcInutNFe is built.
inline constexpr CodigosSituacao<2> InutilizacaoRegistrada{{InutilizacaoHomologada, InutilizacaoJaPedida}};
// The taxpayer registry found one or more entries.
inline constexpr CodigosSituacao<2> CadastroEncontrado{{111, 112}};
// A recipient list or a distribution answered: no document, or documents found.
inline constexpr CodigosSituacao<2> DocumentosConsultados{{137, 138}};
// The CSC administration carried out (consultation, new code, revocation).
inline constexpr CodigosSituacao<4> CSCProcessado{{150, 151, 152, 153}};

}  // namespace situacoes

}  // namespace zorv::fiscal

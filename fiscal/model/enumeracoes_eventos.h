#pragma once
// Transport, payment, event and service-message enumerations.
#include <string>
#include <string_view>

#include "fiscal/model/enumeracoes.h"

namespace zorv::fiscal {

enum TnfModalidadeFrete : int { mfContaEmitente, mfContaDestinatario, mfContaTerceiros, mfSemFrete };
enum TnfTipoViaTransp : int {
    tvMaritima,
    tvFluvial,
    tvLacustre,
    tvAerea,
    tvPostal,
    tvFerroviaria,
    tvRodoviaria,
    tvConduto,
    tvMeiosProprios,
    tvEntradaSaidaFicta,
    tvCourier,
    tvHandcarry
};
enum TnfTipoIntermedio : int { tiContaPropria, tiContaOrdem, tiEncomenda };
enum TnfIndicadorProcesso : int { ipSEFAZ, ipJusticaFederal, ipJusticaEstadual, ipSecexRFB, ipOutros };
enum TnfFormaPagamento : int {
    fpDinheiro,
    fpCheque,
    fpCartaoCredito,
    fpCartaoDebito,
    fpCreditoLoja,
    fpValeAlimentacao,
    fpValeRefeicao,
    fpValePresente,
    fpValeCombustivel,
    fpOutro
};
enum TnfBandeiraCartao : int { bcVisa, bcMasterCard, bcAmericanExpress, bcSorocred, bcOutros };
enum TnfIndicadorEmissor : int { ieTodos, ieRaizCNPJDiferente };
enum TnfIndicadorContinuacao : int { icNaoPossuiMaisDocumentos, icPossuiMaisDocumentos };
enum TnfIndOperacao : int { ioConsultaCSC, ioNovoCSC, ioRevogaCSC };

// Code-only enumerations: ordinals in code order (no named values).
enum TnfSituacaoConfirmacao : int {};
enum TnfSituacaoNFe : int {};
enum TnfModal : int {};
enum TnfTipoAutor : int {};

enum TnfTpEvento : int {
    teCCe,
    teCancelamento,
    teManifDestConfirmacao,
    teManifDestCiencia,
    teManifDestDesconhecimento,
    teManifDestOperNaoRealizada,
    teEncerramento,
    teEPEC,
    teInclusaoCondutor,
    teMultiModal,
    teRegistroPassagem,
    teRegistroPassagemBRId,
    teEPECNFe,
    teRegistroCTe,
    teRegistroPassagemNFeCancelado,
    teRegistroPassagemNFeRFID,
    teCTeCancelado,
    teMDFeCancelado,
    teVistoriaSuframa,
    tePedProrrog1,
    tePedProrrog2,
    teCanPedProrrog1,
    teCanPedProrrog2,
    teEventoFiscoPP1,
    teEventoFiscoPP2,
    teEventoFiscoCPP1,
    teEventoFiscoCPP2,
    teRegistroPassagemNFe,
    teConfInternalizacao,
    teCTeAutorizado,
    teMDFeAutorizado
};

// modFrete.
std::string ModalidadeFreteToStr(TnfModalidadeFrete v);
TnfModalidadeFrete StrToModalidadeFrete(bool& ok, std::string_view s);
// tpViaTransp.
std::string TipoViaTranspToStr(TnfTipoViaTransp v);
TnfTipoViaTransp StrToTipoViaTransp(bool& ok, std::string_view s);
// tpIntermedio.
std::string TipoIntermedioToStr(TnfTipoIntermedio v);
TnfTipoIntermedio StrToTipoIntermedio(bool& ok, std::string_view s);
// indProc.
std::string IndicadorProcessoToStr(TnfIndicadorProcesso v);
TnfIndicadorProcesso StrToIndicadorProcesso(bool& ok, std::string_view s);
// tPag.
std::string FormaPagamentoToStr(TnfFormaPagamento v);
TnfFormaPagamento StrToFormaPagamento(bool& ok, std::string_view s);
// Payment form text for printed receipts ("Dinheiro", "Cartão de Crédito" ...).
std::string FormaPagamentoToDescricao(TnfFormaPagamento v);
// tBand.
std::string BandeiraCartaoToStr(TnfBandeiraCartao v);
TnfBandeiraCartao StrToBandeiraCartao(bool& ok, std::string_view s);
// indEmi (this direction only).
std::string IndicadorEmissorToStr(TnfIndicadorEmissor v);
// indCont.
std::string IndicadorContinuacaoToStr(TnfIndicadorContinuacao v);
TnfIndicadorContinuacao StrToIndicadorContinuacao(bool& ok, std::string_view s);
// indOp of the CSC administration.
std::string IndOperacaoToStr(TnfIndOperacao v);
TnfIndOperacao StrToIndOperacao(bool& ok, std::string_view s);

// cSitConf "0".."4" to ordinals 0..4; unknown gives 0 with ok false.
TnfSituacaoConfirmacao StrToSituacaoConfirmacao(bool& ok, std::string_view s);
// cSitNFe "1".."4" to ordinals 0..3.
TnfSituacaoNFe StrToSituacaoNFe(bool& ok, std::string_view s);
// modal "01".."06" to ordinals 0..5.
TnfModal StrToModal(bool& ok, std::string_view s);
// tpAutor "1","2","3","5","6","9" by ordinal; empty outside 0..5.
std::string TipoAutorToStr(TnfTipoAutor v);
TnfTipoAutor StrToTipoAutor(bool& ok, std::string_view s);

// Six-digit event code of the type.
std::string TpEventoToStr(TnfTpEvento v);
// Event type of a code (first match, case-insensitive); teCCe with ok false when unknown.
TnfTpEvento StrToTpEvento(bool& ok, std::string_view s);
// Short name of the type (folder of saved events).
std::string TpEventoToNome(TnfTpEvento v);

}  // namespace zorv::fiscal

#pragma once
// Transport, payment, event and service-message enumerations.
#include <string>
#include <string_view>

#include "fiscal/model/codigos/enumeracoes.h"

namespace zorv::fiscal {

// Freight (modFrete).
enum TnfModalidadeFrete : int { mfContaEmitente, mfContaDestinatario, mfContaTerceiros, mfSemFrete };
// Import transport (tpViaTransp).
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
// Import intermediation (tpIntermedio).
enum TnfTipoIntermedio : int { tiContaPropria, tiContaOrdem, tiEncomenda };
// Proceeding origin (indProc).
enum TnfIndicadorProcesso : int { ipSEFAZ, ipJusticaFederal, ipJusticaEstadual, ipSecexRFB, ipOutros };
// Payment form (tPag).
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
// Card brand (tBand).
enum TnfBandeiraCartao : int { bcVisa, bcMasterCard, bcAmericanExpress, bcSorocred, bcOutros };
// Issuer indicator (indEmi).
enum TnfIndicadorEmissor : int { ieTodos, ieRaizCNPJDiferente };
// More documents follow (indCont).
enum TnfIndicadorContinuacao : int { icNaoPossuiMaisDocumentos, icPossuiMaisDocumentos };
// CSC operation (indOp).
enum TnfIndOperacao : int { ioConsultaCSC, ioNovoCSC, ioRevogaCSC };

// Code-only enumerations, held as ordinals in code order. cSitConf "0".."4".
enum TnfSituacaoConfirmacao : int {};
// cSitNFe "1".."4".
enum TnfSituacaoNFe : int {};
// modal "01".."06".
enum TnfModal : int {};
// tpAutor "1","2","3","5","6","9".
enum TnfTipoAutor : int {};

// Event type (tpEvento), coded by ordinal.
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

#include "fiscal/model/codigos/enumeracoes_eventos.h"

#include "fiscal/model/codigos/enumeracoes_tabela.h"

namespace zorv::fiscal {

namespace {
using detail::Tabela;

constexpr Tabela<TnfModalidadeFrete, 4> kModFrete{{"0", "1", "2", "9"},
                                                  {mfContaEmitente, mfContaDestinatario, mfContaTerceiros, mfSemFrete}};
constexpr Tabela<TnfTipoViaTransp, 12> kViaTransp{
    {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12"},
    {tvMaritima, tvFluvial, tvLacustre, tvAerea, tvPostal, tvFerroviaria, tvRodoviaria, tvConduto, tvMeiosProprios,
     tvEntradaSaidaFicta, tvCourier, tvHandcarry}};
constexpr Tabela<TnfTipoIntermedio, 3> kIntermedio{{"1", "2", "3"}, {tiContaPropria, tiContaOrdem, tiEncomenda}};
constexpr Tabela<TnfIndicadorProcesso, 5> kIndProc{
    {"0", "1", "2", "3", "9"}, {ipSEFAZ, ipJusticaFederal, ipJusticaEstadual, ipSecexRFB, ipOutros}};
constexpr Tabela<TnfFormaPagamento, 10> kTPag{
    {"01", "02", "03", "04", "05", "10", "11", "12", "13", "99"},
    {fpDinheiro, fpCheque, fpCartaoCredito, fpCartaoDebito, fpCreditoLoja, fpValeAlimentacao, fpValeRefeicao,
     fpValePresente, fpValeCombustivel, fpOutro}};
constexpr std::array<std::string_view, 10> kDescricaoPagamento{
    "Dinheiro",         "Cheque",        "Cartão de Crédito", "Cartão de Débito", "Crédito Loja",
    "Vale Alimentação", "Vale Refeição", "Vale Presente",     "Vale Combustível", "Outro"};
constexpr Tabela<TnfBandeiraCartao, 5> kTBand{{"01", "02", "03", "04", "99"},
                                              {bcVisa, bcMasterCard, bcAmericanExpress, bcSorocred, bcOutros}};
constexpr Tabela<TnfIndicadorEmissor, 2> kIndEmi{{"0", "1"}, {ieTodos, ieRaizCNPJDiferente}};
constexpr Tabela<TnfIndicadorContinuacao, 2> kIndCont{{"0", "1"}, {icNaoPossuiMaisDocumentos, icPossuiMaisDocumentos}};
constexpr Tabela<TnfIndOperacao, 3> kIndOp{{"1", "2", "3"}, {ioConsultaCSC, ioNovoCSC, ioRevogaCSC}};

constexpr std::array<std::string_view, 5> kSitConf{"0", "1", "2", "3", "4"};
constexpr std::array<std::string_view, 4> kSitNFe{"1", "2", "3", "4"};
constexpr std::array<std::string_view, 6> kModal{"01", "02", "03", "04", "05", "06"};
constexpr std::array<std::string_view, 6> kTipoAutor{"1", "2", "3", "5", "6", "9"};

constexpr std::array<std::string_view, 31> kCodigoEvento{
    "110110", "110111", "210200", "210210", "210220", "210240", "110112", "110113", "110114", "110160", "310620",
    "510620", "110140", "610600", "610501", "610550", "610601", "610611", "990900", "111500", "111501", "111502",
    "111503", "411500", "411501", "411502", "411503", "610500", "990910", "000000", "610610"};
constexpr std::array<std::string_view, 31> kNomeEvento{"CCe",
                                                       "Cancelamento",
                                                       "Confirmacao",
                                                       "Ciencia",
                                                       "Desconhecimento",
                                                       "NaoRealizada",
                                                       "Encerramento",
                                                       "EPEC",
                                                       "IncCondutor",
                                                       "Multimodal",
                                                       "RegPassagem",
                                                       "RegPassagemBRId",
                                                       "EPEC",
                                                       "RegCTe",
                                                       "RegPassagemNFeCancelado",
                                                       "RegPassagemNFeRFID",
                                                       "CTeCancelado",
                                                       "MDFeCancelado",
                                                       "VistoriaSuframa",
                                                       "PedProrrog1",
                                                       "PedProrrog2",
                                                       "CanPedProrrog1",
                                                       "CanPedProrrog2",
                                                       "EventoFiscoPP1",
                                                       "EventoFiscoPP2",
                                                       "EventoFiscoCPP1",
                                                       "EventoFiscoCPP2",
                                                       "RegPassagemNFe",
                                                       "ConfInternalizacao",
                                                       "CTeAutorizado",
                                                       "MDFeAutorizado"};
}  // namespace

std::string ModalidadeFreteToStr(TnfModalidadeFrete v) { return kModFrete.paraTexto(v); }
TnfModalidadeFrete StrToModalidadeFrete(bool& ok, std::string_view s) { return kModFrete.deTexto(ok, s); }
std::string TipoViaTranspToStr(TnfTipoViaTransp v) { return kViaTransp.paraTexto(v); }
TnfTipoViaTransp StrToTipoViaTransp(bool& ok, std::string_view s) { return kViaTransp.deTexto(ok, s); }
std::string TipoIntermedioToStr(TnfTipoIntermedio v) { return kIntermedio.paraTexto(v); }
TnfTipoIntermedio StrToTipoIntermedio(bool& ok, std::string_view s) { return kIntermedio.deTexto(ok, s); }
std::string IndicadorProcessoToStr(TnfIndicadorProcesso v) { return kIndProc.paraTexto(v); }
TnfIndicadorProcesso StrToIndicadorProcesso(bool& ok, std::string_view s) { return kIndProc.deTexto(ok, s); }
std::string FormaPagamentoToStr(TnfFormaPagamento v) { return kTPag.paraTexto(v); }
TnfFormaPagamento StrToFormaPagamento(bool& ok, std::string_view s) { return kTPag.deTexto(ok, s); }
std::string FormaPagamentoToDescricao(TnfFormaPagamento v) {
    return EnumeradoPorIndiceToStr(static_cast<int>(v), kDescricaoPagamento);
}
std::string BandeiraCartaoToStr(TnfBandeiraCartao v) { return kTBand.paraTexto(v); }
TnfBandeiraCartao StrToBandeiraCartao(bool& ok, std::string_view s) { return kTBand.deTexto(ok, s); }
std::string IndicadorEmissorToStr(TnfIndicadorEmissor v) { return kIndEmi.paraTexto(v); }
std::string IndicadorContinuacaoToStr(TnfIndicadorContinuacao v) { return kIndCont.paraTexto(v); }
TnfIndicadorContinuacao StrToIndicadorContinuacao(bool& ok, std::string_view s) { return kIndCont.deTexto(ok, s); }
std::string IndOperacaoToStr(TnfIndOperacao v) { return kIndOp.paraTexto(v); }
TnfIndOperacao StrToIndOperacao(bool& ok, std::string_view s) { return kIndOp.deTexto(ok, s); }

TnfSituacaoConfirmacao StrToSituacaoConfirmacao(bool& ok, std::string_view s) {
    return static_cast<TnfSituacaoConfirmacao>(StrToEnumeradoPorIndice(ok, s, kSitConf));
}
TnfSituacaoNFe StrToSituacaoNFe(bool& ok, std::string_view s) {
    return static_cast<TnfSituacaoNFe>(StrToEnumeradoPorIndice(ok, s, kSitNFe));
}
TnfModal StrToModal(bool& ok, std::string_view s) {
    return static_cast<TnfModal>(StrToEnumeradoPorIndice(ok, s, kModal));
}
std::string TipoAutorToStr(TnfTipoAutor v) { return EnumeradoPorIndiceToStr(static_cast<int>(v), kTipoAutor); }
TnfTipoAutor StrToTipoAutor(bool& ok, std::string_view s) {
    return static_cast<TnfTipoAutor>(StrToEnumeradoPorIndice(ok, s, kTipoAutor));
}

std::string TpEventoToStr(TnfTpEvento v) { return EnumeradoPorIndiceToStr(static_cast<int>(v), kCodigoEvento); }
TnfTpEvento StrToTpEvento(bool& ok, std::string_view s) {
    return static_cast<TnfTpEvento>(StrToEnumeradoPorIndice(ok, s, kCodigoEvento));
}
std::string TpEventoToNome(TnfTpEvento v) { return EnumeradoPorIndiceToStr(static_cast<int>(v), kNomeEvento); }

}  // namespace zorv::fiscal

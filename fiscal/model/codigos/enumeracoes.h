#pragma once
// Fiscal code conversions: the generic table lookups, the state table and the
// enumerations of the document's identification. The other enumerations are in
// enumeracoes_impostos.h, enumeracoes_eventos.h and enumeracoes_nfe.h;
// enumeracoes_todas.h includes them all.
#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace zorv::fiscal {

namespace detail {
// ASCII comparison without regard to case (codes are plain ASCII).
bool codigoIgual(std::string_view a, std::string_view b);
}  // namespace detail

// Code of the last row whose value equals the given one; empty when none.
template <class E>
std::string EnumeradoToStr(E valor, std::span<const std::string_view> codigos, std::span<const E> valores) {
    std::string r;
    for (std::size_t i = 0; i < codigos.size() && i < valores.size(); ++i)
        if (valores[i] == valor) r = std::string(codigos[i]);
    return r;
}

// Value of the last row whose code matches (case-insensitive, not trimmed); ok false and the first row's value when
// none.
template <class E>
E StrToEnumerado(bool& ok, std::string_view codigo, std::span<const std::string_view> codigos,
                 std::span<const E> valores) {
    ok = false;
    E r = valores.empty() ? E{} : valores[0];
    for (std::size_t i = 0; i < codigos.size() && i < valores.size(); ++i)
        if (detail::codigoIgual(codigos[i], codigo)) {
            r = valores[i];
            ok = true;
        }
    return r;
}

// Index of the first code that matches (case-insensitive); 0 with ok false when none.
int StrToEnumeradoPorIndice(bool& ok, std::string_view codigo, std::span<const std::string_view> codigos);
// Code at the value's ordinal; empty when the ordinal is outside the array.
std::string EnumeradoPorIndiceToStr(int valor, std::span<const std::string_view> codigos);

// IBGE code of a state abbreviation (exact, case-sensitive); -1 when unknown.
int UFParaCodigoIBGE(std::string_view uf);
// State abbreviation of an IBGE code; empty when unknown.
std::string CodigoIBGEParaUF(int codigo);

// Payment indicator (indPag).
enum TnfIndicadorPagamento : int { ipVista, ipPrazo, ipOutras };
// DANFE format (tpImp).
enum TnfTipoImpressao : int { tiSemGeracao, tiRetrato, tiPaisagem, tiSimplificado, tiNFCe, tiMsgEletronica, tiNFCeA4 };
// Emission type (tpEmis).
enum TnfTipoEmissao : int { teNormal, teContingencia, teSCAN, teDPEC, teFSDA, teSVCAN, teSVCRS, teSVCSP, teOffLine };
// Environment (tpAmb).
enum TnfTipoAmbiente : int { taProducao, taHomologacao };
// Emission process (procEmi).
enum TnfProcessoEmissao : int {
    peAplicativoContribuinte,
    peAvulsaFisco,
    peAvulsaContribuinte,
    peContribuinteAplicativoFisco
};
// Destination of the operation (idDest).
enum TnfDestinoOperacao : int { doInterna, doInterestadual, doExterior };
// Final consumer (indFinal).
enum TnfConsumidorFinal : int { cfNao, cfConsumidorFinal };
// Buyer presence (indPres).
enum TnfPresencaComprador : int { pcNao, pcPresencial, pcInternet, pcTeleatendimento, pcEntregaDomicilio, pcOutros };
// Recipient registration indicator (indIEDest).
enum TnfindIEDest : int { inContribuinte, inIsento, inNaoContribuinte };
// Whether the item adds to the total (indTot).
enum TnfIndicadorTotal : int { itSomaTotalNFe, itNaoSomaTotalNFe };
// Model of a referenced fiscal receipt (refECF/mod).
enum TnfECFModRef : int { ECFModRefVazio, ECFModRef2B, ECFModRef2C, ECFModRef2D };

enum TDetFormato : int { tdetInteger, tdetMascara };
// When the writer emits the signature group.
enum TnfTagAssinatura : int { taSempre, taNunca, taSomenteSeAssinada, taSomenteParaNaoAssinada };
// Position of the receipt stub.
enum TPosRecibo : int { prCabecalho, prRodape };

// indPag.
std::string IndicadorPagamentoToStr(TnfIndicadorPagamento v);
TnfIndicadorPagamento StrToIndicadorPagamento(bool& ok, std::string_view s);
// tpImp: "4" reads as tiNFCeA4.
std::string TipoImpressaoToStr(TnfTipoImpressao v);
TnfTipoImpressao StrToTipoImpressao(bool& ok, std::string_view s);
// tpEmis.
std::string TipoEmissaoToStr(TnfTipoEmissao v);
TnfTipoEmissao StrToTipoEmissao(bool& ok, std::string_view s);
// tpAmb.
std::string TipoAmbienteToStr(TnfTipoAmbiente v);
TnfTipoAmbiente StrToTipoAmbiente(bool& ok, std::string_view s);
// procEmi.
std::string ProcessoEmissaoToStr(TnfProcessoEmissao v);
TnfProcessoEmissao StrToProcessoEmissao(bool& ok, std::string_view s);
// idDest.
std::string DestinoOperacaoToStr(TnfDestinoOperacao v);
TnfDestinoOperacao StrToDestinoOperacao(bool& ok, std::string_view s);
// indFinal.
std::string ConsumidorFinalToStr(TnfConsumidorFinal v);
TnfConsumidorFinal StrToConsumidorFinal(bool& ok, std::string_view s);
// indPres.
std::string PresencaCompradorToStr(TnfPresencaComprador v);
TnfPresencaComprador StrToPresencaComprador(bool& ok, std::string_view s);
// indIEDest.
std::string indIEDestToStr(TnfindIEDest v);
TnfindIEDest StrToindIEDest(bool& ok, std::string_view s);
// indTot: an unknown code gives itNaoSomaTotalNFe.
std::string IndicadorTotalToStr(TnfIndicadorTotal v);
TnfIndicadorTotal StrToIndicadorTotal(bool& ok, std::string_view s);
// mod of refECF ("", "2B", "2C", "2D").
std::string ECFModRefToStr(TnfECFModRef v);
TnfECFModRef StrToECFModRef(bool& ok, std::string_view s);

}  // namespace zorv::fiscal

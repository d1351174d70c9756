/*
 * Translates between the codes written in fiscal documents and the program's enumerations, and
 * between state abbreviations and IBGE codes. Each enumeration has one constant table that pairs
 * codes and values by position, and its pair of conversion functions only forwards to that table.
 * The two index functions need no value list, because there the position in the code list is the
 * value. The state lookups scan a single table in both directions, and other units build their
 * state checks on what these return for unknown input.
 */
#include "fiscal/model/codigos/enumeracoes.h"

#include <array>

#include "fiscal/model/codigos/enumeracoes_tabela.h"

namespace zorv::fiscal {

namespace detail {
bool codigoIgual(std::string_view a, std::string_view b) {
    // Unequal lengths never match, so surrounding spaces make a code unknown. Below, only the
    // letters a to z are folded, by subtracting 32: "2b" equals "2B".
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 32);
        if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 32);
        if (x != y) return false;
    }
    return true;
}
}  // namespace detail

int StrToEnumeradoPorIndice(bool& ok, std::string_view codigo, std::span<const std::string_view> codigos) {
    for (std::size_t i = 0; i < codigos.size(); ++i)
        if (detail::codigoIgual(codigos[i], codigo)) {
            ok = true;
            return static_cast<int>(i);
        }
    // 0 is also the index of the first code, so only ok tells a miss from a real match. This
    // search stops at the first match, whereas StrToEnumerado keeps the last one.
    ok = false;
    return 0;
}

std::string EnumeradoPorIndiceToStr(int valor, std::span<const std::string_view> codigos) {
    if (valor < 0 || static_cast<std::size_t>(valor) >= codigos.size()) return {};
    return std::string(codigos[static_cast<std::size_t>(valor)]);
}

namespace {
using detail::Tabela;

struct UFIBGE {
    std::string_view uf;
    int codigo;
};
// Serves both directions, so each abbreviation and each code may appear only once; a repeated one
// would hide the later row from the scans below.
constexpr std::array<UFIBGE, 27> kEstados{{
    {"AC", 12}, {"AL", 27}, {"AP", 16}, {"AM", 13}, {"BA", 29}, {"CE", 23}, {"DF", 53}, {"ES", 32}, {"GO", 52},
    {"MA", 21}, {"MT", 51}, {"MS", 50}, {"MG", 31}, {"PA", 15}, {"PB", 25}, {"PR", 41}, {"PE", 26}, {"PI", 22},
    {"RJ", 33}, {"RN", 24}, {"RS", 43}, {"RO", 11}, {"RR", 14}, {"SC", 42}, {"SP", 35}, {"SE", 28}, {"TO", 17},
}};

constexpr Tabela<TnfIndicadorPagamento, 3> kIndPag{{"0", "1", "2"}, {ipVista, ipPrazo, ipOutras}};
// Two rows carry "4": tiNFCe and tiNFCeA4 are both written that way, but reading gives tiNFCeA4,
// the later row. A tiNFCe that is written and read back therefore changes value.
constexpr Tabela<TnfTipoImpressao, 7> kTpImp{
    {"0", "1", "2", "3", "4", "5", "4"},
    {tiSemGeracao, tiRetrato, tiPaisagem, tiSimplificado, tiNFCe, tiMsgEletronica, tiNFCeA4}};
// Codes start at 1 and ordinals at 0, so teOffLine has ordinal 8 but code "9"; a cast cannot
// replace the table.
constexpr Tabela<TnfTipoEmissao, 9> kTpEmis{
    {"1", "2", "3", "4", "5", "6", "7", "8", "9"},
    {teNormal, teContingencia, teSCAN, teDPEC, teFSDA, teSVCAN, teSVCRS, teSVCSP, teOffLine}};
constexpr Tabela<TnfTipoAmbiente, 2> kTpAmb{{"1", "2"}, {taProducao, taHomologacao}};
constexpr Tabela<TnfProcessoEmissao, 4> kProcEmi{
    {"0", "1", "2", "3"},
    {peAplicativoContribuinte, peAvulsaFisco, peAvulsaContribuinte, peContribuinteAplicativoFisco}};
constexpr Tabela<TnfDestinoOperacao, 3> kIdDest{{"1", "2", "3"}, {doInterna, doInterestadual, doExterior}};
constexpr Tabela<TnfConsumidorFinal, 2> kIndFinal{{"0", "1"}, {cfNao, cfConsumidorFinal}};
// The codes jump from "4" to "9", while pcOutros has ordinal 5.
constexpr Tabela<TnfPresencaComprador, 6> kIndPres{
    {"0", "1", "2", "3", "4", "9"}, {pcNao, pcPresencial, pcInternet, pcTeleatendimento, pcEntregaDomicilio, pcOutros}};
constexpr Tabela<TnfindIEDest, 3> kIndIEDest{{"1", "2", "9"}, {inContribuinte, inIsento, inNaoContribuinte}};
// The enumeration declares itSomaTotalNFe first, so ordinals run opposite to the codes: ordinal 0
// is written "1". The row order here matters too, because an unknown code yields the first row's
// value, itNaoSomaTotalNFe.
constexpr Tabela<TnfIndicadorTotal, 2> kIndTot{{"0", "1"}, {itNaoSomaTotalNFe, itSomaTotalNFe}};
constexpr Tabela<TnfECFModRef, 4> kECFModRef{{"", "2B", "2C", "2D"},
                                             {ECFModRefVazio, ECFModRef2B, ECFModRef2C, ECFModRef2D}};
}  // namespace

// Compares exactly, unlike codigoIgual, so "sp" gives -1. ValidarUF relies on failure being
// negative.
int UFParaCodigoIBGE(std::string_view uf) {
    for (const auto& e : kEstados)
        if (e.uf == uf) return e.codigo;
    return -1;
}

// ValidarCodigoUF takes an empty result to mean that the state does not exist, so a miss must stay
// empty.
std::string CodigoIBGEParaUF(int codigo) {
    for (const auto& e : kEstados)
        if (e.codigo == codigo) return std::string(e.uf);
    return {};
}

// In this and the following pairs, the reading function returns some enumeration value even for an
// unknown code, so callers have to test ok before trusting it.
std::string IndicadorPagamentoToStr(TnfIndicadorPagamento v) { return kIndPag.paraTexto(v); }
TnfIndicadorPagamento StrToIndicadorPagamento(bool& ok, std::string_view s) { return kIndPag.deTexto(ok, s); }
std::string TipoImpressaoToStr(TnfTipoImpressao v) { return kTpImp.paraTexto(v); }
TnfTipoImpressao StrToTipoImpressao(bool& ok, std::string_view s) { return kTpImp.deTexto(ok, s); }
std::string TipoEmissaoToStr(TnfTipoEmissao v) { return kTpEmis.paraTexto(v); }
TnfTipoEmissao StrToTipoEmissao(bool& ok, std::string_view s) { return kTpEmis.deTexto(ok, s); }
std::string TipoAmbienteToStr(TnfTipoAmbiente v) { return kTpAmb.paraTexto(v); }
TnfTipoAmbiente StrToTipoAmbiente(bool& ok, std::string_view s) { return kTpAmb.deTexto(ok, s); }
std::string ProcessoEmissaoToStr(TnfProcessoEmissao v) { return kProcEmi.paraTexto(v); }
TnfProcessoEmissao StrToProcessoEmissao(bool& ok, std::string_view s) { return kProcEmi.deTexto(ok, s); }
std::string DestinoOperacaoToStr(TnfDestinoOperacao v) { return kIdDest.paraTexto(v); }
TnfDestinoOperacao StrToDestinoOperacao(bool& ok, std::string_view s) { return kIdDest.deTexto(ok, s); }
std::string ConsumidorFinalToStr(TnfConsumidorFinal v) { return kIndFinal.paraTexto(v); }
TnfConsumidorFinal StrToConsumidorFinal(bool& ok, std::string_view s) { return kIndFinal.deTexto(ok, s); }
std::string PresencaCompradorToStr(TnfPresencaComprador v) { return kIndPres.paraTexto(v); }
TnfPresencaComprador StrToPresencaComprador(bool& ok, std::string_view s) { return kIndPres.deTexto(ok, s); }
std::string indIEDestToStr(TnfindIEDest v) { return kIndIEDest.paraTexto(v); }
TnfindIEDest StrToindIEDest(bool& ok, std::string_view s) { return kIndIEDest.deTexto(ok, s); }
std::string IndicadorTotalToStr(TnfIndicadorTotal v) { return kIndTot.paraTexto(v); }
TnfIndicadorTotal StrToIndicadorTotal(bool& ok, std::string_view s) { return kIndTot.deTexto(ok, s); }
std::string ECFModRefToStr(TnfECFModRef v) { return kECFModRef.paraTexto(v); }
TnfECFModRef StrToECFModRef(bool& ok, std::string_view s) { return kECFModRef.deTexto(ok, s); }

}  // namespace zorv::fiscal

#include "fiscal/model/codigos/enumeracoes_nfe.h"

#include "fiscal/model/codigos/enumeracoes_tabela.h"

namespace zorv::fiscal {

namespace {
using detail::Tabela;

constexpr Tabela<TnfModeloDF, 2> kModelo{{"55", "65"}, {moNFe, moNFCe}};
constexpr Tabela<TnfTipoNFe, 2> kTpNF{{"0", "1"}, {tnEntrada, tnSaida}};
constexpr Tabela<TnfFinalidadeNFe, 4> kFinNFe{{"1", "2", "3", "4"}, {fnNormal, fnComplementar, fnAjuste, fnDevolucao}};
constexpr Tabela<TnfIndicadorNFe, 3> kIndNFe{{"0", "1", "2"},
                                             {inTodas, inSemManifestacaoComCiencia, inSemManifestacaoSemCiencia}};
constexpr Tabela<TnfTipoOperacao, 4> kTpOp{{"1", "2", "3", "0"},
                                           {toVendaConcessionaria, toFaturamentoDireto, toVendaDireta, toOutros}};
constexpr Tabela<TnfCondicaoVeiculo, 3> kCondVeic{{"1", "2", "3"}, {cvAcabado, cvInacabado, cvSemiAcabado}};
constexpr Tabela<TnfTipoArma, 2> kTpArma{{"0", "1"}, {taUsoPermitido, taUsoRestrito}};
constexpr Tabela<TtpIntegra, 3> kTpIntegra{{"", "1", "2"}, {tiNaoInformado, tiPagIntegrado, tiPagNaoIntegrado}};

constexpr Tabela<TLayoutServico, 17> kLayout{
    {"NfeRecepcao", "NfeRetRecepcao", "NfeCancelamento", "NfeInutilizacao", "NfeConsultaProtocolo", "NfeStatusServico",
     "NfeConsultaCadastro", "RecepcaoEvento", "RecepcaoEvento", "RecepcaoEvento", "NfeConsultaDest", "NfeDownloadNF",
     "NfeAutorizacao", "NfeRetAutorizacao", "AdministrarCSCNFCe", "NFeDistribuicaoDFe", "EventoEPEC"},
    {lsNfeRecepcao, lsNfeRetRecepcao, lsNfeCancelamento, lsNfeInutilizacao, lsNfeConsultaProtocolo, lsNfeStatusServico,
     lsNfeConsultaCadastro, lsRecepcaoEventoReserva, lsRecepcaoEvento, lsRecepcaoEventoAN, lsNfeConsultaDest,
     lsNfeDownloadNF, lsNfeAutorizacao, lsNfeRetAutorizacao, lsAdministrarCSCNFCe, lsNFeDistribuicaoDFe, lsEventoEPEC}};
constexpr std::array<TSchemaNFe, 17> kSchemaDoLayout{
    schNfe,     schconsReciNFe, schcancNFe,    schInutNFe,    schconsSitNFe,  schconsStatServ,
    schconsCad, schenvEvento,   schenvEvento,  schenvEvento,  schconsNFeDest, schdownloadNFe,
    schNfe,     schretEnviNFe,  schadmCscNFCe, schdistDFeInt, schenvEvento};

constexpr std::array<std::string_view, 23> kNomeSchema{
    "schErro",           "schNfe",        "schcancNFe",      "schInutNFe",    "schEnvCCe",    "schEnvEventoCancNFe",
    "schEnvConfRecebto", "schEnvEPEC",    "schresNFe",       "schresEvento",  "schprocNFe",   "schprocEventoNFe",
    "schconsReciNFe",    "schconsSitNFe", "schconsStatServ", "schconsCad",    "schenvEvento", "schconsNFeDest",
    "schdownloadNFe",    "schretEnviNFe", "schadmCscNFCe",   "schdistDFeInt", "scheventoEPEC"};
}  // namespace

std::string ModeloDFToStr(TnfModeloDF v) { return kModelo.paraTexto(v); }
TnfModeloDF StrToModeloDF(bool& ok, std::string_view s) { return kModelo.deTexto(ok, s); }
std::string ModeloDFToPrefixo(TnfModeloDF v) { return v == moNFCe ? "NFCe" : "NFe"; }

double VersaoDFToDbl(TnfVersaoDF v) {
    switch (v) {
        case ve200:
            return 2.00;
        case ve300:
            return 3.00;
        case ve310:
            return 3.10;
    }
    return 0;
}

TnfVersaoDF DblToVersaoDF(bool& ok, double d) {
    ok = true;
    // Compared in extended precision, so the double nearest 3.10 counts as 3.10.
    const long double v = d;
    if (v < 3.00L) return ve200;
    if (v < static_cast<long double>(3.10)) return ve300;
    return ve310;
}

std::string TipoNFeToStr(TnfTipoNFe v) { return kTpNF.paraTexto(v); }
TnfTipoNFe StrToTipoNFe(bool& ok, std::string_view s) { return kTpNF.deTexto(ok, s); }
std::string FinalidadeNFeToStr(TnfFinalidadeNFe v) { return kFinNFe.paraTexto(v); }
TnfFinalidadeNFe StrToFinalidadeNFe(bool& ok, std::string_view s) { return kFinNFe.deTexto(ok, s); }
std::string IndicadorNFeToStr(TnfIndicadorNFe v) { return kIndNFe.paraTexto(v); }
std::string TipoOperacaoToStr(TnfTipoOperacao v) { return kTpOp.paraTexto(v); }
TnfTipoOperacao StrToTipoOperacao(bool& ok, std::string_view s) { return kTpOp.deTexto(ok, s); }
std::string CondicaoVeiculoToStr(TnfCondicaoVeiculo v) { return kCondVeic.paraTexto(v); }
TnfCondicaoVeiculo StrToCondicaoVeiculo(bool& ok, std::string_view s) { return kCondVeic.deTexto(ok, s); }
std::string TipoArmaToStr(TnfTipoArma v) { return kTpArma.paraTexto(v); }
TnfTipoArma StrToTipoArma(bool& ok, std::string_view s) { return kTpArma.deTexto(ok, s); }
std::string tpIntegraToStr(TtpIntegra v) { return kTpIntegra.paraTexto(v); }
TtpIntegra StrTotpIntegra(bool& ok, std::string_view s) { return kTpIntegra.deTexto(ok, s); }

std::string LayoutServicoToStr(TLayoutServico v) { return kLayout.paraTexto(v); }
TLayoutServico StrToLayoutServico(bool& ok, std::string_view s) { return kLayout.deTexto(ok, s); }

TSchemaNFe LayoutServicoToSchema(TLayoutServico v) {
    const int i = static_cast<int>(v);
    if (i < 0 || i >= static_cast<int>(kSchemaDoLayout.size())) return schErro;
    return kSchemaDoLayout[static_cast<std::size_t>(i)];
}

std::string SchemaNFeToStr(TSchemaNFe v) {
    const std::string nome = EnumeradoPorIndiceToStr(static_cast<int>(v), kNomeSchema);
    return nome.size() > 3 ? nome.substr(3) : std::string();
}

std::optional<TSchemaNFe> StrToSchemaNFe(std::string_view s) {
    std::string nome(s.substr(0, s.find('_')));
    if (nome.rfind("sch", 0) != 0) nome = "sch" + nome;
    for (std::size_t i = 0; i < kNomeSchema.size(); ++i)
        if (detail::codigoIgual(kNomeSchema[i], nome)) return static_cast<TSchemaNFe>(i);
    return std::nullopt;
}

}  // namespace zorv::fiscal

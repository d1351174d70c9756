#pragma once
// NF-e enumerations, web-service kinds and schema names.
#include <optional>
#include <string>
#include <string_view>

#include "fiscal/model/codigos/enumeracoes.h"

namespace zorv::fiscal {

// Document model (mod).
enum TnfModeloDF : int { moNFe, moNFCe };
// Layout version.
enum TnfVersaoDF : int { ve200, ve300, ve310 };
// Entry or exit (tpNF).
enum TnfTipoNFe : int { tnEntrada, tnSaida };
// Purpose (finNFe).
enum TnfFinalidadeNFe : int { fnNormal, fnComplementar, fnAjuste, fnDevolucao };
// Documents asked for (indNFe).
enum TnfIndicadorNFe : int { inTodas, inSemManifestacaoComCiencia, inSemManifestacaoSemCiencia };
// Vehicle operation (tpOp).
enum TnfTipoOperacao : int { toVendaConcessionaria, toFaturamentoDireto, toVendaDireta, toOutros };
// Vehicle condition (condVeic).
enum TnfCondicaoVeiculo : int { cvAcabado, cvInacabado, cvSemiAcabado };
// Weapon use (tpArma).
enum TnfTipoArma : int { taUsoPermitido, taUsoRestrito };
// Payment integration (tpIntegra).
enum TtpIntegra : int { tiNaoInformado, tiPagIntegrado, tiPagNaoIntegrado };

// Web-service kind; its name keys the endpoint table.
enum TLayoutServico : int {
    lsNfeRecepcao,
    lsNfeRetRecepcao,
    lsNfeCancelamento,
    lsNfeInutilizacao,
    lsNfeConsultaProtocolo,
    lsNfeStatusServico,
    lsNfeConsultaCadastro,
    lsRecepcaoEventoReserva,
    lsRecepcaoEvento,
    lsRecepcaoEventoAN,
    lsNfeConsultaDest,
    lsNfeDownloadNF,
    lsNfeAutorizacao,
    lsNfeRetAutorizacao,
    lsAdministrarCSCNFCe,
    lsNFeDistribuicaoDFe,
    lsEventoEPEC
};

// Published schema of a message.
enum TSchemaNFe : int {
    schErro,
    schNfe,
    schcancNFe,
    schInutNFe,
    schEnvCCe,
    schEnvEventoCancNFe,
    schEnvConfRecebto,
    schEnvEPEC,
    schresNFe,
    schresEvento,
    schprocNFe,
    schprocEventoNFe,
    schconsReciNFe,
    schconsSitNFe,
    schconsStatServ,
    schconsCad,
    schenvEvento,
    schconsNFeDest,
    schdownloadNFe,
    schretEnviNFe,
    schadmCscNFCe,
    schdistDFeInt,
    scheventoEPEC
};

// mod: "55", "65".
std::string ModeloDFToStr(TnfModeloDF v);
TnfModeloDF StrToModeloDF(bool& ok, std::string_view s);
// "NFCe" for moNFCe, "NFe" otherwise (section names of the endpoint table).
std::string ModeloDFToPrefixo(TnfModeloDF v);
// 2.00, 3.00, 3.10; 0 for any other value.
double VersaoDFToDbl(TnfVersaoDF v);
// Below 3.00 ve200, below 3.10 ve300, else ve310; ok is always true.
TnfVersaoDF DblToVersaoDF(bool& ok, double d);
// tpNF.
std::string TipoNFeToStr(TnfTipoNFe v);
TnfTipoNFe StrToTipoNFe(bool& ok, std::string_view s);
// finNFe.
std::string FinalidadeNFeToStr(TnfFinalidadeNFe v);
TnfFinalidadeNFe StrToFinalidadeNFe(bool& ok, std::string_view s);
// indNFe (this direction only).
std::string IndicadorNFeToStr(TnfIndicadorNFe v);
// tpOp.
std::string TipoOperacaoToStr(TnfTipoOperacao v);
TnfTipoOperacao StrToTipoOperacao(bool& ok, std::string_view s);
// condVeic.
std::string CondicaoVeiculoToStr(TnfCondicaoVeiculo v);
TnfCondicaoVeiculo StrToCondicaoVeiculo(bool& ok, std::string_view s);
// tpArma.
std::string TipoArmaToStr(TnfTipoArma v);
TnfTipoArma StrToTipoArma(bool& ok, std::string_view s);
// tpIntegra ("" tiNaoInformado).
std::string tpIntegraToStr(TtpIntegra v);
TtpIntegra StrTotpIntegra(bool& ok, std::string_view s);

// Service name that keys the endpoint table ("NfeAutorizacao" ...).
std::string LayoutServicoToStr(TLayoutServico v);
// Service of a name; "RecepcaoEvento" gives lsRecepcaoEventoAN.
TLayoutServico StrToLayoutServico(bool& ok, std::string_view s);
// Schema of the service's request; schErro outside the table.
TSchemaNFe LayoutServicoToSchema(TLayoutServico v);
// Schema file stem: the value's name without "sch" ("consStatServ").
std::string SchemaNFeToStr(TSchemaNFe v);
// Schema of a distributed document's schema attribute ("procNFe_v3.10.xsd"); nullopt when unknown.
std::optional<TSchemaNFe> StrToSchemaNFe(std::string_view s);

}  // namespace zorv::fiscal

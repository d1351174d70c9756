#pragma once
// Tax enumerations: regime, origin, ICMS bases and relief, ISSQN; the CSTs are in enumeracoes_cst.h.
#include <string>
#include <string_view>

#include "fiscal/model/codigos/enumeracoes.h"
#include "fiscal/model/codigos/enumeracoes_cst.h"

namespace zorv::fiscal {

// Tax regime (CRT).
enum TnfCRT : int { crtSimplesNacional, crtSimplesExcessoReceita, crtRegimeNormal };
// Origin of the goods (orig).
enum TnfOrigemMercadoria : int {
    oeNacional,
    oeEstrangeiraImportacaoDireta,
    oeEstrangeiraAdquiridaBrasil,
    oeNacionalConteudoImportacaoSuperior40,
    oeNacionalProcessosBasicos,
    oeNacionalConteudoImportacaoInferiorIgual40,
    oeEstrangeiraImportacaoDiretaSemSimilar,
    oeEstrangeiraAdquiridaBrasilSemSimilar,
    oeNacionalConteudoImportacaoSuperior70
};
// ICMS base (modBC).
enum TnfDeterminacaoBaseIcms : int { dbiMargemValorAgregado, dbiPauta, dbiPrecoTabelado, dbiValorOperacao };
// ICMS ST base (modBCST).
enum TnfDeterminacaoBaseIcmsST : int {
    dbisPrecoTabelado,
    dbisListaNegativa,
    dbisListaPositiva,
    dbisListaNeutra,
    dbisMargemValorAgregado,
    dbisPauta
};
// ICMS relief reason (motDesICMS).
enum TnfMotivoDesoneracaoICMS : int {
    mdiTaxi,
    mdiDeficienteFisico,
    mdiProdutorAgropecuario,
    mdiFrotistaLocadora,
    mdiDiplomaticoConsular,
    mdiAmazoniaLivreComercio,
    mdiSuframa,
    mdiVendaOrgaosPublicos,
    mdiOutros,
    mdiDeficienteCondutor,
    mdiDeficienteNaoCondutor,
    mdiOrgaoFomento,
    mdiOlimpiadaRio2016
};
// ISSQN situation (cSitTrib).
enum TnfISSQNcSitTrib : int {
    ISSQNcSitTribVazio,
    ISSQNcSitTribNORMAL,
    ISSQNcSitTribRETIDA,
    ISSQNcSitTribSUBSTITUTA,
    ISSQNcSitTribISENTA
};
// Special ISSQN regime (cRegTrib).
enum TnfRegTribISSQN : int {
    RTISSMicroempresaMunicipal,
    RTISSEstimativa,
    RTISSSociedadeProfissionais,
    RTISSCooperativa,
    RTISSMEI,
    RTISSMEEPP,
    RTISSNenhum
};
// ISS due indicator (indISS).
enum TnfindISS : int {
    iiExigivel,
    iiNaoIncidencia,
    iiIsencao,
    iiExportacao,
    iiImunidade,
    iiExigSuspDecisaoJudicial,
    iiExigSuspProcessoAdm
};
// Tax incentive (indIncentivo).
enum TnfindIncentivo : int { iiSim, iiNao };
// ISS withheld (no code).
enum TnfindISSRet : int { iirSim, iirNao };

// CRT: the empty code reads as crtRegimeNormal.
std::string CRTToStr(TnfCRT v);
TnfCRT StrToCRT(bool& ok, std::string_view s);
// orig.
std::string OrigemMercadoriaToStr(TnfOrigemMercadoria v);
TnfOrigemMercadoria StrToOrigemMercadoria(bool& ok, std::string_view s);
// modBC.
std::string DeterminacaoBaseIcmsToStr(TnfDeterminacaoBaseIcms v);
TnfDeterminacaoBaseIcms StrToDeterminacaoBaseIcms(bool& ok, std::string_view s);
// modBCST.
std::string DeterminacaoBaseIcmsSTToStr(TnfDeterminacaoBaseIcmsST v);
TnfDeterminacaoBaseIcmsST StrToDeterminacaoBaseIcmsST(bool& ok, std::string_view s);
// motDesICMS.
std::string MotivoDesoneracaoICMSToStr(TnfMotivoDesoneracaoICMS v);
TnfMotivoDesoneracaoICMS StrToMotivoDesoneracaoICMS(bool& ok, std::string_view s);
// cSitTrib of ISSQN.
std::string ISSQNcSitTribToStr(TnfISSQNcSitTrib v);
TnfISSQNcSitTrib StrToISSQNcSitTrib(bool& ok, std::string_view s);
// cRegTrib: an unknown code gives RTISSNenhum.
std::string RegTribISSQNToStr(TnfRegTribISSQN v);
TnfRegTribISSQN StrToRegTribISSQN(bool& ok, std::string_view s);
// indISS.
std::string indISSToStr(TnfindISS v);
TnfindISS StrToindISS(bool& ok, std::string_view s);
// indIncentivo.
std::string indIncentivoToStr(TnfindIncentivo v);
TnfindIncentivo StrToindIncentivo(bool& ok, std::string_view s);

}  // namespace zorv::fiscal

#pragma once
// Tax-situation enumerations: origin, CST of ICMS/IPI/PIS/COFINS, CSOSN, ICMS bases, ISSQN.
#include <string>
#include <string_view>

#include "fiscal/model/enumeracoes.h"

namespace zorv::fiscal {

enum TnfCRT : int { crtSimplesNacional, crtSimplesExcessoReceita, crtRegimeNormal };
enum TnfOrigemMercadoria : int {
    oeNacional, oeEstrangeiraImportacaoDireta, oeEstrangeiraAdquiridaBrasil,
    oeNacionalConteudoImportacaoSuperior40, oeNacionalProcessosBasicos,
    oeNacionalConteudoImportacaoInferiorIgual40, oeEstrangeiraImportacaoDiretaSemSimilar,
    oeEstrangeiraAdquiridaBrasilSemSimilar, oeNacionalConteudoImportacaoSuperior70
};
enum TnfDeterminacaoBaseIcms : int { dbiMargemValorAgregado, dbiPauta, dbiPrecoTabelado, dbiValorOperacao };
enum TnfDeterminacaoBaseIcmsST : int {
    dbisPrecoTabelado, dbisListaNegativa, dbisListaPositiva, dbisListaNeutra, dbisMargemValorAgregado, dbisPauta
};
enum TnfMotivoDesoneracaoICMS : int {
    mdiTaxi, mdiDeficienteFisico, mdiProdutorAgropecuario, mdiFrotistaLocadora, mdiDiplomaticoConsular,
    mdiAmazoniaLivreComercio, mdiSuframa, mdiVendaOrgaosPublicos, mdiOutros, mdiDeficienteCondutor,
    mdiDeficienteNaoCondutor, mdiOrgaoFomento, mdiOlimpiadaRio2016
};
enum TnfCstIpi : int {
    ipi00, ipi49, ipi50, ipi99, ipi01, ipi02, ipi03, ipi04, ipi05, ipi51, ipi52, ipi53, ipi54, ipi55
};
enum TnfCstPis : int {
    pis01, pis02, pis03, pis04, pis05, pis06, pis07, pis08, pis09, pis49, pis50, pis51, pis52, pis53, pis54,
    pis55, pis56, pis60, pis61, pis62, pis63, pis64, pis65, pis66, pis67, pis70, pis71, pis72, pis73, pis74,
    pis75, pis98, pis99
};
enum TnfCstCofins : int {
    cof01, cof02, cof03, cof04, cof05, cof06, cof07, cof08, cof09, cof49, cof50, cof51, cof52, cof53, cof54,
    cof55, cof56, cof60, cof61, cof62, cof63, cof64, cof65, cof66, cof67, cof70, cof71, cof72, cof73, cof74,
    cof75, cof98, cof99
};
enum TnfISSQNcSitTrib : int {
    ISSQNcSitTribVazio, ISSQNcSitTribNORMAL, ISSQNcSitTribRETIDA, ISSQNcSitTribSUBSTITUTA, ISSQNcSitTribISENTA
};
enum TnfRegTribISSQN : int {
    RTISSMicroempresaMunicipal, RTISSEstimativa, RTISSSociedadeProfissionais, RTISSCooperativa, RTISSMEI,
    RTISSMEEPP, RTISSNenhum
};
enum TnfindISS : int {
    iiExigivel, iiNaoIncidencia, iiIsencao, iiExportacao, iiImunidade, iiExigSuspDecisaoJudicial,
    iiExigSuspProcessoAdm
};
enum TnfindIncentivo : int { iiSim, iiNao };
enum TnfindISSRet : int { iirSim, iirNao };
enum TnfCSTIcms : int {
    cst00, cst10, cst20, cst30, cst40, cst41, cst45, cst50, cst51, cst60, cst70, cst80, cst81, cst90,
    cstPart10, cstPart90, cstRep41, cstVazio, cstICMSOutraUF, cstICMSSN
};
enum TnfCSOSNIcms : int {
    csosnVazio, csosn101, csosn102, csosn103, csosn201, csosn202, csosn203, csosn300, csosn400, csosn500, csosn900
};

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
// CST of IPI.
std::string CstIpiToStr(TnfCstIpi v);
TnfCstIpi StrToCstIpi(bool& ok, std::string_view s);
// CST of PIS.
std::string CstPisToStr(TnfCstPis v);
TnfCstPis StrToCstPis(bool& ok, std::string_view s);
// CST of COFINS.
std::string CstCofinsToStr(TnfCstCofins v);
TnfCstCofins StrToCstCofins(bool& ok, std::string_view s);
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

// CST of ICMS as written; empty for cst45 and cstVazio.
std::string CSTIcmsToStr(TnfCSTIcms v);
// CST of ICMS as read ("91" cstICMSOutraUF, "92" cstICMSSN); others give cst00 with ok false.
TnfCSTIcms StrToCSTIcms(bool& ok, std::string_view s);
// Layout-ID suffix of the item's ICMS group ("02", "10a" ...); empty when none.
std::string CSTIcmsToIDLayout(TnfCSTIcms v);
// CSOSN as written ("0" for csosnVazio).
std::string CSOSNIcmsToStr(TnfCSOSNIcms v);
// CSOSN as read: the empty code is csosnVazio; "0" and other unknown codes give csosnVazio with ok false.
TnfCSOSNIcms StrToCSOSNIcms(bool& ok, std::string_view s);
// Suffix of the writer's "ICMSSN" group name; empty for csosnVazio.
std::string CSOSNIcmsToGrupo(TnfCSOSNIcms v);
// Layout-ID suffix of the CSOSN group; empty for csosnVazio.
std::string CSOSNIcmsToIDLayout(TnfCSOSNIcms v);

}  // namespace zorv::fiscal

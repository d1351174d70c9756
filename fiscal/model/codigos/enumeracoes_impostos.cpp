#include "fiscal/model/codigos/enumeracoes_impostos.h"

#include "fiscal/model/codigos/enumeracoes_tabela.h"

namespace zorv::fiscal {

namespace {
using detail::Tabela;

constexpr Tabela<TnfCRT, 4> kCRT{{"", "1", "2", "3"},
                                 {crtRegimeNormal, crtSimplesNacional, crtSimplesExcessoReceita, crtRegimeNormal}};
constexpr Tabela<TnfOrigemMercadoria, 9> kOrig{
    {"0", "1", "2", "3", "4", "5", "6", "7", "8"},
    {oeNacional, oeEstrangeiraImportacaoDireta, oeEstrangeiraAdquiridaBrasil, oeNacionalConteudoImportacaoSuperior40,
     oeNacionalProcessosBasicos, oeNacionalConteudoImportacaoInferiorIgual40, oeEstrangeiraImportacaoDiretaSemSimilar,
     oeEstrangeiraAdquiridaBrasilSemSimilar, oeNacionalConteudoImportacaoSuperior70}};
constexpr Tabela<TnfDeterminacaoBaseIcms, 4> kModBC{
    {"0", "1", "2", "3"}, {dbiMargemValorAgregado, dbiPauta, dbiPrecoTabelado, dbiValorOperacao}};
constexpr Tabela<TnfDeterminacaoBaseIcmsST, 6> kModBCST{
    {"0", "1", "2", "3", "4", "5"},
    {dbisPrecoTabelado, dbisListaNegativa, dbisListaPositiva, dbisListaNeutra, dbisMargemValorAgregado, dbisPauta}};
constexpr Tabela<TnfMotivoDesoneracaoICMS, 13> kMotDes{
    {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "16"},
    {mdiTaxi, mdiDeficienteFisico, mdiProdutorAgropecuario, mdiFrotistaLocadora, mdiDiplomaticoConsular,
     mdiAmazoniaLivreComercio, mdiSuframa, mdiVendaOrgaosPublicos, mdiOutros, mdiDeficienteCondutor,
     mdiDeficienteNaoCondutor, mdiOrgaoFomento, mdiOlimpiadaRio2016}};
constexpr Tabela<TnfISSQNcSitTrib, 5> kSitTrib{
    {"", "N", "R", "S", "I"},
    {ISSQNcSitTribVazio, ISSQNcSitTribNORMAL, ISSQNcSitTribRETIDA, ISSQNcSitTribSUBSTITUTA, ISSQNcSitTribISENTA}};
constexpr Tabela<TnfRegTribISSQN, 7> kRegTrib{{"0", "1", "2", "3", "4", "5", "6"},
                                              {RTISSNenhum, RTISSMicroempresaMunicipal, RTISSEstimativa,
                                               RTISSSociedadeProfissionais, RTISSCooperativa, RTISSMEI, RTISSMEEPP}};
constexpr Tabela<TnfindISS, 7> kIndISS{{"1", "2", "3", "4", "5", "6", "7"},
                                       {iiExigivel, iiNaoIncidencia, iiIsencao, iiExportacao, iiImunidade,
                                        iiExigSuspDecisaoJudicial, iiExigSuspProcessoAdm}};
constexpr Tabela<TnfindIncentivo, 2> kIndIncentivo{{"1", "2"}, {iiSim, iiNao}};

}  // namespace

std::string CRTToStr(TnfCRT v) { return kCRT.paraTexto(v); }
TnfCRT StrToCRT(bool& ok, std::string_view s) { return kCRT.deTexto(ok, s); }
std::string OrigemMercadoriaToStr(TnfOrigemMercadoria v) { return kOrig.paraTexto(v); }
TnfOrigemMercadoria StrToOrigemMercadoria(bool& ok, std::string_view s) { return kOrig.deTexto(ok, s); }
std::string DeterminacaoBaseIcmsToStr(TnfDeterminacaoBaseIcms v) { return kModBC.paraTexto(v); }
TnfDeterminacaoBaseIcms StrToDeterminacaoBaseIcms(bool& ok, std::string_view s) { return kModBC.deTexto(ok, s); }
std::string DeterminacaoBaseIcmsSTToStr(TnfDeterminacaoBaseIcmsST v) { return kModBCST.paraTexto(v); }
TnfDeterminacaoBaseIcmsST StrToDeterminacaoBaseIcmsST(bool& ok, std::string_view s) { return kModBCST.deTexto(ok, s); }
std::string MotivoDesoneracaoICMSToStr(TnfMotivoDesoneracaoICMS v) { return kMotDes.paraTexto(v); }
TnfMotivoDesoneracaoICMS StrToMotivoDesoneracaoICMS(bool& ok, std::string_view s) { return kMotDes.deTexto(ok, s); }
std::string ISSQNcSitTribToStr(TnfISSQNcSitTrib v) { return kSitTrib.paraTexto(v); }
TnfISSQNcSitTrib StrToISSQNcSitTrib(bool& ok, std::string_view s) { return kSitTrib.deTexto(ok, s); }
std::string RegTribISSQNToStr(TnfRegTribISSQN v) { return kRegTrib.paraTexto(v); }
TnfRegTribISSQN StrToRegTribISSQN(bool& ok, std::string_view s) { return kRegTrib.deTexto(ok, s); }
std::string indISSToStr(TnfindISS v) { return kIndISS.paraTexto(v); }
TnfindISS StrToindISS(bool& ok, std::string_view s) { return kIndISS.deTexto(ok, s); }
std::string indIncentivoToStr(TnfindIncentivo v) { return kIndIncentivo.paraTexto(v); }
TnfindIncentivo StrToindIncentivo(bool& ok, std::string_view s) { return kIndIncentivo.deTexto(ok, s); }

}  // namespace zorv::fiscal

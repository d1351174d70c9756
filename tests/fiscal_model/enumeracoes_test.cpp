/*
 * Checks the tables that translate between enumerations and the codes written in the documents.
 * The first tests fix the special cases: unknown and empty codes, codes shared by two values, and
 * names, groups and schemas derived from a value. The large test then reads the permitted codes
 * from the published schemas with xmllint and compares them with the codes of the program. Its
 * rows combine a schema query, a list from codigosDe and a reader from idaVolta. A code that is
 * only in the schema is printed and does not fail the test.
 */
#include <gtest/gtest.h>

#include <functional>
#include <iostream>
#include <regex>
#include <set>

#include "fiscal/model/codigos/enumeracoes_todas.h"
#include "tests/support/testsupport.h"

namespace zorv::fiscal {
namespace {

// One code read: the value's code after reading, and the ok flag.
struct Leitura {
    std::string codigo;
    bool ok;
};

template <class E>
std::function<Leitura(const std::string&)> idaVolta(E (*de)(bool&, std::string_view), std::string (*para)(E)) {
    // Reading a code and writing it again compares codes instead of values, so two values may
    // share one code. For example "4" reads as tiNFCeA4, not tiNFCe, but is written as "4" either
    // way. The two function pointers are captured by value because the lambda outlives this call.
    return [=](const std::string& c) {
        bool ok = false;
        const E v = de(ok, c);
        return Leitura{para(v), ok};
    };
}

template <class E>
std::vector<std::string> codigosDe(int quantos, std::string (*para)(E)) {
    std::vector<std::string> r;
    // Relies on the enumeration running from 0 without gaps. The caller gives the number of
    // values, so a value added at the end is not checked until that number is raised.
    for (int i = 0; i < quantos; ++i) r.push_back(para(static_cast<E>(i)));
    return r;
}

std::vector<std::string> semPrimeiro(std::vector<std::string> v) {
    // The list must not be empty, because erasing at the end of a vector is undefined.
    v.erase(v.begin());
    return v;
}

TEST(EnumeracoesTest, UnknownCodeGivesFirstRowAndOkFalse) {
    // Starting from true shows that the reader clears the flag itself. The value returned for an
    // unknown code looks like a real one, so a caller that ignores the flag would turn "3" into
    // production.
    bool ok = true;
    EXPECT_EQ(StrToTipoAmbiente(ok, "3"), taProducao);
    EXPECT_FALSE(ok);
    // Spaces are not trimmed, so " 1" is unknown even though "1" is a code.
    EXPECT_EQ(StrToTipoEmissao(ok, " 1"), teNormal);
    EXPECT_FALSE(ok);
    EXPECT_EQ(StrToIndicadorTotal(ok, "7"), itNaoSomaTotalNFe);
    EXPECT_FALSE(ok);
    EXPECT_EQ(StrToCRT(ok, "4"), crtRegimeNormal);
    EXPECT_FALSE(ok);
    EXPECT_EQ(StrToRegTribISSQN(ok, "9"), RTISSNenhum);
    EXPECT_FALSE(ok);
    EXPECT_EQ(StrToMotivoDesoneracaoICMS(ok, "13"), mdiTaxi);
    EXPECT_FALSE(ok);
    EXPECT_EQ(StrToFormaPagamento(ok, "06"), fpDinheiro);
    EXPECT_FALSE(ok);
    EXPECT_EQ(StrToModeloDF(ok, "59"), moNFe);
    EXPECT_FALSE(ok);
    EXPECT_EQ(StrToCSTIcms(ok, "SN"), cst00);
    EXPECT_FALSE(ok);
    // The writer gives "0" for csosnVazio, but the reader does not take it back. Only the empty
    // text reads as that value with the flag set.
    EXPECT_EQ(StrToCSOSNIcms(ok, "0"), csosnVazio);
    EXPECT_FALSE(ok);
    EXPECT_EQ(StrToTpEvento(ok, "999999"), teCCe);
    EXPECT_FALSE(ok);
    // The code has two digits, so "1" is unknown. The numeric value is compared instead of a name.
    EXPECT_EQ(static_cast<int>(StrToModal(ok, "1")), 0);
    EXPECT_FALSE(ok);
}

TEST(EnumeracoesTest, LastMatchingRowAndCaseInsensitiveCodes) {
    bool ok = false;
    // Two values write the same code. Reading has to choose one, and the last row wins, so a
    // tiNFCe that is written and read again comes back as tiNFCeA4.
    EXPECT_EQ(TipoImpressaoToStr(tiNFCe), "4");
    EXPECT_EQ(TipoImpressaoToStr(tiNFCeA4), "4");
    EXPECT_EQ(StrToTipoImpressao(ok, "4"), tiNFCeA4);
    EXPECT_TRUE(ok);
    EXPECT_EQ(StrToECFModRef(ok, ""), ECFModRefVazio);
    EXPECT_TRUE(ok);
    EXPECT_EQ(StrToECFModRef(ok, "2b"), ECFModRef2B);
    EXPECT_TRUE(ok);
    EXPECT_EQ(StrToISSQNcSitTrib(ok, "n"), ISSQNcSitTribNORMAL);
    EXPECT_TRUE(ok);
    // The value is the same as for the unknown "4" in the test above, but here the flag is true:
    // an absent element means the normal regime. Writing that value gives "3", not the empty text.
    EXPECT_EQ(StrToCRT(ok, ""), crtRegimeNormal);
    EXPECT_TRUE(ok);
    EXPECT_EQ(CRTToStr(crtRegimeNormal), "3");
    // Combines both rules. The case differs from the table, and lsRecepcaoEvento has the same
    // text, so the later row is returned.
    EXPECT_EQ(StrToLayoutServico(ok, "recepcaoevento"), lsRecepcaoEventoAN);
    EXPECT_TRUE(ok);
    EXPECT_EQ(StrTotpIntegra(ok, ""), tiNaoInformado);
    EXPECT_TRUE(ok);
    EXPECT_EQ(StrToCstIpi(ok, "49"), ipi49);
    // The position in the enumeration is not the number in the code: ipi49 has value 1. Casting a
    // code to the type would give the wrong row.
    EXPECT_EQ(static_cast<int>(ipi49), 1);
}

TEST(EnumeracoesTest, IcmsAndCsosnGroups) {
    bool ok = false;
    // cstPart90 and cst90 both write 90, and reading gives the plain one. The distinction is lost
    // in the text, so a reader of documents has to recover it from somewhere other than the code.
    EXPECT_EQ(CSTIcmsToStr(cstPart90), "90");
    EXPECT_EQ(StrToCSTIcms(ok, "90"), cst90);
    EXPECT_EQ(StrToCSTIcms(ok, "10"), cst10);
    EXPECT_EQ(StrToCSTIcms(ok, "41"), cst41);
    EXPECT_EQ(StrToCSTIcms(ok, "91"), cstICMSOutraUF);
    EXPECT_EQ(StrToCSTIcms(ok, "92"), cstICMSSN);
    // An empty result means that the value has no code of its own, so it must not be written as
    // one.
    EXPECT_EQ(CSTIcmsToStr(cst45), "");
    EXPECT_EQ(CSTIcmsToIDLayout(cstRep41), "10b");
    EXPECT_EQ(CSTIcmsToIDLayout(cstICMSSN), "");
    EXPECT_EQ(CSOSNIcmsToStr(csosnVazio), "0");
    EXPECT_EQ(StrToCSOSNIcms(ok, ""), csosnVazio);
    EXPECT_TRUE(ok);
    // Several codes share one group of the layout: 400 is written in group 102 and 203 in group
    // 202. The group name therefore cannot be built from the code, and csosnVazio has none.
    EXPECT_EQ(CSOSNIcmsToGrupo(csosn400), "102");
    EXPECT_EQ(CSOSNIcmsToIDLayout(csosn400), "10d");
    EXPECT_EQ(CSOSNIcmsToGrupo(csosn203), "202");
    EXPECT_EQ(CSOSNIcmsToGrupo(csosnVazio), "");
}

TEST(EnumeracoesTest, EventsAndCodeOnlyEnumerations) {
    bool ok = false;
    EXPECT_EQ(TpEventoToStr(teCancelamento), "110111");
    EXPECT_EQ(StrToTpEvento(ok, "210210"), teManifDestCiencia);
    EXPECT_TRUE(ok);
    // Two events have the same name, so a name does not identify an event.
    EXPECT_EQ(TpEventoToNome(teEPEC), "EPEC");
    EXPECT_EQ(TpEventoToNome(teEPECNFe), "EPEC");
    EXPECT_EQ(TpEventoToStr(teMDFeAutorizado), "610610");
    // Value 3 has code 5, so the codes have a gap and the value cannot be printed as a number. A
    // value past the end of the table gives an empty text.
    EXPECT_EQ(TipoAutorToStr(static_cast<TnfTipoAutor>(3)), "5");
    EXPECT_EQ(TipoAutorToStr(static_cast<TnfTipoAutor>(6)), "");
    EXPECT_EQ(static_cast<int>(StrToSituacaoNFe(ok, "3")), 2);
    // Codes count from 01 and values from 0, so 06 is value 5.
    EXPECT_EQ(static_cast<int>(StrToModal(ok, "06")), 5);
    EXPECT_EQ(ModalidadeFreteToStr(mfSemFrete), "9");
    EXPECT_EQ(StrToFormaPagamento(ok, "99"), fpOutro);
    EXPECT_EQ(FormaPagamentoToDescricao(fpCartaoCredito), "Cartão de Crédito");
    EXPECT_EQ(FormaPagamentoToDescricao(fpValeCombustivel), "Vale Combustível");
}

TEST(EnumeracoesTest, ModelVersionServicesAndSchemas) {
    bool ok = false;
    EXPECT_EQ(StrToModeloDF(ok, "65"), moNFCe);
    EXPECT_EQ(ModeloDFToPrefixo(moNFCe), "NFCe");
    EXPECT_EQ(ModeloDFToPrefixo(moNFe), "NFe");
    struct {
        double numero;
        TnfVersaoDF versao;
    } versoes[] = {{2.00, ve200}, {1.10, ve200}, {3.00, ve300}, {3.09, ve300}, {3.10, ve310}, {4.00, ve310}};
    // A number goes to the highest known version that does not exceed it: 3.09 stays at 3.00.
    // Below the first version it becomes 2.00, and above the last it becomes 3.10. The flag is
    // true even then, so it does not tell a caller that the version was replaced.
    for (const auto& v : versoes) {
        EXPECT_EQ(DblToVersaoDF(ok, v.numero), v.versao) << v.numero;
        EXPECT_TRUE(ok);
    }
    EXPECT_EQ(VersaoDFToDbl(ve310), 3.10);
    EXPECT_EQ(LayoutServicoToStr(lsRecepcaoEvento), "RecepcaoEvento");
    EXPECT_EQ(LayoutServicoToSchema(lsNfeAutorizacao), schNfe);
    EXPECT_EQ(LayoutServicoToSchema(lsNfeRetAutorizacao), schretEnviNFe);
    // A service with no schema of its own gives schErro, which callers can test for.
    EXPECT_EQ(LayoutServicoToSchema(static_cast<TLayoutServico>(17)), schErro);
    EXPECT_EQ(SchemaNFeToStr(schconsStatServ), "consStatServ");
    EXPECT_EQ(SchemaNFeToStr(schNfe), "Nfe");
    // The version suffix is cut off before the search, so procNFe_v3.10.xsd finds schprocNFe. A
    // name that already starts with sch is accepted too. An unknown name gives no value, unlike
    // the readers above, which fall back to the first row.
    EXPECT_EQ(StrToSchemaNFe("procNFe_v3.10.xsd"), schprocNFe);
    EXPECT_EQ(StrToSchemaNFe("resEvento_v1.01.xsd"), schresEvento);
    EXPECT_EQ(StrToSchemaNFe("schresNFe"), schresNFe);
    EXPECT_EQ(StrToSchemaNFe("naoExiste_v1.00.xsd"), std::nullopt);
    EXPECT_EQ(TipoOperacaoToStr(toOutros), "0");
}

TEST(EnumeracoesTest, StateTable) {
    EXPECT_EQ(UFParaCodigoIBGE("SP"), 35);
    // An unknown state gives -1 here, while UFParaCodigoUF gives 0 for the same input. The two are
    // not interchangeable in a test for failure. Lower case is not accepted.
    EXPECT_EQ(UFParaCodigoIBGE("sp"), -1);
    EXPECT_EQ(UFParaCodigoIBGE("TO"), 17);
    EXPECT_EQ(CodigoIBGEParaUF(99), "");
    EXPECT_EQ(CodigoIBGEParaUF(43), "RS");
}

// The enumeration values of the published schemas, read with xmllint (libxml2).
std::set<std::string> valoresXSD(const std::string& arquivo, const std::string& xpath) {
    std::string saida;
    const std::string caminho = (zorv::test::SchemaDir() / arquivo).string();
    // The query stands in double quotes for the shell, so the XPath text may use only single
    // quotes. Errors are discarded and the exit status is not looked at: if the tool or the schema
    // is missing, the set comes back empty, and the callers test for that.
    zorv::test::RunCommand("xmllint --xpath \"" + xpath + "\" '" + caminho + "' 2>/dev/null", &saida);
    std::set<std::string> r;
    static const std::regex valor("value=\"([^\"]*)\"");
    // Each match is an attribute such as value="1", and group 1 is the part between the quotes.
    // The default iterator marks the end. The set removes codes that are listed more than once in
    // the schema.
    for (std::sregex_iterator it(saida.begin(), saida.end(), valor), fim; it != fim; ++it) r.insert((*it)[1]);
    return r;
}

std::string enumeracoes(const std::string& contexto, const std::string& elemento) {
    // Matching on local-name avoids declaring the schema prefix to xmllint. This finds codes
    // listed inside the element itself. For an element that refers to a named type, the query has
    // to come from tipo instead.
    std::string x = "//*[local-name()='element'][@name='" + elemento + "']//*[local-name()='enumeration']/@value";
    // The outer element narrows the search when a name is used more than once. The element mod
    // exists in ide and in refECF, and CST exists under ICMS, PIS and COFINS, with different
    // codes.
    if (!contexto.empty()) x = "//*[local-name()='element'][@name='" + contexto + "']" + x;
    return x;
}

std::string noTipo(const std::string& tipoComplexo, const std::string& elemento) {
    // Used for the CST of IPI, which is declared in the complex type TIpi and not below an element
    // of that name. The empty context leaves the type as the only restriction.
    return "//*[local-name()='complexType'][@name='" + tipoComplexo + "']" + enumeracoes("", elemento);
}

std::string tipo(const std::string& nome) {
    return "//*[local-name()='simpleType'][@name='" + nome + "']//*[local-name()='enumeration']/@value";
}

// One row of the comparison. The codes come from the writer and the reading function makes the
// round trip, so a row tests both directions of a table against one schema query.
struct CasoXSD {
    std::string nome;
    std::string arquivo;
    std::string xpath;
    std::vector<std::string> codigos;
    std::function<Leitura(const std::string&)> ler;
    std::set<std::string> semRepresentacao;  // program codes the schema does not enumerate
};

TEST(EnumeracoesTest, CodesAgreeWithPublishedSchemas) {
    const std::string nfe = "leiauteNFe_v3.10.xsd";
    // The counts are the numbers of values to check, not of different codes: tpImp has 6 values
    // but writes "4" twice. A last field that is not empty lists the codes for which the
    // comparison with the schema is skipped, while their round trip is still tested.
    const std::vector<CasoXSD> casos = {
        {"tpAmb",
         "tiposBasico_v3.10.xsd",
         tipo("TAmb"),
         codigosDe<TnfTipoAmbiente>(2, TipoAmbienteToStr),
         idaVolta(StrToTipoAmbiente, TipoAmbienteToStr),
         {}},
        {"indPag",
         nfe,
         enumeracoes("ide", "indPag"),
         codigosDe<TnfIndicadorPagamento>(3, IndicadorPagamentoToStr),
         idaVolta(StrToIndicadorPagamento, IndicadorPagamentoToStr),
         {}},
        {"mod",
         "tiposBasico_v3.10.xsd",
         tipo("TMod"),
         codigosDe<TnfModeloDF>(2, ModeloDFToStr),
         idaVolta(StrToModeloDF, ModeloDFToStr),
         {}},
        {"tpNF",
         nfe,
         enumeracoes("ide", "tpNF"),
         codigosDe<TnfTipoNFe>(2, TipoNFeToStr),
         idaVolta(StrToTipoNFe, TipoNFeToStr),
         {}},
        {"idDest",
         nfe,
         enumeracoes("ide", "idDest"),
         codigosDe<TnfDestinoOperacao>(3, DestinoOperacaoToStr),
         idaVolta(StrToDestinoOperacao, DestinoOperacaoToStr),
         {}},
        {"tpImp",
         nfe,
         enumeracoes("ide", "tpImp"),
         codigosDe<TnfTipoImpressao>(6, TipoImpressaoToStr),
         idaVolta(StrToTipoImpressao, TipoImpressaoToStr),
         {}},
        {"tpEmis",
         nfe,
         enumeracoes("ide", "tpEmis"),
         codigosDe<TnfTipoEmissao>(9, TipoEmissaoToStr),
         idaVolta(StrToTipoEmissao, TipoEmissaoToStr),
         {"8"}},  // SVC-SP is not a code of layout 3.10
        {"finNFe",
         nfe,
         tipo("TFinNFe"),
         codigosDe<TnfFinalidadeNFe>(4, FinalidadeNFeToStr),
         idaVolta(StrToFinalidadeNFe, FinalidadeNFeToStr),
         {}},
        {"indFinal",
         nfe,
         enumeracoes("ide", "indFinal"),
         codigosDe<TnfConsumidorFinal>(2, ConsumidorFinalToStr),
         idaVolta(StrToConsumidorFinal, ConsumidorFinalToStr),
         {}},
        {"indPres",
         nfe,
         enumeracoes("ide", "indPres"),
         codigosDe<TnfPresencaComprador>(6, PresencaCompradorToStr),
         idaVolta(StrToPresencaComprador, PresencaCompradorToStr),
         {}},
        {"procEmi",
         nfe,
         tipo("TProcEmi"),
         codigosDe<TnfProcessoEmissao>(4, ProcessoEmissaoToStr),
         idaVolta(StrToProcessoEmissao, ProcessoEmissaoToStr),
         {}},
        {"refECF/mod",
         nfe,
         enumeracoes("refECF", "mod"),
         codigosDe<TnfECFModRef>(4, ECFModRefToStr),
         idaVolta(StrToECFModRef, ECFModRefToStr),
         {}},
        {"CRT", nfe, enumeracoes("emit", "CRT"), codigosDe<TnfCRT>(3, CRTToStr), idaVolta(StrToCRT, CRTToStr), {}},
        {"indIEDest",
         nfe,
         enumeracoes("dest", "indIEDest"),
         codigosDe<TnfindIEDest>(3, indIEDestToStr),
         idaVolta(StrToindIEDest, indIEDestToStr),
         {}},
        {"indTot",
         nfe,
         enumeracoes("prod", "indTot"),
         codigosDe<TnfIndicadorTotal>(2, IndicadorTotalToStr),
         idaVolta(StrToIndicadorTotal, IndicadorTotalToStr),
         {}},
        {"tpViaTransp",
         nfe,
         enumeracoes("DI", "tpViaTransp"),
         codigosDe<TnfTipoViaTransp>(12, TipoViaTranspToStr),
         idaVolta(StrToTipoViaTransp, TipoViaTranspToStr),
         {}},
        {"tpIntermedio",
         nfe,
         enumeracoes("DI", "tpIntermedio"),
         codigosDe<TnfTipoIntermedio>(3, TipoIntermedioToStr),
         idaVolta(StrToTipoIntermedio, TipoIntermedioToStr),
         {}},
        {"tpOp",
         nfe,
         enumeracoes("veicProd", "tpOp"),
         codigosDe<TnfTipoOperacao>(4, TipoOperacaoToStr),
         idaVolta(StrToTipoOperacao, TipoOperacaoToStr),
         {}},
        {"condVeic",
         nfe,
         enumeracoes("veicProd", "condVeic"),
         codigosDe<TnfCondicaoVeiculo>(3, CondicaoVeiculoToStr),
         idaVolta(StrToCondicaoVeiculo, CondicaoVeiculoToStr),
         {}},
        {"tpArma",
         nfe,
         enumeracoes("arma", "tpArma"),
         codigosDe<TnfTipoArma>(2, TipoArmaToStr),
         idaVolta(StrToTipoArma, TipoArmaToStr),
         {}},
        {"orig",
         nfe,
         tipo("Torig"),
         codigosDe<TnfOrigemMercadoria>(9, OrigemMercadoriaToStr),
         idaVolta(StrToOrigemMercadoria, OrigemMercadoriaToStr),
         {}},
        {"ICMS/CST",
         nfe,
         enumeracoes("ICMS", "CST"),
         codigosDe<TnfCSTIcms>(14, CSTIcmsToStr),
         idaVolta(StrToCSTIcms, CSTIcmsToStr),
         {"80", "81"}},
        {"ICMS/CSOSN",
         nfe,
         enumeracoes("ICMS", "CSOSN"),
         semPrimeiro(codigosDe<TnfCSOSNIcms>(11, CSOSNIcmsToStr)),
         idaVolta(StrToCSOSNIcms, CSOSNIcmsToStr),
         {}},  // csosnVazio "0" is written only
        {"modBC",
         nfe,
         enumeracoes("ICMS", "modBC"),
         codigosDe<TnfDeterminacaoBaseIcms>(4, DeterminacaoBaseIcmsToStr),
         idaVolta(StrToDeterminacaoBaseIcms, DeterminacaoBaseIcmsToStr),
         {}},
        {"modBCST",
         nfe,
         enumeracoes("ICMS", "modBCST"),
         codigosDe<TnfDeterminacaoBaseIcmsST>(6, DeterminacaoBaseIcmsSTToStr),
         idaVolta(StrToDeterminacaoBaseIcmsST, DeterminacaoBaseIcmsSTToStr),
         {}},
        {"motDesICMS",
         nfe,
         enumeracoes("ICMS", "motDesICMS"),
         codigosDe<TnfMotivoDesoneracaoICMS>(13, MotivoDesoneracaoICMSToStr),
         idaVolta(StrToMotivoDesoneracaoICMS, MotivoDesoneracaoICMSToStr),
         {"2"}},  // revoked before 3.10
        {"IPI/CST",
         nfe,
         noTipo("TIpi", "CST"),
         codigosDe<TnfCstIpi>(14, CstIpiToStr),
         idaVolta(StrToCstIpi, CstIpiToStr),
         {}},
        {"PIS/CST",
         nfe,
         enumeracoes("PIS", "CST"),
         codigosDe<TnfCstPis>(33, CstPisToStr),
         idaVolta(StrToCstPis, CstPisToStr),
         {}},
        {"COFINS/CST",
         nfe,
         enumeracoes("COFINS", "CST"),
         codigosDe<TnfCstCofins>(33, CstCofinsToStr),
         idaVolta(StrToCstCofins, CstCofinsToStr),
         {}},
        {"cRegTrib",
         nfe,
         enumeracoes("ISSQNtot", "cRegTrib"),
         codigosDe<TnfRegTribISSQN>(7, RegTribISSQNToStr),
         idaVolta(StrToRegTribISSQN, RegTribISSQNToStr),
         {"0"}},  // RTISSNenhum: element left out
        {"indISS",
         nfe,
         enumeracoes("ISSQN", "indISS"),
         codigosDe<TnfindISS>(7, indISSToStr),
         idaVolta(StrToindISS, indISSToStr),
         {}},
        {"indIncentivo",
         nfe,
         enumeracoes("ISSQN", "indIncentivo"),
         codigosDe<TnfindIncentivo>(2, indIncentivoToStr),
         idaVolta(StrToindIncentivo, indIncentivoToStr),
         {}},
        {"modFrete",
         nfe,
         enumeracoes("transp", "modFrete"),
         codigosDe<TnfModalidadeFrete>(4, ModalidadeFreteToStr),
         idaVolta(StrToModalidadeFrete, ModalidadeFreteToStr),
         {}},
        {"tPag",
         nfe,
         enumeracoes("pag", "tPag"),
         codigosDe<TnfFormaPagamento>(10, FormaPagamentoToStr),
         idaVolta(StrToFormaPagamento, FormaPagamentoToStr),
         {}},
        {"tBand",
         nfe,
         enumeracoes("card", "tBand"),
         codigosDe<TnfBandeiraCartao>(5, BandeiraCartaoToStr),
         idaVolta(StrToBandeiraCartao, BandeiraCartaoToStr),
         {}},
        {"tpIntegra",
         nfe,
         enumeracoes("card", "tpIntegra"),
         codigosDe<TtpIntegra>(3, tpIntegraToStr),
         idaVolta(StrTotpIntegra, tpIntegraToStr),
         {}},
        {"indProc",
         nfe,
         enumeracoes("procRef", "indProc"),
         codigosDe<TnfIndicadorProcesso>(5, IndicadorProcessoToStr),
         idaVolta(StrToIndicadorProcesso, IndicadorProcessoToStr),
         {}},
        {"cSitNFe",
         "resNFe_v1.01.xsd",
         enumeracoes("", "cSitNFe"),
         {"1", "2", "3"},
         [](const std::string& c) {
             bool ok = false;
             const int v = StrToSituacaoNFe(ok, c);
             // The code is rebuilt here from the value plus one, so "3" reads as 2 and returns as
             // "3". This works only while the codes run from 1 without gaps.
             return Leitura{std::to_string(v + 1), ok};
         },
         {}},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        const std::set<std::string> xsd = valoresXSD(caso.arquivo, caso.xpath);
        // Without this check an empty query would make each code look wrong, or hide that nothing
        // was compared. The assertion ends the whole test, so the rows after it are not run.
        ASSERT_FALSE(xsd.empty()) << "no enumeration read from " << caso.arquivo;
        std::set<std::string> doPrograma;
        for (const auto& codigo : caso.codigos) {
            // Values without a code, such as cst45, write nothing, so there is nothing to look up
            // in the schema or to read back.
            if (codigo.empty()) continue;
            doPrograma.insert(codigo);
            if (!caso.semRepresentacao.count(codigo)) {
                EXPECT_TRUE(xsd.count(codigo)) << "code " << codigo;
            }
            // Runs for the excepted codes too. A code such as "8" of tpEmis is not in this schema
            // but must still survive reading and writing.
            const Leitura l = caso.ler(codigo);
            EXPECT_TRUE(l.ok) << "code " << codigo;
            EXPECT_EQ(l.codigo, codigo);
        }
        // The other direction only informs. A schema may permit codes that the program does not
        // support, and the printed lines show which ones.
        for (const auto& codigo : xsd)
            if (!doPrograma.count(codigo))
                std::cout << "[schema] " << caso.nome << ": code " << codigo << " not in the program's table\n";
    }
}

}  // namespace
}  // namespace zorv::fiscal

namespace zorv::fiscal {
namespace {

TEST(EnumeracoesTest, CancellationSchemaEventCodeIsKnown) {
    const auto xsd = valoresXSD("leiauteEventoCancNFe_v1.00.xsd", enumeracoes("infEvento", "tpEvento"));
    // Comparing the whole set shows that the cancellation schema permits one event type and no
    // other. It also stops the test if nothing was read, so taking the first element below is
    // valid.
    ASSERT_EQ(xsd, (std::set<std::string>{"110111"}));
    bool ok = false;
    // The code comes from the schema and not from a constant in the test, which ties the event
    // table to the published value.
    EXPECT_EQ(StrToTpEvento(ok, *xsd.begin()), teCancelamento);
    EXPECT_TRUE(ok);
}

}  // namespace
}  // namespace zorv::fiscal

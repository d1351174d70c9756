/*
 * Feeds the reader TNFeR small pieces of XML and checks the model it leaves behind. The helpers
 * nfe and item wrap a fragment into a document. Reading then goes through ler, which fills a model
 * the test has prepared, or through lido, which starts from an empty one. That choice matters,
 * because many tests are about which old values survive a read and which are cleared. The last
 * tests cover text that must raise an exception and sample files that are cut or garbled, and the
 * helpers also check that a read leaves the source text unchanged.
 */
#include "fiscal/model/xml/nfer.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "esquema_testutil.h"
#include "fiscal/model/codigos/enumeracoes_todas.h"
#include "fiscal/model/documento/nfe.h"
#include "platform/exception.h"

namespace zorv::fiscal {
namespace {

const std::string kId = "NFe35161211222333000181550010000001231000001230";

// An NFe text of the version with the given content of infNFe.
std::string nfe(const std::string& conteudo, const std::string& versao = "3.10") {
    // Both attributes are always supplied, because the reader raises an exception when Id or
    // versao is missing.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\">"
           "<infNFe Id=\"" +
           kId + "\" versao=\"" + versao + "\">" + conteudo + "</infNFe></NFe>";
}

// One item with the given content of det and a total after it.
std::string item(int n, const std::string& conteudo) {
    return "<det nItem=\"" + std::to_string(n) + "\">" + conteudo + "</det>";
}

// Needed after the items by every test that expects to find some, since the reader yields no items
// for a document without a total group.
const std::string kTotal = "<total><ICMSTot><vNF>10.00</vNF></ICMSTot></total>";

// Reads over whatever the caller's model already holds, so presets made before the call show what
// the reader keeps. The last check requires the source text to be the same after the read as
// before it.
void ler(TNFe& n, const std::string& xml) {
    TNFeR r(n);
    r.Leitor.Arquivo = xml;
    EXPECT_TRUE(r.LerXML());
    EXPECT_EQ(r.Leitor.Arquivo, xml);
}

TNFe lido(const std::string& xml) {
    TNFe n;
    ler(n, xml);
    return n;
}

// A document without the nfeProc wrapper says nothing about its protocol, so the number and status
// set beforehand must survive. The second read reuses the same model and must replace them.
TEST(TNFeRTest, BareNFeLeavesTheProtocolAndNfeProcFillsIt) {
    TNFe n;
    n.procNFe.nProt = "135000000000001";
    n.procNFe.cStat = 100;
    ler(n, nfe("<ide><nNF>1</nNF></ide>"));
    EXPECT_EQ(n.procNFe.nProt, "135000000000001");
    EXPECT_EQ(n.procNFe.cStat, 100);

    ler(n, "<nfeProc versao=\"3.10\">" + nfe("<ide><nNF>1</nNF></ide>") +
               "<protNFe versao=\"3.10\"><infProt Id=\"ID1\"><tpAmb>2</tpAmb><verAplic>SP_NFE_PL</verAplic>"
               "<chNFe>35161211222333000181550010000001231000001230</chNFe>"
               "<dhRecbto>2016-12-27T16:39:27-02:00</dhRecbto><nProt>335160000000002</nProt>"
               "<digVal>AAAA</digVal><cStat>110</cStat><xMotivo>Uso Denegado</xMotivo></infProt></protNFe></nfeProc>");
    EXPECT_EQ(n.procNFe.nProt, "335160000000002");
    EXPECT_EQ(n.procNFe.cStat, 110);
    EXPECT_EQ(n.procNFe.tpAmb, taHomologacao);
    EXPECT_EQ(n.procNFe.xMotivo, "Uso Denegado");
    // The clock time is taken as written and the offset of -02:00 is not applied, so 16:39:27
    // stays 16:39:27.
    EXPECT_EQ(n.procNFe.dhRecbto, platform::EncodeDate(2016, 12, 27) + platform::EncodeTime(16, 39, 27));
}

TEST(TNFeRTest, LayoutTwoReadsSeparateDatesAndSkipsTheNewerElements) {
    // The text mixes elements of both layouts, so the version attribute alone decides which of
    // them count. Cutting eight characters off kTotal removes its closing "</total>", which lets
    // ISSQNtot be placed inside the same group.
    const std::string conteudo =
        "<ide><dEmi>2012-05-10</dEmi><dSaiEnt>2012-05-11</dSaiEnt><hSaiEnt>08:30:00</hSaiEnt>"
        "<dhEmi>2016-01-01T10:00:00-02:00</dhEmi><idDest>2</idDest><indFinal>1</indFinal><indPres>1</indPres></ide>"
        "<dest><CPF>12345678909</CPF><idEstrangeiro>X1</idEstrangeiro><xNome>A</xNome><indIEDest>1</indIEDest>"
        "<IM>999</IM></dest>" +
        kTotal.substr(0, kTotal.size() - 8) +
        "<ISSQNtot><vServ>5.00</vServ><dCompet>2016-01-01</dCompet><vISSRet>1.00</vISSRet></ISSQNtot></total>"
        "<pag><tPag>03</tPag><vPag>10.00</vPag></pag>";
    for (const std::string versao : {"2.00", "3.10"}) {
        SCOPED_TRACE(versao);
        TNFe n;
        // The presets differ from the values in the text. In 2.00 they must come through
        // unchanged, which shows that the newer elements are skipped and not merely reset to a
        // default.
        n.Ide.idDest = doExterior;
        n.Ide.indFinal = cfNao;
        n.Ide.indPres = pcOutros;
        n.Dest.idEstrangeiro = "antes";
        n.Dest.indIEDest = inNaoContribuinte;
        n.Dest.IM = "antes";
        n.pag.Add().tPag = fpOutro;
        ler(n, nfe(conteudo, versao));
        const bool v2 = versao == "2.00";
        // With both spellings of the issue date present, 2.00 takes dEmi and 3.10 takes dhEmi
        // together with its time.
        EXPECT_EQ(n.Ide.dEmi, v2 ? platform::EncodeDate(2012, 5, 10)
                                 : platform::EncodeDate(2016, 1, 1) + platform::EncodeTime(10, 0, 0));
        EXPECT_EQ(n.Ide.dSaiEnt, v2 ? platform::EncodeDate(2012, 5, 11) : 0.0);
        EXPECT_EQ(n.Ide.hSaiEnt, v2 ? platform::EncodeTime(8, 30, 0) : 0.0);
        EXPECT_EQ(n.Ide.idDest, v2 ? doExterior : doInterestadual);
        EXPECT_EQ(n.Ide.indFinal, v2 ? cfNao : cfConsumidorFinal);
        EXPECT_EQ(n.Ide.indPres, v2 ? pcOutros : pcPresencial);
        EXPECT_EQ(n.Dest.idEstrangeiro, v2 ? "antes" : "X1");
        EXPECT_EQ(n.Dest.indIEDest, v2 ? inNaoContribuinte : inContribuinte);
        EXPECT_EQ(n.Dest.IM, v2 ? "antes" : "999");
        EXPECT_EQ(n.Total.ISSQNtot.vServ, platform::Currency(5));
        EXPECT_EQ(n.Total.ISSQNtot.dCompet, v2 ? 0.0 : platform::EncodeDate(2016, 1, 1));
        EXPECT_EQ(n.Total.ISSQNtot.vISSRet, v2 ? platform::Currency() : platform::Currency(1));
        // One payment is expected in both cases, for different reasons: 2.00 leaves the preset
        // entry alone, while 3.10 replaces the list instead of adding to it.
        ASSERT_EQ(n.pag.Count(), 1);
        EXPECT_EQ(n.pag[0].tPag, v2 ? fpOutro : fpCartaoCredito);
    }
}

TEST(TNFeRTest, NumericCodeZeroReadsAsKeepZero) {
    // A code of all zeros and an empty element both come back as the marker -2 and not as 0.
    // Otherwise leading zeros just drop away, so "00001258" gives 1258.
    const struct {
        const char* cNF;
        int esperado;
    } casos[] = {{"00000000", -2}, {"", -2}, {"12345678", 12345678}, {"00001258", 1258}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.cNF);
        EXPECT_EQ(lido(nfe(std::string("<ide><cNF>") + c.cNF + "</cNF></ide>")).Ide.cNF, c.esperado);
    }
}

TEST(TNFeRTest, ItemsArePositionsInDocumentOrder) {
    // The written numbers 1, 3 and 7 have gaps, yet nItem must come out as 1, 2 and 3, since it
    // follows the position in the document and not the attribute.
    TNFe n = lido(nfe(item(1, "<prod><cProd>A</cProd></prod><infAdProd>um</infAdProd>") +
                      item(3, "<prod><cProd>B</cProd></prod>") + item(7, "<prod><cProd>C</cProd></prod>") + kTotal));
    ASSERT_EQ(n.Det.Count(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(n.Det[i].Prod.nItem, i + 1);
        EXPECT_EQ(n.Det[i].Prod.cProd, std::string(1, static_cast<char>('A' + i)));
    }
    EXPECT_EQ(n.Det[0].infAdProd, "um");
    EXPECT_EQ(n.Det[1].infAdProd, "");
}

// Byte-identical items (the same nItem written twice, met in real files) are each read, in order.
TEST(TNFeRTest, RepeatedIdenticalItemsAreAllRead) {
    const std::string a = item(1, "<prod><cProd>A</cProd></prod>");
    const std::string b = item(2, "<prod><cProd>B</cProd></prod>");
    // A reader that looked an item up by its own text would find the first copy again each time.
    // The right result is A, B, A, B, A, C with nItem running from 1 to 6.
    TNFe n = lido(nfe(a + b + a + b + a + item(3, "<prod><cProd>C</cProd></prod>") + kTotal));
    ASSERT_EQ(n.Det.Count(), 6);
    const char* codigos = "ABABAC";
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(n.Det[i].Prod.cProd, std::string(1, codigos[i])) << i;
        EXPECT_EQ(n.Det[i].Prod.nItem, i + 1);
    }
}

TEST(TNFeRTest, ItemNumberWithLeadingZeroReadsItsOwnGroup) {
    // The attribute "02" is not the text "2" that a plain number would give, and the item must
    // still be found. infAdProd is checked as well because it lies outside prod.
    TNFe n = lido(nfe(item(1, "<prod><cProd>A</cProd></prod>") +
                      "<det nItem=\"02\"><prod><cProd>B</cProd></prod><infAdProd>dois</infAdProd></det>" + kTotal));
    ASSERT_EQ(n.Det.Count(), 2);
    EXPECT_EQ(n.Det[1].Prod.cProd, "B");
    EXPECT_EQ(n.Det[1].Prod.nItem, 2);
    EXPECT_EQ(n.Det[1].infAdProd, "dois");
}

TEST(TNFeRTest, ItemsWithApostrophesAndLineBreaksAreRead) {
    std::string xml =
        nfe("\r\n<det nItem='1'>\r\n<prod><cProd>A</cProd>\r\n<qCom>2.5000</qCom></prod></det>\r\n"
            "<det nItem='2'><prod><cProd>B</cProd></prod></det>\r\n" +
            kTotal);
    // Turns each remaining double quote into an apostrophe, including those around Id and versao.
    // The search can restart from the beginning because a replaced quote is no longer found, and
    // it ends when none is left.
    for (auto p = xml.find('"'); p != std::string::npos; p = xml.find('"')) xml[p] = '\'';
    TNFe n = lido(xml);
    ASSERT_EQ(n.Det.Count(), 2);
    EXPECT_EQ(n.Det[0].Prod.qCom, platform::Currency::parse("2.5"));
    EXPECT_EQ(n.Det[1].Prod.cProd, "B");
}

TEST(TNFeRTest, NoTotalGroupGivesNoItems) {
    TNFe n;
    // The old item must go even though no new one is read: without a total group the list ends up
    // empty, neither kept nor filled from the det in the text.
    n.Det.Add().Prod.cProd = "antigo";
    ler(n, nfe(item(1, "<prod><cProd>A</cProd></prod>")));
    EXPECT_EQ(n.Det.Count(), 0);
}

TEST(TNFeRTest, EachPaymentKeepsItsOwnCard) {
    TNFe n =
        lido(nfe("<pag><tPag>01</tPag><vPag>5.00</vPag></pag><pag><tPag>03</tPag><vPag>7.50</vPag>"
                 "<card><tpIntegra>1</tpIntegra><CNPJ>11222333000181</CNPJ><tBand>02</tBand><cAut>987</cAut>"
                 "</card></pag>"));
    ASSERT_EQ(n.pag.Count(), 2);
    EXPECT_EQ(n.pag[0].tPag, fpDinheiro);
    EXPECT_EQ(n.pag[0].vPag, platform::Currency(5));
    EXPECT_EQ(n.pag[0].CNPJ, "");
    // A payment without a card group still comes out with bcVisa, so the brand alone does not tell
    // whether a card was used.
    EXPECT_EQ(n.pag[0].tBand, bcVisa);
    EXPECT_EQ(n.pag[1].tPag, fpCartaoCredito);
    EXPECT_EQ(n.pag[1].vPag, platform::Currency::parse("7.5"));
    EXPECT_EQ(n.pag[1].tpIntegra, tiPagIntegrado);
    EXPECT_EQ(n.pag[1].CNPJ, "11222333000181");
    EXPECT_EQ(n.pag[1].tBand, bcMasterCard);
    EXPECT_EQ(n.pag[1].cAut, "987");
}

TEST(TNFeRTest, IcmsSituationFromItsSubGroup) {
    // The CST digits alone do not settle the situation. The digits 10 mean cst10 in ICMS10 but
    // cstPart10 in ICMSPart. The digits 41 in ICMSST give cstRep41 when vICMSSTRet is 1.00, but
    // plain cst41 when all four amounts are zero.
    const struct {
        const char* icms;
        TnfCSTIcms cst;
    } casos[] = {
        {"<ICMS00><orig>0</orig><CST>00</CST><vBC>10.00</vBC></ICMS00>", cst00},
        {"<ICMS10><orig>0</orig><CST>10</CST></ICMS10>", cst10},
        {"<ICMSPart><orig>0</orig><CST>10</CST><UFST>SP</UFST></ICMSPart>", cstPart10},
        {"<ICMSPart><orig>0</orig><CST>90</CST><UFST>RJ</UFST></ICMSPart>", cstPart90},
        {"<ICMS90><orig>0</orig><CST>90</CST></ICMS90>", cst90},
        {"<ICMSST><orig>0</orig><CST>41</CST><vBCSTRet>0.00</vBCSTRet><vICMSSTRet>1.00</vICMSSTRet>"
         "<vBCSTDest>0.00</vBCSTDest><vICMSSTDest>0.00</vICMSSTDest></ICMSST>",
         cstRep41},
        {"<ICMSST><orig>0</orig><CST>41</CST><vBCSTRet>0.00</vBCSTRet><vICMSSTRet>0.00</vICMSSTRet>"
         "<vBCSTDest>0.00</vBCSTDest><vICMSSTDest>0.00</vICMSSTDest></ICMSST>",
         cst41},
        {"<ICMS40><orig>0</orig><CST>41</CST></ICMS40>", cst41},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.icms);
        TNFe n = lido(nfe(item(1, std::string("<imposto><ICMS>") + c.icms + "</ICMS></imposto>") + kTotal));
        ASSERT_EQ(n.Det.Count(), 1);
        EXPECT_EQ(n.Det[0].Imposto.ICMS.CST, c.cst);
    }
}

TEST(TNFeRTest, IpiSituationPresetByDirectionUntilItsSubGroupSaysOtherwise) {
    // When the group holds only cEnq, the direction decides: tpNF 0 gives ipi53 and tpNF 1 gives
    // ipi03. A CST inside IPINT or IPITrib replaces that preset, whichever direction was given.
    const struct {
        const char* tpNF;
        const char* ipi;
        TnfCstIpi cst;
    } casos[] = {
        {"1", "<IPINT><CST>53</CST></IPINT>", ipi53},
        {"0", "<IPINT><CST>53</CST></IPINT>", ipi53},
        {"1", "<IPITrib><CST>50</CST><vBC>10.00</vBC><pIPI>5.00</pIPI><vIPI>0.50</vIPI></IPITrib>", ipi50},
        {"0", "", ipi53},
        {"1", "", ipi03},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.tpNF) + c.ipi);
        TNFe n =
            lido(nfe(std::string("<ide><tpNF>") + c.tpNF + "</tpNF></ide>" +
                     item(1, std::string("<imposto><IPI><cEnq>999</cEnq>") + c.ipi + "</IPI></imposto>") + kTotal));
        ASSERT_EQ(n.Det.Count(), 1);
        EXPECT_EQ(n.Det[0].Imposto.IPI.CST, c.cst);
        EXPECT_EQ(n.Det[0].Imposto.IPI.cEnq, "999");
    }
}

TEST(TNFeRTest, IssuerAddressUntouchedWhenMissingAndBrazilWhenSilent) {
    TNFe n;
    n.Emit.EnderEmit.xLgr = "RUA ANTIGA";
    n.Emit.EnderEmit.cPais = 1600;
    n.Emit.EnderEmit.xPais = "CHINA";
    // With no enderEmit in the text the old address stays whole, including its country, although
    // the issuer's other fields are read.
    ler(n, nfe("<emit><CNPJ>11222333000181</CNPJ><xNome>LOJA</xNome></emit>"));
    EXPECT_EQ(n.Emit.CNPJCPF, "11222333000181");
    EXPECT_EQ(n.Emit.EnderEmit.xLgr, "RUA ANTIGA");
    EXPECT_EQ(n.Emit.EnderEmit.cPais, 1600);

    // Once enderEmit is present but names no country, the reader fills in 1058 and BRASIL. The
    // 1600 still held from before must not remain.
    ler(n, nfe("<emit><CNPJ>11222333000181</CNPJ><enderEmit><xLgr>RUA NOVA</xLgr><UF>SP</UF></enderEmit></emit>"));
    EXPECT_EQ(n.Emit.EnderEmit.xLgr, "RUA NOVA");
    EXPECT_EQ(n.Emit.EnderEmit.cPais, 1058);
    EXPECT_EQ(n.Emit.EnderEmit.xPais, "BRASIL");
}

TEST(TNFeRTest, MissingGroupsKeepValuesAndCollections) {
    TNFe n;
    n.Dest.xNome = "ANTES";
    n.Dest.indIEDest = inContribuinte;
    n.Transp.Vol.Add().esp = "CAIXA";
    n.Cobr.Dup.Add().nDup = "1";
    n.InfAdic.obsCont.Add().xCampo = "c";
    n.autXML.Add().CNPJCPF = "1";
    n.Ide.NFref.Add().refNFe = "1";
    ler(n, nfe(""));
    EXPECT_EQ(n.Dest.xNome, "ANTES");
    // Not everything survives a missing group: indIEDest falls back to inNaoContribuinte although
    // dest is absent, while xNome next to it is kept. The autXML list is likewise emptied, unlike
    // the four other collections.
    EXPECT_EQ(n.Dest.indIEDest, inNaoContribuinte);
    EXPECT_EQ(n.Transp.Vol.Count(), 1);
    EXPECT_EQ(n.Cobr.Dup.Count(), 1);
    EXPECT_EQ(n.InfAdic.obsCont.Count(), 1);
    EXPECT_EQ(n.Ide.NFref.Count(), 1);
    EXPECT_EQ(n.autXML.Count(), 0);
    EXPECT_EQ(n.infNFe.ID, kId);

    // The same collections are now cleared because their parent groups are present, even though
    // these contain no entries. An empty cobr is enough to drop the old instalments.
    ler(n, nfe("<ide><nNF>2</nNF></ide><transp><modFrete>9</modFrete></transp><cobr></cobr>"
               "<infAdic><infCpl>x</infCpl></infAdic>"));
    EXPECT_EQ(n.Transp.Vol.Count(), 0);
    EXPECT_EQ(n.Cobr.Dup.Count(), 0);
    EXPECT_EQ(n.InfAdic.obsCont.Count(), 0);
    EXPECT_EQ(n.Ide.NFref.Count(), 0);
}

TEST(TNFeRTest, ReferencedDocumentsOfEachKind) {
    TNFe n =
        lido(nfe("<ide><NFref><refNFe>35161211222333000181550010000001231000001230</refNFe></NFref>"
                 "<NFref><refNF><cUF>35</cUF><AAMM>1612</AAMM><CNPJ>11222333000181</CNPJ><mod>01</mod><serie>2</serie>"
                 "<nNF>33</nNF></refNF></NFref>"
                 "<NFref><refNFP><cUF>43</cUF><AAMM>1601</AAMM><CPF>12345678909</CPF><IE>ISENTO</IE><mod>04</mod>"
                 "<serie>0</serie><nNF>9</nNF></refNFP></NFref>"
                 "<NFref><refECF><mod>2D</mod><nECF>001</nECF><nCOO>000123</nCOO></refECF></NFref></ide>"));
    ASSERT_EQ(n.Ide.NFref.Count(), 4);
    EXPECT_EQ(n.Ide.NFref[0].refNFe, "35161211222333000181550010000001231000001230");
    EXPECT_EQ(n.Ide.NFref[1].RefNF.CNPJ, "11222333000181");
    // The same kind of element is held in two ways: "01" becomes the integer 1 in refNF, while
    // "04" becomes the text "4" in refNFP.
    EXPECT_EQ(n.Ide.NFref[1].RefNF.modelo, 1);
    EXPECT_EQ(n.Ide.NFref[1].RefNF.nNF, 33);
    EXPECT_EQ(n.Ide.NFref[2].RefNFP.CNPJCPF, "12345678909");
    EXPECT_EQ(n.Ide.NFref[2].RefNFP.modelo, "4");
    EXPECT_EQ(n.Ide.NFref[2].RefNFP.cUF, 43);
    // An entry fills only the part for its own kind, so the number read into RefNFP must not turn
    // up in RefNF as well.
    EXPECT_EQ(n.Ide.NFref[2].RefNF.nNF, 0);
    EXPECT_EQ(n.Ide.NFref[3].RefECF.modelo, ECFModRef2D);
    EXPECT_EQ(n.Ide.NFref[3].RefECF.nCOO, "000123");
}

TEST(TNFeRTest, FailuresRaiseWithTheirMessages) {
    // An Id that is just "NFe" with no digits counts as missing. A version that is not a number is
    // also reported as a missing attribute, not as a conversion error.
    const struct {
        std::string xml;
        std::string mensagem;
    } casos[] = {
        {"<NFe><infNFe versao=\"3.10\"><ide><natOp>X</natOp></ide></infNFe></NFe>", "Não encontrei o atributo: Id"},
        {"<NFe><infNFe Id=\"NFe\" versao=\"3.10\"></infNFe></NFe>", "Não encontrei o atributo: Id"},
        {"<NFe><infNFe Id=\"" + kId + "\"><ide><natOp>X</natOp></ide></infNFe></NFe>",
         "Não encontrei o atributo: versao"},
        {"<NFe><infNFe Id=\"" + kId + "\" versao=\"x\"></infNFe></NFe>", "Não encontrei o atributo: versao"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.xml);
        TNFe n;
        n.Ide.natOp = "ANTES";
        TNFeR r(n);
        r.Leitor.Arquivo = c.xml;
        try {
            r.LerXML();
            ADD_FAILURE() << "sem exceção";
        } catch (const platform::EConvertError&) {
            ADD_FAILURE() << "erro de conversão";
        } catch (const platform::Exception& e) {
            EXPECT_EQ(std::string(e.what()), c.mensagem);
        }
        // The attributes are checked before any group is read, so a rejected document leaves the
        // model as it was, even where the text carries a natOp of its own.
        EXPECT_EQ(n.Ide.natOp, "ANTES");
    }
}

TEST(TNFeRTest, ItemNumberAndWithheldTransportCityMustBeWholeNumbers) {
    // These texts need a number where none can be read: an item numbered "x", a retTransp with no
    // city at all, a city of "35A", and a text that breaks off inside the item's attribute.
    const std::string casos[] = {
        nfe(item(1, "") + "<det nItem=\"x\"><prod></prod></det>" + kTotal),
        nfe("<transp><modFrete>0</modFrete><retTransp><vServ>1.00</vServ><CFOP>5353</CFOP></retTransp></transp>"),
        nfe("<transp><retTransp><cMunFG>35A</cMunFG></retTransp></transp>"),
        // A document cut right after "nItem=".
        "<infNFe Id=\"NFe1\" versao=\"3.10\"><det nItem=<total>",
    };
    for (const auto& xml : casos) {
        SCOPED_TRACE(xml);
        TNFe n;
        TNFeR r(n);
        r.Leitor.Arquivo = xml;
        EXPECT_THROW(r.LerXML(), platform::EConvertError);
        // The source text must be intact after a failed read too, not only after a successful one.
        EXPECT_EQ(r.Leitor.Arquivo, xml);
    }
    // The counterpart to the failures above: the same group with a numeric city reads normally.
    TNFe n = lido(nfe("<transp><retTransp><CFOP>5353</CFOP><cMunFG>3550308</cMunFG></retTransp></transp>"));
    EXPECT_EQ(n.Transp.retTransp.cMunFG, 3550308);
    EXPECT_EQ(n.Transp.retTransp.CFOP, "5353");
}

// Every outcome but true or one of the program's exceptions is a fault; the text is left as given.
void lerSemFalha(const std::string& xml) {
    TNFe n;
    TNFeR r(n);
    r.Leitor.Arquivo = xml;
    // Garbled text may still read, or it may raise an exception of the program, and both count as
    // a pass. Another standard exception, such as an out-of-range position in a string, fails the
    // test. The check on the text runs in each of these cases.
    try {
        EXPECT_TRUE(r.LerXML());
    } catch (const platform::Exception&) {
    } catch (const std::exception& e) {
        ADD_FAILURE() << "exceção inesperada: " << e.what();
    }
    EXPECT_EQ(r.Leitor.Arquivo, xml);
}

TEST(TNFeRTest, TruncatedAndGarbledSamplesRaiseOrReadWithoutCrashing) {
    const char* amostras[] = {"nfce65_NFe_DF_hom_com_qrcode.xml", "nfce65_nfeProc_PR_prod_NFCeProd1.xml",
                              "nfce65_NFe_PR_prod_problema_qrcode.xml", "nfe55_nfeProc_SC_hom_with_proc.xml",
                              "nfe55_nfeProc_SP_hom_5items.xml"};
    // Pieces the reader has to recognise, mostly openings without their end or ends without their
    // opening, so that inserting one upsets the nesting or the search for a closing mark.
    const std::vector<std::string> pedacos = {"<det nItem=\"", "</det>",    "<total", "<ICMS>",    "</ICMS>",
                                              "<pag>",         "versao=\"", "Id=\"",  "<![CDATA[", "]]>",
                                              "&#x",           "<",         ">",      "\""};
    // The seed is fixed so that a failure can be repeated: the generator yields the same sequence
    // on each run, and the remainders taken from it depend on nothing else.
    std::mt19937 aleatorio(20161227);
    for (const char* nome : amostras) {
        SCOPED_TRACE(nome);
        const std::string xml = testutil::Amostra(nome);
        // Cuts the text every 173 characters, starting with the empty text. A sample of 1000
        // characters would be read at lengths 0, 173, 346, 519, 692 and 865.
        for (std::size_t corte = 0; corte < xml.size(); corte += 173) lerSemFalha(xml.substr(0, corte));
        for (int i = 0; i < 50; ++i) {
            std::string t = xml;
            // The four changes pile up on the same copy, so later ones act on text that is already
            // damaged. Each of the 50 rounds starts again from the intact sample.
            for (int k = 0; k < 4; ++k) {
                // The remainder keeps p below the length, which erase and insert both require. An
                // erase that would run past the end simply stops there.
                const std::size_t p = aleatorio() % t.size();
                switch (aleatorio() % 4) {
                    case 0:
                        t[p] = static_cast<char>(aleatorio() % 256);
                        break;
                    case 1:
                        t.erase(p, aleatorio() % 40);
                        break;
                    case 2:
                        t.insert(p, pedacos[aleatorio() % pedacos.size()]);
                        break;
                    default:
                        // Copies up to 199 characters of the text to another place in it, which
                        // can repeat part of an item or a whole tag. The language leaves open
                        // which of the two arguments of substr draws its number first, so another
                        // compiler may produce different texts.
                        t.insert(p, t.substr(aleatorio() % t.size(), aleatorio() % 200));
                        break;
                }
                // An erase can leave nothing behind, and the next round would then take a
                // remainder by zero, so one character is put back.
                if (t.empty()) t = "<";
            }
            lerSemFalha(t);
        }
    }
}

}  // namespace
}  // namespace zorv::fiscal

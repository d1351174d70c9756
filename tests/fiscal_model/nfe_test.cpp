/*
 * Checks the invoice model as plain data, without any XML. A fully populated document serves as
 * the source for copying, overwriting and comparison, while empty ones show the defaults. Together
 * the tests fix the value semantics that readers and writers can build on: copies share no items,
 * a copy between different classes is refused before anything changes, and collections reject
 * indexes outside their bounds. Smaller tests cover the rule for reading the version, decimal
 * precision and the fuel description.
 */
#include "fiscal/model/documento/nfe.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace zorv::fiscal {
namespace {

// An invoice with a value in every group and two items in every collection.
TNFe modeloCompleto() {
    TNFe n;
    n.infNFe.ID = "NFe35201112345678000199650010000000011000000011";
    n.infNFe.Versao(3.10);
    n.Ide.cUF = 35;
    n.Ide.natOp = "VENDA";
    n.Ide.modelo = 65;
    n.Ide.dEmi = 44000.5;
    n.Ide.tpAmb = taHomologacao;
    n.Ide.indPres = pcPresencial;
    // Values that depend on the index, such as chave0 and chave1 or numbers 10 and 11, make the
    // items distinct, so a copy that repeats or swaps them does not compare equal.
    for (int i = 0; i < 2; ++i) {
        auto& r = n.Ide.NFref.Add();
        r.refNFe = "chave" + std::to_string(i);
        r.RefNF.nNF = 10 + i;
        r.RefNFP.IE = "IE" + std::to_string(i);
        r.RefECF.modelo = ECFModRef2D;
    }
    n.Emit.CNPJCPF = "12345678000199";
    n.Emit.EnderEmit.xLgr = "Rua A";
    n.Emit.CRT = crtSimplesNacional;
    n.Avulsa.vDAR = platform::Currency::parse("12.34");
    n.Dest.CNPJCPF = "12345678909";
    n.Dest.EnderDest.fone = "1133334444";
    n.Dest.indIEDest = inNaoContribuinte;
    n.Retirada.xLgr = "Rua R";
    n.Entrega.cMun = 3550308;
    n.autXML.Add().CNPJCPF = "11111111111";
    n.autXML.Add().CNPJCPF = "22222222222";
    for (int i = 0; i < 2; ++i) {
        auto& d = n.Det.Add();
        d.Prod.nItem = i + 1;
        d.Prod.xProd = "PRODUTO " + std::to_string(i);
        d.Prod.qCom = platform::Currency::parse("1.5");
        d.Prod.vUnCom = 2.1234567891;
        d.Prod.NVE.Add().NVE = "AA0001";
        // Collections nest three levels deep here: item, DI, adi. The copy test follows this path
        // to its end and relies on the second adi having the manufacturer FAB.
        auto& di = d.Prod.DI.Add();
        di.nDi = "DI" + std::to_string(i);
        di.adi.Add().nAdicao = 1;
        di.adi.Add().cFabricante = "FAB";
        d.Prod.detExport.Add().nRE = "RE";
        d.Prod.veicProd.chassi = "CHASSI";
        d.Prod.med.Add().nLote = "L1";
        d.Prod.arma.Add().tpArma = taUsoRestrito;
        d.Prod.comb.encerrante.nBico = 3;
        d.Prod.comb.CIDE.vCIDE = platform::Currency(1);
        d.Imposto.vTotTrib = platform::Currency(2);
        d.Imposto.ICMS.CST = cst60;
        d.Imposto.IPI.cEnq = "999";
        d.Imposto.II.vII = platform::Currency(3);
        d.Imposto.PIS.CST = pis07;
        d.Imposto.PISST.pPis = platform::Currency(4);
        d.Imposto.COFINS.CST = cof49;
        d.Imposto.COFINSST.vCOFINS = platform::Currency(5);
        d.Imposto.ISSQN.cListServ = "01.01";
        d.Imposto.ICMSUFDest.vICMSUFDest = platform::Currency(6);
        d.infAdProd = "info";
    }
    n.Total.ICMSTot.vNF = platform::Currency::parse("3.15");
    n.Total.ISSQNtot.cRegTrib = RTISSMEI;
    n.Total.retTrib.vIRRF = platform::Currency(7);
    n.Transp.modFrete = mfSemFrete;
    n.Transp.Transporta.xNome = "TRANSPORTADORA";
    n.Transp.retTransp.cMunFG = 1;
    n.Transp.veicTransp.placa = "ABC1234";
    n.Transp.Reboque.Add().placa = "XYZ9876";
    // The two seals are relied on below, both by their count and by the text L-2 of the second.
    auto& vol = n.Transp.Vol.Add();
    vol.qVol = 2;
    vol.Lacres.Add().nLacre = "L-1";
    vol.Lacres.Add().nLacre = "L-2";
    n.Cobr.Fat.nFat = "F1";
    n.Cobr.Dup.Add().vDup = platform::Currency(8);
    // Each reference is finished with before the next Add on the same collection, so the code does
    // not depend on items staying in place when it grows.
    auto& p1 = n.pag.Add();
    p1.vPag = platform::Currency(1);
    auto& p2 = n.pag.Add();
    p2.tPag = fpCartaoCredito;
    p2.tBand = bcMasterCard;
    p2.cAut = "AUT";
    n.InfAdic.infCpl = "complemento";
    n.InfAdic.obsCont.Add().xCampo = "c";
    n.InfAdic.obsFisco.Add().xTexto = "f";
    n.InfAdic.procRef.Add().indProc = ipOutros;
    n.exporta.UFSaidaPais = "SP";
    n.compra.xPed = "P";
    n.cana.qTotMes = 1.123456;
    n.cana.fordia.Add().qtde = platform::Currency(9);
    n.cana.deduc.Add().xDed = "D";
    n.infNFeSupl.qrCode = "https://exemplo/qr?p=1&q=2";
    return n;
}

TEST(TNFeTest, NewDocumentHasTheDefaults) {
    TNFe n;
    // Nothing has been assigned yet, and the version still reads 2.00 and not zero.
    EXPECT_EQ(n.infNFe.Versao(), 2.00);
    EXPECT_EQ(n.infNFe.VersaoStr(), "versao=\"2.00\"");
    // Both addresses start with the country filled in, so a document that omits it still ends up
    // with code 1058 and its name.
    EXPECT_EQ(n.Emit.EnderEmit.cPais, 1058);
    EXPECT_EQ(n.Emit.EnderEmit.xPais, "BRASIL");
    EXPECT_EQ(n.Dest.EnderDest.cPais, 1058);
    EXPECT_EQ(n.Dest.EnderDest.xPais, "BRASIL");
    EXPECT_EQ(n.Emit.CRT, crtRegimeNormal);
    EXPECT_EQ(n.Ide.tpAmb, taProducao);
    EXPECT_EQ(n.Ide.tpNF, tnEntrada);
    EXPECT_EQ(n.Ide.tpImp, tiSemGeracao);
    EXPECT_EQ(n.Transp.modFrete, mfContaEmitente);
    EXPECT_EQ(n.Det.Count(), 0);
    EXPECT_EQ(n.pag.Count(), 0);
    EXPECT_EQ(n.autXML.Count(), 0);
    EXPECT_EQ(n.Ide.NFref.Count(), 0);
    EXPECT_EQ(n.Transp.Vol.Count(), 0);
    EXPECT_EQ(n.Cobr.Dup.Count(), 0);
    EXPECT_EQ(n.InfAdic.obsCont.Count(), 0);
    EXPECT_EQ(n.Total.ICMSTot.vNF, platform::Currency());
    EXPECT_EQ(n.Total.ICMSTot.vProd, platform::Currency());
    EXPECT_EQ(n.infNFeSupl.qrCode, "");
}

TEST(TNFeTest, NewItemAndPaymentStartAtFirstValues) {
    TNFe n;
    auto& d = n.Det.Add();
    // Some enumerations begin at a real code and others at an explicit empty value. An untouched
    // item reads as cst00 and a new payment as fpDinheiro, just as if they had been set, whereas
    // CSOSN, cSitTrib and tpIntegra can show that nothing was given.
    EXPECT_EQ(d.Imposto.ICMS.orig, oeNacional);
    EXPECT_EQ(d.Imposto.ICMS.CST, cst00);
    EXPECT_EQ(d.Imposto.ICMS.CSOSN, csosnVazio);
    EXPECT_EQ(d.Imposto.ICMS.modBC, dbiMargemValorAgregado);
    EXPECT_EQ(d.Imposto.ICMS.modBCST, dbisPrecoTabelado);
    EXPECT_EQ(d.Imposto.IPI.CST, ipi00);
    EXPECT_EQ(d.Imposto.PIS.CST, pis01);
    EXPECT_EQ(d.Imposto.COFINS.CST, cof01);
    EXPECT_EQ(d.Imposto.ISSQN.cSitTrib, ISSQNcSitTribVazio);
    EXPECT_EQ(d.Imposto.ISSQN.indISSRet, iirSim);
    EXPECT_EQ(d.Imposto.ISSQN.indISS, iiExigivel);
    EXPECT_EQ(d.Imposto.ISSQN.indIncentivo, iiSim);
    EXPECT_EQ(d.Prod.IndTot, itSomaTotalNFe);
    auto& p = n.pag.Add();
    EXPECT_EQ(p.tPag, fpDinheiro);
    EXPECT_EQ(p.tpIntegra, tiNaoInformado);
    EXPECT_EQ(p.tBand, bcVisa);
}

TEST(TNFeTest, VersionReadsThroughTheRule) {
    struct Caso {
        double guardado;
        double lido;
        const char* atributo;
    };
    // Zero, negative and NaN all read back as 2.00, while positive versions come back unchanged.
    // The attribute text has two decimals throughout, so 3.1 becomes 3.10.
    const Caso casos[] = {
        {0, 2.00, "versao=\"2.00\""},  {-1, 2.00, "versao=\"2.00\""}, {NAN, 2.00, "versao=\"2.00\""},
        {3.1, 3.1, "versao=\"3.10\""}, {3.0, 3.0, "versao=\"3.00\""}, {2.0, 2.0, "versao=\"2.00\""},
    };
    for (const auto& c : casos) {
        TInfNFe i;
        i.Versao(c.guardado);
        EXPECT_EQ(i.Versao(), c.lido) << c.guardado;
        EXPECT_EQ(i.VersaoStr(), c.atributo) << c.guardado;
        // The copy has to read the same as its source even when the stored value was 0, -1 or NaN.
        TInfNFe copia;
        copia.Assign(i);
        EXPECT_EQ(copia.Versao(), c.lido) << c.guardado;
    }
}

TEST(TNFeTest, AssignCopiesEverythingDeeply) {
    const TNFe origem = modeloCompleto();
    TNFe copia;
    copia.Assign(origem);
    EXPECT_EQ(copia, origem);
    // Equal content alone would also hold if both documents shared their items, so the addresses
    // are compared as well, down to the innermost collections.
    EXPECT_NE(&copia.Det.Items(0), &origem.Det.Items(0));
    EXPECT_NE(&copia.Det.Items(1).Prod.DI.Items(0).adi.Items(1), &origem.Det.Items(1).Prod.DI.Items(0).adi.Items(1));
    EXPECT_NE(&copia.Transp.Vol.Items(0).Lacres.Items(1), &origem.Transp.Vol.Items(0).Lacres.Items(1));
    EXPECT_EQ(copia.Transp.Vol.Items(0).Lacres.Items(1).nLacre, "L-2");
    EXPECT_EQ(copia.pag.Items(1).cAut, "AUT");

    // Now the copy is changed in four ways: a nested text, an added seal, a deleted payment and a
    // reference number. The source has to keep FAB, two seals, two payments and number 10.
    copia.Det.Items(1).Prod.DI.Items(0).adi.Items(1).cFabricante = "OUTRO";
    copia.Transp.Vol.Items(0).Lacres.Add();
    copia.pag.Delete(0);
    copia.Ide.NFref.Items(0).RefNF.nNF = 99;
    EXPECT_EQ(origem.Det.Items(1).Prod.DI.Items(0).adi.Items(1).cFabricante, "FAB");
    EXPECT_EQ(origem.Transp.Vol.Items(0).Lacres.Count(), 2);
    EXPECT_EQ(origem.pag.Count(), 2);
    EXPECT_EQ(origem.Ide.NFref.Items(0).RefNF.nNF, 10);
    EXPECT_NE(copia, origem);
}

TEST(TNFeTest, AssignOverwritesEveryCollection) {
    TNFe destino = modeloCompleto();
    // With a third item the target is longer than the source in every respect. Assign has to
    // shrink it from three items to one and empty the payments, leaving no remainder.
    destino.Det.Add();
    TNFe origem;
    origem.Det.Add().Prod.xProd = "UNICO";
    destino.Assign(origem);
    EXPECT_EQ(destino, origem);
    EXPECT_EQ(destino.Det.Count(), 1);
    EXPECT_EQ(destino.pag.Count(), 0);
}

TEST(TNFeTest, AssignFromAnotherClassThrowsAndChangesNothing) {
    TNFe n = modeloCompleto();
    // Taken before the attempt so that the comparison afterwards can show that the refusal came
    // before any field was touched.
    const TNFe antes = n;
    TIde ide;
    EXPECT_THROW(n.Assign(ide), platform::EConvertError);
    EXPECT_EQ(n, antes);
    try {
        // Repeated only to read the message. That the call throws at all is already settled by the
        // EXPECT_THROW above, so the handler needs no counterpart for the case without an
        // exception.
        n.Assign(ide);
    } catch (const platform::EConvertError& e) {
        EXPECT_EQ(std::string(e.what()), "Não é possível atribuir um TIde a um TNFe");
    }
    // The same refusal applies between two collections whose item types differ.
    TDetCollection det;
    EXPECT_THROW(det.Assign(n.pag), platform::EConvertError);
}

TEST(TNFeTest, WritingACollectionCopiesTheGivenItems) {
    TNFe n;
    TDetCollection dada;
    dada.Add().Prod.cProd = "1";
    dada.Add().Prod.cProd = "2";
    // Plain assignment copies like Assign: the later change to dada does not reach the invoice,
    // and dada keeps its two items.
    n.Det = dada;
    dada.Items(0).Prod.cProd = "mudou";
    EXPECT_EQ(n.Det.Count(), 2);
    EXPECT_EQ(n.Det.Items(0).Prod.cProd, "1");
    EXPECT_EQ(dada.Count(), 2);
}

TEST(TNFeTest, CollectionIndexOutsideBoundsThrows) {
    TNFe n;
    // In an empty collection even index 0 is out of range. With one item only 0 is valid, and both
    // 1 and -1 throw; Delete follows the same bounds.
    EXPECT_THROW(n.Det.Items(0), EListError);
    n.pag.Add();
    EXPECT_NO_THROW(n.pag.Items(0));
    EXPECT_THROW(n.pag.Items(1), EListError);
    EXPECT_THROW(n.pag.Items(-1), EListError);
    EXPECT_THROW(n.pag.Delete(1), EListError);
    n.pag.Clear();
    EXPECT_EQ(n.pag.Count(), 0);
}

TEST(TNFeTest, QuantitiesKeepFourDecimalsUnitPricesMore) {
    TProd p;
    // Quantities are Currency and round to four decimals, so 1.23456 becomes 1.2346. Unit prices
    // are doubles and keep the fifth decimal, so moving a value from one kind to the other may
    // lose digits.
    p.qCom = platform::Currency::fromDouble(1.23456);
    p.vUnCom = 1.23456;
    EXPECT_EQ(p.qCom.toString(4), "1.2346");
    EXPECT_EQ(p.vUnCom, 1.23456);
}

TEST(TNFeTest, FuelDescription) {
    // A single digit is padded before the lookup, so 1 finds 01. Codes without a description come
    // back exactly as given: 19 is past the last known one, and 0 stays 0 and does not become 00.
    const std::pair<const char*, const char*> casos[] = {
        {"02", "02 - GASOLINA"},
        {"1", "01 - ALCOOL"},
        {"18", "18 - GASOLINA/ELETRICO"},
        {"19", "19"},
        {"", ""},
        {"XX", "XX"},
        {"0", "0"},
    };
    for (const auto& [codigo, descricao] : casos) {
        TveicProd v;
        v.tpComb = codigo;
        EXPECT_EQ(v.CombDescricao(), descricao) << codigo;
    }
}

}  // namespace
}  // namespace zorv::fiscal

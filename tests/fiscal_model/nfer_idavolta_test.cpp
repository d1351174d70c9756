/*
 * Plays the writer TNFeW and the reader TNFeR against each other on fully filled documents. The
 * builders set up a model in memory and run the writer on it once, because later fields copy the
 * access key out of infNFe.ID. After that, escrever turns a model into text and ler turns text
 * into a fresh model. The tests compare text with text, one read model with the next, and a read
 * model with the one built by hand. A field that belongs to one layout is chosen by the version,
 * so that one builder serves 2.00 and 3.10.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "fiscal/model/codigos/enumeracoes_todas.h"
#include "fiscal/model/documento/nfe.h"
#include "fiscal/model/xml/nfer.h"
#include "fiscal/model/xml/nfew.h"
#include "nfew_apoio.h"

namespace zorv::fiscal {
namespace {

// Every group of the layout filled: referenced documents, places, import and export, medicine,
// fuel, the ICMS situations with ST, IPI, II, PIS/COFINS with ST, transport, billing, additional
// data, export, purchase, sugar cane and the protocol.
TNFe NFeCompleta(double versao) {
    // Items are indexed below from Det[0] to Det[5], so the base document must hold at least six
    // of them.
    TNFe n = nfeteste::NFe55(6);
    n.infNFe.Versao(versao);
    n.Ide.dSaiEnt = platform::EncodeDate(2026, 12, 21) + platform::EncodeTime(11, 0, 0);
    // Layout 2.00 has a separate element for the exit time, while 3.10 keeps it inside dSaiEnt, so
    // hSaiEnt must be zero there. In 2.00 the reader gives dSaiEnt back as a bare date, which does
    // no harm because the hand-built model is compared directly with a read one only for 3.10.
    n.Ide.hSaiEnt = versao < 3 ? platform::EncodeTime(11, 0, 0) : 0.0;
    n.Ide.idDest = doInterestadual;
    n.Ide.finNFe = fnDevolucao;
    // The contingency time and its reason accompany an emission type other than the normal one, so
    // dhCont, xJust and tpEmis belong together.
    n.Ide.dhCont = platform::EncodeDate(2026, 12, 20) + platform::EncodeTime(8, 0, 0);
    n.Ide.xJust = "SEM CONEXAO COM A SEFAZ DESDE A MANHA";
    n.Ide.tpEmis = teFSDA;
    // An NFref holds one kind of reference, so each of the four entries fills a different one: the
    // key, refNF, refNFP and refECF.
    auto& r1 = n.Ide.NFref.Add();
    r1.refNFe = "35161211222333000181550010000001231000001230";
    auto& r2 = n.Ide.NFref.Add();
    r2.RefNF.cUF = 35;
    r2.RefNF.AAMM = "1612";
    r2.RefNF.CNPJ = "11222333000181";
    r2.RefNF.modelo = 1;
    r2.RefNF.serie = 2;
    r2.RefNF.nNF = 33;
    auto& r3 = n.Ide.NFref.Add();
    r3.RefNFP.cUF = 43;
    r3.RefNFP.AAMM = "1601";
    r3.RefNFP.CNPJCPF = "12345678909";
    r3.RefNFP.IE = "ISENTO";
    // Kept without a leading zero, because the reader turns "04" into "4" and any other spelling
    // here would show up as a difference in Ide.
    r3.RefNFP.modelo = "4";
    r3.RefNFP.nNF = 9;
    auto& r4 = n.Ide.NFref.Add();
    r4.RefECF.modelo = ECFModRef2D;
    r4.RefECF.nECF = "001";
    r4.RefECF.nCOO = "000123";

    // Values as the writer writes them (digits only, three-digit house numbers).
    n.Emit.IE = "110042490114";
    n.Emit.EnderEmit.fone = "1133334444";
    n.Emit.IEST = "111111111119";
    n.Emit.IM = "12345";
    n.Emit.CNAE = "4751201";
    n.Emit.CRT = crtRegimeNormal;
    n.Dest.xNome = "NF-E EMITIDA EM AMBIENTE DE HOMOLOGACAO - SEM VALOR FISCAL";
    n.Dest.IE = "110042490114";
    n.Dest.indIEDest = inContribuinte;
    n.Dest.Email = "cliente@exemplo.com.br";
    n.Dest.EnderDest.fone = "1133334444";
    auto& a = n.Avulsa;
    a.CNPJ = "11222333000181";
    a.xOrgao = "SEFAZ";
    a.matr = "M1";
    a.xAgente = "AGENTE";
    a.fone = "1133334444";
    a.UF = "SP";
    a.nDAR = "DAR1";
    a.dEmi = platform::EncodeDate(2026, 12, 20);
    a.vDAR = platform::Currency::parse("12.5");
    a.repEmi = "REP1";
    a.dPag = platform::EncodeDate(2026, 12, 21);
    n.Retirada.CNPJCPF = "11222333000181";
    n.Retirada.xLgr = "RUA DO DEPOSITO";
    n.Retirada.nro = "500";
    n.Retirada.xBairro = "BRAS";
    n.Retirada.cMun = 3550308;
    n.Retirada.xMun = "SAO PAULO";
    n.Retirada.UF = "SP";
    n.Entrega.CNPJCPF = "12345678909";
    n.Entrega.xLgr = "RUA DA ENTREGA";
    n.Entrega.nro = "770";
    n.Entrega.xCpl = "FUNDOS";
    n.Entrega.xBairro = "CENTRO";
    n.Entrega.cMun = 3304557;
    n.Entrega.xMun = "RIO DE JANEIRO";
    n.Entrega.UF = "RJ";
    // One entry has 14 digits and the other 11, so the shared field CNPJCPF is tried with both a
    // CNPJ and a CPF.
    n.autXML.Add().CNPJCPF = "11222333000181";
    n.autXML.Add().CNPJCPF = "12345678909";

    auto& d1 = n.Det[0];
    d1.Prod.cEAN = "7891234567895";
    d1.Prod.cEANTrib = "7891234567895";
    d1.Prod.CEST = "2806300";
    d1.Prod.vFrete = platform::Currency(1);
    d1.Prod.vDesc = platform::Currency::parse("0.5");
    d1.Prod.xPed = "PED-1";
    d1.Prod.nItemPed = "1";
    d1.Prod.nFCI = "B01F70AF-10BF-4B1F-848C-65FF57F616FE";
    d1.Prod.NVE.Add().NVE = "AA0001";
    auto& di = d1.Prod.DI.Add();
    di.nDi = "1234567890";
    di.dDi = platform::EncodeDate(2026, 11, 30);
    di.xLocDesemb = "SANTOS";
    di.UFDesemb = "SP";
    di.dDesemb = platform::EncodeDate(2026, 12, 1);
    di.tpViaTransp = tvMaritima;
    di.vAFRMM = platform::Currency(12);
    // An import on account of a third party is the case in which CNPJ and UFTerceiro apply. In the
    // same way vAFRMM goes with the sea transport chosen above.
    di.tpIntermedio = tiContaOrdem;
    di.CNPJ = "11222333000181";
    di.UFTerceiro = "RJ";
    di.cExportador = "EXP01";
    auto& adi = di.adi.Add();
    adi.nAdicao = 1;
    adi.nSeqAdi = 1;
    adi.cFabricante = "FAB01";
    adi.vDescDI = platform::Currency(2);
    auto& ex = d1.Prod.detExport.Add();
    ex.nDraw = "20161234567";
    ex.nRE = "123456789012";
    ex.chNFe = "35161211222333000181550010000001231000001230";
    ex.qExport = platform::Currency(3);
    d1.Imposto.vTotTrib = platform::Currency::parse("1.23");
    d1.Imposto.ICMS.CST = cst00;
    d1.Imposto.ICMS.modBC = dbiValorOperacao;
    d1.Imposto.ICMS.vBC = d1.Prod.vProd;
    d1.Imposto.ICMS.pICMS = platform::Currency(18);
    // The tax amounts of this item are worked out by hand on a base of 7: 18 percent gives 1.26
    // here, 10 percent gives the IPI of 0.7, and the PIS of 1.65 percent is 0.1155, rounded to
    // 0.12.
    d1.Imposto.ICMS.vICMS = platform::Currency::parse("1.26");
    d1.Imposto.IPI.cEnq = "999";
    d1.Imposto.IPI.CST = ipi50;
    d1.Imposto.IPI.vBC = platform::Currency(7);
    d1.Imposto.IPI.pIPI = platform::Currency(10);
    d1.Imposto.IPI.vIPI = platform::Currency::parse("0.7");
    d1.Imposto.II.vBc = platform::Currency(7);
    d1.Imposto.II.vDespAdu = platform::Currency(1);
    d1.Imposto.II.vII = platform::Currency(2);
    d1.Imposto.II.vIOF = platform::Currency::parse("0.1");
    d1.Imposto.PIS.CST = pis01;
    d1.Imposto.PIS.vBC = platform::Currency(7);
    d1.Imposto.PIS.pPIS = platform::Currency::parse("1.65");
    d1.Imposto.PIS.vPIS = platform::Currency::parse("0.12");
    d1.Imposto.PISST.vBc = platform::Currency(7);
    d1.Imposto.PISST.pPis = platform::Currency::parse("0.65");
    d1.Imposto.PISST.vPIS = platform::Currency::parse("0.05");
    // COFINS is charged by quantity where PIS above uses a percentage, so both shapes of the group
    // are written: 2 units at 0.25 give 0.5, and for the ST part 2 units at 0.1 give 0.2.
    d1.Imposto.COFINS.CST = cof03;
    d1.Imposto.COFINS.qBCProd = platform::Currency(2);
    d1.Imposto.COFINS.vAliqProd = platform::Currency::parse("0.25");
    d1.Imposto.COFINS.vCOFINS = platform::Currency::parse("0.5");
    d1.Imposto.COFINSST.qBCProd = platform::Currency(2);
    d1.Imposto.COFINSST.vAliqProd = platform::Currency::parse("0.1");
    d1.Imposto.COFINSST.vCOFINS = platform::Currency::parse("0.2");
    // Half of the item counts as returned, so the IPI given back is 50 percent of 0.7, which is
    // 0.35.
    d1.pDevol = platform::Currency(50);
    d1.vIPIDevol = platform::Currency::parse("0.35");
    // The ampersand and angle brackets have to be escaped by the writer and restored by the
    // reader, or this text would not survive the trip.
    d1.infAdProd = "ITEM & CIA <IMPORTADO>";

    auto& d2 = n.Det[1];
    auto& med = d2.Prod.med.Add();
    med.nLote = "L1";
    med.qLote = platform::Currency(10);
    med.dFab = platform::EncodeDate(2026, 1, 1);
    med.dVal = platform::EncodeDate(2028, 1, 1);
    med.vPMC = platform::Currency::parse("9.99");
    // This situation shares the digits 10 with cst10 and is told apart by its ICMSPart group,
    // which is where pBCOp and UFST belong.
    d2.Imposto.ICMS.CST = cstPart10;
    d2.Imposto.ICMS.orig = oeEstrangeiraImportacaoDireta;
    d2.Imposto.ICMS.modBC = dbiValorOperacao;
    d2.Imposto.ICMS.vBC = platform::Currency(5);
    d2.Imposto.ICMS.pICMS = platform::Currency(12);
    d2.Imposto.ICMS.vICMS = platform::Currency::parse("0.6");
    d2.Imposto.ICMS.modBCST = dbisMargemValorAgregado;
    d2.Imposto.ICMS.pMVAST = platform::Currency(40);
    // The ST base is 5 plus the 40 percent margin, which is 7. Its tax is 18 percent of 7, or
    // 1.26, less the 0.6 already charged on the operation, which leaves 0.66.
    d2.Imposto.ICMS.vBCST = platform::Currency(7);
    d2.Imposto.ICMS.pICMSST = platform::Currency(18);
    d2.Imposto.ICMS.vICMSST = platform::Currency::parse("0.66");
    d2.Imposto.ICMS.pBCOp = platform::Currency(100);
    d2.Imposto.ICMS.UFST = "RJ";
    d2.Imposto.ICMSUFDest.vBCUFDest = platform::Currency(5);
    d2.Imposto.ICMSUFDest.pICMSUFDest = platform::Currency(18);
    d2.Imposto.ICMSUFDest.pICMSInter = platform::Currency(12);
    // The rates differ by 18 - 12 = 6 points, which on a base of 5 is 0.30. The destination state
    // gets 80 percent of that, 0.24, and the state of origin the remaining 0.06.
    d2.Imposto.ICMSUFDest.pICMSInterPart = platform::Currency(80);
    d2.Imposto.ICMSUFDest.vICMSUFDest = platform::Currency::parse("0.24");
    d2.Imposto.ICMSUFDest.vICMSUFRemet = platform::Currency::parse("0.06");
    d2.Imposto.IPI.cEnq = "999";
    d2.Imposto.IPI.CST = ipi53;

    auto& d3 = n.Det[2];
    d3.Prod.comb.cProdANP = 210203001;
    d3.Prod.comb.CODIF = "123";
    d3.Prod.comb.qTemp = platform::Currency(100);
    d3.Prod.comb.UFcons = "SP";
    d3.Prod.comb.CIDE.qBCProd = platform::Currency(100);
    d3.Prod.comb.CIDE.vAliqProd = platform::Currency::parse("0.1");
    d3.Prod.comb.CIDE.vCIDE = platform::Currency(10);
    // The reader tells cstRep41 from cst41 by the amounts in the ICMSST group. If all four were
    // zero it would give back cst41, so they must not all be cleared.
    d3.Imposto.ICMS.CST = cstRep41;
    d3.Imposto.ICMS.vBCSTRet = platform::Currency(3);
    d3.Imposto.ICMS.vICMSSTRet = platform::Currency::parse("0.54");
    d3.Imposto.ICMS.vBCSTDest = platform::Currency(3);
    d3.Imposto.ICMS.vICMSSTDest = platform::Currency::parse("0.36");

    auto& d4 = n.Det[3];
    auto& arma = d4.Prod.arma.Add();
    arma.tpArma = taUsoRestrito;
    arma.nSerie = "S1";
    arma.nCano = "C1";
    arma.descr = "PISTOLA DE TESTE";
    d4.Imposto.ICMS.CST = cst51;
    d4.Imposto.ICMS.modBC = dbiValorOperacao;
    d4.Imposto.ICMS.pRedBC = platform::Currency(10);
    d4.Imposto.ICMS.vBC = platform::Currency(4);
    d4.Imposto.ICMS.pICMS = platform::Currency(18);
    // Deferral in numbers: 18 percent of 4 is 0.72 for the operation, half of it is deferred, and
    // 0.36 remains due in vICMS.
    d4.Imposto.ICMS.vICMSOp = platform::Currency::parse("0.72");
    d4.Imposto.ICMS.pDif = platform::Currency(50);
    d4.Imposto.ICMS.vICMSDif = platform::Currency::parse("0.36");
    d4.Imposto.ICMS.vICMS = platform::Currency::parse("0.36");

    auto& d5 = n.Det[4];
    auto& v = d5.Prod.veicProd;
    v.tpOP = toVendaConcessionaria;
    v.chassi = "9BWZZZ377VT004251";
    v.cCor = "1";
    v.xCor = "PRATA";
    v.pot = "100";
    v.Cilin = "1600";
    v.pesoL = "1000";
    v.pesoB = "1100";
    v.nSerie = "123";
    v.tpComb = "02";
    v.nMotor = "M1";
    v.CMT = "1500";
    v.dist = "2500";
    v.anoMod = 2027;
    v.anoFab = 2026;
    v.tpPint = "M";
    v.tpVeic = 6;
    v.espVeic = 1;
    v.VIN = "N";
    v.condVeic = cvAcabado;
    v.cMod = "123456";
    v.cCorDENATRAN = "10";
    v.lota = 5;
    v.tpRest = 0;
    d5.Imposto.ICMS.CST = cst90;
    d5.Imposto.ICMS.vICMSDeson = platform::Currency(1);
    d5.Imposto.ICMS.motDesICMS = mdiOutros;

    auto& iss = n.Det[5].Imposto.ISSQN;
    iss.vBC = platform::Currency(3);
    iss.vAliq = platform::Currency(5);
    iss.vISSQN = platform::Currency::parse("0.15");
    iss.cMunFG = 3550308;
    // Each layout gets the elements it knows, and the service code is spelled differently as well:
    // "107" in 2.00 and "01.07" in 3.10.
    if (versao < 3) {
        iss.cListServ = "107";
        iss.cSitTrib = ISSQNcSitTribNORMAL;
    } else {
        iss.cListServ = "01.07";
        iss.vDeducao = platform::Currency(1);
        iss.vOutro = platform::Currency(1);
        iss.vDescIncond = platform::Currency(1);
        iss.vDescCond = platform::Currency(1);
        iss.vISSRet = platform::Currency(1);
        iss.indISS = iiExportacao;
        iss.cServico = "S1";
        iss.cMun = 3550308;
        iss.cPais = 1058;
        iss.nProcesso = "P1";
        iss.indIncentivo = iiSim;
    }
    auto& t = n.Total;
    // The totals are typed in, not summed from the items, so a change to an item needs a matching
    // change here. For instance, vBCST 7 and vST 0.66 repeat the second item, vIPI 0.7 and vII 2
    // the first, and vICMSDeson 1 the fifth.
    t.ICMSTot.vBC = platform::Currency(16);
    t.ICMSTot.vICMS = platform::Currency::parse("2.58");
    t.ICMSTot.vICMSDeson = platform::Currency(1);
    t.ICMSTot.vBCST = platform::Currency(7);
    t.ICMSTot.vST = platform::Currency::parse("0.66");
    t.ICMSTot.vFrete = platform::Currency(1);
    t.ICMSTot.vDesc = platform::Currency::parse("0.5");
    t.ICMSTot.vII = platform::Currency(2);
    t.ICMSTot.vIPI = platform::Currency::parse("0.7");
    t.ICMSTot.vTotTrib = platform::Currency::parse("1.23");
    t.ISSQNtot.vServ = platform::Currency(3);
    t.ISSQNtot.vBC = platform::Currency(3);
    t.ISSQNtot.vISS = platform::Currency::parse("0.15");
    // The reader ignores dCompet in 2.00, so the date stays at zero, the model's empty date, for
    // that layout.
    t.ISSQNtot.dCompet = versao < 3 ? 0.0 : platform::EncodeDate(2026, 12, 21);
    t.ISSQNtot.cRegTrib = versao < 3 ? RTISSMicroempresaMunicipal : RTISSMEEPP;
    t.retTrib.vRetPIS = platform::Currency(1);
    t.retTrib.vBCIRRF = platform::Currency(10);
    t.retTrib.vIRRF = platform::Currency::parse("1.5");

    auto& tr = n.Transp;
    tr.modFrete = mfContaTerceiros;
    tr.Transporta.CNPJCPF = "11222333000181";
    tr.Transporta.xNome = "TRANSPORTES TESTE";
    tr.Transporta.IE = "ISENTO";
    tr.Transporta.xEnder = "RODOVIA 1 KM 2";
    tr.Transporta.xMun = "CAMPINAS";
    tr.Transporta.UF = "SP";
    tr.retTransp.vServ = platform::Currency(100);
    tr.retTransp.vBCRet = platform::Currency(100);
    tr.retTransp.pICMSRet = platform::Currency(12);
    tr.retTransp.vICMSRet = platform::Currency(12);
    tr.retTransp.CFOP = "5353";
    // A retTransp whose city is missing or not a whole number makes the reader raise
    // EConvertError, so this code has to stay filled.
    tr.retTransp.cMunFG = 3509502;
    tr.veicTransp.placa = "ABC1234";
    tr.veicTransp.UF = "SP";
    tr.veicTransp.RNTC = "12345678";
    for (const char* placa : {"DEF5678", "GHI9012"}) {
        auto& r = tr.Reboque.Add();
        r.placa = placa;
        r.UF = "PR";
    }
    // Two volumes with two seals each try a collection inside a collection. The seals are named
    // L1A, L1B, L2A and L2B, so one that lands in the wrong volume shows up as a difference in
    // Transp.
    for (int i = 1; i <= 2; ++i) {
        auto& vol = tr.Vol.Add();
        vol.qVol = i * 3;
        vol.esp = "CAIXA";
        vol.marca = "ZORV";
        vol.nVol = std::to_string(i);
        vol.pesoL = platform::Currency::parse("10.125");
        vol.pesoB = platform::Currency::parse("11.5");
        vol.Lacres.Add().nLacre = "L" + std::to_string(i) + "A";
        vol.Lacres.Add().nLacre = "L" + std::to_string(i) + "B";
    }
    n.Cobr.Fat.nFat = "FAT1";
    n.Cobr.Fat.vOrig = platform::Currency(20);
    n.Cobr.Fat.vDesc = platform::Currency(1);
    n.Cobr.Fat.vLiq = platform::Currency(19);
    // The instalments carry the numbers 001 to 003 and fall due on the 10th of January, February
    // and March 2027, so a swapped or repeated entry is noticed.
    for (int i = 1; i <= 3; ++i) {
        auto& dup = n.Cobr.Dup.Add();
        dup.nDup = "00" + std::to_string(i);
        dup.dVenc = platform::EncodeDate(2027, i, 10);
        dup.vDup = platform::Currency::parse("6.33");
    }
    n.InfAdic.infAdFisco = "INFORMACAO AO FISCO";
    n.InfAdic.infCpl = "VOLTE SEMPRE";
    auto& oc = n.InfAdic.obsCont.Add();
    oc.xCampo = "PEDIDO";
    oc.xTexto = "123";
    auto& of = n.InfAdic.obsFisco.Add();
    of.xCampo = "REGIME";
    of.xTexto = "ESPECIAL";
    auto& pr = n.InfAdic.procRef.Add();
    pr.nProc = "PROC1";
    pr.indProc = ipJusticaFederal;
    // The place of export has different element names in the two layouts, so only the pair that
    // belongs to the version is filled.
    if (versao < 3) {
        n.exporta.UFembarq = "SP";
        n.exporta.xLocEmbarq = "SANTOS";
    } else {
        n.exporta.UFSaidaPais = "SP";
        n.exporta.xLocExporta = "PORTO DE SANTOS";
        n.exporta.xLocDespacho = "SANTOS";
    }
    n.compra.xNEmp = "EMP1";
    n.compra.xPed = "PED1";
    n.compra.xCont = "CONT1";
    n.cana.safra = "2026/2027";
    n.cana.ref = "12/2026";
    // Day 1 brings 10 and day 2 brings 20, which makes the month's 30. With the earlier 100 that
    // gives the overall 130, and below, 500 less the deduction of 5 leaves 495.
    for (int dia = 1; dia <= 2; ++dia) {
        auto& fd = n.cana.fordia.Add();
        fd.dia = dia;
        fd.qtde = platform::Currency(dia * 10);
    }
    n.cana.qTotMes = 30;
    n.cana.qTotAnt = 100;
    n.cana.qTotGer = 130;
    auto& dd = n.cana.deduc.Add();
    dd.xDed = "TAXA";
    dd.vDed = platform::Currency(5);
    n.cana.vFor = platform::Currency(500);
    n.cana.vTotDed = platform::Currency(5);
    n.cana.vLiqFor = platform::Currency(495);

    // The signature has to be in place before the protocol is filled, because digVal is copied
    // from its DigestValue.
    nfeteste::AssinaturaFicticia(n);
    n.procNFe.tpAmb = taHomologacao;
    n.procNFe.verAplic = "SP_NFE_PL_008i2";
    n.procNFe.dhRecbto = platform::EncodeDate(2026, 12, 21) + platform::EncodeTime(10, 31, 0);
    n.procNFe.nProt = "135260000000001";
    n.procNFe.digVal = n.signature.DigestValue;
    n.procNFe.cStat = 100;
    n.procNFe.xMotivo = "Autorizado o uso da NF-e";
    // An issuer in the normal regime states ICMS through a CST and not a CSOSN, so no item may
    // keep one.
    for (int i = 0; i < n.Det.Count(); ++i) n.Det[i].Imposto.ICMS.CSOSN = csosnVazio;
    TNFeW w(n);
    // The text produced here is dropped. The run comes before the key is taken from infNFe.ID, and
    // substr(3) cuts the "NFe" prefix so that chNFe holds the digits alone.
    w.GerarXML();
    n.procNFe.chNFe = n.infNFe.ID.substr(3);
    return n;
}

// An NFC-e with a recipient, a card payment and its QR code.
TNFe NFCeCompleta() {
    TNFe n = nfeteste::NFCe(3);
    n.Dest.CNPJCPF = "12345678909";
    n.Dest.xNome = "CONSUMIDOR";
    n.Dest.indIEDest = inNaoContribuinte;
    // The payment already present is cut to 1 and the card takes the rest, so with a total of 10
    // they would be 1 and 9 and still add up to vNF.
    n.pag.Items(0).vPag = platform::Currency(1);
    auto& cartao = n.pag.Add();
    cartao.tPag = fpCartaoDebito;
    cartao.vPag = n.Total.ICMSTot.vNF - platform::Currency(1);
    cartao.tpIntegra = tiPagNaoIntegrado;
    cartao.CNPJ = "11222333000181";
    cartao.tBand = bcAmericanExpress;
    cartao.cAut = "A1B2";
    n.InfAdic.infCpl = "OBRIGADO";
    TNFeW w(n);
    w.GerarXML();
    // The QR code is built from the access key without its "NFe" prefix, so it has to follow the
    // writer's run above.
    n.infNFeSupl.qrCode = nfeteste::QrCodeFicticio(n.infNFe.ID.substr(3));
    nfeteste::AssinaturaFicticia(n);
    return n;
}

// The writer is bound to the caller's own document, hence the non-const reference. A caller that
// must keep its model exactly as it was passes a copy.
std::string escrever(TNFe& n) {
    TNFeW w(n);
    w.GerarXML();
    return w.Gerador.ArquivoFormatoXML;
}

// Reads into a new model, so nothing left from an earlier read can hide a lost value. A failed
// read is recorded but does not stop the test, and the comparison that follows still runs on what
// was read.
TNFe ler(const std::string& xml) {
    TNFe n;
    TNFeR r(n);
    r.Leitor.Arquivo = xml;
    EXPECT_TRUE(r.LerXML());
    return n;
}

// Names of the groups that differ.
std::string diferencas(const TNFe& a, const TNFe& b) {
    std::string r;
// The member name serves both as code and, through #g, as text: a difference in Ide adds "Ide " to
// the result. Equal documents give an empty string. A group missing from this list is not
// compared, so a new one must be added by hand.
#define ZORV_COMPARAR(g) \
    if (!(a.g == b.g)) r += #g " ";
    ZORV_COMPARAR(infNFe)
    ZORV_COMPARAR(Ide)
    ZORV_COMPARAR(Emit)
    ZORV_COMPARAR(Avulsa)
    ZORV_COMPARAR(Dest)
    ZORV_COMPARAR(Retirada)
    ZORV_COMPARAR(Entrega)
    ZORV_COMPARAR(autXML)
    ZORV_COMPARAR(Total)
    ZORV_COMPARAR(Transp)
    ZORV_COMPARAR(Cobr)
    ZORV_COMPARAR(pag)
    ZORV_COMPARAR(InfAdic)
    ZORV_COMPARAR(exporta)
    ZORV_COMPARAR(compra)
    ZORV_COMPARAR(cana)
    ZORV_COMPARAR(infNFeSupl)
    ZORV_COMPARAR(signature)
    ZORV_COMPARAR(procNFe)
    if (a.Det.Count() != b.Det.Count()) r += "Det.Count ";
    // The loop stops at the shorter list, so unequal counts, already reported above, never index
    // past the end. The checks go from narrow to wide, and the last one also catches fields that
    // sit directly in the item, such as infAdProd or pDevol.
    for (int i = 0; i < a.Det.Count() && i < b.Det.Count(); ++i) {
        const std::string item = "Det[" + std::to_string(i) + "].";
        if (!(a.Det[i].Prod == b.Det[i].Prod)) r += item + "Prod ";
        if (!(a.Det[i].Imposto.ICMS == b.Det[i].Imposto.ICMS)) r += item + "ICMS ";
        if (!(a.Det[i].Imposto == b.Det[i].Imposto)) r += item + "Imposto ";
        if (!(a.Det[i] == b.Det[i])) r += item + " ";
    }
#undef ZORV_COMPARAR
    return r;
}

struct Documento {
    const char* nome;
    // Holds a factory and not a finished document, so that each test starts from a fresh model
    // that no other test has passed through the writer.
    std::function<TNFe()> criar;
};

const Documento kDocumentos[] = {
    {"NFC-e 3.10", NFCeCompleta},
    {"NF-e 3.10", [] { return NFeCompleta(3.10); }},
    {"NF-e 2.00", [] { return NFeCompleta(2.00); }},
};

// Compares text only, so it finds what the reader loses or alters among the elements that were
// written. An element the writer leaves out is missing from both texts and goes unnoticed here.
TEST(TNFeRTest, WriteReadWriteGivesTheSameText) {
    for (const auto& d : kDocumentos) {
        SCOPED_TRACE(d.nome);
        TNFe original = d.criar();
        const std::string xml1 = escrever(original);
        TNFe lida = ler(xml1);
        const std::string xml2 = escrever(lida);
        EXPECT_EQ(xml2, xml1);
    }
}

// Starts from a model that was itself read, so values the text cannot carry are already gone and
// any difference comes from the second trip.
TEST(TNFeRTest, ReadWriteReadGivesTheSameModel) {
    for (const auto& d : kDocumentos) {
        SCOPED_TRACE(d.nome);
        TNFe original = d.criar();
        const std::string xml = escrever(original);
        TNFe primeira = ler(xml);
        // The writer gets a copy because primeira has to stay exactly as it was read for the
        // comparison.
        TNFe copia = primeira;
        TNFe segunda = ler(escrever(copia));
        EXPECT_EQ(diferencas(primeira, segunda), "");
    }
}

// The written groups come back with the values that were put in.
TEST(TNFeRTest, CompleteDocumentReadsBackItsValues) {
    TNFe original = NFeCompleta(3.10);
    const std::string xml = escrever(original);
    // The result is the error text, so an empty string is the pass. The schema is the one for a
    // document together with its protocol, since protNFe is written too.
    EXPECT_EQ(nfeteste::ValidarXsd(xml, "procNFe_v3.10.xsd"), "");
    // The closing bracket in a name keeps longer names with the same beginning from matching.
    // Names that end in a blank belong to elements written with attributes.
    for (const char* tag :
         {"NFref>",      "refNF>",    "refNFP>",       "refECF>",    "retirada>",  "entrega>",    "autXML>",
          "NVE>",        "DI>",       "adi>",          "detExport>", "exportInd>", "med>",        "arma>",
          "comb>",       "CIDE>",     "veicProd>",     "ICMSPart>",  "ICMSST>",    "ICMS51>",     "ICMS90>",
          "ICMSUFDest>", "ISSQN>",    "IPITrib>",      "IPINT>",     "II>",        "PISAliq>",    "PISST>",
          "COFINSQtde>", "COFINSST>", "impostoDevol>", "ISSQNtot>",  "retTrib>",   "transporta>", "retTransp>",
          "veicTransp>", "reboque>",  "vol>",          "lacres>",    "fat>",       "dup>",        "obsCont ",
          "obsFisco ",   "procRef>",  "exporta>",      "compra>",    "cana>",      "forDia ",     "deduc>",
          "Signature ",  "protNFe "})
        EXPECT_NE(xml.find(std::string("<") + tag), std::string::npos) << tag;
    TNFe n = ler(xml);
    // The reader takes the reference as written; everything else is the model's own value.
    EXPECT_EQ(n.signature.URI, "#NFe" + original.signature.URI);
    // The reference was checked just above and is now evened out, or this one expected difference
    // would make diferencas report the whole signature group.
    n.signature.URI = original.signature.URI;
    EXPECT_EQ(diferencas(n, original), "");
}

}  // namespace
}  // namespace zorv::fiscal

/*
 * Fills NFe.Det from the items of an invoice XML. LerDet cuts out one item at a time, puts it
 * alone in Leitor.Arquivo, and hands each new entry to LerDetItem, which goes through prod,
 * imposto and impostoDevol. The state they share is the reader: grupo(level, tag) makes a group
 * current, field readers such as texto and valor read from the current group, and each level is
 * sought inside the group one level above. A group's own fields are therefore read before a group
 * inside it is opened. A missing group leaves the fields it would fill as they were.
 */
#include <algorithm>
#include <string>

#include "fiscal/model/codigos/enumeracoes_todas.h"
#include "fiscal/model/documento/nfe.h"
#include "fiscal/model/util/zorvutil_texto.h"
#include "fiscal/model/xml/geradorvariant.h"
#include "fiscal/model/xml/nfer.h"

namespace zorv::fiscal {

namespace {

constexpr auto npos = std::string::npos;
// The attribute name is part of the search text because a bare "<det" would also match the start
// of "<detExport", which lies inside an item.
const std::string InicioItem = "<det nItem=";

// The first item of the items text, from its start tag through the first "</det>" after it.
std::string primeiroItem(const std::string& itens) {
    const auto ini = itens.find(InicioItem);
    // The empty result is what ends the loop in LerDet, whose condition looks for InicioItem in
    // it.
    if (ini == npos) return {};
    // The closing ">" keeps "</detExport>" from ending the item early. The 6 added below is the
    // length of "</det>", so the end tag stays in the item. Without an end tag the item runs to
    // the end of the text.
    const auto fim = itens.find("</det>", ini);
    return fim == npos ? itens.substr(ini) : itens.substr(ini, fim + 6 - ini);
}

// Puts the whole text back in Arquivo when the items are done, also on failure.
class RestaurarArquivo {
public:
    // The text is taken by value, so the guard has its own copy whatever happens to Arquivo
    // meanwhile. The reader is held by reference and must outlive the guard.
    RestaurarArquivo(TLeitor& leitor, std::string texto) : leitor_(leitor), texto_(std::move(texto)) {}
    ~RestaurarArquivo() { leitor_.Arquivo = texto_; }
    // A copy of the guard would write the text back a second time when it is destroyed.
    RestaurarArquivo(const RestaurarArquivo&) = delete;
    RestaurarArquivo& operator=(const RestaurarArquivo&) = delete;

private:
    TLeitor& leitor_;
    std::string texto_;
};

}  // namespace

// Works on a shrinking text: take the first item, erase it from itens, take the next, until no
// start tag is left. Each pass removes at least one start tag, so the loop ends. The list is
// rebuilt from nothing on each call.
void TNFeR::LerDet() {
    const std::string arquivo = Leitor.Arquivo;
    // Must stand before the first change of Arquivo. A failing item number then still leaves the
    // reader with the whole document, which LerTotal and the other methods search.
    RestaurarArquivo restaurar(Leitor, arquivo);

    std::string itens;
    const auto ini = arquivo.find(InicioItem);
    const auto total = arquivo.find("<total");
    // The items end where "<total" starts. If either mark is missing, or "<total" comes before the
    // first item, itens stays empty and so does the list. The line breaks are taken out of this
    // copy only; arquivo keeps them for the restore.
    if (ini != npos && total != npos && total > ini) itens = RemoverTexto("\r\n", arquivo.substr(ini, total - ini));

    std::string atual = primeiroItem(itens);
    NFe.Det.Clear();
    int i = 0;
    while (atual.find(InicioItem) != npos) {
        Leitor.Arquivo = "Item " + atual;
        // The number between the quotes after "nItem="; a cut-off item gives an empty number, which
        // fails as any other item number that is not a number.
        const auto n = atual.find("nItem=");
        // The 7 covers "nItem=" and the opening quote: in <det nItem="12"> n is 5, p is 12 and q
        // is 14, which gives "12". The min keeps p within the text, since substr throws for a
        // start beyond the end.
        const auto p = n == npos ? atual.size() : std::min(n + 7, atual.size());
        const auto q = atual.find(aspas_, p);
        const int nItem = textoParaInteiro(atual.substr(p, q == npos ? npos : q - p));
        // Only the occurrence just read: an identical item later in the document is an item of its own.
        itens.erase(itens.find(atual), atual.size());
        // From here on atual is the next item. The one being read lives on in Leitor.Arquivo, set
        // at the top of the loop.
        atual = primeiroItem(itens);

        const std::string aspas(1, aspas_);
        // Arquivo holds this item alone: a number written otherwise ("01") still finds its group, and
        // the levels below never keep the previous item's groups.
        if (Leitor.ExtrairGrupo(1, "det nItem=" + aspas + std::to_string(nItem) + aspas, "det").empty())
            Leitor.ExtrairGrupo(1, "det");
        auto& det = NFe.Det.Add();
        // The entry is numbered by its position. The nItem read above serves only to find the
        // group, so items marked 3 and 7 become 1 and 2.
        det.Prod.nItem = i + 1;
        // Read while det is the current group, before LerDetItem opens prod below it.
        det.infAdProd = texto("infAdProd");
        // The entry is in the list by now, whether or not a det group was found, so an unreadable
        // item still counts in the numbering.
        if (!Leitor.Grupo.empty()) LerDetItem(det);
        ++i;
    }
}

// Needs det as the level 1 group, as LerDet leaves it. Each of the three opens its own level 2
// group and returns when that is missing, so an item without imposto still gets its prod and
// impostoDevol.
void TNFeR::LerDetItem(TDetCollectionItem& det) {
    LerProd(det);
    LerImposto(det);
    LerImpostoDevol(det);
}

// Reads prod's own elements first and the groups inside it afterwards, because every deeper search
// moves the reader off prod. Level 2 stays prod meanwhile, and the helpers called at the end rely
// on that for their level 3 searches.
void TNFeR::LerProd(TDetCollectionItem& det) {
    if (!grupo(2, "prod")) return;
    auto& p = det.Prod;
    p.cProd = texto("cProd");
    p.cEAN = texto("cEAN");
    p.xProd = texto("xProd");
    p.NCM = texto("NCM");
    p.CEST = texto("CEST");
    p.EXTIPI = texto("EXTIPI");
    p.CFOP = numerico("CFOP");
    p.uCom = texto("uCom");
    p.qCom = valor(tcDecimal4, "qCom");
    // Unit prices are read at ten decimals, not two like the amounts. Cut to four, a price of
    // 0.0333333333 for 3000 units would give 99.90 instead of 100.00.
    p.vUnCom = real(tcDecimal10, "vUnCom");
    p.vProd = valor(tcDecimal2, "vProd");
    p.cEANTrib = texto("cEANTrib");
    p.uTrib = texto("uTrib");
    p.qTrib = valor(tcDecimal4, "qTrib");
    p.vUnTrib = real(tcDecimal10, "vUnTrib");
    p.vFrete = valor(tcDecimal2, "vFrete");
    p.vSeg = valor(tcDecimal2, "vSeg");
    p.vDesc = valor(tcDecimal2, "vDesc");
    p.vOutro = valor(tcDecimal2, "vOutro");
    bool ok = false;
    // The element is read as a number and turned back into text, so the lookup gets the code in
    // the form Variant gives a number, not as the document wrote it.
    p.IndTot = StrToIndicadorTotal(ok, Variant(real(tcDecimal2, "indTot")).AsString());
    p.xPed = texto("xPed");
    p.nItemPed = texto("nItemPed");
    p.nRECOPI = texto("nRECOPI");
    p.nFCI = texto("nFCI");

    p.NVE.Clear();
    // Occurrences count from 1 and the loop ends at the first index not found: with two NVE groups
    // the call succeeds for 1 and 2 and fails for 3. The other repeated groups are read the same
    // way.
    for (int i = 1; grupo(3, "NVE", i); ++i) p.NVE.Add().NVE = texto("NVE");
    LerProdDI(det);
    LerProddetExport(det);
    LerProdVeicProd(det);
    LerProdMedArma(det);
    LerProdComb(det);
}

// Makes one entry for each DI, with its own adi list. The next DI is sought in prod, which stays
// at level 2, so the inner loop at level 4 does not disturb the outer one.
void TNFeR::LerProdDI(TDetCollectionItem& det) {
    auto& lista = det.Prod.DI;
    lista.Clear();
    for (int i = 1; grupo(3, "DI", i); ++i) {
        auto& di = lista.Add();
        di.nDi = texto("nDI");
        di.dDi = data(tcData, "dDI");
        di.xLocDesemb = texto("xLocDesemb");
        di.UFDesemb = texto("UFDesemb");
        di.dDesemb = data(tcData, "dDesemb");
        di.tpViaTransp = codigoInteiro(StrToTipoViaTransp, "tpViaTransp");
        di.vAFRMM = valor(tcDecimal2, "vAFRMM");
        di.tpIntermedio = codigoInteiro(StrToTipoIntermedio, "tpIntermedio");
        di.CNPJ = Leitor.LerCampoCNPJCPF();
        di.UFTerceiro = texto("UFTerceiro");
        di.cExportador = texto("cExportador");
        di.adi.Clear();
        // Stays after the fields of the DI itself, because it moves the reader on to the adi
        // groups.
        for (int j = 1; grupo(4, "adi", j); ++j) {
            auto& a = di.adi.Add();
            a.nAdicao = inteiro("nAdicao");
            a.nSeqAdi = inteiro("nSeqAdic");
            a.cFabricante = texto("cFabricante");
            a.vDescDI = valor(tcDecimal2, "vDescDI");
            a.nDraw = texto("nDraw");
        }
    }
}

// nDraw belongs to detExport itself and is read before exportInd is opened. An entry without
// exportInd gets nDraw alone.
void TNFeR::LerProddetExport(TDetCollectionItem& det) {
    auto& lista = det.Prod.detExport;
    lista.Clear();
    for (int i = 1; grupo(3, "detExport", i); ++i) {
        auto& e = lista.Add();
        e.nDraw = texto("nDraw");
        if (grupo(4, "exportInd")) {
            e.nRE = texto("nRE");
            e.chNFe = texto("chNFe");
            e.qExport = valor(tcDecimal4, "qExport");
        }
    }
}

// Read as a single group, so there is no list to clear. The strings are the document's tags, and
// some differ from the field names in case only, such as tpOp for tpOP and cilin for Cilin; XML
// names are case-sensitive.
void TNFeR::LerProdVeicProd(TDetCollectionItem& det) {
    if (!grupo(3, "veicProd")) return;
    auto& v = det.Prod.veicProd;
    v.tpOP = codigo(StrToTipoOperacao, "tpOp");
    v.chassi = texto("chassi");
    v.cCor = texto("cCor");
    v.xCor = texto("xCor");
    v.pot = texto("pot");
    v.Cilin = texto("cilin");
    v.pesoL = texto("pesoL");
    v.pesoB = texto("pesoB");
    v.nSerie = texto("nSerie");
    v.tpComb = texto("tpComb");
    v.nMotor = texto("nMotor");
    v.CMT = texto("CMT");
    v.dist = texto("dist");
    v.anoMod = inteiro("anoMod");
    v.anoFab = inteiro("anoFab");
    v.tpPint = texto("tpPint");
    v.tpVeic = inteiro("tpVeic");
    v.espVeic = inteiro("espVeic");
    v.VIN = texto("VIN");
    v.condVeic = codigo(StrToCondicaoVeiculo, "condVeic");
    v.cMod = texto("cMod");
    v.cCorDENATRAN = texto("cCorDENATRAN");
    v.lota = inteiro("lota");
    v.tpRest = inteiro("tpRest");
}

// med and arma are sought apart from each other, both in prod. Both lists are cleared first, so an
// item with neither group ends with two empty lists.
void TNFeR::LerProdMedArma(TDetCollectionItem& det) {
    auto& med = det.Prod.med;
    med.Clear();
    for (int i = 1; grupo(3, "med", i); ++i) {
        auto& m = med.Add();
        m.nLote = texto("nLote");
        m.qLote = valor(tcDecimal3, "qLote");
        m.dFab = data(tcData, "dFab");
        m.dVal = data(tcData, "dVal");
        m.vPMC = valor(tcDecimal2, "vPMC");
    }
    auto& arma = det.Prod.arma;
    arma.Clear();
    for (int i = 1; grupo(3, "arma", i); ++i) {
        auto& a = arma.Add();
        a.tpArma = codigo(StrToTipoArma, "tpArma");
        a.nSerie = texto("nSerie");
        a.nCano = texto("nCano");
        a.descr = texto("descr");
    }
}

// The elements of comb itself come first. The groups after them are optional and are all sought in
// comb, which stays at level 3, so a missing one has no effect on the next.
void TNFeR::LerProdComb(TDetCollectionItem& det) {
    if (!grupo(3, "comb")) return;
    auto& c = det.Prod.comb;
    c.cProdANP = inteiro("cProdANP");
    c.pMixGN = valor(tcDecimal4, "pMixGN");
    c.CODIF = numerico("CODIF");
    c.qTemp = valor(tcDecimal4, "qTemp");
    c.UFcons = texto("UFCons");
    if (grupo(4, "CIDE")) {
        c.CIDE.qBCProd = valor(tcDecimal4, "qBCProd");
        c.CIDE.vAliqProd = valor(tcDecimal4, "vAliqProd");
        c.CIDE.vCIDE = valor(tcDecimal2, "vCIDE");
    }
    if (grupo(4, "encerrante")) {
        c.encerrante.nBico = inteiro("nBico");
        c.encerrante.nBomba = inteiro("nBomba");
        c.encerrante.nTanque = inteiro("nTanque");
        c.encerrante.vEncIni = valor(tcDecimal3, "vEncIni");
        c.encerrante.vEncFin = valor(tcDecimal3, "vEncFin");
    }
    if (grupo(4, "ICMSComb")) {
        c.ICMS.vBCICMS = valor(tcDecimal2, "vBCICMS");
        c.ICMS.vICMS = valor(tcDecimal2, "vICMS");
        c.ICMS.vBCICMSST = valor(tcDecimal2, "vBCICMSST");
        c.ICMS.vICMSST = valor(tcDecimal2, "vICMSST");
    }
    if (grupo(4, "ICMSInter")) {
        c.ICMSInter.vBCICMSSTDest = valor(tcDecimal2, "vBCICMSSTDest");
        c.ICMSInter.vICMSSTDest = valor(tcDecimal2, "vICMSSTDest");
    }
    // The UFCons read here goes to the field of ICMSCons, apart from c.UFcons, which was read
    // while comb was the current group.
    if (grupo(4, "ICMSCons")) {
        c.ICMSCons.vBCICMSSTCons = valor(tcDecimal2, "vBCICMSSTCons");
        c.ICMSCons.vICMSSTCons = valor(tcDecimal2, "vICMSSTCons");
        c.ICMSCons.UFcons = texto("UFCons");
    }
}

// vTotTrib is read while imposto is the current group. The parts after it are siblings at level 3,
// and the helpers need imposto to be still at level 2 when they are called.
void TNFeR::LerImposto(TDetCollectionItem& det) {
    if (!grupo(2, "imposto")) return;
    det.Imposto.vTotTrib = valor(tcDecimal2, "vTotTrib");
    LerImpostoICMS(det);
    if (grupo(3, "ICMSUFDest")) {
        auto& u = det.Imposto.ICMSUFDest;
        u.vBCUFDest = valor(tcDecimal2, "vBCUFDest");
        u.pFCPUFDest = valor(tcDecimal2, "pFCPUFDest");
        u.pICMSUFDest = valor(tcDecimal2, "pICMSUFDest");
        u.pICMSInter = valor(tcDecimal2, "pICMSInter");
        u.pICMSInterPart = valor(tcDecimal2, "pICMSInterPart");
        u.vFCPUFDest = valor(tcDecimal2, "vFCPUFDest");
        u.vICMSUFDest = valor(tcDecimal2, "vICMSUFDest");
        u.vICMSUFRemet = valor(tcDecimal2, "vICMSUFRemet");
    }
    LerImpostoIPI(det);
    if (grupo(3, "II")) {
        auto& ii = det.Imposto.II;
        ii.vBc = valor(tcDecimal2, "vBC");
        ii.vDespAdu = valor(tcDecimal2, "vDespAdu");
        ii.vII = valor(tcDecimal2, "vII");
        ii.vIOF = valor(tcDecimal2, "vIOF");
    }
    LerImpostoContribuicoes(det);
    LerImpostoISSQN(det);
}

// Asks for the elements of all tax situations in one pass, though an item has only some of them.
// CST belongs to the normal tax regime and CSOSN to Simples Nacional. The adjustment of CST at the
// end depends on UFST and the ST amounts, so it must come after they are read.
void TNFeR::LerImpostoICMS(TDetCollectionItem& det) {
    // The situation's sub-group is not sought: its elements are read from ICMS itself.
    if (!grupo(3, "ICMS")) return;
    auto& c = det.Imposto.ICMS;
    c.orig = codigo(StrToOrigemMercadoria, "orig");
    c.CST = codigo(StrToCSTIcms, "CST");
    c.CSOSN = codigoInteiro(StrToCSOSNIcms, "CSOSN");
    c.modBC = codigo(StrToDeterminacaoBaseIcms, "modBC");
    c.pRedBC = valor(tcDecimal2, "pRedBC");
    c.vBC = valor(tcDecimal2, "vBC");
    c.pICMS = valor(tcDecimal2, "pICMS");
    c.vICMSOp = valor(tcDecimal2, "vICMSOp");
    c.pDif = valor(tcDecimal4, "pDif");
    c.vICMSDif = valor(tcDecimal2, "vICMSDif");
    c.vICMS = valor(tcDecimal2, "vICMS");
    c.modBCST = codigo(StrToDeterminacaoBaseIcmsST, "modBCST");
    c.pMVAST = valor(tcDecimal2, "pMVAST");
    c.pRedBCST = valor(tcDecimal2, "pRedBCST");
    c.vBCST = valor(tcDecimal2, "vBCST");
    c.pICMSST = valor(tcDecimal2, "pICMSST");
    c.vICMSST = valor(tcDecimal2, "vICMSST");
    c.UFST = texto("UFST");
    c.pBCOp = valor(tcDecimal2, "pBCOp");
    c.vBCSTRet = valor(tcDecimal2, "vBCSTRet");
    c.vICMSSTRet = valor(tcDecimal2, "vICMSSTRet");
    c.vICMSDeson = valor(tcDecimal2, "vICMSDeson");
    c.motDesICMS = codigo(StrToMotivoDesoneracaoICMS, "motDesICMS");
    c.pCredSN = valor(tcDecimal2, "pCredSN");
    c.vCredICMSSN = valor(tcDecimal2, "vCredICMSSN");
    c.vBCSTDest = valor(tcDecimal2, "vBCSTDest");
    c.vICMSSTDest = valor(tcDecimal2, "vICMSSTDest");

    // The sharing (Part) and retained-ST (Rep) groups carry the plain codes 10, 90 and 41.
    const bool comUFST = !c.UFST.empty();
    const platform::Currency zero;
    // For 10 and 90, UFST decides: code 10 with UFST "SP" becomes cstPart10, and without UFST it
    // stays cst10. For 41 the amounts decide: a vBCSTRet of 100.00 gives cstRep41, while four zero
    // amounts keep cst41.
    if (c.CST == cst10 && comUFST)
        c.CST = cstPart10;
    else if (c.CST == cst90 && comUFST)
        c.CST = cstPart90;
    else if (c.CST == cst41 && (c.vBCSTRet > zero || c.vICMSSTRet > zero || c.vBCSTDest > zero || c.vICMSSTDest > zero))
        c.CST = cstRep41;
}

void TNFeR::LerImpostoIPI(TDetCollectionItem& det) {
    if (!grupo(3, "IPI")) return;
    auto& ipi = det.Imposto.IPI;
    ipi.clEnq = texto("clEnq");
    ipi.CNPJProd = texto("CNPJProd");
    ipi.cSelo = texto("cSelo");
    ipi.qSelo = inteiro("qSelo");
    ipi.cEnq = texto("cEnq");
    if (NFe.Ide.tpNF == tnEntrada)
        ipi.CST = ipi53;
    else if (NFe.Ide.tpNF == tnSaida)
        ipi.CST = ipi03;
    // IPITrib and IPINT are sought at level 3, so in imposto, and each takes the place of IPI as
    // the current group; the fields of IPI itself are read before. Their CST replaces the one
    // preset from tpNF, which stays only when neither group is there.
    if (grupo(3, "IPITrib")) {
        ipi.CST = codigo(StrToCstIpi, "CST");
        ipi.vBC = valor(tcDecimal2, "vBC");
        ipi.qUnid = valor(tcDecimal4, "qUnid");
        ipi.vUnid = valor(tcDecimal4, "vUnid");
        ipi.pIPI = valor(tcDecimal2, "pIPI");
        ipi.vIPI = valor(tcDecimal2, "vIPI");
    }
    if (grupo(3, "IPINT")) ipi.CST = codigo(StrToCstIpi, "CST");
}

// As with ICMS, the situation's sub-group is not opened. The elements for both ways of reckoning
// are asked for: vBC with a percentage, or the quantity qBCProd with vAliqProd. The ST groups are
// read without a CST.
void TNFeR::LerImpostoContribuicoes(TDetCollectionItem& det) {
    auto& imp = det.Imposto;
    if (grupo(3, "PIS")) {
        imp.PIS.CST = codigo(StrToCstPis, "CST");
        imp.PIS.vBC = valor(tcDecimal2, "vBC");
        imp.PIS.pPIS = valor(tcDecimal2, "pPIS");
        imp.PIS.vPIS = valor(tcDecimal2, "vPIS");
        imp.PIS.qBCProd = valor(tcDecimal4, "qBCProd");
        imp.PIS.vAliqProd = valor(tcDecimal4, "vAliqProd");
    }
    if (grupo(3, "PISST")) {
        imp.PISST.vBc = valor(tcDecimal2, "vBC");
        imp.PISST.pPis = valor(tcDecimal2, "pPIS");
        imp.PISST.qBCProd = valor(tcDecimal4, "qBCProd");
        imp.PISST.vAliqProd = valor(tcDecimal4, "vAliqProd");
        imp.PISST.vPIS = valor(tcDecimal2, "vPIS");
    }
    if (grupo(3, "COFINS")) {
        imp.COFINS.CST = codigo(StrToCstCofins, "CST");
        imp.COFINS.vBC = valor(tcDecimal2, "vBC");
        imp.COFINS.pCOFINS = valor(tcDecimal2, "pCOFINS");
        imp.COFINS.qBCProd = valor(tcDecimal4, "qBCProd");
        imp.COFINS.vAliqProd = valor(tcDecimal4, "vAliqProd");
        imp.COFINS.vCOFINS = valor(tcDecimal2, "vCOFINS");
    }
    if (grupo(3, "COFINSST")) {
        imp.COFINSST.vBC = valor(tcDecimal2, "vBC");
        imp.COFINSST.pCOFINS = valor(tcDecimal2, "pCOFINS");
        imp.COFINSST.qBCProd = valor(tcDecimal4, "qBCProd");
        imp.COFINSST.vAliqProd = valor(tcDecimal4, "vAliqProd");
        imp.COFINSST.vCOFINS = valor(tcDecimal2, "vCOFINS");
    }
}

// There is no layout check here: every element is asked for, unlike in LerTotal, which reads part
// of ISSQNtot only when v300_ is set.
void TNFeR::LerImpostoISSQN(TDetCollectionItem& det) {
    if (!grupo(3, "ISSQN")) return;
    auto& s = det.Imposto.ISSQN;
    s.vBC = valor(tcDecimal2, "vBC");
    s.vAliq = valor(tcDecimal2, "vAliq");
    s.vISSQN = valor(tcDecimal2, "vISSQN");
    s.cMunFG = inteiro("cMunFG");
    s.cListServ = texto("cListServ");
    s.cSitTrib = codigo(StrToISSQNcSitTrib, "cSitTrib");
    s.vDeducao = valor(tcDecimal2, "vDeducao");
    s.vOutro = valor(tcDecimal2, "vOutro");
    s.vDescIncond = valor(tcDecimal2, "vDescIncond");
    s.vDescCond = valor(tcDecimal2, "vDescCond");
    s.vISSRet = valor(tcDecimal2, "vISSRet");
    s.indISS = codigo(StrToindISS, "indISS");
    s.cServico = texto("cServico");
    s.cMun = inteiro("cMun");
    s.cPais = inteiro("cPais");
    s.nProcesso = texto("nProcesso");
    s.indIncentivo = codigo(StrToindIncentivo, "indIncentivo");
}

// The IPI group here has the same tag as the one in imposto. The level 3 search finds this one
// because impostoDevol has become the level 2 group by then.
void TNFeR::LerImpostoDevol(TDetCollectionItem& det) {
    if (!grupo(2, "impostoDevol")) return;
    det.pDevol = valor(tcDecimal2, "pDevol");
    if (grupo(3, "IPI")) det.vIPIDevol = valor(tcDecimal2, "vIPIDevol");
}

}  // namespace zorv::fiscal

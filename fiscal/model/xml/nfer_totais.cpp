/*
 * Reads the parts of the invoice outside the items, from the totals to the sugar cane data, into
 * NFe. The methods search Leitor's whole text at level 1, so they need the full document in
 * Arquivo, which LerDet puts back when it is done. Each opens its group, reads that group's own
 * fields and then goes one level down, since opening a group moves the reader. No method uses what
 * another has read. Lists are cleared before they are filled, so reading again does not double
 * them.
 */
#include "fiscal/model/codigos/enumeracoes_todas.h"
#include "fiscal/model/documento/nfe.h"
#include "fiscal/model/xml/nfer.h"

namespace zorv::fiscal {

// The three groups are siblings in total, and any of them may be missing. ICMSTot and ISSQNtot
// share tags such as vBC, vPIS and vCOFINS, so each value must be read while its own group is the
// current one.
void TNFeR::LerTotal() {
    if (!grupo(1, "total")) return;
    auto& total = NFe.Total;
    if (grupo(2, "ICMSTot")) {
        auto& t = total.ICMSTot;
        t.vBC = valor(tcDecimal2, "vBC");
        t.vICMS = valor(tcDecimal2, "vICMS");
        t.vICMSDeson = valor(tcDecimal2, "vICMSDeson");
        t.vFCPUFDest = valor(tcDecimal2, "vFCPUFDest");
        t.vICMSUFDest = valor(tcDecimal2, "vICMSUFDest");
        t.vICMSUFRemet = valor(tcDecimal2, "vICMSUFRemet");
        t.vBCST = valor(tcDecimal2, "vBCST");
        t.vST = valor(tcDecimal2, "vST");
        t.vProd = valor(tcDecimal2, "vProd");
        t.vFrete = valor(tcDecimal2, "vFrete");
        t.vSeg = valor(tcDecimal2, "vSeg");
        t.vDesc = valor(tcDecimal2, "vDesc");
        t.vII = valor(tcDecimal2, "vII");
        t.vIPI = valor(tcDecimal2, "vIPI");
        t.vPIS = valor(tcDecimal2, "vPIS");
        t.vCOFINS = valor(tcDecimal2, "vCOFINS");
        t.vOutro = valor(tcDecimal2, "vOutro");
        t.vNF = valor(tcDecimal2, "vNF");
        t.vTotTrib = valor(tcDecimal2, "vTotTrib");
    }
    if (grupo(2, "ISSQNtot")) {
        auto& t = total.ISSQNtot;
        t.vServ = valor(tcDecimal2, "vServ");
        t.vBC = valor(tcDecimal2, "vBC");
        t.vISS = valor(tcDecimal2, "vISS");
        t.vPIS = valor(tcDecimal2, "vPIS");
        t.vCOFINS = valor(tcDecimal2, "vCOFINS");
        // When v300_ is not set these fields are not asked for and keep the values they had.
        if (v300_) {
            t.dCompet = data(tcData, "dCompet");
            t.vDeducao = valor(tcDecimal2, "vDeducao");
            t.vOutro = valor(tcDecimal2, "vOutro");
            t.vDescIncond = valor(tcDecimal2, "vDescIncond");
            t.vDescCond = valor(tcDecimal2, "vDescCond");
            t.vISSRet = valor(tcDecimal2, "vISSRet");
            t.cRegTrib = codigo(StrToRegTribISSQN, "cRegTrib");
        }
    }
    if (grupo(2, "retTrib")) {
        auto& t = total.retTrib;
        t.vRetPIS = valor(tcDecimal2, "vRetPIS");
        t.vRetCOFINS = valor(tcDecimal2, "vRetCOFINS");
        t.vRetCSLL = valor(tcDecimal2, "vRetCSLL");
        t.vBCIRRF = valor(tcDecimal2, "vBCIRRF");
        t.vIRRF = valor(tcDecimal2, "vIRRF");
        t.vBCRetPrev = valor(tcDecimal2, "vBCRetPrev");
        t.vRetPrev = valor(tcDecimal2, "vRetPrev");
    }
}

// modFrete, vagao and balsa are read before the first level 2 group moves the reader off transp.
// UF occurs in transporta, veicTransp and reboque, and only the current group tells which one is
// meant. Without transp nothing is touched, the lists included.
void TNFeR::LerTransp() {
    if (!grupo(1, "transp")) return;
    auto& t = NFe.Transp;
    t.modFrete = codigo(StrToModalidadeFrete, "modFrete");
    t.vagao = texto("vagao");
    t.balsa = texto("balsa");
    if (grupo(2, "transporta")) {
        auto& c = t.Transporta;
        c.CNPJCPF = Leitor.LerCampoCNPJCPF();
        c.xNome = texto("xNome");
        c.IE = texto("IE");
        c.xEnder = texto("xEnder");
        c.xMun = texto("xMun");
        c.UF = texto("UF");
    }
    if (grupo(2, "retTransp")) {
        auto& r = t.retTransp;
        r.vServ = valor(tcDecimal2, "vServ");
        r.vBCRet = valor(tcDecimal2, "vBCRet");
        r.pICMSRet = valor(tcDecimal2, "pICMSRet");
        r.vICMSRet = valor(tcDecimal2, "vICMSRet");
        r.CFOP = numerico("CFOP");
        // Goes through textoParaInteiro, the conversion LerDet uses for the item number, where
        // text that is not a number fails.
        r.cMunFG = textoParaInteiro(texto("cMunFG"));
    }
    if (grupo(2, "veicTransp")) {
        t.veicTransp.placa = texto("placa");
        t.veicTransp.UF = texto("UF");
        t.veicTransp.RNTC = texto("RNTC");
    }
    t.Reboque.Clear();
    for (int i = 1; grupo(2, "reboque", i); ++i) {
        auto& r = t.Reboque.Add();
        r.placa = texto("placa");
        r.UF = texto("UF");
        r.RNTC = texto("RNTC");
    }
    t.Vol.Clear();
    for (int i = 1; grupo(2, "vol", i); ++i) {
        auto& v = t.Vol.Add();
        v.qVol = inteiro("qVol");
        v.esp = texto("esp");
        v.marca = texto("marca");
        v.nVol = texto("nVol");
        v.pesoL = valor(tcDecimal3, "pesoL");
        v.pesoB = valor(tcDecimal3, "pesoB");
        // The seals are sought inside the current vol and come after its own fields. j starts
        // again at 1 for each vol, so two volumes with two seals and one seal get lists of 2 and
        // 1.
        for (int j = 1; grupo(3, "lacres", j); ++j) v.Lacres.Add().nLacre = texto("nLacre");
    }
}

void TNFeR::LerCobr() {
    // fat and dup are sought in the whole text once cobr is there.
    if (!grupo(1, "cobr")) return;
    auto& c = NFe.Cobr;
    // fat takes the place of cobr at level 1. A level 2 search from here on would look inside fat
    // and not inside cobr, which is why dup is sought at level 1 too.
    if (grupo(1, "fat")) {
        c.Fat.nFat = texto("nFat");
        c.Fat.vOrig = valor(tcDecimal2, "vOrig");
        c.Fat.vDesc = valor(tcDecimal2, "vDesc");
        c.Fat.vLiq = valor(tcDecimal2, "vLiq");
    }
    c.Dup.Clear();
    for (int i = 1; grupo(1, "dup", i); ++i) {
        auto& d = c.Dup.Add();
        d.nDup = texto("nDup");
        d.dVenc = data(tcData, "dVenc");
        d.vDup = valor(tcDecimal2, "vDup");
    }
}

// Each pag group becomes one entry. The list is cleared even when the document has no pag.
void TNFeR::LerPag() {
    NFe.pag.Clear();
    for (int i = 1; grupo(1, "pag", i); ++i) {
        auto& p = NFe.pag.Add();
        p.tPag = codigo(StrToFormaPagamento, "tPag");
        p.vPag = valor(tcDecimal2, "vPag");
        // Sought inside the current pag, so a cash payment followed by a card payment leaves the
        // card fields of the first entry alone.
        if (grupo(2, "card")) {
            p.tpIntegra = codigo(StrTotpIntegra, "tpIntegra");
            p.CNPJ = texto("CNPJ");
            p.tBand = codigo(StrToBandeiraCartao, "tBand");
            p.cAut = texto("cAut");
        }
    }
}

// infAdFisco and infCpl come first, as the loops move the reader down to level 2.
void TNFeR::LerInfAdic() {
    if (!grupo(1, "infAdic")) return;
    auto& a = NFe.InfAdic;
    a.infAdFisco = texto("infAdFisco");
    a.infCpl = texto("infCpl");
    a.obsCont.Clear();
    for (int i = 1; grupo(2, "obsCont", i); ++i) {
        auto& o = a.obsCont.Add();
        // xCampo is an attribute of the group's start tag, not an element, so texto would not do
        // here; xTexto is an element.
        o.xCampo = Leitor.LerAtributo("xCampo");
        o.xTexto = texto("xTexto");
    }
    a.obsFisco.Clear();
    for (int i = 1; grupo(2, "obsFisco", i); ++i) {
        auto& o = a.obsFisco.Add();
        o.xCampo = Leitor.LerAtributo("xCampo");
        o.xTexto = texto("xTexto");
    }
    a.procRef.Clear();
    for (int i = 1; grupo(2, "procRef", i); ++i) {
        auto& p = a.procRef.Add();
        p.nProc = texto("nProc");
        p.indProc = codigo(StrToIndicadorProcesso, "indProc");
    }
}

// The two groups are independent: a document may have both, one or neither. The xPed read here is
// that of the compra group, apart from the one LerProd reads for each item.
void TNFeR::LerExportaCompra() {
    if (grupo(1, "exporta")) {
        // Both layouts' elements: whichever the document has.
        auto& e = NFe.exporta;
        e.UFembarq = texto("UFEmbarq");
        e.xLocEmbarq = texto("xLocEmbarq");
        e.UFSaidaPais = texto("UFSaidaPais");
        e.xLocExporta = texto("xLocExporta");
        e.xLocDespacho = texto("xLocDespacho");
    }
    if (grupo(1, "compra")) {
        NFe.compra.xNEmp = texto("xNEmp");
        NFe.compra.xPed = texto("xPed");
        NFe.compra.xCont = texto("xCont");
    }
}

// The totals are read before the loops, while cana is the current group. The quantities are read
// at ten decimals, the amounts of money at two.
void TNFeR::LerCana() {
    if (!grupo(1, "cana")) return;
    auto& c = NFe.cana;
    c.safra = texto("safra");
    c.ref = texto("ref");
    c.qTotMes = real(tcDecimal10, "qTotMes");
    c.qTotAnt = real(tcDecimal10, "qTotAnt");
    c.qTotGer = real(tcDecimal10, "qTotGer");
    c.vFor = valor(tcDecimal2, "vFor");
    c.vTotDed = valor(tcDecimal2, "vTotDed");
    c.vLiqFor = valor(tcDecimal2, "vLiqFor");
    c.fordia.Clear();
    for (int i = 1; grupo(2, "forDia", i); ++i) {
        auto& d = c.fordia.Add();
        // The day is an attribute of forDia, so it comes as text and is made an integer through
        // Variant.
        d.dia = static_cast<int>(Variant(Leitor.LerAtributo("dia")).AsInteger());
        d.qtde = valor(tcDecimal10, "qtde");
    }
    c.deduc.Clear();
    for (int i = 1; grupo(2, "deduc", i); ++i) {
        auto& d = c.deduc.Add();
        d.xDed = texto("xDed");
        d.vDed = valor(tcDecimal2, "vDed");
    }
}

}  // namespace zorv::fiscal

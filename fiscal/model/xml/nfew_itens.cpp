// Items of the invoice writer: det, prod with its details, and the imposto frame.
#include "fiscal/model/codigos/auxiliar.h"
#include "fiscal/model/codigos/enumeracoes_todas.h"
#include "fiscal/model/documento/nfe.h"
#include "fiscal/model/util/dfeutil.h"
#include "fiscal/model/util/zorvutil_texto.h"
#include "fiscal/model/xml/nfew.h"

namespace zorv::fiscal {

namespace {
// Stands in for the description of item 1 on model 65 invoices in the homologacao environment;
// GerarDetProd chooses it.
const std::string HomologacaoProd = "NOTA FISCAL EMITIDA EM AMBIENTE DE HOMOLOGACAO - SEM VALOR FISCAL";
const char* const dItem = "Numero do item";
}  // namespace

// Writes one det group per item, in list order, calling the product writer first and the tax
// writers after it. The nested writers receive the index i, not the item, and each looks its data
// up again in NFe.Det, so the list must not change during the loop. The order of calls here and in
// the methods below is the order of the tags in the XML.
void TNFeW::GerarDet() {
    for (int i = 0; i < NFe.Det.Count(); ++i) {
        const auto& det = NFe.Det.Items(i);
        const std::string nItem = std::to_string(det.Prod.nItem);
        // The attribute travels inside the group name, so the opening tag reads det nItem="1"
        // while the closing call below passes plain "det".
        grupo("det nItem=\"" + nItem + "\"", "H01");
        // The item number is an attribute and not a campo, so it is handed to Gerador separately
        // for the TXT output.
        Gerador.AdicionarCampoTXT("nItem", nItem);
        GerarDetProd(i);
        GerarDetImposto(i);
        // The returned-tax group belongs to det itself, after imposto is closed, and appears only
        // for a return percentage above zero.
        if (det.pDevol > platform::Currency()) GerarDetImpostoDevol(i);
        // The nested writers opened groups with other ids, such as I01 and M01. This puts the
        // level back to det's own H01 before its last field is written.
        Gerador.IDNivel = "H01";
        campo(tcTexto, "V01", "infAdProd", 1, 500, 0, det.infAdProd, "Informações adicionais do Produto");
        fecha("det");
    }
    // The limit is tested once, after the loop, so surplus items are still written and only an
    // alert is raised: 990 items pass, 991 give one alert.
    if (NFe.Det.Count() > 990) alertaLimite("H02", "nItem", dItem, 990);
}

// Writes prod for item i. Optional details sit in their own methods, which write nothing when
// their list is empty or their key field is unset, so they are called here without a test.
// Validation alerts come after the field is written and do not stop the output.
void TNFeW::GerarDetProd(int i) {
    const auto& p = NFe.Det.Items(i).Prod;
    const bool v200 = ver_ >= 200;
    // Looks at the stored item number, not at the loop index. With modelo 65 in homologacao, the
    // item with nItem 1 gets the fixed text and the item with nItem 2 keeps its own xProd.
    const bool homologacao65 = p.nItem == 1 && NFe.Ide.tpAmb == taHomologacao && NFe.Ide.modelo == 65;
    // Unit prices use the ten-decimal type from version 200 on and the four-decimal type before
    // it. Both vUnCom and vUnTrib share this choice, while the quantities stay at four decimals in
    // every version.
    const TTipoCampo unitario = v200 ? tcDecimal10 : tcDecimal4;
    grupo("prod", "I01");
    campo(tcTexto, "I02", "cProd", 1, 60, 1, p.cProd, "Código do produto ou serviço");
    campo(tcTexto, "I03", "cEAN", 0, 14, 1, p.cEAN, "Código de Barra do Item");
    campo(tcTexto, "I04", "xProd", 1, 120, 1, homologacao65 ? HomologacaoProd : p.xProd,
          "Descrição do Produto ou Serviço");
    // NCM changes from occurrence 0 to occurrence 1 at version 200.
    campo(tcTexto, "I05", "NCM", 2, 8, v200 ? 1 : 0, p.NCM, "Código NCM");
    GerarDetProdNVE(i);
    campo(tcTexto, "I05w", "CEST", 7, 7, 0, SomenteNumeros(p.CEST), "Código Identificador da Substitução Tributária");
    campo(tcTexto, "I06", "EXTIPI", 2, 3, 0, p.EXTIPI, "EX_TIPI");
    // CFOP has a fixed length of 4, so punctuation must go first: "5.102" becomes "5102".
    campo(tcNumerico, "I08", "CFOP", 4, 4, 1, SomenteNumeros(p.CFOP), "CFOP");
    campo(tcTexto, "I09", "uCom", 1, 6, 1, p.uCom, "Unidade Comercial");
    campo(tcDecimal4, "I10", "qCom", 0, 15, 1, p.qCom, "Quantidade Comercial");
    campo(unitario, "I10a", "vUnCom", 0, 21, 1, p.vUnCom, "Valor Unitário de Comercialização");
    campo(tcDecimal2, "I11", "vProd", 0, 15, 1, p.vProd, "Valor Total Bruto dos Produtos ou Serviços");
    campo(tcTexto, "I12", "cEANTrib", 0, 14, 1, p.cEANTrib, "Código de Barra do Item Tributação");
    campo(tcTexto, "I13", "uTrib", 1, 6, 1, p.uTrib, "Unidade Tributável");
    campo(tcDecimal4, "I14", "qTrib", 0, 15, 1, p.qTrib, "Quantidade Tributável");
    campo(unitario, "I14a", "vUnTrib", 0, 21, 1, p.vUnTrib, "Valor unitário de Tributação");
    campo(tcDecimal2, "I15", "vFrete", 0, 15, 0, p.vFrete, "Valor Total do Frete");
    campo(tcDecimal2, "I16", "vSeg", 0, 15, 0, p.vSeg, "Valor Total do Seguro");
    campo(tcDecimal2, "I17", "vDesc", 0, 15, 0, p.vDesc, "Valor do desconto");
    campo(tcDecimal2, "I17a", "vOutro", 0, 15, 0, p.vOutro, "Outras Despesas Acessórias");
    // The indTot tag exists only from version 200 on; older layouts must not receive it.
    if (v200)
        campo(tcTexto, "I17b", "indTot", 1, 1, 1, IndicadorTotalToStr(p.IndTot), "Indicador de soma no total da NFe");
    GerarDetProdDI(i);
    // The ids do not give the order: detExport (I50) is written before xPed (I30) and nItemPed
    // (I31). Keep the sequence of calls, not the numeric order of the ids.
    GerarDetProddetExport(i);
    campo(tcTexto, "I30", "xPed", 1, 15, 0, p.xPed, "Pedido");
    campo(tcTexto, "I31", "nItemPed", 6, 6, 0, SomenteNumeros(p.nItemPed), "Item do Pedido de Compra da DI – adição");
    campo(tcTexto, "I70", "nFCI", 36, 36, 0, p.nFCI, "Número de Controle da FCI");
    GerarDetProdVeicProd(i);
    GerarDetProdMed(i);
    GerarDetProdArma(i);
    GerarDetProdComb(i);
    campo(tcTexto, "L109", "nRECOPI", 20, 20, 0, p.nRECOPI, "Número do RECOPI");
    // RECOPI is optional, so a blank number is not validated; only a filled one can raise the
    // alert.
    if (!Aparar(p.nRECOPI).empty() && !ValidarNumeroRECOPI(p.nRECOPI))
        alerta("L109", "nRECOPI", "Número do RECOPI", "Conteúdo inválido");
    fecha("prod");
}

// Writes one NVE tag per list entry directly under prod, with no group around them. Each code is
// checked right after it is written, so an invalid one is both present in the XML and reported.
void TNFeW::GerarDetProdNVE(int i) {
    const auto& lista = NFe.Det.Items(i).Prod.NVE;
    const std::string d = "Nomenclatura de Valor Aduaneiro e Estatística";
    for (int j = 0; j < lista.Count(); ++j) {
        campo(tcTexto, "I05a", "NVE", 6, 6, 0, lista.Items(j).NVE, d);
        if (!ValidarNVE(lista.Items(j).NVE)) alerta("I05a", "NVE", d, "Conteúdo inválido");
    }
    // Nine entries produce nine tags and one limit alert; eight produce none.
    if (lista.Count() > 8) alertaLimite("I05a", "NVE", dItem, 8);
}

// Writes one DI group per import declaration of item i, with its additions nested at the end.
// Fields that came with version 300 are inserted between dDesemb and cExportador, so their
// position matters as well as the version test.
void TNFeW::GerarDetProdDI(int i) {
    const auto& lista = NFe.Det.Items(i).Prod.DI;
    const bool v300 = ver_ >= 300;
    for (int j = 0; j < lista.Count(); ++j) {
        const auto& di = lista.Items(j);
        grupo("DI", "I18");
        const std::string dDI = "Numero do Documento de Importação DI/DSI/DA";
        campo(tcTexto, "I19", "nDI", 1, 12, 1, di.nDi, dDI);
        // Two number formats are accepted, and the alert is raised only when the number fits
        // neither of them.
        if (!ValidarNumeroDIAno(di.nDi) && !ValidarNumeroDI(di.nDi)) alerta("I19", "nDI", dDI, "Conteúdo inválido");
        campo(tcData, "I20", "dDI", 10, 10, 1, di.dDi, "Data de registro da DI/DSI/DA");
        campo(tcTexto, "I21", "xLocDesemb", 1, 60, 1, di.xLocDesemb, "Local de Desembaraço");
        const std::string dUF = "Sigla da UF onde ocorreu o Desembaraço Aduaneiro";
        campo(tcTexto, "I22", "UFDesemb", 2, 2, 1, di.UFDesemb, dUF);
        if (!ValidarUF(di.UFDesemb)) alerta("I22", "UFDesemb", dUF, "Conteúdo inválido");
        campo(tcData, "I23", "dDesemb", 10, 10, 1, di.dDesemb, "Data do Desembaraço Aduaneiro");
        // The transport, AFRMM, intermediation and third-party tags belong to the layout from
        // version 300 on. Version 200 goes straight from dDesemb to cExportador.
        if (v300) {
            campo(tcTexto, "I23a", "tpViaTransp", 2, 2, 1, TipoViaTranspToStr(di.tpViaTransp),
                  "Via de Transporte Internacional");
            // vAFRMM has occurrence 1 for sea transport and 0 for other routes, so a zero amount
            // still counts as a required field when tpViaTransp is tvMaritima.
            campo(tcDecimal2, "I23b", "vAFRMM", 0, 15, di.tpViaTransp == tvMaritima ? 1 : 0, di.vAFRMM,
                  "Valor da AFRMM");
            campo(tcTexto, "I23c", "tpIntermedio", 1, 1, 1, TipoIntermedioToStr(di.tpIntermedio),
                  "Forma de Importação");
            campo(tcTexto, "I23d", "CNPJ", 14, 14, 0, di.CNPJ, "CNPJ(MF)");
            campo(tcTexto, "I23e", "UFTerceiro", 2, 2, 0, di.UFTerceiro, "Sigla da UF");
            // The third party's state is optional, so it is validated only when filled, unlike
            // UFDesemb above.
            if (!di.UFTerceiro.empty() && !ValidarUF(di.UFTerceiro))
                alerta("I23e", "UFTerceiro", "Sigla da UF", "Conteúdo inválido");
        }
        campo(tcTexto, "I24", "cExportador", 1, 60, 1, di.cExportador, "Código do exportador");
        // The additions must be written before DI is closed, because adi is a child of DI.
        GerarDetProdDIadi(i, j);
        fecha("DI");
    }
    if (lista.Count() > 100) alertaLimite("I18", "DI", dItem, 100);
}

// Writes the additions of declaration j of item i. Both indexes are needed because the adi list
// hangs on the declaration and not on the item. The limit of 100 therefore counts per declaration:
// two declarations with 60 additions each raise no alert.
void TNFeW::GerarDetProdDIadi(int i, int j) {
    const auto& lista = NFe.Det.Items(i).Prod.DI.Items(j).adi;
    for (int k = 0; k < lista.Count(); ++k) {
        const auto& a = lista.Items(k);
        grupo("adi", "I25");
        campo(tcInteiro, "I26", "nAdicao", 1, 3, 1, a.nAdicao, "Numero da Adição");
        campo(tcInteiro, "I27", "nSeqAdic", 1, 3, 1, a.nSeqAdi, "Numero seqüencial do item dentro da adição");
        campo(tcTexto, "I28", "cFabricante", 1, 60, 1, a.cFabricante, "Fabricante");
        campo(tcDecimal2, "I29", "vDescDI", 0, 15, 0, a.vDescDI, "Valor do desconto do item da DI – adição");
        campo(tcTexto, "I29a", "nDraw", 9, 11, 0, a.nDraw, "Número do Drawback");
        // The drawback number is optional; a blank one skips the check.
        if (!Aparar(a.nDraw).empty() && !ValidarNumeroDrawback(a.nDraw))
            alerta("I29a", "nDraw", "Número do Drawback", "Conteúdo inválido");
        fecha("adi");
    }
    if (lista.Count() > 100) alertaLimite("I25", "adi", dItem, 100);
}

// Writes one detExport group per entry, each with an optional drawback number and an optional
// exportInd group for indirect export. An entry with no data filled still opens and closes its
// group.
void TNFeW::GerarDetProddetExport(int i) {
    const auto& lista = NFe.Det.Items(i).Prod.detExport;
    for (int j = 0; j < lista.Count(); ++j) {
        const auto& e = lista.Items(j);
        grupo("detExport", "I50");
        campo(tcTexto, "I51", "nDraw", 9, 11, 0, e.nDraw, "Número do Drawback");
        if (!Aparar(e.nDraw).empty() && !ValidarNumeroDrawback(e.nDraw))
            alerta("I51", "nDraw", "Número do Drawback", "Conteúdo inválido");
        // Either the registration number or the access key opens exportInd. Once open, both are
        // written with occurrence 1 and both are validated, so filling just nRE also sends the
        // empty chNFe through its check. A quantity alone does not open the group, and qExport is
        // then left out.
        if (!e.nRE.empty() || !e.chNFe.empty()) {
            grupo("exportInd", "I52");
            const std::string dRE = "Número do Registro de Exportação";
            campo(tcTexto, "I53", "nRE", 12, 12, 1, e.nRE, dRE);
            if (!ValidarNumeroRE(e.nRE)) alerta("I53", "nRE", dRE, "Conteúdo inválido");
            const std::string dCh = "Chave de acesso das NF-e referenciadas";
            campo(tcNumerico, "I54", "chNFe", 44, 44, 1, SomenteNumeros(e.chNFe), dCh);
            if (!ValidarChave(e.chNFe)) alerta("I54", "chNFe", dCh, "Conteúdo inválido");
            campo(tcDecimal4, "I55", "qExport", 0, 15, 1, e.qExport, "Qtde Exportada");
            fecha("exportInd");
        }
        fecha("detExport");
    }
    if (lista.Count() > 500) alertaLimite("I50", "detExport", dItem, 500);
}

// Writes the vehicle details of item i. The chassis number decides whether the group exists: if it
// is blank, nothing else in veicProd is looked at, even when other fields are filled.
void TNFeW::GerarDetProdVeicProd(int i) {
    const auto& v = NFe.Det.Items(i).Prod.veicProd;
    if (Aparar(v.chassi).empty()) return;
    const bool v200 = ver_ >= 200;
    grupo("veicProd", "J01");
    campo(tcTexto, "J02", "tpOp", 1, 1, 1, TipoOperacaoToStr(v.tpOP), "Tipo da operação");
    campo(tcTexto, "J03", "chassi", 17, 17, 1, v.chassi, "Número do chassi");
    campo(tcTexto, "J04", "cCor", 4, 4, 1, v.cCor, "Cor do Veículo");
    campo(tcTexto, "J05", "xCor", 1, 40, 1, v.xCor, "Descrição da Cor");
    campo(tcTexto, "J06", "pot", 4, 4, 1, v.pot, "Potência Motor");
    // The same value goes out under a tag name that depends on the layout: CM3 before version 200,
    // cilin from 200 on. CMKG and CMT below follow the same rule.
    campo(tcTexto, "J07", v200 ? "cilin" : "CM3", 4, 4, 1, v.Cilin, "Cilindradas");
    campo(tcTexto, "J08", "pesoL", 0, 9, 1, v.pesoL, "Peso Líquido (em kg)");
    campo(tcTexto, "J09", "pesoB", 0, 9, 1, v.pesoB, "Peso Bruto (em kg)");
    campo(tcTexto, "J10", "nSerie", 0, 9, 1, v.nSerie, "Número de série");
    campo(tcTexto, "J11", "tpComb", 2, 2, 1, v.tpComb, "Tipo de combustível");
    campo(tcTexto, "J12", "nMotor", 0, 21, 1, v.nMotor, "Número de Motor");
    campo(tcTexto, "J13", v200 ? "CMT" : "CMKG", 9, 9, 1, v.CMT, "Capacidade Máxima de Tração");
    campo(tcTexto, "J14", "dist", 0, 4, 1, v.dist, "Distância entre os eixos");
    campo(tcInteiro, "J16", "anoMod", 0, 4, 1, v.anoMod, "Ano do Modelo de Fabricação");
    campo(tcInteiro, "J17", "anoFab", 0, 4, 1, v.anoFab, "Ano de Fabricação");
    campo(tcTexto, "J18", "tpPint", 0, 1, 1, v.tpPint, "Tipo de Pintura");
    campo(tcInteiro, "J19", "tpVeic", 0, 2, 1, v.tpVeic, "Tipo de Veículo");
    campo(tcInteiro, "J20", "espVeic", 0, 1, 1, v.espVeic, "Espécie de veículo");
    campo(tcTexto, "J21", "VIN", 0, 1, 1, v.VIN, "Condição do VIN");
    campo(tcTexto, "J22", "condVeic", 0, 1, 1, CondicaoVeiculoToStr(v.condVeic), "Condições do Veículo");
    campo(tcTexto, "J23", "cMod", 0, 6, 1, v.cMod, "Modelo do Veículo");
    // These three tags close the group from version 200 on and are absent from older layouts.
    if (v200) {
        campo(tcTexto, "J24", "cCorDENATRAN", 0, 2, 1, v.cCorDENATRAN, "Código da Cor DENATRAN");
        campo(tcInteiro, "J25", "lota", 1, 3, 1, v.lota, "Indicador de lotação");
        campo(tcInteiro, "J26", "tpRest", 1, 1, 1, v.tpRest, "Restrição");
    }
    fecha("veicProd");
}

// Writes one med group per medicine lot, so an item drawn from three lots gives three groups in a
// row. Every field except the zero-length minimums of qLote and vPMC has a minimum length of at
// least 1, and all have occurrence 1.
void TNFeW::GerarDetProdMed(int i) {
    const auto& lista = NFe.Det.Items(i).Prod.med;
    for (int j = 0; j < lista.Count(); ++j) {
        const auto& m = lista.Items(j);
        grupo("med", "K01");
        campo(tcTexto, "K02", "nLote", 1, 20, 1, m.nLote, "Número do Lote do medicamento");
        campo(tcDecimal3, "K03", "qLote", 0, 11, 1, m.qLote, "Quantidade de produto no Lote do medicamento");
        campo(tcData, "K04", "dFab", 10, 10, 1, m.dFab, "Data de fabricação");
        campo(tcData, "K05", "dVal", 10, 10, 1, m.dVal, "Data de validade");
        campo(tcDecimal2, "K06", "vPMC", 0, 15, 1, m.vPMC, "Preço Máximo ao Consumidor");
        fecha("med");
    }
    // The limit is per item, not for the whole invoice; lot 501 is still written before the alert.
    if (lista.Count() > 500) alertaLimite("K01", "med", dItem, 500);
}

// Writes one arma group per firearm of item i, each with its own serial and barrel numbers. An
// empty list writes nothing, and more than 500 entries raise an alert after all have been written.
void TNFeW::GerarDetProdArma(int i) {
    const auto& lista = NFe.Det.Items(i).Prod.arma;
    for (int j = 0; j < lista.Count(); ++j) {
        const auto& a = lista.Items(j);
        grupo("arma", "L01");
        campo(tcTexto, "L02", "tpArma", 1, 1, 1, TipoArmaToStr(a.tpArma), "Indicador do tipo de arma de fogo");
        campo(tcTexto, "L03", "nSerie", 1, 15, 1, a.nSerie, "Número de série");
        campo(tcTexto, "L04", "nCano", 1, 15, 1, a.nCano, "Numero de série do cano");
        campo(tcTexto, "L05", "descr", 1, 256, 1, a.descr, "Descrição completa");
        fecha("arma");
    }
    if (lista.Count() > 500) alertaLimite("L01", "arma", dItem, 500);
}

// Writes the fuel details of item i, and exists only for a positive ANP product code. The layout
// then splits in two: the old one carries ICMS groups inside comb, the other carries UFCons and
// the pump readings.
void TNFeW::GerarDetProdComb(int i) {
    const auto& c = NFe.Det.Items(i).Prod.comb;
    if (c.cProdANP <= 0) return;
    // A default-constructed Currency serves as zero in the comparisons below.
    const platform::Currency zero;
    grupo("comb", "L01");
    campo(tcInteiro, "L102", "cProdANP", 9, 9, 1, c.cProdANP, "Código do produto ANP");
    campo(tcDecimal4, "L102a", "pMixGN", 0, 6, 0, c.pMixGN, "Percentual de Gás Natural");
    if (!Aparar(c.CODIF).empty())
        campo(tcNumerico, "L103", "CODIF", 0, 21, 1, c.CODIF, "Código de autorização / registro do CODIF");
    // The test is for a difference from zero, so a negative quantity is written too, unlike the
    // amounts below, which must be above zero.
    if (c.qTemp != zero)
        campo(tcDecimal4, "L104", "qTemp", 1, 16, 1, c.qTemp,
              "Quantidade de combustível faturada à temperatura ambiente.");
    // True when at least one of the eight ICMS amounts is above zero. A state code filled in
    // ICMSCons does not count here, although it counts later inside GerarDetProdCombICMSCons.
    const bool icmsAntigo = c.ICMS.vBCICMS > zero || c.ICMS.vICMS > zero || c.ICMS.vBCICMSST > zero ||
                            c.ICMS.vICMSST > zero || c.ICMSInter.vBCICMSSTDest > zero ||
                            c.ICMSInter.vICMSSTDest > zero || c.ICMSCons.vBCICMSSTCons > zero ||
                            c.ICMSCons.vICMSSTCons > zero;
    // The old groups need both a version below 200 and an ICMS amount. At version 110 with vICMS
    // 5.00 the first branch runs; at 110 with all eight amounts zero, or at 200 with any amounts,
    // the second one does.
    if (ver_ < 200 && icmsAntigo) {
        GerarDetProdCombCIDE(i);
        GerarDetProdCombICMS(i);
        GerarDetProdCombICMSInter(i);
        GerarDetProdCombICMSCons(i);
    } else {
        // This UFCons comes from comb itself, whereas the old layout takes its own from
        // comb.ICMSCons. They are separate fields, so filling one does not supply the other.
        campo(tcTexto, "L120", "UFCons", 2, 2, 1, c.UFcons, "Sigla da UF de consumo");
        if (!ValidarUF(c.UFcons)) alerta("L120", "UFcons", "Sigla da UF de consumo", "Conteúdo inválido");
        GerarDetProdCombCIDE(i);
        GerarDetProdCombEncerrante(i);
    }
    fecha("comb");
}

// Called by both branches of GerarDetProdComb. One amount above zero is enough to open the group,
// and then all three fields are written with occurrence 1, including those that are zero.
void TNFeW::GerarDetProdCombCIDE(int i) {
    const auto& c = NFe.Det.Items(i).Prod.comb.CIDE;
    const platform::Currency zero;
    if (!(c.qBCProd > zero || c.vAliqProd > zero || c.vCIDE > zero)) return;
    grupo("CIDE", "L105");
    campo(tcDecimal4, "L106", "qBCProd", 1, 16, 1, c.qBCProd, "BC da CIDE");
    campo(tcDecimal4, "L107", "vAliqProd", 1, 15, 1, c.vAliqProd, "Valor da alíquota (em reais)");
    campo(tcDecimal2, "L108", "vCIDE", 1, 15, 1, c.vCIDE, "Valor da CIDE");
    fecha("CIDE");
}

// Writes the pump meter readings, only for a positive nozzle number. The pump number is the one
// field here with occurrence 0; the tank and both readings have occurrence 1.
void TNFeW::GerarDetProdCombEncerrante(int i) {
    const auto& e = NFe.Det.Items(i).Prod.comb.encerrante;
    if (e.nBico <= 0) return;
    grupo("encerrante", "LA11");
    campo(tcInteiro, "LA12", "nBico", 1, 3, 1, e.nBico, "Número de identificação do bico");
    campo(tcInteiro, "LA13", "nBomba", 1, 3, 0, e.nBomba, "Número de identificação da bomba");
    campo(tcInteiro, "LA14", "nTanque", 1, 3, 1, e.nTanque, "Número de identificação do tanque");
    campo(tcDecimal3, "LA15", "vEncIni", 1, 15, 1, e.vEncIni, "Valor do Encerrante no início do abastecimento");
    campo(tcDecimal3, "LA16", "vEncFin", 1, 15, 1, e.vEncFin, "Valor do Encerrante no final do abastecimento");
    fecha("encerrante");
}

// Has no test of its own: the caller enters the old branch when any ICMS amount is set. If only
// the ICMSInter amounts are filled, this group is still written, with four zero amounts.
void TNFeW::GerarDetProdCombICMS(int i) {
    const auto& c = NFe.Det.Items(i).Prod.comb.ICMS;
    grupo("ICMSComb", "L109");
    campo(tcDecimal2, "L110", "vBCICMS", 1, 15, 1, c.vBCICMS, "BC do ICMS");
    campo(tcDecimal2, "L111", "vICMS", 1, 15, 1, c.vICMS, "Valor do ICMS");
    campo(tcDecimal2, "L112", "vBCICMSST", 1, 15, 1, c.vBCICMSST, "BC do ICMS ST retido");
    campo(tcDecimal2, "L113", "vICMSST", 1, 15, 1, c.vICMSST, "Valor do ICMS Substituição Tributaria");
    fecha("ICMSComb");
}

// Skips the group unless one of the two destination amounts is above zero, so a sale without them
// leaves no ICMSInter tag.
void TNFeW::GerarDetProdCombICMSInter(int i) {
    const auto& c = NFe.Det.Items(i).Prod.comb.ICMSInter;
    const platform::Currency zero;
    if (!(c.vBCICMSSTDest > zero || c.vICMSSTDest > zero)) return;
    grupo("ICMSInter", "L114");
    campo(tcDecimal2, "L115", "vBCICMSSTDest", 1, 15, 1, c.vBCICMSSTDest, "BC do ICMS ST da UF de destino");
    campo(tcDecimal2, "L116", "vICMSSTDest", 1, 15, 1, c.vICMSSTDest,
          "Valor do ICMS Substituição Tributaria da UF de Destino");
    fecha("ICMSInter");
}

void TNFeW::GerarDetProdCombICMSCons(int i) {
    const auto& c = NFe.Det.Items(i).Prod.comb.ICMSCons;
    const platform::Currency zero;
    // A filled state code alone is enough to open this group, in which case both amounts go out as
    // zero.
    if (!(c.vBCICMSSTCons > zero || c.vICMSSTCons > zero || !Aparar(c.UFcons).empty())) return;
    grupo("ICMSCons", "L117");
    campo(tcDecimal2, "L118", "vBCICMSSTCons", 1, 15, 1, c.vBCICMSSTCons, "Valor do ICMS ST da UF de consumo");
    campo(tcDecimal2, "L119", "vICMSSTCons", 1, 15, 1, c.vICMSSTCons,
          "Valor do ICMS Substituição Tributaria da UF de Consumo");
    campo(tcTexto, "L120", "UFCons", 2, 2, 1, c.UFcons, "Sigla da UF de consumo");
    if (!ValidarUF(c.UFcons)) alerta("L120", "UFcons", "Sigla da UF de consumo", "Conteúdo inválido");
    fecha("ICMSCons");
}

// Writes the imposto frame of item i and picks the tax groups. Goods get ICMS, IPI and II;
// services get ISSQN, with IPI before it from version 300 on. PIS, COFINS and their ST forms
// follow in both cases.
void TNFeW::GerarDetImposto(int i) {
    const auto& imp = NFe.Det.Items(i).Imposto;
    grupo("imposto", "M01");
    campo(tcDecimal2, "M02", "vTotTrib", 1, 15, 0, imp.vTotTrib, "Valor Aproximado Total de Tributos");
    // An item is a service when its ISSQN situation is set. Above version 300 a filled
    // service-list code is also enough: with only cListServ filled, version 310 takes the ISSQN
    // path and version 300 takes the ICMS path.
    const bool servico = imp.ISSQN.cSitTrib != ISSQNcSitTribVazio || (ver_ > 300 && !imp.ISSQN.cListServ.empty());
    if (!servico) {
        GerarDetImpostoICMS(i);
        GerarDetImpostoIPI(i);
        GerarDetImpostoII(i);
    } else {
        if (ver_ >= 300) GerarDetImpostoIPI(i);
        GerarDetImpostoISSQN(i);
    }
    GerarDetImpostoPIS(i);
    GerarDetImpostoPISST(i);
    GerarDetImpostoCOFINS(i);
    GerarDetImpostoCOFINSST(i);
    // The destination-state ICMS split depends on the interstate sharing percentage alone; with
    // zero there, its other values are not written.
    if (imp.ICMSUFDest.pICMSInterPart > platform::Currency()) GerarDetImpostoICMSUFDest(i);
    fecha("imposto");
}

}  // namespace zorv::fiscal

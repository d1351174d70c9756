// Item taxes other than ICMS: IPI, II, PIS, COFINS (and their ST), ISSQN and the returned tax.
#include "fiscal/model/codigos/auxiliar.h"
#include "fiscal/model/codigos/enumeracoes_todas.h"
#include "fiscal/model/documento/nfe.h"
#include "fiscal/model/util/zorvutil_texto.h"
#include "fiscal/model/xml/nfew.h"

namespace zorv::fiscal {

// PIS and COFINS share their rules; this holds what differs: tags, IDs, values and texts.
struct TNFeW::Contribuicao {
    // Also the stem of the subgroup names, as in PISAliq or COFINSOutr. The builders fill this
    // struct by position, and many neighbouring fields have the same type, so a field moved or
    // inserted here can shift values without a compile error.
    std::string tag;    // "PIS" or "COFINS"
    std::string letra;  // group IDs: "Q" or "S" (ST: "R" or "T")
    // Literals, made into strings only where written.
    const char *idCST, *idBC, *idAliq, *idQBC, *idVAliq, *idValor;
    const char *tagAliq, *tagValor;
    const char *dCST, *dBC, *dAliq, *dValor;
    const char *dAlertaOutr, *textoAlerta;
    int cst = 0;  // ordinal: 0-1 rate, 2 quantity, 3-8 not taxed, 9 and above other
    // The text written in the CST element; the ordinal above just selects the subgroup and is not
    // the code itself.
    std::string codigoCST;
    // Rates and quantities use the money type too, which lets each pair be summed and compared
    // with zero in one step.
    platform::Currency vBC, pAliq, vValor, qBCProd, vAliqProd;
};

namespace {
const char* const dQBC = "BC da CIDE";
const char* const dVAliq = "Valor da alíquota (em reais)";
// First ordinals of the not-taxed and the "other" ranges. They depend on the declaration order of
// the PIS and COFINS CST enums, so reordering either enum would send codes to the wrong subgroup.
constexpr int cstNT = 3, cstOutr = 9;

// True when at least one value counts as filled, false for an empty list. The flag decides about
// negatives: -5 counts when it is true, but not when it is false, where a value must be above
// zero.
bool preenchido(std::initializer_list<platform::Currency> valores, bool diferente) {
    for (platform::Currency v : valores)
        if (diferente ? v != platform::Currency() : v > platform::Currency()) return true;
    return false;
}
}  // namespace

// Model 55 is the NF-e, so items of an NFC-e get no IPI group. After the early exits exactly one
// subgroup is written, IPITrib for the four taxed codes or IPINT for the rest.
void TNFeW::GerarDetImpostoIPI(int i) {
    if (NFe.Ide.modelo != 55) return;
    auto& ipi = NFe.Det.Items(i).Imposto.IPI;
    const bool tributado = ipi.CST == ipi00 || ipi.CST == ipi49 || ipi.CST == ipi50 || ipi.CST == ipi99;
    if (!tributado && !Opcoes.GerarTagIPIparaNaoTributado) return;
    // ipi00 without a cEnq and with all values at zero is read as IPI not filled in, rather than
    // as taxed at zero. With ipi50 the same zeros still produce the group.
    if (ipi.cEnq.empty() && ipi.CST == ipi00 && !preenchido({ipi.vBC, ipi.qUnid, ipi.vUnid, ipi.pIPI, ipi.vIPI}, true))
        return;
    grupo("IPI", "O01");
    campo(tcTexto, "O02", "clEnq", 1, 5, 0, ipi.clEnq, "Classe de enquadramento do IPI para Cigarros e Bebidas");
    campo(tcTexto, "O03", "CNPJProd", 14, 14, 0, ipi.CNPJProd,
          "CNPJ do produtor da mercadoria, quando diferente do emitente");
    campo(tcTexto, "O04", "cSelo", 1, 60, 0, ipi.cSelo, "Código do selo");
    campo(tcInteiro, "O05", "qSelo", 1, 12, 0, ipi.qSelo, "Quantidade de selo de controle");
    // The fallback is stored in the model, not just in the XML, so the test for an empty cEnq
    // above has to come first.
    if (ipi.cEnq.empty()) ipi.cEnq = "999";
    campo(tcTexto, "O06", "cEnq", 3, 3, 1, ipi.cEnq, "Código de Enquadramento Legal do IPI");
    const std::string dCST = "Código da situação tributária";
    if (tributado) {
        // A form counts as used when the sum of its pair is above zero, so a pIPI of 5 with vBC 0
        // is already by rate. If both are used, an alert is raised and the XML keeps the unit
        // pair; if neither is, the rate pair goes out with its zeros.
        const bool porAliquota = ipi.vBC + ipi.pIPI > platform::Currency();
        const bool porUnidade = ipi.qUnid + ipi.vUnid > platform::Currency();
        if (porAliquota && porUnidade)
            alerta("O07", "IPITrib", "IPI Tributável",
                   "As TAG <vBC> e <pIPI> não podem ser informadas em conjunto com as TAG <qUnid> e <vUnid>");
        grupo("IPITrib", "O07");
        campo(tcTexto, "O09", "CST", 2, 2, 1, CstIpiToStr(ipi.CST), dCST);
        if (porUnidade) {
            campo(
                tcDecimal4, "O11", "qUnid", 1, 16, 1, ipi.qUnid,
                "Quantidade total na unidade padrão para tributação (somente para os produtos tributados por unidade)");
            campo(tcDecimal4, "O12", "vUnid", 1, 15, 1, ipi.vUnid, "Valor por Unidade Tributável");
        } else {
            campo(tcDecimal2, "O10", "vBC", 1, 15, 1, ipi.vBC, "Valor da BC do ICMS");
            taxa("O13", "pIPI", 1, ipi.pIPI, "Alíquota do IPI");
        }
        // Common to both forms and taken from the model as given; it is not computed from the base
        // and the rate.
        campo(tcDecimal2, "O14", "vIPI", 1, 15, 1, ipi.vIPI, "Valor do Imposto sobre Produtos Industrializados");
        fecha("IPITrib");
    } else {
        grupo("IPINT", "O08");
        campo(tcTexto, "O09", "CST", 2, 2, 1, CstIpiToStr(ipi.CST), dCST);
        fecha("IPINT");
    }
    fecha("IPI");
}

void TNFeW::GerarDetImpostoII(int i) {
    const auto& det = NFe.Det.Items(i);
    const auto& ii = det.Imposto.II;
    // A CFOP that starts with 3 is an entry from abroad, so such an item gets the group even with
    // all values at zero; other items need one value above zero. rfind with position 0 looks at
    // the first character alone: "3102" matches, "5102", "1303" and an empty CFOP do not.
    if (!preenchido({ii.vBc, ii.vDespAdu, ii.vII, ii.vIOF}, false) && det.Prod.CFOP.rfind('3', 0) != 0) return;
    grupo("II", "P01");
    campo(tcDecimal2, "P02", "vBC", 1, 15, 1, ii.vBc, "Valor da BC do ICMS");
    campo(tcDecimal2, "P03", "vDespAdu", 1, 15, 1, ii.vDespAdu, "Valor das despesas aduaneiras");
    campo(tcDecimal2, "P04", "vII", 1, 15, 1, ii.vII, "Valor do Imposto de Importação");
    campo(tcDecimal2, "P04", "vIOF", 1, 15, 1, ii.vIOF, "Valor do Imposto sobre operações Financeiras");
    fecha("II");
}

void TNFeW::contribuicao(const Contribuicao& c) {
    // An NF-e always gets the group. Other models skip it when all values are zero, unless the
    // ordinal is 3 to 9: in an NFC-e, ordinal 0 with zeros writes nothing, while ordinal 4 still
    // writes its NT subgroup.
    if (NFe.Ide.modelo != 55 && !preenchido({c.vBC, c.pAliq, c.vValor, c.qBCProd, c.vAliqProd}, true) &&
        !(c.cst >= cstNT && c.cst <= cstOutr))
        return;
    grupo(c.tag, c.letra + "01");
    // These lambdas write when called, so the order of the calls in each branch below sets the
    // order of the elements.
    const auto cst = [&] { campo(tcTexto, c.idCST, "CST", 2, 2, 1, c.codigoCST, c.dCST); };
    const auto aliquota = [&] {
        campo(tcDecimal2, c.idBC, "vBC", 1, 15, 1, c.vBC, c.dBC);
        taxa(c.idAliq, c.tagAliq, 1, c.pAliq, c.dAliq);
    };
    const auto quantidade = [&] {
        campo(tcDecimal4, c.idQBC, "qBCProd", 1, 16, 1, c.qBCProd, dQBC);
        campo(tcDecimal4, c.idVAliq, "vAliqProd", 1, 15, 1, c.vAliqProd, dVAliq);
    };
    const auto valor = [&] { campo(tcDecimal2, c.idValor, c.tagValor, 1, 15, 1, c.vValor, c.dValor); };
    // Declared outside the branches because the closing call at the end needs the name chosen
    // there. For PIS, ordinal 1 gives PISAliq with ID Q02 and ordinal 2 gives PISQtde with Q03.
    std::string sub;
    if (c.cst <= 1) {
        sub = c.tag + "Aliq";
        grupo(sub, c.letra + "02");
        cst();
        aliquota();
        valor();
    } else if (c.cst == 2) {
        sub = c.tag + "Qtde";
        grupo(sub, c.letra + "03");
        cst();
        quantidade();
        valor();
    } else if (c.cst < cstOutr) {
        // A not-taxed code writes its CST alone; base, rate and value are left out even if the
        // model has them.
        sub = c.tag + "NT";
        grupo(sub, c.letra + "04");
        cst();
    } else {
        sub = c.tag + "Outr";
        // Quantity wins here: with both pairs filled an alert is raised and the XML keeps qBCProd
        // and vAliqProd. With neither filled, the rate pair is written with its zeros.
        const bool porQuantidade = c.qBCProd + c.vAliqProd > platform::Currency();
        if (c.vBC + c.pAliq > platform::Currency() && porQuantidade)
            alerta(c.letra + "05", sub, c.dAlertaOutr, c.textoAlerta);
        grupo(sub, c.letra + "05");
        cst();
        if (porQuantidade)
            quantidade();
        else
            aliquota();
        valor();
    }
    fecha(sub);
    fecha(c.tag);
}

// The ST form has no subgroup and no CST. Its element IDs are the group letter plus a fixed
// number, so "R" gives R02 to R06.
void TNFeW::contribuicaoST(const Contribuicao& c) {
    // One value above zero is required whatever the model of the document, unlike in contribuicao.
    if (!preenchido({c.vBC, c.pAliq, c.qBCProd, c.vAliqProd, c.vValor}, false)) return;
    // Here the rate wins when both pairs are filled, the reverse of contribuicao. If vValor alone
    // is filled, the quantity pair goes out with zeros before it.
    const bool porAliquota = c.vBC + c.pAliq > platform::Currency();
    if (porAliquota && c.qBCProd + c.vAliqProd > platform::Currency())
        alerta(c.letra + "01", c.tag, c.dAlertaOutr, c.textoAlerta);
    grupo(c.tag, c.letra + "01");
    if (porAliquota) {
        campo(tcDecimal2, c.letra + "02", "vBC", 1, 15, 1, c.vBC, c.dBC);
        taxa(c.letra + "03", c.tagAliq, 1, c.pAliq, c.dAliq);
    } else {
        campo(tcDecimal4, c.letra + "04", "qBCProd", 1, 16, 1, c.qBCProd, dQBC);
        campo(tcDecimal4, c.letra + "05", "vAliqProd", 1, 15, 1, c.vAliqProd, dVAliq);
    }
    campo(tcDecimal2, c.letra + "06", c.tagValor, 1, 15, 1, c.vValor, c.dValor);
    fecha(c.tag);
}

// Maps the PIS fields onto the shared rules. The IDs are listed one by one because the two taxes
// number them differently: the tax value is Q09 here but S11 in COFINS, after the quantity fields.
void TNFeW::GerarDetImpostoPIS(int i) {
    const auto& p = NFe.Det.Items(i).Imposto.PIS;
    Contribuicao c{"PIS",
                   "Q",
                   "Q06",
                   "Q07",
                   "Q08",
                   "Q10",
                   "Q11",
                   "Q09",
                   "pPIS",
                   "vPIS",
                   "Código da situação tributária",
                   "Valor da BC do ICMS",
                   "Alíquota do PIS (em percentual)",
                   "Valor do PIS",
                   "Grupo PIS outras operações",
                   "As TAG <vBC> e <pPIS> não podem ser informadas em conjunto com as TAG <qBCProd> e <vAliqProd>",
                   static_cast<int>(p.CST),
                   CstPisToStr(p.CST),
                   p.vBC,
                   p.pPIS,
                   p.vPIS,
                   p.qBCProd,
                   p.vAliqProd};
    contribuicao(c);
}

void TNFeW::GerarDetImpostoPISST(int i) {
    const auto& p = NFe.Det.Items(i).Imposto.PISST;
    // The six empty IDs, the empty CST texts and the ordinal 0 only fill positions: contribuicaoST
    // reads none of them.
    Contribuicao c{"PISST",
                   "R",
                   "",
                   "",
                   "",
                   "",
                   "",
                   "",
                   "pPIS",
                   "vPIS",
                   "",
                   "Valor da BC do ICMS",
                   "Alíquota do PIS (em percentual)",
                   "Valor do PIS",
                   "",
                   "As TAG <vBC> e <pPIS> não podem ser informadas em conjunto com as TAG <qBCProd> e <vAliqProd>",
                   0,
                   "",
                   p.vBc,
                   p.pPis,
                   p.vPIS,
                   p.qBCProd,
                   p.vAliqProd};
    contribuicaoST(c);
}

// Takes the same path as PIS, with the letter "S" and its own IDs; a change in contribuicao
// therefore affects both taxes.
void TNFeW::GerarDetImpostoCOFINS(int i) {
    const auto& p = NFe.Det.Items(i).Imposto.COFINS;
    Contribuicao c{"COFINS",
                   "S",
                   "S06",
                   "S07",
                   "S08",
                   "S09",
                   "S10",
                   "S11",
                   "pCOFINS",
                   "vCOFINS",
                   "Código da situação tributária",
                   "Valor da BC do ICMS",
                   "Alíquota da COFINS (em percentual)",
                   "Valor do COFINS",
                   "",
                   "As TAG <vBC> e <pCOFINS> não podem ser informadas em conjunto com as TAG <qBCProd> e <vAliqProd>",
                   static_cast<int>(p.CST),
                   CstCofinsToStr(p.CST),
                   p.vBC,
                   p.pCOFINS,
                   p.vCOFINS,
                   p.qBCProd,
                   p.vAliqProd};
    contribuicao(c);
}

// Same arrangement as PISST, with the letter "T" giving the IDs T01 to T06.
void TNFeW::GerarDetImpostoCOFINSST(int i) {
    const auto& p = NFe.Det.Items(i).Imposto.COFINSST;
    Contribuicao c{"COFINSST",
                   "T",
                   "",
                   "",
                   "",
                   "",
                   "",
                   "",
                   "pCOFINS",
                   "vCOFINS",
                   "",
                   "Valor da BC do ICMS",
                   "Alíquota da COFINS (em percentual)",
                   "Valor do COFINS",
                   "Grupo de COFINS Substituição Tributária",
                   "As TAG <vBC> e <pCOFINS> não podem ser informadas em conjunto com as TAG <qBCProd> e <vAliqProd>",
                   0,
                   "",
                   p.vBC,
                   p.pCOFINS,
                   p.vCOFINS,
                   p.qBCProd,
                   p.vAliqProd};
    contribuicaoST(c);
}

void TNFeW::GerarDetImpostoISSQN(int i) {
    const auto& s = NFe.Det.Items(i).Imposto.ISSQN;
    // A value above zero, a municipality code or a service code is enough to mark the item as a
    // service. One with no tax due but with a cListServ still gets the group.
    if (!preenchido({s.vBC, s.vAliq, s.vISSQN}, false) && s.cMunFG <= 0 && s.cListServ.empty()) return;
    grupo("ISSQN", "U01");
    campo(tcDecimal2, "U02", "vBC", 1, 15, 1, s.vBC, "Valor da Base de Cálculo do ISSQN");
    taxa("U03", "vAliq", 1, s.vAliq, "Alíquota");
    campo(tcDecimal2, "U04", "vISSQN", 1, 15, 1, s.vISSQN, "Valor do Imposto sobre Serviço de Qualquer Natureza");
    campo(tcInteiro, "U05", "cMunFG", 7, 7, 1, s.cMunFG, "Código do Município FG");
    // This check does not depend on an option, unlike the one on the service list. The element is
    // already written by then, so a rejected code appears in the XML as well as in the alerts.
    if (!ValidarMunicipio(s.cMunFG)) alerta("U05", "cMunFG", "Código do Município FG", "Conteúdo inválido");
    const std::string dLista = "Lista Prestação de Serviços";
    // Layout 3.10 takes five characters with a separator, such as "07.02"; the others take three
    // or four without one, such as "702".
    if (v310_)
        campo(tcTexto, "U06", "cListServ", 5, 5, 1, s.cListServ, dLista);
    else
        campo(tcTexto, "U06", "cListServ", 3, 4, 1, s.cListServ, dLista);
    if (Opcoes.ValidarListaServicos && !s.cListServ.empty()) {
        // For 3.10 the third character is dropped: "07.02" becomes "07" plus "02", read as 702,
        // the same number that "702" gives in the older form. The size test matters because substr
        // throws when it starts past the end, as it would for a text of two characters.
        const std::string codigo =
            v310_ ? s.cListServ.substr(0, 2) + (s.cListServ.size() > 3 ? s.cListServ.substr(3, 2) : "") : s.cListServ;
        // Text that does not convert to an integer is looked up as 0.
        if (!ItemListaServicoValido(static_cast<int>(Variant(codigo).TryInteger().value_or(0))))
            alerta("U06", "cListServ", dLista, "Conteúdo inválido");
    }
    // cSitTrib belongs to the layouts from 2.00 up to, but not including, 3.00. The 3.10 block
    // uses its ID, U07, for vDeducao.
    if (ver_ >= 200 && ver_ < 300)
        campo(tcTexto, "U07", "cSitTrib", 1, 1, 1, ISSQNcSitTribToStr(s.cSitTrib), "Código de Tributação do ISSQN");
    // Of the fields added by 3.10, indISS and indIncentivo are required; the others are optional.
    if (v310_) {
        campo(tcDecimal2, "U07", "vDeducao", 1, 15, 0, s.vDeducao, "Valor da Dedução");
        campo(tcDecimal2, "U08", "vOutro", 1, 15, 0, s.vOutro, "Valor Outras Deduções");
        campo(tcDecimal2, "U09", "vDescIncond", 1, 15, 0, s.vDescIncond, "Valor Desconto Incondicionado");
        campo(tcDecimal2, "U10", "vDescCond", 1, 15, 0, s.vDescCond, "Valor Desconto Condicionado");
        campo(tcDecimal2, "U12", "vISSRet", 1, 15, 0, s.vISSRet, "Valor Retenção ISS");
        campo(tcTexto, "U13", "indISS", 1, 1, 1, indISSToStr(s.indISS), "Indicador da Exigibilidade do ISS");
        campo(tcTexto, "U14", "cServico", 1, 20, 0, s.cServico, "Código do Serviço");
        campo(tcInteiro, "U15", "cMun", 1, 7, 0, s.cMun, "Código do Município");
        campo(tcInteiro, "U16", "cPais", 1, 4, 0, s.cPais, "Código do País");
        campo(tcTexto, "U17", "nProcesso", 1, 30, 0, s.nProcesso, "Número do Processo");
        campo(tcTexto, "U18", "indIncentivo", 1, 1, 1, indIncentivoToStr(s.indIncentivo),
              "Indicador de Incentivo Fiscal");
    }
    fecha("ISSQN");
}

// Writes the group without a test, so the caller decides whether the item is a return. Both values
// come from the item itself, not from its Imposto part, and the inner IPI group, with ID U60,
// holds the returned amount alone, apart from the group that GerarDetImpostoIPI writes.
void TNFeW::GerarDetImpostoDevol(int i) {
    const auto& det = NFe.Det.Items(i);
    grupo("impostoDevol", "U50");
    campo(tcDecimal2, "U51", "pDevol", 1, 5, 1, det.pDevol, "Percentual da Mercadoria Devolvida");
    grupo("IPI", "U60");
    campo(tcDecimal2, "U61", "vIPIDevol", 1, 15, 1, det.vIPIDevol, "Valor do IPI Devolvido");
    fecha("IPI");
    fecha("impostoDevol");
}

}  // namespace zorv::fiscal

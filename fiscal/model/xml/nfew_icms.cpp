// ICMS groups of the invoice writer (CST and Simples Nacional CSOSN) and the interstate sharing.
#include "fiscal/model/codigos/enumeracoes_todas.h"
#include "fiscal/model/documento/nfe.h"
#include "fiscal/model/xml/nfew.h"

namespace zorv::fiscal {

namespace {
// Description texts shared by several elements: vICMSOp, vICMSDif and vICMS carry the first, pICMS
// and pDif the second, so only the ID and the tag tell them apart.
const char* const dValorICMS = "Valor do ICMS";
const char* const dAliquota = "Alíquota do imposto";
}  // namespace

// One ICMS element by its tag, with the ID, type, size and description of the layout.
void TNFeW::icmsCampo(const TICMS& c, const std::string& tag, int ocorrencia) {
    // The tag is matched by exact text. One that no branch knows writes nothing and raises no
    // alert, so a new tag in the lists of icmsCST needs a branch here first. pMVAST, vBCSTRet,
    // vICMSDeson and motDesICMS have none: their callers write them with an ID, type, size or
    // description that depends on the group.
    if (tag == "modBC")
        campo(tcTexto, "N13", tag, 1, 1, ocorrencia, DeterminacaoBaseIcmsToStr(c.modBC),
              "Modalidade de determinação da BC do ICMS");
    else if (tag == "pRedBC")
        taxa("N14", tag, ocorrencia, c.pRedBC, "Percentual da Redução de BC");
    else if (tag == "vBC")
        campo(tcDecimal2, "N15", tag, 1, 15, ocorrencia, c.vBC, "Valor da BC do ICMS");
    else if (tag == "pICMS")
        taxa("N16", tag, ocorrencia, c.pICMS, dAliquota);
    else if (tag == "vICMSOp")
        campo(tcDecimal2, "N16a", tag, 1, 15, ocorrencia, c.vICMSOp, dValorICMS);
    else if (tag == "pDif")
        taxa("N16b", tag, ocorrencia, c.pDif, dAliquota);
    else if (tag == "vICMSDif")
        campo(tcDecimal2, "N16c", tag, 1, 15, ocorrencia, c.vICMSDif, dValorICMS);
    else if (tag == "vICMS")
        campo(tcDecimal2, "N17", tag, 1, 15, ocorrencia, c.vICMS, dValorICMS);
    else if (tag == "modBCST")
        campo(tcTexto, "N18", tag, 1, 1, ocorrencia, DeterminacaoBaseIcmsSTToStr(c.modBCST),
              "Modalidade de determinação da BC do ICMS ST");
    else if (tag == "pRedBCST")
        taxa("N20", tag, ocorrencia, c.pRedBCST, "Percentual da Redução de BC do ICMS ST");
    else if (tag == "vBCST")
        campo(tcDecimal2, "N21", tag, 1, 15, ocorrencia, c.vBCST, "Valor da BC do ICMS ST");
    else if (tag == "pICMSST")
        taxa("N22", tag, ocorrencia, c.pICMSST, "Alíquota do imposto do ICMS ST");
    else if (tag == "vICMSST")
        campo(tcDecimal2, "N23", tag, 1, 15, ocorrencia, c.vICMSST, "Valor do ICMS Substituição Tributaria");
    else if (tag == "pBCOp")
        taxa("N25", tag, ocorrencia, c.pBCOp, "Percentual da BC operação própria");
    else if (tag == "UFST")
        campo(tcTexto, "N24", tag, 2, 2, ocorrencia, c.UFST, "UF para qual é devido o ICMS ST");
    else if (tag == "vICMSSTRet")
        campo(tcDecimal2, "N27", tag, 1, 15, ocorrencia, c.vICMSSTRet, "Valor do ICMS Substituição Tributaria Retido");
    else if (tag == "vBCSTDest")
        campo(tcDecimal2, "N31", tag, 1, 15, ocorrencia, c.vBCSTDest, "BC do ICMS ST da UF de destino");
    else if (tag == "vICMSSTDest")
        campo(tcDecimal2, "N32", tag, 1, 15, ocorrencia, c.vICMSSTDest,
              "Valor do ICMS Substituição Tributaria da UF de Destino");
    else if (tag == "pCredSN")
        taxa("N29", tag, ocorrencia, c.pCredSN, "Alíquota aplicável de cálculo do crédito (Simples Nacional).");
    else if (tag == "vCredICMSSN")
        campo(tcDecimal2, "N30", tag, 1, 15, ocorrencia, c.vCredICMSSN,
              "Valor crédito do ICMS que pode ser aproveitado nos termos do art. 23 da LC 123 (Simples Nacional)");
}

// Suffix of the group element, which several codes can share: cst41 gives "40", so it is written
// inside ICMS40 and the CST element alone keeps the code apart. The internal variants cstPart10,
// cstPart90 and cstRep41 lead to the Part and ST groups.
std::string TNFeW::NomeGrupoICMS(TnfCSTIcms cst) {
    switch (cst) {
        case cst00:
            return "00";
        case cst10:
            return "10";
        case cst20:
            return "20";
        case cst30:
            return "30";
        case cst40:
        case cst41:
        case cst50:
            return "40";
        case cst51:
            return "51";
        case cst60:
            return "60";
        case cst70:
            return "70";
        case cst80:
            return "80";
        case cst81:
            return "81";
        case cst90:
            return "90";
        case cstPart10:
        case cstPart90:
            return "Part";
        case cstRep41:
            return "ST";
        default:
            return "";
    }
}

// The emitter's CRT alone picks the regime: Simples Nacional is written by CSOSN, any other value
// by CST. The reference is not const because the CST branch may replace icms.CST, and that change
// stays in the model after the run.
void TNFeW::GerarDetImpostoICMS(int i) {
    auto& icms = NFe.Det.Items(i).Imposto.ICMS;
    grupo("ICMS", "N01");
    if (NFe.Emit.CRT == crtSimplesNacional) {
        // Without a CSOSN the group has no name the schema knows: the cause goes to the alerts.
        if (icms.CSOSN == csosnVazio) {
            // Alert texts count items from 1, so index 0 is reported as item 1.
            const std::string item = std::to_string(i + 1);
            // cst00 is treated as unset, like the three values beside it: an item with cst20 gets
            // the text about the wrong regime, one with cst00 the text about the missing CSOSN.
            if (icms.CST != cst00 && icms.CST != cstVazio && icms.CST != cstICMSSN && icms.CST != cstICMSOutraUF)
                alerta("N12a", "CSOSN", "Código de Situação da Operação – Simples Nacional",
                       "Item " + item + ": grupo de ICMS do regime normal em emitente do Simples Nacional");
            else
                alerta("N12a", "CSOSN", "Código de Situação da Operação – Simples Nacional",
                       "CSOSN não informado para o item " + item);
        }
        const std::string tag = "ICMSSN" + CSOSNIcmsToGrupo(icms.CSOSN);
        grupo(tag, "N" + CSOSNIcmsToIDLayout(icms.CSOSN));
        campo(tcTexto, "N11", "orig", 1, 1, 1, OrigemMercadoriaToStr(icms.orig), "Origem da mercadoria");
        campo(tcTexto, "N12a", "CSOSN", 3, 3, 1, CSOSNIcmsToStr(icms.CSOSN),
              "Código de Situação da Operação – Simples Nacional");
        icmsCSOSN(icms);
        fecha(tag);
    } else {
        // A default-constructed Currency serves as zero in the comparisons.
        const platform::Currency zero;
        // The filled fields, not just the code, decide the variant: CST 41 with at least one
        // retained or destination ST value becomes cstRep41 and goes to ICMSST, while with all
        // four at zero it stays in ICMS40. This must run before the group name, the layout ID and
        // icmsCST, which all read icms.CST.
        if (icms.CST == cst41 &&
            (icms.vBCSTRet != zero || icms.vICMSSTRet != zero || icms.vBCSTDest != zero || icms.vICMSSTDest != zero))
            icms.CST = cstRep41;
        // A UFST or a nonzero pBCOp marks the shared form: cst10 with a pBCOp of 40 becomes
        // cstPart10 and is written as ICMSPart. Codes other than cst10 and cst90 keep their value
        // here.
        if (!icms.UFST.empty() || icms.pBCOp != zero) {
            if (icms.CST == cst10) icms.CST = cstPart10;
            if (icms.CST == cst90) icms.CST = cstPart90;
        }
        const std::string tag = "ICMS" + NomeGrupoICMS(icms.CST);
        grupo(tag, "N" + CSTIcmsToIDLayout(icms.CST));
        campo(tcTexto, "N11", "orig", 1, 1, 1, OrigemMercadoriaToStr(icms.orig), "Origem da mercadoria");
        campo(tcTexto, "N12", "CST", 2, 2, 1, CSTIcmsToStr(icms.CST), "Código da situação tributária");
        icmsCST(icms);
        fecha(tag);
    }
    fecha("ICMS");
}

// Own-operation block for the groups that may leave it out as a whole (csosn900, cst90 and
// cstPart90). vBC comes before pRedBC here, while cst20 and cst70 write pRedBC first; the schema
// fixes the order per group, so the lists cannot be merged.
void TNFeW::icmsProprio(const TICMS& c) {
    icmsCampo(c, "modBC");
    icmsCampo(c, "vBC");
    icmsCampo(c, "pRedBC", 0);
    icmsCampo(c, "pICMS");
    icmsCampo(c, "vICMS");
}

// The flag changes only pMVAST: true writes it with two decimals and at most 5 characters, false
// sends it through taxa like the other rates. The CST 90 forms pass true, the other callers false.
void TNFeW::icmsST(const TICMS& c, bool pMVASTDuasCasas) {
    const std::string dMVA = "Percentual da margem de valor Adicionado do ICMS ST";
    icmsCampo(c, "modBCST");
    if (pMVASTDuasCasas)
        campo(tcDecimal2, "N19", "pMVAST", 1, 5, 0, c.pMVAST, dMVA);
    else
        taxa("N19", "pMVAST", 0, c.pMVAST, dMVA);
    icmsCampo(c, "pRedBCST", 0);
    icmsCampo(c, "vBCST");
    icmsCampo(c, "pICMSST");
    icmsCampo(c, "vICMSST");
}

// Writes the exempted value and its reason together or not at all, so a reason never stands
// without a value above zero. The IDs are parameters because the pair sits at a different place in
// each layout group, such as N17a and N17b for cst20 but N23a and N23b for cst30.
void TNFeW::icmsDeson(const TICMS& c, const std::string& idValor, const std::string& idMotivo, int desdeVersao) {
    if (ver_ < desdeVersao || c.vICMSDeson <= platform::Currency()) return;
    campo(tcDecimal2, idValor, "vICMSDeson", 1, 15, 1, c.vICMSDeson, "Valor do ICMS Desoneração");
    campo(tcTexto, idMotivo, "motDesICMS", 1, 2, 1, MotivoDesoneracaoICMSToStr(c.motDesICMS),
          "Motivo da desoneração do ICMS");
}

// Writes what follows orig and CST, and the order of the calls is the order of the elements in the
// XML. It relies on GerarDetImpostoICMS having already settled the Part and ST variants.
void TNFeW::icmsCST(const TICMS& c) {
    const platform::Currency zero;
    // The description is a parameter because cst60 and cstRep41 word it differently. Both values
    // go out as required elements, even when one of them is zero.
    const auto retido = [&](const std::string& descricaoBC) {
        campo(tcDecimal2, "N26", "vBCSTRet", 1, 15, 1, c.vBCSTRet, descricaoBC);
        icmsCampo(c, "vICMSSTRet");
    };
    // Each block needs its own base or tax above zero: vBC 100.00 with no ST values writes the own
    // block alone, and all zeros write neither.
    const auto proprioSeHouver = [&] {
        if (c.vBC > zero || c.vICMS > zero) icmsProprio(c);
        if (c.vBCST > zero || c.vICMSST > zero) icmsST(c, true);
    };
    switch (c.CST) {
        case cst00:
            for (const char* t : {"modBC", "vBC", "pICMS", "vICMS"}) icmsCampo(c, t);
            break;
        case cst10:
            for (const char* t : {"modBC", "vBC", "pICMS", "vICMS"}) icmsCampo(c, t);
            icmsST(c, false);
            break;
        case cstPart10:
            icmsCampo(c, "modBC");
            icmsCampo(c, "vBC");
            // Written directly because icmsCampo would send pRedBC through taxa; this group takes
            // it as an optional two-decimal field.
            campo(tcDecimal2, "N14", "pRedBC", 1, 5, 0, c.pRedBC, "Percentual da Redução de BC");
            icmsCampo(c, "pICMS");
            icmsCampo(c, "vICMS");
            icmsST(c, false);
            icmsCampo(c, "pBCOp");
            icmsCampo(c, "UFST");
            break;
        case cst20:
            for (const char* t : {"modBC", "pRedBC", "vBC", "pICMS", "vICMS"}) icmsCampo(c, t);
            icmsDeson(c, "N17a", "N17b", 310);
            break;
        case cst30:
            icmsST(c, false);
            icmsDeson(c, "N23a", "N23b", 310);
            break;
        case cst40:
        case cst41:
        case cst50:
            // Layout 3.10 has separate elements for the exempted value. Without such a value, or
            // in another layout, the older form below applies, where vICMS itself carries the
            // amount; the two forms never meet in one group.
            if (v310_ && c.vICMSDeson > zero) {
                icmsDeson(c, "N13a", "N13b", 310);
            } else {
                icmsCampo(c, "vICMS", 0);
                // The reason depends on vICMS being above zero, and its size here is one
                // character, against up to two in icmsDeson.
                if (c.vICMS > zero)
                    campo(tcTexto, "N28", "motDesICMS", 1, 1, 0, MotivoDesoneracaoICMSToStr(c.motDesICMS),
                          "Motivo da desoneração do ICMS");
            }
            break;
        case cst51:
            for (const char* t : {"modBC", "pRedBC", "vBC", "pICMS", "vICMSOp", "pDif", "vICMSDif"}) icmsCampo(c, t, 0);
            // vICMS becomes required once a rate or a deferral percentage is given. With pICMS 18
            // and pDif 100 no tax may be left to pay, yet the element is still requested with
            // occurrence 1.
            icmsCampo(c, "vICMS", (c.pICMS != zero || c.pDif != zero) ? 1 : 0);
            break;
        case cst60:
            // From layout 2.00 on, the retained values have their own elements and are left out
            // when neither is above zero. Earlier layouts take the plain ST fields instead and
            // write both without a test.
            if (ver_ >= 200) {
                if (c.vBCSTRet > zero || c.vICMSSTRet > zero) retido("Valor da BC do ICMS ST Retido");
            } else {
                icmsCampo(c, "vBCST");
                icmsCampo(c, "vICMSST");
            }
            break;
        case cst70:
            for (const char* t : {"modBC", "pRedBC", "vBC", "pICMS", "vICMS"}) icmsCampo(c, t);
            icmsST(c, false);
            // The threshold is 300, not 310 as in the other groups, so layout 3.00 already gets
            // the pair here.
            icmsDeson(c, "N23a", "N23b", 300);
            break;
        case cst90:
            proprioSeHouver();
            icmsDeson(c, "N23a", "N23b", 310);
            break;
        case cstPart90:
            proprioSeHouver();
            // The sharing percentage and the UF are written even if both blocks above were left
            // out, since they are what defines this variant.
            icmsCampo(c, "pBCOp");
            icmsCampo(c, "UFST");
            break;
        case cstRep41:
            // There is no zero test as in cst60: one nonzero value among the four is enough to
            // select this variant, and then all four are written.
            retido("BC do ICMS ST retido");
            icmsCampo(c, "vBCSTDest");
            icmsCampo(c, "vICMSSTDest");
            break;
        default:
            break;
    }
}

// Counterpart of icmsCST for Simples Nacional. Codes without a case, such as 102, need nothing
// beyond the orig and CSOSN already written by the caller.
void TNFeW::icmsCSOSN(const TICMS& c) {
    const platform::Currency zero;
    const auto credito = [&] {
        icmsCampo(c, "pCredSN");
        icmsCampo(c, "vCredICMSSN");
    };
    switch (c.CSOSN) {
        case csosn101:
            credito();
            break;
        case csosn201:
            icmsST(c, false);
            credito();
            break;
        case csosn202:
        case csosn203:
            icmsST(c, false);
            break;
        case csosn500:
            // Unlike cst60, this case has no branch by layout version; with both values at zero
            // the group ends after CSOSN.
            if (c.vBCSTRet > zero || c.vICMSSTRet > zero) {
                campo(tcDecimal2, "N26", "vBCSTRet", 1, 15, 1, c.vBCSTRet, "Valor da BC do ICMS ST Retido");
                icmsCampo(c, "vICMSSTRet");
            }
            break;
        case csosn900:
            // Three independent blocks, each with its own test: a pCredSN of 2.5 with all else at
            // zero writes just the credit pair. The credit is tested by its rate alone, so a
            // vCredICMSSN without a rate is not written.
            if (c.vBC > zero || c.vICMS > zero) icmsProprio(c);
            if (c.vBCST > zero || c.vICMSST > zero) icmsST(c, false);
            if (c.pCredSN > zero) credito();
            break;
        default:
            break;
    }
}

// The group has no test of its own and requests all its elements as required, zeros included, so
// the decision whether an item needs it belongs to the caller.
void TNFeW::GerarDetImpostoICMSUFDest(int i) {
    const auto& u = NFe.Det.Items(i).Imposto.ICMSUFDest;
    grupo("ICMSUFDest", "NA01");
    campo(tcDecimal2, "NA03", "vBCUFDest", 1, 15, 1, u.vBCUFDest, "Valor da BC do ICMS na UF do destinatário");
    taxa("NA05", "pFCPUFDest", 1, u.pFCPUFDest, "Alíquota do ICMS realtivo ao Fundo de Combate à Pobreza");
    taxa("NA07", "pICMSUFDest", 1, u.pICMSUFDest, "Alíquota interna da UF do destinatário");
    // Fixed at two decimals and at most 5 characters, such as 12.00, while the other percentages
    // of the group go through taxa.
    campo(tcDecimal2, "NA09", "pICMSInter", 1, 5, 1, u.pICMSInter, "Alíquota interestadual das UF envolvidas");
    taxa("NA11", "pICMSInterPart", 1, u.pICMSInterPart, "Percentual provisório de partilha entre os Estados");
    campo(tcDecimal2, "NA13", "vFCPUFDest", 1, 15, 1, u.vFCPUFDest,
          "Valor do ICMS realtivo ao Fundo de Combate à Pobreza");
    campo(tcDecimal2, "NA15", "vICMSUFDest", 1, 15, 1, u.vICMSUFDest,
          "Valor do ICMS de partilha para a UF do destinatário");
    campo(tcDecimal2, "NA17", "vICMSUFRemet", 1, 15, 1, u.vICMSUFRemet,
          "Valor do ICMS de partilha para a UF do remetente");
    fecha("ICMSUFDest");
}

}  // namespace zorv::fiscal

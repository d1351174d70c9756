/*
 * Reads a retDistDFeInt reply: the header, then each docZip group, whose body is decompressed and
 * passed to lerDocumento. That function opens a second reader on the inflated text, finds which of
 * four elements it contains and calls the matching parser. Invoice summaries and full processed
 * invoices both end up in resNFe, so a consumer finds the same fields for either.
 */
#include "fiscal/model/mensagens/retdistdfeint.h"

#include "fiscal/model/mensagens/consmensagem.h"
#include "fiscal/model/xml/textoxml.h"

namespace zorv::fiscal {

namespace {

using namespace detail;

// Situation of a processed invoice by its protocol's status: authorised, denied, cancelled.
TnfSituacaoNFe situacaoPorStatus(int cStat) {
    // Goes through the same text codes that a summary carries in cSitNFe, so both routes give the
    // same enum values. Status 110 becomes "2", 101 becomes "3", and everything else, 100 and 0
    // alike, becomes "1".
    bool ok = false;
    switch (cStat) {
        case 110:
            return StrToSituacaoNFe(ok, "2");
        case 101:
            return StrToSituacaoNFe(ok, "3");
        default:
            return StrToSituacaoNFe(ok, "1");
    }
}

void lerResNFe(TLeitor& l, distdfe::TresNFe& r) {
    bool ok = false;
    r.chNFe = lerTexto(l, "chNFe");
    r.CNPJCPF = l.LerCampoCNPJCPF();
    r.xNome = lerTexto(l, "xNome");
    r.IE = lerTexto(l, "IE");
    r.dhEmi = lerDataHora(l, "dhEmi");
    r.tpNF = StrToTipoNFe(ok, lerTexto(l, "tpNF"));
    r.vNF = l.LerCampo(tcDecimal2, "vNF").AsCurrency();
    r.digVal = lerTexto(l, "digVal");
    r.dhRecbto = lerDataHora(l, "dhRecbto");
    r.nProt = lerTexto(l, "nProt");
    r.cSitNFe = StrToSituacaoNFe(ok, lerTexto(l, "cSitNFe"));
}

void lerResEvento(TLeitor& l, distdfe::TresEvento& r) {
    bool ok = false;
    r.cOrgao = lerInteiro(l, "cOrgao");
    r.CNPJCPF = l.LerCampoCNPJCPF();
    r.chNFe = lerTexto(l, "chNFe");
    r.dhEvento = lerDataHora(l, "dhEvento");
    r.tpEvento = StrToTpEvento(ok, lerTexto(l, "tpEvento"));
    r.nSeqEvento = lerInteiro(l, "nSeqEvento");
    r.xEvento = lerTexto(l, "xEvento");
    r.dhRecbto = lerDataHora(l, "dhRecbto");
    r.nProt = lerTexto(l, "nProt");
}

// The data of a full processed invoice, as a summary.
void lerNFeProc(TLeitor& l, distdfe::TresNFe& r) {
    // Each block below stands alone: a group that is absent leaves its fields at their defaults
    // and the rest is still read.
    bool ok = false;
    if (!l.ExtrairGrupo(1, "infNFe").empty()) {
        const std::string id = l.LerAtributo("Id");
        // The rfind from position 0 only tests the start of the Id. "NFe3524" gives "3524", and an
        // Id without the prefix is taken whole.
        r.chNFe = id.rfind("NFe", 0) == 0 ? id.substr(3) : id;
    }
    // emit, ide and total are looked up at level 2 while infNFe is the level 1 group, so they must
    // be read before infProt takes its place.
    if (!l.ExtrairGrupo(2, "emit").empty()) {
        r.CNPJCPF = l.LerCampoCNPJCPF();
        r.xNome = lerTexto(l, "xNome");
        r.IE = lerTexto(l, "IE");
    }
    if (!l.ExtrairGrupo(2, "ide").empty()) {
        // An invoice without dhEmi falls back to the date-only dEmi.
        r.dhEmi = lerTexto(l, "dhEmi").empty() ? lerData(l, "dEmi") : lerDataHora(l, "dhEmi");
        r.tpNF = StrToTipoNFe(ok, lerTexto(l, "tpNF"));
    }
    if (!l.ExtrairGrupo(2, "total").empty()) r.vNF = l.LerCampo(tcDecimal2, "vNF").AsCurrency();
    if (!l.ExtrairGrupo(1, "infProt").empty()) {
        r.digVal = lerTexto(l, "digVal");
        r.dhRecbto = lerDataHora(l, "dhRecbto");
        r.nProt = lerTexto(l, "nProt");
        r.cSitNFe = situacaoPorStatus(lerInteiro(l, "cStat"));
    }
}

void lerProcEvento(TLeitor& l, distdfe::TprocEvento& p) {
    bool ok = false;
    if (!l.ExtrairGrupo(1, "infEvento").empty()) {
        p.Id = l.LerAtributo("Id");
        p.cOrgao = lerInteiro(l, "cOrgao");
        p.tpAmb = lerAmbiente(l);
        p.CNPJ = l.LerCampoCNPJCPF();
        p.chNFe = lerTexto(l, "chNFe");
        p.dhEvento = lerDataHora(l, "dhEvento");
        p.tpEvento = StrToTpEvento(ok, lerTexto(l, "tpEvento"));
        p.nSeqEvento = lerInteiro(l, "nSeqEvento");
        p.verEvento = lerTexto(l, "verEvento");
        // The direct fields of detEvento are read before the CTe and emit groups are extracted,
        // because each extraction moves the current group. Read afterwards, nProt would come from
        // the CTe instead.
        if (!l.ExtrairGrupo(2, "detEvento").empty()) {
            distdfe::TprocEvento_DetEvento& d = p.detEvento;
            d.versao = l.LerAtributo("versao");
            d.nProt = lerTexto(l, "nProt");
            d.xJust = lerTexto(l, "xJust");
            d.xCorrecao = lerTexto(l, "xCorrecao");
            d.descEvento = lerTexto(l, "descEvento");
            if (!l.ExtrairGrupo(3, "CTe").empty()) {
                d.CTe.chCTe = lerTexto(l, "chCTe");
                d.CTe.modal = StrToModal(ok, lerTexto(l, "modal"));
                d.CTe.dhEmi = lerDataHora(l, "dhEmi");
                d.CTe.nProt = lerTexto(l, "nProt");
                d.CTe.dhRecbto = lerDataHora(l, "dhRecbto");
            }
            if (!l.ExtrairGrupo(3, "emit").empty()) {
                d.emit.CNPJ = lerTexto(l, "CNPJ");
                d.emit.IE = lerTexto(l, "IE");
                d.emit.xNome = lerTexto(l, "xNome");
            }
        }
    }
    // The authority's answer also keeps its data in a group called infEvento. Extracting retEvento
    // first confines the search to the answer; asking for infEvento directly, as above, gives the
    // event's own data.
    if (!l.ExtrairGrupo(1, "retEvento").empty() && !l.ExtrairGrupo(2, "infEvento").empty())
        lerRetInfEvento(l, p.RetInfEvento);
}

void lerDocumento(TdocZipCollectionItem& item) {
    // A reader of its own leaves the caller's position in the reply untouched, which the docZip
    // loop depends on.
    TLeitor l;
    l.Arquivo = item.InfZip;
    std::string grupo;
    // Each condition stores the extracted group and tests it, so the first match wins and its text
    // is at hand for XML. When nothing matches, the item keeps only NSU, schema and InfZip.
    if (!(grupo = l.ExtrairGrupo(1, "resNFe")).empty()) {
        item.XML = comDeclaracao(grupo);
        lerResNFe(l, item.resNFe);
    } else if (!(grupo = l.ExtrairGrupo(1, "resEvento")).empty()) {
        item.XML = comDeclaracao(grupo);
        lerResEvento(l, item.resEvento);
    } else if (!(grupo = l.ExtrairGrupo(1, "nfeProc")).empty()) {
        item.XML = comDeclaracao(grupo);
        lerNFeProc(l, item.resNFe);
    } else if (!(grupo = l.ExtrairGrupo(1, "procEventoNFe")).empty()) {
        item.XML = comDeclaracao(grupo);
        lerProcEvento(l, item.procEvento);
    }
}

}  // namespace

bool TRetDistDFeInt::LerXML() {
    TLeitor& l = Leitor;
    XML = l.Arquivo;
    if (l.ExtrairGrupo(1, "retDistDFeInt").empty()) return false;
    versao = l.LerAtributo("versao");
    tpAmb = lerAmbiente(l);
    verAplic = lerTexto(l, "verAplic");
    cStat = lerInteiro(l, "cStat");
    xMotivo = lerTexto(l, "xMotivo");
    dhResp = lerDataHora(l, "dhResp");
    ultNSU = lerTexto(l, "ultNSU");
    maxNSU = lerTexto(l, "maxNSU");
    for (int n = 1;; ++n) {
        const std::string grupo = l.ExtrairGrupo(2, "docZip", "", n);
        if (grupo.empty()) break;
        TdocZipCollectionItem& item = docZip.Add();
        item.NSU = l.LerAtributo("NSU");
        // An unrecognised schema name becomes schErro without stopping the read, since
        // lerDocumento goes by the element it finds and not by this value.
        item.schema = StrToSchemaNFe(l.LerAtributo("schema")).value_or(schErro);
        // The body starts after the first ">", which ends the opening tag whatever attributes it
        // has, so a docZip with NSU and schema yields just its encoded text. NSU has to be read
        // before this line because it labels a decompression error.
        item.InfZip = descompactarCorpo(ExtrairTextoEntre(grupo, ">", "</docZip"), "NSU " + item.NSU);
        lerDocumento(item);
    }
    return true;
}

}  // namespace zorv::fiscal

/*
 * Turns a retConsNFeDest reply into header fields and a list with one item for each ret group.
 * Invoice and cancellation summaries share a layout and a helper, while correction letters are
 * read in place. The three parts of an item are tested independently, and a part whose group is
 * absent keeps its defaults.
 */
#include "fiscal/model/mensagens/retconsnfedest.h"

#include "fiscal/model/mensagens/consmensagem.h"

namespace zorv::fiscal {

namespace {

using namespace detail;

// Works on whatever group the reader currently holds, so the caller must have just extracted
// resNFe or resCanc. One function fits both because TresCanc is an alias of TresNFe.
void lerResumo(TLeitor& l, TresNFe& r) {
    bool ok = false;
    r.NSU = l.LerAtributo("NSU");
    r.chNFe = lerTexto(l, "chNFe");
    r.CNPJCPF = l.LerCampoCNPJCPF();
    r.xNome = lerTexto(l, "xNome");
    r.IE = lerTexto(l, "IE");
    r.dEmi = lerData(l, "dEmi");
    r.tpNF = StrToTipoNFe(ok, lerTexto(l, "tpNF"));
    r.vNF = l.LerCampo(tcDecimal2, "vNF").AsCurrency();
    r.digVal = lerTexto(l, "digVal");
    r.dhRecbto = lerDataHora(l, "dhRecbto");
    r.cSitNFe = StrToSituacaoNFe(ok, lerTexto(l, "cSitNFe"));
    r.cSitConf = StrToSituacaoConfirmacao(ok, lerTexto(l, "cSitConf"));
}

}  // namespace

bool TRetConsNFeDest::LerXML() {
    TLeitor& l = Leitor;
    // Saved ahead of the root check, so the received text is available even when the call returns
    // false.
    XML = l.Arquivo;
    if (l.ExtrairGrupo(1, "retConsNFeDest").empty()) return false;
    bool ok = false;
    versao = l.LerAtributo("versao");
    tpAmb = lerAmbiente(l);
    verAplic = lerTexto(l, "verAplic");
    cStat = lerInteiro(l, "cStat");
    xMotivo = lerTexto(l, "xMotivo");
    dhResp = lerDataHora(l, "dhResp");
    indCont = StrToIndicadorContinuacao(ok, lerTexto(l, "indCont"));
    ultNSU = lerTexto(l, "ultNSU");
    int lidos = 0;
    for (int n = 1;; ++n) {
        // The level 3 extractions below replace the current group, so each pass fetches its ret
        // again by number.
        if (l.ExtrairGrupo(2, "ret", "", n).empty()) break;
        ++lidos;
        TRetCollectionItem& item = ret.Add();
        if (!l.ExtrairGrupo(3, "resNFe").empty()) lerResumo(l, item.resNFe);
        if (!l.ExtrairGrupo(3, "resCanc").empty()) lerResumo(l, item.resCanc);
        if (!l.ExtrairGrupo(3, "resCCe").empty()) {
            TresCCe& c = item.resCCe;
            c.NSU = l.LerAtributo("NSU");
            c.chNFe = lerTexto(l, "chNFe");
            c.dhEvento = lerDataHora(l, "dhEvento");
            c.tpEvento = StrToTpEvento(ok, lerTexto(l, "tpEvento"));
            c.nSeqEvento = lerInteiro(l, "nSeqEvento");
            c.descEvento = lerTexto(l, "descEvento");
            c.xCorrecao = lerTexto(l, "xCorrecao");
            c.tpNF = StrToTipoNFe(ok, lerTexto(l, "tpNF"));
            c.dhRecbto = lerDataHora(l, "dhRecbto");
        }
    }
    if (lidos == 0) ret.Add();
    return true;
}

}  // namespace zorv::fiscal

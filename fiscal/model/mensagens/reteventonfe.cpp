/*
 * Turns the XML of an event reply into the fields of TRetEventoNFe. LerXML first looks for the
 * event as it was sent and hands it to lerEvento, then settles on the reply root, reads the batch
 * fields and calls lerRetInfEvento for each infEvento it finds. Everything runs on one TLeitor
 * whose current group changes with ExtrairGrupo, so the fields of a group have to be read before
 * the next one is extracted.
 */
#include "fiscal/model/mensagens/reteventonfe.h"

#include <cstdio>

#include "fiscal/model/mensagens/consmensagem.h"

namespace zorv::fiscal {

namespace {

using namespace detail;

void lerEvento(TLeitor& l, TInfEvento& ev) {
    bool ok = false;
    ev.Id = l.LerAtributo("Id");
    ev.cOrgao = lerInteiro(l, "cOrgao");
    ev.tpAmb = lerAmbiente(l);
    ev.CNPJ = l.LerCampoCNPJCPF();
    ev.chNFe = lerTexto(l, "chNFe");
    ev.dhEvento = lerDataHora(l, "dhEvento");
    ev.tpEvento = StrToTpEvento(ok, lerTexto(l, "tpEvento"));
    ev.nSeqEvento = lerInteiro(l, "nSeqEvento");
    char versao[32];
    // The version goes through a number and back to two decimals, so 1 and 1.00 both end as
    // "1.00".
    std::snprintf(versao, sizeof versao, "%.2f", l.LerCampo(tcDecimal2, "verEvento").AsFloat());
    ev.versaoEvento = versao;
    if (l.ExtrairGrupo(3, "detEvento").empty()) return;
    TDetEvento& det = ev.detEvento;
    det.xCorrecao = lerTexto(l, "xCorrecao");
    det.SetxCondUso(lerTexto(l, "xCondUso"));
    det.nProt = lerTexto(l, "nProt");
    det.xJust = lerTexto(l, "xJust");
    det.cOrgaoAutor = lerInteiro(l, "cOrgaoAutor");
    det.tpAutor = StrToTipoAutor(ok, lerTexto(l, "tpAutor"));
    det.verAplic = lerTexto(l, "verAplic");
    det.dhEmi = lerDataHora(l, "dhEmi");
    det.tpNF = StrToTipoNFe(ok, lerTexto(l, "tpNF"));
    det.IE = lerTexto(l, "IE");
    // IE is read at both levels: above while detEvento is current, below once dest is. The three
    // amounts come from dest too, so an event without dest leaves them untouched.
    if (l.ExtrairGrupo(4, "dest").empty()) return;
    det.dest.UF = lerTexto(l, "UF");
    det.dest.CNPJCPF = l.LerCampoCNPJCPF();
    det.dest.idEstrangeiro = lerTexto(l, "idEstrangeiro");
    det.dest.IE = lerTexto(l, "IE");
    det.vNF = l.LerCampo(tcDecimal2, "vNF").AsCurrency();
    det.vICMS = l.LerCampo(tcDecimal2, "vICMS").AsCurrency();
    det.vST = l.LerCampo(tcDecimal2, "vST").AsCurrency();
}

}  // namespace

bool TRetEventoNFe::LerXML() {
    TLeitor& l = Leitor;
    // Runs before the root check, so InfEvento can be filled even when the result is false.
    if (!l.ExtrairGrupo(1, "evento").empty() && !l.ExtrairGrupo(2, "infEvento").empty()) lerEvento(l, InfEvento);

    // retEvento is tried only when retEnvEvento is absent, which leaves the root that was found as
    // the current group.
    if (l.ExtrairGrupo(1, "retEnvEvento").empty() && l.ExtrairGrupo(1, "retEvento").empty()) return false;
    versao = l.LerAtributo("versao");
    idLote = l.LerCampo(tcInteiro, "idLote").AsInteger();
    tpAmb = lerAmbiente(l);
    verAplic = lerTexto(l, "verAplic");
    cOrgao = lerInteiro(l, "cOrgao");
    cStat = lerInteiro(l, "cStat");
    xMotivo = lerTexto(l, "xMotivo");

    // Occurrences count from 1 and the first empty one ends the loop; a reply without infEvento
    // still returns true.
    for (int n = 1;; ++n) {
        const std::string grupo = l.ExtrairGrupo(2, "infEvento", "", n);
        if (grupo.empty()) break;
        TRetInfEvento& r = retEvento.Add().RetInfEvento;
        r.XML = grupo;
        lerRetInfEvento(l, r);
    }
    return true;
}

namespace detail {

void lerRetInfEvento(TLeitor& l, TRetInfEvento& r) {
    bool ok = false;
    r.Id = l.LerAtributo("Id");
    r.tpAmb = lerAmbiente(l);
    r.verAplic = lerTexto(l, "verAplic");
    r.cOrgao = lerInteiro(l, "cOrgao");
    r.cStat = lerInteiro(l, "cStat");
    r.xMotivo = lerTexto(l, "xMotivo");
    r.chNFe = lerTexto(l, "chNFe");
    r.tpEvento = StrToTpEvento(ok, lerTexto(l, "tpEvento"));
    r.xEvento = lerTexto(l, "xEvento");
    r.nSeqEvento = lerInteiro(l, "nSeqEvento");
    r.CNPJDest = lerTexto(l, "CNPJDest");
    // A recipient identified by CPF shares the CNPJDest field.
    if (r.CNPJDest.empty()) r.CNPJDest = lerTexto(l, "CPFDest");
    r.emailDest = lerTexto(l, "emailDest");
    r.cOrgaoAutor = lerInteiro(l, "cOrgaoAutor");
    r.dhRegEvento = lerDataHora(l, "dhRegEvento");
    r.nProt = lerTexto(l, "nProt");
    // The key repeats, so each occurrence becomes the current group in turn and is then read by
    // its own tag.
    for (int m = 1;; ++m) {
        if (l.ExtrairGrupo(3, "chNFePend", "", m).empty()) break;
        r.chNFePend.Add().ChavePend = lerTexto(l, "chNFePend");
    }
}

}  // namespace detail

}  // namespace zorv::fiscal

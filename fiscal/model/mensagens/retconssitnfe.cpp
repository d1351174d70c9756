/*
 * Reads a retConsSitNFe reply in stages: header, protocol, cancellation, events. The header must
 * come first because its cStat decides whether the protocol and cancellation groups are looked at,
 * while events are read whatever the status.
 */
#include "fiscal/model/mensagens/retconssitnfe.h"

#include "fiscal/model/codigos/situacoes.h"
#include "fiscal/model/mensagens/consmensagem.h"

namespace zorv::fiscal {

bool TRetConsSitNFe::LerXML() {
    using namespace detail;
    TLeitor& l = Leitor;
    if (l.ExtrairGrupo(1, "retConsSitNFe").empty()) return false;
    versao = l.LerAtributo("versao");
    lerCabecalho(l, *this);
    nRec = lerTexto(l, "nRec");
    dhRecbto = lerDataHora(l, "dhRecbto");
    chNfe = lerTexto(l, "chNFe");

    if (situacoes::ComProtocolo.contem(cStat)) {
        const std::string grupo = l.ExtrairGrupo(1, "protNFe");
        if (!grupo.empty()) {
            XMLprotNFe = grupo;
            if (!l.ExtrairGrupo(2, "infProt").empty()) lerProtocolo(l, protNFe);
        }
    }

    // Reset on each read, so a non-zero value afterwards can only come from this reply's infCanc.
    retCancNFe.cStat = 0;
    if (situacoes::Cancelada.contem(cStat) && !l.ExtrairGrupo(1, "infCanc").empty()) {
        lerCabecalho(l, retCancNFe);
        retCancNFe.chNFE = lerTexto(l, "chNFe");
        retCancNFe.dhRecbto = lerDataHora(l, "dhRecbto");
        retCancNFe.nProt = lerTexto(l, "nProt");
    }

    procEventoNFe.Clear();
    for (int n = 1;; ++n) {
        const std::string grupo = l.ExtrairGrupo(1, "procEventoNFe", "", n);
        if (grupo.empty()) break;
        TRetEventoNFe& ev = procEventoNFe.Add().RetEventoNFe;
        // The nested object parses its own Leitor.Arquivo, which must be filled before LerXML. An
        // event that returns false still stays in the list.
        ev.Leitor.Arquivo = grupo;
        ev.XML = grupo;
        ev.LerXML();
    }
    return true;
}

}  // namespace zorv::fiscal

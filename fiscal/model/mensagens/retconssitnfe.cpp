#include "fiscal/model/mensagens/retconssitnfe.h"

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

    switch (cStat) {
        case 100:
        case 101:
        case 104:
        case 110:
        case 150:
        case 151:
        case 155:
        case 301:
        case 302:
        case 303: {
            const std::string grupo = l.ExtrairGrupo(1, "protNFe");
            if (grupo.empty()) break;
            XMLprotNFe = grupo;
            if (l.ExtrairGrupo(2, "infProt").empty()) break;
            lerProtocolo(l, protNFe);
            break;
        }
        default:
            break;
    }

    retCancNFe.cStat = 0;
    if ((cStat == 101 || cStat == 151 || cStat == 155) && !l.ExtrairGrupo(1, "infCanc").empty()) {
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
        ev.Leitor.Arquivo = grupo;
        ev.XML = grupo;
        ev.LerXML();
    }
    return true;
}

}  // namespace zorv::fiscal

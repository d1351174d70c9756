/*
 * Reads the header of a retConsReciNFe reply and stops there, still returning true, unless the
 * status says the batch was processed. In that case each protNFe group becomes an item of ProtNFe.
 */
#include "fiscal/model/mensagens/retconsrecinfe.h"

#include "fiscal/model/codigos/situacoes.h"
#include "fiscal/model/mensagens/consmensagem.h"

namespace zorv::fiscal {

bool TRetConsReciNFe::LerXML() {
    using namespace detail;
    TLeitor& l = Leitor;
    if (l.ExtrairGrupo(1, "retConsReciNFe").empty()) return false;
    versao = l.LerAtributo("versao");
    lerCabecalho(l, *this);
    nRec = lerTexto(l, "nRec");
    cMsg = lerInteiro(l, "cMsg");
    xMsg = lerTexto(l, "xMsg");
    if (cStat != situacoes::LoteProcessado) return true;
    for (int n = 1;; ++n) {
        const std::string grupo = l.ExtrairGrupo(1, "protNFe", "", n);
        if (grupo.empty()) break;
        TProtNFeCollectionItem& p = ProtNFe.Add();
        p.XMLprotNFe = grupo;
        // The item was already added with its raw XML, so a protNFe without infProt stays in the
        // list with default fields.
        if (l.ExtrairGrupo(2, "infProt").empty()) continue;
        lerProtocolo(l, p);
    }
    return true;
}

}  // namespace zorv::fiscal

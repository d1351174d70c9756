/*
 * Fills the header and the infRec receipt values from a retEnviNFe reply. infRec is never
 * extracted as a group; its tags are looked up from the root.
 */
#include "fiscal/model/mensagens/retenvnfe.h"

#include "fiscal/model/mensagens/consmensagem.h"

namespace zorv::fiscal {

bool TretEnvNFe::LerXML() {
    using namespace detail;
    TLeitor& l = Leitor;
    if (l.ExtrairGrupo(1, "retEnviNFe").empty()) return false;
    versao = l.LerAtributo("versao");
    lerCabecalho(l, *this);
    infRec.nRec = lerTexto(l, "nRec");
    infRec.dhRecbto = lerDataHora(l, "dhRecbto");
    infRec.tMed = lerInteiro(l, "tMed");
    return true;
}

}  // namespace zorv::fiscal

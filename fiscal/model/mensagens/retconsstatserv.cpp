/*
 * Copies a flat retConsStatServ reply into fields with a single root extraction, the shared header
 * reader and four values of its own, with no nested groups or lists.
 */
#include "fiscal/model/mensagens/retconsstatserv.h"

#include "fiscal/model/mensagens/consmensagem.h"

namespace zorv::fiscal {

bool TRetConsStatServ::LerXML() {
    using namespace detail;
    TLeitor& l = Leitor;
    if (l.ExtrairGrupo(1, "retConsStatServ").empty()) return false;
    versao = l.LerAtributo("versao");
    lerCabecalho(l, *this);
    dhRecbto = lerDataHora(l, "dhRecbto");
    tMed = lerInteiro(l, "tMed");
    dhRetorno = lerDataHora(l, "dhRetorno");
    xObs = lerTexto(l, "xObs");
    return true;
}

}  // namespace zorv::fiscal

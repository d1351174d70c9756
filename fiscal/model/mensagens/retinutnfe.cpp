/*
 * Reads a number-range voiding reply, and the request stored with it when there is one, into
 * TRetInutNFe.
 */
#include "fiscal/model/mensagens/retinutnfe.h"

#include "fiscal/model/mensagens/consmensagem.h"

namespace zorv::fiscal {

bool TRetInutNFe::LerXML() {
    using namespace detail;
    TLeitor& l = Leitor;
    if (!l.ExtrairGrupo(1, "inutNFe").empty()) Id = l.LerAtributo("Id");
    // infInut serves as the root only when retInutNFe is absent.
    if (l.ExtrairGrupo(1, "retInutNFe").empty() && l.ExtrairGrupo(1, "infInut").empty()) return false;
    versao = l.LerAtributo("versao");
    tpAmb = lerAmbiente(l);
    verAplic = lerTexto(l, "verAplic");
    cStat = lerInteiro(l, "cStat");
    xMotivo = lerTexto(l, "xMotivo");
    cUF = lerInteiro(l, "cUF");
    ano = lerInteiro(l, "ano");
    CNPJ = lerTexto(l, "CNPJ");
    Modelo = lerInteiro(l, "mod");
    Serie = lerInteiro(l, "serie");
    nNFIni = lerInteiro(l, "nNFIni");
    nNFFin = lerInteiro(l, "nNFFin");
    dhRecbto = lerDataHora(l, "dhRecbto");
    nProt = lerTexto(l, "nProt");
    // Extracting infInut moves the reader to another group, so xJust waits until the reply fields
    // are read.
    if (!l.ExtrairGrupo(1, "infInut").empty()) xJust = lerTexto(l, "xJust");
    return true;
}

}  // namespace zorv::fiscal

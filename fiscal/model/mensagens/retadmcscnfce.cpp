/*
 * Loads a retAdmCscNFCe reply into typed fields, then takes the dadosCsc groups by number until an
 * extraction comes back empty, adding an id and code pair for each one. Items are appended, so
 * each reply needs a fresh object.
 */
#include "fiscal/model/mensagens/retadmcscnfce.h"

#include "fiscal/model/mensagens/consmensagem.h"

namespace zorv::fiscal {

bool TRetAdmCSCNFCe::LerXML() {
    using namespace detail;
    TLeitor& l = Leitor;
    if (l.ExtrairGrupo(1, "retAdmCscNFCe").empty()) return false;
    bool ok = false;
    versao = l.LerAtributo("versao");
    tpAmb = lerAmbiente(l);
    indOP = StrToIndOperacao(ok, lerTexto(l, "indOp"));
    cStat = lerInteiro(l, "cStat");
    xMotivo = lerTexto(l, "xMotivo");
    int lidos = 0;
    for (int n = 1;; ++n) {
        if (l.ExtrairGrupo(2, "dadosCsc", "", n).empty()) break;
        ++lidos;
        TRetdadosCscCollectionItem& d = dadosCsc.Add();
        d.idCsc = lerInteiro(l, "idCsc");
        d.codigoCsc = lerTexto(l, "codigoCsc");
    }
    if (lidos == 0) dadosCsc.Add();
    return true;
}

}  // namespace zorv::fiscal

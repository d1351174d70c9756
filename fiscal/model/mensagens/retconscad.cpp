/*
 * Reads a retConsCad reply in two passes: the header values of infCons first, then one InfCad
 * entry for each infCad group. The class's own CNPJ and CPF are overwritten by every entry, so
 * they serve as header values only when no entry follows.
 */
#include "fiscal/model/mensagens/retconscad.h"

#include "fiscal/model/mensagens/consmensagem.h"
#include "fiscal/model/util/zorvutil_texto.h"

namespace zorv::fiscal {

namespace {

// Trims the value and pads it on the left with zeros up to largura, so "123" with width 11 becomes
// "00000000123". An empty value stays empty instead of turning into a row of zeros, and a longer
// one is not cut.
std::string documento(TLeitor& l, const std::string& tag, std::size_t largura) {
    std::string v = Aparar(detail::lerTexto(l, tag));
    if (!v.empty() && v.size() < largura) v = std::string(largura - v.size(), '0') + v;
    return v;
}

}  // namespace

bool TRetConsCad::LerXML() {
    using namespace detail;
    TLeitor& l = Leitor;
    // Attributes are read from the current group, so the whole text is put there to reach versao
    // before infCons narrows it. versao is therefore set even when the call returns false.
    l.Grupo = l.Arquivo;
    versao = l.LerAtributo("versao");
    if (l.ExtrairGrupo(1, "infCons").empty()) return false;
    CNPJ = documento(l, "CNPJ", 14);
    CPF = documento(l, "CPF", 11);
    verAplic = lerTexto(l, "verAplic");
    cStat = lerInteiro(l, "cStat");
    xMotivo = lerTexto(l, "xMotivo");
    UF = lerTexto(l, "UF");
    IE = lerTexto(l, "IE");
    dhCons = lerDataHora(l, "dhCons");
    cUF = lerInteiro(l, "cUF");
    int lidos = 0;
    for (int n = 1;; ++n) {
        if (l.ExtrairGrupo(2, "infCad", "", n).empty()) break;
        ++lidos;
        TInfCadCollectionItem& c = InfCad.Add();
        CNPJ = documento(l, "CNPJ", 14);
        CPF = documento(l, "CPF", 11);
        c.CNPJ = CNPJ;
        c.CPF = CPF;
        c.IE = lerTexto(l, "IE");
        c.UF = lerTexto(l, "UF");
        c.cSit = lerInteiro(l, "cSit");
        c.indCredNFe = lerInteiro(l, "indCredNFe");
        c.indCredCTe = lerInteiro(l, "indCredCTe");
        c.xNome = lerTexto(l, "xNome");
        c.xFant = lerTexto(l, "xFant");
        c.xRegApur = lerTexto(l, "xRegApur");
        c.CNAE = lerInteiro(l, "CNAE");
        c.dIniAtiv = lerData(l, "dIniAtiv");
        c.dUltSit = lerData(l, "dUltSit");
        c.dBaixa = lerData(l, "dBaixa");
        c.IEUnica = lerTexto(l, "IEUnica");
        c.IEAtual = lerTexto(l, "IEAtual");
        c.xLgr = lerTexto(l, "xLgr");
        c.nro = lerTexto(l, "nro");
        c.xCpl = lerTexto(l, "xCpl");
        c.xBairro = lerTexto(l, "xBairro");
        c.cMun = lerInteiro(l, "cMun");
        c.xMun = lerTexto(l, "xMun");
        c.CEP = lerInteiro(l, "CEP");
    }
    // lidos counts the groups of this call alone, not the size of InfCad.
    if (lidos == 0) InfCad.Add();
    return true;
}

}  // namespace zorv::fiscal

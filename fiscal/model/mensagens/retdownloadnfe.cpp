/*
 * Reads a retDownloadNFe reply and brings each retNFe to the same result, a processed invoice in
 * procNFe, from three possible packagings. A single zipped document is inflated, an invoice and
 * protocol zipped apart are inflated and joined under a new nfeProc, and a plain procNFe is cut
 * out of the text. A retNFe with none of these keeps just its key and status.
 */
#include "fiscal/model/mensagens/retdownloadnfe.h"

#include "fiscal/model/mensagens/consmensagem.h"
#include "fiscal/model/util/zorvutil_texto.h"
#include "fiscal/model/util/zorvutil_xml.h"
#include "fiscal/model/xml/textoxml.h"

namespace zorv::fiscal {

namespace {

using namespace detail;

// dhEmi of a document, read from its first 19 characters; an offset after them is ignored.
platform::TDateTime dhEmiDe(const std::string& xml) {
    TLeitor l;
    // Fields are read from the current group, so assigning the text to Grupo makes it searchable
    // without extracting anything.
    l.Grupo = xml;
    return l.LerCampo(tcDataHora, "dhEmi").AsDateTime();
}

// Removes the declaration wherever it occurs, not only at the start, as one left inside the
// document would make it malformed. Only the exact text of CDeclaracaoXMLUTF8 is matched.
std::string semDeclaracoesUTF8(std::string xml) {
    const std::string_view d = CDeclaracaoXMLUTF8;
    for (std::size_t p; (p = xml.find(d)) != std::string::npos;) xml.erase(p, d.size());
    return xml;
}

}  // namespace

bool TRetDownloadNFe::LerXML() {
    TLeitor& l = Leitor;
    XML = l.Arquivo;
    if (l.ExtrairGrupo(1, "retDownloadNFe").empty()) return false;
    versao = l.LerAtributo("versao");
    tpAmb = lerAmbiente(l, "tpAmb");
    verAplic = lerTexto(l, "verAplic");
    cStat = lerInteiro(l, "cStat");
    xMotivo = lerTexto(l, "xMotivo");
    dhResp = lerDataHora(l, "dhResp");
    for (int n = 1;; ++n) {
        const std::string grupo = l.ExtrairGrupo(2, "retNFe", "", n);
        if (grupo.empty()) break;
        TRetNFeCollectionItem& item = retNFe.Add();
        item.chNFe = lerTexto(l, "chNFe");
        item.cStat = lerInteiro(l, "cStat");
        item.xMotivo = lerTexto(l, "xMotivo");
        const std::string rotulo = "chNFe " + item.chNFe;
        if (grupo.find("<procNFeZip>") != std::string::npos) {
            item.NFeZip = descompactarCorpo(ExtrairTextoEntre(grupo, "<procNFeZip>", "</procNFeZip"), rotulo);
            item.dhEmi = dhEmiDe(item.NFeZip);
            item.procNFe = semDeclaracoesUTF8(item.NFeZip);
        } else if (!l.ExtrairGrupo(3, "procNFeGrupoZip").empty()) {
            item.NFeZip = descompactarCorpo(ExtrairTextoEntre(grupo, "<NFeZip>", "</NFeZip"), rotulo);
            item.dhEmi = dhEmiDe(item.NFeZip);
            item.ProtNFeZip = descompactarCorpo(ExtrairTextoEntre(grupo, "<protNFeZip>", "</protNFeZip"), rotulo);
            TLeitor nfe;
            nfe.Arquivo = item.NFeZip;
            nfe.ExtrairGrupo(1, "NFe");
            // The new wrapper repeats the version of the invoice it encloses, cut to four
            // characters, so "4.00" is kept whole.
            const std::string versaoNFe = nfe.LerAtributo("versao").substr(0, 4);
            // The invoice loses its declaration because XML allows one only at the very start of a
            // document, and here it would land inside nfeProc.
            item.procNFe = "<nfeProc versao=\"" + versaoNFe + "\" xmlns=\"" + NamespaceNFe + "\">" +
                           RemoverDeclaracaoXML(item.NFeZip) + LerConteudoTag(item.ProtNFeZip, "protNFe", true) +
                           "</nfeProc>";
        } else if (!l.ExtrairGrupo(3, "procNFe").empty()) {
            // Cutting from the first ">" drops the procNFe opening tag together with any
            // attributes.
            const std::string conteudo = ExtrairTextoEntre(l.Grupo, ">", "</procNFe>");
            item.dhEmi = dhEmiDe(conteudo);
            item.procNFe = Aparar(RemoverDeclaracaoXML(conteudo));
        }
    }
    return true;
}

}  // namespace zorv::fiscal

/*
 * Matches an authority's protocol to one invoice of the collection and brings that invoice up to
 * date with it. The order is fixed: find the invoice by key, compare digests, copy the protocol
 * fields into the model, rebuild the text, then save. A failed lookup or comparison ends the work
 * before the invoice is touched. The caller's OpcoesProtocolo chooses how strict the comparison
 * is, how the text is rebuilt and whether saving is attempted.
 */
#include "fiscal/services/protocolo.h"

#include <algorithm>
#include <cctype>

#include "fiscal/services/ezorvnfeexception.h"
#include "fiscal/services/notasfiscais.h"
#include "platform/texto.h"

namespace zorv::fiscal {

// The two comparing rules differ when the invoice has no DigestValue: with a digest in the
// protocol, Exata fails because "abc" is not equal to "", while SemCaixa accepts it. An empty
// digVal passes under every rule.
bool DigestConfere(const NotaFiscal& nota, const std::string& digVal, RegraDigest regra) {
    const std::string& assinado = nota.NFe.signature.DigestValue;
    switch (regra) {
        case RegraDigest::Exata:
            return digVal.empty() || digVal == assinado;
        case RegraDigest::SemCaixa:
            return digVal.empty() || assinado.empty() || platform::iguaisSemCaixa(digVal, assinado);
        case RegraDigest::Nenhuma:
            break;
    }
    return true;
}

// The returned pointer refers to an invoice still owned by the collection, so it must not be
// deleted and stops being valid once the collection is cleared.
NotaFiscal* AplicarProtocolo(TNotasFiscais& notas, const TProtNFeCollectionItem& prot, const OpcoesProtocolo& opcoes) {
    NotaFiscal* nota = notas.PorChave(prot.chNFe);
    if (!nota) return nullptr;
    // The comparison comes before the first assignment, so an invoice whose digest disagrees keeps
    // its former protocol fields and text when the exception leaves here.
    if (!DigestConfere(*nota, prot.digVal, opcoes.digest))
        throw EZorvNFeException("DigestValue do documento " + nota->NumID() + " não confere.");
    auto& p = nota->NFe.procNFe;
    p.tpAmb = prot.tpAmb;
    p.verAplic = prot.verAplic;
    p.chNFe = prot.chNFe;
    p.dhRecbto = prot.dhRecbto;
    p.nProt = prot.nProt;
    p.digVal = prot.digVal;
    p.cStat = prot.cStat;
    p.xMotivo = prot.xMotivo;
    // The copy above has to come first: GerarXML writes the text from the model, so it would
    // otherwise write the old protocol fields. The NFeProc case takes the protocol as ready-made
    // XML from prot.XMLprotNFe instead.
    switch (opcoes.reconstrucao) {
        case Reconstrucao::NFeProc:
            nota->MontarNFeProc(prot.XMLprotNFe, opcoes.versao);
            break;
        case Reconstrucao::GerarXML:
            nota->GerarXML();
            break;
        case Reconstrucao::Nenhuma:
            break;
    }
    // Saving comes last so that it works on the rebuilt text. The flag only allows the attempt, as
    // GravarAutorizada still consults the settings.
    if (opcoes.gravar) nota->GravarAutorizada();
    return nota;
}

}  // namespace zorv::fiscal

#pragma once
#include <string>

#include "fiscal/model/mensagens/retconsrecinfe.h"

namespace zorv::fiscal {

class NotaFiscal;
class TNotasFiscais;

// How a protocol's DigestValue is compared with the invoice's signature.
enum class RegraDigest {
    // Compared when the protocol carries one; byte for byte.
    Exata,
    // Compared when both carry one; letters in any case.
    SemCaixa,
    // Not compared.
    Nenhuma,
};

// What is done with an invoice once its protocol's fields are copied.
enum class Reconstrucao {
    // The text becomes the nfeProc of the signed invoice and the protNFe element.
    NFeProc,
    // The text is written again from the model (a cancelled invoice's own protocol fields).
    GerarXML,
    // The text stays as it is.
    Nenhuma,
};

struct OpcoesProtocolo {
    RegraDigest digest = RegraDigest::Exata;
    Reconstrucao reconstrucao = Reconstrucao::NFeProc;
    // Version of the nfeProc element.
    std::string versao;
    // Saves the invoice (as the settings say) once rebuilt.
    bool gravar = true;
};

// The protocol's DigestValue agrees with the invoice's signature by the rule.
bool DigestConfere(const NotaFiscal& nota, const std::string& digVal, RegraDigest regra);

// Applies an authority protocol to the invoice of its key (prot.chNFe): checks the digest, copies
// the protocol fields into procNFe, rebuilds with the protNFe text prot.XMLprotNFe and saves.
// Returns nullptr and changes nothing when no invoice has that key; raises EZorvNFeException
// "DigestValue do documento <key> não confere." on a mismatch.
NotaFiscal* AplicarProtocolo(TNotasFiscais& notas, const TProtNFeCollectionItem& prot, const OpcoesProtocolo& opcoes);

}  // namespace zorv::fiscal

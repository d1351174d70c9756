#pragma once
#include <string>

namespace zorv::fiscal {
class NotaFiscal;
class TZorvNFe;
}  // namespace zorv::fiscal

namespace zorv::test {

// Sets the component up for signing NFC-e offline: OpenSSL, the shop's test certificate, the
// documents folder and the shared schemas.
void ConfigurarNFCeOffline(zorv::fiscal::TZorvNFe& nfe, const std::string& pastaDocumentos);

// Fills a new invoice of the collection as the point of sale does: an NFC-e of SP homologation
// from the test certificate's company, with the given number and items, paid in cash.
void PreencherNFCe(zorv::fiscal::NotaFiscal& nota, int nNF, int itens);

// Validates with xmllint against a schema of the shared folder; "" when valid, else its messages.
std::string XmllintSchema(const std::string& xml, const std::string& schema);

// Verifies the signature of the element (infNFe, infEvento) with xmlsec1, trusting the test CA;
// "" when it verifies.
std::string Xmlsec1Verificar(const std::string& xml, const std::string& elemento = "infNFe");

}  // namespace zorv::test

#pragma once
// Helpers of the invoice writer tests: documents to write and the schema check.
#include <string>

#include "fiscal/model/documento/nfe.h"

namespace zorv::fiscal::nfeteste {

// Validates an XML text against a schema of the shared folder with xmllint;
// empty when valid, otherwise xmllint's messages.
std::string ValidarXsd(const std::string& xml, const std::string& schema = "nfe_v3.10.xsd");

// A layout-3.10 NFC-e in homologation (SP, Simples Nacional issuer, CSOSN 102, PIS/COFINS 07)
// with the given number of items, its totals filled as the point of sale fills them, one cash payment.
TNFe NFCe(int itens);

// The same invoice as an NF-e (model 55) with an identified recipient.
TNFe NFe55(int itens);

// Placeholder values of a signature (valid Base64, not a real signature).
void AssinaturaFicticia(TNFe& nfe);

// A QR-code text of the layout's form for the key.
std::string QrCodeFicticio(const std::string& chave);

// Compares the infNFe elements of two documents: the same elements in the same order with the
// same attributes and values (numbers by value, texts without regard to accents); the children
// named in ignorar ("infNFe/emit/enderEmit/cPais,...") are left out on both sides.
// Empty when equal, otherwise the first difference.
std::string CompararInfNFe(const std::string& nosso, const std::string& amostra, const std::string& ignorar);

// The text between the first <tag> and its </tag>; empty when missing.
std::string Elemento(const std::string& xml, const std::string& tag);

}  // namespace zorv::fiscal::nfeteste

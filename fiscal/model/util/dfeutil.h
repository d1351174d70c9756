#pragma once
#include <string>

namespace zorv::fiscal {

// Access key for display: digits in groups of four separated by one blank.
std::string FormatarChaveAcesso(const std::string& chave);
// Import declaration number (nDI) checks; the writer accepts either.
bool ValidarNumeroDI(const std::string& valor);
bool ValidarNumeroDIAno(const std::string& valor);
// Export registration number (nRE).
bool ValidarNumeroRE(const std::string& valor);
// Drawback act number (9 digits, or 11 with two leading digits).
bool ValidarNumeroDrawback(const std::string& valor);
// RECOPI number (20 digits, two check digits).
bool ValidarNumeroRECOPI(const std::string& valor);
// NVE code: always accepted.
bool ValidarNVE(const std::string& valor);
// Value of the first Id="..." attribute (from the sixth character on), "" when none;
// throws EZorvDFeException when a quote is missing.
std::string ExtrairURI(const std::string& xml);
// True when the text already holds a signature element.
bool XMLAssinado(const std::string& xml);

}  // namespace zorv::fiscal

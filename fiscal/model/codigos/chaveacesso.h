#pragma once
// The 44-digit access key of an NF-e/NFC-e (and the CT-e variant) with its modulo-11 digit.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/datetime.h"

namespace zorv::fiscal {

// Builds "NFe" + 44 digits. cNF 0 is replaced by a code drawn from a cryptographic source
// (1..99,999,998, never nNF); -1 uses CodigoNumericoDoNumero(nNF); -2 writes zeros.
// False with Chave empty on any failure; never throws.
bool GerarChaveAcesso(std::string& Chave, int cUF, int& cNF, int mod, int serie, int nNF, int tpEmis,
                      platform::TDateTime dEmi, std::string_view CNPJCPF);
// Builds "CTe" + 44 digits with a 9-digit code (0 drawn as above, 1..999,999,998; -1 derived).
bool GerarChaveAcessoCTe(std::string& Chave, int cUF, int& Codigo, int mod, int serie, int numero,
                         platform::TDateTime dEmi, std::string_view CNPJ);
// Modulo-11 digit of the first 43 digits of the key; false unless it has exactly 43 digits.
bool GerarDigitoChave(int& Digito, std::string_view Chave);
// Eight-digit numeric code derived from a document number; throws EConvertError when negative.
int CodigoNumericoDoNumero(std::int64_t numero);
// True for 44 digits with the right digit, state, year-month and issuer CNPJ; never throws.
bool ValidarChave(std::string_view Chave);
// Numeric code of the key (8 digits from 36 for version 2.00 or more, else 9 from 35); throws EConvertError.
int CodigoNumericoDaChave(std::string_view Chave, double Versao);
// The key's last character as a number; throws EConvertError.
int DigitoDaChave(std::string_view Chave);
// Digits 21-22 of a valid key; empty otherwise.
std::string ModeloDaChave(std::string_view Chave);
// The first two characters as a number; 0 when they are not one.
int CodigoUFDaChave(std::string_view Chave);

}  // namespace zorv::fiscal

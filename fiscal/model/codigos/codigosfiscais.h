#pragma once
// State codes and the code checks of the invoice writer's validations.
#include <string>
#include <string_view>

namespace zorv::fiscal {

// Abbreviation of a state code (90 and 91 give "DF"); empty when invalid.
std::string CodigoUFParaUF(int codigo);
// Code of one of the 27 states; 0 for "EX" and unknown abbreviations (exact upper case).
int UFParaCodigoUF(std::string_view uf);
// True for the 27 state codes and 90, 91.
bool ValidarCodigoUF(int codigo);
// True for the 27 abbreviations and "EX".
bool ValidarUF(std::string_view uf);
// 1 for a code accepted as it is, 0 when its check digit agrees, -1 when invalid.
int ValidarCodigoPais(int codigo);
// True for a valid 7-digit municipality code (9999999 is abroad).
bool ValidarMunicipio(int codigo);
// True when the SUFRAMA registration's ninth digit agrees.
bool ValidarISUF(std::string_view isuf);
// True for an item of the national service list written without its point (101 for 1.01).
bool ItemListaServicoValido(int item);
// True only for model 1 (the paper invoice a document may refer to).
bool ValidarModeloNF(int modelo);
// True for 4 digits whose last two are a month 01..12.
bool ValidarAAMM(std::string_view aamm);
// True when ValidarCNPJ / ValidarCPF / ValidarIE report nothing.
bool CNPJValido(std::string_view cnpj);
bool CPFValido(std::string_view cpf);
bool IEValida(std::string_view ie, std::string_view uf);

}  // namespace zorv::fiscal

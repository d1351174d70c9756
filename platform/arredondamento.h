#pragma once
// The one decimal-rounding engine: every number the program shows, prints, writes to an XML or
// stores as text is rounded here, halves away from zero.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/currency.h"

namespace zorv::platform {

// How many significant digits of a double are read before it is rounded to its decimals.
enum class Digitos : int {
    Geral = 15,    // the general number format (FormatFloat, FloatToStrF)
    Mascara = 18,  // the fiscal format masks and the XML writer
};

// A number rounded to a fixed count of decimals.
struct Arredondado {
    bool negativo = false;  // below zero and not every kept digit is zero
    std::string inteiros;   // integral digits without leading zeros ("" for zero)
    std::string decimais;   // exactly the decimals asked for

    bool zero() const { return inteiros.empty() && decimais.find_first_not_of('0') == std::string::npos; }
    // "-12.30", "0.00", "3": the digits with the separator and a sign when negative.
    std::string texto(char separador = '.') const;
};

// The double read with the rule's significant digits (themselves rounded half away from zero),
// then rounded half away from zero to `decimais` places (0 to 30).
Arredondado Arredondar(double valor, Digitos regra, int decimais);
// The amount rounded half away from zero to `decimais` places; exact, no significant-digit rule.
Arredondado Arredondar(Currency valor, int decimais);
// The fixed-point number valor x 10^-casas (casas from 0), exact, rounded half away from zero to
// `decimais` places.
Arredondado Arredondar(std::int64_t valor, int casas, int decimais);

}  // namespace zorv::platform

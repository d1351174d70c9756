#pragma once
// Number conversions and format masks, independent of the process locale.
#include <string>
#include <string_view>

namespace zorv::fiscal {

// Number of a text with "." or "," as decimal separator; throws zorv::EConvertError otherwise.
double TextoParaFloat(std::string_view texto);
// As TextoParaFloat, the default for an empty or invalid text.
double TextoParaFloatPadrao(std::string_view texto, double padrao = 0);
// Value by the mask (general form with 15 digits when empty), no grouping, the given decimal separator.
std::string FloatParaTexto(double valor, char separadorDecimal = '.', std::string_view mascara = "");
// Value by the mask ("0.00" when empty) with "," decimal and "." thousands separators.
std::string FormatarNumeroBR(double valor, std::string_view mascara = "");
// "0" for 0 or less decimals, else "0." and that many zeros.
std::string MascaraDecimais(int decimais);
// Value by a format mask ('0', '#', '.', ','), read with 18 significant digits and rounded halves
// away from zero, with the given separators.
std::string FormatarMascara(double valor, std::string_view mascara, char separadorDecimal, char separadorMilhar);

}  // namespace zorv::fiscal

#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "platform/arredondamento.h"
#include "platform/currency.h"

namespace zorv::platform {

// The program's number and date formats (the process locale stays "C").
struct Formatos {
    char DecimalSeparator = ',';
    char ThousandSeparator = '.';
    std::string ShortDateFormat = "dd/mm/yyyy";
    std::string LongTimeFormat = "hh:nn:ss";
    int CurrencyDecimals = 2;

    // The formats the program starts with; callers pass these (or others) to every routine below.
    static Formatos& Padrao();
};

// Formats a number with a format mask: '0' a digit shown always, '#' one shown only when
// significant, the first '.' the decimal point (the '0'/'#' after it give the decimals), a ','
// before it turns on grouping in threes; quoted text is literal; "positive;negative;zero"
// sections. The value is read with the rule's significant digits and rounded by the shared
// engine; a negative value gets a leading '-'.
std::string FormatarComMascara(double valor, Digitos regra, std::string_view mascara, char decimal, char milhar);
// As above for an amount: its exact digits, rounded half away from zero.
std::string FormatarComMascara(Currency valor, std::string_view mascara, char decimal, char milhar);

// Formats a number with a pattern of "0", "#", "," (thousands) and "." (decimal point), as in
// "###,###,##0.00"; the output uses the given separators. Reads the value with 15 significant
// digits (the general format), then rounds half away from zero.
std::string FormatFloat(const std::string& pattern, double value, const Formatos& f);
// The number with `decimals` decimals and no thousands separator ("1234,50").
std::string FloatToStrF(double value, int decimals, const Formatos& f);
// Shortest text of the number with the decimal separator ("12,5", "3").
std::string FloatToStr(double value, const Formatos& f);
// Parses a number written with the decimal separator (no thousands separator); nullopt when it is not one.
std::optional<double> StrToFloat(const std::string& text, const Formatos& f);
// Parses a Currency written with the decimal separator; nullopt when it is not one.
std::optional<platform::Currency> StrToCurr(const std::string& text, const Formatos& f);

}  // namespace zorv::platform

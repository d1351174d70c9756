/*
 * Parses and formats numbers with separators chosen by the caller. The formatters meet in
 * FormatarMascara, which handles an empty mask itself and hands others to the platform.
 */
#include "fiscal/model/util/zorvutil_numero.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>

#include "fiscal/model/util/zorvutil_texto.h"
#include "platform/exception.h"
#include "platform/formatos.h"

namespace zorv::fiscal {

double TextoParaFloat(std::string_view texto) {
    std::string t = Aparar(texto);
    for (char& c : t)
        if (c == ',') c = '.';
    const char* b = t.data();
    const char* e = t.data() + t.size();
    // from_chars accepts a leading '-' but not '+'.
    if (b != e && *b == '+') ++b;
    double v = 0;
    const auto r = std::from_chars(b, e, v);
    // The whole text must be consumed: "1,5" gives 1.5, but "1.234,56" becomes "1.234.56", stops
    // at the second point and throws. Infinity and NaN are refused too.
    if (t.empty() || r.ec != std::errc() || r.ptr != e || !std::isfinite(v))
        throw platform::EConvertError("'" + std::string(texto) + "' não é um valor numérico válido");
    return v;
}

double TextoParaFloatPadrao(std::string_view texto, double padrao) {
    if (texto.empty()) return padrao;
    try {
        return TextoParaFloat(texto);
    } catch (const std::exception&) {
        return padrao;
    }
}

std::string FormatarMascara(double valor, std::string_view mascara, char separadorDecimal, char separadorMilhar) {
    if (mascara.empty()) {
        char buf[64];
        // The comparison also matches negative zero, which would otherwise print as "-0".
        std::snprintf(buf, sizeof buf, "%.15g", valor == 0 ? 0.0 : valor);
        std::string r(buf);
        for (char& c : r)
            if (c == '.') c = separadorDecimal;
        return r;
    }
    return platform::FormatarComMascara(valor, platform::Digitos::Mascara, mascara, separadorDecimal, separadorMilhar);
}

std::string FloatParaTexto(double valor, char separadorDecimal, std::string_view mascara) {
    // The zero character stands for no thousands separator.
    return FormatarMascara(valor, mascara, separadorDecimal, '\0');
}

std::string FormatarNumeroBR(double valor, std::string_view mascara) {
    return FormatarMascara(valor, mascara.empty() ? std::string_view("0.00") : mascara, ',', '.');
}

std::string MascaraDecimais(int decimais) {
    if (decimais <= 0) return "0";
    return "0." + std::string(static_cast<std::size_t>(decimais), '0');
}

}  // namespace zorv::fiscal

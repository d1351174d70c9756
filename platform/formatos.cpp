/*
 * Turns numbers into text and back, with the separators the caller passes in. For output, formatar
 * splits the mask into sections, lerMascara reads one into counts and literal text, the rounding
 * engine gives the digits for that many decimals, and formatarSecao puts them together. Both
 * FormatarComMascara overloads share this path and differ in the rounding call they hand over. The
 * parsing routines swap the decimal separator for a point first and answer bad input with nullopt.
 */
#include "platform/formatos.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/texto.h"

namespace zorv::platform {

// One object shared by all callers: a change made through the reference is seen by every later
// user of it.
Formatos& Formatos::Padrao() {
    static Formatos f;
    return f;
}

namespace {

// One section of a format mask.
struct Mascara {
    std::string prefixo, sufixo;
    int minInteiros = 0;  // '0' positions before the point
    int decimais = 0;     // '0'/'#' positions after the point
    int minDecimais = 0;  // up to the last '0' after the point
    bool agrupar = false;
};

// Text before the first digit position becomes the prefix, text after the last one the suffix, and
// text between positions is dropped. "R$ #,##0.00" gives prefix "R$ ", agrupar true, minInteiros
// 1, decimais 2 and minDecimais 2.
Mascara lerMascara(std::string_view m) {
    Mascara r;
    bool ponto = false, digitoVisto = false;
    std::string literal;
    for (std::size_t i = 0; i < m.size(); ++i) {
        const char c = m[i];
        if (c == '"' || c == '\'') {
            const std::size_t f = m.find(c, i + 1);
            // An unclosed quote takes the rest of the mask as literal text.
            literal += std::string(m.substr(i + 1, (f == std::string_view::npos ? m.size() : f) - i - 1));
            i = f == std::string_view::npos ? m.size() : f;
            continue;
        }
        if (c == '0' || c == '#') {
            if (!digitoVisto) r.prefixo = literal;
            literal.clear();
            digitoVisto = true;
            if (ponto) {
                ++r.decimais;
                if (c == '0') r.minDecimais = r.decimais;
            } else if (c == '0') {
                ++r.minInteiros;
            }
        } else if (c == '.' && !ponto) {
            ponto = true;
        } else if (c == ',' && !ponto) {
            r.agrupar = true;
        } else {
            literal += c;
        }
    }
    if (digitoVisto)
        r.sufixo = literal;
    else
        r.prefixo = literal;
    return r;
}

std::string formatarSecao(Arredondado a, const Mascara& m, char decimal, char milhar, bool comSinal) {
    std::string& inteira = a.inteiros;
    std::string& fracao = a.decimais;
    // Cuts trailing zeros down to minDecimais: decimals "50" under "0.0#" become "5".
    while (static_cast<int>(fracao.size()) > m.minDecimais && !fracao.empty() && fracao.back() == '0')
        fracao.pop_back();
    if (static_cast<int>(inteira.size()) < m.minInteiros)
        inteira.insert(0, static_cast<std::size_t>(m.minInteiros) - inteira.size(), '0');
    // Runs after the zero padding, so added zeros are grouped too. For 1234567, n is 7 and a
    // separator goes before i = 1 and i = 4, giving 1.234.567 with '.'.
    if (m.agrupar && milhar != '\0' && inteira.size() > 3) {
        std::string g;
        const std::size_t n = inteira.size();
        for (std::size_t i = 0; i < n; ++i) {
            if (i > 0 && (n - i) % 3 == 0) g += milhar;
            g += inteira[i];
        }
        inteira = g;
    }
    std::string r = m.prefixo;
    if (comSinal && a.negativo) r += '-';
    r += inteira;
    if (!fracao.empty()) r += decimal + fracao;
    return r + m.sufixo;
}

// Sections "positive;negative;zero" (the negative one for a value below zero); `arredondar` gives the value's digits
// for a count of decimals.
template <class F>
std::string formatar(F arredondar, bool negativo, std::string_view mascara, char decimal, char milhar) {
    std::vector<std::string_view> secoes;
    std::size_t a = 0;
    // i runs one past the end so that the last section is stored as well; even an empty mask
    // yields one, which secoes[0] needs.
    for (std::size_t i = 0; i <= mascara.size(); ++i)
        if (i == mascara.size() || mascara[i] == ';') {
            secoes.push_back(mascara.substr(a, i - a));
            a = i + 1;
        }
    const Mascara principal = lerMascara(secoes[0]);
    const Arredondado v = arredondar(principal.decimais);
    // The sign is that of the value before rounding, so one that rounds to zero still takes this
    // section. No '-' is added, since the section's own text marks the value, as in "(0.00)".
    if (negativo && secoes.size() >= 2 && !secoes[1].empty()) {
        const Mascara negativa = lerMascara(secoes[1]);
        return formatarSecao(arredondar(negativa.decimais), negativa, decimal, milhar, false);
    }
    if (secoes.size() >= 3 && !secoes[2].empty() && v.zero()) {
        const Mascara zero = lerMascara(secoes[2]);
        // Formats a plain 0.0, not the value, so a section with more decimals cannot bring back
        // digits that the first rounding dropped.
        return formatarSecao(Arredondar(0.0, Digitos::Geral, zero.decimais), zero, decimal, milhar, false);
    }
    return formatarSecao(v, principal, decimal, milhar, true);
}

}  // namespace

std::string FormatarComMascara(double valor, Digitos regra, std::string_view mascara, char decimal, char milhar) {
    if (std::isnan(valor)) return "NAN";
    if (std::isinf(valor)) return valor < 0 ? "-INF" : "INF";
    return formatar([&](int casas) { return Arredondar(valor, regra, casas); }, valor < 0, mascara, decimal, milhar);
}

std::string FormatarComMascara(Currency valor, std::string_view mascara, char decimal, char milhar) {
    return formatar([&](int casas) { return Arredondar(valor, casas); }, valor.raw() < 0, mascara, decimal, milhar);
}

std::string FormatFloat(const std::string& pattern, double value, const Formatos& f) {
    return FormatarComMascara(value, Digitos::Geral, pattern, f.DecimalSeparator, f.ThousandSeparator);
}

std::string FloatToStrF(double value, int decimals, const Formatos& f) {
    std::string pattern = "0";
    if (decimals > 0) pattern += "." + std::string(static_cast<std::size_t>(decimals), '0');
    return FormatFloat(pattern, value, f);
}

std::string FloatToStr(double value, const Formatos& f) {
    char buf[64];
    // Fifteen digits hide binary residue: 0.1 + 0.2 prints as 0,3 with a comma separator. From
    // 1e15 on the text has an exponent.
    std::snprintf(buf, sizeof buf, "%.15g", value);
    std::string s = buf;
    for (char& c : s)
        if (c == '.') c = f.DecimalSeparator;
    return s;
}

std::optional<double> StrToFloat(const std::string& text, const Formatos& f) {
    std::string t;
    for (char c : text) {
        if (c == f.DecimalSeparator)
            t += '.';
        else if (c == '.')
            return std::nullopt;  // a "." that is not the separator
        else
            t += c;
    }
    t = trimSoEspacos(t);
    if (t.empty()) return std::nullopt;
    // strtod alone would also take "inf", "nan" and hexadecimal; this test keeps them out.
    for (char c : t)
        if (!(std::isdigit(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E'))
            return std::nullopt;
    char* end = nullptr;
    double v = std::strtod(t.c_str(), &end);
    // Leftovers fail the whole text: with a comma separator "1,2,3" becomes "1.2.3", and strtod
    // stops at the second point.
    if (!end || *end != '\0') return std::nullopt;
    return v;
}

std::optional<platform::Currency> StrToCurr(const std::string& text, const Formatos& f) {
    std::string t;
    for (char c : text) {
        if (c == f.DecimalSeparator)
            t += '.';
        else if (c == '.')
            return std::nullopt;
        else
            t += c;
    }
    // parse reports bad text by throwing; callers get nullopt instead.
    try {
        return platform::Currency::parse(t);
    } catch (...) {
        return std::nullopt;
    }
}

}  // namespace zorv::platform

#include "fiscal/model/util/zorvutil_numero.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "fiscal/model/util/zorvutil_texto.h"
#include "platform/exception.h"

namespace zorv::fiscal {

namespace {

// One section of a format mask.
struct Mascara {
    std::string prefixo, sufixo;
    int minInteiros = 0;  // '0' positions before the point
    int decimais = 0;     // '0'/'#' positions after the point
    int minDecimais = 0;  // up to the last '0' after the point
    bool agrupar = false;
};

Mascara lerMascara(std::string_view m) {
    Mascara r;
    bool ponto = false, digitoVisto = false;
    std::string literal;
    for (std::size_t i = 0; i < m.size(); ++i) {
        const char c = m[i];
        if (c == '"' || c == '\'') {
            const std::size_t f = m.find(c, i + 1);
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

// Digits of |v| rounded half away from zero to the given decimals, from its 18 significant digits.
// Returns the integer digits and the decimal digits.
std::pair<std::string, std::string> arredondar(double v, int decimais) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.17e", std::fabs(v));
    std::string s(buf);
    const std::size_t e = s.find('e');
    const int expoente = std::stoi(s.substr(e + 1));
    std::string digitos;
    for (std::size_t i = 0; i < e; ++i)
        if (s[i] >= '0' && s[i] <= '9') digitos += s[i];
    // digitos[0] has weight 10^expoente; place the point.
    int inteiros = expoente + 1;
    if (inteiros <= 0) {
        digitos.insert(0, static_cast<std::size_t>(1 - inteiros), '0');
        inteiros = 1;
    }
    const std::size_t corte = static_cast<std::size_t>(inteiros + decimais);
    if (digitos.size() < corte + 1) digitos.append(corte + 1 - digitos.size(), '0');
    const bool sobe = digitos[corte] >= '5';
    digitos.resize(corte);
    if (sobe) {
        int i = static_cast<int>(corte) - 1;
        while (i >= 0 && digitos[static_cast<std::size_t>(i)] == '9') digitos[static_cast<std::size_t>(i--)] = '0';
        if (i >= 0) {
            ++digitos[static_cast<std::size_t>(i)];
        } else {
            digitos.insert(0, 1, '1');
            ++inteiros;
        }
    }
    std::string parteInteira = digitos.substr(0, static_cast<std::size_t>(inteiros));
    const std::size_t nz = parteInteira.find_first_not_of('0');
    parteInteira = nz == std::string::npos ? std::string() : parteInteira.substr(nz);
    return {parteInteira, digitos.substr(static_cast<std::size_t>(inteiros))};
}

std::string formatarSecao(double valor, const Mascara& m, char decimal, char milhar, bool comSinal) {
    auto [inteira, fracao] = arredondar(valor, m.decimais);
    while (static_cast<int>(fracao.size()) > m.minDecimais && !fracao.empty() && fracao.back() == '0')
        fracao.pop_back();
    if (static_cast<int>(inteira.size()) < m.minInteiros)
        inteira.insert(0, static_cast<std::size_t>(m.minInteiros) - inteira.size(), '0');
    if (m.agrupar && milhar != '\0' && inteira.size() > 3) {
        std::string g;
        const std::size_t n = inteira.size();
        for (std::size_t i = 0; i < n; ++i) {
            if (i > 0 && (n - i) % 3 == 0) g += milhar;
            g += inteira[i];
        }
        inteira = g;
    }
    const bool zero =
        inteira.find_first_not_of("0") == std::string::npos && fracao.find_first_not_of('0') == std::string::npos;
    std::string r = m.prefixo;
    if (comSinal && valor < 0 && !zero) r += '-';
    r += inteira;
    if (!fracao.empty()) r += decimal + fracao;
    return r + m.sufixo;
}

std::string formatar(double valor, std::string_view mascara, char decimal, char milhar) {
    if (std::isnan(valor)) return "NAN";
    if (std::isinf(valor)) return valor < 0 ? "-INF" : "INF";
    std::vector<std::string_view> secoes;
    std::size_t a = 0;
    for (std::size_t i = 0; i <= mascara.size(); ++i)
        if (i == mascara.size() || mascara[i] == ';') {
            secoes.push_back(mascara.substr(a, i - a));
            a = i + 1;
        }
    const Mascara principal = lerMascara(secoes[0]);
    if (valor < 0 && secoes.size() >= 2 && !secoes[1].empty())
        return formatarSecao(valor, lerMascara(secoes[1]), decimal, milhar, false);
    if (secoes.size() >= 3 && !secoes[2].empty()) {
        const auto [i, f] = arredondar(valor, principal.decimais);
        if (i.empty() && f.find_first_not_of('0') == std::string::npos)
            return formatarSecao(0, lerMascara(secoes[2]), decimal, milhar, false);
    }
    return formatarSecao(valor, principal, decimal, milhar, true);
}

}  // namespace

double TextoParaFloat(std::string_view texto) {
    std::string t = Aparar(texto);
    for (char& c : t)
        if (c == ',') c = '.';
    const char* b = t.data();
    const char* e = t.data() + t.size();
    if (b != e && *b == '+') ++b;
    double v = 0;
    const auto r = std::from_chars(b, e, v);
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
        std::snprintf(buf, sizeof buf, "%.15g", valor == 0 ? 0.0 : valor);
        std::string r(buf);
        for (char& c : r)
            if (c == '.') c = separadorDecimal;
        return r;
    }
    return formatar(valor, mascara, separadorDecimal, separadorMilhar);
}

std::string FloatParaTexto(double valor, char separadorDecimal, std::string_view mascara) {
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

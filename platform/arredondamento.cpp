#include "platform/arredondamento.h"

#include <charconv>
#include <cmath>

namespace zorv::platform {

namespace {

// Rounds the digit run `d` (a decimal number whose first `inteiros` digits are integral) half
// away from zero at `corte` digits; the run may gain a leading '1'. Returns the new integral count.
int arredondarEm(std::string& d, int inteiros, std::size_t corte) {
    if (d.size() <= corte) {
        d.append(corte - d.size(), '0');
        return inteiros;
    }
    const bool sobe = d[corte] >= '5';
    d.resize(corte);
    if (!sobe) return inteiros;
    std::size_t i = corte;
    while (i > 0 && d[i - 1] == '9') d[--i] = '0';
    if (i > 0) {
        ++d[i - 1];
        return inteiros;
    }
    d.insert(d.begin(), '1');
    return inteiros + 1;
}

// Splits a run of digits with `inteiros` integral digits (may be zero or negative: leading
// zeros of the fraction) into the result, rounding at `decimais` places.
Arredondado montar(bool negativo, std::string digitos, int inteiros, int decimais) {
    if (inteiros < 0) {
        digitos.insert(0, static_cast<std::size_t>(-inteiros), '0');
        inteiros = 0;
    }
    inteiros = arredondarEm(digitos, inteiros, static_cast<std::size_t>(inteiros + decimais));
    Arredondado r;
    const auto n = static_cast<std::size_t>(inteiros);
    const std::size_t nz = digitos.find_first_not_of('0');
    r.inteiros = nz == std::string::npos || nz >= n ? std::string() : digitos.substr(nz, n - nz);
    r.decimais = digitos.substr(n);
    r.negativo = negativo && !r.zero();
    return r;
}

}  // namespace

std::string Arredondado::texto(char separador) const {
    std::string s;
    s.reserve(inteiros.size() + decimais.size() + 3);
    if (negativo) s += '-';
    if (inteiros.empty())
        s += '0';
    else
        s += inteiros;
    if (!decimais.empty()) {
        s += separador;
        s += decimais;
    }
    return s;
}

Arredondado Arredondar(double valor, Digitos regra, int decimais) {
    if (decimais < 0) decimais = 0;
    if (decimais > 30) decimais = 30;
    if (!std::isfinite(valor) || valor == 0) return montar(false, std::string(), 0, decimais);
    // Forty exact digits are enough to tell a true half at the 18th digit from a near one.
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, std::fabs(valor), std::chars_format::scientific, 39);
    const std::string_view s(buf, static_cast<std::size_t>(r.ptr - buf));
    const std::size_t e = s.find('e');
    int expoente = 0;
    std::from_chars(s.data() + e + 1 + (s[e + 1] == '+' ? 1 : 0), s.data() + s.size(), expoente);
    std::string digitos;
    digitos.reserve(48);
    for (std::size_t i = 0; i < e; ++i)
        if (s[i] != '.') digitos += s[i];
    // The first digit weighs 10^expoente; keep the rule's significant digits.
    int inteiros = arredondarEm(digitos, expoente + 1, static_cast<std::size_t>(regra));
    return montar(valor < 0, std::move(digitos), inteiros, decimais);
}

Arredondado Arredondar(Currency valor, int decimais) { return Arredondar(valor.raw(), 4, decimais); }

Arredondado Arredondar(std::int64_t valor, int casas, int decimais) {
    if (decimais < 0) decimais = 0;
    if (decimais > 30) decimais = 30;
    if (casas < 0) casas = 0;
    const std::uint64_t a =
        valor < 0 ? static_cast<std::uint64_t>(-(valor + 1)) + 1 : static_cast<std::uint64_t>(valor);
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, a);
    std::string digitos(buf, r.ptr);
    const int inteiros = static_cast<int>(digitos.size()) - casas;
    return montar(valor < 0, std::move(digitos), inteiros, decimais);
}

}  // namespace zorv::platform

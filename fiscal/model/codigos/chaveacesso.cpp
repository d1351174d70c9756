/*
 * Builds, checks and takes apart the 44-digit access key of fiscal documents. Both builders settle
 * the numeric code first, lay the fields out as a 43-digit body behind a three-letter prefix, and
 * let montar append the digit from GerarDigitoChave. ValidarChave recomputes that digit, then
 * hands slices of the key to the state, year-month and CNPJ checks. The readers at the end cut
 * fields out by position, so widths in the builders and offsets in the readers must change
 * together.
 */
#include "fiscal/model/codigos/chaveacesso.h"

#include <sys/random.h>

#include <cerrno>
#include <cstdint>

#include "fiscal/model/codigos/codigosfiscais.h"
#include "fiscal/model/util/zorvutil_texto.h"
#include "fiscal/model/xml/textoxml.h"
#include "platform/exception.h"

namespace zorv::fiscal {

namespace {
// Uniform draw from 1 to maximo from the system's cryptographic source, never equal to evitar.
int sortearCodigo(std::uint32_t maximo, std::int64_t evitar) {
    // A multiple of maximo; draws at or above it are discarded, because keeping them would make
    // low remainders likelier. For maximo 99999998 it is 42 * 99999998 = 4199999916.
    const std::uint32_t limite = UINT32_MAX - UINT32_MAX % maximo;
    for (;;) {
        std::uint32_t v = 0;
        const ssize_t n = ::getrandom(&v, sizeof v, 0);
        if (n != static_cast<ssize_t>(sizeof v)) {
            if (n < 0 && errno == EINTR) continue;
            throw platform::Exception("Falha ao obter número aleatório do sistema");
        }
        if (v >= limite) continue;
        const int codigo = static_cast<int>(v % maximo) + 1;
        if (codigo != evitar) return codigo;
    }
}

int lerInteiro(std::string_view s) {
    // Nine digits at most keep std::stoi within a 32-bit int, since 999999999 is below 2147483647.
    if (!TextoSoDigitos(s) || s.size() > 9)
        throw platform::EConvertError("'" + std::string(s) + "' não é um número válido");
    return std::stoi(std::string(s));
}

// Digits of the CNPJ/CPF followed by zeros, cut to 14.
std::string documento14(std::string_view cnpjcpf) {
    return (SomenteNumeros(cnpjcpf) + std::string(14, '0')).substr(0, 14);
}

bool montar(std::string& Chave, std::string corpo) {
    int digito = 0;
    if (!GerarDigitoChave(digito, corpo)) return false;
    Chave = std::move(corpo) + std::to_string(digito);
    return true;
}
}  // namespace

bool GerarChaveAcesso(std::string& Chave, int cUF, int& cNF, int mod, int serie, int nNF, int tpEmis,
                      platform::TDateTime dEmi, std::string_view CNPJCPF) {
    Chave.clear();
    try {
        int codigo = cNF;
        if (cNF == 0) {
            codigo = sortearCodigo(99999998u, nNF);
            // The caller receives the drawn code, even if a later step fails; the -1 and -2 cases
            // leave cNF as passed.
            cNF = codigo;
        } else if (cNF == -1) {
            codigo = CodigoNumericoDoNumero(nNF);
        } else if (cNF == -2) {
            codigo = 0;
        }
        const platform::DateParts d = platform::DecodeDate(dEmi);
        // The widths 2+2+2+14+2+3+9+1+8 add up to the 43 digits montar needs; the letters NFe do
        // not count.
        std::string corpo = "NFe" + InteiroComZeros(cUF, 2) + InteiroComZeros(d.year, 2) + InteiroComZeros(d.month, 2) +
                            documento14(CNPJCPF) + InteiroComZeros(mod, 2) + InteiroComZeros(serie, 3) +
                            InteiroComZeros(nNF, 9) + InteiroComZeros(tpEmis, 1) + InteiroComZeros(codigo, 8);
        return montar(Chave, std::move(corpo));
    } catch (...) {
        Chave.clear();
        return false;
    }
}

bool GerarChaveAcessoCTe(std::string& Chave, int cUF, int& Codigo, int mod, int serie, int numero,
                         platform::TDateTime dEmi, std::string_view CNPJ) {
    Chave.clear();
    try {
        int codigo = Codigo;
        if (Codigo == 0) {
            codigo = sortearCodigo(999999998u, numero);
            Codigo = codigo;
        } else if (Codigo == -1) {
            codigo = CodigoNumericoDoNumero(numero);
        }
        const platform::DateParts d = platform::DecodeDate(dEmi);
        std::string corpo = "CTe" + InteiroComZeros(cUF, 2) + InteiroComZeros(d.year, 2) + InteiroComZeros(d.month, 2) +
                            documento14(CNPJ) + InteiroComZeros(mod, 2) + InteiroComZeros(serie, 3) +
                            InteiroComZeros(numero, 9) + InteiroComZeros(codigo, 9);
        return montar(Chave, std::move(corpo));
    } catch (...) {
        Chave.clear();
        return false;
    }
}

bool GerarDigitoChave(int& Digito, std::string_view Chave) {
    static constexpr std::string_view kPesos = "4329876543298765432987654329876543298765432";
    const std::string d = SomenteNumeros(Chave);
    Digito = 0;
    if (d.size() < 43) return false;
    int soma = 0;
    for (std::size_t i = 0; i < 43; ++i) soma += (d[i] - '0') * (kPesos[i] - '0');
    const int r = soma % 11;
    // Remainders 0 and 1 would give 11 and 10, which are not single digits, so both become 0. A
    // sum of 25 leaves 3 and gives 8.
    Digito = (r == 0 || r == 1) ? 0 : 11 - r;
    // For a longer input Digito holds the digit of the first 43, yet the result is false, so a
    // complete key must be cut before the call.
    return d.size() == 43;
}

int CodigoNumericoDoNumero(std::int64_t numero) {
    if (numero < 0)
        throw platform::EConvertError("Número negativo não gera código numérico: " + std::to_string(numero));
    const std::string n = std::to_string(numero);
    std::string s;
    for (int i = 0; i < 10; ++i) s += n;
    // Each round weighs the first nine characters by 2 to 10 and puts the remainder in front,
    // where the next round reads it. For number 1 the first sum is 54, remainder 10, which adds
    // two characters; the second is 51, remainder 7. After nine rounds the eight characters kept
    // come from remainders only.
    for (int vez = 0; vez < 9; ++vez) {
        int soma = 0;
        for (int k = 1; k <= 9; ++k) soma += (s[static_cast<std::size_t>(k - 1)] - '0') * (k + 1);
        s = std::to_string(soma % 11) + s;
    }
    return std::stoi(s.substr(0, 8));
}

bool ValidarChave(std::string_view Chave) {
    try {
        const std::string d = SomenteNumeros(Chave);
        if (d.size() != 44) return false;
        int digito = 0;
        if (!GerarDigitoChave(digito, d.substr(0, 43)) || digito != d[43] - '0') return false;
        if (!ValidarCodigoUF(std::stoi(d.substr(0, 2)))) return false;
        if (!ValidarAAMM(d.substr(2, 4))) return false;
        return CNPJValido(d.substr(6, 14));
    } catch (...) {
        return false;
    }
}

int CodigoNumericoDaChave(std::string_view Chave, double Versao) {
    const std::string d = SomenteNumeros(Chave);
    const bool v2 = Versao >= 2.00;
    // Zero-based offsets: GerarChaveAcesso puts the emission type at 34 and its 8-digit code at
    // 35, while the 9-digit code of GerarChaveAcessoCTe starts at 34.
    const std::size_t inicio = v2 ? 35 : 34, tamanho = v2 ? 8 : 9;
    return lerInteiro(inicio < d.size() ? std::string_view(d).substr(inicio, tamanho) : std::string_view());
}

int DigitoDaChave(std::string_view Chave) { return lerInteiro(Chave.empty() ? Chave : Chave.substr(Chave.size() - 1)); }

std::string ModeloDaChave(std::string_view Chave) {
    const std::string d = SomenteNumeros(Chave);
    return ValidarChave(d) ? d.substr(20, 2) : std::string();
}

// Looks at the raw text, not at its digits, so a key that still has its NFe prefix gives 0.
int CodigoUFDaChave(std::string_view Chave) {
    const std::string_view s = Chave.substr(0, 2);
    return TextoSoDigitos(s) ? std::stoi(std::string(s)) : 0;
}

}  // namespace zorv::fiscal

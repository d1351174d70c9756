/*
 * Checks a state registration against a layout and check-digit rules chosen by UF. descrever turns
 * the UF, and for some states the length or value of the number, into a Descricao, and may fill
 * the number with zeros on the way. The main routine then right-aligns the number in 14 columns,
 * tests each position against the layout and computes the digits X and Y, in that order. Right
 * alignment is what lets layouts of different lengths share the same weight rows.
 */
#include "fiscal/model/validadores/validador_ie.h"

#include <array>
#include <optional>

#include "fiscal/model/util/zorvutil_texto.h"
#include "fiscal/model/validadores/validador.h"
#include "platform/texto.h"

namespace zorv::fiscal::detail {

namespace {

// Weight rows; column I weighs the I-th character from the right of the 14-character text.
// clang-format off
constexpr int kPesos[13][14] = {
    {0, 2, 3, 4, 5, 6, 7, 8, 9, 2, 3, 4, 5, 6},  // 1
    {0, 0, 2, 3, 4, 5, 6, 7, 8, 9, 2, 3, 4, 5},  // 2
    {2, 0, 3, 4, 5, 6, 7, 8, 9, 2, 3, 4, 5, 6},  // 3
    {0, 2, 3, 4, 5, 6, 0, 0, 0, 0, 0, 0, 0, 0},  // 4
    {0, 8, 7, 6, 5, 4, 3, 2, 1, 0, 0, 0, 0, 0},  // 5
    {0, 2, 3, 4, 5, 6, 7, 0, 0, 8, 9, 0, 0, 0},  // 6
    {0, 2, 3, 4, 5, 6, 7, 8, 9, 1, 2, 3, 4, 5},  // 7
    {0, 2, 3, 4, 5, 6, 7, 2, 3, 4, 5, 6, 7, 8},  // 8
    {0, 0, 2, 3, 4, 5, 6, 7, 2, 3, 4, 5, 6, 7},  // 9
    {0, 0, 2, 1, 2, 1, 2, 1, 2, 1, 1, 2, 1, 0},  // 10
    {0, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 2, 3, 0},  // 11
    {0, 0, 0, 0, 10, 8, 7, 6, 5, 4, 3, 1, 0, 0},  // 12
    {0, 2, 3, 4, 5, 6, 7, 8, 9, 10, 2, 3, 0, 0},  // 13
};
// clang-format on

constexpr std::size_t kLargura = 14;

// A check-digit rule: letters A (add the tens of each product), B (sum x 10),
// C (sum + 5 + 4 x the digit for 11), E (modulus minus remainder); row 0 means no digit.
struct Regra {
    std::string_view letras;
    // Divides the sum, so a rule with a row must set it; the default 0 is left only where linha is
    // 0 and no digit is computed.
    int modulo = 0;
    // Counts from 1, so row 1 is kPesos[0].
    int linha = 0;
    // The code asks only for A, B, C and E. A rule without E takes the remainder itself as the
    // digit.
    bool tem(char letra) const { return letras.find(letra) != std::string_view::npos; }
};

// What a state's block says of its registrations.
struct Descricao {
    // Stays 0 when no layout fits, which the caller reports as a wrong length.
    int tamanho = 0;
    // An empty entry lies beyond the registration and must meet a space.
    std::array<std::string, kLargura> modelo;  // from the rightmost character to the left
    Regra x{"E", 11, 1};
    Regra y{"", 0, 0};
    // Replaces a computed 11; rule C also adds four times this value to the sum.
    int digito11 = 0;
    // Replaces a computed 10, which has no single digit of its own.
    int digito10 = 0;
};

// Layout written left to right: "d" any digit, "d*6" six of them, "X"/"Y" the check digits,
// otherwise a fixed character, a list ("0,1,5") or a range ("1-9").
void desenhar(Descricao& d, std::string_view desenho) {
    // A layout may take at most 14 positions, the size of this array.
    std::array<std::string, kLargura> esquerdaDireita;
    std::size_t n = 0;
    while (!desenho.empty()) {
        const auto fim = desenho.find(' ');
        std::string_view tok = desenho.substr(0, fim);
        desenho = fim == std::string_view::npos ? std::string_view() : desenho.substr(fim + 1);
        if (tok == "X") {
            esquerdaDireita[n++] = "DVX";
        } else if (tok == "Y") {
            esquerdaDireita[n++] = "DVY";
        } else if (tok.substr(0, 1) == "d") {
            // "d*6" repeats six times; a bare "d" has no count to read and stands for one
            // position.
            const int vezes = tok.size() > 2 ? std::stoi(std::string(tok.substr(2))) : 1;
            for (int i = 0; i < vezes; ++i) esquerdaDireita[n++] = "0-9";
        } else {
            esquerdaDireita[n++] = std::string(tok);
        }
    }
    d.tamanho = static_cast<int>(n);
    // Reversed so that index 0 is the rightmost character: "0 1 d*6 X" gives length 9, "DVX" at
    // index 0 and "0" at index 8.
    for (std::size_t i = 0; i < n; ++i) d.modelo[i] = esquerdaDireita[n - 1 - i];
}

// Sets layout and rules only; a state that maps 10 or 11 to something other than 0 changes the
// result afterwards.
Descricao bloco(std::string_view desenho, Regra x = {"E", 11, 1}, Regra y = {"", 0, 0}) {
    Descricao d;
    desenhar(d, desenho);
    d.x = x;
    d.y = y;
    return d;
}

void preencherZeros(std::string& doc, std::size_t tamanho) {
    if (doc.size() < tamanho) doc.insert(0, tamanho - doc.size(), '0');
}

// The state's description for this registration; fills it where the state says so.
Descricao descrever(std::string_view uf, std::string& doc) {
    // Taken before any filling, so the blocks that test len choose by the length as entered.
    const auto len = doc.size();
    if (uf == "AC") {
        if (len == 9) return bloco("0 1 d*6 X");
        if (len == 13) return bloco("0 1 d*9 X Y", {"E", 11, 2}, {"E", 11, 1});
        return {};
    }
    if (uf == "AL") return bloco("2 4 d*6 X", {"BD", 11, 1});
    if (uf == "AP") {
        if (len != 9) return {};
        // Up to 030170009, rule C adds 5. For 030123459 the weighted sum is 74, plus 5 is 79,
        // remainder 2, digit 9.
        auto d = bloco("0 3 d*6 X", {"CE", 11, 1});
        // Comparing as text is enough here because the length is already known to be 9. In this
        // range 11 becomes 1, and rule C adds 9 instead of 5.
        if (doc >= "030170010" && doc <= "030190229") d.digito11 = 1;
        if (doc >= "030190230") d.x.letras = "E";
        return d;
    }
    if (uf == "AM" || uf == "ES" || uf == "SC" || uf == "SE") return bloco("d*8 X");
    if (uf == "BA") {
        // Must come before doc[1] is read, since the second of nine digits chooses the modulus.
        preencherZeros(doc, 9);
        const int modulo = std::string_view("0123458").find(doc[1]) != std::string_view::npos ? 10 : 11;
        // X stands last and is computed first, because row 3 weighs it while skipping Y. 12345663
        // becomes 012345663: X sums to 77 and gives 3, then Y sums to 104 and gives 6.
        return bloco("d*7 Y X", {"E", modulo, 2}, {"E", modulo, 3});
    }
    if (uf == "CE") return bloco("0 d*7 X");
    if (uf == "DF") return bloco("0 7 d*9 X Y", {"E", 11, 2}, {"E", 11, 1});
    if (uf == "GO") {
        if (len != 9) return {};
        auto d = bloco("1 0,1,5 d*6 X");
        // In this range a computed 10 becomes 1 instead of 0.
        if (doc >= "101031050" && doc <= "101199979") d.digito10 = 1;
        return d;
    }
    if (uf == "MA") return bloco("1 2 d*6 X");
    if (uf == "MT") {
        if (len == 9) preencherZeros(doc, 11);
        return bloco("d*10 X");
    }
    if (uf == "MS") return bloco("2 8 d*6 X");
    // Rule A adds the tens of each product to the sum, which modulo 10 equals adding its digits: 6
    // * 2 = 12 adds 13, ending in 3 like 1 + 2.
    if (uf == "MG") return bloco("d*11 X Y", {"AE", 10, 10}, {"E", 11, 11});
    if (uf == "PA") return bloco("1 5 d*6 X");
    if (uf == "PB") return bloco("1 6 d*6 X");
    if (uf == "PR") return bloco("d*8 X Y", {"E", 11, 9}, {"E", 11, 8});
    if (uf == "PE") {
        if (len == 14) {
            auto d = bloco("1 8 1-9 d*10 X", {"E", 11, 7});
            d.digito11 = 1;
            return d;
        }
        // e-Fisco: weights 8 to 2 over the seven digits (row 2), then 9 to 2 (row 7).
        if (len == 9) return bloco("d*7 X Y", {"E", 11, 2}, {"E", 11, 7});
        return {};
    }
    if (uf == "PI") return bloco("1 9 d*6 X");
    if (uf == "RJ") return bloco("1,7,8,9 d*6 X", {"E", 11, 8});
    if (uf == "RN") {
        if (len == 9) return bloco("2 0 d*6 X", {"BD", 11, 1});
        if (len == 10) return bloco("2 0 d*7 X", {"BD", 11, 11});
        return {};
    }
    if (uf == "RS") return bloco("0-4 d*8 X");
    if (uf == "RO") {
        Descricao d;
        // Row 4 weighs only the five digits before the check digit; the first three are tested by
        // the layout alone.
        if (len == 9)
            d = bloco("1-9 d*7 X", {"E", 11, 4});
        else if (len == 14)
            d = bloco("d*13 X");
        else
            return {};
        d.digito11 = 1;
        return d;
    }
    // The remainder of 9 is the digit itself: for 24000000 the sum is 2*1 + 4*2 = 10, so the digit
    // is 1.
    if (uf == "RR") return bloco("2 4 d*6 X", {"D", 9, 5});
    if (uf == "SP") {
        // X is fourth from the right in both SP layouts, so row 12 serves both. This one has no
        // second digit.
        if (!doc.empty() && doc[0] == 'P') return bloco("P d*8 X d d d", {"D", 11, 12});
        return bloco("d*8 X d d Y", {"D", 11, 12}, {"D", 11, 13});
    }
    if (uf == "TO") {
        // Row 6 has weight 0 for the third and fourth digits, so they are checked by the layout
        // only.
        if (len == 11) return bloco("2 9 0,9 1,2,3,9 d*6 X", {"E", 11, 6});
        return bloco("d*8 X");
    }
    return {};
}

// Position constraint test of the template.
bool atende(char c, const std::string& regra) {
    if (regra.empty()) return c == ' ';
    // These must be tested before the lists and ranges below.
    if (regra == "0-9" || regra == "DVX" || regra == "DVY") return CaractereDigito(c);
    if (regra.find(',') != std::string::npos) return regra.find(c) != std::string::npos;
    if (regra.find('-') != std::string::npos && regra.size() >= 3) return c >= regra[0] && c <= regra[2];
    return regra.size() == 1 && c == regra[0];
}

int calcularDigito(const std::string& texto, const Regra& r, const Descricao& d) {
    int soma = 0;
    int dezenas = 0;
    for (std::size_t i = 1; i <= kLargura; ++i) {
        const char c = texto[kLargura - i];
        // Skips the filling spaces and a leading "P".
        if (!CaractereDigito(c)) continue;
        const int produto = (c - '0') * kPesos[r.linha - 1][i - 1];
        soma += produto;
        if (r.tem('A')) dezenas += produto / 10;
    }
    if (r.tem('A'))
        soma += dezenas;
    else if (r.tem('B'))
        soma *= 10;
    else if (r.tem('C'))
        soma += 5 + 4 * d.digito11;
    int valor = soma % r.modulo;
    // The result runs from 1 to the modulus, so a remainder of 0 gives 10 or 11, which the next
    // two lines replace.
    if (r.tem('E')) valor = r.modulo - valor;
    if (valor == 10) valor = d.digito10;
    if (valor == 11) valor = d.digito11;
    return valor;
}

std::string formatarPosicao(std::size_t posicao, const std::string& regra) {
    return "Dígito " + std::to_string(posicao) + " deveria ser " + regra + " ";
}

}  // namespace

std::string maiusculasAparado(std::string_view texto) { return platform::upper(Aparar(texto)); }

ResultadoIE validarInscricaoEstadual(std::string& documento, std::string_view ufInformada, bool ajustarTamanho,
                                     bool exibeDigitoCorreto) {
    ResultadoIE r;
    // An exempt registration is valid before the UF is looked at, so it needs none.
    if (maiusculasAparado(documento) == "ISENTO") return r;
    // The UF is compared upper-cased, so "sp" is SP.
    const std::string uf = maiusculasAparado(ufInformada);
    if (uf.empty()) {
        r.msgErro = "Informe a UF no campo Complemento";
        return r;
    }
    if (auto msg = ValidarDocumento(TZorvValTipoDocto::docUF, uf, {}); !msg.empty()) {
        r.msgErro = std::move(msg);
        return r;
    }
    // A single character is never a registration: it fails the character test.
    bool caracteresOk = documento.size() > 1 && (CaractereDigito(documento[0]) || documento[0] == 'P');
    for (std::size_t i = 1; caracteresOk && i < documento.size(); ++i) caracteresOk = CaractereDigito(documento[i]);
    if (!caracteresOk) {
        r.msgErro = "Caracteres inválidos na Inscrição Estadual";
        return r;
    }

    // Has to come before the filling below, which takes its target length from the description.
    const Descricao d = descrever(uf, documento);
    // Only a shorter registration is filled: a longer one is refused by its length.
    if (ajustarTamanho && d.tamanho > 0) preencherZeros(documento, static_cast<std::size_t>(d.tamanho));

    if (d.tamanho <= 0 || documento.size() != static_cast<std::size_t>(d.tamanho)) {
        r.msgErro = "Tamanho Inválido";
    } else {
        const std::string texto = std::string(kLargura - documento.size(), ' ') + documento;
        // Turns a column into a position within the number: for nine characters it is 5, so column
        // index 5 is reported as position 1.
        const std::size_t deslocamento = kLargura - documento.size();
        int dvx = -1, dvy = -1;
        for (std::size_t k = 0; k < kLargura && r.msgErro.empty(); ++k) {
            const std::string& regra = d.modelo[kLargura - 1 - k];
            if (!atende(texto[k], regra)) {
                r.msgErro = formatarPosicao(k + 1 - deslocamento, regra);
            } else if (regra == "DVX") {
                dvx = texto[k] - '0';
            } else if (regra == "DVY") {
                dvy = texto[k] - '0';
            }
        }
        // Y is computed only once X has matched, and digitoCalculado keeps just the last digit
        // computed.
        for (int passo = 0; passo < 2 && r.msgErro.empty(); ++passo) {
            const Regra& regra = passo == 0 ? d.x : d.y;
            if (regra.linha <= 0) break;
            const int valor = calcularDigito(texto, regra, d);
            r.digitoCalculado = std::to_string(valor);
            if (valor != (passo == 0 ? dvx : dvy)) {
                r.msgErro = "Dígito verificador inválido.";
                if (exibeDigitoCorreto) r.msgErro += ".. Calculado: " + r.digitoCalculado;
            }
        }
    }
    // The refusals that returned earlier, for the UF or the characters, do not get this prefix.
    if (!r.msgErro.empty()) r.msgErro = "Insc.Estadual inválida para " + uf + " " + r.msgErro;
    return r;
}

}  // namespace zorv::fiscal::detail

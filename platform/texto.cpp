/*
 * Byte-wise text helpers that follow ASCII rules whatever the locale. The trims share one template
 * and differ in the predicate that picks the bytes to remove, and the comparisons that ignore case
 * fold both sides through baixa. The functions keep no state, and bytes of multi-byte characters
 * pass through untouched.
 */
#include "platform/texto.h"

#include <algorithm>

#include "platform/exception.h"

namespace zorv::platform {

namespace {

bool branco(char c) { return c == ' ' || c == '\t'; }
// The range from tab to carriage return is bytes 9 to 13.
bool espaco(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
// The cast matters where char is signed: bytes from 128 up would be negative, count as at most 32,
// and accented UTF-8 letters would be trimmed.
bool controle(char c) { return static_cast<unsigned char>(c) <= 32; }

// The result points into the caller's text and is valid only as long as that text. When every byte
// is removed it is empty.
template <class P>
std::string_view aparado(std::string_view s, P remove) {
    while (!s.empty() && remove(s.front())) s.remove_prefix(1);
    while (!s.empty() && remove(s.back())) s.remove_suffix(1);
    return s;
}

char baixa(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

int valorHex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::string trim(std::string_view s) { return std::string(aparado(s, branco)); }
std::string trimSoEspacos(std::string_view s) {
    return std::string(aparado(s, [](char c) { return c == ' '; }));
}
std::string trimEspacos(std::string_view s) { return std::string(aparado(s, espaco)); }
std::string trimControles(std::string_view s) { return std::string(aparado(s, controle)); }
std::string_view aparadoControles(std::string_view s) { return aparado(s, controle); }

std::string trimEspacosDireita(std::string_view s) {
    while (!s.empty() && espaco(s.back())) s.remove_suffix(1);
    return std::string(s);
}

std::string upper(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

std::string lower(std::string s) {
    for (char& c : s) c = baixa(c);
    return s;
}

bool iguaisSemCaixa(std::string_view a, std::string_view b) {
    // The sizes are compared first because std::equal reads as many bytes of b as a has.
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return baixa(x) == baixa(y); });
}

std::size_t acharSemCaixa(std::string_view texto, std::string_view procura, std::size_t pos) {
    if (pos > texto.size()) return std::string_view::npos;
    const auto it = std::search(texto.begin() + static_cast<std::ptrdiff_t>(pos), texto.end(), procura.begin(),
                                procura.end(), [](char x, char y) { return baixa(x) == baixa(y); });
    // An empty search text is found at pos even at the very end: "" in "abc" from 3 gives 3, where
    // the iterator alone would look like a miss.
    return it == texto.end() && !procura.empty() ? std::string_view::npos
                                                 : static_cast<std::size_t>(it - texto.begin());
}

std::string hex(std::string_view bytes, bool maiusculas) {
    const char* digits = maiusculas ? "0123456789ABCDEF" : "0123456789abcdef";
    std::string s;
    s.reserve(bytes.size() * 2);
    // Unsigned bytes keep the table index within 0 to 15: 0xE7 gives 14 and 7, while a negative
    // char would index before the table.
    for (unsigned char c : bytes) {
        s += digits[c >> 4];
        s += digits[c & 15];
    }
    return s;
}

// For "41G142" the pair "G1" is bad: Estrita gives no result, ParaNoErro "A", Espaco "A B", and
// Excecao throws.
std::optional<std::string> deHex(std::string_view digitos, RegraHex regra) {
    if (regra == RegraHex::Estrita && digitos.size() % 2) return std::nullopt;
    std::string r;
    r.reserve(digitos.size() / 2 + 1);
    std::size_t i = 0;
    for (; i + 1 < digitos.size(); i += 2) {
        const int a = valorHex(digitos[i]), b = valorHex(digitos[i + 1]);
        if (a >= 0 && b >= 0) {
            // The first digit is the high half: "4F" gives 4 * 16 + 15 = 79.
            r += static_cast<char>(a * 16 + b);
            continue;
        }
        switch (regra) {
            case RegraHex::Estrita:
                return std::nullopt;
            case RegraHex::ParaNoErro:
                return r;
            case RegraHex::Espaco:
                r += ' ';
                break;
            case RegraHex::Excecao:
                throw EConvertError("'" + std::string(digitos.substr(i, 2)) + "' não é um número hexadecimal válido");
        }
    }
    // A digit is left over only when the length is odd. Under Excecao "41F" yields byte 65 and
    // then byte 15.
    if (i < digitos.size() && regra == RegraHex::Excecao) {
        const int a = valorHex(digitos[i]);
        if (a < 0) throw EConvertError("'" + std::string(digitos.substr(i)) + "' não é um número hexadecimal válido");
        r += static_cast<char>(a);
    }
    return r;
}

std::vector<std::string> linhas(std::string_view texto) {
    std::vector<std::string> r;
    std::size_t inicio = 0;
    for (std::size_t i = 0; i < texto.size(); ++i) {
        const char c = texto[i];
        if (c != '\r' && c != '\n') continue;
        r.emplace_back(texto.substr(inicio, i - inicio));
        // Skips the LF of a CR LF so that the pair ends one line, not two: "a\r\n\rb" gives "a",
        // "" and "b".
        if (c == '\r' && i + 1 < texto.size() && texto[i + 1] == '\n') ++i;
        inicio = i + 1;
    }
    // Text that ends in a line end adds no empty last line, and empty text gives no lines.
    if (inicio < texto.size()) r.emplace_back(texto.substr(inicio));
    return r;
}

// Not an exact inverse of the split: whatever ended a line before, it now ends in CR LF, the last
// one included.
std::string juntaLinhas(const std::vector<std::string>& linhas) {
    std::string r;
    for (const auto& l : linhas) r.append(l).append("\r\n");
    return r;
}

}  // namespace zorv::platform

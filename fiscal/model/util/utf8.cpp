/*
 * Walks UTF-8 text one character at a time. tamanhoCaractere decides how many bytes belong
 * together, and the splitting, counting and position routines all advance by its result, so they
 * agree on where characters begin. It returns at least 1, which keeps those loops moving over
 * malformed bytes.
 */
#include "fiscal/model/util/utf8.h"

namespace zorv::fiscal::detail {

std::size_t tamanhoCaractere(std::string_view s, std::size_t i) {
    const auto b = static_cast<unsigned char>(s[i]);
    std::size_t n = 1;
    char32_t minimo = 0;
    // C0 and C1 could only start overlong forms, and F5 upwards would pass 10FFFF, so they fall
    // through to length 1.
    if (b >= 0xC2 && b <= 0xDF) {
        n = 2;
        minimo = 0x80;
    } else if (b >= 0xE0 && b <= 0xEF) {
        n = 3;
        minimo = 0x800;
    } else if (b >= 0xF0 && b <= 0xF4) {
        n = 4;
        minimo = 0x10000;
    } else {
        return 1;
    }
    // A sequence cut off by the end of the text counts as a single stray byte.
    if (i + n > s.size()) return 1;
    // The mask keeps the payload bits of the lead byte: 1F for two bytes, 0F for three, 07 for
    // four.
    char32_t c = b & (0x3F >> (n - 1));
    for (std::size_t k = 1; k < n; ++k) {
        const auto t = static_cast<unsigned char>(s[i + k]);
        if ((t & 0xC0) != 0x80) return 1;
        c = (c << 6) | (t & 0x3F);
    }
    // Refuses overlong forms and surrogates: E0 80 80 decodes to 0, below the 0x800 minimum for
    // three bytes.
    if (c < minimo || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return 1;
    return n;
}

std::vector<std::string_view> caracteres(std::string_view s) {
    std::vector<std::string_view> r;
    // There are at most as many characters as bytes, so the vector never reallocates. The views
    // point into the caller's text and must not outlive it.
    r.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        const std::size_t n = tamanhoCaractere(s, i);
        r.push_back(s.substr(i, n));
        i += n;
    }
    return r;
}

std::size_t contarCaracteres(std::string_view s) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < s.size(); i += tamanhoCaractere(s, i)) ++n;
    return n;
}

std::string_view prefixoCaracteres(std::string_view s, std::size_t n) {
    std::size_t i = 0;
    for (std::size_t k = 0; k < n && i < s.size(); ++k) i += tamanhoCaractere(s, i);
    return s.substr(0, i);
}

int posicaoDoByte(std::string_view s, std::size_t byte) {
    int p = 1;
    // An offset inside a character yields the position after it: in "éa" both byte 1 and byte 2
    // give 2.
    for (std::size_t i = 0; i < s.size() && i < byte; i += tamanhoCaractere(s, i)) ++p;
    return p;
}

std::size_t byteDaPosicao(std::string_view s, int posicao) {
    std::size_t i = 0;
    // Positions of 1 or less give offset 0.
    for (int k = 1; k < posicao && i < s.size(); ++k) i += tamanhoCaractere(s, i);
    return i;
}

char32_t codigoCaractere(std::string_view ch) {
    if (ch.empty()) return 0;
    const auto b = static_cast<unsigned char>(ch[0]);
    if (ch.size() == 1) return b;
    // Expects exactly one character as cut by caracteres; continuation bytes are not checked again
    // here.
    char32_t c = b & (0x3F >> (ch.size() - 1));
    for (std::size_t k = 1; k < ch.size(); ++k) c = (c << 6) | (static_cast<unsigned char>(ch[k]) & 0x3F);
    return c;
}

std::string codificarUTF8(char32_t c) {
    std::string r;
    if (c < 0x80) {
        r += static_cast<char>(c);
    } else if (c < 0x800) {
        // For example E9 becomes C3 A9: the upper bits give 3, the lower six give 29.
        r += static_cast<char>(0xC0 | (c >> 6));
        r += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        r += static_cast<char>(0xE0 | (c >> 12));
        r += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        r += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        r += static_cast<char>(0xF0 | (c >> 18));
        r += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        r += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        r += static_cast<char>(0x80 | (c & 0x3F));
    }
    return r;
}

std::string trocarTudo(std::string s, std::string_view de, std::string_view para) {
    // An empty pattern matches everywhere, so the loop would never end.
    if (de.empty()) return s;
    std::size_t p = 0;
    while ((p = s.find(de, p)) != std::string::npos) {
        s.replace(p, de.size(), para);
        // Skips the inserted text, so replacing "a" with "aa" terminates.
        p += para.size();
    }
    return s;
}

}  // namespace zorv::fiscal::detail

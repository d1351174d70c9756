#pragma once
// Internal: splitting UTF-8 text into characters (a stray byte is a character of its own)
// and plain replacement.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace zorv::fiscal::detail {

// Byte length of the character starting at i (1 for an invalid byte).
std::size_t tamanhoCaractere(std::string_view s, std::size_t i);
// The characters of the text, in order.
std::vector<std::string_view> caracteres(std::string_view s);
// Number of characters.
std::size_t contarCaracteres(std::string_view s);
// The first n characters.
std::string_view prefixoCaracteres(std::string_view s, std::size_t n);
// 1-based character position of a byte offset.
int posicaoDoByte(std::string_view s, std::size_t byte);
// Byte offset of a 1-based character position (the size when past the end).
std::size_t byteDaPosicao(std::string_view s, int posicao);
// Code point of one character; a stray byte reads as its Latin-1 code.
char32_t codigoCaractere(std::string_view ch);
// UTF-8 encoding of a code point.
std::string codificarUTF8(char32_t c);
// Every occurrence of de replaced by para, left to right.
std::string trocarTudo(std::string s, std::string_view de, std::string_view para);

}  // namespace zorv::fiscal::detail

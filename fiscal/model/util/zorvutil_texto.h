#pragma once
// Text routines of the fiscal and printing units. Texts are UTF-8; widths and
// positions count characters (code points) and positions start at 1.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zorv::fiscal {

// A set of the 256 single-byte characters (bit c stands for code c).
using TConjuntoCaracteres = std::array<std::uint8_t, 32>;
// Set of the given characters.
TConjuntoCaracteres ConjuntoDe(std::string_view caracteres);
// The set '0'..'9'.
TConjuntoCaracteres ConjuntoDigitos();

// Identity seams: text is UTF-8 inside the program.
std::string TextoNativo(std::string_view texto);
std::string TextoParaAnsi(std::string_view texto);
// The character (byte) with that code.
char ByteParaCaractere(std::uint8_t b);

// True when the byte is in the set.
bool CaractereNoConjunto(char c, const TConjuntoCaracteres& conjunto);
// True for '0'..'9'.
bool CaractereDigito(char c);
// True when bit 0..31 of the value is set.
bool TestarBit(std::uint32_t valor, int bit);

// Count bytes of the value, least significant first (printer length fields).
std::string InteiroParaBytesLE(std::int64_t valor, int quantidade);
// Bytes of the hex digit pairs (trimmed); an invalid pair gives a space, a lone last digit is ignored.
std::string HexParaBinario(std::string_view hex);
// Two upper-case hex digits per byte.
std::string BinarioParaHex(std::string_view bytes);

// Text filled on the right to width characters, or its first width characters.
std::string PreencherDireita(std::string_view texto, int largura, char preenche = ' ');
// Text filled on the left to width characters, or its first width characters.
std::string PreencherEsquerda(std::string_view texto, int largura, char preenche = ' ');
// Text centred in width characters (odd slack to the right), or its first width characters.
std::string Centralizar(std::string_view texto, int largura, char preenche = ' ');
// Trimmed text filled with '0' on the left to width.
std::string ZerosEsquerda(std::string_view texto, int largura);
// Decimal text of the value filled with '0' on the left to width.
std::string InteiroParaTextoZeros(std::int64_t valor, int largura);

// The text spread over width characters, each separator becoming a run of fill characters.
std::string JustificarColunas(std::string_view texto, int largura, std::string_view separador = "|",
                              char preenche = ' ');
// The text wrapped into lines of at most columns characters joined by CR LF.
std::string QuebrarLinhas(std::string_view texto, int colunas, char separador = ' ');
// Every CR LF, LF and CR replaced by the new break (a blank text comes back unchanged).
std::string TrocarQuebrasDeLinha(std::string_view texto, std::string_view novaQuebra);
// Fields of a delimited text; a quoted field may hold the delimiter, doubled quotes collapse.
void DividirTexto(std::string_view texto, std::vector<std::string>& lista, char aspas = '"', char delimitador = ';');

// The text with every occurrence of part removed.
std::string RemoverTexto(std::string_view parte, std::string_view texto);
// Occurrences of part, each search one character after the previous hit; 0 for an empty part.
int ContarOcorrencias(std::string_view texto, std::string_view parte);
// Character position of the last occurrence of part; 0 when absent.
int PosicaoUltima(std::string_view parte, std::string_view texto);

// Next tag at or after the character position inicio: tag lower-cased, posicao its start (0 when none).
void LocalizarProximaTag(std::string_view texto, int inicio, std::string& tag, int& posicao);
// The text with every tag removed.
std::string RemoverTags(std::string_view texto);

// True for an empty text (blanks are not empty).
bool TextoVazio(std::string_view texto);
bool TextoPreenchido(std::string_view texto);
// True when not empty and all digits.
bool TextoSoDigitos(std::string_view texto);
// The digits of the text in order.
std::string SomenteNumeros(std::string_view texto);
// The bytes of the text that are in the set.
std::string FiltrarCaracteres(std::string_view texto, const TConjuntoCaracteres& conjunto);
// Code point without its accent (Latin-1 letters); others unchanged.
char32_t RemoverAcentoCaractere(char32_t c);
// Accents removed; every character outside codes 8, 10, 13 and 32..126 becomes a space.
std::string RemoverAcentos(std::string_view texto);

// Each byte XOR the key byte (cyclic); a zero result keeps the plain byte. Its own inverse.
std::string EmbaralharComChave(std::string_view texto, std::string_view chave);

// Trimmed of leading and trailing blanks and control characters (codes up to 32).
std::string Aparar(std::string_view texto);

}  // namespace zorv::fiscal

#pragma once
// Encodings: UTF-8 inside the program, printer code pages at the port, gzip bodies.
#include <cstddef>
#include <string>
#include <string_view>

namespace zorv::fiscal {

// The program's text as UTF-8: unchanged when valid UTF-8, else read as Windows-1252.
std::string ConverterParaUTF8(std::string_view texto);
// UTF-8 text as the program's text: unchanged when valid, else stray bytes read as Windows-1252.
std::string ConverterDeUTF8(std::string_view texto);
// True when the bytes are valid UTF-8.
bool TextoUTF8Valido(std::string_view texto);
// Text in the source code page (0 or 65001: UTF-8; 437, 850, 852, 860, 1252) written in the target one.
// A character the target lacks falls back to its plain letter, else '?'; never throws.
std::string ConverterPaginaCodigo(std::string_view texto, int paginaDestino, int paginaOrigem = 0);
// Most a compressed body may inflate to unless the caller says otherwise (the reply limit).
inline constexpr std::size_t kLimiteDescompactacao = 8u * 1024u * 1024u;
// Bytes held by a gzip (or zlib) compressed body; throws zorv::Exception for a damaged body
// and for one that inflates beyond limite bytes.
std::string DescompactarGZip(std::string_view dados, std::size_t limite = kLimiteDescompactacao);

}  // namespace zorv::fiscal

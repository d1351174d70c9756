#pragma once
// ASCII case helpers and the text filter of the XML writer and reader (internal).
#include <string>
#include <string_view>

namespace zorv::fiscal::detail::xmlprim {

// ASCII upper and lower case.
std::string maiusculas(std::string_view s);
std::string minusculas(std::string_view s);
// Position of needle in hay from pos, ASCII case ignored; npos when absent.
std::size_t acharSemCaixa(std::string_view hay, std::string_view needle, std::size_t pos = 0);
// Appends the text as FiltrarTextoXML gives it (accents removed, entities encoded, runs of
// spaces collapsed, line breaks to ";", trimmed), in one pass over the text.
void acrescentarTextoXML(std::string& destino, std::string_view texto, bool retirarEspacos, bool retirarAcentos,
                         bool trocarQuebras);

}  // namespace zorv::fiscal::detail::xmlprim

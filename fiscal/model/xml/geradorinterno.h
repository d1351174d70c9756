#pragma once
// The text filter of the XML writer and reader (internal).
#include <string>
#include <string_view>

namespace zorv::fiscal::detail::xmlprim {

// Appends the text as FiltrarTextoXML gives it (accents removed, entities encoded, runs of
// spaces collapsed, line breaks to ";", trimmed), in one pass over the text.
void acrescentarTextoXML(std::string& destino, std::string_view texto, bool retirarEspacos, bool retirarAcentos,
                         bool trocarQuebras);

}  // namespace zorv::fiscal::detail::xmlprim

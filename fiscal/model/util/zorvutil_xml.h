#pragma once
// Text-level XML routines (tag searches, entities, declaration); not a parser.
#include <string>
#include <string_view>

namespace zorv::fiscal {

// The XML declaration the program writes.
inline constexpr std::string_view CDeclaracaoXMLUTF8 = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";

// Content (or whole element) of the first element named tag, case-insensitive, also "NS2:"-prefixed.
std::string LerConteudoTag(std::string_view xml, std::string_view tag, bool elementoInteiro = false);
// Decode (entities to characters) or encode (the five special characters to entities).
std::string TratarEntidadesXML(std::string_view texto, bool decodificar = true, bool deUTF8 = true);
// Text between "<tag>" and the next "</tag>"; empty when the opening tag is absent.
std::string ExtrairConteudoElemento(std::string_view texto, std::string_view tag, bool ignorarCaixa = true);
// True when the first 50 characters declare encoding="utf-8" (any case).
bool XMLDeclaraUTF8(std::string_view xml);
// The text with the UTF-8 declaration in front, unless it already declares UTF-8.
std::string ConverterXMLParaUTF8(std::string_view xml);
// A text declaring UTF-8 without its declaration; others unchanged.
std::string ConverterXMLDeUTF8(std::string_view xml);
// From the first "<?" to the next "?>"; empty when missing.
std::string ObterDeclaracaoXML(std::string_view xml);
// The text without its first declaration.
std::string RemoverDeclaracaoXML(std::string_view xml);

}  // namespace zorv::fiscal

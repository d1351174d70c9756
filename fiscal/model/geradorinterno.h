#pragma once
// Text helpers shared by the XML writer, reader and message classes (internal).
#include <string>
#include <string_view>

namespace zorv::fiscal::detail::xmlprim {

// Text without leading and trailing blanks and control characters.
std::string aparar(std::string_view s);
// ASCII upper and lower case.
std::string maiusculas(std::string_view s);
std::string minusculas(std::string_view s);
// Number of characters (UTF-8 code points).
int comprimento(std::string_view s);
// Every occurrence of de replaced by para (replaced text is not searched again).
std::string substituirTodos(std::string_view s, std::string_view de, std::string_view para);
// Position of needle in hay from pos, ASCII case ignored; npos when absent.
std::size_t acharSemCaixa(std::string_view hay, std::string_view needle, std::size_t pos = 0);
// True when the tag begins with one of the names of a "|name|name|" list (case-sensitive).
bool tagNaLista(std::string_view tag, std::string_view lista);
// Text for an XML element: accents removed, entities, blanks collapsed, breaks to ";", trimmed.
std::string filtrarTextoXML(std::string_view s, bool retirarAcentos, bool retirarEspacos);
// The five XML special characters written as entities.
std::string codificarEntidades(std::string_view s);
// XML entities (named and numeric) decoded.
std::string decodificarTextoXML(std::string_view s);
// Check digits of CPF (11 digits) and CNPJ (14 digits).
bool cpfValido(std::string_view digitos);
bool cnpjValido(std::string_view digitos);

}  // namespace zorv::fiscal::detail::xmlprim

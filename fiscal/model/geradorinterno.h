#pragma once
// ASCII case helpers of the XML writer and reader (internal).
#include <string>
#include <string_view>

namespace zorv::fiscal::detail::xmlprim {

// ASCII upper and lower case.
std::string maiusculas(std::string_view s);
std::string minusculas(std::string_view s);
// Position of needle in hay from pos, ASCII case ignored; npos when absent.
std::size_t acharSemCaixa(std::string_view hay, std::string_view needle, std::size_t pos = 0);

}  // namespace zorv::fiscal::detail::xmlprim

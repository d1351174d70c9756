#include "fiscal/model/geradorinterno.h"

namespace zorv::fiscal::detail::xmlprim {

std::string maiusculas(std::string_view s) {
    std::string r(s);
    for (char& c : r)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return r;
}

std::string minusculas(std::string_view s) {
    std::string r(s);
    for (char& c : r)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return r;
}

std::size_t acharSemCaixa(std::string_view hay, std::string_view needle, std::size_t pos) {
    return maiusculas(hay).find(maiusculas(needle), pos);
}

}  // namespace zorv::fiscal::detail::xmlprim

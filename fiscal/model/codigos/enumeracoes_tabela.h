#pragma once
// Internal: one conversion table of codes and values in row order.
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "fiscal/model/codigos/enumeracoes.h"

namespace zorv::fiscal::detail {

// Rows (code, value) driving one pair of conversions.
template <class E, std::size_t N>
struct Tabela {
    std::array<std::string_view, N> codigos;
    std::array<E, N> valores;
    std::string paraTexto(E v) const { return EnumeradoToStr<E>(v, codigos, valores); }
    E deTexto(bool& ok, std::string_view s) const { return StrToEnumerado<E>(ok, s, codigos, valores); }
};

}  // namespace zorv::fiscal::detail

#pragma once
// Table-driven check of the state registration (inscrição estadual) of every UF.
#include <string>
#include <string_view>

namespace zorv::fiscal::detail {

// Outcome of a registration check: an empty message means valid.
struct ResultadoIE {
    std::string msgErro;
    std::string digitoCalculado;
};

// Checks the cleaned registration for the UF; fills it with '0' to the state's length where the
// state's rule (BA, MT) or ajustarTamanho asks.
ResultadoIE validarInscricaoEstadual(std::string& documento, std::string_view uf, bool ajustarTamanho,
                                     bool exibeDigitoCorreto);

}  // namespace zorv::fiscal::detail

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

// The text trimmed (codes up to 32) with its letters a-z upper-cased.
std::string maiusculasAparado(std::string_view texto);

// Checks the cleaned registration for the UF; fills it with '0' to the state's length where the
// state's rule (BA, MT) or ajustarTamanho asks.
ResultadoIE validarInscricaoEstadual(std::string& documento, std::string_view uf, bool ajustarTamanho,
                                     bool exibeDigitoCorreto);

}  // namespace zorv::fiscal::detail

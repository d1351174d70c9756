/*
 * Sets the starting state of an invoice and formats values derived from its fields. The version 0
 * stored by a new TNFe reads back through Versao as 2.00, and VersaoStr builds its attribute text
 * from that result.
 */
#include "fiscal/model/documento/nfe.h"

#include <array>
#include <charconv>
#include <cmath>
#include <string_view>

namespace zorv::fiscal {

TNFe::TNFe() {
    infNFe.Versao(0);
    Emit.EnderEmit.xPais = NomePaisBrasil;
    Dest.EnderDest.xPais = NomePaisBrasil;
    Emit.EnderEmit.cPais = CodigoPaisBrasil;
    Dest.EnderDest.cPais = CodigoPaisBrasil;
}

// NaN needs its own test because NaN <= 0 is false.
double TInfNFe::Versao() const { return (std::isnan(versao_) || versao_ <= 0) ? 2.00 : versao_; }

std::string TInfNFe::VersaoStr() const {
    // "#0.00" with "." whatever the locale.
    double v = std::round(Versao() * 100.0);
    // Working in whole hundredths makes the split exact: 3.10 gives 310, then "3" and "10"; 4
    // leaves remainder 0, padded to "00".
    auto cents = static_cast<long long>(v);
    std::string frac = std::to_string(cents % 100);
    if (frac.size() < 2) frac.insert(0, "0");
    return "versao=\"" + std::to_string(cents / 100) + "." + frac + "\"";
}

std::string TveicProd::CombDescricao() const {
    static constexpr std::array<std::string_view, 18> nomes = {
        "01 - ALCOOL",
        "02 - GASOLINA",
        "03 - DIESEL",
        "04 - GASOGENIO",
        "05 - GAS METANO",
        "06 - ELETRICO/FONTE INTERNA",
        "07 - ELETRICO/FONTE EXTERNA",
        "08 - GASOL/GAS NATURAL COMBUSTIVEL",
        "09 - ALCOOL/GAS NATURAL COMBUSTIVEL",
        "10 - DIESEL/GAS NATURAL COMBUSTIVEL",
        "11 - VIDE/CAMPO/OBSERVACAO",
        "12 - ALCOOL/GAS NATURAL VEICULAR",
        "13 - GASOLINA/GAS NATURAL VEICULAR",
        "14 - DIESEL/GAS NATURAL VEICULAR",
        "15 - GAS NATURAL VEICULAR",
        "16 - ALCOOL/GASOLINA",
        "17 - GASOLINA/ALCOOL/GAS NATURAL",
        "18 - GASOLINA/ELETRICO",
    };
    int codigo = 0;
    const char* fim = tpComb.data() + tpComb.size();
    auto [p, ec] = std::from_chars(tpComb.data(), fim, codigo);
    // from_chars stops at the first non-digit, so "16X" is refused here and returned unchanged,
    // while "3" and "03" both give "03 - DIESEL".
    if (ec != std::errc() || p != fim) codigo = 0;
    if (codigo >= 1 && codigo <= 18) return std::string(nomes[static_cast<std::size_t>(codigo - 1)]);
    return tpComb;
}

}  // namespace zorv::fiscal

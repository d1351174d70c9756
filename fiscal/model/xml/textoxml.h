#pragma once
// Field text for the fiscal XML, its decoding and small helpers of the writer and reader.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/datetime.h"

namespace zorv::fiscal {

// "YYYY-MM-DDThh:nn:ss".
std::string DataHoraParaTextoXML(platform::TDateTime dataHora);
// Exactly width digits: zero-filled, leftmost digits cut when longer (123, 2 gives "23").
std::string InteiroComZeros(std::int64_t valor, int largura);
// Trimmed street number; one or two digits zero-filled to three when Ajustar.
std::string AjustarNumeroEndereco(bool Ajustar, std::string_view nro);
// Accents removed, entities encoded, double spaces collapsed, line breaks to ";", trimmed.
std::string FiltrarTextoXML(bool RetirarEspacos, std::string_view texto, bool RetirarAcentos = true,
                            bool TrocarQuebras = true);
// Entities and "&#x..;" references decoded; throws EConvertError for a bad hex reference.
std::string DecodificarTextoXML(std::string_view texto);
// One byte per pair of hex digits (a last lone digit alone); throws EConvertError.
std::string HexParaTexto(std::string_view hex);
// The text as a hexadecimal number; throws EConvertError.
std::int64_t HexParaInteiro(std::string_view hex);
// The digits of the text.
std::string SomenteDigitosTexto(std::string_view texto);
// True when not empty and all digits.
bool TextoNumerico(std::string_view texto);
// Text between the first start marker and the next end marker; empty when either is missing.
std::string ExtrairTextoEntre(std::string_view texto, std::string_view inicio, std::string_view fim);
// True when tag begins with one of the "|"-delimited entries of the list.
bool TagNaLista(std::string_view tag, std::string_view lista);
// SeVerdadeiro when Condicao holds, else SeFalso.
template <class T>
T IIfVar(bool Condicao, const T& SeVerdadeiro, const T& SeFalso) {
    return Condicao ? SeVerdadeiro : SeFalso;
}

}  // namespace zorv::fiscal

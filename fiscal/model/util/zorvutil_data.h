#pragma once
// Brazilian date formats and compact certificate dates.
#include <string>
#include <string_view>

#include "platform/datetime.h"

namespace zorv::fiscal {

// Date part by the mask ("DD/MM/YYYY" when empty).
std::string FormatarDataBR(platform::TDateTime data, std::string_view mascara = "");
// Date and time by the mask ("DD/MM/YYYY hh:nn:ss" when empty), '/' and ':' as separators.
std::string FormatarDataHoraBR(platform::TDateTime data, std::string_view mascara = "");
// Date-time of the 14 digits YYYYMMDDhhnnss; 0 when they make no valid date and time.
platform::TDateTime TextoCompactoParaDataHora(std::string_view texto);

}  // namespace zorv::fiscal

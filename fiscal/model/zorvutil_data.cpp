/*
 * Formats dates with Brazilian default masks and reads compact digit text back into a date and
 * time, taking each part by its fixed position.
 */
#include "fiscal/model/zorvutil_data.h"

#include <string>

#include "fiscal/model/zorvutil_texto.h"

namespace zorv::fiscal {

namespace {
// Gives 0 for a part that is absent or not all digits. Parts have at most four digits, so stoi
// cannot overflow.
int campo(const std::string& t, std::size_t inicio, std::size_t tamanho) {
    if (inicio >= t.size()) return 0;
    const std::string s = t.substr(inicio, tamanho);
    if (!TextoSoDigitos(s)) return 0;
    return std::stoi(s);
}
}  // namespace

std::string FormatarDataBR(TDateTime data, std::string_view mascara) {
    return FormatarDataHoraBR(DateOf(data), mascara.empty() ? std::string_view("DD/MM/YYYY") : mascara);
}

std::string FormatarDataHoraBR(TDateTime data, std::string_view mascara) {
    return FormatDateTime(std::string(mascara.empty() ? std::string_view("DD/MM/YYYY hh:nn:ss") : mascara), data);
}

// "20240315" gives midnight, as absent time parts are 0; an impossible date or time gives 0.
TDateTime TextoCompactoParaDataHora(std::string_view texto) {
    const std::string t = Aparar(texto);
    const auto d = TryEncodeDate(campo(t, 0, 4), campo(t, 4, 2), campo(t, 6, 2));
    const auto h = TryEncodeTime(campo(t, 8, 2), campo(t, 10, 2), campo(t, 12, 2), 0);
    if (!d || !h) return 0;
    return *d + *h;
}

}  // namespace zorv::fiscal

/*
 * Formats dates by mask and reads compact digit dates. Both formatters end in
 * platform::FormatDateTime, while parsing cuts fixed columns with campo and leaves range checks to
 * the platform encoders.
 */
#include "fiscal/model/util/zorvutil_data.h"

#include <string>

#include "fiscal/model/util/zorvutil_texto.h"

namespace zorv::fiscal {

namespace {
// Gives 0 for a field that is absent or holds a non-digit, so "20240115" reads as midnight of that
// day.
int campo(const std::string& t, std::size_t inicio, std::size_t tamanho) {
    if (inicio >= t.size()) return 0;
    const std::string s = t.substr(inicio, tamanho);
    if (!TextoSoDigitos(s)) return 0;
    return std::stoi(s);
}
}  // namespace

std::string FormatarDataBR(platform::TDateTime data, std::string_view mascara) {
    // The default is chosen here because an empty mask passed on would select the one with the
    // time.
    return FormatarDataHoraBR(platform::DateOf(data), mascara.empty() ? std::string_view("DD/MM/YYYY") : mascara);
}

std::string FormatarDataHoraBR(platform::TDateTime data, std::string_view mascara) {
    return platform::FormatDateTime(std::string(mascara.empty() ? std::string_view("DD/MM/YYYY hh:nn:ss") : mascara),
                                    data);
}

platform::TDateTime TextoCompactoParaDataHora(std::string_view texto) {
    const std::string t = Aparar(texto);
    const auto d = platform::TryEncodeDate(campo(t, 0, 4), campo(t, 4, 2), campo(t, 6, 2));
    const auto h = platform::TryEncodeTime(campo(t, 8, 2), campo(t, 10, 2), campo(t, 12, 2), 0);
    if (!d || !h) return 0;
    return *d + *h;
}

}  // namespace zorv::fiscal

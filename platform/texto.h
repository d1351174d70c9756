#pragma once
// The program's small text routines on bytes (ASCII rules; other bytes pass unchanged).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zorv::platform {

// Trims, each named by what it removes from both ends.
// Blanks: spaces and tabs.
std::string trim(std::string_view s);
// Spaces only.
std::string trimSoEspacos(std::string_view s);
// White space: space, tab, line feed, vertical tab, form feed, carriage return.
std::string trimEspacos(std::string_view s);
// Blanks and control characters: every byte up to 32 (the fiscal `Aparar`).
std::string trimControles(std::string_view s);
// As trimControles, a view into the same text.
std::string_view aparadoControles(std::string_view s);
// White space at the end only.
std::string trimEspacosDireita(std::string_view s);

// ASCII letters in upper / lower case.
std::string upper(std::string s);
std::string lower(std::string s);
// Equal but for the case of ASCII letters.
bool iguaisSemCaixa(std::string_view a, std::string_view b);
// Position of `procura` in `texto` from `pos`, ignoring the case of ASCII letters; npos when absent.
std::size_t acharSemCaixa(std::string_view texto, std::string_view procura, std::size_t pos = 0);

// Two hexadecimal digits per byte, upper or lower case.
std::string hex(std::string_view bytes, bool maiusculas);
// What a hexadecimal decoder does with malformed text (digits of either case are always read).
enum class RegraHex {
    Estrita,     // odd length or any bad digit: no result
    ParaNoErro,  // stops before the first bad pair; a final lone digit is ignored
    Espaco,      // a bad pair gives a space (32); a final lone digit is ignored
    Excecao,     // a bad pair throws EConvertError; a final lone digit is read as one digit
};
// The bytes the pairs of digits stand for, read from the start of the text (nothing trimmed);
// nullopt only under RegraHex::Estrita.
std::optional<std::string> deHex(std::string_view digitos, RegraHex regra);

// The lines of a text split at CR LF, CR or LF; a last line without an end is kept when not empty.
std::vector<std::string> linhas(std::string_view texto);
// Each line followed by CR LF.
std::string juntaLinhas(const std::vector<std::string>& linhas);

}  // namespace zorv::platform

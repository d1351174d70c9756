/*
 * Converts between plain values and the text used inside fiscal XML, in both directions. Outgoing
 * values are padded, trimmed or filtered; incoming text has its entities decoded, with hexadecimal
 * references going through HexParaInteiro and then to UTF-8. The functions keep no state, so they
 * can be called in any order. Malformed hexadecimal input throws, while a marker that is not found
 * gives an empty result.
 */
#include "fiscal/model/xml/textoxml.h"

#include <utility>

#include "fiscal/model/util/utf8.h"
#include "fiscal/model/util/zorvutil_texto.h"
#include "fiscal/model/xml/geradorinterno.h"
#include "platform/exception.h"
#include "platform/texto.h"

namespace zorv::fiscal {

// The T is quoted so that it is copied as a letter, and minutes are nn because mm is the month. No
// time zone is appended.
std::string DataHoraParaTextoXML(platform::TDateTime dataHora) {
    return platform::FormatDateTime("yyyy-mm-dd\"T\"hh:nn:ss", dataHora);
}

std::string InteiroComZeros(std::int64_t valor, int largura) {
    // Besides the empty result, this keeps a negative width from becoming a huge size in the casts
    // below.
    if (largura <= 0) return {};
    // Puts as many zeros in front as the width, then keeps the last characters: 7 in width 3
    // becomes "0007" and then "007". The sign is treated as a character, so -5 would give "0-5";
    // pass non-negative values.
    const std::string s = std::string(static_cast<std::size_t>(largura), '0') + std::to_string(valor);
    return s.substr(s.size() - static_cast<std::size_t>(largura));
}

std::string AjustarNumeroEndereco(bool Ajustar, std::string_view nro) {
    std::string t = Aparar(nro);
    // Only pure digits are padded: "7" becomes "007" and "12" becomes "012", while "12A" and "S/N"
    // are just trimmed.
    if (Ajustar && TextoSoDigitos(t)) {
        if (t.size() == 1) return "00" + t;
        if (t.size() == 2) return "0" + t;
    }
    return t;
}

std::string FiltrarTextoXML(bool RetirarEspacos, std::string_view texto, bool RetirarAcentos, bool TrocarQuebras) {
    std::string r;
    detail::xmlprim::acrescentarTextoXML(r, texto, RetirarEspacos, RetirarAcentos, TrocarQuebras);
    return r;
}

std::string DecodificarTextoXML(std::string_view texto) {
    // One pass from left to right: what a reference yields is never read again ("&amp;lt;" is "&lt;").
    static constexpr std::pair<std::string_view, char> nomeadas[] = {
        {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&#39;", '\''}};
    std::string r;
    r.reserve(texto.size());
    std::size_t i = 0;
    while (i < texto.size()) {
        if (texto[i] != '&') {
            r += texto[i++];
            continue;
        }
        const std::string_view resto = texto.substr(i);
        bool trocou = false;
        for (const auto& [nome, c] : nomeadas)
            if (resto.starts_with(nome)) {
                r += c;
                i += nome.size();
                trocou = true;
                break;
            }
        if (trocou) continue;
        // Only hexadecimal references are resolved here. Other decimal ones than the apostrophe in
        // the table, such as "&#65;", fall through and are copied unchanged.
        if (resto.starts_with("&#x")) {
            const std::size_t q = resto.find(';');
            // Without a semicolon the reference runs to the end of the text, so a final "&#x41"
            // still gives "A". With one, "&#xE7;" has 6 characters, of which substr(3, 2) takes
            // "E7", code 231, the letter ç.
            const std::string_view ref = resto.substr(0, q == std::string_view::npos ? std::string_view::npos : q + 1);
            const std::string_view hex = ref.substr(3, ref.back() == ';' ? ref.size() - 4 : std::string_view::npos);
            // The reference names one character (a code point), written back as UTF-8.
            const std::int64_t codigo = HexParaInteiro(hex);
            // The highest Unicode code point; the check also keeps the cast to char32_t from
            // cutting off a larger number.
            if (codigo > 0x10FFFF)
                throw platform::EConvertError("'" + std::string(ref) + "' não é uma referência de caractere válida");
            r += detail::codificarUTF8(static_cast<char32_t>(codigo));
            i += ref.size();
            continue;
        }
        // An ampersand that starts no known reference is kept as text.
        r += texto[i++];
    }
    return r;
}

std::string HexParaTexto(std::string_view hex) { return *platform::deHex(hex, platform::RegraHex::Excecao); }

std::int64_t HexParaInteiro(std::string_view hex) {
    // Fifteen digits are 60 bits, which fit a signed 64-bit integer; a sixteenth could overflow
    // it.
    if (hex.empty() || hex.size() > 15)
        throw platform::EConvertError("'" + std::string(hex) + "' não é um número hexadecimal válido");
    std::int64_t v = 0;
    for (char c : hex) {
        int d = -1;
        if (c >= '0' && c <= '9')
            d = c - '0';
        else if (c >= 'A' && c <= 'F')
            d = c - 'A' + 10;
        else if (c >= 'a' && c <= 'f')
            d = c - 'a' + 10;
        if (d < 0) throw platform::EConvertError("'" + std::string(hex) + "' não é um número hexadecimal válido");
        v = v * 16 + d;
    }
    return v;
}

std::string SomenteDigitosTexto(std::string_view texto) { return SomenteNumeros(texto); }

bool TextoNumerico(std::string_view texto) { return TextoSoDigitos(texto); }

std::string ExtrairTextoEntre(std::string_view texto, std::string_view inicio, std::string_view fim) {
    const std::size_t p = texto.find(inicio);
    if (p == std::string_view::npos) return {};
    const std::size_t a = p + inicio.size();
    // The search starts after the opening marker, so both markers may be the same text without the
    // first being found twice.
    const std::size_t q = texto.find(fim, a);
    if (q == std::string_view::npos) return {};
    return std::string(texto.substr(a, q - a));
}

bool TagNaLista(std::string_view tag, std::string_view lista) {
    // The entries are the texts between two "|" of the list; one matches where the tag, or its
    // part after a "|", begins with it. Only entries starting with that part's first character are tried.
    const auto casa = [lista](std::string_view parte) {
        if (parte.empty() || parte[0] == '|') return false;
        // Starts at 1 because an entry needs a bar before it. With the list "|det|prod|" and the
        // tag "det nItem", the d at 1 follows a bar, the next bar is at 4, and "det" begins the
        // tag, so it matches.
        for (std::size_t p = lista.find(parte[0], 1); p != std::string_view::npos; p = lista.find(parte[0], p + 1)) {
            if (lista[p - 1] != '|') continue;
            const std::size_t q = lista.find('|', p);
            // An entry without a closing bar does not count, and no later one can have a bar
            // either, so the search ends.
            if (q == std::string_view::npos) return false;
            if (parte.starts_with(lista.substr(p, q - p))) return true;
        }
        return false;
    };
    if (casa(tag)) return true;
    for (std::size_t b = tag.find('|'); b != std::string_view::npos; b = tag.find('|', b + 1))
        if (casa(tag.substr(b + 1))) return true;
    return false;
}

}  // namespace zorv::fiscal

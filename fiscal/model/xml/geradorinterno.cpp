/*
 * Appends text to an XML string in filtered form: entities are encoded, the ends are trimmed, and
 * on request accents go, runs of spaces shrink to one and line breaks become semicolons. Stretches
 * that no step would change are copied in one append; the rest goes through a switch one character
 * at a time. The last character handled is carried along, since both the space and the CR LF rule
 * depend on it.
 */
#include "fiscal/model/xml/geradorinterno.h"

#include <algorithm>

#include "fiscal/model/util/utf8.h"
#include "fiscal/model/util/zorvutil_texto.h"

namespace zorv::fiscal::detail::xmlprim {

namespace {
// The cast matters where char is signed: a UTF-8 byte such as 0xC3 would be negative there and
// count as blank.
bool branco(char c) { return static_cast<unsigned char>(c) <= 32; }

// A character that every step of the filter keeps as it is.
bool inalterado(char c) { return c > ' ' && c <= '~' && c != '&' && c != '<' && c != '>' && c != '"' && c != '\''; }

// The character at i without its accent, as RemoverAcentos gives it (a space outside codes
// 8, 10, 13 and 32..126); moves i past it.
char semAcento(std::string_view s, std::size_t& i) {
    char32_t c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) {
        ++i;
    } else {
        const std::size_t n = tamanhoCaractere(s, i);
        c = RemoverAcentoCaractere(codigoCaractere(s.substr(i, n)));
        i += n;
    }
    const bool simples = c == 8 || c == 10 || c == 13 || (c >= 32 && c <= 126);
    return simples ? static_cast<char>(c) : ' ';
}
}  // namespace

// The text must not be a view into destino, because appending can move that buffer.
void acrescentarTextoXML(std::string& destino, std::string_view texto, bool retirarEspacos, bool retirarAcentos,
                         bool trocarQuebras) {
    const std::size_t inicio = destino.size();
    bool visivel = false;
    char anterior = '\0';
    for (std::size_t i = 0; i < texto.size();) {
        std::size_t fimInalterado = i;
        while (fimInalterado < texto.size() && inalterado(texto[fimInalterado])) ++fimInalterado;
        if (fimInalterado > i) {
            destino.append(texto, i, fimInalterado - i);
            anterior = texto[fimInalterado - 1];
            visivel = true;
            i = fimInalterado;
            continue;
        }
        // With accents removed, a tab arrives here as a space and so takes part in the collapsing;
        // otherwise multibyte characters pass through byte by byte.
        const char c = retirarAcentos ? semAcento(texto, i) : texto[i++];
        if (c == ' ' && retirarEspacos && anterior == ' ') continue;
        // CR LF is one line break.
        const bool fimDeCRLF = c == '\n' && anterior == '\r';
        anterior = c;
        visivel = visivel || !branco(c);
        switch (c) {
            case '&':
                destino += "&amp;";
                break;
            case '<':
                destino += "&lt;";
                break;
            case '>':
                destino += "&gt;";
                break;
            case '"':
                destino += "&quot;";
                break;
            case '\'':
                destino += "&#39;";
                break;
            case '\r':
            case '\n':
                // "a\r\nb" gives "a;b", while "a\n\nb" gives "a;;b".
                if (!trocarQuebras)
                    destino += c;
                else if (!fimDeCRLF)
                    destino += ';';
                break;
            default:
                destino += c;
        }
    }
    // A text of blanks alone keeps its breaks, and trimming leaves nothing of it.
    if (!visivel) {
        destino.resize(inicio);
        return;
    }
    // Trimming stops at inicio, so what destino held before the call stays untouched.
    std::size_t fim = destino.size();
    while (fim > inicio && branco(destino[fim - 1])) --fim;
    destino.resize(fim);
    std::size_t primeiro = inicio;
    while (primeiro < fim && branco(destino[primeiro])) ++primeiro;
    destino.erase(inicio, primeiro - inicio);
}

}  // namespace zorv::fiscal::detail::xmlprim

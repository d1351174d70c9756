/*
 * Reads XML by searching its text, without building a tree. ExtrairGrupo cuts a group out of the
 * text stored one level up, stores it at its own level and makes it the current group, from which
 * LerCampo and LerAtributo then read. Outer groups must therefore be extracted before inner ones,
 * and the fields of a group read before the next extraction replaces it. LerCampo returns an empty
 * or zero value for an absent element, but throws when a date or time is present and malformed.
 */
#include "fiscal/model/xml/leitor.h"

#include <charconv>
#include <fstream>
#include <stdexcept>

#include "fiscal/model/util/excecoes.h"
#include "fiscal/model/util/zorvutil_numero.h"
#include "fiscal/model/util/zorvutil_texto.h"
#include "fiscal/model/xml/geradorinterno.h"
#include "fiscal/model/xml/textoxml.h"
#include "platform/exception.h"
#include "platform/texto.h"

namespace zorv::fiscal {

namespace {

using namespace detail::xmlprim;
constexpr auto npos = std::string::npos;

// The default position npos means that no end tag was found.
struct EndTag {
    std::size_t pos = npos;
    std::size_t len = 0;  // length kept in the group
};

// A plain "</tag>" anywhere after from wins over a "</tag:" form, even one that stands earlier.
// For the second form the length reaches only to the colon.
EndTag findEnd(const std::string& text, const std::string& tagFim, std::size_t from = 0) {
    const std::string full = "</" + tagFim + ">";
    auto p = text.find(full, from);
    if (p != npos) return {p, full.size()};
    const std::string prefix = "</" + tagFim + ":";
    p = text.find(prefix, from);
    if (p != npos) return {p, prefix.size()};
    return {};
}

// Part of the content as a number, 1-based position; throws for a part that is not a number.
int part(const std::string& content, std::size_t pos, std::size_t len, const std::string& tag) {
    // substr throws when it starts past the end, so a short content becomes an empty part and ends
    // in the conversion error below. In "2024-05-01", position 6 with length 2 gives 5.
    const std::string s = pos - 1 < content.size() ? content.substr(pos - 1, len) : std::string();
    int v = 0;
    auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    if (s.empty() || r.ec != std::errc() || r.ptr != s.data() + s.size())
        throw platform::EConvertError("Tag <" + tag + "> com data ou hora inválida: \"" + content + "\"");
    return v;
}

// Digits alone are not enough: month 13 passes part and is refused here.
platform::TDateTime makeDate(int y, int m, int d, const std::string& tag, const std::string& content) {
    auto v = platform::TryEncodeDate(y, m, d);
    if (!v) throw platform::EConvertError("Tag <" + tag + "> com data inválida: \"" + content + "\"");
    return *v;
}

platform::TDateTime makeTime(int h, int n, int s, const std::string& tag, const std::string& content) {
    auto v = platform::TryEncodeTime(h, n, s);
    if (!v) throw platform::EConvertError("Tag <" + tag + "> com hora inválida: \"" + content + "\"");
    return *v;
}

}  // namespace

// Returns true or throws, never false. Arquivo is assigned only after the whole file was read, so
// a failure keeps the previous text; Grupo and Niveis are not reset.
bool TLeitor::CarregarArquivo(const std::string& NomeArquivo) {
    std::ifstream in(NomeArquivo, std::ios::binary);
    if (!in) throw EZorvDFeException("Não foi possível ler o arquivo \"" + NomeArquivo + "\"");
    std::string linha, texto;
    while (std::getline(in, linha)) {
        // LF and CR LF files end up alike, and the last line gets a CR LF even if the file has
        // none.
        if (!linha.empty() && linha.back() == '\r') linha.pop_back();
        texto += linha + "\r\n";
    }
    if (in.bad()) throw EZorvDFeException("Não foi possível ler o arquivo \"" + NomeArquivo + "\"");
    Arquivo = texto;
    return true;
}

// Tag names are matched with their case here, unlike in LerCampo. On a miss Grupo is left empty
// but slot Nivel keeps its former group, so callers must check the result before going one level
// deeper.
std::string TLeitor::ExtrairGrupo(int Nivel, const std::string& TagInicioIn, const std::string& TagFimIn, int Item) {
    if (Nivel < 1 || Nivel > 9) throw std::out_of_range("TLeitor::ExtrairGrupo: nível " + std::to_string(Nivel));
    // Refreshed on every call, because callers can assign Arquivo directly.
    Niveis[0] = Arquivo;
    const std::string TagInicio = Aparar(TagInicioIn);
    const std::string TagFim = Aparar(TagFimIn).empty() ? TagInicio : Aparar(TagFimIn);
    std::string texto = Niveis[static_cast<std::size_t>(Nivel - 1)];
    Grupo.clear();

    // Skips Item - 1 end tags; for Item 3 the search starts after the second one. With too few
    // occurrences the text becomes empty and the result too.
    for (int i = 1; i < Item; ++i) {
        const std::string fim = "</" + TagFim + ">";
        auto p = texto.find(fim);
        texto = p == npos ? std::string() : texto.substr(p + fim.size());
    }
    EndTag end = findEnd(texto, TagFim);
    if (end.pos != npos) {
        std::size_t cut = end.pos + end.len;
        // Both forms of end tag have the same length, tag plus 3, so the last character tells them
        // apart. For the colon form the cut moves on past the next '>'.
        if (end.len == TagFim.size() + 3 && texto[end.pos + end.len - 1] == ':') {
            auto gt = texto.find('>', cut);
            cut = gt == npos ? texto.size() : gt + 1;
        }
        texto.resize(cut);
    } else {
        // Without an end tag only a stub is kept; the second findEnd fails on it and the group
        // counts as missing.
        texto = texto.substr(0, TagFim.size() + 2);
    }

    // The character after the name must be '>', a space or a colon, so a search for "ide" does not
    // stop at a longer name such as "ideX".
    auto start = texto.find("<" + TagInicio + ">");
    if (start == npos) start = texto.find("<" + TagInicio + " ");
    if (start == npos) start = texto.find("<" + TagInicio + ":");
    if (start == npos) return {};
    end = findEnd(texto, TagFim, start);
    if (end.pos == npos) return {};
    Grupo = platform::trimEspacosDireita(texto.substr(start, end.pos + end.len - start));
    Niveis[static_cast<std::size_t>(Nivel)] = Grupo;
    return Grupo;
}

// Only a start tag without attributes matches, in any letter case, and the first one in Grupo
// wins, however deeply it is nested. A missing end tag makes the element count as absent.
Variant TLeitor::LerCampo(TTipoCampo Tipo, const std::string& TAGIn, const std::string& TagParada) {
    const std::string TAG = platform::upper(Aparar(TAGIn));
    const std::string abre = "<" + TAG + ">";
    std::string conteudo;
    auto start = platform::acharSemCaixa(Grupo, abre);
    if (start != npos && !Aparar(TagParada).empty()) {
        auto stop = platform::acharSemCaixa(Grupo, "<" + Aparar(TagParada) + ">");
        if (stop != npos && start > stop) start = npos;
    }
    if (start != npos) {
        auto fim = platform::acharSemCaixa(Grupo, "</" + TAG + ">", start + abre.size());
        if (fim != npos) conteudo = Aparar(Grupo.substr(start + abre.size(), fim - start - abre.size()));
    }

    switch (Tipo) {
        case tcTexto:
            return Variant(DecodificarTextoXML(conteudo));
        case tcNumerico:
            // The content goes back as raw text, neither decoded nor checked to be a number.
            return Variant(conteudo);
        default:
            break;
    }
    // Dates and times give 0.0 as well, the no-date value, so an absent date does not throw.
    if (conteudo.empty()) {
        if (Tipo == tcInteiro) return Variant(std::int64_t{0});
        return Variant(0.0);
    }
    switch (Tipo) {
        case tcInteiro: {
            // Keeps the digits alone, so "1.234" gives 1234. Digits that overflow 64 bits, or
            // content without digits, give 0.
            std::string d;
            for (char c : conteudo)
                if (c >= '0' && c <= '9') d += c;
            std::int64_t v = 0;
            if (!d.empty()) {
                auto r = std::from_chars(d.data(), d.data() + d.size(), v);
                if (r.ec != std::errc()) v = 0;
            }
            return Variant(v);
        }
        case tcData:
            return Variant(makeDate(part(conteudo, 1, 4, TAG), part(conteudo, 6, 2, TAG), part(conteudo, 9, 2, TAG),
                                    TAG, conteudo));
        case tcDataHora:
            // In "2024-05-01T10:30:15-03:00" the time parts start at positions 12, 15 and 18.
            // Separators are not checked, the offset is ignored, and the seconds are required.
            return Variant(makeDate(part(conteudo, 1, 4, TAG), part(conteudo, 6, 2, TAG), part(conteudo, 9, 2, TAG),
                                    TAG, conteudo) +
                           makeTime(part(conteudo, 12, 2, TAG), part(conteudo, 15, 2, TAG), part(conteudo, 18, 2, TAG),
                                    TAG, conteudo));
        case tcHora:
            return Variant(makeTime(part(conteudo, 1, 2, TAG), part(conteudo, 4, 2, TAG), part(conteudo, 7, 2, TAG),
                                    TAG, conteudo));
        case tcDataSemSeparador:
            // "20240501" splits at positions 1, 5 and 7.
            return Variant(makeDate(part(conteudo, 1, 4, TAG), part(conteudo, 5, 2, TAG), part(conteudo, 7, 2, TAG),
                                    TAG, conteudo));
        case tcHoraSemSeparador:
            return Variant(makeTime(part(conteudo, 1, 2, TAG), part(conteudo, 3, 2, TAG), part(conteudo, 5, 2, TAG),
                                    TAG, conteudo));
        case tcDataBR:
            // "01/05/2024" is 1 May: the year starts at 7, the month at 4, the day at 1.
            return Variant(makeDate(part(conteudo, 7, 4, TAG), part(conteudo, 4, 2, TAG), part(conteudo, 1, 2, TAG),
                                    TAG, conteudo));
        case tcDecimal2:
        case tcDecimal3:
        case tcDecimal4:
        case tcDecimal10:
        case tcDecimal6:
            return Variant(TextoParaFloatPadrao(conteudo, 0));
        default:
            throw zorv::platform::Exception("Tag <" + TAG + "> com conteúdo inválido. " + conteudo);
    }
}

std::string TLeitor::LerCampoCNPJCPF(const std::string& TagParada) {
    std::string r = LerCampo(tcTexto, "CNPJ", TagParada).AsString();
    if (Aparar(r).empty()) r = LerCampo(tcTexto, "CPF", TagParada).AsString();
    return r;
}

// Callers pass the name with its equals sign, as in "Id=", since this is a plain text search. The
// result is empty when the attribute or one of its quotes is missing.
std::string TLeitor::LerAtributo(const std::string& AtributoIn, const std::string& TAGIn) {
    const std::string Atributo = Aparar(AtributoIn), TAG = Aparar(TAGIn);
    if (Atributo.empty()) return {};
    auto pos = Grupo.find(Atributo);
    if (!TAG.empty()) {
        auto tagPos = Grupo.find(TAG);
        // An occurrence before the tag belongs to another element, so the search restarts at the
        // tag. If the tag is not in Grupo, the first occurrence is used.
        if (tagPos != npos && pos != npos && pos < tagPos) pos = Grupo.find(Atributo, tagPos);
    }
    if (pos == npos) return {};
    const std::string resto = Aparar(std::string_view(Grupo).substr(pos + Atributo.size()));
    auto dq = resto.find('"'), ap = resto.find('\'');
    // Whichever quote comes first opens the value, and only the same kind closes it, so the other
    // kind may occur inside.
    std::size_t q = std::min(dq, ap);
    if (q == npos) return {};
    const char quote = resto[q];
    std::size_t b = q + 1;
    while (b < resto.size() && resto[b] == ' ') ++b;
    auto close = resto.find(quote, b);
    if (close == npos) return {};
    return DecodificarTextoXML(resto.substr(b, close - b));
}

}  // namespace zorv::fiscal

/*
 * Reads and edits XML by plain substring search, without parsing it. The tag readers search a
 * case-folded copy and cut the result from the original, so case folding must keep byte offsets.
 * The conversion pair relies on the declaration: text without a UTF-8 one gets it added and its
 * bytes repaired, and text with one loses it on the way back. A missing tag yields an empty text,
 * not an error.
 */
#include "fiscal/model/util/zorvutil_xml.h"

#include <array>
#include <utility>

#include "fiscal/model/util/utf8.h"
#include "fiscal/model/util/zorvutil_codificacao.h"
#include "platform/texto.h"

namespace zorv::fiscal {

namespace {
using detail::trocarTudo;

// Decoding applies the pairs in this order, one full replacement per pair. Names are matched by
// case, which is what keeps the capital and small accented letters apart.
constexpr std::array<std::pair<std::string_view, std::string_view>, 32> kEntidades{{
    {"&amp;", "&"},    {"&lt;", "<"},     {"&gt;", ">"},     {"&quot;", "\""},  {"&#39;", "'"},    {"&aacute;", "á"},
    {"&Aacute;", "Á"}, {"&acirc;", "â"},  {"&Acirc;", "Â"},  {"&atilde;", "ã"}, {"&Atilde;", "Ã"}, {"&agrave;", "à"},
    {"&Agrave;", "À"}, {"&eacute;", "é"}, {"&Eacute;", "É"}, {"&ecirc;", "ê"},  {"&Ecirc;", "Ê"},  {"&iacute;", "í"},
    {"&Iacute;", "Í"}, {"&oacute;", "ó"}, {"&Oacute;", "Ó"}, {"&otilde;", "õ"}, {"&Otilde;", "Õ"}, {"&ocirc;", "ô"},
    {"&Ocirc;", "Ô"},  {"&uacute;", "ú"}, {"&Uacute;", "Ú"}, {"&uuml;", "ü"},   {"&Uuml;", "Ü"},   {"&ccedil;", "ç"},
    {"&Ccedil;", "Ç"}, {"&apos;", "'"},
}};
}  // namespace

std::string LerConteudoTag(std::string_view xml, std::string_view tag, bool elementoInteiro) {
    const std::string X = platform::upper(std::string(xml));
    const std::string T = platform::upper(std::string(tag));
    constexpr auto npos = std::string::npos;
    if (elementoInteiro) {
        // No '>' is required after the name, so an element with attributes is found.
        std::size_t inicio = X.find("<" + T);
        std::size_t fim = X.find("/" + T);
        // Distance from the '/' of the closing tag to its '>'. For an element named a holding x at
        // offset 0, '/' is at 5 and fecha is 2, so 5 + 2 + 1 = 8 bytes are taken.
        std::size_t fecha = 1 + T.size();
        if (inicio == npos) {
            const std::size_t ns = X.find("NS2:" + T);
            // Steps back to the '<' before the prefix; at offset 0 there is none, so that counts
            // as not found.
            inicio = (ns == npos || ns == 0) ? npos : ns - 1;
            fim = X.find("/NS2:" + T);
            fecha = 5 + T.size();
        }
        // A closing tag that ends before the opening one would make the unsigned length below
        // wrap.
        if (inicio == npos || fim == npos || fim + fecha < inicio) return {};
        return std::string(xml.substr(inicio, fim + fecha + 1 - inicio));
    }
    std::size_t inicio = npos, fim = npos;
    const std::size_t abre = X.find("<" + T);
    if (abre != npos) {
        const std::size_t gt = X.find('>', abre);
        inicio = gt == npos ? npos : gt + 1;
        fim = X.find("/" + T);
    }
    // The prefixed form is tried when either end of the plain one is missing, and it replaces both
    // ends.
    if (inicio == npos || fim == npos) {
        const std::size_t ns = X.find("NS2:" + T);
        const std::size_t gt = ns == npos ? npos : X.find('>', ns);
        inicio = gt == npos ? npos : gt + 1;
        fim = X.find("/NS2:" + T);
    }
    // fim points at '/', so the content ends at fim - 1. The test for 0 prevents a wrap. An
    // element without content also gives an empty text, which callers cannot tell from an absent
    // one.
    if (inicio == npos || fim == npos || fim == 0 || fim - 1 < inicio) return {};
    return std::string(xml.substr(inicio, fim - 1 - inicio));
}

std::string TratarEntidadesXML(std::string_view texto, bool decodificar, bool deUTF8) {
    if (decodificar) {
        // deUTF8 matters only when decoding; the escaping below ignores it.
        std::string r = deUTF8 ? ConverterDeUTF8(texto) : std::string(texto);
        for (const auto& [entidade, caractere] : kEntidades) r = trocarTudo(std::move(r), entidade, caractere);
        return r;
    }
    std::string r(texto);
    // '&' has to go first, or the ampersands of the entities added by the later steps would be
    // escaped again.
    r = trocarTudo(std::move(r), "&", "&amp;");
    r = trocarTudo(std::move(r), "<", "&lt;");
    r = trocarTudo(std::move(r), ">", "&gt;");
    r = trocarTudo(std::move(r), "\"", "&quot;");
    return trocarTudo(std::move(r), "'", "&#39;");
}

std::string ExtrairConteudoElemento(std::string_view texto, std::string_view tag, bool ignorarCaixa) {
    const std::string t = ignorarCaixa ? platform::upper(std::string(texto)) : std::string(texto);
    const std::string g = ignorarCaixa ? platform::upper(std::string(tag)) : std::string(tag);
    // Unlike LerConteudoTag, this requires '>' right after the name, so an element with attributes
    // is not matched.
    const std::size_t p = t.find("<" + g + ">");
    if (p == std::string::npos) return {};
    // The 2 covers the '<' and '>' around the name.
    const std::size_t inicio = p + g.size() + 2;
    const std::size_t fim = t.find("</" + g + ">", inicio);
    if (fim == std::string::npos)
        return inicio < texto.size() ? std::string(texto.substr(inicio, texto.size() - 1 - inicio)) : std::string();
    return std::string(texto.substr(inicio, fim - inicio));
}

bool XMLDeclaraUTF8(std::string_view xml) {
    // Only the first 50 bytes are examined. The encoding may be in either case but must stand in
    // double quotes.
    const std::string cabeca = platform::lower(std::string(xml.substr(0, 50)));
    return cabeca.find("encoding=\"utf-8\"") != std::string::npos;
}

std::string ConverterXMLParaUTF8(std::string_view xml) {
    // The declaration alone decides: text that has it is returned as is, without checking its
    // bytes.
    if (XMLDeclaraUTF8(xml)) return std::string(xml);
    return std::string(CDeclaracaoXMLUTF8) + ConverterParaUTF8(xml);
}

std::string ConverterXMLDeUTF8(std::string_view xml) {
    if (!XMLDeclaraUTF8(xml)) return std::string(xml);
    // Once the declaration is gone, another call returns the text unchanged.
    return RemoverDeclaracaoXML(ConverterDeUTF8(xml));
}

std::string ObterDeclaracaoXML(std::string_view xml) {
    const std::size_t p = xml.find("<?");
    if (p == std::string_view::npos) return {};
    // Starting 2 bytes later keeps the '?' of the opening from also serving as the '?' of the end.
    const std::size_t f = xml.find("?>", p + 2);
    if (f == std::string_view::npos) return {};
    return std::string(xml.substr(p, f + 2 - p));
}

std::string RemoverDeclaracaoXML(std::string_view xml) {
    const std::string d = ObterDeclaracaoXML(xml);
    std::string r(xml);
    // Only the first declaration is removed; whatever precedes or follows it stays.
    if (!d.empty()) r.erase(r.find(d), d.size());
    return r;
}

}  // namespace zorv::fiscal

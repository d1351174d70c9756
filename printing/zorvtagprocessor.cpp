/*
 * Replaces the known tags of a receipt text with what two handlers return, leaving unknown tags as
 * written. The list is filled first through AdicionarTags; Traduzir then walks the text once from
 * left to right, asking proximaTag for the next tag and AcharTag whether it is known. Unless tags
 * are being ignored, a block's content goes back through Traduzir before its handler sees it, so
 * inner tags are resolved first.
 */
#include "printing/zorvtagprocessor.h"

#include <algorithm>
#include <cctype>

#include "platform/texto.h"

namespace zorv::printing {

void TZorvTag::SetNome(const std::string& nome) {
    std::string n = platform::lower(platform::trimControles(nome));
    // The '<' goes in first, so back() below has a character to read even for an empty name, which
    // becomes "<>".
    if (n.empty() || n.front() != '<') n.insert(n.begin(), '<');
    if (n.back() != '>') n.push_back('>');
    nome_ = n;
}

const TZorvTag* TZorvTags::AcharTag(const std::string& nome) const {
    // Names are kept lower-cased, so a caseless comparison needs no lowered copy.
    for (const auto& t : tags_)
        if (platform::iguaisSemCaixa(t->Nome(), nome)) return t.get();
    return nullptr;
}

TZorvTag& TZorvTags::New() {
    tags_.push_back(std::make_unique<TZorvTag>());
    tags_.back()->Sequencia = Count();
    return *tags_.back();
}

namespace detail {

std::optional<std::pair<std::string, std::size_t>> proximaTag(const std::string& texto, std::size_t inicio) {
    std::size_t abre = texto.find('<', inicio);
    if (abre == std::string::npos) return std::nullopt;
    std::size_t fecha = texto.find('>', abre);
    if (fecha == std::string::npos) return std::nullopt;
    // The last '<' before the '>' opens the tag, so a loose one is plain text: in "2 < 3 <n>" the
    // tag is "<n>" at offset 6.
    abre = texto.rfind('<', fecha);
    return std::make_pair(platform::lower(texto.substr(abre, fecha - abre + 1)), abre);
}

}  // namespace detail

void TZorvTagProcessor::AdicionarTags(const std::vector<std::string>& tags, const std::vector<std::string>& ajudas,
                                      bool bloco) {
    for (std::size_t i = 0; i < tags.size(); ++i) {
        TZorvTag& t = Tags.New();
        t.SetNome(tags[i]);
        if (i < ajudas.size()) t.Ajuda = ajudas[i];
        t.EhBloco = bloco;
    }
}

std::string TZorvTagProcessor::Traduzir(const std::string& texto) const {
    if (!TraduzirTags) return texto;
    // One pass over the text: what follows a tag is the original text, so the result is built by appending.
    std::string r;
    r.reserve(texto.size());
    std::size_t copiado = 0;
    auto achado = detail::proximaTag(texto, 0);
    while (achado) {
        const std::string& t = achado->first;
        const std::size_t p = achado->second;
        std::size_t l = t.size();
        r.append(texto, copiado, p - copiado);
        const TZorvTag* tag = Tags.AcharTag(t);
        if (!tag) {
            r.append(texto, p, l);
        } else if (!tag->EhBloco) {
            const std::string troca = TraduzirTag(t);
            // A replacement equal to the lower-cased tag leaves the tag as written.
            if (troca == t)
                r.append(texto, p, l);
            else
                r += troca;
        } else {
            const std::string fechamento = "</" + t.substr(1);
            // In "a<n>b</n>c" p is 1 and c is 5, so the content is "b" and l becomes 5 + 4 - 1 =
            // 8, which resumes the scan at "c". With no closing tag, the opening one is dropped
            // and the scan goes on right after it.
            const std::size_t c = platform::acharSemCaixa(texto, fechamento, p + l);
            if (c != std::string::npos) {
                r += TraduzirTagBloco(t, texto.substr(p + l, c - p - l));
                l = c + fechamento.size() - p;
            }
        }
        copiado = p + l;
        achado = detail::proximaTag(texto, copiado);
    }
    r.append(texto, copiado);
    return r;
}

std::string TZorvTagProcessor::TraduzirTag(const std::string& tag) const {
    if (tag.empty() || IgnorarTags || !OnTraduzirTag) return "";
    return OnTraduzirTag(tag);
}

std::string TZorvTagProcessor::TraduzirTagBloco(const std::string& tag, const std::string& conteudo) const {
    // The content is returned raw, so tags inside it reach the output as written.
    if (tag.empty() || IgnorarTags || tag == "<ignorar_tags>") return conteudo;
    std::string traduzido = Traduzir(conteudo);
    if (!OnTraduzirTagBloco) return conteudo;
    return OnTraduzirTagBloco(tag, traduzido);
}

}  // namespace zorv::printing

#include "printing/zorvtagprocessor.h"

#include <algorithm>
#include <cctype>

#include "platform/texto.h"

namespace zorv::printing {

void TZorvTag::SetNome(const std::string& nome) {
    std::string n = platform::lower(platform::trimControles(nome));
    if (n.empty() || n.front() != '<') n.insert(n.begin(), '<');
    if (n.back() != '>') n.push_back('>');
    nome_ = n;
}

const TZorvTag* TZorvTags::AcharTag(const std::string& nome) const {
    std::string n = platform::lower(nome);
    for (const auto& t : tags_)
        if (t->Nome() == n) return t.get();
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
    std::string r = texto;
    if (!TraduzirTags) return r;
    auto achado = detail::proximaTag(r, 0);
    while (achado) {
        std::string t = achado->first;
        std::size_t p = achado->second;
        std::size_t l = t.size();
        std::string troca;
        const TZorvTag* tag = Tags.AcharTag(t);
        if (!tag) {
            troca = r.substr(p, l);
            t = troca;
        } else if (!tag->EhBloco) {
            troca = TraduzirTag(t);
        } else {
            std::string fechamento = "</" + t.substr(1);
            const std::size_t c = platform::acharSemCaixa(r, fechamento, p + l);
            if (c != std::string::npos) {
                troca = TraduzirTagBloco(t, r.substr(p + l, c - p - l));
                l = c + fechamento.size() - p;
                t = r.substr(p, l);
            }
        }
        std::size_t fim = p + l;
        if (troca != t) {
            r.replace(p, l, troca);
            fim = p + troca.size();
        }
        achado = detail::proximaTag(r, fim);
    }
    return r;
}

std::string TZorvTagProcessor::TraduzirTag(const std::string& tag) const {
    if (tag.empty() || IgnorarTags || !OnTraduzirTag) return "";
    return OnTraduzirTag(tag);
}

std::string TZorvTagProcessor::TraduzirTagBloco(const std::string& tag, const std::string& conteudo) const {
    if (tag.empty() || IgnorarTags || tag == "<ignorar_tags>") return conteudo;
    std::string traduzido = Traduzir(conteudo);
    if (!OnTraduzirTagBloco) return conteudo;
    return OnTraduzirTagBloco(tag, traduzido);
}

}  // namespace zorv::printing

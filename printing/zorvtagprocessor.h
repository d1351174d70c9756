#pragma once
// The receipt tag language: known tags and the processor that replaces them in a text.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zorv::printing {

// One known tag.
class TZorvTag {
public:
    const std::string& Nome() const { return nome_; }
    // Trimmed, lower-cased and put between "<" and ">".
    void SetNome(const std::string& nome);
    std::string Ajuda;
    bool EhBloco = false;
    // 1-based position in the list when added.
    int Sequencia = 0;

private:
    std::string nome_;
};

// Owning list of tags.
class TZorvTags {
public:
    // The first tag of that name (case-insensitive), or nullptr.
    const TZorvTag* AcharTag(const std::string& nome) const;
    // A new tag added at the end.
    TZorvTag& New();
    int Count() const { return static_cast<int>(tags_.size()); }
    const TZorvTag& operator[](int i) const { return *tags_.at(static_cast<std::size_t>(i)); }

private:
    std::vector<std::unique_ptr<TZorvTag>> tags_;
};

// Finds the tags of a text and replaces each known one by what its handler returns.
// Works on bytes: the text may already be in the printer's 8-bit code page.
class TZorvTagProcessor {
public:
    using TraduzirTagEvento = std::function<std::string(const std::string& tag)>;
    using TraduzirTagBlocoEvento = std::function<std::string(const std::string& tag, const std::string& conteudo)>;

    bool TraduzirTags = true;
    bool IgnorarTags = false;
    TraduzirTagEvento OnTraduzirTag;
    TraduzirTagBlocoEvento OnTraduzirTagBloco;
    TZorvTags Tags;

    // Adds one tag per name, with the help of the same index when there is one.
    void AdicionarTags(const std::vector<std::string>& tags, const std::vector<std::string>& ajudas, bool bloco);
    // The text with its known tags replaced; unknown tags stay as text.
    std::string Traduzir(const std::string& texto) const;
    // Replacement of a plain tag: the handler's answer, or empty.
    std::string TraduzirTag(const std::string& tag) const;
    // Replacement of a block: its content translated and handed to the handler.
    std::string TraduzirTagBloco(const std::string& tag, const std::string& conteudo) const;
};

namespace detail {
// Next tag at or after byte offset inicio: the lower-cased tag and its offset; nullopt when none.
std::optional<std::pair<std::string, std::size_t>> proximaTag(const std::string& texto, std::size_t inicio);
}  // namespace detail

}  // namespace zorv::printing

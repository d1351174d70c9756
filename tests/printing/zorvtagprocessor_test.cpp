/*
 * Feeds whole strings to one tag translator and compares whole outputs. The shared helper
 * registers plain and block tags and sets handlers that wrap their arguments in brackets or
 * braces, so an expected string shows which handler ran and on what. The tests then vary the
 * handlers and the two switches that turn translation off or strip tags.
 */
#include "printing/zorvtagprocessor.h"

#include <gtest/gtest.h>

namespace zorv::printing {
namespace {

// A processor with "<n>", "</n>", "</ce>" and the blocks "<ce>" and "<ignorar_tags>";
// plain tags become "[tag]", blocks "{tag|content}".
TZorvTagProcessor processador() {
    TZorvTagProcessor p;
    // Help texts pair with tags by position, so only "<n>" gets one. "</ce>" is a plain tag too,
    // which decides what a stray one becomes.
    p.AdicionarTags({"<n>", "</n>", "</ce>"}, {"Liga Negrito"}, false);
    p.AdicionarTags({"<ce>", "<ignorar_tags>"}, {}, true);
    p.OnTraduzirTag = [](const std::string& t) { return "[" + t + "]"; };
    p.OnTraduzirTagBloco = [](const std::string& t, const std::string& c) { return "{" + t + "|" + c + "}"; };
    return p;
}

TEST(ZorvTagProcessorTest, NormalisesTagNamesAndNumbersThem) {
    TZorvTagProcessor p = processador();
    TZorvTag& t = p.Tags.New();
    t.SetNome("  LOGO ");
    EXPECT_EQ(t.Nome(), "<logo>");
    // Five tags were registered by the helper, so the new one is the sixth.
    EXPECT_EQ(t.Sequencia, 6);
    EXPECT_FALSE(t.EhBloco);
    EXPECT_EQ(p.Tags.AcharTag("<N>")->Ajuda, "Liga Negrito");
    EXPECT_EQ(p.Tags.AcharTag("</n>")->Ajuda, "");
    EXPECT_EQ(p.Tags.AcharTag("<x>"), nullptr);
}

TEST(ZorvTagProcessorTest, TranslatesTexts) {
    struct Caso {
        const char* nome;
        std::string entrada, esperado;
    } casos[] = {
        {"plain tag", "a<n>b</n>c", "a[<n>]b[</n>]c"},
        {"capitals", "<N>x", "[<n>]x"},
        {"unknown tag stays", "<x>a<y z>", "<x>a<y z>"},
        {"block", "<ce>meio</ce>fim", "{<ce>|meio}fim"},
        {"block closing in any case", "<ce>meio</CE>", "{<ce>|meio}"},
        {"tags inside block translated first", "<ce>a<n>b</ce>", "{<ce>|a[<n>]b}"},
        {"unclosed block loses its opening tag", "<ce>texto", "texto"},
        {"same block nested", "<ce>a<ce>b</ce>c</ce>", "{<ce>|ab}c[</ce>]"},
        {"ignorar_tags copies its content", "<ignorar_tags><n>x</n></ignorar_tags>", "<n>x</n>"},
        {"two < before a tag", "<<n>x", "<[<n>]x"},
        {"> without <", "a>b", "a>b"},
        {"< without >", "a<b", "a<b"},
        {"replacement not searched again", "<ce><n></ce>", "{<ce>|[<n>]}"},
    };
    TZorvTagProcessor p = processador();
    // In the nested case the first "</ce>" ends the outer block, the inner "<ce>" is dropped, and
    // the last "</ce>" is left over for the plain handler.
    for (const Caso& c : casos) EXPECT_EQ(p.Traduzir(c.entrada), c.esperado) << c.nome;
}

TEST(ZorvTagProcessorTest, ReplacementMayHoldTagLikeText) {
    TZorvTagProcessor p = processador();
    p.OnTraduzirTag = [](const std::string&) { return std::string("<n>"); };
    // The handler's output is itself a tag: a search that resumed at the replacement instead of
    // after it would never end.
    EXPECT_EQ(p.Traduzir("<n><n>"), "<n><n>");
    // A replacement equal to the lower-cased tag keeps the tag as it was written.
    EXPECT_EQ(p.Traduzir("a<N>b<n>"), "a<N>b<n>");
}

TEST(ZorvTagProcessorTest, DisabledTranslationLeavesText) {
    TZorvTagProcessor p = processador();
    p.TraduzirTags = false;
    EXPECT_EQ(p.Traduzir("<n>a<ce>b</ce>"), "<n>a<ce>b</ce>");
}

TEST(ZorvTagProcessorTest, IgnoringTagsRemovesKnownOnes) {
    TZorvTagProcessor p = processador();
    p.IgnorarTags = true;
    // "<x>" is not registered and stays. A block loses its own tags but its content is copied
    // untouched, so the "<n>" inside survives.
    EXPECT_EQ(p.Traduzir("<n>a</n><x><ce>b<n></ce>"), "a<x>b<n>");
}

TEST(ZorvTagProcessorTest, WithoutHandlersBlocksKeepContent) {
    TZorvTagProcessor p;
    p.AdicionarTags({"<n>"}, {}, false);
    p.AdicionarTags({"<ce>"}, {}, true);
    EXPECT_EQ(p.Traduzir("<n>a<ce>b<n></ce>"), "ab<n>");
}

}  // namespace
}  // namespace zorv::printing

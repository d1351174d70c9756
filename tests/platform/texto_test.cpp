/*
 * Checks the text helpers: trimming, hexadecimal decoding, letter case and splitting into lines.
 * Trimming and decoding exist in several variants that differ only at the edges, so tables run one
 * input through the variants side by side. The rest pins down byte-wise behaviour on UTF-8 and the
 * limits of searching and splitting.
 */
#include "platform/texto.h"

#include <gtest/gtest.h>

#include "platform/exception.h"

using namespace zorv::platform;

namespace {

TEST(TextoTest, TrimsByTheirRule) {
    // From left to right the trims remove more: blanks; also tabs; also CR, LF, VT and FF; then
    // other control characters as well. So " \t\r\n" leaves "\t\r\n", then "\r\n", then nothing,
    // while \x01 and \x1f yield only to the last.
    struct Caso {
        const char* entrada;
        const char* soEspacos;
        const char* brancos;
        const char* espacos;
        const char* controles;
    } casos[] = {
        {" \tabc\t ", "\tabc\t", "abc", "abc", "abc"},
        {"  abc ", "abc", "abc", "abc", "abc"},
        {"\r\nabc\r\n", "\r\nabc\r\n", "\r\nabc\r\n", "abc", "abc"},
        {"\x01 abc \x1f", "\x01 abc \x1f", "\x01 abc \x1f", "\x01 abc \x1f", "abc"},
        {"\vabc\f", "\vabc\f", "\vabc\f", "abc", "abc"},
        {"a b", "a b", "a b", "a b", "a b"},
        {" \t\r\n", "\t\r\n", "\r\n", "", ""},
        {"", "", "", "", ""},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(trimSoEspacos(c.entrada), c.soEspacos) << c.entrada;
        EXPECT_EQ(trim(c.entrada), c.brancos) << c.entrada;
        EXPECT_EQ(trimEspacos(c.entrada), c.espacos) << c.entrada;
        EXPECT_EQ(trimControles(c.entrada), c.controles) << c.entrada;
        EXPECT_EQ(aparadoControles(c.entrada), c.controles) << c.entrada;
    }
    // Only the right end is cut, so the leading blank stays.
    EXPECT_EQ(trimEspacosDireita(" a \r\n\t"), " a");
    // Bytes of UTF-8 text are never taken for control characters.
    EXPECT_EQ(trimControles(" \xC3\xA1 "), "\xC3\xA1");
}

// One decoder; each caller names what malformed text gives.
TEST(TextoTest, HexDecoderRules) {
    struct Caso {
        const char* entrada;
        // Nullopt is a refusal, distinct from an empty result. "414" has a half pair: the strict
        // rule refuses it, the next two drop it, and the last makes it byte 0x04. For "0G41" the
        // second rule stops with nothing, while the third puts a blank for the bad pair and goes
        // on to "A".
        std::optional<std::string> estrita, paraNoErro, espaco, excecao;  // nullopt under excecao: throws
    } casos[] = {
        {"0201", std::string("\x02\x01"), std::string("\x02\x01"), std::string("\x02\x01"), std::string("\x02\x01")},
        {"4a4B", std::string("JK"), std::string("JK"), std::string("JK"), std::string("JK")},
        {"414", std::nullopt, std::string("A"), std::string("A"), std::string("A\x04")},
        {"0G41", std::nullopt, std::string(""), std::string(" A"), std::nullopt},
        {"410G", std::nullopt, std::string("A"), std::string("A "), std::nullopt},
        {" 41 ", std::nullopt, std::string(""), std::string("  "), std::nullopt},
        {"41G", std::nullopt, std::string("A"), std::string("A"), std::nullopt},
        {"", std::string(""), std::string(""), std::string(""), std::string("")},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(deHex(c.entrada, RegraHex::Estrita), c.estrita) << c.entrada;
        EXPECT_EQ(deHex(c.entrada, RegraHex::ParaNoErro), c.paraNoErro) << c.entrada;
        EXPECT_EQ(deHex(c.entrada, RegraHex::Espaco), c.espaco) << c.entrada;
        if (c.excecao)
            EXPECT_EQ(deHex(c.entrada, RegraHex::Excecao), c.excecao) << c.entrada;
        else
            EXPECT_THROW(deHex(c.entrada, RegraHex::Excecao), EConvertError) << c.entrada;
    }
    // The length is given because the first byte is NUL and would end a plain C string.
    EXPECT_EQ(deHex(hex(std::string_view("\x00\xff\x10", 3), true), RegraHex::Estrita), std::string("\x00\xff\x10", 3));
}

TEST(TextoTest, CaseAndLines) {
    EXPECT_EQ(upper("aÃ§z"), "AÃ§Z");
    EXPECT_EQ(lower("AÃ§Z"), "aÃ§z");
    EXPECT_TRUE(iguaisSemCaixa("ZorvNFe", "zorvnfe"));
    EXPECT_FALSE(iguaisSemCaixa("ZorvNFe", "zorvnf"));
    EXPECT_FALSE(iguaisSemCaixa("\xC3\xA1", "\xC3\x81"));  // á and Á differ: ASCII only
    // The result is an index into the first text: the match starts at 3, so a search from 4 finds
    // none.
    EXPECT_EQ(acharSemCaixa("<a></A>", "</a>"), 3u);
    EXPECT_EQ(acharSemCaixa("<a></A>", "</a>", 4), std::string::npos);
    // An empty text is found at the end itself, while a start beyond the end finds nothing.
    EXPECT_EQ(acharSemCaixa("abc", "", 3), 3u);
    EXPECT_EQ(acharSemCaixa("abc", "a", 9), std::string::npos);
    // CRLF, a lone CR and a lone LF each end one line, so "\n\n" gives an empty line. An end of
    // line at the very end adds no further line.
    EXPECT_EQ(linhas("a\r\nb\rc\n\nd"), (std::vector<std::string>{"a", "b", "c", "", "d"}));
    EXPECT_EQ(linhas("a\r\n"), (std::vector<std::string>{"a"}));
    // Each line gets its CRLF, the last and the empty one included.
    EXPECT_EQ(juntaLinhas({"a", ""}), "a\r\n\r\n");
}

}  // namespace

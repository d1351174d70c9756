/*
 * Checks the text helpers: filling and cutting to a width, justified columns, line wrapping,
 * splitting, tags, accents, hex and a keyed scrambler. Widths and positions count characters and
 * not bytes, which the accented cases are there to prove, and positions start at 1 with 0 for not
 * found. Functions that fill a list or output variable must also clear what a previous call left
 * there.
 */
#include "fiscal/model/util/zorvutil_texto.h"

#include <gtest/gtest.h>

namespace zorv::fiscal {
namespace {

// The result is computed while the table is built, so functions with different parameters can
// share one loop; nome identifies the row that failed.
struct CasoLargura {
    std::string nome;
    std::string resultado;
    std::string esperado;
};

// "Ação" has four characters in six bytes, so width 6 still gets two dots. Text that is too long
// loses its end, even when filled on the left. In centring, an odd leftover goes to the right: AB
// in 7 leaves five, two before and three after.
TEST(ZorvUtilTextoTest, FillCentreAndZerosCountCharacters) {
    const CasoLargura casos[] = {
        {"esquerda corta à direita", PreencherEsquerda("12345", 3, '0'), "123"},
        {"direita", PreencherDireita("AB", 4, '.'), "AB.."},
        {"direita acentos", PreencherDireita("Ação", 6, '.'), "Ação.."},
        {"esquerda acentos", PreencherEsquerda("pão", 5, ' '), "  pão"},
        {"corte acentos", PreencherDireita("ÁÉÍÓÚ", 3, ' '), "ÁÉÍ"},
        {"centro", Centralizar("AB", 7, '*'), "**AB***"},
        {"centro corta", Centralizar("ABCDEFG", 3, '*'), "ABC"},
        {"centro acentos", Centralizar("çã", 6, '-'), "--çã--"},
        {"zeros", ZerosEsquerda(" 42 ", 5), "00042"},
        {"inteiro zeros", InteiroParaTextoZeros(7, 9), "000000007"},
        {"largura zero", PreencherDireita("abc", 0, ' '), ""},
    };
    for (const auto& c : casos) EXPECT_EQ(c.resultado, c.esperado) << c.nome;
}

// The free width is shared among the gaps and the last gap takes the remainder: A|B|C in 10 leaves
// seven, split as three and four. Text without a separator is one column, filled on the right.
TEST(ZorvUtilTextoTest, JustifyColumns) {
    EXPECT_EQ(JustificarColunas("A|B|C", 9, "|", ' '), "A   B   C");
    EXPECT_EQ(JustificarColunas("A|B|C", 10, "|", ' '), "A   B    C");
    EXPECT_EQ(JustificarColunas("ABC", 6, "|", '.'), "ABC...");
    EXPECT_EQ(JustificarColunas("Café|R$ 1,00", 14, "|", ' '), "Café   R$ 1,00");
    EXPECT_EQ(JustificarColunas("Pão de queijo|2,50", 20, "|", '.'), "Pão de queijo...2,50");
    // Separator equal to the fill character.
    EXPECT_EQ(JustificarColunas("a b", 5, " ", ' '), "a   b");
}

// A line breaks after the last separator that fits, which stays at the end of its line and may go
// past the width, as in "abcde " for width 5. A word longer than the width is cut. Width 0 leaves
// the text alone, and existing breaks come out as CR LF, empty lines included.
TEST(ZorvUtilTextoTest, WrapLines) {
    EXPECT_EQ(QuebrarLinhas("abcde fgh", 5, ' '), "abcde \r\nfgh");
    EXPECT_EQ(QuebrarLinhas("abcdefgh", 3, ' '), "abc\r\ndef\r\ngh");
    EXPECT_EQ(QuebrarLinhas("ab cd\r\nef", 10, ' '), "ab cd\r\nef");
    EXPECT_EQ(QuebrarLinhas("ação ótima", 5, ' '), "ação \r\nótima");
    EXPECT_EQ(QuebrarLinhas("um dois tres", 0, ' '), "um dois tres");
    EXPECT_EQ(QuebrarLinhas("a\n\nb", 10, ' '), "a\r\n\r\nb");
}

TEST(ZorvUtilTextoTest, LineBreaksAndSplitting) {
    EXPECT_EQ(TrocarQuebrasDeLinha("a\r\nb\rc", ";"), "a;b;c");
    EXPECT_EQ(TrocarQuebrasDeLinha("a\nb", "\r\n"), "a\r\nb");
    // Text made only of blanks and breaks comes back untouched, the break not replaced.
    EXPECT_EQ(TrocarQuebrasDeLinha(" \r\n ", ";"), " \r\n ");
    std::vector<std::string> l;
    // A separator at the end yields a last empty item, but empty text yields no item at all.
    DividirTexto("a;b;", l, '"', ';');
    EXPECT_EQ(l, (std::vector<std::string>{"a", "b", ""}));
    // A separator inside quotes does not split, and a doubled quote inside them stands for one.
    // Outside quotes, leading blanks are dropped and trailing ones kept.
    DividirTexto("\"x;y\";  z ;\"d\"\"q\"", l, '"', ';');
    EXPECT_EQ(l, (std::vector<std::string>{"x;y", "z ", "d\"q"}));
    DividirTexto("", l, '"', ';');
    EXPECT_TRUE(l.empty());
}

// Occurrences do not overlap, so "aaa" holds "aa" once plus a leftover letter; "aaaa" is not
// tested. Searching for empty text counts 0.
TEST(ZorvUtilTextoTest, SubstringsAndTags) {
    EXPECT_EQ(RemoverTexto("-", "1-2-3"), "123");
    EXPECT_EQ(ContarOcorrencias("aaa", "aa"), 2);
    EXPECT_EQ(ContarOcorrencias("abc", ""), 0);
    EXPECT_EQ(PosicaoUltima("a", "banana"), 6);
    EXPECT_EQ(PosicaoUltima("o", "ação ok"), 6);
    EXPECT_EQ(PosicaoUltima("z", "banana"), 0);
    std::string tag;
    // A value the function never returns here, so that a call leaving the variable untouched would
    // be noticed.
    int pos = -1;
    // The second < starts the tag over, so the one found is <B> at position 4, returned in lower
    // case.
    LocalizarProximaTag("x<a<B>y", 1, tag, pos);
    EXPECT_EQ(tag, "<b>");
    EXPECT_EQ(pos, 4);
    LocalizarProximaTag("é<n>", 1, tag, pos);
    EXPECT_EQ(pos, 2);
    LocalizarProximaTag("sem tag <aberta", 1, tag, pos);
    EXPECT_EQ(tag, "");
    EXPECT_EQ(pos, 0);
    EXPECT_EQ(RemoverTags("<n>Negrito</n> e <ce>centro</ce>"), "Negrito e centro");
}

TEST(ZorvUtilTextoTest, FiltersAndAccents) {
    EXPECT_FALSE(TextoSoDigitos(""));
    EXPECT_TRUE(TextoSoDigitos("0123"));
    EXPECT_FALSE(TextoSoDigitos("12a"));
    EXPECT_TRUE(TextoVazio(""));
    EXPECT_FALSE(TextoVazio(" "));
    EXPECT_EQ(SomenteNumeros("123.456.789-09"), "12345678909");
    EXPECT_EQ(FiltrarCaracteres("A-1 B2", ConjuntoDe("AB12")), "A1B2");
    // The ordinal sign has no plain letter and turns into a blank, next to the blank already
    // there. Tabs turn into blanks as well, but CR and LF survive.
    EXPECT_EQ(RemoverAcentos("Ação nº 5"), "Acao n  5");
    EXPECT_EQ(RemoverAcentos("ÀÉÎÕÜÇÑ àéîõüçñ"), "AEIOUCN aeioucn");
    EXPECT_EQ(RemoverAcentos("Å€\t"), "   ");
    EXPECT_EQ(RemoverAcentos("a\r\nb"), "a\r\nb");
    EXPECT_EQ(RemoverAcentoCaractere(U'ã'), U'a');
    // The function for a single character returns what it cannot map unchanged instead of making
    // it a blank.
    EXPECT_EQ(RemoverAcentoCaractere(U'Ø'), U'Ø');
}

TEST(ZorvUtilTextoTest, BytesHexBitsAndScrambler) {
    // Lowest byte first: 258 is 1 x 256 + 2, hence 02 01.
    EXPECT_EQ(InteiroParaBytesLE(258, 2), std::string("\x02\x01", 2));
    EXPECT_EQ(BinarioParaHex(std::string("\x02\x01", 2)), "0201");
    EXPECT_EQ(BinarioParaHex(std::string("\x0A\x1F", 2)), "0A1F");
    EXPECT_EQ(HexParaBinario("0201"), std::string("\x02\x01", 2));
    EXPECT_EQ(HexParaBinario("  1b40 \r\n"), "\x1b\x40");
    // A pair that is not hex gives one blank instead of an error, and a final digit without a
    // partner is dropped.
    EXPECT_EQ(HexParaBinario("0G"), " ");
    EXPECT_EQ(HexParaBinario("abc"), "\xab");
    EXPECT_TRUE(TestarBit(0x80000000u, 31));
    EXPECT_FALSE(TestarBit(2, 0));
    EXPECT_TRUE(TestarBit(2, 1));
    // An index past the 32 bits gives false; shifting a 32-bit value by 32 would be undefined.
    EXPECT_FALSE(TestarBit(1, 32));
    EXPECT_TRUE(CaractereNoConjunto('5', ConjuntoDigitos()));
    EXPECT_FALSE(CaractereNoConjunto('x', ConjuntoDigitos()));
    const std::string texto = "senha123 ç";
    const std::string chave = "s3k";
    const std::string e = EmbaralharComChave(texto, chave);
    EXPECT_EQ(e.size(), texto.size());
    EXPECT_NE(e, texto);
    // One function serves both ways: applying it again with the same key restores the text. The
    // length must not change, not even where a letter meets itself in the key.
    EXPECT_EQ(EmbaralharComChave(e, chave), texto);  // 's' equals its key character
}

}  // namespace
}  // namespace zorv::fiscal

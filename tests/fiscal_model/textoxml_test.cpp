/*
 * Pins down the text helpers behind the XML fields: number and date formatting, escaping and
 * decoding, hex conversion and small searches in text. The functions are called directly and share
 * no state, so each expectation stands alone. Malformed hex input is expected to throw
 * EConvertError, while a failed search gives an empty string or false.
 */
#include "fiscal/model/xml/textoxml.h"

#include <gtest/gtest.h>

#include "platform/exception.h"

namespace zorv::fiscal {
namespace {

TEST(TextoXmlTest, NumbersAndDates) {
    // The 700 milliseconds are dropped, not rounded up to second 10.
    EXPECT_EQ(DataHoraParaTextoXML(platform::EncodeDate(2015, 11, 20) + platform::EncodeTime(14, 5, 9, 700)),
              "2015-11-20T14:05:09");
    EXPECT_EQ(InteiroComZeros(5, 3), "005");
    // A number wider than the requested size loses its leading digits: 12345 in three places gives
    // 345.
    EXPECT_EQ(InteiroComZeros(12345, 3), "345");
    EXPECT_EQ(InteiroComZeros(123, 2), "23");
    EXPECT_EQ(AjustarNumeroEndereco(true, "  7 "), "007");
    EXPECT_EQ(AjustarNumeroEndereco(true, "42"), "042");
    EXPECT_EQ(AjustarNumeroEndereco(false, " 7"), "7");
    // Only numeric text is filled to three digits; other text is just trimmed.
    EXPECT_EQ(AjustarNumeroEndereco(true, " S/N "), "S/N");
    EXPECT_EQ(AjustarNumeroEndereco(true, "1234"), "1234");
}

TEST(TextoXmlTest, FiltersFieldText) {
    // The line break, CR and LF together, becomes a single ";", and the blanks around the text are
    // removed.
    EXPECT_EQ(FiltrarTextoXML(true, "  A & B\r\nC  ", true, true), "A &amp; B;C");
    EXPECT_EQ(FiltrarTextoXML(true, "Açúcar   <fino>", true, false), "Acucar &lt;fino&gt;");
    EXPECT_EQ(FiltrarTextoXML(false, "Pão  d'água\n", false, true), "Pão  d&#39;água;");
}

TEST(TextoXmlTest, DecodesText) {
    EXPECT_EQ(DecodificarTextoXML("a&#x41;&#x41;b"), "aAAb");
    // Each reference is decoded once: "&amp;lt;" is the text "&lt;".
    EXPECT_EQ(DecodificarTextoXML("&amp;lt;"), "&lt;");
    EXPECT_EQ(DecodificarTextoXML("&amp;amp; &amp;#x41; a &amp; b"), "&amp; &#x41; a & b");
    EXPECT_EQ(DecodificarTextoXML("Jos&#xE9; &quot;x&quot; &#39;"), "José \"x\" '");
    EXPECT_EQ(DecodificarTextoXML("&#x00E9;"), "é");
    EXPECT_THROW(DecodificarTextoXML("a&#xZZ;b"), platform::EConvertError);
    EXPECT_THROW(DecodificarTextoXML("fim &#x"), platform::EConvertError);
    EXPECT_EQ(HexParaTexto("41"), "A");
    // Gives one raw byte per pair of digits, not UTF-8. The explicit length is needed because the
    // first byte is NUL.
    EXPECT_EQ(HexParaTexto("00E9"), std::string("\0\xE9", 2));
    // An odd last digit forms a byte by itself: "414" is 41 and 4.
    EXPECT_EQ(HexParaTexto("414"), "A\x04");
    EXPECT_EQ(HexParaInteiro("ff"), 255);
    EXPECT_THROW(HexParaInteiro("g1"), platform::EConvertError);
}

TEST(TextoXmlTest, SmallHelpers) {
    EXPECT_EQ(SomenteDigitosTexto("a1b2-3"), "123");
    EXPECT_TRUE(TextoNumerico("123"));
    EXPECT_FALSE(TextoNumerico(""));
    EXPECT_EQ(ExtrairTextoEntre("<a><cStat>100</cStat></a>", "<cStat>", "</cStat>"), "100");
    EXPECT_EQ(ExtrairTextoEntre("<cStat>100", "<cStat>", "</cStat>"), "");
    EXPECT_EQ(ExtrairTextoEntre("x", "<a>", "</a>"), "");
    EXPECT_TRUE(TagNaLista("xJust", "|xNome|xJust|"));
    // A list entry also matches a longer tag that starts with it. The entry must have a bar on
    // both sides, and the empty entry in "||" matches nothing.
    EXPECT_TRUE(TagNaLista("xNomeFantasia", "|xNome|"));
    EXPECT_FALSE(TagNaLista("xJust", "|xNome|"));
    EXPECT_FALSE(TagNaLista("xJust", "|xNome|xJust"));
    EXPECT_FALSE(TagNaLista("x", "||"));
    EXPECT_EQ(IIfVar(true, std::string("s"), std::string("n")), "s");
    EXPECT_EQ(IIfVar(false, 1, 2), 2);
}

}  // namespace
}  // namespace zorv::fiscal

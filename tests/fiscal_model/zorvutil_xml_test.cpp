/*
 * Checks the reading of tags from raw XML text, the handling of entities and the adding, finding
 * and removing of the XML declaration. The inputs are plain strings, and tags that are not found
 * give an empty result instead of an error.
 */
#include "fiscal/model/util/zorvutil_xml.h"

#include <gtest/gtest.h>

namespace zorv::fiscal {
namespace {

// LerConteudoTag ignores case, attributes and a namespace prefix, and its flag asks for the
// surrounding tags as well. ExtrairConteudoElemento is stricter: it ignores case only when its
// flag says so and does not match an opening tag with attributes.
TEST(ZorvUtilXmlTest, ReadsTagContent) {
    const std::string xml = "<a><retorno x=\"1\">OK</retorno></a>";
    EXPECT_EQ(LerConteudoTag(xml, "RETORNO", false), "OK");
    EXPECT_EQ(LerConteudoTag(xml, "RETORNO", true), "<retorno x=\"1\">OK</retorno>");
    const std::string ns = "<soap><ns2:retorno><cStat>107</cStat></ns2:retorno></soap>";
    EXPECT_EQ(LerConteudoTag(ns, "retorno", false), "<cStat>107</cStat>");
    EXPECT_EQ(LerConteudoTag(ns, "retorno", true), "<ns2:retorno><cStat>107</cStat></ns2:retorno>");
    EXPECT_EQ(LerConteudoTag(xml, "nada", false), "");
    EXPECT_EQ(LerConteudoTag(xml, "nada", true), "");
    EXPECT_EQ(ExtrairConteudoElemento("<x>12</x>", "X", true), "12");
    EXPECT_EQ(ExtrairConteudoElemento("<x>12</x>", "X", false), "");
    EXPECT_EQ(ExtrairConteudoElemento("<x>12", "x", false), "1");
    EXPECT_EQ(ExtrairConteudoElemento("<x a=\"1\">12</x>", "x", false), "");
}

// The first flag chooses between decoding and escaping.
TEST(ZorvUtilXmlTest, Entities) {
    EXPECT_EQ(TratarEntidadesXML("a &lt; b &amp;&amp; c", true, false), "a < b && c");
    EXPECT_EQ(TratarEntidadesXML("x<y & \"z\"", false, false), "x&lt;y &amp; &quot;z&quot;");
    EXPECT_EQ(TratarEntidadesXML("it's", false, false), "it&#39;s");
    // Two levels are undone in one call: &amp;lt; becomes &lt; and then <.
    EXPECT_EQ(TratarEntidadesXML("&amp;lt;", true, true), "<");
    EXPECT_EQ(TratarEntidadesXML("S&atilde;o Jos&eacute; &Ccedil; &apos;&#39;", true, true), "São José Ç ''");
    // Numeric references are not decoded in general; of those tested, only the one for the
    // apostrophe is.
    EXPECT_EQ(TratarEntidadesXML("&#233;", true, true), "&#233;");
}

// The encoding is recognised in any case but only in double quotes, and only near the start of the
// text: fifty blanks in front are enough to hide it.
TEST(ZorvUtilXmlTest, Declarations) {
    EXPECT_TRUE(XMLDeclaraUTF8("<?xml version=\"1.0\" encoding=\"UTF-8\"?><a/>"));
    EXPECT_TRUE(XMLDeclaraUTF8("<?xml version=\"1.0\" ENCODING=\"utf-8\"?><a/>"));
    EXPECT_FALSE(XMLDeclaraUTF8("<?xml version='1.0' encoding='UTF-8'?><a/>"));
    EXPECT_FALSE(XMLDeclaraUTF8(std::string(50, ' ') + "encoding=\"utf-8\""));
    EXPECT_EQ(ConverterXMLParaUTF8("<a>ç</a>"), "<?xml version=\"1.0\" encoding=\"UTF-8\"?><a>ç</a>");
    const std::string utf8 = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><a>ç</a>";
    // A text that already declares UTF-8 must not receive a second declaration.
    EXPECT_EQ(ConverterXMLParaUTF8(utf8), utf8);
    EXPECT_EQ(ConverterXMLDeUTF8(utf8), "<a>ç</a>");
    EXPECT_EQ(ConverterXMLDeUTF8("<a/>"), "<a/>");
    EXPECT_EQ(ObterDeclaracaoXML(utf8), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
    // Without the closing ?> there is no declaration to return.
    EXPECT_EQ(ObterDeclaracaoXML("<?xml sem fim"), "");
    EXPECT_EQ(RemoverDeclaracaoXML("<a/>"), "<a/>");
    // Only the declaration itself is removed, so the line break after it stays.
    EXPECT_EQ(RemoverDeclaracaoXML("<?xml version=\"1.0\"?>\n<a/>"), "\n<a/>");
}

}  // namespace
}  // namespace zorv::fiscal

/*
 * Tests TLeitor, which finds groups and fields by searching text instead of building a tree.
 * ExtrairGrupo cuts a group out of the level above, starting from Arquivo, and leaves it in Grupo,
 * where LerCampo, LerCampoCNPJCPF and LerAtributo then look. Tests of those readers therefore fill
 * Grupo directly. Several cases pin down the limits of the text search, such as nested groups of
 * one name, prefixes and letter case. The last test reads back what TGerador wrote.
 */
#include "fiscal/model/xml/leitor.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "fiscal/model/xml/gerador.h"
#include "platform/datetime.h"
#include "platform/exception.h"
#include "tests/support/testsupport.h"

namespace zorv::fiscal {
namespace {

// Three siblings with one name that differ only in nProt, so a result shows which occurrence was
// taken.
const char* const kTresProtocolos =
    "<retConsReciNFe versao=\"3.10\"><cStat>104</cStat>"
    "<protNFe versao=\"3.10\"><infProt><nProt>1</nProt></infProt></protNFe>"
    "<protNFe versao=\"3.10\"><infProt><nProt>2</nProt></infProt></protNFe>"
    "<protNFe versao=\"3.10\"><infProt><nProt>3</nProt></infProt></protNFe>"
    "</retConsReciNFe>";

// Occurrences count from 1, and the number can be passed as third or fourth argument.
TEST(LeitorTest, ExtrairGrupoPorOcorrencia) {
    TLeitor l;
    l.Arquivo = kTresProtocolos;
    EXPECT_EQ(l.ExtrairGrupo(1, "protNFe", "", 2),
              "<protNFe versao=\"3.10\"><infProt><nProt>2</nProt></infProt></protNFe>");
    EXPECT_EQ(l.Grupo, l.Niveis[1]);
    // Reads 2 and not 1 because the search is confined to the group just extracted.
    EXPECT_EQ(l.LerCampo(tcTexto, "nProt").AsString(), "2");
    EXPECT_EQ(l.ExtrairGrupo(1, "protNFe", 3),
              "<protNFe versao=\"3.10\"><infProt><nProt>3</nProt></infProt></protNFe>");
    EXPECT_EQ(l.ExtrairGrupo(1, "protNFe", "", 4), "");
    EXPECT_EQ(l.Grupo, "");
    // A miss empties Grupo but leaves the last hit in Niveis, so a loop has to stop on the empty
    // result and not go by Niveis.
    EXPECT_EQ(l.Niveis[1], "<protNFe versao=\"3.10\"><infProt><nProt>3</nProt></infProt></protNFe>");
}

TEST(LeitorTest, ExtrairGrupoAninhadoPorNivel) {
    TLeitor l;
    l.Arquivo = kTresProtocolos;
    l.ExtrairGrupo(1, "protNFe", "", 3);
    // Level 2 searches inside Niveis[1], which holds the third protocol. A search over the whole
    // file would have found the first infProt.
    EXPECT_EQ(l.ExtrairGrupo(2, "infProt"), "<infProt><nProt>3</nProt></infProt>");
    EXPECT_EQ(l.Niveis[0], l.Arquivo);
    // Levels 0 and 10 throw instead of returning an empty group: 0 is reserved for the file
    // itself.
    EXPECT_THROW(l.ExtrairGrupo(10, "x"), std::out_of_range);
    EXPECT_THROW(l.ExtrairGrupo(0, "x"), std::out_of_range);
}

// A start tag may carry attributes, but a namespace prefix or different letter case means not
// found. Line breaks inside the group are kept.
TEST(LeitorTest, ExtrairGrupoFormasDaTagInicial) {
    TLeitor l;
    l.Arquivo = "<a><b x=\"1\">v</b></a>";
    EXPECT_EQ(l.ExtrairGrupo(1, "b"), "<b x=\"1\">v</b>");
    l.Arquivo = "<a><ns2:b>v</ns2:b></a>";
    EXPECT_EQ(l.ExtrairGrupo(1, "b"), "");
    l.Arquivo = "<a><B>v</B></a>";
    EXPECT_EQ(l.ExtrairGrupo(1, "b"), "");
    l.Arquivo = "<a><b>v</b>\r\n  </a>";
    EXPECT_EQ(l.ExtrairGrupo(1, "a"), "<a><b>v</b>\r\n  </a>");
}

// Passing the prefix itself matches "<ns2:" and runs to the first "</ns2:", here the one closing
// cStat. The result is a fragment that stops in the middle of an end tag, not well-formed XML.
TEST(LeitorTest, ExtrairGrupoComPrefixoComoTag) {
    TLeitor l;
    l.Arquivo = "<s:Body><ns2:retConsStatServ versao=\"3.10\"><ns2:cStat>107</ns2:cStat></ns2:retConsStatServ>";
    EXPECT_EQ(l.ExtrairGrupo(1, "ns2"), "<ns2:retConsStatServ versao=\"3.10\"><ns2:cStat>107</ns2:");
}

// Nesting is not counted: the first end tag closes the group, so "fora" is lost.
TEST(LeitorTest, ExtrairGrupoPrimeiroFimFechaAninhados) {
    TLeitor l;
    l.Arquivo = "<g><g>dentro</g>fora</g>";
    EXPECT_EQ(l.ExtrairGrupo(1, "g"), "<g><g>dentro</g>");
}

// Without an end tag the result is empty, so a cut-off answer is not mistaken for a complete
// group.
TEST(LeitorTest, ExtrairGrupoTruncadoNaoEncontra) {
    TLeitor l;
    l.Arquivo = "<retConsStatServ versao=\"3.10\"><cStat>107</cSt";
    EXPECT_EQ(l.ExtrairGrupo(1, "retConsStatServ"), "");
}

// A point in an integer is taken as a thousands separator, so 1.234 is 1234, while decimals accept
// either comma or point. Entities are decoded for tcTexto but not for tcNumerico. A missing tag
// gives 0 or an empty string, which the caller cannot tell from an empty field.
TEST(LeitorTest, LerCampoPorTipo) {
    TLeitor l;
    l.Grupo =
        "<g><dhRecbto>2016-03-15T10:20:30-03:00</dhRecbto><DATABR>15/03/2016</DATABR><d>2016-03-15</d>"
        "<h>10:20:30</h><ds>20160315</ds><hs>102030</hs><n>1.234</n><v1>10,55</v1><v2>10.55</v2>"
        "<t>a &amp; b</t><num>00&amp;1</num><vazio></vazio></g>";
    EXPECT_EQ(l.LerCampo(tcDataHora, "dhRecbto").AsDateTime(),
              platform::EncodeDate(2016, 3, 15) + platform::EncodeTime(10, 20, 30));
    // The tag in the text is DATABR: unlike ExtrairGrupo, LerCampo ignores letter case.
    EXPECT_EQ(l.LerCampo(tcDataBR, "databr").AsDateTime(), platform::EncodeDate(2016, 3, 15));
    EXPECT_EQ(l.LerCampo(tcData, "d").AsDateTime(), platform::EncodeDate(2016, 3, 15));
    EXPECT_EQ(l.LerCampo(tcHora, "h").AsDateTime(), platform::EncodeTime(10, 20, 30));
    EXPECT_EQ(l.LerCampo(tcDataSemSeparador, "ds").AsDateTime(), platform::EncodeDate(2016, 3, 15));
    EXPECT_EQ(l.LerCampo(tcHoraSemSeparador, "hs").AsDateTime(), platform::EncodeTime(10, 20, 30));
    EXPECT_EQ(l.LerCampo(tcInteiro, "n").AsInteger(), 1234);
    EXPECT_DOUBLE_EQ(l.LerCampo(tcDecimal2, "v1").AsFloat(), 10.55);
    EXPECT_DOUBLE_EQ(l.LerCampo(tcDecimal2, "v2").AsFloat(), 10.55);
    EXPECT_EQ(l.LerCampo(tcTexto, "t").AsString(), "a & b");
    EXPECT_EQ(l.LerCampo(tcNumerico, "num").AsString(), "00&amp;1");
    EXPECT_EQ(l.LerCampo(tcInteiro, "vazio").AsInteger(), 0);
    EXPECT_EQ(l.LerCampo(tcInteiro, "ausente").AsInteger(), 0);
    EXPECT_EQ(l.LerCampo(tcDataHora, "ausente").AsDateTime(), 0.0);
    EXPECT_EQ(l.LerCampo(tcTexto, "ausente").AsString(), "");
}

// LerCampo needs a start tag without attributes, so <x a="1"> counts as absent. Start and end tag
// may even differ in case, as CStat and cstat do.
TEST(LeitorTest, LerCampoComAtributosNaoEncontra) {
    TLeitor l;
    l.Grupo = "<g><x a=\"1\">v</x></g>";
    EXPECT_EQ(l.LerCampo(tcTexto, "x").AsString(), "");
    l.Grupo = "<g><CStat>107</cstat></g>";
    EXPECT_EQ(l.LerCampo(tcInteiro, "cStat").AsInteger(), 107);
}

// The third argument names a tag at which the search ends. It keeps a field of a nested group from
// being taken for one of the outer group.
TEST(LeitorTest, LerCampoDepoisDaParadaEAusente) {
    TLeitor l;
    l.Grupo = "<g><a>1</a><stop><b>2</b></stop></g>";
    EXPECT_EQ(l.LerCampo(tcTexto, "b", "stop").AsString(), "");
    EXPECT_EQ(l.LerCampo(tcTexto, "a", "stop").AsString(), "1");
    EXPECT_EQ(l.LerCampo(tcTexto, "b").AsString(), "2");
}

// A malformed date throws instead of becoming a null date, which would look like a missing tag. d2
// has the right shape but names a day that does not exist, and d3 is too short.
TEST(LeitorTest, DataMalformadaDaErroClaro) {
    TLeitor l;
    l.Grupo = "<g><d1>2016-xx-15T10:20:30</d1><d2>2016-02-30</d2><d3>2016-03</d3></g>";
    EXPECT_THROW(l.LerCampo(tcDataHora, "d1"), platform::EConvertError);
    EXPECT_THROW(l.LerCampo(tcData, "d2"), platform::EConvertError);
    try {
        l.LerCampo(tcData, "d3");
        // Reached only if nothing was thrown; without it the test would pass in that case.
        FAIL();
    } catch (const platform::EConvertError& e) {
        // The message shows the tag in upper case although it was requested as d3.
        EXPECT_EQ(std::string(e.what()), "Tag <D3> com data ou hora inválida: \"2016-03\"");
    }
}

TEST(LeitorTest, LerCampoCNPJCPF) {
    TLeitor l;
    l.Grupo = "<dest><CPF>11144477735</CPF></dest>";
    EXPECT_EQ(l.LerCampoCNPJCPF(), "11144477735");
    // With both documents present the CNPJ wins.
    l.Grupo = "<dest><CNPJ>08897094000155</CNPJ><CPF>11144477735</CPF></dest>";
    EXPECT_EQ(l.LerCampoCNPJCPF(), "08897094000155");
}

// Either kind of quote is accepted, and entities in the value are decoded. The optional second
// argument names the element to start from, with or without "<". A missing attribute and an
// unclosed quote both give an empty string.
TEST(LeitorTest, LerAtributo) {
    TLeitor l;
    l.Grupo = "<retEvento versao='1.00'><infEvento Id=\"ID123\">x</infEvento></retEvento>";
    EXPECT_EQ(l.LerAtributo("versao"), "1.00");
    EXPECT_EQ(l.LerAtributo("Id", "infEvento"), "ID123");
    EXPECT_EQ(l.LerAtributo("nada"), "");
    l.Grupo = "<a x=\"1\"><b x=\"2\"/></a>";
    EXPECT_EQ(l.LerAtributo("x", "<b"), "2");
    l.Grupo = "<a x=\"a&amp;b\"/>";
    EXPECT_EQ(l.LerAtributo("x"), "a&b");
    l.Grupo = "<a x=\"aberto/>";
    EXPECT_EQ(l.LerAtributo("x"), "");
}

// Loading rewrites line ends: LF becomes CRLF, and the last line gains one the file did not have.
// The text is therefore not byte for byte that of the file. A missing file throws, unlike a
// missing tag.
TEST(LeitorTest, CarregarArquivo) {
    test::TempDir dir;
    test::WriteFile(dir / "a.xml", "<a>\n<b>1</b>\n</a>");
    TLeitor l;
    EXPECT_TRUE(l.CarregarArquivo((dir / "a.xml").string()));
    EXPECT_EQ(l.Arquivo, "<a>\r\n<b>1</b>\r\n</a>\r\n");
    EXPECT_THROW(l.CarregarArquivo((dir / "falta.xml").string()), zorv::platform::Exception);
}

// Not everything survives the trip: the generator drops accents, so Pão returns as Pao, and
// tcDataBR loses the time of day. Escaped characters, seconds and the four Currency decimals come
// back exactly.
TEST(LeitorTest, IdaEVoltaComGerador) {
    TGerador g;
    const platform::TDateTime dh = platform::EncodeDate(2024, 2, 29) + platform::EncodeTime(23, 59, 58);
    g.EscreverGrupo("g");
    g.EscreverCampo(tcTexto, "1", "t", 1, 60, 1, "Pão & <leite>");
    g.EscreverCampo(tcInteiro, "2", "i", 1, 9, 1, 123456);
    g.EscreverCampo(tcDataHora, "3", "dh", 19, 19, 1, dh);
    g.EscreverCampo(tcDecimal4, "4", "v", 1, 15, 1, platform::Currency::parse("12.3456"));
    g.EscreverCampo(tcDataBR, "5", "d", 10, 10, 1, dh);
    g.EscreverGrupo("/g");
    TLeitor l;
    l.Arquivo = g.ArquivoFormatoXML;
    // Must come before the reads below, because it fills Grupo.
    ASSERT_NE(l.ExtrairGrupo(1, "g"), "");
    EXPECT_EQ(l.LerCampo(tcTexto, "t").AsString(), "Pao & <leite>");
    EXPECT_EQ(l.LerCampo(tcInteiro, "i").AsInteger(), 123456);
    EXPECT_EQ(l.LerCampo(tcDataHora, "dh").AsDateTime(), dh);
    EXPECT_EQ(l.LerCampo(tcDecimal4, "v").AsCurrency(), platform::Currency::parse("12.3456"));
    EXPECT_EQ(l.LerCampo(tcDataBR, "d").AsDateTime(), platform::EncodeDate(2024, 2, 29));
}

}  // namespace
}  // namespace zorv::fiscal

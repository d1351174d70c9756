/*
 * Checks conversion between UTF-8, the text form used in the program, and Windows or printer code
 * pages, and then the unpacking of gzip data. Conversions are compared byte for byte, and
 * characters a page lacks fall back to a plain letter or a question mark. The gzip tests make
 * their input with the command-line tool, so it must be installed where they run.
 */
#include "fiscal/model/util/zorvutil_codificacao.h"

#include <gtest/gtest.h>

#include "platform/exception.h"
#include "tests/support/testsupport.h"

namespace zorv::fiscal {
namespace {

TEST(ZorvUtilCodificacaoTest, Utf8IsTheProgramsText) {
    EXPECT_EQ(ConverterParaUTF8("ação"), "ação");
    EXPECT_EQ(ConverterDeUTF8("ação"), "ação");
    // Stray Windows-1252 bytes become their characters instead of being lost.
    EXPECT_EQ(ConverterParaUTF8("a\xe7\xe3o \x80"), "ação €");
    EXPECT_TRUE(TextoUTF8Valido("ação"));
    EXPECT_FALSE(TextoUTF8Valido("a\xe7"));
    // C0 80 is an overlong form of the zero character, which UTF-8 forbids although its bit
    // pattern looks well formed.
    EXPECT_FALSE(TextoUTF8Valido("\xc0\x80"));
}

// The bytes are written as hex escapes, and some literals are split because a following letter
// such as "a" would otherwise be read as part of the escape.
struct CasoPagina {
    int pagina;
    std::string texto;
    std::string bytes;
};

// The source page 0 stands for the program's own UTF-8. Page 437 has no ã, so "ação" keeps ç as 87
// and gets a plain a; the euro sign has no letter to fall back on and becomes "?". Targets 65001
// and 0 leave the text as it is.
TEST(ZorvUtilCodificacaoTest, PrinterCodePagesFallBackToPlainLetters) {
    const CasoPagina casos[] = {
        {850, "ação", "a\x87\xc6o"},
        {437, "ação",
         "a\x87"
         "ao"},
        {860, "ação", "a\x87\x84o"},
        {852, "ação ł",
         "a\x87"
         "ao \x88"},
        {1252, "ação €", "a\xe7\xe3o \x80"},
        {850, "€5", "?5"},
        {65001, "ação", "ação"},
        {0, "ação", "ação"},
        {850, "Ñandú",
         "\xa5"
         "and\xa3"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(ConverterPaginaCodigo(c.texto, c.pagina, 0), c.bytes) << c.pagina << " " << c.texto;
    // From a printer code page back to UTF-8.
    EXPECT_EQ(ConverterPaginaCodigo("a\x87\xc6o", 65001, 850), "ação");
    // An unknown target page keeps plain letters.
    EXPECT_EQ(ConverterPaginaCodigo("ação", 99999, 0), "acao");
}

TEST(ZorvUtilCodificacaoTest, GzipBodiesMadeByTheGzipTool) {
    zorv::test::TempDir dir;
    std::string documento = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><resNFe><xNome>Ação</xNome></resNFe>";
    for (int i = 0; i < 200; ++i) documento += "<linha>" + std::to_string(i) + "</linha>";
    zorv::test::WriteFile(dir / "doc.xml", documento);
    // ASSERT stops the test here when the tool fails, since all the checks below need its output.
    ASSERT_EQ(zorv::test::RunCommand("gzip -k -9 '" + (dir / "doc.xml").string() + "'"), 0);
    const std::string gz = zorv::test::ReadFile(dir / "doc.xml.gz");
    EXPECT_EQ(DescompactarGZip(gz), documento);
    // Two members in a row, as `cat a.gz b.gz` gives.
    EXPECT_EQ(DescompactarGZip(gz + gz), documento + documento);
    // Half a stream must raise an error instead of returning the part already unpacked.
    EXPECT_THROW(DescompactarGZip(gz.substr(0, gz.size() / 2)), platform::Exception);
    EXPECT_THROW(DescompactarGZip("nao e gzip"), platform::Exception);
    // The output limit: exactly the size passes, one byte less is refused, members counted together.
    EXPECT_EQ(DescompactarGZip(gz, documento.size()), documento);
    EXPECT_THROW(DescompactarGZip(gz, documento.size() - 1), platform::Exception);
    EXPECT_THROW(DescompactarGZip(gz + gz, documento.size() + 1), platform::Exception);
}

// 8388609 zero bytes are one more than the default limit, so this count must change together with
// kLimiteDescompactacao.
TEST(ZorvUtilCodificacaoTest, GzipBombRefusedAtTheDefaultLimit) {
    std::string bomba;
    ASSERT_EQ(zorv::test::RunCommand("head -c 8388609 /dev/zero | gzip -9 -c", &bomba), 0);
    // Shows that the packed data is small, so the refusal has to come from counting the output and
    // not from the size of the input.
    EXPECT_LT(bomba.size(), 16384u);
    EXPECT_THROW(DescompactarGZip(bomba), platform::Exception);
    EXPECT_EQ(DescompactarGZip(bomba, kLimiteDescompactacao + 1).size(), kLimiteDescompactacao + 1);
}

}  // namespace
}  // namespace zorv::fiscal

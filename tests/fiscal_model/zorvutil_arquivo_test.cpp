/*
 * Checks date formatting and parsing, path handling, text and log writing, the naming of control
 * characters and the listing of files by mask. The file tests work in a temporary folder and read
 * back the bytes written. The functions differ in how they fail: bad dates give 0, a failed text
 * write throws, and a failed log write is silent.
 */
#include "fiscal/model/util/zorvutil_arquivo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "fiscal/model/util/zorvutil_data.h"
#include "platform/exception.h"
#include "tests/support/testsupport.h"

namespace zorv::fiscal {
namespace {

// The date-only function drops the time even when the mask asks for it: 14:05 comes out as 00:00.
// Slashes stay slashes in both.
TEST(ZorvUtilDataTest, BrazilianDatesWhateverTheMask) {
    const platform::TDateTime d = platform::EncodeDate(2015, 3, 7) + platform::EncodeTime(14, 5, 9);
    EXPECT_EQ(FormatarDataBR(d), "07/03/2015");
    EXPECT_EQ(FormatarDataHoraBR(d), "07/03/2015 14:05:09");
    EXPECT_EQ(FormatarDataBR(d, "YYYY-MM-DD hh:nn"), "2015-03-07 00:00");
    EXPECT_EQ(FormatarDataHoraBR(d, "DD/MM/YYYY hh:nn"), "07/03/2015 14:05");
}

// Accepts fourteen digits, or eight for a date alone, with blanks around them. Whatever is not a
// real date and time gives 0 and no exception: month 13, 30 February, letters in the minutes,
// empty text.
TEST(ZorvUtilDataTest, CompactCertificateDates) {
    EXPECT_EQ(TextoCompactoParaDataHora("20151231235959"),
              platform::EncodeDate(2015, 12, 31) + platform::EncodeTime(23, 59, 59));
    EXPECT_EQ(TextoCompactoParaDataHora(" 20151231 "), platform::EncodeDate(2015, 12, 31));
    EXPECT_EQ(TextoCompactoParaDataHora("20151331235959"), 0);
    EXPECT_EQ(TextoCompactoParaDataHora("20150230000000"), 0);
    EXPECT_EQ(TextoCompactoParaDataHora("2015123125xx00"), 0);
    EXPECT_EQ(TextoCompactoParaDataHora(""), 0);
}

// The separator added follows the style of the path, a backslash for "C:\dados" and a slash for
// "/var/dados". It is never doubled, and a blank path stays empty instead of turning into the
// root.
TEST(ZorvUtilArquivoTest, PathsWithSeparator) {
    EXPECT_EQ(CaminhoComBarra("C:\\dados"), "C:\\dados\\");
    EXPECT_EQ(CaminhoComBarra("C:\\dados\\"), "C:\\dados\\");
    EXPECT_EQ(CaminhoComBarra("/var/dados"), "/var/dados/");
    EXPECT_EQ(CaminhoComBarra(" /var/dados/ "), "/var/dados/");
    EXPECT_EQ(CaminhoComBarra(""), "");
    EXPECT_EQ(CaminhoComBarra("  "), "");
    const std::string app = CaminhoAplicacao();
    ASSERT_FALSE(app.empty());
    EXPECT_EQ(app.back(), '/');
    EXPECT_TRUE(std::filesystem::is_directory(app));
}

TEST(ZorvUtilArquivoTest, WriteAppendAndLog) {
    zorv::test::TempDir dir;
    const std::string arq = (dir / "saida.txt").string();
    // The first flag appends to the file and the second ends the text with CR LF. Without the
    // first flag, existing content is replaced.
    GravarArquivoTexto(arq, "um", false, true);
    GravarArquivoTexto(arq, "dois", true, false);
    EXPECT_EQ(zorv::test::ReadFile(arq), "um\r\ndois");
    GravarArquivoTexto(arq, "novo", false, false);
    EXPECT_EQ(zorv::test::ReadFile(arq), "novo");
    // The missing folder is not created; the failure reaches the caller.
    EXPECT_THROW(GravarArquivoTexto((dir / "nao" / "existe.txt").string(), "x"), platform::Exception);

    const std::string log = (dir / "log.txt").string();
    // The last argument turns on the naming of control characters. The literal is split after \x02
    // because the A that follows is a hex digit and would be taken into the escape.
    GravarLogArquivo(log,
                     std::string("\x02"
                                 "A\r\n\x03",
                                 5),
                     true);
    GravarLogArquivo(log, "ação", false);
    EXPECT_EQ(zorv::test::ReadFile(log), "[STX]A[CR][LF][ETX]\r\nação\r\n");
    // Unlike GravarArquivoTexto, logging never interrupts the caller here: an empty name or a
    // missing folder is ignored.
    EXPECT_NO_THROW(GravarLogArquivo("", "nada"));
    EXPECT_NO_THROW(GravarLogArquivo((dir / "nao" / "existe.log").string(), "nada"));
}

TEST(ZorvUtilArquivoTest, NamesControlCharacters) {
    EXPECT_EQ(TraduzirNaoImprimiveis(std::string("\x02"
                                                 "A\r\n\x03",
                                                 5)),
              "[STX]A[CR][LF][ETX]");
    EXPECT_EQ(TraduzirNaoImprimiveis("\x04"), "[4]");
    // Characters without a name appear as their decimal code. The explicit length is needed
    // because the text begins with a zero byte, where a plain literal would end.
    EXPECT_EQ(TraduzirNaoImprimiveis(std::string("\0\x1b\x7f\xe9", 4)), "[NUL][ESC][127][233]");
    EXPECT_EQ(TraduzirNaoImprimiveis(""), "");
}

// Masks ignore case, so *.xml also finds B.XML, and folders are listed along with files. The last
// flag chooses full paths over bare names, and each call replaces the previous content of the
// list.
TEST(ZorvUtilArquivoTest, ListsFilesByMask) {
    zorv::test::TempDir dir;
    zorv::test::WriteFile(dir / "a.xml", "x");
    zorv::test::WriteFile(dir / "B.XML", "x");
    zorv::test::WriteFile(dir / "c.txt", "x");
    std::filesystem::create_directory(dir / "sub.xml");
    std::vector<std::string> lista;
    ListarArquivos(dir.str() + "/*.xml", lista, false);
    // The order of the listing is not part of what is tested. After sorting by byte value, the
    // capital B comes before a.
    std::sort(lista.begin(), lista.end());
    EXPECT_EQ(lista, (std::vector<std::string>{"B.XML", "a.xml", "sub.xml"}));
    ListarArquivos(dir.str() + "/c.*", lista, true);
    EXPECT_EQ(lista, (std::vector<std::string>{dir.str() + "/c.txt"}));
    ListarArquivos(dir.str() + "/*.*", lista, false);
    // Three files and one folder; the entries "." and ".." must not appear.
    EXPECT_EQ(lista.size(), 4u);
}

}  // namespace
}  // namespace zorv::fiscal

/*
 * Checks a QR encoder against two outside tools and against fixed numbers. A symbol is drawn as an
 * image and read back by zbarimg, which checks its content, and its version is compared with the
 * one qrencode picks for the same text. The other tests read the encoder's result directly: byte
 * conversion, quiet zone, repeated settings, the capacity limit and the penalty score. The tools
 * run as commands and exchange data through files in a temporary directory.
 */
#include "printing/zorvtalvicqrcode.h"

#include <gtest/gtest.h>

#include <QImage>
#include <sstream>

#include "tests/support/testsupport.h"

using namespace zorv;
using zorv::printing::TTalvicQRCode;
using zorv::printing::detail::TModo;

namespace {

// The symbol as a PNG of 4 pixels per module with a 4-module quiet zone, read back by zbarimg.

std::string Decodificar(const TTalvicQRCode& qr, const test::TempDir& dir) {
    const int px = 4;
    QImage img(qr.Columns() * px, qr.Rows() * px, QImage::Format_RGB32);
    img.fill(Qt::white);
    // Rows and columns already include the quiet zone, so a module maps to its square without an
    // offset: row 5, column 6 fills x 24 to 27 and y 20 to 23.
    for (int r = 0; r < qr.Rows(); ++r)
        for (int c = 0; c < qr.Columns(); ++c)
            if (qr.IsBlack(r, c))
                for (int y = 0; y < px; ++y)
                    for (int x = 0; x < px; ++x) img.setPixel(c * px + x, r * px + y, qRgb(0, 0, 0));
    auto png = dir / "qr.png";
    EXPECT_TRUE(img.save(QString::fromStdString(png.string())));
    std::string out;
    // -Sbinary: the symbol's bytes as they are, without zbar's guess of their character set.
    test::RunCommand("zbarimg --raw -q -Sbinary '" + png.string() + "' 2>/dev/null", &out);
    return out;
}

// The version qrencode picks at level L (its row count is 17 + 4v).
int VersaoQrencode(const std::string& texto, bool oitoBits, const test::TempDir& dir) {
    // The text goes in through a file, so characters such as "$" and "*" in the cases are never
    // interpreted by the shell.
    test::WriteFile(dir / "in.txt", texto);
    std::string out;
    EXPECT_EQ(test::RunCommand(std::string("qrencode -l L ") + (oitoBits ? "-8 " : "") + "-t ASCII -m 0 -o - -r '" +
                                   (dir / "in.txt").string() + "'",
                               &out),
              0);
    int linhas = 0;
    for (char c : out)
        if (c == '\n') ++linhas;
    // With margin 0 each output line is one row of modules: 25 lines give (25 - 17) / 4 = 2.
    return (linhas - 17) / 4;
}

std::string Repete(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

}  // namespace

TEST(TTalvicQRCodeTest, DecodesBackAcrossModesAndVersions) {
    const std::string url =
        "http://www.fazenda.sp.gov.br/nfce/qrcode?chNFe=35150812345678000190650010000000011000000019&nVersao=100&"
        "tpAmb=2&dhEmi=323031352d30382d31305431303a30303a30302d30333a3030&vNF=10.00&vICMS=0.00&digVal="
        "6e7a5a3646384c564e7a5a35596a6c5a4e7a4a32&cIdToken=000001&cHashQRCode=ABCDEF0123456789ABCDEF0123456789ABCDEF01";
    struct Caso {
        std::string texto;
        int encoding;
        TModo modo;
    } casos[] = {
        {"123", 0, TModo::Numerico},
        {Repete("0123456789", 12), 0, TModo::Numerico},
        {Repete("31415926535897932384", 60), 0, TModo::Numerico},
        {"HELLO WORLD $%*+-./:", 0, TModo::Alfanumerico},
        {Repete("ZORV VENDAS 2026 ", 20), 0, TModo::Alfanumerico},
        {url, 5, TModo::Byte},
        {url, 0, TModo::Byte},
        {"Ação São Paulo", 5, TModo::Byte},
        {Repete("Nota fiscal de consumidor eletronica; ", 30), 5, TModo::Byte},
        {Repete("x", 2000), 5, TModo::Byte},
        {Repete("abcdefghij", 290), 5, TModo::Byte},
    };
    test::TempDir dir;
    for (const auto& c : casos) {
        TTalvicQRCode qr;
        qr.SetEncoding(c.encoding);
        qr.SetData(c.texto);
        // Version 0 means that no symbol was made, so there would be nothing to draw or decode;
        // the assertion ends the test here.
        ASSERT_GT(qr.Resultado().versao, 0) << c.texto;
        EXPECT_EQ(qr.Resultado().modo, c.modo) << c.texto;
        EXPECT_EQ(Decodificar(qr, dir), c.texto) << "version " << qr.Resultado().versao;
        // The mode decides how much a version can hold, so the comparison is fair only when
        // qrencode uses the same one: "-8" forces bytes here, and the numeric cases below leave it
        // out.
        if (c.modo == TModo::Byte && c.encoding == 5) {
            EXPECT_EQ(qr.Resultado().versao, VersaoQrencode(c.texto, true, dir)) << c.texto.substr(0, 40);
        }
        if (c.modo == TModo::Numerico) {
            EXPECT_EQ(qr.Resultado().versao, VersaoQrencode(c.texto, false, dir)) << c.texto.substr(0, 40);
        }
    }
}

TEST(TTalvicQRCodeTest, EdgeCases) {
    test::TempDir dir;
    {
        TTalvicQRCode qr;  // construction
        EXPECT_EQ(qr.Data(), "");
        EXPECT_EQ(qr.Encoding(), 0);
        EXPECT_EQ(qr.QuietZone(), 4);
        EXPECT_EQ(qr.Rows(), 0);
        EXPECT_EQ(qr.Columns(), 0);
    }
    {
        TTalvicQRCode qr;
        qr.SetData("123");
        EXPECT_EQ(qr.Resultado().modo, TModo::Numerico);
        EXPECT_EQ(qr.Resultado().versao, 1);
    }
    {
        TTalvicQRCode qr;
        qr.SetEncoding(4);
        qr.SetData("A");
        EXPECT_EQ(qr.Resultado().modo, TModo::Byte);
        // Encoding 4 puts the UTF-8 byte order mark EF BB BF before the text, so a single letter
        // counts as 4 bytes.
        EXPECT_EQ(qr.Resultado().bytes, (std::vector<std::uint8_t>{0xEF, 0xBB, 0xBF, 0x41}));
        EXPECT_EQ(qr.Resultado().contagem, 4);
    }
    {
        TTalvicQRCode qr;
        qr.SetEncoding(3);
        qr.SetData("a€b");  // the euro sign is above 255
        EXPECT_EQ(qr.Resultado().bytes, (std::vector<std::uint8_t>{'a', 'b'}));
        EXPECT_EQ(Decodificar(qr, dir), "ab");
    }
    {
        TTalvicQRCode qr;
        qr.SetData("HELLO");
        qr.SetQuietZone(1);
        EXPECT_EQ(qr.Resultado().versao, 1);
        // Version 1 has 21 modules a side, and a quiet zone of 1 on both sides makes 23. Row 0 is
        // therefore all margin and the symbol begins at (1, 1).
        EXPECT_EQ(qr.Rows(), 23);
        EXPECT_EQ(qr.Columns(), 23);
        for (int c = 0; c < qr.Columns(); ++c) EXPECT_FALSE(qr.IsBlack(0, c));
        EXPECT_TRUE(qr.IsBlack(1, 1));  // the finder's corner
        // Values out of range are ignored, not clamped: after 101 and after -1 the earlier 1 is
        // still in force.
        qr.SetQuietZone(101);
        EXPECT_EQ(qr.QuietZone(), 1);
        qr.SetQuietZone(-1);
        EXPECT_EQ(qr.QuietZone(), 1);
    }
    {
        TTalvicQRCode qr;
        qr.SetData("mesmo texto");
        int n = qr.Codificacoes();
        // Setting a property to the value it already has must not encode again. Encoding 0 and
        // quiet zone 4 are the defaults, so those two calls change nothing either.
        qr.SetData("mesmo texto");
        EXPECT_EQ(qr.Codificacoes(), n);
        qr.SetEncoding(0);
        qr.SetQuietZone(4);
        EXPECT_EQ(qr.Codificacoes(), n);
    }
    {
        TTalvicQRCode qr;  // beyond version 40 at level L: no symbol
        qr.SetEncoding(5);
        qr.SetData(Repete("y", 2954));
        EXPECT_EQ(qr.Resultado().versao, 0);
        // Without a symbol only the margins remain, 4 + 0 + 4 = 8, and asking for a module there
        // must still answer light.
        EXPECT_EQ(qr.Rows(), 8);
        EXPECT_FALSE(qr.IsBlack(4, 4));
        qr.SetData(Repete("y", 2953));  // exactly the capacity of version 40-L
        EXPECT_EQ(qr.Resultado().versao, 40);
    }
}

TEST(TTalvicQRCodeTest, PenaltyRules) {
    // 5 x 5 all light: N1 10 runs of 5 (3 each), N2 16 blocks (3 each), N3 none, N4 50% off (100).
    std::vector<bool> claro(25, false);
    EXPECT_EQ(zorv::printing::detail::Penalidade(claro, 5), 30 + 48 + 100);
    // A row 1011101 followed by four light modules inside an 11-wide symbol scores 40 once per direction found.
    std::vector<bool> m(11 * 11, false);
    const bool padrao[] = {true, false, true, true, true, false, true};
    // The pattern fills columns 0 to 6 of the middle row, which leaves columns 7 to 10 as the four
    // light modules the rule needs.
    for (int k = 0; k < 7; ++k) m[static_cast<std::size_t>(5 * 11 + k)] = padrao[k];
    int com = zorv::printing::detail::Penalidade(m, 11);
    m[static_cast<std::size_t>(5 * 11 + 8)] = true;  // breaks the four light modules after it
    int sem = zorv::printing::detail::Penalidade(m, 11);
    // The extra dark module at column 8 also changes what the other rules score, for example by
    // splitting a light column, so the test asks for a gap of at least 34 and not for exactly 40.
    EXPECT_GE(com - sem, 40 - 6);
}

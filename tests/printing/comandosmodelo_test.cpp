// Tags translated by each printer model's command set, checked byte by byte.
#include <gtest/gtest.h>

#include "printing/zorvposprinter.h"
#include "tests/printing/periferico.h"
#include "tests/support/testsupport.h"

namespace zorv::printing {
namespace {

using M = TZorvPosPrinterModelo;
using test::hex;
using test::paraHex;

// What the driver writes for the text, after a first print that carries the initialisation.
class Captura {
public:
    // Activates the printer on a file in a temporary directory and prints one dash, because the
    // first print also carries the initialisation bytes. The model, code page and port are set
    // before Ativar, so those bytes already belong to the chosen model.
    explicit Captura(M modelo, TZorvPosPaginaCodigo pagina = TZorvPosPaginaCodigo::pcUTF8) {
        impressora.SetModelo(modelo);
        impressora.PaginaDeCodigo = pagina;
        impressora.SetPorta((dir_ / "cupom.txt").string());
        impressora.Ativar();
        impressora.Imprimir("-");
        // Marks the end of the initialisation and of the dash, so that imprimir returns what the
        // tested text adds and the expected values need not repeat the start-up bytes.
        inicio_ = zorv::test::ReadFile(dir_ / "cupom.txt").size();
    }
    // Reads the whole file again and drops the first inicio_ bytes. The mark is not moved after a
    // print, so a second call on the same object would return the first text as well; the tests
    // make a new Captura for each text.
    std::string imprimir(const std::string& texto) {
        impressora.Imprimir(texto);
        return zorv::test::ReadFile(dir_ / "cupom.txt").substr(inicio_);
    }
    TZorvPosPrinter impressora;

private:
    zorv::test::TempDir dir_;
    std::size_t inicio_ = 0;
};

struct Caso {
    M modelo;
    std::string tags;
    std::string esperado;  // hexadecimal pairs
};

// Start of a barcode with the default settings: width 2, height 50 (hex 32) and no readable text,
// then the command that selects CODE128. The length byte is left out because it differs by model:
// ABC gives 05 where the code set prefix 7B 42 is sent and 03 where it is not.
const std::string kCode128Epson = "1D 77 02 1D 68 32 1D 48 00 1D 6B 49";
// QR code commands that follow the model selection: module width 4, error level, the stored data
// and the print order. The data is fixed to ABC, so the store command announces 06 00, three data
// bytes plus the three bytes 31 50 30.
const std::string kQrEpsonCorpo =
    "1D 28 6B 03 00 31 43 04 1D 28 6B 03 00 31 45 30 1D 28 6B 06 00 31 50 30 41 42 43 1D 28 6B 03 00 31 51 30";

// Rows pin defaults and limits as well as plain translations. CODE128 set C takes digits in pairs,
// so 12345 gets a leading zero and is sent as 01 17 2D. An EAN-8 of 123 is filled with zeros to
// seven digits, and the thirteenth digit of an EAN-13 is not sent. A width of 9 becomes 4, a
// height of x falls back to 50, and a QR width of 20 becomes 16. Tags in one row share state: four
// styles opened in turn on ppEscDiebold add up as 08, 28, A8 and A9.
const Caso kCasos[] = {
    {M::ppEscPosEpson, "<n>", "1B 45 01"},
    {M::ppEscPosEpson, "</n>", "1B 45 00"},
    {M::ppEscPosEpson, "<e>", "1D 21 10"},
    {M::ppEscPosEpson, "</e>", "1D 21 00"},
    {M::ppEscPosEpson, "<s></s>", "1B 2D 01 1B 2D 00"},
    {M::ppEscPosEpson, "<c></c>", "1B 4D 01 1B 4D 00"},
    {M::ppEscPosEpson, "<in></in>", "1D 42 01 1D 42 00"},
    {M::ppEscPosEpson, "<i></i>", ""},
    {M::ppEscPosEpson, "</fb></fa></fn>", "1B 4D 01 1B 4D 00 1B 21 00"},
    {M::ppEscPosEpson, "</ce></ad></ae>", "1B 61 01 1B 61 02 1B 61 00"},
    {M::ppEscPosEpson, "</corte_total></corte_parcial>", "1D 56 00 1D 56 01"},
    {M::ppEscPosEpson, "</abre_gaveta>", "1B 70 00 32 C8"},
    {M::ppEscPosEpson, "<abre_gaveta>2</abre_gaveta>", "1B 70 01 32 C8"},
    {M::ppEscPosEpson, "</beep>", "1B 28 41 04 00 30 37 03 0A"},
    {M::ppEscPosEpson, "</logo>", "1D 28 4C 06 00 30 45 20 20 01 01"},
    {M::ppEscPosEpson, "</zera>", "1B 40 1B 32"},
    {M::ppEscPosEpson, "</lf></cr>", "20 0A 0D"},
    {M::ppEscPosEpson, "<code128>ABC</code128>", kCode128Epson + " 05 7B 42 41 42 43"},
    {M::ppEscPosEpson, "<code128a>ABC</code128a>", kCode128Epson + " 05 7B 41 41 42 43"},
    {M::ppEscPosEpson, "<code128c>12345</code128c>", kCode128Epson + " 05 7B 43 01 17 2D"},
    {M::ppEscPosEpson, "<ean13>7891234567895</ean13>",
     "1D 77 02 1D 68 32 1D 48 00 1D 6B 43 0C 37 38 39 31 32 33 34 35 36 37 38 39"},
    {M::ppEscPosEpson, "<ean8>123</ean8>", "1D 77 02 1D 68 32 1D 48 00 1D 6B 44 07 30 30 30 30 31 32 33"},
    {M::ppEscPosEpson, "<inter>123</inter>", "1D 77 02 1D 68 32 1D 48 00 1D 6B 46 04 30 31 32 33"},
    {M::ppEscPosEpson, "<code39>ab-1</code39>", "1D 77 02 1D 68 32 1D 48 00 1D 6B 45 02 2D 31"},
    {M::ppEscPosEpson, "<std>12a3</std>", "31 32 33"},
    {M::ppEscPosEpson, "<qrcode>ABC</qrcode>", "1D 28 6B 04 00 31 41 32 00 " + kQrEpsonCorpo},
    {M::ppEscPosEpson,
     "<barra_largura>3</barra_largura><barra_altura>80</barra_altura><barra_mostrar>1</barra_mostrar><ean8>1</ean8>",
     "1D 77 03 1D 68 50 1D 48 02 1D 6B 44 07 30 30 30 30 30 30 31"},
    {M::ppEscPosEpson, "<barra_largura>9</barra_largura><barra_altura>x</barra_altura><ean8>1</ean8>",
     "1D 77 04 1D 68 32 1D 48 00 1D 6B 44 07 30 30 30 30 30 30 31"},
    {M::ppEscPosEpson, "<logo_kc1>48</logo_kc1><logo_kc2>49</logo_kc2><logo_fatorx>2</logo_fatorx></logo>",
     "1D 28 4C 06 00 30 45 30 31 02 01"},
    {M::ppEscPosEpson, "<logo_imprimir>0</logo_imprimir></logo>", ""},
    {M::ppEscPosEpson, "<qrcode_tipo></qrcode_tipo><qrcode_largura>20</qrcode_largura><qrcode>ABC</qrcode>",
     "1D 28 6B 04 00 31 41 32 00 1D 28 6B 03 00 31 43 10"
     " 1D 28 6B 03 00 31 45 30 1D 28 6B 06 00 31 50 30 41 42 43 1D 28 6B 03 00 31 51 30"},

    {M::ppEscBematech, "<n></n>", "1B 45 1B 46"},
    {M::ppEscBematech, "<e></e>", "1B 57 01 1B 57 00"},
    {M::ppEscBematech, "<c></c>", "1B 0F 1B 48"},
    {M::ppEscBematech, "<i></i><in></in>", "1B 34 1B 35"},
    {M::ppEscBematech, "</fn>", "1B 21 00 1B 48 1B 35"},
    {M::ppEscBematech, "</ce>", "1B 61 01"},
    {M::ppEscBematech, "</corte_total></corte_parcial>", "1B 77 1B 6D"},
    {M::ppEscBematech, "</abre_gaveta><abre_gaveta>2</abre_gaveta>", "1B 76 C8 1B 80 C8"},
    {M::ppEscBematech, "</logo>", "1C 70 01 00"},
    {M::ppEscBematech, "<logo_kc1>48</logo_kc1><logo_kc2>55</logo_kc2><logo_fatory>2</logo_fatory></logo>",
     "1C 70 07 02"},
    {M::ppEscBematech, "<code128b>ABC</code128b>", kCode128Epson + " 03 41 42 43"},
    {M::ppEscBematech, "<code128c>12</code128c>", kCode128Epson + " 02 31 32"},
    {M::ppEscBematech, "<qrcode>ABC</qrcode>", "1D 6B 51 00 08 00 01 03 00 41 42 43"},
    {M::ppEscBematech, "</zera>", "1B 40 1D F9 20 00 1B 32 1B 74 08"},

    {M::ppEscElgin, "<n></n></corte_total>", "1B 45 1B 46 1B 77"},
    {M::ppEscElgin, "<qrcode>ABC</qrcode>", "1D 6F 00 04 00 02 1D 6B 0B 4C 41 2C 41 42 43 00"},
    {M::ppEscElgin, "<qrcode_error>2</qrcode_error><qrcode>A</qrcode>", "1D 6F 00 04 00 02 1D 6B 0B 51 41 2C 41 00"},

    {M::ppEscDiebold, "<n></n>", "1B 21 08 1B 21 00"},
    {M::ppEscDiebold, "<n><e><s><c>", "1B 21 08 1B 21 28 1B 21 A8 1B 21 A9"},
    {M::ppEscDiebold, "<in><i><n>", "1D 42 01 1B 34 1B 21 08 1D 42 01 1B 34"},
    {M::ppEscDiebold, "</e>", "1B 21 00"},
    {M::ppEscDiebold, "</logo>", "1D 30 39 00"},
    {M::ppEscDiebold, "<logo_kc1>49</logo_kc1><logo_kc2>50</logo_kc2></logo>", "1D 30 39 09"},
    {M::ppEscDiebold, "<code128>ABC</code128>", kCode128Epson + " 03 41 42 43"},
    {M::ppEscDiebold, "</ce><qrcode>ABC</qrcode>", "1B 61 01 1D 28 6B 03 00 31 42 31 " + kQrEpsonCorpo},
    {M::ppEscDiebold, "</ae><qrcode>ABC</qrcode>", "1B 61 00 1D 28 6B 03 00 31 42 30 " + kQrEpsonCorpo},

    {M::ppEscDaruma, "<n></n>", "1B 45 1B 46"},
    {M::ppEscDaruma, "<c></c></fb></fa>", "0F 12 0F 14"},
    {M::ppEscDaruma, "<i></i>", "1B 34 01 1B 34 00"},
    {M::ppEscDaruma, "</ce></ad></ae>", "1B 6A 01 1B 6A 02 1B 6A 00"},
    {M::ppEscDaruma, "</corte_total></corte_parcial>", "1B 6D 1B 6D"},
    {M::ppEscDaruma, "<abre_gaveta>2</abre_gaveta></beep></logo>", "1B 70 07 16 08 16 09"},
    {M::ppEscDaruma, "<ean13>7891234567895</ean13>", "1B 62 01 02 32 00 37 38 39 31 32 33 34 35 36 37 38 39 00"},
    {M::ppEscDaruma, "<barra_altura>300</barra_altura><barra_largura>1</barra_largura><code11>9</code11>",
     "1B 62 0B 02 C8 00 39 00"},
    {M::ppEscDaruma, "<upce>123</upce>", "31 32 33"},
    {M::ppEscDaruma, "<qrcode>ABC</qrcode>", "1B 81 05 00 04 00 41 42 43"},
    {M::ppEscDaruma, "<qrcode_error>3</qrcode_error><qrcode_largura>1</qrcode_largura><qrcode>A</qrcode>",
     "1B 81 03 00 03 48 41"},
    {M::ppEscDaruma, "</zera>", "1B 40 1B 32"},

    {M::ppTexto, "<n>a</n></corte_total></abre_gaveta></logo><qrcode>X</qrcode>", "61"},
    {M::ppTexto, "<code128>AB</code128>", "41 42"},
};

TEST(ComandosModeloTest, TranslatesTagsPerModel) {
    for (const Caso& c : kCasos) {
        // A new printer for each row keeps a style, alignment or barcode setting left open by one
        // row out of the next.
        Captura cap(c.modelo);
        EXPECT_EQ(paraHex(cap.imprimir(c.tags)), paraHex(hex(c.esperado)))
            << TZorvPosPrinter::NomeModelo(c.modelo) << " " << c.tags;
    }
}

// Uses its own printer instead of Captura, which cuts off the very bytes checked here. Line
// spacing 0 gives 1B 32 and another value gives 1B 33 with the value, as 30 gives 1B 33 1E. The
// page command 1B 74 follows for the models and pages that have one in the table; ppTexto writes
// no initialisation.
TEST(ComandosModeloTest, SendsInitialisationFirst) {
    struct Inicio {
        M modelo;
        TZorvPosPaginaCodigo pagina;
        int espaco;
        std::string esperado;
    } casos[] = {
        {M::ppEscBematech, TZorvPosPaginaCodigo::pcUTF8, 0, "1D F9 20 00 1B 32 1B 74 08"},
        {M::ppEscBematech, TZorvPosPaginaCodigo::pc860, 0, "1D F9 20 00 1B 32 1B 74 04"},
        {M::ppEscElgin, TZorvPosPaginaCodigo::pc852, 0, "1D F9 20 00 1B 32"},
        {M::ppEscPosEpson, TZorvPosPaginaCodigo::pc850, 0, "1B 32 1B 74 02"},
        {M::ppEscPosEpson, TZorvPosPaginaCodigo::pc852, 30, "1B 33 1E 1B 74 12"},
        {M::ppEscDiebold, TZorvPosPaginaCodigo::pc1252, 0, "1B 32 1B 74 10"},
        {M::ppEscDaruma, TZorvPosPaginaCodigo::pc850, 5, "1B 33 05"},
        {M::ppTexto, TZorvPosPaginaCodigo::pc850, 0, ""},
    };
    for (const Inicio& c : casos) {
        zorv::test::TempDir dir;
        TZorvPosPrinter p;
        p.SetModelo(c.modelo);
        p.PaginaDeCodigo = c.pagina;
        p.EspacoEntreLinhas = static_cast<std::uint8_t>(c.espaco);
        p.SetPorta((dir / "c.txt").string());
        p.Ativar();
        p.Imprimir("x");
        // The second print shows that the initialisation goes out once: the file must hold it,
        // then x and y side by side.
        p.Imprimir("y");
        EXPECT_EQ(paraHex(zorv::test::ReadFile(dir / "c.txt")), paraHex(hex(c.esperado) + "xy"))
            << TZorvPosPrinter::NomeModelo(c.modelo);
    }
}

// Uses 300 data bytes because a length above 255 fills both length bytes, which shows their order
// and that the high one is written.
TEST(ComandosModeloTest, QrCodeLengthIsLittleEndian) {
    std::string dados(300, 'q');
    Captura daruma(M::ppEscDaruma);
    // The length counts the data and two parameter bytes: 300 + 2 = 302, hex 012E, sent as 2E 01.
    // The 04 and 00 after it are those parameters, width and error level.
    EXPECT_EQ(paraHex(daruma.imprimir("<qrcode>" + dados + "</qrcode>").substr(0, 6)), "1B 81 2E 01 04 00");
    Captura epson(M::ppEscPosEpson);
    std::string e = epson.imprimir("<qrcode>" + dados + "</qrcode>");
    // Offset 25 skips the model command of 9 bytes and the width and level commands of 8 bytes
    // each. The store command counts 300 + 3 = 303 bytes, hex 012F, sent as 2F 01.
    EXPECT_EQ(paraHex(e.substr(25, 8)), "1D 28 6B 2F 01 31 50 30");
}

// A block is filled to the columns of the font in force: 48 normal, 64 condensed, 24 double width.
// Three letters centred in 48 leave 45 spaces, split 22 and 23 with the odd one on the right.
// Fifty letters are cut to 48. UTF-8 text is measured in characters, so the accented word of 6
// bytes gets 44 spaces, not 42.
TEST(ComandosModeloTest, FillsBlocksToCurrentColumns) {
    struct Bloco {
        std::string tags, esperado;
    } casos[] = {
        {"<ad>ab</ad>", std::string(46, ' ') + "ab"},
        {"<ae>ab</ae>", "ab" + std::string(46, ' ')},
        {"<ce>abc</ce>", std::string(22, ' ') + "abc" + std::string(23, ' ')},
        {"<c><ce>ab</ce>", hex("1B 4D 01") + std::string(31, ' ') + "ab" + std::string(31, ' ')},
        {"<e><ae>ab</ae>", hex("1D 21 10") + "ab" + std::string(22, ' ')},
        {"<ce><n>ab</ce>", std::string(21, ' ') + hex("1B 45 01") + "ab" + std::string(22, ' ')},
        {"<ae>" + std::string(50, 'x') + "</ae>", std::string(48, 'x')},
        {"<ad>A\xC3\xA7\xC3\xA3o</ad>", std::string(44, ' ') + "A\xC3\xA7\xC3\xA3o"},
        {"<c></linha_simples>", hex("1B 4D 01") + std::string(64, '-')},
        {"</linha_dupla>", std::string(48, '=')},
    };
    for (const Bloco& c : casos) {
        Captura cap(M::ppEscPosEpson);
        EXPECT_EQ(cap.imprimir(c.tags), c.esperado) << c.tags;
    }
}

TEST(ComandosModeloTest, FillsEightBitTextByBytes) {
    Captura cap(M::ppEscPosEpson, TZorvPosPaginaCodigo::pc850);
    // After conversion the word has four bytes for its four characters, so the fill is again 44
    // spaces. Counting the UTF-8 input bytes would give 42 and end the text two columns short of
    // the right margin.
    EXPECT_EQ(paraHex(cap.imprimir("<ad>A\xC3\xA7\xC3\xA3o</ad>")), paraHex(std::string(44, ' ') + hex("41 87 C6 6F")));
}

TEST(ComandosModeloTest, ConvertsTextToCodePage) {
    const std::string texto = "<n>A\xC3\xA7\xC3\xA3o \xC3\x94\xC3\xAA \xC3\xB5 \xC3\x89";  // "<n>Ação Ôê õ É"
    // The text opens with a bold tag, so 1B 45 01 leads the expected bytes whatever the page. A
    // letter missing from a page loses its accent: ã is 61 in pc437, but C6 in pc850. pcNone
    // strips the accents of the whole text, and pcUTF8 passes the bytes through.
    struct Pagina {
        TZorvPosPaginaCodigo pagina;
        std::string esperado;
    } casos[] = {
        {TZorvPosPaginaCodigo::pc437, "1B 45 01 41 87 61 6F 20 4F 88 20 6F 20 90"},
        {TZorvPosPaginaCodigo::pc850, "1B 45 01 41 87 C6 6F 20 E2 88 20 E4 20 90"},
        {TZorvPosPaginaCodigo::pc860, "1B 45 01 41 87 84 6F 20 8C 88 20 94 20 90"},
        {TZorvPosPaginaCodigo::pc1252, "1B 45 01 41 E7 E3 6F 20 D4 EA 20 F5 20 C9"},
        {TZorvPosPaginaCodigo::pcNone, "1B 45 01 41 63 61 6F 20 4F 65 20 6F 20 45"},
        {TZorvPosPaginaCodigo::pcUTF8, "1B 45 01 41 C3 A7 C3 A3 6F 20 C3 94 C3 AA 20 C3 B5 20 C3 89"},
    };
    for (const Pagina& c : casos) {
        Captura cap(M::ppEscPosEpson, c.pagina);
        EXPECT_EQ(paraHex(cap.imprimir(texto)), paraHex(hex(c.esperado))) << static_cast<int>(c.pagina);
    }
}

TEST(ComandosModeloTest, CommandBytesAreNotConverted) {
    // Bematech's initialisation and drawer hold bytes above 127; they must reach the printer as they are.
    Captura cap(M::ppEscBematech, TZorvPosPaginaCodigo::pc850);
    // The reset 1B 40 is followed at once by the initialisation again, since a reset drops the
    // settings. The page byte is 02 for pc850 here, against 08 for pcUTF8 and 04 for pc860 in the
    // initialisation test.
    EXPECT_EQ(paraHex(cap.imprimir("</zera></abre_gaveta>")), "1B 40 1D F9 20 00 1B 32 1B 74 02 1B 76 C8");
}

TEST(ComandosModeloTest, ColumnRatiosPerModel) {
    // The condensed width depends on the model, 64 at first and 57 for ppEscDaruma, so SetModelo
    // must refresh it; the double width count stays at half of 48 for both.
    TZorvPosPrinter p;
    EXPECT_EQ(p.ColunasFonteCondensada(), 64);
    EXPECT_EQ(p.ColunasFonteExpandida(), 24);
    p.SetModelo(M::ppEscDaruma);
    EXPECT_EQ(p.ColunasFonteCondensada(), 57);
    EXPECT_EQ(p.ColunasFonteExpandida(), 24);
}

// One receipt with text, bold, double width, a barcode, a QR code, cut and drawer reaches a TCP printer.
TEST(ComandosModeloTest, ReceiptReachesTcpPrinterInEachModel) {
    // Opens with the reset tag, which brings the initialisation with it, so the expected bytes do
    // not carry the initialisation a second time in front.
    const std::string recibo =
        "</zera></ce>Caf\xC3\xA9\r\n<n>Total</n> <e>9,90</e>\r\n<ean13>7891234567895</ean13>"
        "<qrcode>ABC</qrcode></corte_total></abre_gaveta>";
    const std::string cafe = "43 61 66 C3 A9 0D 0A";
    const std::string ean = "1D 77 02 1D 68 32 1D 48 00 1D 6B 43 0C 37 38 39 31 32 33 34 35 36 37 38 39";
    const std::string textoBema = "1B 45 54 6F 74 61 6C 1B 46 20 1B 57 01 39 2C 39 30 1B 57 00 0D 0A";
    // ppTexto keeps the text and twelve barcode digits but writes nothing for the QR code, the cut
    // or the drawer.
    struct Recibo {
        M modelo;
        std::string esperado;
    } casos[] = {
        {M::ppEscPosEpson, "1B 40 1B 32 1B 61 01 " + cafe +
                               " 1B 45 01 54 6F 74 61 6C 1B 45 00 20 1D 21 10 39 2C 39 30 1D 21 00 0D 0A " + ean +
                               " 1D 28 6B 04 00 31 41 32 00 " + kQrEpsonCorpo + " 1D 56 00 1B 70 00 32 C8"},
        {M::ppEscBematech, "1B 40 1D F9 20 00 1B 32 1B 74 08 1B 61 01 " + cafe + " " + textoBema + " " + ean +
                               " 1D 6B 51 00 08 00 01 03 00 41 42 43 1B 77 1B 76 C8"},
        {M::ppEscElgin, "1B 40 1D F9 20 00 1B 32 1B 74 08 1B 61 01 " + cafe + " " + textoBema + " " + ean +
                            " 1D 6F 00 04 00 02 1D 6B 0B 4C 41 2C 41 42 43 00 1B 77 1B 76 C8"},
        {M::ppEscDiebold, "1B 40 1B 32 1B 61 01 " + cafe +
                              " 1B 21 08 54 6F 74 61 6C 1B 21 00 20 1B 21 20 39 2C 39 30 1B 21 00 0D 0A " + ean +
                              " 1D 28 6B 03 00 31 42 31 " + kQrEpsonCorpo + " 1D 56 00 1B 70 00 32 C8"},
        {M::ppEscDaruma, "1B 40 1B 32 1B 6A 01 " + cafe + " " + textoBema +
                             " 1B 62 01 02 32 00 37 38 39 31 32 33 34 35 36 37 38 39 00"
                             " 1B 81 05 00 04 00 41 42 43 1B 6D 1B 70"},
        {M::ppTexto, cafe + " 54 6F 74 61 6C 20 39 2C 39 30 0D 0A 37 38 39 31 32 33 34 35 36 37 38 39"},
    };
    for (const Recibo& c : casos) {
        test::OuvinteTCP ouvinte;
        TZorvPosPrinter p;
        p.SetModelo(c.modelo);
        p.PaginaDeCodigo = TZorvPosPaginaCodigo::pcUTF8;
        p.SetPorta(ouvinte.nomePorta());
        p.Ativar();
        p.Imprimir(recibo);
        p.Desativar();
        EXPECT_EQ(paraHex(ouvinte.recebido()), paraHex(hex(c.esperado))) << TZorvPosPrinter::NomeModelo(c.modelo);
    }
}

}  // namespace
}  // namespace zorv::printing

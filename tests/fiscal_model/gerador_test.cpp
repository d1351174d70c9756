/*
 * Drives TGerador with single values and short group sequences and compares the exact XML, alert
 * list and TXT it leaves behind. Two value-parameterized suites run tables of cases through
 * EscreverCampo and EscreverCampoCNPJCPF, and the remaining tests set one option or situation by
 * hand. Output and alerts accumulate in the generator, so a test starts with a fresh TGerador or
 * clears ArquivoFormatoXML before reusing one. Options have to be set before the call they should
 * affect. A bad value is mostly reported and still written, which is why text and alerts are
 * checked together.
 */
#include "fiscal/model/xml/gerador.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/currency.h"
#include "platform/datetime.h"

namespace zorv::fiscal {
namespace {

// One call of EscreverCampo with its expected result. The field order matters, because the rows in
// casos() are positional aggregates.
struct CampoCaso {
    const char* nome;
    TTipoCampo tipo;
    // An ocorrencia of 0 makes the field optional, so an empty or zero value usually writes
    // nothing; 1 makes it mandatory. For decimals min and max count digits without the point:
    // 1234567890123.45 has 15 digits and fits a max of 15 although it is 16 characters long.
    int min, max, ocorrencia;
    // The C++ type of the literal is part of the case: 1.005 as a double is written as 1.00, while
    // the same number parsed as Currency is exact and gives 1.01.
    Variant valor;
    std::string xml;
    // Compared as a whole, so the order and number of messages count. An empty list asserts that
    // nothing was reported.
    std::vector<std::string> alertas;
};

// One character more than the limit of 60 used with it, so it triggers the maximum length alert by
// the smallest margin.
const std::string k61(61, 'a');
// Has no time part, so it doubles as midnight: the time types treat it as an empty value.
const platform::TDateTime kData = platform::EncodeDate(2016, 3, 15);
// Date and time are added because a TDateTime holds days in its whole part and the time of day in
// its fraction.
const platform::TDateTime kDataHora = platform::EncodeDate(2016, 3, 15) + platform::EncodeTime(10, 20, 30);

// Empty means different things by type. Mandatory text, dates and times without a value give <x/>
// and an alert, unless a text field has min 0, which silences it. A mandatory zero number is a
// real value, written as 000 or 0.00. Invalid input differs too: integers and decimals fall back
// to zero, tcNumerico keeps the text as it came, and an unreadable date writes no element at all,
// even when mandatory.
std::vector<CampoCaso> casos() {
    // Alerts quote the value as it was passed in, not as written: 12345678901234.50 is reported as
    // [12345678901234.5], and a date in the compact form as [15/03/2016]. Min pads numbers with
    // zeros, so 1.5 with min 5 becomes 001.50, five digits plus the point. For text it only raises
    // an alert, and a single character is exempt from that. Text length is counted in characters:
    // "ação" takes six bytes in UTF-8 yet fits a max of 4.
    return {
        {"TextoValido", tcTexto, 1, 5, 1, "abc", "<x>abc</x>", {}},
        {"TextoAparado", tcTexto, 1, 5, 1, "  abc  ", "<x>abc</x>", {}},
        {"TextoObrigatorioVazio", tcTexto, 1, 5, 1, "", "<x/>", {"Nenhum valor informado"}},
        {"TextoObrigatorioVazioMin0", tcTexto, 0, 5, 1, "", "<x/>", {}},
        {"TextoOpcionalVazio", tcTexto, 1, 5, 0, "", "", {}},
        {"TextoCurto", tcTexto, 5, 10, 1, "abc", "<x>abc</x>", {"Tamanho menor que o mínimo permitido [abc]"}},
        {"TextoUmCaractereNuncaCurto", tcTexto, 5, 10, 1, "a", "<x>a</x>", {}},
        {"TextoLongoEscritoInteiro",
         tcTexto,
         1,
         60,
         1,
         k61,
         "<x>" + k61 + "</x>",
         {"Tamanho maior que o máximo permitido [" + k61 + "]"}},
        {"TextoContaCaracteresNaoBytes", tcTexto, 1, 4, 1, "ação", "<x>acao</x>", {}},
        {"TextoEntidades", tcTexto, 1, 20, 1, "a&b<c", "<x>a&amp;b&lt;c</x>", {}},
        {"InteiroOpcionalZero", tcInteiro, 1, 3, 0, 0, "", {}},
        {"InteiroObrigatorioZeroPreenchido", tcInteiro, 3, 3, 1, 0, "<x>000</x>", {}},
        {"InteiroPreenchido", tcInteiro, 2, 2, 1, 7, "<x>07</x>", {}},
        {"InteiroLongo", tcInteiro, 1, 3, 1, 1234, "<x>1234</x>", {"Tamanho maior que o máximo permitido [1234]"}},
        {"InteiroDeTexto", tcInteiro, 1, 3, 1, "42", "<x>42</x>", {}},
        {"InteiroInvalido", tcInteiro, 1, 3, 1, "abc", "<x>0</x>", {"Conteúdo inválido [abc]"}},
        {"Data", tcData, 10, 10, 1, kData, "<x>2016-03-15</x>", {}},
        {"DataOpcionalNula", tcData, 10, 10, 0, 0.0, "", {}},
        {"DataObrigatoriaNula", tcData, 10, 10, 1, 0.0, "<x/>", {"Nenhum valor informado"}},
        {"DataInvalida", tcData, 10, 10, 1, "amanhã", "", {"Conteúdo inválido [amanhã]"}},
        {"DataHoraSemFuso", tcDataHora, 19, 19, 1, kDataHora, "<x>2016-03-15T10:20:30</x>", {}},
        {"HoraMeiaNoiteOpcional", tcHora, 8, 8, 0, kData, "", {}},
        {"Hora", tcHora, 8, 8, 1, kDataHora, "<x>10:20:30</x>", {}},
        {"DataSemSeparador", tcDataSemSeparador, 8, 8, 1, kDataHora, "<x>20160315</x>", {}},
        {"HoraSemSeparador", tcHoraSemSeparador, 6, 6, 1, kDataHora, "<x>102030</x>", {}},
        {"DataBR", tcDataBR, 10, 10, 1, kDataHora, "<x>15/03/2016</x>", {}},
        {"Numerico", tcNumerico, 1, 15, 1, "0123", "<x>0123</x>", {}},
        {"NumericoInvalido", tcNumerico, 1, 15, 1, "12a", "<x>12a</x>", {"Conteúdo inválido"}},
        {"NumericoOpcionalVazioAvisa", tcNumerico, 1, 15, 0, "", "", {"Conteúdo inválido"}},
        {"Decimal2", tcDecimal2, 1, 15, 1, 12.5, "<x>12.50</x>", {}},
        {"Decimal2OpcionalZero", tcDecimal2, 1, 15, 0, 0.0, "", {}},
        {"Decimal2ObrigatorioZero", tcDecimal2, 1, 15, 1, 0.0, "<x>0.00</x>", {}},
        {"Decimal2TrezeDigitosCabe", tcDecimal2, 1, 15, 1, 1234567890123.45, "<x>1234567890123.45</x>", {}},
        {"Decimal2QuatorzeDigitosLongo",
         tcDecimal2,
         1,
         15,
         1,
         12345678901234.5,
         "<x>12345678901234.50</x>",
         {"Tamanho maior que o máximo permitido [12345678901234.5]"}},
        {"Decimal2ArredondaMetadeParaCima",
         tcDecimal2,
         1,
         15,
         1,
         platform::Currency::parse("1.005"),
         "<x>1.01</x>",
         {"Numero máximo de casas decimais permitidas 2"}},
        // A double is read with 18 significant digits, as the masks: 1.005 is 1.00499999999999989...
        {"Decimal2DeDoubleDezoitoDigitos",
         tcDecimal2,
         1,
         15,
         1,
         1.005,
         "<x>1.00</x>",
         {"Numero máximo de casas decimais permitidas 2"}},
        {"Decimal2Negativo",
         tcDecimal2,
         1,
         15,
         1,
         -3.456,
         "<x>-3.46</x>",
         {"Numero máximo de casas decimais permitidas 2"}},
        {"Decimal3DeCurrency",
         tcDecimal3,
         1,
         15,
         1,
         platform::Currency::parse("1.2345"),
         "<x>1.235</x>",
         {"Numero máximo de casas decimais permitidas 3"}},
        {"Decimal4DeCurrency", tcDecimal4, 1, 15, 1, platform::Currency::parse("1.2345"), "<x>1.2345</x>", {}},
        {"Decimal6", tcDecimal6, 1, 15, 1, 2.5, "<x>2.500000</x>", {}},
        {"Decimal10", tcDecimal10, 1, 15, 1, 0.1, "<x>0.1000000000</x>", {}},
        {"DecimalInvalido", tcDecimal2, 1, 15, 1, "abc", "<x>0.00</x>", {"Conteúdo inválido [abc]"}},
        {"DecimalDeTexto", tcDecimal2, 1, 15, 1, "7.1", "<x>7.10</x>", {}},
        {"DataHoraObrigatoriaNula", tcDataHora, 19, 19, 1, 0.0, "<x/>", {"Nenhum valor informado"}},
        {"DataHoraLonga",
         tcDataHora,
         1,
         10,
         1,
         kDataHora,
         "<x>2016-03-15T10:20:30</x>",
         {"Tamanho maior que o máximo permitido [15/03/2016 10:20:30]"}},
        {"HoraObrigatoriaMeiaNoite", tcHora, 8, 8, 1, kData, "<x/>", {"Nenhum valor informado"}},
        {"HoraLonga",
         tcHora,
         1,
         5,
         1,
         platform::EncodeTime(10, 20, 30),
         "<x>10:20:30</x>",
         {"Tamanho maior que o máximo permitido [10:20:30]"}},
        {"DataSemSeparadorObrigatoriaNula", tcDataSemSeparador, 8, 8, 1, 0.0, "<x/>", {"Nenhum valor informado"}},
        {"DataSemSeparadorLonga",
         tcDataSemSeparador,
         1,
         6,
         1,
         kData,
         "<x>20160315</x>",
         {"Tamanho maior que o máximo permitido [15/03/2016]"}},
        {"HoraSemSeparadorObrigatoriaMeiaNoite",
         tcHoraSemSeparador,
         6,
         6,
         1,
         kData,
         "<x/>",
         {"Nenhum valor informado"}},
        {"HoraSemSeparadorLonga",
         tcHoraSemSeparador,
         1,
         4,
         1,
         kDataHora,
         "<x>102030</x>",
         {"Tamanho maior que o máximo permitido [15/03/2016 10:20:30]"}},
        {"DataBRObrigatoriaNula", tcDataBR, 10, 10, 1, 0.0, "<x/>", {"Nenhum valor informado"}},
        {"DataBRLonga",
         tcDataBR,
         1,
         8,
         1,
         kData,
         "<x>15/03/2016</x>",
         {"Tamanho maior que o máximo permitido [15/03/2016]"}},
        {"NumericoLongo",
         tcNumerico,
         1,
         3,
         1,
         "12345",
         "<x>12345</x>",
         {"Tamanho maior que o máximo permitido [12345]"}},
        {"NumericoObrigatorioVazio", tcNumerico, 1, 15, 1, "", "<x/>", {"Conteúdo inválido", "Nenhum valor informado"}},
        {"Decimal3Longo",
         tcDecimal3,
         1,
         5,
         1,
         123.5,
         "<x>123.500</x>",
         {"Tamanho maior que o máximo permitido [123.5]"}},
        {"Decimal4ObrigatorioZero", tcDecimal4, 1, 15, 1, 0.0, "<x>0.0000</x>", {}},
        {"Decimal6OpcionalZero", tcDecimal6, 1, 15, 0, 0.0, "", {}},
        {"Decimal10Longo",
         tcDecimal10,
         1,
         5,
         1,
         1,
         "<x>1.0000000000</x>",
         {"Tamanho maior que o máximo permitido [1]"}},
        {"Decimal2MinimoPreenche", tcDecimal2, 5, 15, 1, 1.5, "<x>001.50</x>", {}},
    };
}

class EscreverCampoTest : public testing::TestWithParam<CampoCaso> {};

TEST_P(EscreverCampoTest, EscreveEAvisa) {
    const CampoCaso& c = GetParam();
    TGerador g;
    // Reduces an alert to its bare message, so the table need not repeat tag, ID and description
    // in its rows.
    g.Opcoes.FormatoAlerta = "%MSG%";
    // The limits are plain int in the table and narrowed here, so a row has to stay within the
    // 16-bit range.
    g.EscreverCampo(c.tipo, "E1", "x", static_cast<std::int16_t>(c.min), static_cast<std::int16_t>(c.max),
                    static_cast<std::int16_t>(c.ocorrencia), c.valor, "Descrição");
    // Checked even when alerts are expected, since a value that is too long must still come out
    // uncut.
    EXPECT_EQ(g.ArquivoFormatoXML, c.xml);
    EXPECT_EQ(g.ListaDeAlertas, c.alertas);
}

// The lambda turns nome into the test name suffix. GoogleTest accepts only letters, digits and
// underscores there and requires unique names, so a new row needs a nome without accents or
// spaces.
INSTANTIATE_TEST_SUITE_P(Tipos, EscreverCampoTest, testing::ValuesIn(casos()),
                         [](const testing::TestParamInfo<CampoCaso>& i) { return std::string(i.param.nome); });

// Keeps the default FormatoAlerta to pin the full message. The path comes from the two open
// groups, and the blanks around the ID and the description are trimmed.
TEST(GeradorTest, AlertaComModeloPadrao) {
    TGerador g;
    g.EscreverGrupo("NFe");
    g.EscreverGrupo("infNFe");
    g.EscreverCampo(tcTexto, " B03 ", "natOp", 1, 60, 1, "", "  Natureza  ");
    // A fatal assertion, because the next line indexes element 0.
    ASSERT_EQ(g.ListaDeAlertas.size(), 1u);
    EXPECT_EQ(g.ListaDeAlertas[0], "TAG:<NFe><infNFe> ID:B03/natOp(Natureza) - Nenhum valor informado.");
}

// 1e70 is far beyond 64-bit integers and Currency, so this guards against overflow and against
// exponent notation. The exact digits are left open, since a double holds only about 17
// significant ones.
TEST(GeradorTest, HugeDecimalIsWrittenInFullAndReported) {
    TGerador g;
    g.EscreverCampo(tcDecimal2, "W16", "vNF", 1, 15, 1, 1e70, "Valor");
    const std::string& xml = g.ArquivoFormatoXML;
    // rfind with position 0 is a starts-with test.
    ASSERT_EQ(xml.rfind("<vNF>1", 0), 0u) << xml;
    // Position 5 is just past "<vNF>". The first character that is neither digit nor point must be
    // the start of the end tag, which rules out a sign or an "E+70".
    EXPECT_EQ(xml.find_first_not_of("0123456789.", 5), xml.find("</vNF>")) << xml;
    EXPECT_FALSE(g.ListaDeAlertas.empty());
}

// An opening group appends its tag to TagNivel and a name starting with "/" removes it again, so
// the path holds just the groups still open.
TEST(GeradorTest, TagNivelAcompanhaGrupos) {
    TGerador g;
    g.EscreverGrupo("NFe");
    g.EscreverGrupo("det");
    g.EscreverGrupo("prod");
    g.EscreverGrupo("/prod");
    EXPECT_EQ(g.TagNivel, "<NFe><det>");
    g.EscreverGrupo("/det");
    EXPECT_EQ(g.TagNivel, "<NFe>");
    // The names are enclosed in pipes. A group listed here is written without entering the path,
    // so TagNivel stays at <NFe> after infAdic opens.
    g.TagsForaDoNivel = "|infAdic|";
    g.EscreverGrupo("infAdic");
    EXPECT_EQ(g.TagNivel, "<NFe>");
}

// The final false turns the text treatment off, so & and < reach the output unescaped. The result
// is well-formed XML only if the caller's text already was.
TEST(GeradorTest, TextoSemTratamentoSaiIntacto) {
    TGerador g;
    g.EscreverCampo(tcTexto, "X", "x", 1, 20, 1, "a&b<c", "", false);
    EXPECT_EQ(g.ArquivoFormatoXML, "<x>a&b<c</x>");
}

// With the default options a run of blanks shrinks to one and a line break becomes a semicolon,
// which keeps the value on one line.
TEST(GeradorTest, TratamentoColapsaEspacosEQuebras) {
    TGerador g;
    g.EscreverCampo(tcTexto, "X", "x", 1, 40, 1, "linha  um\r\nlinha dois");
    EXPECT_EQ(g.ArquivoFormatoXML, "<x>linha um;linha dois</x>");
    // Output is appended from call to call, so the first field has to be removed before the second
    // comparison.
    g.ArquivoFormatoXML.clear();
    g.Opcoes.RetirarEspacos = false;
    g.Opcoes.RetirarAcentos = false;
    g.EscreverCampo(tcTexto, "X", "x", 1, 40, 1, "são  dois");
    EXPECT_EQ(g.ArquivoFormatoXML, "<x>são  dois</x>");
}

// The attribute text goes in verbatim after one space, and the short empty form keeps it too.
TEST(GeradorTest, AtributoNoElemento) {
    TGerador g;
    g.EscreverCampo(tcTexto, "X", "x", 1, 5, 1, "abc", "", true, "a=\"1\"");
    g.EscreverCampo(tcTexto, "X", "y", 0, 5, 1, "", "", true, "a=\"1\"");
    EXPECT_EQ(g.ArquivoFormatoXML, "<x a=\"1\">abc</x><y a=\"1\"/>");
}

TEST(GeradorTest, TagVaziaNoFormatoLongo) {
    TGerador g;
    g.Opcoes.TagVaziaNoFormatoResumido = false;
    g.EscreverCampo(tcTexto, "X", "x", 0, 5, 1, "");
    EXPECT_EQ(g.ArquivoFormatoXML, "<x></x>");
}

// In this mode fields are still validated and raise alerts, but leave no text; group tags are
// written regardless.
TEST(GeradorTest, SomenteValidarEscreveSoGrupos) {
    TGerador g;
    g.Opcoes.SomenteValidar = true;
    g.Opcoes.FormatoAlerta = "%MSG%";
    g.EscreverGrupo("a");
    g.EscreverCampo(tcTexto, "X", "x", 1, 5, 1, "");
    g.EscreverGrupo("/a");
    EXPECT_EQ(g.ArquivoFormatoXML, "<a></a>");
    EXPECT_EQ(g.ListaDeAlertas, std::vector<std::string>{"Nenhum valor informado"});
}

// Three blanks per open level and a CRLF after each line, with a field sharing one line with its
// tags.
TEST(GeradorTest, IndentacaoPorNivel) {
    TGerador g;
    g.Opcoes.IdentarXML = true;
    g.EscreverGrupo("a");
    g.EscreverGrupo("b");
    g.EscreverCampo(tcTexto, "X", "x", 1, 5, 1, "v");
    g.EscreverGrupo("/b");
    g.EscreverGrupo("/a");
    EXPECT_EQ(g.ArquivoFormatoXML, "<a>\r\n   <b>\r\n      <x>v</x>\r\n   </b>\r\n</a>\r\n");
    // The level is kept in Opcoes and changes while writing, so balanced groups must bring it back
    // to 0 or later output would start shifted.
    EXPECT_EQ(g.Opcoes.NivelIdentacao, 0);
}

// Decimals are dropped only when they are all zero: 10.0 becomes 10, while 10.25 stays as it is.
TEST(GeradorTest, SuprimirDecimaisESeparador) {
    TGerador g;
    g.Opcoes.FormatoAlerta = "%MSG%";
    g.Opcoes.SuprimirDecimais = true;
    // Max 2 proves that the length is measured after the decimals are dropped, because 10.00 has
    // four digits and would raise an alert.
    g.EscreverCampo(tcDecimal2, "X", "x", 1, 2, 1, 10.0);
    g.EscreverCampo(tcDecimal2, "X", "y", 1, 15, 1, 10.25);
    EXPECT_EQ(g.ArquivoFormatoXML, "<x>10</x><y>10.25</y>");
    EXPECT_TRUE(g.ListaDeAlertas.empty());
    g.ArquivoFormatoXML.clear();
    g.Opcoes.SuprimirDecimais = false;
    g.Opcoes.DecimalChar = ',';
    g.EscreverCampo(tcDecimal2, "X", "x", 1, 15, 1, 12.5);
    EXPECT_EQ(g.ArquivoFormatoXML, "<x>12,50</x>");
}

// One call of EscreverCampoCNPJCPF. With preencher set, a short number is padded with leading
// zeros to the full length of the chosen document.
struct CnpjCpfCaso {
    const char* nome;
    std::string valor;
    bool obrigatorio, preencher;
    std::string xml;
    std::vector<std::string> alertas;
};

class EscreverCampoCNPJCPFTest : public testing::TestWithParam<CnpjCpfCaso> {};

TEST_P(EscreverCampoCNPJCPFTest, EscolhePeloTamanho) {
    const CnpjCpfCaso& c = GetParam();
    TGerador g;
    // ID and tag are included here because they show which of the two documents an alert was
    // raised for: C02 belongs to CNPJ and C02a to CPF.
    g.Opcoes.FormatoAlerta = "%ID%:%TAG%:%MSG%";
    g.EscreverCampoCNPJCPF("C02", "C02a", c.valor, c.obrigatorio, c.preencher);
    EXPECT_EQ(g.ArquivoFormatoXML, c.xml);
    EXPECT_EQ(g.ListaDeAlertas, c.alertas);
}

// Punctuation is stripped before the digits are counted. Eleven digits give a CPF; twelve already
// give a CNPJ, padded to 00897094000155. With padding off, 1234 stays short and gets two alerts,
// one for the CPF itself and one naming both tags. An empty mandatory value with padding off
// becomes <CNPJ/> without an alert.
INSTANTIATE_TEST_SUITE_P(
    Casos, EscreverCampoCNPJCPFTest,
    testing::Values(
        CnpjCpfCaso{"CPFComPontos", "111.444.777-35", true, true, "<CPF>11144477735</CPF>", {}},
        CnpjCpfCaso{"CNPJ", "08.897.094/0001-55", true, true, "<CNPJ>08897094000155</CNPJ>", {}},
        CnpjCpfCaso{"DozeDigitosViramCNPJ",
                    "897094000155",
                    true,
                    true,
                    "<CNPJ>00897094000155</CNPJ>",
                    {"C02:CNPJ:Conteúdo inválido"}},
        CnpjCpfCaso{"CPFInvalido", "11144477700", true, true, "<CPF>11144477700</CPF>", {"C02a:CPF:Conteúdo inválido"}},
        CnpjCpfCaso{"CPFCurtoSemPreencher",
                    "1234",
                    true,
                    false,
                    "<CPF>1234</CPF>",
                    {"C02a:CPF:Conteúdo inválido", "C02-C02a:CNPJ-CPF:Conteúdo inválido"}},
        CnpjCpfCaso{"OpcionalVazio", "", false, true, "", {}},
        CnpjCpfCaso{"ObrigatorioVazioSemPreencher", "", true, false, "<CNPJ/>", {}}),
    [](const testing::TestParamInfo<CnpjCpfCaso>& i) { return std::string(i.param.nome); });

// Builds the TXT form alongside the XML. The second argument of EscreverGrupo selects the layout
// record, and a field lands in the slot that bears its name, compared without regard to case.
TEST(GeradorTest, ModoTXTComLeiaute) {
    TGerador g;
    // Each entry starts with its record ID in angle brackets, followed by the line to fill in. The
    // hex bytes after a name are the mark that ends a slot.
    g.LayoutArquivoTXT = {"<A>A|VERSAO\xC2\xA8|ID\xC2\xA8", "<B>B|CUF\xC2\xA8|CNF\xC2\xA8|NATOP\xC2\xA8",
                          "<C>C|XNOME\xC2\xA8", "<X01>X01|^ID^|NNF\xC2\xA8"};
    g.EscreverGrupo("infNFe versao=\"3.10\"", "A");
    g.EscreverGrupo("ide", "B");
    g.EscreverCampo(tcInteiro, "B02", "cUF", 2, 2, 1, 35);
    g.EscreverCampo(tcTexto, "B04", "natOp", 1, 60, 1, "VENDA");
    g.EscreverGrupo("/ide");
    g.EscreverGrupo("emit", "C");
    g.EscreverGrupo("/emit");
    g.EscreverGrupo("tot", "X01");
    g.EscreverCampo(tcInteiro, "X02", "nNF", 1, 9, 1, 12);
    // Runs last, since it turns the values collected so far into text; its argument replaces ^ID^
    // in the X01 record.
    g.GerarArquivoTXT("NFe123");
    // versao is taken from the attribute in the group tag. Slots without a value stay empty, as
    // CNF does in B|35||VENDA, and record C is missing because no field was written in emit.
    EXPECT_EQ(g.ArquivoFormatoTXT, "A|3.10|\r\nB|35||VENDA\r\nX01|NFe123|12\r\n");
    EXPECT_EQ(g.IDNivel, "X01");
}

// With no layout loaded the TXT stays empty, but IDNivel still follows the groups and is stored in
// upper case.
TEST(GeradorTest, ModoTXTOciosoSemLeiaute) {
    TGerador g;
    g.EscreverGrupo("ide", "b");
    g.EscreverCampo(tcInteiro, "B02", "cUF", 2, 2, 1, 35);
    g.GerarArquivoTXT("x");
    EXPECT_EQ(g.ArquivoFormatoTXT, "");
    EXPECT_EQ(g.IDNivel, "B");
}

// December 30, 1899 is day zero of TDateTime, which is why the field cases pass 0.0 for a missing
// date.
TEST(GeradorTest, DataNulaSoParaDataBase) {
    EXPECT_TRUE(DataNula(1899, 12, 30));
    EXPECT_FALSE(DataNula(1899, 12, 31));
}

}  // namespace
}  // namespace zorv::fiscal

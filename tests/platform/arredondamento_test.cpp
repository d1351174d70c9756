#include "platform/arredondamento.h"

#include <gtest/gtest.h>

#include "platform/formatos.h"

using namespace zorv::platform;

namespace {

// Values whose double lies just below the written half: the 15-digit rule reads the half as
// written, the 18-digit rule sees the binary value below it.
TEST(ArredondamentoTest, RegrasDeDigitosSignificativos) {
    struct Caso {
        double v;
        int casas;
        const char* geral;    // 15 significant digits
        const char* mascara;  // 18 significant digits
    } casos[] = {
        {10.235, 2, "10.24", "10.23"},
        {1.005, 2, "1.01", "1.00"},
        {0.285, 2, "0.29", "0.28"},
        {1.115, 2, "1.12", "1.11"},
        {2.675, 2, "2.68", "2.67"},
        {-10.235, 2, "-10.24", "-10.23"},
        {0.125, 2, "0.13", "0.13"},  // an exact half rounds away from zero under both rules
        {-0.125, 2, "-0.13", "-0.13"},
        {2.5, 0, "3", "3"},
        {9.995, 2, "10.00", "9.99"},
        {999999.995, 2, "1000000.00", "999999.99"},
        {0.0001, 2, "0.00", "0.00"},
        {-0.001, 2, "0.00", "0.00"},  // no sign on a value shown as zero
        {0.1 + 0.2, 17, "0.30000000000000000", "0.30000000000000004"},
        {1e20, 2, "100000000000000000000.00", "100000000000000000000.00"},
        {123456789.123456789, 9, "123456789.123457000", "123456789.123456791"},
        {0, 3, "0.000", "0.000"},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(Arredondar(c.v, Digitos::Geral, c.casas).texto(), c.geral) << c.v;
        EXPECT_EQ(Arredondar(c.v, Digitos::Mascara, c.casas).texto(), c.mascara) << c.v;
    }
}

TEST(ArredondamentoTest, AmountsRoundByTheirExactDigits) {
    struct Caso {
        const char* v;
        int casas;
        const char* out;
    } casos[] = {
        {"10.235", 2, "10.24"},
        {"1.005", 2, "1.01"},
        {"0.285", 2, "0.29"},
        {"-0.005", 2, "-0.01"},
        {"-0.0049", 2, "0.00"},
        {"12.9950", 2, "13.00"},
        {"7", 0, "7"},
        {"0.5", 0, "1"},
        {"1.2345", 6, "1.234500"},
        {"-922337203685477.5807", 4, "-922337203685477.5807"},
    };
    for (const auto& c : casos) EXPECT_EQ(Arredondar(Currency::parse(c.v), c.casas).texto(), c.out) << c.v;
}

// Fixed-point values of more decimals than an amount holds (a quantity of three times a price of
// two): one exact rounding, never first to four places.
TEST(ArredondamentoTest, FixedPointValuesRoundOnceByTheirExactDigits) {
    struct Caso {
        std::int64_t v;
        int casas, decimais;
        const char* out;
    } casos[] = {
        {87375, 5, 2, "0.87"},   // 0,125 x 6,99
        {100495, 5, 2, "1.00"},  // rounded first to four places it would give 1.01
        {100500, 5, 2, "1.01"},
        {-100500, 5, 2, "-1.01"},
        {-499, 5, 2, "0.00"},
        {5, 5, 4, "0.0001"},
        {0, 5, 2, "0.00"},
        {1234, 0, 2, "1234.00"},
        {INT64_MIN, 5, 2, "-92233720368547.76"},
    };
    for (const auto& c : casos) EXPECT_EQ(Arredondar(c.v, c.casas, c.decimais).texto(), c.out) << c.v;
}

// Each caller names its rule; these are the values where the rules part.
TEST(ArredondamentoTest, EachCallerUsesItsRule) {
    Formatos br;
    EXPECT_EQ(FormatFloat("0.00", 10.235, br), "10,24");
    EXPECT_EQ(FormatFloat("0.00", 1.005, br), "1,01");
    EXPECT_EQ(FormatFloat("0.00", 0.285, br), "0,29");
    EXPECT_EQ(FormatarComMascara(10.235, Digitos::Mascara, "0.00", '.', '\0'), "10.23");
    EXPECT_EQ(FormatarComMascara(Currency::fromDouble(10.235), "#,##0.00", ',', '.'), "10,24");
    EXPECT_EQ(FormatarComMascara(Currency::parse("1234.995"), "#,##0.00", ',', '.'), "1.235,00");
    EXPECT_EQ(Currency::fromDouble(10.235).toString(2), "10.24");
    EXPECT_EQ(Currency::parse("0.285").toString(2), "0.29");
    EXPECT_EQ(Currency::parse("-1.005").toString(2), "-1.01");
}

TEST(ArredondamentoTest, MaskSections) {
    EXPECT_EQ(FormatarComMascara(-2.5, Digitos::Mascara, "0.00;(0.00)", ',', '.'), "(2,50)");
    EXPECT_EQ(FormatarComMascara(0.001, Digitos::Mascara, "0.00;(0.00);zero", ',', '.'), "zero");
    EXPECT_EQ(FormatarComMascara(Currency::parse("-3"), "0.00;(0.00)", ',', '.'), "(3,00)");
    EXPECT_EQ(FormatarComMascara(1234567.5, Digitos::Geral, "\"R$ \"#,##0.00", ',', '.'), "R$ 1.234.567,50");
}

}  // namespace

/*
 * Checks the conversion between numbers and text: parsing with either decimal separator,
 * formatting by mask, and the Brazilian form with a comma for decimals and a point for thousands.
 * Strict parsing throws on bad text, while TextoParaFloatPadrao returns the fallback it was given.
 */
#include "fiscal/model/util/zorvutil_numero.h"

#include <gtest/gtest.h>

#include "platform/exception.h"

namespace zorv::fiscal {
namespace {

// A point and a comma in the same text are refused rather than read as thousands and decimals.
// "nan" is refused too, though common C parsers accept it, and negative zero is written without
// its sign.
TEST(ZorvUtilNumeroTest, TextToFloatAcceptsEitherSeparator) {
    EXPECT_EQ(TextoParaFloat("1,5"), 1.5);
    EXPECT_EQ(TextoParaFloat(" 1.5 "), 1.5);
    EXPECT_EQ(TextoParaFloat("-12.25"), -12.25);
    EXPECT_THROW(TextoParaFloat("1.234,5"), platform::EConvertError);
    EXPECT_THROW(TextoParaFloat("abc"), platform::EConvertError);
    EXPECT_THROW(TextoParaFloat(""), platform::EConvertError);
    EXPECT_THROW(TextoParaFloat("nan"), platform::EConvertError);
    EXPECT_EQ(FloatParaTexto(-0.0), "0");
    EXPECT_EQ(TextoParaFloatPadrao("abc", 0), 0);
    EXPECT_EQ(TextoParaFloatPadrao("", 7), 7);
    EXPECT_EQ(TextoParaFloatPadrao("2,75", 0), 2.75);
}

struct CasoMascara {
    double valor;
    const char* mascara;
    const char* esperado;
};

TEST(ZorvUtilNumeroTest, MasksRoundHalfAwayFromZero) {
    const CasoMascara casos[] = {
        {1234.5, "0.00", "1234.50"},
        {0.125, "0.00", "0.13"},
        {-0.125, "0.00", "-0.13"},
        {2.5, "0", "3"},
        {-2.5, "0", "-3"},
        {0.5, "#.##", ".5"},
        {1234567.891, "#,##0.00", "1234567.89"},
        {0, "0.00", "0.00"},
        {-0.001, "0.00", "0.00"},
        {9.995, "0.00", "9.99"},
        {9.9951, "0.00", "10.00"},
        {0.1, "", "0.1"},
        {1.0 / 3, "0.0000", "0.3333"},
        {7, "000", "007"},
        {1.5, "0.###", "1.5"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(FloatParaTexto(c.valor, '.', c.mascara), c.esperado) << c.valor << " " << c.mascara;
    EXPECT_EQ(FloatParaTexto(1234.5, ',', "0.00"), "1234,50");
}

// The mask keeps its neutral form, comma for thousands and point for decimals, and the two are
// swapped in the output. A negative number of decimals is treated as none.
TEST(ZorvUtilNumeroTest, BrazilianFormat) {
    EXPECT_EQ(FormatarNumeroBR(1234.5), "1234,50");
    EXPECT_EQ(FormatarNumeroBR(1234.5, "#,##0.00"), "1.234,50");
    EXPECT_EQ(FormatarNumeroBR(1234567.5, "#,##0.00"), "1.234.567,50");
    EXPECT_EQ(FormatarNumeroBR(-1234.5, "#,##0.00"), "-1.234,50");
    EXPECT_EQ(FormatarNumeroBR(12.5, "R$ #,##0.00"), "R$ 12,50");
    EXPECT_EQ(FormatarNumeroBR(0.125, "0.00"), "0,13");
    EXPECT_EQ(MascaraDecimais(0), "0");
    EXPECT_EQ(MascaraDecimais(-1), "0");
    EXPECT_EQ(MascaraDecimais(2), "0.00");
    EXPECT_EQ(MascaraDecimais(3), "0.000");
}

}  // namespace
}  // namespace zorv::fiscal

/*
 * Checks the fiscal code helpers against fixed values: state, country and municipality codes,
 * check digits and the year-month form. The tests share no fixture or data. Accepted values are
 * paired with near misses, so a rule that becomes too loose fails here as well as one that becomes
 * too strict.
 */
#include "fiscal/model/codigos/codigosfiscais.h"

#include <gtest/gtest.h>

namespace zorv::fiscal {
namespace {

TEST(CodigosFiscaisTest, States) {
    EXPECT_EQ(CodigoUFParaUF(90), "DF");
    EXPECT_EQ(CodigoUFParaUF(91), "DF");
    EXPECT_EQ(CodigoUFParaUF(35), "SP");
    EXPECT_EQ(CodigoUFParaUF(1), "");
    EXPECT_EQ(UFParaCodigoUF("EX"), 0);
    EXPECT_EQ(UFParaCodigoUF("sp"), 0);
    EXPECT_EQ(UFParaCodigoUF("SP"), 35);
    EXPECT_EQ(UFParaCodigoUF("TO"), 17);
    EXPECT_TRUE(ValidarCodigoUF(53));
    EXPECT_TRUE(ValidarCodigoUF(91));
    EXPECT_FALSE(ValidarCodigoUF(92));
    EXPECT_TRUE(ValidarUF("EX"));
    EXPECT_TRUE(ValidarUF("RR"));
    EXPECT_FALSE(ValidarUF("XX"));
}

TEST(CodigosFiscaisTest, CountryCodes) {
    // The result has three values, so it must not be used as a bool: -1 means refused but converts
    // to true. An unlisted code gives 0 when its last digit fits the remainder.
    EXPECT_EQ(ValidarCodigoPais(1058), 1);  // listed (Brazil)
    EXPECT_EQ(ValidarCodigoPais(132), 1);   // listed, written with a leading zero
    EXPECT_EQ(ValidarCodigoPais(19), 0);    // 0019: remainder 2, digit 9
    EXPECT_EQ(ValidarCodigoPais(18), -1);
    EXPECT_EQ(ValidarCodigoPais(0), 0);  // remainder 0 and last digit 0
    EXPECT_EQ(ValidarCodigoPais(-5), -1);
}

TEST(CodigosFiscaisTest, MunicipalityCodes) {
    // The seventh digit checks the first six, weighted 1 and 2 in turn: 355030 gives 3+1+5+0+3+0 =
    // 12, so 8. By that sum 220191 would end in 1, yet 2201919 is accepted.
    const struct {
        int codigo;
        bool valido;
    } casos[] = {{9999999, true}, {2201919, true},  {2201918, false}, {3550308, true}, {3550307, false},
                 {5300108, true}, {3500008, false}, {9950308, false}, {355030, false}};
    for (const auto& c : casos) EXPECT_EQ(ValidarMunicipio(c.codigo), c.valido) << c.codigo;
}

TEST(CodigosFiscaisTest, OtherCodes) {
    EXPECT_TRUE(ValidarISUF("100000001"));
    EXPECT_TRUE(ValidarISUF("10.0000.001"));
    EXPECT_FALSE(ValidarISUF("100000002"));
    EXPECT_FALSE(ValidarISUF("10000001"));
    EXPECT_TRUE(ItemListaServicoValido(101));
    EXPECT_TRUE(ItemListaServicoValido(4001));
    EXPECT_FALSE(ItemListaServicoValido(714));
    EXPECT_TRUE(ValidarModeloNF(1));
    EXPECT_FALSE(ValidarModeloNF(55));
    EXPECT_TRUE(ValidarAAMM("1512"));
    EXPECT_FALSE(ValidarAAMM("1513"));
    EXPECT_FALSE(ValidarAAMM("1500"));
    EXPECT_FALSE(ValidarAAMM("15a2"));
    EXPECT_FALSE(ValidarAAMM("151"));
    EXPECT_TRUE(CNPJValido("12345678000195"));
    EXPECT_FALSE(CNPJValido("12345678000196"));
    EXPECT_TRUE(CPFValido("12345678909"));
    EXPECT_FALSE(CPFValido("12345678900"));
}

}  // namespace
}  // namespace zorv::fiscal

/*
 * Checks the functions that turn documents, postal codes, state registrations and telephones into
 * their printed form. They strip punctuation where needed, bring the digits to an expected length
 * and place them in a mask, which for registrations depends on state and length. Input of the
 * wrong length is filled, cut or returned as it is, not reported as an error.
 */
#include <gtest/gtest.h>

#include <string>

#include "fiscal/model/validadores/validador.h"

namespace zorv::fiscal {
namespace {

TEST(ValidadorFormatoTest, CPFAndCNPJ) {
    EXPECT_EQ(FormatarCPF("11144477735"), "111.444.777-35");
    EXPECT_EQ(FormatarCPF("111.444.777-35"), "111.444.777-35");
    // Short input is filled with zeros on the left, 1234 becoming 00000001234; input that is too
    // long keeps its first eleven digits.
    EXPECT_EQ(FormatarCPF("1234"), "000.000.012-34");
    EXPECT_EQ(FormatarCPF("1114447773599"), "111.444.777-35");
    EXPECT_EQ(FormatarCNPJ("11222333000181"), "11.222.333/0001-81");
    EXPECT_EQ(FormatarCNPJ("1222333000181"), "01.222.333/0001-81");
    EXPECT_EQ(FormatarCNPJ(""), "00.000.000/0000-00");
}

TEST(ValidadorFormatoTest, CEP) {
    EXPECT_EQ(FormatarCEP("01310-100"), "01310-100");
    // Up to five digits count as the first part: they are filled on the left to five and "000" is
    // added. Seven digits are a full code that lost its leading zero, so 1310100 becomes
    // 01310-100.
    EXPECT_EQ(FormatarCEP("12345"), "12345-000");
    EXPECT_EQ(FormatarCEP("123"), "00123-000");
    EXPECT_EQ(FormatarCEP("1310100"), "01310-100");
    EXPECT_EQ(FormatarCEP("013101009"), "01310-100");
    EXPECT_EQ(FormatarCEPInteiro(1310100), "01310-100");
    EXPECT_EQ(FormatarCEPInteiro(88015600), "88015-600");
}

TEST(ValidadorFormatoTest, AplicarMascaraFillsFromTheRight) {
    EXPECT_EQ(AplicarMascara("12", "**-**"), "00-12");
    // Surplus characters are lost on the left, since filling runs from the last star backwards:
    // 12345 in four places leaves 2345.
    EXPECT_EQ(AplicarMascara(" 12345 ", "**-**"), "23-45");
    EXPECT_EQ(AplicarMascara("1234", "(**)**"), "(12)34");
    EXPECT_EQ(AplicarMascara("", "*.*"), "0.0");
    // Places are counted in characters, not bytes: these three letters take five bytes in UTF-8.
    EXPECT_EQ(AplicarMascara("ção", "*-**"), "ç-ão");
}

TEST(ValidadorFormatoTest, StateRegistration) {
    struct Caso {
        const char* ie;
        const char* uf;
        const char* formatada;
    };
    // PE, RN, RO and TO appear with two lengths each because the length selects the mask. An
    // exempt registration or an unknown state comes back untouched, even with its trailing blank.
    const Caso casos[] = {
        {"isento ", "SP", "isento "},
        {"123", "XX", "123"},
        {"110042490114", "SP", "110.042.490.114"},
        {"110042490114", "sp", "110.042.490.114"},
        {"P011004243002", "SP", "P-01100424.3/002"},
        {"0623079040081", "MG", "062.307.904/0081"},
        {"032141840", "PE", "0321418-40"},
        {"18123456789011", "PE", "18.1.234.5678901-1"},
        {"0100482300112", "AC", "01.004.823/001-12"},
        {"240000048", "AL", "240000048"},
        {"041000528", "AM", "04.100.052-8"},
        {"123456748", "BA", "1234567-48"},
        {"060000015", "CE", "06000001-5"},
        {"0730000100109", "DF", "07300001001-09"},
        {"00130000019", "MT", "0013000001-9"},
        {"159999995", "PA", "15-999999-5"},
        {"1234567850", "PR", "123.45678-50"},
        {"78123451", "RJ", "78.123.45-1"},
        {"200400401", "RN", "20.040.040-1"},
        {"2004004010", "RN", "20.0.400.401-0"},
        {"2243658792", "RS", "224/3658792"},
        {"101001236", "RO", "101.00123-6"},
        {"00000000625213", "RO", "0000000062521-3"},
        {"251040305", "SC", "251.040.305"},
        {"29021234569", "TO", "29.02.123456-9"},
        {"290123453", "TO", "29.012.345-3"},
    };
    for (const auto& c : casos) EXPECT_EQ(FormatarIE(c.ie, c.uf), c.formatada) << c.uf << " " << c.ie;
    // An unknown state gets one star per character, a mask that changes nothing.
    EXPECT_EQ(MascaraIE("12345", "XX"), "*****");
}

TEST(ValidadorFormatoTest, Telephone) {
    struct Caso {
        const char* fone;
        const char* ddd;
        const char* formatado;
    };
    // The separate area code is used only when the number has none: "(48) 3224-1234" keeps 48
    // despite "11". Numbers starting with 0800 or 0300 take no area code, a leading zero before an
    // area code is dropped, and seven digits are filled to eight. Text with no digits other than
    // zeros gives an empty result.
    const Caso casos[] = {
        {"12345678", "11", "(11)1234-5678"},
        {"912345678", "11", "(11)91234-5678"},
        {"912345678", "", "91234-5678"},
        {"1234567", "", "0123-4567"},
        {"(48) 3224-1234", "11", "(48)3224-1234"},
        {"048 3224-1234", "", "(48)3224-1234"},
        {"0800 123 4567", "", "0800-123-4567"},
        {"0300 123 4567", "11", "0300-123-4567"},
        {"48991234567", "", "(48)99123-4567"},
        {"554832241234", "", "+55(48)3224-1234"},
        {"5548991234567", "", "+55(48)99123-4567"},
        {"55048991234567", "", "+55(48)99123-4567"},
        {"", "11", ""},
        {"000", "11", ""},
    };
    for (const auto& c : casos) EXPECT_EQ(FormatarFone(c.fone, c.ddd), c.formatado) << c.fone;
}

TEST(ValidadorFormatoTest, RemoverZerosEsquerda) {
    EXPECT_EQ(RemoverZerosEsquerda("000120"), "120");
    // Zeros alone leave an empty string, not "0".
    EXPECT_EQ(RemoverZerosEsquerda("000"), "");
    EXPECT_EQ(RemoverZerosEsquerda("120"), "120");
}

}  // namespace
}  // namespace zorv::fiscal

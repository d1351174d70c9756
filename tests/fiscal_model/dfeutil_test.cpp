/*
 * Checks the helpers that format access keys, validate customs and authorisation numbers, find the
 * URI in an XML text and carry messages in exceptions. Several validators depend on the current
 * year, so the inputs are built at run time from yy and closed with dv, an independent calculation
 * of the check digit. Refused inputs are mostly accepted ones with one part changed.
 */
#include "fiscal/model/util/dfeutil.h"

#include <gtest/gtest.h>

#include <string>

#include "fiscal/model/util/excecoes.h"
#include "platform/datetime.h"

namespace zorv::fiscal {
namespace {

std::string yy(int delta) {
    // The remainder keeps two digits across a century, and the zero keeps the width: 2009 gives
    // "09". A shorter year would shift the digits that follow.
    const int y = (platform::DecodeDate(platform::Date()).year + delta) % 100;
    return (y < 10 ? "0" : "") + std::to_string(y);
}

// Modulo-11 digit with weights 2 to 9 from the right.
char dv(const std::string& d, int first = 2, int last = 9) {
    int soma = 0, peso = first;
    for (auto it = d.rbegin(); it != d.rend(); ++it) {
        soma += (*it - '0') * peso;
        peso = peso == last ? first : peso + 1;
    }
    // Remainders 0 and 1 both give digit 0, because 11 - r would then need two characters.
    const int r = soma % 11;
    return static_cast<char>('0' + (r <= 1 ? 0 : 11 - r));
}

TEST(DFeUtilTest, FormatarChaveAcesso) {
    const std::string chave = "42170108897094000155550010000000051201601010";
    const std::string esperado = "4217 0108 8970 9400 0155 5500 1000 0000 0512 0160 1010";
    EXPECT_EQ(FormatarChaveAcesso(chave), esperado);
    EXPECT_EQ(FormatarChaveAcesso("4217.0108 8970.9400 0155 5500 1000 0000 0512 0160 1010"), esperado);
    EXPECT_EQ(FormatarChaveAcesso(""), "");
    EXPECT_EQ(FormatarChaveAcesso("123456"), "1234 56");
}

TEST(DFeUtilTest, ValidarNumeroDI) {
    const std::string atual = "2" + yy(0) + "1234567";
    EXPECT_TRUE(ValidarNumeroDI(atual + dv(atual)));
    // The form starting with 4 has one digit more than the form starting with 2, and next year's
    // number is accepted too.
    EXPECT_TRUE(ValidarNumeroDI("4" + yy(1) + "12345678" + dv("4" + yy(1) + "12345678")));
    const std::string velho = "2" + yy(-2) + "1234567";
    EXPECT_FALSE(ValidarNumeroDI(velho + dv(velho)));
    // Adding one modulo 10 gives a digit that differs from the right one and is still a single
    // digit.
    EXPECT_FALSE(ValidarNumeroDI(atual + static_cast<char>('0' + (dv(atual) - '0' + 1) % 10)));
    EXPECT_FALSE(ValidarNumeroDI("3" + yy(0) + "1234567" + dv("3" + yy(0) + "1234567")));
    EXPECT_TRUE(ValidarNumeroDIAno(yy(0) + "1234567890"));
    EXPECT_FALSE(ValidarNumeroDIAno(yy(-2) + "1234567890"));
    EXPECT_FALSE(ValidarNumeroDIAno(yy(0) + "123456789"));
}

TEST(DFeUtilTest, ValidarNumeroRE) {
    EXPECT_TRUE(ValidarNumeroRE(yy(0) + "/1234567-001"));
    EXPECT_FALSE(ValidarNumeroRE(yy(0) + "1234567000"));
    EXPECT_FALSE(ValidarNumeroRE(yy(-2) + "1234567001"));
    EXPECT_FALSE(ValidarNumeroRE(yy(0) + "123456701"));
}

TEST(DFeUtilTest, ValidarNumeroDrawback) {
    const std::string oito = yy(0) + "123456";
    const std::string nove = oito + dv(oito);
    EXPECT_TRUE(ValidarNumeroDrawback(nove));
    // The century may be written in front, but the check digit still covers just the eight digits
    // after it.
    EXPECT_TRUE(ValidarNumeroDrawback("20" + nove));
    EXPECT_FALSE(ValidarNumeroDrawback(oito + static_cast<char>('0' + (dv(oito) - '0' + 1) % 10)));
    EXPECT_FALSE(ValidarNumeroDrawback(yy(-2) + "123456" + dv(yy(-2) + "123456")));
}

TEST(DFeUtilTest, ValidarNumeroRECOPI) {
    // With weights 1 to 18 the base sums to 136, remainder 4, digit 7. The second digit covers the
    // base and that 7 with weights 1 to 19: 155, remainder 1, digit 0.
    const std::string base = "201301020000000012";
    std::string d19 = base + dv(base, 1, 18);
    std::string d20 = d19 + dv(d19, 1, 19);
    EXPECT_TRUE(ValidarNumeroRECOPI(d20));
    d20.back() = static_cast<char>('0' + (d20.back() - '0' + 1) % 10);
    EXPECT_FALSE(ValidarNumeroRECOPI(d20));
    EXPECT_FALSE(ValidarNumeroRECOPI(base));
    EXPECT_TRUE(ValidarNVE("qualquer"));
}

TEST(DFeUtilTest, ExtrairURI) {
    EXPECT_EQ(ExtrairURI("<NFe><infNFe versao=\"3.10\" Id=\"NFe4217\">"), "NFe4217");
    // A missing Id gives an empty text, while an Id with a missing quote throws, and the message
    // tells which quote.
    EXPECT_EQ(ExtrairURI("<NFe><infNFe versao=\"3.10\">"), "");
    try {
        ExtrairURI("<NFe><infNFe Id=NFe4217>");
        FAIL();
    } catch (const EZorvDFeException& e) {
        EXPECT_EQ(std::string(e.what()), "Não encontrei inicio do URI: aspas inicial");
    }
    try {
        ExtrairURI("<NFe><infNFe Id=\"NFe4217>");
        FAIL();
    } catch (const EZorvDFeException& e) {
        EXPECT_EQ(std::string(e.what()), "Não encontrei inicio do URI: aspas final");
    }
}

TEST(DFeUtilTest, XMLAssinado) {
    EXPECT_TRUE(XMLAssinado("<NFe><Signature xmlns=\"x\"/></NFe>"));
    EXPECT_TRUE(XMLAssinado("<NFe><SiGnAtUrE/></NFe>"));
    EXPECT_FALSE(XMLAssinado("<NFe><infNFe/></NFe>"));
}

TEST(DFeUtilTest, ExcecoesGuardamMensagem) {
    const EZorvDFeException a("Falha ação");
    EXPECT_EQ(a.Message(), "Falha ação");
    EXPECT_EQ(EZorvDFeException::CreateMsg("x").Message(), "x");
    // Binding the temporary to a const reference keeps it alive until the test ends.
    const zorv::platform::Exception& base = EventoException("Campo cOrgao não informado");
    EXPECT_EQ(base.Message(), "Campo cOrgao não informado");
}

}  // namespace
}  // namespace zorv::fiscal

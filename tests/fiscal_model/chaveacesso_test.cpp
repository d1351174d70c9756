/*
 * Tests the building, validation and reading of the 44-digit access key of fiscal documents, using
 * fixed keys whose parts can be counted by hand. digitoManual() works out the check digit
 * separately, so the library's result is not compared only with itself. The order of the digits is
 * state 2, year and month 4, CNPJ 14, model 2, series 3, number 9, emission type 1, numeric code 8
 * and check digit 1.
 */
#include "fiscal/model/codigos/chaveacesso.h"

#include <gtest/gtest.h>

#include <set>

#include "fiscal/model/codigos/codigosfiscais.h"
#include "fiscal/model/xml/textoxml.h"
#include "platform/exception.h"

namespace zorv::fiscal {
namespace {

// Only year and month enter the key, as "1511"; the day and the time leave no trace in it.
const platform::TDateTime kEmissao = platform::EncodeDate(2015, 11, 20) + platform::EncodeTime(14, 5, 9);

// Check digit by hand: weights 2..9 from the right, 11 - remainder (0 for 0 or 1).
int digitoManual(const std::string& d43) {
    // For 42 zeros and a final 1 the sum is 1 * 2 = 2, so the digit is 11 - 2 = 9. After weight 9
    // the cycle starts again at 2.
    int soma = 0, peso = 2;
    for (auto it = d43.rbegin(); it != d43.rend(); ++it) {
        soma += (*it - '0') * peso;
        peso = peso == 9 ? 2 : peso + 1;
    }
    const int r = soma % 11;
    return r < 2 ? 0 : 11 - r;
}

TEST(ChaveAcessoTest, BuildsTheKeyOfTheExample) {
    std::string chave;
    int cNF = 12345678;
    ASSERT_TRUE(GerarChaveAcesso(chave, 35, cNF, 65, 1, 123, 1, kEmissao, "12.345.678/0001-95"));
    EXPECT_EQ(chave, "NFe35151112345678000195650010000001231123456780");
    EXPECT_EQ(digitoManual(chave.substr(3, 43)), 0);
    std::string semPontuacao;
    ASSERT_TRUE(GerarChaveAcesso(semPontuacao, 35, cNF, 65, 1, 123, 1, kEmissao, "12345678000195"));
    EXPECT_EQ(semPontuacao, chave);
    // The next number adds 1 at a position of weight 3, so the remainder goes from 0 to 3 and the
    // check digit from 0 to 8.
    ASSERT_TRUE(GerarChaveAcesso(chave, 35, cNF, 65, 1, 124, 1, kEmissao, "12345678000195"));
    EXPECT_EQ(chave, "NFe35151112345678000195650010000001241123456788");
    // A code given by the caller is used as it is and not changed, although it is passed by
    // reference.
    EXPECT_EQ(cNF, 12345678);
    // A CPF is followed by zeros up to 14 digits.
    ASSERT_TRUE(GerarChaveAcesso(chave, 35, cNF, 65, 1, 124, 1, kEmissao, "123.456.789-09"));
    EXPECT_EQ(chave.substr(9, 14), "12345678909000");
}

TEST(ChaveAcessoTest, NumericCodeChoices) {
    std::string chave;
    int menosDois = -2;
    ASSERT_TRUE(GerarChaveAcesso(chave, 35, menosDois, 65, 1, 123, 1, kEmissao, "12345678000195"));
    // The numeric code starts after the 3 letters and the 35 digits before it. The value -2 asks
    // for a code of zeros.
    EXPECT_EQ(chave.substr(3 + 35, 8), "00000000");
    int menosUm = -1;
    ASSERT_TRUE(GerarChaveAcesso(chave, 35, menosUm, 65, 1, 123, 1, kEmissao, "12345678000195"));
    // With -1 the code is derived from the document number, here 123, and equals
    // CodigoNumericoDoNumero(123) below.
    EXPECT_EQ(chave.substr(3 + 35, 8), "81837610");
    EXPECT_EQ(CodigoNumericoDoNumero(1), 17204277);
    EXPECT_EQ(CodigoNumericoDoNumero(123), 81837610);
    EXPECT_EQ(CodigoNumericoDoNumero(4567), 15176660);
    EXPECT_THROW(CodigoNumericoDoNumero(-1), platform::EConvertError);
}

TEST(ChaveAcessoTest, DrawnCodeIsStoredInRangeAndNeverTheNumber) {
    std::set<int> vistos;
    for (int i = 0; i < 50; ++i) {
        std::string chave;
        // Zero asks for a drawn code, which is written back to cNF. It has to be reset in each
        // round, or the first code would be used again.
        int cNF = 0;
        ASSERT_TRUE(GerarChaveAcesso(chave, 35, cNF, 65, 1, 5, 1, kEmissao, "12345678000195"));
        EXPECT_GE(cNF, 1);
        EXPECT_LE(cNF, 99999998);
        EXPECT_NE(cNF, 5);
        EXPECT_EQ(chave.substr(3 + 35, 8), InteiroComZeros(cNF, 8));
        EXPECT_TRUE(ValidarChave(chave));
        vistos.insert(cNF);
    }
    // The draw is random, so up to four repeats in 50 are tolerated.
    EXPECT_GT(vistos.size(), 45u);
}

TEST(ChaveAcessoTest, CheckDigitRules) {
    int d = -1;
    EXPECT_TRUE(GerarDigitoChave(d, std::string(43, '0')));
    EXPECT_EQ(d, 0);  // remainder 0
    // The last digit has weight 2: 6 * 2 = 12, remainder 1, which also gives 0.
    EXPECT_TRUE(GerarDigitoChave(d, std::string(42, '0') + "6"));
    EXPECT_EQ(d, 0);  // remainder 1
    EXPECT_TRUE(GerarDigitoChave(d, std::string(42, '0') + "1"));
    EXPECT_EQ(d, 9);  // remainder 2
    EXPECT_FALSE(GerarDigitoChave(d, std::string(42, '0')));
    // A refused input sets the digit to 0; the previous call had left 9.
    EXPECT_EQ(d, 0);
    EXPECT_FALSE(GerarDigitoChave(d, std::string(43, '0') + "1"));
    const std::string k = "3515111234567800019565001000000123112345678";
    EXPECT_TRUE(GerarDigitoChave(d, k));
    EXPECT_EQ(d, digitoManual(k));
}

TEST(ChaveAcessoTest, ValidatesAndReadsKeys) {
    const std::string k = "35151112345678000195650010000001231123456780";
    EXPECT_TRUE(ValidarChave(k));
    EXPECT_TRUE(ValidarChave("NFe" + k));
    EXPECT_TRUE(ValidarChave("3515 1112 3456 7800 0195 6500 1000 0001 2311 2345 6780"));
    EXPECT_FALSE(ValidarChave(k.substr(0, 43)));
    EXPECT_FALSE(ValidarChave(k + "0"));
    EXPECT_FALSE(ValidarChave("35151112345678000195650010000001231123456781"));  // wrong digit
    std::string chave;
    int cNF = 12345678;
    ASSERT_TRUE(GerarChaveAcesso(chave, 35, cNF, 65, 1, 123, 1, platform::EncodeDate(2015, 1, 1), "12345678000195"));
    std::string mes13 = chave.substr(3);
    // Puts month 13 in the key and then works out the check digit again, so that the month is the
    // only thing wrong with it.
    mes13.replace(2, 4, "1513");
    int dv = 0;
    GerarDigitoChave(dv, mes13.substr(0, 43));
    mes13[43] = static_cast<char>('0' + dv);
    EXPECT_FALSE(ValidarChave(mes13));
    ASSERT_TRUE(GerarChaveAcesso(chave, 35, cNF, 65, 1, 123, 1, kEmissao, "12345678909"));
    EXPECT_FALSE(ValidarChave(chave));  // issued under a CPF
    ASSERT_TRUE(GerarChaveAcesso(chave, 99, cNF, 65, 1, 123, 1, kEmissao, "12345678000195"));
    EXPECT_FALSE(ValidarChave(chave));  // no such state

    EXPECT_EQ(ModeloDaChave(k), "65");
    // With one digit missing the model is empty, and a short key gives state 0, whereas the
    // numeric code and check digit readers below throw.
    EXPECT_EQ(ModeloDaChave(k.substr(1)), "");
    EXPECT_EQ(CodigoUFDaChave(k), 35);
    EXPECT_EQ(CodigoUFDaChave("NFe35"), 0);
    EXPECT_EQ(CodigoNumericoDaChave(k, 3.10), 12345678);
    // Version 1.10 has a nine-digit code that takes in the emission type digit before it: 1 and
    // 12345678 give 112345678.
    EXPECT_EQ(CodigoNumericoDaChave(k, 1.10), 112345678);
    EXPECT_EQ(DigitoDaChave(k), 0);
    EXPECT_THROW(CodigoNumericoDaChave("351511", 3.10), platform::EConvertError);
    EXPECT_THROW(DigitoDaChave(""), platform::EConvertError);
}

TEST(ChaveAcessoTest, CteVariant) {
    std::string chave;
    int codigo = 123456789;
    ASSERT_TRUE(GerarChaveAcessoCTe(chave, 35, codigo, 57, 1, 10, kEmissao, "12345678000195"));
    // There is no emission type in this key and the code has nine digits, so the part before the
    // check digit still has 43.
    EXPECT_EQ(chave.substr(0, 43 + 3), "CTe3515111234567800019557001000000010123456789");
    EXPECT_EQ(chave.size(), 47u);
    EXPECT_EQ(chave.back() - '0', digitoManual(chave.substr(3, 43)));
}

}  // namespace
}  // namespace zorv::fiscal

#include <gtest/gtest.h>

#include <string>

#include "fiscal/model/validadores/validador.h"

namespace zorv::fiscal {
namespace {

// One state: a registration with right check digits, the same with one check digit changed,
// and the digit the message then shows as calculated.
struct CasoIE {
    const char* uf;
    const char* valida;
    const char* errada;
    const char* calculado;
};

// Weights are listed left to right over the digits they cover; "E" means 11 - (sum mod 11),
// 10 and 11 giving 0 unless the row says otherwise.
const CasoIE kCasos[] = {
    // 01 004823 001: 0*4+1*3+0*2+0*9+4*8+8*7+2*6+3*5+0*4+0*3+1*2 = 120, mod 11 = 10, X = 1;
    // + X with 5 4 3 2 9 8 7 6 5 4 3 2: 141, mod 11 = 9, Y = 2.
    {"AC", "0100482300112", "0100482300113", "2"},
    // 01234567, weights 9..2: 112, mod 11 = 2, X = 9.
    {"AC", "012345679", "012345670", "9"},
    // 24000004, weights 9..2: 2*9+4*8+4*2 = 58; 580 mod 11 = 8, X = 8.
    {"AL", "240000048", "240000041", "8"},
    // Below 030170010: sum 74 + 5 = 79, mod 11 = 2, X = 9.
    {"AP", "030123459", "030123458", "9"},
    // 030170010-030190229: 03017007 gives 79 + 9 = 88, mod 11 = 0, 11 gives 1.
    {"AP", "030170071", "030170070", "1"},
    // From 030190230 on no addition: 03050000 gives 54, mod 11 = 10, X = 1.
    {"AP", "030500001", "030500002", "1"},
    // 04100052, weights 9..2: 4*8+1*7+5*3+2*2 = 58, mod 11 = 3, X = 8.
    {"AM", "041000528", "041000527", "8"},
    // 1234567 (second digit 2: modulus 10), weights 8..2: 112, 10 - 2 = 8 (last, X);
    // 1234567 and X with 9..2 and 2: 156, 10 - 6 = 4 (second last, Y).
    {"BA", "123456748", "123456749", "8"},
    // 0612345 (second digit 6: modulus 11), weights 8..2: 92, mod 11 = 4, X = 7; with 9..2 and 2:
    // 127, mod 11 = 6, Y = 5.
    {"BA", "061234557", "061234558", "7"},
    // 06000001, weights 9..2: 6*8+1*2 = 50, mod 11 = 6, X = 5.
    {"CE", "060000015", "060000016", "5"},
    // 07300001001 with 4 3 2 9 8 7 6 5 4 3 2: 34, mod 11 = 1, X = 0; + 0 with 5 4 3 2 9..2: 46,
    // mod 11 = 2, Y = 9.
    {"DF", "0730000100109", "0730000100108", "9"},
    // 08212345, weights 9..2: 128, mod 11 = 7, X = 4.
    {"ES", "082123454", "082123455", "4"},
    // 10987654, weights 9..2: 202, mod 11 = 4, X = 7.
    {"GO", "109876547", "109876548", "7"},
    // 10103105 lies in 101031050-101199979: 45, mod 11 = 1, 10 gives 1.
    {"GO", "101031051", "101031050", "1"},
    // 10000010 lies outside it: 9+3 = 12, mod 11 = 1, 10 gives 0.
    {"GO", "100000100", "100000101", "0"},
    // 12000038, weights 9..2: 50, mod 11 = 6, X = 5.
    {"MA", "120000385", "120000386", "5"},
    // 0013000001, weights 3 2 9 8 7 6 5 4 3 2: 35, mod 11 = 2, X = 9.
    {"MT", "00130000019", "00130000018", "9"},
    // 28312345, weights 9..2: 153, mod 11 = 10, X = 1.
    {"MS", "283123451", "283123452", "1"},
    // 062 0 30790400, weights 1 2 1 2 ...: digit sums 32, 40 - 32 = 8; 062307904008 with
    // 3 2 11 10 9 8 7 6 5 4 3 2: 219, mod 11 = 10, Y = 1.
    {"MG", "0623079040081", "0623079040082", "1"},
    // 062 0 31800001: digit sums 20, X = 0; + 0 with 3 2 11 10 ..2: 140, mod 11 = 8, Y = 3.
    {"MG", "0623180000103", "0623180000104", "3"},
    // 15999999, weights 9..2: 292, mod 11 = 6, X = 5.
    {"PA", "159999995", "159999996", "5"},
    // 16000001, weights 9..2: 59, mod 11 = 4, X = 7.
    {"PB", "160000017", "160000018", "7"},
    // 12345678 with 3 2 7 6 5 4 3 2: 138, mod 11 = 6, X = 5; + 5 with 4 3 2 7 6 5 4 3 2: 166,
    // mod 11 = 1, Y = 0.
    {"PR", "1234567850", "1234567851", "0"},
    // 1812345678901 with 5 4 3 2 1 9 8 7 6 5 4 3 2: 285, mod 11 = 10, 11 - 10 = 1.
    {"PE", "18123456789011", "18123456789012", "1"},
    // 0321418 with 8..2: 73, mod 11 = 7, X = 4; + 4 with 9..2: 100, mod 11 = 1, Y = 0.
    {"PE", "032141840", "032141841", "0"},
    // 1234567 with 8..2: 112, mod 11 = 2, X = 9; + 9 with 9..2: 158, mod 11 = 4, Y = 7.
    {"PE", "123456797", "123456787", "9"},
    // 19301656, weights 9..2: 158, mod 11 = 4, X = 7.
    {"PI", "193016567", "193016568", "7"},
    // 7812345 with 2 7 6 5 4 3 2: 120, mod 11 = 10, X = 1.
    {"RJ", "78123451", "78123452", "1"},
    // 20040040, weights 9..2: 54; 540 mod 11 = 1, X = 1.
    {"RN", "200400401", "200400402", "1"},
    // 200400401 with 10..2: 66; 660 mod 11 = 0, X = 0.
    {"RN", "2004004010", "2004004011", "0"},
    // 224365879 with 2 9 8 7 6 5 4 3 2: 207, mod 11 = 9, X = 2.
    {"RS", "2243658792", "2243658793", "2"},
    // 101 00123: only 00123 with 6 5 4 3 2 counts: 16, mod 11 = 5, X = 6.
    {"RO", "101001236", "101001237", "6"},
    // 0000000062521 with 6 5 4 3 2 9 8 7 6 5 4 3 2: 74, mod 11 = 8, X = 3.
    {"RO", "00000000625213", "00000000625214", "3"},
    // 24006628 with 1..8: 154, mod 9 = 1, X = 1.
    {"RR", "240066281", "240066282", "1"},
    // 25104030, weights 9..2: 94, mod 11 = 6, X = 5.
    {"SC", "251040305", "251040306", "5"},
    // 27123456, weights 9..2: 151, mod 11 = 8, X = 3.
    {"SE", "271234563", "271234564", "3"},
    // 11003004 with 1 3 4 5 6 7 8 10: 62, mod 11 = 7, X = 7; 11003004721 with
    // 3 2 10 9 8 7 6 5 4 3 2: 85, mod 11 = 8, Y = 8.
    {"SP", "110030047218", "110030047219", "8"},
    // 11004249 with 1 3 4 5 6 7 8 10: 164, mod 11 = 10, X = 0; 11004249011 with 3 2 10 ..2: 125,
    // mod 11 = 4, Y = 4.
    {"SP", "110042490114", "110042490115", "4"},
    // P 01100424 with 1 3 4 5 6 7 8 10: 91, mod 11 = 3, X = 3 (tenth character).
    {"SP", "P011004243002", "P011004244002", "3"},
    // 29 0 2 123456 with 9 8 0 0 7 6 5 4 3 2: 167, mod 11 = 2, X = 9.
    {"TO", "29021234569", "29021234560", "9"},
    // 29012345, weights 9..2: 140, mod 11 = 8, X = 3.
    {"TO", "290123453", "290123454", "3"},
};

TEST(ValidadorIETest, AcceptsRegistrationWithRightDigitsInEveryState) {
    for (const auto& c : kCasos) EXPECT_EQ(ValidarIE(c.valida, c.uf), "") << c.uf << " " << c.valida;
}

TEST(ValidadorIETest, RefusesWrongCheckDigitShowingTheRightOne) {
    for (const auto& c : kCasos) {
        TZorvValidador v;
        v.setTipoDocto(TZorvValTipoDocto::docInscEst);
        v.setComplemento(c.uf);
        v.setExibeDigitoCorreto(true);
        v.setDocumento(c.errada);
        EXPECT_FALSE(v.Validar()) << c.uf << " " << c.errada;
        EXPECT_EQ(v.MsgErro(), std::string("Insc.Estadual inválida para ") + c.uf +
                                   " Dígito verificador inválido... Calculado: " + c.calculado)
            << c.errada;
        EXPECT_EQ(v.DigitoCalculado(), c.calculado);
    }
}

TEST(ValidadorIETest, CoversAllStates) {
    const std::string ufs = "AC AL AP AM BA CE DF ES GO MA MT MS MG PA PB PR PE PI RJ RN RS RO RR SC SP SE TO";
    for (std::size_t i = 0; i < ufs.size(); i += 3) {
        const auto uf = ufs.substr(i, 2);
        bool achou = false;
        for (const auto& c : kCasos) achou = achou || uf == c.uf;
        EXPECT_TRUE(achou) << uf;
    }
}

struct MensagemIE {
    const char* ie;
    const char* uf;
    const char* mensagem;
};

TEST(ValidadorIETest, MessagesOfEachStep) {
    const MensagemIE casos[] = {
        // ISENTO with any state, or none.
        {"isento", "", ""},
        {" ISENTO ", "SP", ""},
        {"Isento", "XX", ""},
        // Preliminary steps: no state prefix.
        {"110030047218", "", "Informe a UF no campo Complemento"},
        {"110030047218", "XX", "UF inválido: XX"},
        {"1100300A7218", "SP", "Caracteres inválidos na Inscrição Estadual"},
        {"A10030047218", "SP", "Caracteres inválidos na Inscrição Estadual"},
        {"1", "SP", "Caracteres inválidos na Inscrição Estadual"},
        {"P", "SP", "Caracteres inválidos na Inscrição Estadual"},
        {"", "SP", "Inscrição Estadual não pode ser vazio."},
        // The state is compared upper-cased.
        {"110030047218", "sp", ""},
        {"110030047219", "sp", "Insc.Estadual inválida para SP Dígito verificador inválido."},
        // Template: the position in the registration and the rule it breaks.
        {"340000048", "AL", "Insc.Estadual inválida para AL Dígito 1 deveria ser 2 "},
        {"250000048", "AL", "Insc.Estadual inválida para AL Dígito 2 deveria ser 4 "},
        {"120000017", "GO", "Insc.Estadual inválida para GO Dígito 2 deveria ser 0,1,5 "},
        {"5243658792", "RS", "Insc.Estadual inválida para RS Dígito 1 deveria ser 0-4 "},
        {"P011004243002", "MG", "Insc.Estadual inválida para MG Dígito 1 deveria ser 0-9 "},
        {"P012345678", "PR", "Insc.Estadual inválida para PR Dígito 1 deveria ser 0-9 "},
        // Lengths without a rule.
        {"0123456790", "AC", "Insc.Estadual inválida para AC Tamanho Inválido"},
        {"11003004721", "SP", "Insc.Estadual inválida para SP Tamanho Inválido"},
        {"123", "EX", "Insc.Estadual inválida para EX Tamanho Inválido"},
        {"12345", "RO", "Insc.Estadual inválida para RO Tamanho Inválido"},
    };
    for (const auto& c : casos) EXPECT_EQ(ValidarIE(c.ie, c.uf), c.mensagem) << c.uf << " " << c.ie;
}

struct AjusteIE {
    const char* uf;
    const char* entrada;
    bool ajustar;
    const char* mensagem;
    const char* limpo;
};

TEST(ValidadorIETest, FillsToTheStateLength) {
    const AjusteIE casos[] = {
        // BA always fills: 12345663 -> 012345663 (second character 1: modulus 10); 0123456 with
        // 8..2: 77, X = 3; with 9..2 and 2: 104, Y = 6.
        {"BA", "12345663", false, "", "012345663"},
        // MT fills exactly nine characters to eleven.
        {"MT", "130000019", false, "", "00130000019"},
        {"MT", "0130000019", false, "Insc.Estadual inválida para MT Tamanho Inválido", "0130000019"},
        {"MT", "0130000019", true, "", "00130000019"},
        // AC has no rule for ten characters, also when filling.
        {"AC", "0123456790", true, "Insc.Estadual inválida para AC Tamanho Inválido", "0123456790"},
        // RJ: 8123451 filled to 08123451 fails the first-position rule.
        {"RJ", "8123451", true, "Insc.Estadual inválida para RJ Dígito 1 deveria ser 1,7,8,9 ", "08123451"},
        // SC: 05104030 with 9..2: 76, mod 11 = 10, X = 1, not 5.
        {"SC", "51040305", true, "Insc.Estadual inválida para SC Dígito verificador inválido.", "051040305"},
        // 06000001 without its leading zero: 60000015 filled back.
        {"CE", "60000015", true, "", "060000015"},
        // A longer registration is never cut to fit.
        {"CE", "0600000150", true, "Insc.Estadual inválida para CE Tamanho Inválido", "0600000150"},
    };
    for (const auto& c : casos) {
        TZorvValidador v;
        v.setTipoDocto(TZorvValTipoDocto::docInscEst);
        v.setComplemento(c.uf);
        v.setAjustarTamanho(c.ajustar);
        v.setDocumento(c.entrada);
        EXPECT_EQ(v.Validar(), std::string(c.mensagem).empty()) << c.uf << " " << c.entrada;
        EXPECT_EQ(v.MsgErro(), c.mensagem) << c.uf << " " << c.entrada;
        EXPECT_EQ(v.DocumentoLimpo(), c.limpo) << c.uf << " " << c.entrada;
    }
}

TEST(ValidadorIETest, RuralProducerOfSaoPauloIgnoresItsLastThreeDigits) {
    EXPECT_EQ(ValidarIE("P011004243999", "SP"), "");
    EXPECT_EQ(ValidarIE("P-01100424.3/002", "SP"), "");
}

TEST(ValidadorIETest, FormattedRegistrationIsCleaned) {
    EXPECT_EQ(ValidarIE("110.042.490.114", "SP"), "");
    EXPECT_EQ(ValidarIE("062.307.904/0081", "MG"), "");
}

}  // namespace
}  // namespace zorv::fiscal

/*
 * Checks the validators of Brazilian document numbers, from CPF and CNPJ to postcodes, barcodes
 * and e-mail, by the exact message each input produces. A table drives the free function
 * ValidarDocumento, where an empty message means the number was accepted. The later tests work on
 * TZorvValidador objects and follow the message, the cleaned number and the computed digit through
 * successive setter and Validar calls. The last ones use the weighted-sum calculator
 * TZorvCalcDigito directly: its public fields are set, Calcular runs, then Soma, Resto and Digito
 * are read.
 */
#include "fiscal/model/validadores/validador.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/exception.h"

namespace zorv::fiscal {
namespace {

using enum TZorvValTipoDocto;

// Each row pins the check that refused, not only the refusal: CPF 11144477736 has a wrong digit
// and gives "CPF inválido.", while eleven equal digits give "CPF inválido !". The messages are
// compared in full, so accents and the space before an exclamation mark count.
struct Caso {
    TZorvValTipoDocto tipo;
    const char* documento;
    // The state a postcode is tested against; the other kinds leave it empty here. Without a state
    // a CEP needs only to be acceptable somewhere, so 20000000 passes alone and is refused for SP.
    // An unknown state is reported as a bad UF, before any complaint about the postcode.
    const char* complemento;
    const char* mensagem;  // empty: valid
};

// 111444777: weights 10..2 give 162, mod 11 = 8, 11 - 8 = 3; 1114447773 with 11..2 gives 204,
// mod 11 = 6, 5.  11222333 0001: weights 5 4 3 2 9 8 7 6 5 4 3 2 give 102, mod 11 = 3, 8;
// with 6 5 4 3 2 9 .. 2 over 13 digits 120, mod 11 = 10, 1.
const Caso kCasos[] = {
    {docCPF, "11144477735", "", ""},
    {docCPF, "111.444.777-35", "", ""},
    {docCPF, "11144477736", "", "CPF inválido."},
    {docCPF, "11111111111", "", "CPF inválido !"},
    {docCPF, "1114447773", "", "CPF deve ter 11 dígitos. (Apenas números)"},
    {docCPF, "1114447773A", "", "CPF deve ter 11 dígitos. (Apenas números)"},
    {docCPF, "", "", "CPF não pode ser vazio."},
    {docCNPJ, "11222333000181", "", ""},
    {docCNPJ, "11.222.333/0001-81", "", ""},
    {docCNPJ, "11222333000182", "", "CNPJ inválido."},
    {docCNPJ, "00000000000000", "", "CNPJ inválido."},
    {docCNPJ, "1222333000181", "", "CNPJ deve ter 14 dígitos. (Apenas números)"},
    {docUF, "SP", "", ""},
    {docUF, "ex", "", ""},
    {docUF, "XX", "", "UF inválido: XX"},
    {docUF, "AC,AL", "", "UF inválido: AC,AL"},
    // 12345 with weights 6 5 4 3 2: 50, mod 11 = 6, 5.
    {docNumCheque, "123455", "", ""},
    {docNumCheque, "123456", "", "Número de Cheque inválido."},
    {docNumCheque, "12 3455", "", "Digite apenas os números do Cheque"},
    // 1201234567 with 3 2 9 8 7 6 5 4 3 2: 119, mod 11 = 9, 2.
    {docPIS, "12012345672", "", ""},
    {docPIS, "120.12345.67-2", "", ""},
    {docPIS, "12012345673", "", "PIS inválido."},
    {docPIS, "1201234567", "", "PIS deve ter 11 dígitos. (Apenas números)"},
    {docCEP, "01310-100", "SP", ""},
    {docCEP, "19999999", "SP", ""},
    {docCEP, "20000000", "SP", "CEP inválido para SP !"},
    {docCEP, "20000000", "", ""},
    {docCEP, "76800000", "RO", ""},
    {docCEP, "78900000", "", "CEP inválido !"},
    {docCEP, "00999999", "", "CEP inválido !"},
    {docCEP, "69350000", "RR", ""},
    {docCEP, "69350000", "AM", "CEP inválido para AM !"},
    {docCEP, "01310100", "XX", "UF inválido: XX"},
    {docCEP, "01310100", "EX", "CEP inválido para EX !"},
    {docCEP, "1310100", "", "CEP deve ter 8 dígitos. (Apenas números)"},
    // Luhn: 411111111111111 doubled from the right: 29, 10 - 9 = 1.
    {docCartaoCredito, "4111111111111111", "", ""},
    {docCartaoCredito, "4111111111111112", "", "Numero do Cartão Inválido."},
    // Fifteen digits: 37828224631000 doubled from the right: 55, 5.
    {docCartaoCredito, "378282246310005", "", ""},
    {docCartaoCredito, "4111 1111", "", "Cartão deve ter apenas Números"},
    // 10012345 with weights 9..2: 59, mod 11 = 4, 7; what follows the ninth digit is not tested.
    {docSuframa, "100123457", "", ""},
    {docSuframa, "10012345799", "", ""},
    {docSuframa, "100123458", "", "Número SUFRAMA inválido."},
    {docSuframa, "10012345", "", "Código SUFRAMA deve ter no mínimo 9 dígitos. (Apenas números)"},
    // 789100031550, weights 3 1 3 1 ... from the left once filled to 13: 73, 80 - 73 = 7.
    {docGTIN, "7891000315507", "", ""},
    // 9638507 filled to 0000009638507: 86, 4.
    {docGTIN, "96385074", "", ""},
    // 03600029145: 58, 2.
    {docGTIN, "036000291452", "", ""},
    // 1789100031550: 76, 4.
    {docGTIN, "17891000315504", "", ""},
    {docGTIN, "7891000315508", "", "Código GTIN inválido."},
    {docGTIN, "7891000315", "", "Código GTIN inválido, o código GTIN deve ter 8, 12, 13 ou 14 caracteres."},
    {docGTIN, "78910003155X7", "", "Código GTIN inválido, o código GTIN deve conter somente números."},
    // 0063925158 with 3 2 9 8 7 6 5 4 3 2: 213; 2130 mod 11 = 7.
    {docRenavam, "00639251587", "", ""},
    {docRenavam, "00639251588", "", "RENAVAM inválido."},
    {docRenavam, "639251587", "", "RENAVAM deve ter 11 dígitos. (Apenas números)"},
    {docEmail, "fulano@exemplo.com.br", "", ""},
    {docEmail, "  fulano@exemplo.com  ", "", ""},
    {docEmail, "a@b.com", "", "e-mail não pode conter menos do que 8 caracteres!"},
    {docEmail, "fulano@@exemplo.com", "", "e-mail inválido!"},
    {docEmail, "fu@lano@exemplo.com", "", "e-mail inválido!"},
    {docEmail, "fulano.@exemplo.com", "", "e-mail inválido!"},
    {docEmail, "fulano@.exemplo.com", "", "e-mail inválido!"},
    {docEmail, ".fulano@exemplo.com", "", "e-mail inválido!"},
    {docEmail, "fulano@exemplo.com.", "", "e-mail inválido!"},
    {docEmail, "fulano@exemplocom", "", "e-mail inválido!"},
    {docEmail, "joão@exemplo.com", "", "e-mail inválido!"},
    {docEmail, "fulano(x)@exemplo.com", "", "e-mail inválido!"},
    {docEmail, "", "", "E-Mail não pode ser vazio."},
    // 123456789: s1 = 9+16+21+24+25+24+21+16+9 = 165, mod 11 = 0; s2 = 1+4+..+81 = 285,
    // mod 11 = 10, above 9 gives 0.
    {docCNH, "12345678900", "", ""},
    // 100000001: s1 = 9+1 = 10, d1 = 10 becomes 0 with correction -2; s2 = 1+9 = 10, 10 - 2 = 8.
    {docCNH, "10000000108", "", ""},
    {docCNH, "10000000100", "", "C.N.H. Inválida !!"},
    {docCNH, "22222222222", "", "C.N.H. não deve conter números repetidos !"},
    {docCNH, "1234567890", "", "C.N.H. deve ter 11 dígitos. (Apenas números)"},
};

// EXPECT_EQ lets the remaining rows run after a failure. The kind is printed as its enum number,
// with both inputs, because the assertion alone would show only the two messages.
TEST(ValidadorTest, ValidatesEveryKind) {
    for (const auto& c : kCasos)
        EXPECT_EQ(ValidarDocumento(c.tipo, c.documento, c.complemento), c.mensagem)
            << static_cast<int>(c.tipo) << " " << c.documento << " / " << c.complemento;
}

// Three spaces count as empty for each listed kind, so this message comes instead of the one about
// length. The names here are not always those of the other messages: docCNH is spelled out in
// full, though its other refusals say "C.N.H.".
TEST(ValidadorTest, EmptyMessagesNameTheKind) {
    const std::vector<std::pair<TZorvValTipoDocto, std::string>> nomes = {
        {docCPF, "CPF"},
        {docCNPJ, "CNPJ"},
        {docUF, "UF"},
        {docInscEst, "Inscrição Estadual"},
        {docNumCheque, "Número de Cheque"},
        {docPIS, "PIS"},
        {docCEP, "CEP"},
        {docCartaoCredito, "Número de Cartão"},
        {docSuframa, "SUFRAMA"},
        {docGTIN, "GTIN"},
        {docRenavam, "Renavam"},
        {docEmail, "E-Mail"},
        {docCNH, "Carteira Nacional de Habilitação"},
    };
    // The state "SP" goes to every row, so that a kind which needs one has it and the blank number
    // is the thing left to report.
    for (const auto& [tipo, nome] : nomes)
        EXPECT_EQ(ValidarDocumento(tipo, "   ", "SP"), nome + " não pode ser vazio.");
}

// Expected outcome of a refusal with the digit display turned on: the complete message and the
// value of DigitoCalculado. An empty digito means that the refusal offers no digit, and the
// message then keeps its plain form.
struct CasoDigito {
    TZorvValTipoDocto tipo;
    const char* documento;
    const char* mensagem;
    const char* digito;
};

// CPF and CNPJ report both check digits together: 11144477736 gives 35, although its first check
// digit was already right. The other kinds that show a digit report one. Repeated digits in a CPF
// or CNPJ show none, and neither does a wrong CNH. The wording around the digit differs from kind
// to kind, so each message is written out.
TEST(ValidadorTest, ShowsTheComputedDigitWhenAsked) {
    const CasoDigito casos[] = {
        {docCPF, "11144477736", "CPF inválido... Dígito calculado: 35", "35"},
        {docCNPJ, "11222333000182", "CNPJ inválido... Digito calculado: 81", "81"},
        {docNumCheque, "123456", "Número de Cheque inválido... Dígito correto: 5", "5"},
        {docPIS, "12012345673", "PIS inválido... Dígito calculado: 2", "2"},
        {docCartaoCredito, "4111111111111112", "Numero do Cartão Inválido... Dígito calculado: 1", "1"},
        {docSuframa, "100123458", "Número SUFRAMA inválido. Dígito calculado: 7", "7"},
        {docGTIN, "7891000315508", "Código GTIN inválido. Dígito calculado: 7", "7"},
        {docRenavam, "00639251588", "RENAVAM inválido... Dígito calculado: 7", "7"},
        {docCPF, "11111111111", "CPF inválido !", ""},
        {docCNPJ, "00000000000000", "CNPJ inválido.", ""},
        {docCNH, "10000000100", "C.N.H. Inválida !!", ""},
    };
    for (const auto& c : casos) {
        // A new object for each row keeps the digit and message of one kind from being mistaken
        // for the result of the next.
        TZorvValidador v;
        v.setTipoDocto(c.tipo);
        v.setExibeDigitoCorreto(true);
        v.setDocumento(c.documento);
        EXPECT_FALSE(v.Validar()) << c.documento;
        EXPECT_EQ(v.MsgErro(), c.mensagem);
        EXPECT_EQ(v.DigitoCalculado(), c.digito) << c.documento;
    }
}

// The computed digits stay readable after success too, and without setExibeDigitoCorreto, which
// affects the message. No kind is set because a new validator starts as docCPF.
TEST(ValidadorTest, ValidNumberKeepsItsComputedDigit) {
    TZorvValidador v;
    v.setDocumento("111.444.777-35");
    EXPECT_TRUE(v.Validar());
    EXPECT_EQ(v.MsgErro(), "");
    // The dots and the hyphen are gone because both are in the default set of ignored characters,
    // "./-".
    EXPECT_EQ(v.DocumentoLimpo(), "11144477735");
    EXPECT_EQ(v.DigitoCalculado(), "35");
}

// Follows the result through changes of document. A different text discards the message and the
// digit until Validar runs again, while setting the same text keeps them.
TEST(ValidadorTest, NewDocumentAsksForValidation) {
    TZorvValidador v;
    v.setDocumento("11144477736");
    // Until Validar runs, the message is this reminder and not an empty string, so an unchecked
    // number cannot pass for an accepted one by its message.
    EXPECT_EQ(v.MsgErro(), "Função Validar não foi chamada");
    EXPECT_FALSE(v.Validar());
    EXPECT_EQ(v.MsgErro(), "CPF inválido.");
    // Same text as before, so the refusal already obtained must survive the setter.
    v.setDocumento("11144477736");
    EXPECT_EQ(v.MsgErro(), "CPF inválido.");
    // One character differs, which is enough to bring back the reminder and clear the digit
    // computed for the old number.
    v.setDocumento("11144477735");
    EXPECT_EQ(v.MsgErro(), "Função Validar não foi chamada");
    EXPECT_EQ(v.DigitoCalculado(), "");
    EXPECT_TRUE(v.Validar());
    // A second call without changes must give the same answer as the first.
    EXPECT_TRUE(v.Validar());
}

// Pins the settings of a new object, on which the other tests rely when they leave a setter out.
TEST(ValidadorTest, DefaultsAndEmptyAllowed) {
    TZorvValidador v;
    EXPECT_EQ(v.TipoDocto(), docCPF);
    EXPECT_EQ(v.IgnorarChar(), "./-");
    EXPECT_FALSE(v.AjustarTamanho());
    EXPECT_FALSE(v.PermiteVazio());
    EXPECT_FALSE(v.RaiseExcept());
    EXPECT_FALSE(v.ExibeDigitoCorreto());
    // No document was ever set, so Validar works on empty text here; this option turns what is
    // otherwise the "não pode ser vazio" refusal into success without a message.
    v.setPermiteVazio(true);
    EXPECT_TRUE(v.Validar());
    EXPECT_EQ(v.MsgErro(), "");
}

// Short numbers are filled with zeros on the left, which restores leading zeros lost when a number
// was kept as an integer. It happens only with setAjustarTamanho on, and the length wanted depends
// on the kind: 11 for CPF, PIS and RENAVAM, 8 for CEP.
TEST(ValidadorTest, AdjustsLengthOnlyWhenAsked) {
    struct Ajuste {
        TZorvValTipoDocto tipo;
        const char* documento;
        const char* complemento;
        const char* limpo;
    };
    const Ajuste casos[] = {
        {docCPF, "1444777", "", "00001444777"},
        {docPIS, "2012345672", "", "02012345672"},
        {docRenavam, "639251587", "", "00639251587"},
        {docCEP, "1310100", "SP", "01310100"},
    };
    for (const auto& c : casos) {
        TZorvValidador v;
        v.setTipoDocto(c.tipo);
        v.setComplemento(c.complemento);
        v.setDocumento(c.documento);
        EXPECT_FALSE(v.Validar()) << c.documento;
        // The document is unchanged, so the option itself must make the next Validar work again
        // from the text instead of repeating the earlier refusal.
        v.setAjustarTamanho(true);
        // The result is left unchecked because only the filling matters here. 00001444777 is not a
        // valid CPF: its first nine digits with weights 10 to 2 give 68, mod 11 = 2, so the digit
        // would be 9 and not 7.
        v.Validar();
        EXPECT_EQ(v.DocumentoLimpo(), c.limpo);
    }
    // 000000001 with 10..2 gives 2, mod 11 = 2, 9; 0000000019 with 11..2 gives 3+18 = 21,
    // mod 11 = 10, 1.
    EXPECT_EQ(ValidarCPF("00000000191"), "");
    // The same CPF as above, now given as "191": eight zeros are put in front and both check
    // digits then agree.
    TZorvValidador v;
    v.setAjustarTamanho(true);
    v.setDocumento("191");
    EXPECT_TRUE(v.Validar());
    // A longer number is not cut to fit.
    v.setDocumento("111444777350");
    EXPECT_EQ(v.Validar(), false);
    EXPECT_EQ(v.MsgErro(), "CPF deve ter 11 dígitos. (Apenas números)");
}

// Spaces are not ignored by default, so they stay in the number and the first validation fails.
TEST(ValidadorTest, IgnoredCharactersAreConfigurable) {
    TZorvValidador v;
    v.setDocumento("111 444 777 35");
    EXPECT_FALSE(v.Validar());
    // The document is not set again: a new list of ignored characters must also drop the earlier
    // refusal and clean the original text afresh. The hyphen and dot are repeated in the list
    // because it is given whole, not as an addition.
    v.setIgnorarChar(" .-");
    EXPECT_TRUE(v.Validar());
    EXPECT_EQ(v.DocumentoLimpo(), "11144477735");
}

// With setRaiseExcept off a refusal is a false result and a handler call; with it on, the same
// handler call is followed by an exception carrying the same text.
TEST(ValidadorTest, RefusalCallsHandlerThenRaises) {
    TZorvValidador v;
    std::vector<std::string> recebidas;
    // The handler captures the list by reference, so the list has to outlive every Validar call
    // made below.
    v.setOnMsgErro([&](const std::string& m) { recebidas.push_back(m); });
    v.setDocumento("11144477736");
    EXPECT_FALSE(v.Validar());
    v.setRaiseExcept(true);
    // A try block rather than EXPECT_THROW, since the text of the exception is checked as well.
    try {
        v.Validar();
        // Reached only when Validar returns normally; without it the test would pass this block
        // although nothing was raised.
        ADD_FAILURE() << "no exception";
    } catch (const zorv::platform::Exception& e) {
        EXPECT_EQ(std::string(e.what()), "CPF inválido.");
    }
    // Two entries, one for each refusal. The second proves that the handler ran before the
    // exception left Validar, and that validating an unchanged number notifies again.
    EXPECT_EQ(recebidas, (std::vector<std::string>{"CPF inválido.", "CPF inválido."}));
    v.setDocumento("11144477735");
    EXPECT_TRUE(v.Validar());
    // Acceptance must not call the handler, so the count stays at two.
    EXPECT_EQ(recebidas.size(), 2u);
}

// Weights go from the rightmost digit to the left, starting at PesoInicial and returning to it
// after PesoFinal. With Formula 0 the digit is 11 minus the remainder of the sum by 11; with 2,
// each product is reduced to the sum of its digits and the modulus is 10.
TEST(ValidadorTest, CalculatorCyclesItsWeights) {
    TZorvCalcDigito c;
    EXPECT_EQ(c.PesoInicial, 2);
    EXPECT_EQ(c.PesoFinal, 9);
    EXPECT_EQ(c.Formula, 0);
    // Ten ones with 2..9, 2, 3: 44 + 5 = 49, mod 11 = 5, 6.
    c.Documento = "1111111111";
    c.Calcular();
    EXPECT_EQ(c.Soma, 49);
    EXPECT_EQ(c.Resto, 5);
    EXPECT_EQ(c.Digito, 6);
    // Descending 9, 8, 7: 24, mod 11 = 2, 9.
    c.PesoInicial = 9;
    c.PesoFinal = 2;
    c.Documento = "111";
    c.Calcular();
    EXPECT_EQ(c.Soma, 24);
    EXPECT_EQ(c.Digito, 9);
    // Modulo 10 with digit sums: 9x2 = 18 -> 9, 7x3 = 21 -> 3: 12, mod 10 = 2, 8.
    c.Reset();
    // Reset has to restore the weights, or the 9 to 2 range set above would carry over into the
    // next sum.
    EXPECT_EQ(c.PesoInicial, 2);
    c.Formula = 2;
    c.Documento = "79";
    c.Calcular();
    EXPECT_EQ(c.Soma, 12);
    EXPECT_EQ(c.Digito, 8);
    // Remainders 0 and 1 give 0.
    c.Reset();
    // Also shows that Reset brings Formula back to 0: under formula 2, the "6" below would give
    // 12, reduced to 3, and the digit 7 instead of 0.
    c.Documento = "0";
    c.Calcular();
    EXPECT_EQ(c.Digito, 0);
    c.Documento = "6";  // 12 mod 11 = 1
    c.Calcular();
    EXPECT_EQ(c.Digito, 0);
}

// The digit comes back as text. The two numbers bound the weights, applied from the right, and
// nine digits starting at 2 end at weight 10, so the limit of 11 in the second case is not reached
// and no weight repeats.
TEST(ValidadorTest, CalcularModulo11) {
    // 2x3 + 6x2 = 18, mod 11 = 7, 4.
    EXPECT_EQ(CalcularModulo11("26", 2, 9), "4");
    // 111444777 with 2..10 (the first CPF digit): 3.
    EXPECT_EQ(CalcularModulo11("111444777", 2, 11), "3");
}

}  // namespace
}  // namespace zorv::fiscal

/*
 * Builds NFC-e QR code addresses with GetURLQRCode and compares them with text written out by
 * hand. The expected hash comes from the openssl tool, so the hashing under test is not checked
 * against itself. The fixture sets the token id and CSC and switches the process-wide time zone
 * configuration, which it puts back afterwards. The tests then vary state, recipient, amounts and
 * token, and one of them validates an address inside a complete invoice against the schema.
 */
#include <gtest/gtest.h>

#include "fiscal/model/codigos/fusohorario.h"
#include "fiscal/services/zorvnfe.h"
#include "tests/support/testsupport.h"

namespace zorv::fiscal {
namespace {

using zorv::test::RunCommand;
using zorv::test::SchemaDir;
using zorv::test::TempDir;
using zorv::test::WriteFile;

// Per-state time zones for the duration of a test.
class QRCodeTest : public ::testing::Test {
protected:
    TZorvNFe nfe;
    TTimeZoneConf anterior;
    void SetUp() override {
        // The copy has to be taken before the mode changes, since TearDown restores from it and
        // later tests in the process share the same configuration.
        anterior.Assign(TimeZoneConf());
        TimeZoneConf().SetModoDeteccao(tzPCN);
        nfe.Configuracoes().Arquivos().SetPathSchemas(SchemaDir().string());
        nfe.Configuracoes().Arquivos().SetIniServicos("/nao/existe.ini");
        nfe.Configuracoes().Geral().SetIdCSC("1");
        nfe.Configuracoes().Geral().SetCSC("CSC-DE-TESTE-123");
    }
    void TearDown() override { TimeZoneConf().Assign(anterior); }

    // SHA-1 of the text computed by the openssl tool.
    static std::string sha1(const std::string& texto) {
        // With -r, openssl prints the digest first and the file name after it, so the first 40
        // characters are the hash. They are upper-cased because the address carries the hash that
        // way.
        TempDir tmp;
        WriteFile(tmp / "t.txt", texto);
        std::string saida;
        RunCommand("openssl sha1 -r '" + (tmp / "t.txt").string() + "'", &saida);
        std::string hex = saida.substr(0, 40);
        for (auto& c : hex) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return hex;
    }
};

// The PR sample's invoice (state 41: lower-case hex fields): its address, and the one expected
// with the token id given.
struct AmostraPR {
    std::string url;
    // The text between the '?' and "&cHashQRCode=", which is also what gets hashed once the CSC is
    // appended.
    std::string parametros;
};
// cIdToken feeds only the expected text; the address itself takes the id from the configuration in
// nfe. The sample also shows the "NFe" prefix dropped from the key, cDest left out when there is
// no recipient, and the digest's base64 characters hex-encoded without decoding: "R/Ik" becomes
// 522f496b.
AmostraPR amostraPR(TZorvNFe& nfe, const std::string& cIdToken) {
    return {nfe.GetURLQRCode(41, taProducao, "NFe41160817713114000181650020000009441274392057", "",
                             platform::EncodeDate(2016, 8, 27) + platform::EncodeTime(12, 46, 0),
                             platform::Currency::parse("2.90"), platform::Currency(0), "R/IkkU0j59fvGBnQNyGVF1fhTmk="),
            "chNFe=41160817713114000181650020000009441274392057&nVersao=100&tpAmb=1"
            "&dhEmi=323031362d30382d32375431323a34363a30302d30333a3030&vNF=2.90&vICMS=0.00"
            "&digVal=522f496b6b55306a3539667647426e514e79475646316668546d6b3d&cIdToken=" +
                cIdToken};
}
const char* const kBasePR = "http://www.dfeportal.fazenda.pr.gov.br/dfe-portal/rest/servico/consultaNFCe?";

TEST_F(QRCodeTest, KnownDocumentOfState41) {
    const auto a = amostraPR(nfe, "000001");
    EXPECT_EQ(a.url, kBasePR + a.parametros + "&cHashQRCode=" + sha1(a.parametros + "CSC-DE-TESTE-123"));
    // The CSC enters the hash but must never show up in the address.
    EXPECT_EQ(a.url.find("CSC-DE-TESTE"), std::string::npos);
}

TEST_F(QRCodeTest, UpperCaseHexRecipientAndAmounts) {
    // The recipient loses its punctuation (123.456.789-09 becomes 12345678909), and amounts get
    // two decimals with a point, so 1234.5 becomes 1234.50.
    const std::string url =
        nfe.GetURLQRCode(35, taHomologacao, "35160317713114000181650020000009441274392057", "123.456.789-09",
                         platform::EncodeDate(2016, 3, 5) + platform::EncodeTime(14, 7, 9),
                         platform::Currency::parse("1234.5"), platform::Currency::parse("10.5"), "ab+/=");
    // Hex of 2016-03-05T14:07:09-03:00: 25 characters, two digits each, hence 50. The date passed
    // in has no offset; -03:00 is added from the zone configuration.
    const std::string dh = "323031362D30332D30355431343A30373A30392D30333A3030";
    EXPECT_EQ(dh.size(), 50u);
    const std::string parametros =
        "chNFe=35160317713114000181650020000009441274392057&nVersao=100&tpAmb=2"
        "&cDest=12345678909&dhEmi=" +
        dh +
        "&vNF=1234.50&vICMS=10.50&digVal=61622B2F3D"
        "&cIdToken=000001";
    EXPECT_EQ(url, "https://www.homologacao.nfce.fazenda.sp.gov.br/NFCeConsultaPublica/Paginas/ConsultaQRCode.aspx?" +
                       parametros + "&cHashQRCode=" + sha1(parametros + "CSC-DE-TESTE-123"));
}

// A token id of more than six digits: the last six go into the address and the hash.
TEST_F(QRCodeTest, LongTokenIdKeepsItsLastSixDigits) {
    nfe.Configuracoes().Geral().SetIdCSC("1234567");
    const auto a = amostraPR(nfe, "234567");
    EXPECT_EQ(a.url, kBasePR + a.parametros + "&cHashQRCode=" + sha1(a.parametros + "CSC-DE-TESTE-123"));
}

TEST_F(QRCodeTest, BaseWithQueryAndStateWithoutAddress) {
    const platform::TDateTime dh = platform::EncodeDate(2017, 1, 2) + platform::EncodeTime(10, 0, 0);
    const std::string rj = nfe.GetURLQRCode(33, taProducao, std::string(44, '3'), "", dh, platform::Currency(0),
                                            platform::Currency(0), "x");
    // This state's base already carries its '?', so the parameters are joined with '&' and "?&" is
    // expected. Comparing rfind(text, 0) with 0 tests for a prefix.
    EXPECT_EQ(rj.rfind("http://www4.fazenda.rj.gov.br/consultaNFCe/QRCode?&chNFe=", 0), 0u) << rj;
    EXPECT_NE(rj.find("&vNF=0.00&vICMS=0.00&"), std::string::npos);
    const std::string pi = nfe.GetURLQRCode(22, taProducao, std::string(44, '2'), "", dh, platform::Currency(0),
                                            platform::Currency(0), "x");
    // Without a base address the result is not empty: it starts directly at the '?'.
    EXPECT_EQ(pi.rfind("?chNFe=", 0), 0u) << pi;
}

// The address written into a signed NFC-e meets the published schema's pattern.
TEST_F(QRCodeTest, AddressValidatesInsideTheInvoice) {
    std::string xml = zorv::test::ReadFile(zorv::test::SharedDir() / "samples" / "nfce65_NFe_DF_hom_com_qrcode.xml");
    const std::string digest = "ZgHodfrzedxyTEhf0eDA5KWnCm0=";
    const std::string url =
        nfe.GetURLQRCode(53, taHomologacao, "NFe53151158716523000119650010000001752000001754", "603.622.195-91",
                         platform::EncodeDate(2015, 11, 13) + platform::EncodeTime(11, 8, 2),
                         platform::Currency::parse("10.00"), platform::Currency::parse("1.80"), digest);
    // 9 is the length of "<![CDATA[", so only the text inside the section is replaced. Schema
    // validation does not verify signatures, which is why a signed sample can be edited like this.
    const auto a = xml.find("<![CDATA[") + 9;
    xml.replace(a, xml.find("]]>") - a, url);
    TempDir tmp;
    WriteFile(tmp / "nfce.xml", xml);
    std::string saida;
    // xmllint exits with 0 only when the document validates; 2>&1 brings its messages into saida
    // for the failure output.
    EXPECT_EQ(RunCommand("xmllint --noout --schema '" + (SchemaDir() / "nfe_v3.10.xsd").string() + "' '" +
                             (tmp / "nfce.xml").string() + "' 2>&1",
                         &saida),
              0)
        << saida << url;
    // The '&' on both sides proves the value is whole: 28 digest characters give 56 hex digits.
    EXPECT_NE(url.find("&digVal=5A67486F6466727A656478795445686630654441354B576E436D303D&"), std::string::npos);
}

TEST_F(QRCodeTest, TokenIdAndSubstituteToken) {
    // An id that is not a number ends up as 000000 in the address.
    nfe.Configuracoes().Geral().SetIdCSC("abc");
    nfe.Configuracoes().Geral().SetCSC("");
    const std::string chave = "35160317713114000181650020000009441274392057";
    const std::string url = nfe.GetURLQRCode(35, taHomologacao, chave, "", platform::EncodeDate(2016, 3, 5),
                                             platform::Currency(1), platform::Currency(0), "d");
    const auto p = url.find("chNFe=");
    const auto h = url.find("&cHashQRCode=");
    // Has to stop the test here, because the substr calls below depend on a valid position.
    ASSERT_NE(h, std::string::npos);
    const std::string parametros = url.substr(p, h - p);
    EXPECT_TRUE(parametros.ends_with("&cIdToken=000000")) << parametros;
    // 13 is the length of "&cHashQRCode=". In place of a configured token, the hash takes eight
    // key characters from position 6 (17713114), two from position 34 (12) and a fixed ending.
    EXPECT_EQ(url.substr(h + 13), sha1(parametros + chave.substr(6, 8) + chave.substr(34, 2) + "ZorvNFCe" + "0000"));
}

}  // namespace
}  // namespace zorv::fiscal

/*
 * Checks the parts of TDFeSSL that need no certificate: choosing the back end, storing settings,
 * and the text helpers of TDFeSSLClass. SetSSLLib decides which object SSLClass returns, and with
 * libNone that is the base class, which refuses the operations. The helpers build a signature
 * template, insert it, tidy signed text and split a certificate subject. Most results are compared
 * character by character, because whitespace and attribute order matter in signed XML.
 */
#include "fiscal/services/dfessl.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>

#include "fiscal/model/util/excecoes.h"
#include "fiscal/services/dfesslclass.h"
#include "tests/support/fiscal/certificadosteste.h"

namespace zorv::fiscal {
namespace {

using zorv::test::MensagemDe;
class BackEndsSemImplementacaoTest : public ::testing::TestWithParam<TSSLLib> {};

// Operations raise when there is no implementation, while the certificate and HTTP getters return
// an empty string or zero, so they can be read without a guard.
TEST_P(BackEndsSemImplementacaoTest, RefuseWithTheirMessages) {
    TDFeSSL ssl;
    ssl.SetSSLLib(GetParam());
    auto& b = ssl.SSLClass();
    std::string msg;
    std::istringstream vazio;
    // The texts are fixed to the last character: the one for Assinar has a comma before "não" and
    // the one for Enviar has none.
    EXPECT_EQ(MensagemDe([&] { ssl.Assinar("<a/>", "a", "b"); }), "TDFeSSLClass.Assinar, não implementado");
    EXPECT_EQ(MensagemDe([&] { ssl.Enviar("<a/>", "https://x", ""); }), "TDFeSSLClass.Enviar não implementado");
    EXPECT_EQ(MensagemDe([&] { b.Validar("<a/>", "x.xsd", msg); }), "\"Validar\" não suportado em: TDFeSSLClass");
    EXPECT_EQ(MensagemDe([&] { b.ValidarAssinatura("<a/>", msg, "b"); }),
              "\"ValidarAssinatura\" não suportado em: TDFeSSLClass");
    EXPECT_EQ(MensagemDe([&] { b.CalcHash(vazio, dgstSHA1); }), "\"CalcHash\" não suportado em: TDFeSSLClass");
    EXPECT_EQ(MensagemDe([&] { ssl.SelecionarCertificado(); }),
              "\"SelecionarCertificado\" não suportado em: TDFeSSLClass");
    EXPECT_EQ(ssl.CertCNPJ(), "");
    EXPECT_EQ(ssl.CertDataValidade(), 0);
    EXPECT_EQ(ssl.HTTPResultCode(), 0);
}

INSTANTIATE_TEST_SUITE_P(TDFeSSLTest, BackEndsSemImplementacaoTest, ::testing::Values(libNone));

TEST(TDFeSSLTest, SameLibraryKeepsTheBackEnd) {
    TDFeSSL ssl;
    ssl.SetSSLLib(libOpenSSL);
    // Comparing addresses proves that choosing the same library again doesn't rebuild the back
    // end, so whatever it holds survives. Another library gives an object of another class, so
    // SSLClass must be called again after a change.
    TDFeSSLClass* antes = &ssl.SSLClass();
    ssl.SetSSLLib(libOpenSSL);
    EXPECT_EQ(&ssl.SSLClass(), antes);
    EXPECT_EQ(ssl.SSLClass().ClassName(), "TDFeOpenSSL");
    ssl.SetSSLLib(libNone);
    EXPECT_EQ(ssl.SSLClass().ClassName(), "TDFeSSLClass");
    ssl.SetSSLLib(libCapicom);
    EXPECT_EQ(ssl.SSLClass().ClassName(), "TDFeCapicom");
    ssl.SetSSLLib(libCapicomTalvicSoap);
    EXPECT_EQ(ssl.SSLClass().ClassName(), "TDFeCapicomTalvicSoap");
}

TEST(TDFeSSLTest, CertificateSettings) {
    TDFeSSL ssl;
    ssl.SetNumeroSerie(" ab 12 cd ");
    // The serial is stored without spaces and in upper case: " ab 12 cd " becomes "AB12CD".
    EXPECT_EQ(ssl.NumeroSerie(), "AB12CD");
    ssl.SetDadosPFX("bytes");
    // Setting a path discards the bytes given earlier, so the order of these two setters matters
    // to callers.
    ssl.SetArquivoPFX("/tmp/a.pfx");
    EXPECT_EQ(ssl.DadosPFX(), "");
    ssl.SetSenha("segredo");
    EXPECT_EQ(ssl.Senha(), "segredo");
    ssl.SetSenha("segredo");
    EXPECT_EQ(ssl.Senha(), "segredo");
    ssl.SetSenha("outra");
    EXPECT_EQ(ssl.Senha(), "outra");
    // The empty schema name is refused although no certificate has been set.
    EXPECT_EQ(MensagemDe([&] {
                  std::string m;
                  ssl.Validar("<a/>", "", m);
              }),
              "Arquivo de Schema não especificado");
}

TEST(TDFeSSLClassTest, SignatureTemplate) {
    TDFeSSL ssl;
    auto& b = ssl.SSLClass();
    // The first argument is the Id to sign and gets a "#" in the URI; true adds the KeyInfo block
    // that receives the certificate.
    const std::string t = b.SignatureElement("NFe1", true);
    EXPECT_EQ(t,
              "<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\"><SignedInfo>"
              "<CanonicalizationMethod Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\" />"
              "<SignatureMethod Algorithm=\"http://www.w3.org/2000/09/xmldsig#rsa-sha1\" />"
              "<Reference URI=\"#NFe1\"><Transforms>"
              "<Transform Algorithm=\"http://www.w3.org/2000/09/xmldsig#enveloped-signature\" />"
              "<Transform Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\" /></Transforms>"
              "<DigestMethod Algorithm=\"http://www.w3.org/2000/09/xmldsig#sha1\" />"
              "<DigestValue></DigestValue></Reference></SignedInfo><SignatureValue></SignatureValue>"
              "<KeyInfo><X509Data><X509Certificate></X509Certificate></X509Data></KeyInfo></Signature>");
    // The third argument goes into the Signature tag as it stands, so it must bring its own
    // leading space.
    EXPECT_NE(b.SignatureElement("", false, " Id=\"S1\"")
                  .find("<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\" Id=\"S1\"><SignedInfo>"),
              std::string::npos);
    // An empty Id gives URI="" without "#", which in XML Signature means the whole document.
    EXPECT_NE(b.SignatureElement("", false).find("<Reference URI=\"\">"), std::string::npos);
    EXPECT_EQ(b.SignatureElement("", false).find("X509Data"), std::string::npos);
    // The Id "NFe1" is taken from the document itself, the template goes just before </NFe>, and
    // the text after that tag ("lixo") is dropped.
    EXPECT_EQ(b.InserirSignatureElement("<NFe><infNFe Id=\"NFe1\"/></NFe>lixo", false, "NFe"),
              "<NFe><infNFe Id=\"NFe1\"/>" + b.SignatureElement("NFe1", false) + "</NFe>");
    EXPECT_EQ(MensagemDe([&] { b.InserirSignatureElement("<evento/>", true, "NFe"); }),
              "Não encontrei final do elemento: </NFe>");
}

TEST(TDFeSSLClassTest, SignedTextCleanUp) {
    const std::string assinado =
        "<a>\r\n<Signature><SignatureValue>AB CD\nEF</SignatureValue><KeyInfo><X509Data>"
        "<X509Certificate>CADEIA</X509Certificate><X509Certificate>FOLHA</X509Certificate>"
        "</X509Data></KeyInfo></Signature></a>";
    // Line breaks go, the spaces inside SignatureValue go too, and of several certificates only
    // the last is kept: CADEIA, FOLHA leaves FOLHA.
    EXPECT_EQ(TDFeSSLClass::AjustarXMLAssinado(assinado),
              "<a><Signature><SignatureValue>ABCDEF</SignatureValue><KeyInfo><X509Data>"
              "<X509Certificate>FOLHA</X509Certificate></X509Data></KeyInfo></Signature></a>");
    // A second argument takes the place of the certificates found in the text.
    EXPECT_EQ(TDFeSSLClass::AjustarXMLAssinado(assinado, "MEU"),
              "<a><Signature><SignatureValue>ABCDEF</SignatureValue><KeyInfo><X509Data>"
              "<X509Certificate>MEU</X509Certificate></X509Data></KeyInfo></Signature></a>");
    // Spaces in ordinary content must stay, since removing them would change the data.
    EXPECT_EQ(TDFeSSLClass::AjustarXMLAssinado("<a> b </a>"), "<a> b </a>");
}

TEST(TDFeSSLClassTest, SubjectParsing) {
    // The name is the CN value up to a colon or comma, and the CNPJ is what follows the colon.
    // "EMPRESA LTDA:12345678000195" gives both; without a colon the CNPJ is empty, and without a
    // CN both are.
    struct Caso {
        const char* subject;
        const char* razao;
        const char* cnpj;
    } casos[] = {
        {"CN=EMPRESA LTDA:12345678000195, OU=X", "EMPRESA LTDA", "12345678000195"},
        {"CN=EMPRESA LTDA", "EMPRESA LTDA", ""},
        {"C=BR, CN=EMPRESA LTDA, OU=X", "EMPRESA LTDA", ""},
        {"C=BR, OU=X", "", ""},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(TDFeSSLClass::RazaoSocialDoSubject(c.subject), c.razao) << c.subject;
        EXPECT_EQ(TDFeSSLClass::CNPJDoSubject(c.subject), c.cnpj) << c.subject;
    }
}

}  // namespace
}  // namespace zorv::fiscal

/*
 * Tests the signing of fiscal documents, the checking of signatures, stream digests and the match
 * between a document's CNPJ and the certificate, repeating each test for every configured
 * back-end. Results are cross-checked with outside tools in both directions: xmlsec1 and openssl
 * verify what the library signs, and the library verifies what xmlsec1 signs. Those tools and
 * xmllint must be installed. Texts and formats that differ between back-ends come from the test
 * parameter.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "fiscal/model/util/zorvutil_texto.h"
#include "fiscal/model/util/zorvutil_xml.h"
#include "fiscal/services/dfessl.h"
#include "fiscal/services/dfesslclass.h"
#include "tests/fiscal_services/backends.h"
#include "tests/support/fiscal/certificadosteste.h"
#include "tests/support/testsupport.h"

namespace zorv::fiscal {
namespace {

using zorv::test::BackEnd;
using zorv::test::Certificados;
using zorv::test::ConfigurarBackEnd;
using zorv::test::MensagemDe;
using zorv::test::NFCeSemAssinatura;
using zorv::test::ReadFile;
using zorv::test::RunCommand;
using zorv::test::TempDir;
using zorv::test::WriteFile;

// Tells xmlsec1 that Id on infNFe is an XML identifier. Without a DTD it cannot know this, and the
// reference from the signature to the signed element would not resolve.
constexpr const char* kIdAttr = "--id-attr:Id http://www.portalfiscal.inf.br/nfe:infNFe";

// xmlsec1's verdict on the signed file ("" when it verifies).
std::string xmlsec1(const TempDir& tmp, const std::string& assinado) {
    // The file stays in the temporary folder after the call, and the schema check in the first
    // test reads it from there.
    WriteFile(tmp / "assinado.xml", assinado);
    std::string saida;
    if (RunCommand(std::string("xmlsec1 --verify ") + kIdAttr + " --trusted-pem '" + Certificados().arquivo("ca.pem") +
                       "' '" + (tmp / "assinado.xml").string() + "' 2>&1",
                   &saida) == 0)
        return {};
    // A failure without any output still returns text, because an empty result means that the
    // signature verified.
    return saida.empty() ? "falhou" : saida;
}

// Signing, verification, digests and the CNPJ check, the same for every back-end.
class AssinaturaTest : public ::testing::TestWithParam<BackEnd> {
protected:
    // Each test gets its own library object and folder, configured for the back-end of the current
    // parameter before the body runs.
    void SetUp() override { ConfigurarBackEnd(ssl_, GetParam()); }
    TDFeSSL ssl_;
    TempDir tmp_;
};

// Covers the form of the signed text, then its signature and its schema, each judged both by an
// outside tool and by the library.
TEST_P(AssinaturaTest, SignatureVerifiesWithXmlsecAndValidates) {
    const std::string assinado = ssl_.Assinar(NFCeSemAssinatura(), "NFe", "infNFe");
    // No line break may appear: the signature covers the canonical text, where added white space
    // would count as content.
    EXPECT_EQ(assinado.find('\n'), std::string::npos);
    EXPECT_EQ(assinado.find("DOCTYPE"), std::string::npos);
    if (GetParam().mantemDeclaracao)
        EXPECT_EQ(assinado.rfind("<?xml version=\"1.0\" encoding=\"utf-8\"?>", 0), 0u);
    else
        EXPECT_EQ(assinado.rfind("<NFe xmlns=", 0), 0u) << assinado.substr(0, 80);
    EXPECT_EQ(xmlsec1(tmp_, assinado), "");
    std::string saida;
    EXPECT_EQ(RunCommand("xmllint --noout --schema '" + (zorv::test::SchemaDir() / "nfe_v3.10.xsd").string() + "' '" +
                             (tmp_ / "assinado.xml").string() + "' 2>&1",
                         &saida),
              0)
        << saida;
    std::string msg;
    EXPECT_TRUE(ssl_.SSLClass().ValidarAssinatura(assinado, msg, "infNFe")) << msg;
    EXPECT_TRUE(ssl_.Validar(assinado, (zorv::test::SchemaDir() / "nfe_v3.10.xsd").string(), msg)) << msg;

    // Signing the signed text again fills the same Signature element.
    const std::string deNovo = ssl_.Assinar(assinado, "NFe", "infNFe");
    // The search for a second Signature starts one character after the first, so npos means that
    // there is exactly one.
    EXPECT_EQ(deNovo.find("<Signature xmlns", deNovo.find("<Signature xmlns") + 1), std::string::npos);
    EXPECT_TRUE(ssl_.SSLClass().ValidarAssinatura(deNovo, msg, "infNFe")) << msg;
    EXPECT_EQ(xmlsec1(tmp_, deNovo), "");
}

TEST_P(AssinaturaTest, ResigningAChainKeepsOnlyTheShopCertificate) {
    const std::string assinado = ssl_.Assinar(NFCeSemAssinatura(), "NFe", "infNFe");
    const std::string nosso = LerConteudoTag(assinado, "X509Certificate");
    std::string cadeia = assinado;
    // Puts another certificate entry ahead of ours, as a text carrying a chain would have, so that
    // a signer that only fills in the first entry would leave two.
    cadeia.insert(cadeia.find("<X509Certificate>"), "<X509Certificate>QUFBQQ==</X509Certificate>");
    const std::string deNovo = ssl_.Assinar(cadeia, "NFe", "infNFe");
    EXPECT_EQ(deNovo.find("<X509Certificate>", deNovo.find("<X509Certificate>") + 1), std::string::npos);
    // Comparing with the certificate from the first signature shows which of the two entries was
    // kept.
    EXPECT_EQ(LerConteudoTag(deNovo, "X509Certificate"), nosso);
    EXPECT_EQ(xmlsec1(tmp_, deNovo), "");
}

TEST_P(AssinaturaTest, TamperedDocumentFails) {
    std::string assinado = ssl_.Assinar(NFCeSemAssinatura(), "NFe", "infNFe");
    // Both strings have 14 characters, so only the number changes. If the sample document stops
    // having number 175, find fails and replace throws instead of leaving the text intact.
    assinado.replace(assinado.find("<nNF>175</nNF>"), 14, "<nNF>176</nNF>");
    std::string msg;
    EXPECT_FALSE(ssl_.SSLClass().ValidarAssinatura(assinado, msg, "infNFe"));
    EXPECT_EQ(msg, GetParam().assinaturaInvalida);
    EXPECT_NE(xmlsec1(tmp_, assinado), "");
    // A document without any signature is refused with a message of its own, different from the
    // one for altered content.
    EXPECT_FALSE(ssl_.SSLClass().ValidarAssinatura("<NFe><infNFe Id=\"x\"/></NFe>", msg, "infNFe"));
    EXPECT_EQ(msg, GetParam().semAssinatura);
}

TEST_P(AssinaturaTest, VerifiesASignatureMadeByXmlsec) {
    // The library supplies only the empty signature structure; xmlsec1 then computes the digest
    // and signature with the shop's key.
    const std::string modelo = ssl_.SSLClass().InserirSignatureElement(NFCeSemAssinatura(), true, "NFe");
    WriteFile(tmp_ / "modelo.xml", modelo);
    std::string saida;
    // ASSERT, because the signed file read below does not exist if the tool failed.
    ASSERT_EQ(
        RunCommand(std::string("xmlsec1 --sign ") + kIdAttr + " --privkey-pem '" + Certificados().arquivo("shop.key") +
                       "," + Certificados().arquivo("shop.pem") + "' --output '" + (tmp_ / "assinado.xml").string() +
                       "' '" + (tmp_ / "modelo.xml").string() + "' 2>&1",
                   &saida),
        0)
        << saida;
    std::string msg;
    EXPECT_TRUE(ssl_.SSLClass().ValidarAssinatura(ReadFile(tmp_ / "assinado.xml"), msg, "infNFe")) << msg;
}

// Only the first eight digits of the CNPJ must match, so the branch 0002 of the same company
// passes. An eleven-digit CPF passes without being compared.
TEST_P(AssinaturaTest, DocumentCnpjRootMustMatchTheCertificate) {
    EXPECT_NO_THROW(ssl_.ValidarCNPJCertificado("11.222.333/0002-62"));
    EXPECT_NO_THROW(ssl_.ValidarCNPJCertificado("12345678909"));
    EXPECT_EQ(MensagemDe([&] { ssl_.ValidarCNPJCertificado(Certificados().outroCnpj); }),
              "O CNPJ do Documento é diferente do CNPJ do Certificado Digital");
    // The root matches here but the check digits are wrong, 00 where 81 belongs, so the refusal
    // comes from the number's own validation and not from the comparison.
    EXPECT_EQ(MensagemDe([&] { ssl_.ValidarCNPJCertificado("11222333000100"); }).rfind("Erro CNPJ Documento: ", 0), 0u);
}

TEST_P(AssinaturaTest, HashesAndSignaturesOfAStream) {
    std::istringstream vazio("");
    // An empty stream is valid input and gives the well-known SHA-1 of zero bytes.
    EXPECT_EQ(BinarioParaHex(ssl_.SSLClass().CalcHash(vazio, dgstSHA1)), "DA39A3EE5E6B4B0D3255BFEF95601890AFD80709");
    std::istringstream md5("abc");
    EXPECT_EQ(BinarioParaHex(ssl_.SSLClass().CalcHash(md5, dgstMD5)), "900150983CD24FB0D6963F7D28E17F72");
    WriteFile(tmp_ / "dados.txt", "abc");
    std::istringstream dados("abc");
    // With the last argument true, the result is a signature over the digest made with the
    // certificate's key, in raw bytes instead of the digest itself.
    const std::string assinatura = ssl_.SSLClass().CalcHash(dados, dgstSHA256, true);
    WriteFile(tmp_ / "assinatura.bin", assinatura);
    std::string saida;
    // Takes the public key out of the shop certificate, since openssl dgst verifies against a bare
    // key.
    RunCommand("openssl x509 -pubkey -noout -in '" + Certificados().arquivo("shop.pem") + "' > '" +
               (tmp_ / "pub.pem").string() + "'");
    EXPECT_EQ(RunCommand("openssl dgst -sha256 -verify '" + (tmp_ / "pub.pem").string() + "' -signature '" +
                             (tmp_ / "assinatura.bin").string() + "' '" + (tmp_ / "dados.txt").string() + "' 2>&1",
                         &saida),
              0)
        << saida;
}

// Creates one copy of each test above per entry of kBackEnds; NomeBackEnd gives the copies
// readable names.
INSTANTIATE_TEST_SUITE_P(BackEnds, AssinaturaTest, ::testing::ValuesIn(zorv::test::kBackEnds), zorv::test::NomeBackEnd);

}  // namespace
}  // namespace zorv::fiscal

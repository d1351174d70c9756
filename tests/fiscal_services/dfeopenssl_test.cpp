/*
 * Exercises the OpenSSL back end of TDFeSSL against test certificates: reading them, signing,
 * checking signatures and validating against a schema. Each test builds its own TDFeSSL and
 * selects libOpenSSL before giving the certificate and password. Setters only record values, so a
 * wrong password or an absent file shows up later, in the first call that needs the certificate.
 * Expected messages are mostly compared in full, line breaks included, so changing a single
 * character of a raised text breaks a test here.
 */
#include "fiscal/services/dfeopenssl.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <vector>

#include "fiscal/model/util/excecoes.h"
#include "fiscal/model/util/zorvutil_texto.h"
#include "fiscal/model/util/zorvutil_xml.h"
#include "fiscal/services/dfessl.h"
#include "tests/fiscal_services/backends.h"
#include "tests/support/fiscal/certificadosteste.h"
#include "tests/support/testsupport.h"

namespace zorv::fiscal {
namespace {

using zorv::test::Certificados;
using zorv::test::MensagemDe;
using zorv::test::ReadFile;
using zorv::test::RunCommand;
using zorv::test::TempDir;
using zorv::test::WriteFile;

using zorv::test::NFCeSemAssinatura;

// Raises nothing for a wrong password, because nothing is loaded yet; the tests rely on this when
// they call it outside MensagemDe.
void configurar(TDFeSSL& ssl, const std::string& arquivo, const std::string& senha) {
    ssl.SetSSLLib(libOpenSSL);
    ssl.SetArquivoPFX(Certificados().arquivo(arquivo));
    ssl.SetSenha(senha);
}

TEST(TDFeOpenSSLTest, ReadsTheShopCertificate) {
    TDFeSSL ssl;
    configurar(ssl, "shop.pfx", Certificados().senha);
    EXPECT_EQ(ssl.CertCNPJ(), Certificados().cnpj);
    EXPECT_EQ(ssl.CertRazaoSocial(), "ZORV COMERCIO DE TESTE LTDA");
    EXPECT_EQ(ssl.CertSubjectName(),
              "C=BR, ST=SP, L=Sao Paulo, O=ICP-Brasil, OU=Certificado PJ A1, CN=ZORV COMERCIO DE TESTE LTDA");
    // In this format "nn" stands for minutes, since "mm" is already the month.
    EXPECT_EQ(platform::FormatDateTime("dd/mm/yyyy hh:nn:ss", ssl.CertDataValidade()), "31/12/2049 23:59:59");
    std::string serial;
    // The openssl command gives an independent reading of the serial. It prints "serial=", the
    // hexadecimal digits and a newline, so the same prefix and ending are put around
    // CertNumeroSerie before comparing.
    RunCommand("openssl x509 -noout -serial -in '" + Certificados().arquivo("shop.pem") + "'", &serial);
    EXPECT_EQ("serial=" + ssl.CertNumeroSerie() + "\n", serial);
}

// One certificate file with what must be read from it; outro selects outroCnpj instead of cnpj as
// the expected holder.
struct CasoCertificado {
    const char* arquivo;
    bool outro;
    const char* validade;
};

class CertificadosTest : public ::testing::TestWithParam<CasoCertificado> {};

TEST_P(CertificadosTest, CnpjAndValidity) {
    TDFeSSL ssl;
    configurar(ssl, GetParam().arquivo, Certificados().senha);
    EXPECT_EQ(ssl.CertCNPJ(), GetParam().outro ? Certificados().outroCnpj : Certificados().cnpj);
    EXPECT_EQ(platform::FormatDateTime("dd/mm/yyyy", ssl.CertDataValidade()), GetParam().validade);
}

INSTANTIATE_TEST_SUITE_P(TDFeOpenSSLTest, CertificadosTest,
                         ::testing::Values(CasoCertificado{"shop-legacy.pfx", false, "31/12/2049"},
                                           CasoCertificado{"expired.pfx", false, "31/12/2020"},
                                           CasoCertificado{"other.pfx", true, "31/12/2045"}),
                         [](const auto& info) {
                             // The suffix of the test name stops at the first hyphen, or at the
                             // dot if there is none: "shop-legacy.pfx" gives "shop" and
                             // "expired.pfx" gives "expired". GoogleTest wants unique names
                             // without punctuation, so a second file starting with "shop-" would
                             // clash.
                             std::string nome = info.param.arquivo;
                             return nome.substr(0,
                                                nome.find('-') == std::string::npos ? nome.find('.') : nome.find('-'));
                         });

TEST(TDFeOpenSSLTest, LoadingFailuresGiveTheMessages) {
    // Each case uses a new TDFeSSL, so no setting or loaded certificate carries over from the one
    // before.
    EXPECT_EQ(MensagemDe([] {
                  TDFeSSL ssl;
                  configurar(ssl, "shop.pfx", "errada");
                  ssl.CertCNPJ();
              }),
              "Erro ao ler informações do Certificado.\r\nProvavelmente a senha está errada");
    EXPECT_EQ(
        MensagemDe([] {
            TDFeSSL ssl;
            ssl.SetSSLLib(libOpenSSL);
            // With neither a file nor bytes, a serial number alone gets its own message, different
            // from the one for no certificate at all in the next case.
            ssl.SetNumeroSerie("ab 12 cd");
            ssl.CertCNPJ();
        }),
        "TDFeSSL não suporta carga de Certificado pelo número de série.\r\nUtilize \"ArquivoPFX\" ou \"DadosPFX\"");
    EXPECT_EQ(MensagemDe([] {
                  TDFeSSL ssl;
                  ssl.SetSSLLib(libOpenSSL);
                  ssl.CertCNPJ();
              }),
              "Certificado não informado.\r\nUtilize \"ArquivoPFX\" ou \"DadosPFX\"");
    EXPECT_EQ(MensagemDe([] {
                  TDFeSSL ssl;
                  ssl.SetSSLLib(libOpenSSL);
                  ssl.SetArquivoPFX("/nao/existe.pfx");
                  ssl.CertCNPJ();
              }),
              "Arquivo: /nao/existe.pfx não encontrado, e DadosPFX não informado");
}

TEST(TDFeOpenSSLTest, CertificateSettingsUnloadTheCertificate) {
    TDFeSSL ssl;
    configurar(ssl, "shop.pfx", Certificados().senha);
    // Loading explicitly gives CertificadoLido a known starting state without going through a
    // getter.
    ssl.SSLClass().CarregarCertificado();
    EXPECT_TRUE(ssl.SSLClass().CertificadoLido());
    // Setting the value already held must not unload the certificate; only a real change, as with
    // "outra" below, does.
    ssl.SetSenha(Certificados().senha);
    EXPECT_TRUE(ssl.SSLClass().CertificadoLido());
    ssl.SetSenha("outra");
    EXPECT_FALSE(ssl.SSLClass().CertificadoLido());
    // The right password has to be back before the next read, because the getter loads again using
    // the current settings. Getting the other CNPJ shows that nothing of the first certificate was
    // kept.
    ssl.SetSenha(Certificados().senha);
    ssl.SetArquivoPFX(Certificados().arquivo("other.pfx"));
    EXPECT_EQ(ssl.CertCNPJ(), Certificados().outroCnpj);
}

TEST(TDFeOpenSSLTest, MissingFileFallsBackToTheBytes) {
    TDFeSSL ssl;
    ssl.SetSSLLib(libOpenSSL);
    ssl.SetArquivoPFX("/nao/existe.pfx");
    // The bytes are set after the path because SetArquivoPFX empties DadosPFX; in the reverse
    // order there would be nothing to fall back to.
    ssl.SetDadosPFX(ReadFile(Certificados().arquivo("shop.pfx")));
    ssl.SetSenha(Certificados().senha);
    EXPECT_EQ(ssl.CertCNPJ(), Certificados().cnpj);
}

// A DOCTYPE of the document's own could declare other elements' Id as IDs.
TEST(TDFeOpenSSLTest, SigningRefusesADocumentWithItsOwnDoctype) {
    TDFeSSL ssl;
    configurar(ssl, "shop.pfx", Certificados().senha);
    std::string xml = NFCeSemAssinatura();
    // The 2 skips "?>", placing the DOCTYPE straight after the XML declaration, where it is
    // well-formed. The refusal is therefore about the DOCTYPE itself and not about broken syntax.
    xml.insert(xml.find("?>") + 2, "<!DOCTYPE NFe [<!ATTLIST ide Id ID #IMPLIED>]>");
    EXPECT_EQ(MensagemDe([&] { ssl.Assinar(xml, "NFe", "infNFe"); }),
              "Erro: Falha ao interpretar o XML \"xmlParseDoc\"");
}

// The raised messages stay fixed; what OpenSSL, libxml2 and xmlsec said goes to the log beside them.
TEST(TDFeOpenSSLTest, LibraryReportsGoToTheLogBesideTheFixedMessage) {
    std::vector<std::string> log;
    // Both TDFeSSL objects below append to the same log, so the sizes checked are running totals:
    // 1 after the wrong password, then 2.
    auto relatorio = [&](TDFeSSL& ssl) { ssl.OnRelatorio = [&](const std::string& r) { log.push_back(r); }; };

    TDFeSSL senhaErrada;
    configurar(senhaErrada, "shop.pfx", "errada");
    relatorio(senhaErrada);
    EXPECT_EQ(MensagemDe([&] { senhaErrada.CertCNPJ(); }),
              "Erro ao ler informações do Certificado.\r\nProvavelmente a senha está errada");
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].rfind("Erro ao ler informações do Certificado.", 0), 0u) << log[0];
    EXPECT_NE(log[0].find("OpenSSL error:"), std::string::npos) << log[0];

    TDFeSSL ssl;
    configurar(ssl, "shop.pfx", Certificados().senha);
    relatorio(ssl);
    std::string xml = NFCeSemAssinatura();
    xml.insert(xml.find("?>") + 2, "<!DOCTYPE NFe [<!ATTLIST ide Id ID #IMPLIED>]>");
    EXPECT_EQ(MensagemDe([&] { ssl.Assinar(xml, "NFe", "infNFe"); }),
              "Erro: Falha ao interpretar o XML \"xmlParseDoc\"");
    std::string quebrado = NFCeSemAssinatura();
    // 14 is the length of "<nNF>175</nNF>". The new text has the same length but a closing tag
    // that doesn't match, which makes the document malformed.
    quebrado.replace(quebrado.find("<nNF>175</nNF>"), 14, "<nNF>175</nNX>");
    EXPECT_EQ(MensagemDe([&] { ssl.Assinar(quebrado, "NFe", "infNFe"); }),
              "Erro: Falha ao interpretar o XML \"xmlParseDoc\"");
    // The two refused documents raise the same message but add just one entry between them, and
    // that entry carries a libxml2 report.
    ASSERT_EQ(log.size(), 2u);
    EXPECT_NE(log[1].find("libxml2 "), std::string::npos) << log[1];

    std::string assinado = ssl.Assinar(NFCeSemAssinatura(), "NFe", "infNFe");
    // Changing 175 to 176 after signing alters the content while leaving the XML well-formed, so
    // the check runs to its end and returns false instead of raising.
    assinado.replace(assinado.find("<nNF>175</nNF>"), 14, "<nNF>176</nNF>");
    std::string msg;
    EXPECT_FALSE(ssl.SSLClass().ValidarAssinatura(assinado, msg, "infNFe"));
    EXPECT_EQ(msg, "Erro: Assinatura é inválida");
    ASSERT_EQ(log.size(), 2u) << "an invalid signature is an answer, not a library failure";
}

TEST(TDFeOpenSSLTest, SignedTextKeepsTheInputDeclaration) {
    TDFeSSL ssl;
    configurar(ssl, "shop.pfx", Certificados().senha);
    std::string xml = NFCeSemAssinatura();
    // The double space, the space before "?>" and the lower-case encoding would be normalised if
    // the declaration were written anew. Finding them unchanged at position 0, directly followed
    // by "<NFe", shows that the input text is carried over.
    xml.replace(0, xml.find("?>") + 2, "<?xml version=\"1.0\"  encoding=\"utf-8\" ?>");
    EXPECT_EQ(ssl.Assinar(xml, "NFe", "infNFe").rfind("<?xml version=\"1.0\"  encoding=\"utf-8\" ?><NFe", 0), 0u);
}

TEST(TDFeOpenSSLTest, RefusesReferencesOutsideTheDocument) {
    TempDir tmp;
    WriteFile(tmp / "segredo.txt", "conteudo local");
    // A signature template whose digest, signature value and certificate are empty for xmlsec1 to
    // fill in. Its reference names a local file instead of "#NFe1".
    const std::string modelo =
        "<NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\"><infNFe Id=\"NFe1\"/>"
        "<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\"><SignedInfo>"
        "<CanonicalizationMethod Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\"/>"
        "<SignatureMethod Algorithm=\"http://www.w3.org/2000/09/xmldsig#rsa-sha1\"/>"
        "<Reference URI=\"file://" +
        (tmp / "segredo.txt").string() +
        "\">"
        "<DigestMethod Algorithm=\"http://www.w3.org/2000/09/xmldsig#sha1\"/><DigestValue/></Reference>"
        "</SignedInfo><SignatureValue/><KeyInfo><X509Data><X509Certificate/></X509Data></KeyInfo></Signature></NFe>";
    WriteFile(tmp / "modelo.xml", modelo);
    std::string saida;
    // Signing with the real tool makes a signature that matches the referenced file, so a refusal
    // can't be blamed on a bad digest. The key and its certificate are joined by a comma, and
    // "2>&1" brings the tool's errors into saida for the failure text.
    ASSERT_EQ(RunCommand("xmlsec1 --sign --privkey-pem '" + Certificados().arquivo("shop.key") + "," +
                             Certificados().arquivo("shop.pem") + "' --output '" + (tmp / "assinado.xml").string() +
                             "' '" + (tmp / "modelo.xml").string() + "' 2>&1",
                         &saida),
              0)
        << saida;
    TDFeSSL ssl;
    ssl.SetSSLLib(libOpenSSL);
    std::string msg;
    EXPECT_FALSE(ssl.SSLClass().ValidarAssinatura(ReadFile(tmp / "assinado.xml"), msg, "infNFe"));
    // This text differs from "Assinatura é inválida", used for altered content: here the
    // verification itself could not be completed.
    EXPECT_EQ(msg, "Erro: Falha na verificação da Assinatura");
}

TEST(TDFeOpenSSLTest, SigningWithAWrongPasswordRefuses) {
    TDFeSSL ssl;
    ssl.SetSSLLib(libOpenSSL);
    ssl.SetDadosPFX(ReadFile(Certificados().arquivo("shop.pfx")));
    ssl.SetSenha("errada");
    // No getter ran before, so Assinar loads the certificate itself and raises the same message as
    // CertCNPJ.
    EXPECT_EQ(MensagemDe([&] { ssl.Assinar(NFCeSemAssinatura(), "NFe", "infNFe"); }),
              "Erro ao ler informações do Certificado.\r\nProvavelmente a senha está errada");
}

TEST(TDFeOpenSSLTest, SchemaValidationMessages) {
    TDFeSSL ssl;
    configurar(ssl, "shop.pfx", Certificados().senha);
    const std::string schema = (zorv::test::SchemaDir() / "nfe_v3.10.xsd").string();
    std::string msg = "antigo";
    // The document is unsigned, so the schema finds no Signature element; a document that fails
    // returns false and explains itself in msg.
    EXPECT_FALSE(ssl.Validar(NFCeSemAssinatura(), schema, msg));
    EXPECT_NE(msg.find(" - "), std::string::npos);
    EXPECT_NE(msg.find("Signature"), std::string::npos) << msg;
    EXPECT_FALSE(ssl.Validar("não é xml", schema, msg));
    // The exact comparison shows that msg is replaced on each call, not appended to: nothing of
    // the previous validation remains.
    EXPECT_EQ(msg, "Erro: unable to parse");
    // An unnamed or absent schema is a caller's error and raises, unlike a document that doesn't
    // validate.
    EXPECT_EQ(MensagemDe([&] { ssl.Validar("<a/>", "", msg); }), "Arquivo de Schema não especificado");
    EXPECT_EQ(MensagemDe([&] { ssl.Validar("<a/>", "/nao/ha.xsd", msg); }),
              "Arquivo \r\n/nao/ha.xsd\r\nNão encontrado");
}

}  // namespace
}  // namespace zorv::fiscal

#include "fiscal/services/dfeopenssl.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <vector>

#include "fiscal/model/util/excecoes.h"
#include "fiscal/model/util/zorvutil_texto.h"
#include "fiscal/model/util/zorvutil_xml.h"
#include "fiscal/services/dfessl.h"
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

constexpr const char* kIdAttr = "--id-attr:Id http://www.portalfiscal.inf.br/nfe:infNFe";

// The DF NFC-e sample without its signature.
std::string nfceSemAssinatura() {
    std::string xml = ReadFile(zorv::test::SharedDir() / "samples" / "nfce65_NFe_DF_hom_com_qrcode.xml");
    const auto a = xml.find("<Signature");
    const auto b = xml.find("</Signature>");
    xml.erase(a, b + 12 - a);
    return xml;
}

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
    EXPECT_EQ(platform::FormatDateTime("dd/mm/yyyy hh:nn:ss", ssl.CertDataValidade()), "31/12/2049 23:59:59");
    std::string serial;
    RunCommand("openssl x509 -noout -serial -in '" + Certificados().arquivo("shop.pem") + "'", &serial);
    EXPECT_EQ("serial=" + ssl.CertNumeroSerie() + "\n", serial);
}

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
                             std::string nome = info.param.arquivo;
                             return nome.substr(0,
                                                nome.find('-') == std::string::npos ? nome.find('.') : nome.find('-'));
                         });

TEST(TDFeOpenSSLTest, LoadingFailuresGiveTheMessages) {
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
    ssl.SSLClass().CarregarCertificado();
    EXPECT_TRUE(ssl.SSLClass().CertificadoLido());
    ssl.SetSenha(Certificados().senha);
    EXPECT_TRUE(ssl.SSLClass().CertificadoLido());
    ssl.SetSenha("outra");
    EXPECT_FALSE(ssl.SSLClass().CertificadoLido());
    ssl.SetSenha(Certificados().senha);
    ssl.SetArquivoPFX(Certificados().arquivo("other.pfx"));
    EXPECT_EQ(ssl.CertCNPJ(), Certificados().outroCnpj);
}

TEST(TDFeOpenSSLTest, MissingFileFallsBackToTheBytes) {
    TDFeSSL ssl;
    ssl.SetSSLLib(libOpenSSL);
    ssl.SetArquivoPFX("/nao/existe.pfx");
    ssl.SetDadosPFX(ReadFile(Certificados().arquivo("shop.pfx")));
    ssl.SetSenha(Certificados().senha);
    EXPECT_EQ(ssl.CertCNPJ(), Certificados().cnpj);
}

TEST(TDFeOpenSSLTest, SignatureVerifiesWithXmlsecAndValidates) {
    TempDir tmp;
    TDFeSSL ssl;
    configurar(ssl, "shop.pfx", Certificados().senha);
    const std::string assinado = ssl.Assinar(nfceSemAssinatura(), "NFe", "infNFe");
    EXPECT_EQ(assinado.find('\n'), std::string::npos);
    EXPECT_EQ(assinado.find("DOCTYPE"), std::string::npos);
    EXPECT_EQ(assinado.rfind("<?xml version=\"1.0\" encoding=\"utf-8\"?>", 0), 0u);
    WriteFile(tmp / "assinado.xml", assinado);
    std::string saida;
    EXPECT_EQ(RunCommand(std::string("xmlsec1 --verify ") + kIdAttr + " --trusted-pem '" +
                             Certificados().arquivo("ca.pem") + "' '" + (tmp / "assinado.xml").string() + "' 2>&1",
                         &saida),
              0)
        << saida;
    EXPECT_EQ(RunCommand("xmllint --noout --schema '" + (zorv::test::SchemaDir() / "nfe_v3.10.xsd").string() + "' '" +
                             (tmp / "assinado.xml").string() + "' 2>&1",
                         &saida),
              0)
        << saida;
    std::string msg;
    EXPECT_TRUE(ssl.SSLClass().ValidarAssinatura(assinado, msg, "infNFe")) << msg;
    EXPECT_TRUE(ssl.Validar(assinado, (zorv::test::SchemaDir() / "nfe_v3.10.xsd").string(), msg)) << msg;

    // Signing the signed text again fills the same Signature element.
    const std::string deNovo = ssl.Assinar(assinado, "NFe", "infNFe");
    EXPECT_EQ(deNovo.find("<Signature xmlns", deNovo.find("<Signature xmlns") + 1), std::string::npos);
    EXPECT_TRUE(ssl.SSLClass().ValidarAssinatura(deNovo, msg, "infNFe")) << msg;
}

TEST(TDFeOpenSSLTest, ResigningAChainKeepsOnlyTheShopCertificate) {
    TempDir tmp;
    TDFeSSL ssl;
    configurar(ssl, "shop.pfx", Certificados().senha);
    const std::string assinado = ssl.Assinar(nfceSemAssinatura(), "NFe", "infNFe");
    const std::string nosso = LerConteudoTag(assinado, "X509Certificate");
    std::string cadeia = assinado;
    cadeia.insert(cadeia.find("<X509Certificate>"), "<X509Certificate>QUFBQQ==</X509Certificate>");
    const std::string deNovo = ssl.Assinar(cadeia, "NFe", "infNFe");
    EXPECT_EQ(deNovo.find("<X509Certificate>", deNovo.find("<X509Certificate>") + 1), std::string::npos);
    EXPECT_EQ(LerConteudoTag(deNovo, "X509Certificate"), nosso);
    WriteFile(tmp / "assinado.xml", deNovo);
    std::string saida;
    EXPECT_EQ(RunCommand(std::string("xmlsec1 --verify ") + kIdAttr + " --trusted-pem '" +
                             Certificados().arquivo("ca.pem") + "' '" + (tmp / "assinado.xml").string() + "' 2>&1",
                         &saida),
              0)
        << saida;
}

// A DOCTYPE of the document's own could declare other elements' Id as IDs.
TEST(TDFeOpenSSLTest, SigningRefusesADocumentWithItsOwnDoctype) {
    TDFeSSL ssl;
    configurar(ssl, "shop.pfx", Certificados().senha);
    std::string xml = nfceSemAssinatura();
    xml.insert(xml.find("?>") + 2, "<!DOCTYPE NFe [<!ATTLIST ide Id ID #IMPLIED>]>");
    EXPECT_EQ(MensagemDe([&] { ssl.Assinar(xml, "NFe", "infNFe"); }),
              "Erro: Falha ao interpretar o XML \"xmlParseDoc\"");
}

// The raised messages stay fixed; what OpenSSL, libxml2 and xmlsec said goes to the log beside them.
TEST(TDFeOpenSSLTest, LibraryReportsGoToTheLogBesideTheFixedMessage) {
    std::vector<std::string> log;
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
    std::string xml = nfceSemAssinatura();
    xml.insert(xml.find("?>") + 2, "<!DOCTYPE NFe [<!ATTLIST ide Id ID #IMPLIED>]>");
    EXPECT_EQ(MensagemDe([&] { ssl.Assinar(xml, "NFe", "infNFe"); }),
              "Erro: Falha ao interpretar o XML \"xmlParseDoc\"");
    std::string quebrado = nfceSemAssinatura();
    quebrado.replace(quebrado.find("<nNF>175</nNF>"), 14, "<nNF>175</nNX>");
    EXPECT_EQ(MensagemDe([&] { ssl.Assinar(quebrado, "NFe", "infNFe"); }),
              "Erro: Falha ao interpretar o XML \"xmlParseDoc\"");
    ASSERT_EQ(log.size(), 2u);
    EXPECT_NE(log[1].find("libxml2 "), std::string::npos) << log[1];

    std::string assinado = ssl.Assinar(nfceSemAssinatura(), "NFe", "infNFe");
    assinado.replace(assinado.find("<nNF>175</nNF>"), 14, "<nNF>176</nNF>");
    std::string msg;
    EXPECT_FALSE(ssl.SSLClass().ValidarAssinatura(assinado, msg, "infNFe"));
    EXPECT_EQ(msg, "Erro: Assinatura é inválida");
    ASSERT_EQ(log.size(), 2u) << "an invalid signature is an answer, not a library failure";
}

TEST(TDFeOpenSSLTest, SignedTextKeepsTheInputDeclaration) {
    TDFeSSL ssl;
    configurar(ssl, "shop.pfx", Certificados().senha);
    std::string xml = nfceSemAssinatura();
    xml.replace(0, xml.find("?>") + 2, "<?xml version=\"1.0\"  encoding=\"utf-8\" ?>");
    EXPECT_EQ(ssl.Assinar(xml, "NFe", "infNFe").rfind("<?xml version=\"1.0\"  encoding=\"utf-8\" ?><NFe", 0), 0u);
}

TEST(TDFeOpenSSLTest, TamperedDocumentFails) {
    TempDir tmp;
    TDFeSSL ssl;
    configurar(ssl, "shop.pfx", Certificados().senha);
    std::string assinado = ssl.Assinar(nfceSemAssinatura(), "NFe", "infNFe");
    assinado.replace(assinado.find("<nNF>175</nNF>"), 14, "<nNF>176</nNF>");
    std::string msg;
    EXPECT_FALSE(ssl.SSLClass().ValidarAssinatura(assinado, msg, "infNFe"));
    EXPECT_EQ(msg, "Erro: Assinatura é inválida");
    WriteFile(tmp / "alterado.xml", assinado);
    EXPECT_NE(RunCommand(std::string("xmlsec1 --verify ") + kIdAttr + " --trusted-pem '" +
                         Certificados().arquivo("ca.pem") + "' '" + (tmp / "alterado.xml").string() + "' 2>/dev/null"),
              0);
    EXPECT_FALSE(ssl.SSLClass().ValidarAssinatura("<NFe><infNFe Id=\"x\"/></NFe>", msg, "infNFe"));
    EXPECT_EQ(msg, "Erro: Falha ao ler informação do Certificado no Gerenciador de Chaves");
}

TEST(TDFeOpenSSLTest, VerifiesASignatureMadeByXmlsec) {
    TempDir tmp;
    TDFeSSL ssl;
    configurar(ssl, "shop.pfx", Certificados().senha);
    const std::string modelo = ssl.SSLClass().InserirSignatureElement(nfceSemAssinatura(), true, "NFe");
    WriteFile(tmp / "modelo.xml", modelo);
    std::string saida;
    ASSERT_EQ(
        RunCommand(std::string("xmlsec1 --sign ") + kIdAttr + " --privkey-pem '" + Certificados().arquivo("shop.key") +
                       "," + Certificados().arquivo("shop.pem") + "' --output '" + (tmp / "assinado.xml").string() +
                       "' '" + (tmp / "modelo.xml").string() + "' 2>&1",
                   &saida),
        0)
        << saida;
    std::string msg;
    EXPECT_TRUE(ssl.SSLClass().ValidarAssinatura(ReadFile(tmp / "assinado.xml"), msg, "infNFe")) << msg;
}

TEST(TDFeOpenSSLTest, RefusesReferencesOutsideTheDocument) {
    TempDir tmp;
    WriteFile(tmp / "segredo.txt", "conteudo local");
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
    EXPECT_EQ(msg, "Erro: Falha na verificação da Assinatura");
}

TEST(TDFeOpenSSLTest, SigningWithAWrongPasswordRefuses) {
    TDFeSSL ssl;
    ssl.SetSSLLib(libOpenSSL);
    ssl.SetDadosPFX(ReadFile(Certificados().arquivo("shop.pfx")));
    ssl.SetSenha("errada");
    EXPECT_EQ(MensagemDe([&] { ssl.Assinar(nfceSemAssinatura(), "NFe", "infNFe"); }),
              "Erro ao ler informações do Certificado.\r\nProvavelmente a senha está errada");
}

TEST(TDFeOpenSSLTest, DocumentCnpjRootMustMatchTheCertificate) {
    TDFeSSL ssl;
    configurar(ssl, "shop.pfx", Certificados().senha);
    EXPECT_NO_THROW(ssl.ValidarCNPJCertificado("11.222.333/0002-62"));
    EXPECT_NO_THROW(ssl.ValidarCNPJCertificado("12345678909"));
    EXPECT_EQ(MensagemDe([&] { ssl.ValidarCNPJCertificado(Certificados().outroCnpj); }),
              "O CNPJ do Documento é diferente do CNPJ do Certificado Digital");
    EXPECT_EQ(MensagemDe([&] { ssl.ValidarCNPJCertificado("11222333000100"); }).rfind("Erro CNPJ Documento: ", 0), 0u);
}

TEST(TDFeOpenSSLTest, SchemaValidationMessages) {
    TDFeSSL ssl;
    configurar(ssl, "shop.pfx", Certificados().senha);
    const std::string schema = (zorv::test::SchemaDir() / "nfe_v3.10.xsd").string();
    std::string msg = "antigo";
    EXPECT_FALSE(ssl.Validar(nfceSemAssinatura(), schema, msg));
    EXPECT_NE(msg.find(" - "), std::string::npos);
    EXPECT_NE(msg.find("Signature"), std::string::npos) << msg;
    EXPECT_FALSE(ssl.Validar("não é xml", schema, msg));
    EXPECT_EQ(msg, "Erro: unable to parse");
    EXPECT_EQ(MensagemDe([&] { ssl.Validar("<a/>", "", msg); }), "Arquivo de Schema não especificado");
    EXPECT_EQ(MensagemDe([&] { ssl.Validar("<a/>", "/nao/ha.xsd", msg); }),
              "Arquivo \r\n/nao/ha.xsd\r\nNão encontrado");
}

TEST(TDFeOpenSSLTest, HashesAndSignaturesOfAStream) {
    TDFeSSL ssl;
    configurar(ssl, "shop.pfx", Certificados().senha);
    std::istringstream vazio("");
    EXPECT_EQ(BinarioParaHex(ssl.SSLClass().CalcHash(vazio, dgstSHA1)), "DA39A3EE5E6B4B0D3255BFEF95601890AFD80709");
    TempDir tmp;
    WriteFile(tmp / "dados.txt", "abc");
    std::istringstream dados("abc");
    const std::string assinatura = ssl.SSLClass().CalcHash(dados, dgstSHA256, true);
    WriteFile(tmp / "assinatura.bin", assinatura);
    std::string saida;
    RunCommand("openssl x509 -pubkey -noout -in '" + Certificados().arquivo("shop.pem") + "' > '" +
               (tmp / "pub.pem").string() + "'");
    EXPECT_EQ(RunCommand("openssl dgst -sha256 -verify '" + (tmp / "pub.pem").string() + "' -signature '" +
                             (tmp / "assinatura.bin").string() + "' '" + (tmp / "dados.txt").string() + "' 2>&1",
                         &saida),
              0)
        << saida;
}

}  // namespace
}  // namespace zorv::fiscal

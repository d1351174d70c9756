// The writer's unsigned invoice, with the Signature template it writes, signed by xmlsec1.
#include <gtest/gtest.h>

#include <string>

#include "fiscal/model/documento/nfe.h"
#include "fiscal/model/xml/nfew.h"
#include "nfew_apoio.h"
#include "tests/support/testsupport.h"

namespace zorv::fiscal {
namespace {

namespace t = zorv::test;

TEST(TNFeWAssinaturaTest, SignatureTemplateIsSignedAndVerifiedByXmlsec) {
    t::TempDir dir;
    const auto chave = (dir / "key.pem").string();
    const auto certificado = (dir / "cert.pem").string();
    // A throwaway key and self-signed certificate are made for the run; the test stops here if
    // openssl cannot make them.
    ASSERT_EQ(t::RunCommand("openssl req -x509 -newkey rsa:2048 -nodes -subj /CN=zorv-teste -days 2 -keyout '" + chave +
                            "' -out '" + certificado + "' >/dev/null 2>&1"),
              0);
    TNFe n = nfeteste::NFCe(3);
    TNFeW w(n);
    w.Opcoes.GerarTagAssinatura = taSomenteParaNaoAssinada;
    ASSERT_TRUE(w.GerarXML());
    // The key exists only after the first GerarXML has put it in infNFe.ID; substr(3) drops the
    // NFe prefix. The second run then writes the QR code into the document that gets signed.
    n.infNFeSupl.qrCode = nfeteste::QrCodeFicticio(n.infNFe.ID.substr(3));
    ASSERT_TRUE(w.GerarXML());
    t::WriteFile(dir / "nfce.xml", w.Gerador.ArquivoFormatoXML);
    // xmlsec1 has no schema to consult, so it must be told that Id of infNFe is an ID; otherwise
    // the signature's reference to it cannot be resolved.
    const std::string idAttr = " --id-attr:Id http://www.portalfiscal.inf.br/nfe:infNFe ";
    std::string saida;
    ASSERT_EQ(t::RunCommand("xmlsec1 --sign --privkey-pem '" + chave + "," + certificado + "'" + idAttr + "--output '" +
                                (dir / "assinada.xml").string() + "' '" + (dir / "nfce.xml").string() + "' 2>&1",
                            &saida),
              0)
        << saida << "\n"
        << w.Gerador.ArquivoFormatoXML;
    const std::string assinada = t::ReadFile(dir / "assinada.xml");
    EXPECT_EQ(nfeteste::ValidarXsd(assinada), "") << assinada;
    // The certificate is its own issuer, so it is passed as the trusted root.
    EXPECT_EQ(t::RunCommand("xmlsec1 --verify --trusted-pem '" + certificado + "'" + idAttr + "'" +
                                (dir / "assinada.xml").string() + "' 2>&1",
                            &saida),
              0)
        << saida;
}

}  // namespace
}  // namespace zorv::fiscal

#pragma once
// Signs a written message with xmlsec1 and a throw-away key, as the services sign it.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/testsupport.h"

namespace zorv::fiscal::testutil {

// A throw-away key and self-signed certificate.
class ChaveDeTeste {
public:
    static const ChaveDeTeste& instancia() {
        static const ChaveDeTeste c;
        return c;
    }
    // "key.pem,cert.pem", as xmlsec1 --privkey-pem takes them.
    std::string pem() const { return (dir_ / "key.pem").string() + "," + (dir_ / "cert.pem").string(); }

private:
    ChaveDeTeste() {
        test::RunCommand("openssl req -x509 -newkey rsa:2048 -nodes -subj /CN=zorv-teste -days 2 -keyout '" +
                         (dir_ / "key.pem").string() + "' -out '" + (dir_ / "cert.pem").string() + "' >/dev/null 2>&1");
    }
    test::TempDir dir_;
};

// Inserts a signature template after the (first) element, referencing its Id, and signs it
// with xmlsec1; empty (and a test failure) when xmlsec1 refuses.
inline std::string AssinarElemento(const std::string& xml, const std::string& elemento) {
    const std::string abre = "<" + elemento + " Id=\"";
    const std::size_t p = xml.find(abre);
    if (p == std::string::npos) {
        ADD_FAILURE() << "sem " << abre;
        return {};
    }
    const std::size_t ini = p + abre.size();
    const std::string id = xml.substr(ini, xml.find('"', ini) - ini);
    const std::string dsig = "http://www.w3.org/2000/09/xmldsig#";
    const std::string c14n = "http://www.w3.org/TR/2001/REC-xml-c14n-20010315";
    const std::string modelo =
        "<Signature xmlns=\"" + dsig + "\"><SignedInfo><CanonicalizationMethod Algorithm=\"" + c14n +
        "\"/><SignatureMethod Algorithm=\"" + dsig + "rsa-sha1\"/><Reference URI=\"#" + id +
        "\"><Transforms><Transform Algorithm=\"" + dsig + "enveloped-signature\"/><Transform Algorithm=\"" + c14n +
        "\"/></Transforms><DigestMethod Algorithm=\"" + dsig +
        "sha1\"/><DigestValue/></Reference></SignedInfo><SignatureValue/><KeyInfo><X509Data/></KeyInfo></Signature>";
    std::string doc = xml;
    const std::string fecha = "</" + elemento + ">";
    doc.insert(doc.find(fecha) + fecha.size(), modelo);
    test::TempDir dir;
    test::WriteFile(dir / "in.xml", doc);
    std::string saida;
    const int rc =
        test::RunCommand("xmlsec1 --sign --privkey-pem '" + ChaveDeTeste::instancia().pem() +
                             "' --id-attr:Id http://www.portalfiscal.inf.br/nfe:" + elemento + " --output '" +
                             (dir / "out.xml").string() + "' '" + (dir / "in.xml").string() + "' 2>&1",
                         &saida);
    EXPECT_EQ(rc, 0) << saida;
    return rc == 0 ? test::ReadFile(dir / "out.xml") : std::string();
}

}  // namespace zorv::fiscal::testutil

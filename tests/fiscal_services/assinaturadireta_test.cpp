/*
 * Checks that signing an invoice text straight from its bytes gives the same result as signing it
 * through xmlsec. The tests fill NFC-e invoices in the fixture's component, take their text and
 * compare TDFeSSL::AssinarGerado with TDFeSSL::Assinar. CanonizarTextoGerado separates the two
 * groups of texts. Where it returns a value, the digest and the signed text must match xmlsec's
 * and verify with xmlsec1. Where it returns none, both calls must still agree on the signed text
 * or on the error message.
 */
#include "fiscal/services/assinaturadireta.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QCryptographicHash>
#include <random>

#include "fiscal/model/util/zorvutil_xml.h"
#include "fiscal/model/xml/nfew.h"
#include "fiscal/services/notasfiscais.h"
#include "fiscal/services/zorvnfe.h"
#include "tests/fiscal_services/notafiscalteste.h"
#include "tests/support/testsupport.h"

namespace zorv::fiscal {
namespace {

std::string sha1Base64(const std::string& texto) {
    return QCryptographicHash::hash(QByteArray::fromStdString(texto), QCryptographicHash::Sha1)
        .toBase64()
        .toStdString();
}

// Only the first occurrence is replaced, so in an invoice of ten items at most one item changes. A
// text that is not found fails the test but comes back unaltered, since replace would throw if it
// were given npos as its position.
std::string trocar(std::string xml, const std::string& de, const std::string& para) {
    const auto p = xml.find(de);
    EXPECT_NE(p, std::string::npos) << de;
    if (p != std::string::npos) xml.replace(p, de.size(), para);
    return xml;
}

class AssinaturaDiretaTest : public ::testing::Test {
protected:
    void SetUp() override { zorv::test::ConfigurarNFCeOffline(nfe_, docs_.str()); }

    // Count() is read after Add(), so the invoice number moves on with each call, starting from
    // 3001, and invoices of one test do not share a number.
    NotaFiscal& nota(int itens) {
        NotaFiscal& n = nfe_.NotasFiscais().Add();
        zorv::test::PreencherNFCe(n, 3000 + static_cast<int>(nfe_.NotasFiscais().Count()), itens);
        return n;
    }
    // The writer's own text, without the declaration NotaFiscal adds.
    static std::string escrito(NotaFiscal& n, bool retirarAcentos = true, bool retirarEspacos = true) {
        TNFeW w(n.NFe);
        w.Gerador.Opcoes.RetirarAcentos = retirarAcentos;
        w.Gerador.Opcoes.RetirarEspacos = retirarEspacos;
        w.GerarXML();
        return w.Gerador.ArquivoFormatoXML;
    }

    // The text signed straight from its bytes is the xmlsec signature of it, byte for byte, its
    // canonical infNFe gives xmlsec's digest, and xmlsec1 verifies it.
    void conferirDireto(const std::string& xml) {
        // An empty result stops only this helper, because ASSERT returns from the function it
        // stands in; the caller's loop goes on to its next case.
        const auto canonico = detail::CanonizarTextoGerado(xml);
        ASSERT_TRUE(canonico.has_value()) << xml;
        TDFeSSL& ssl = nfe_.SSL();
        const std::string viaXmlsec = ssl.Assinar(xml, "NFe", "infNFe");
        // Hashing the canonical text here shows a wrong canonical form on its own, apart from the
        // comparison of the two signed texts below.
        EXPECT_EQ(sha1Base64(canonico->canonico), LerConteudoTag(viaXmlsec, "DigestValue")) << canonico->canonico;
        const std::string direto = ssl.AssinarGerado(xml, "NFe", "infNFe");
        EXPECT_EQ(direto, viaXmlsec);
        EXPECT_EQ(zorv::test::Xmlsec1Verificar(direto), "") << direto;
    }

    // Declared before nfe_, so the component is destroyed first, while its document folder still
    // exists.
    zorv::test::TempDir docs_;
    TZorvNFe nfe_;
};

TEST_F(AssinaturaDiretaTest, WritersTextsAreSignedAsXmlsecSignsThem) {
    NotaFiscal& n = nota(10);
    n.NFe.infNFeSupl.qrCode = "http://www.fazenda.sp.gov.br/nfce/qrcode?chNFe=1&nVersao=100";
    const std::string semDeclaracao = escrito(n);
    const std::string item = "<cProd>P1</cProd>";
    struct Caso {
        const char* nome;
        std::string xml;
    };
    // Braced initialisers are evaluated from left to right, so n.GerarXML() has run before nota(1)
    // adds another invoice to the list, and the reference n is not used after that. The later
    // cases work on the copy in semDeclaracao.
    const Caso casos[] = {
        {"as NotaFiscal signs it", n.GerarXML()},
        {"no declaration", semDeclaracao},
        {"one item", escrito(nota(1))},
        {"references and entities",
         trocar(semDeclaracao, item, "<cProd>A&apos;B&#39;C&quot;D&#xE9;E&#233;F&gt;G>H&amp;I&lt;J\tK</cProd>")},
        {"accents declared UTF-8", ConverterXMLParaUTF8(trocar(semDeclaracao, item, "<cProd>AÇÃO é €𝄞</cProd>"))},
        {"accents undeclared", trocar(semDeclaracao, item, "<cProd>AÇÃO é €𝄞</cProd>")},
        {"CDATA inside infNFe", trocar(semDeclaracao, item, "<cProd>A<![CDATA[<&>\"']]>B</cProd>")},
        {"empty elements", trocar(semDeclaracao, item, "<cProd></cProd><x/><y a=\"1\" ></y>")},
        {"attributes out of order", trocar(semDeclaracao, "<det nItem=\"1\">", "<det zz=\"2\" nItem=\"1\" Aa=\"3\">")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        conferirDireto(c.xml);
    }
}

// Texts the direct path does not take are signed through xmlsec as before.
TEST_F(AssinaturaDiretaTest, OtherTextsGoThroughXmlsec) {
    NotaFiscal& n = nota(2);
    const std::string xml = escrito(n);
    const std::string item = "<cProd>P1</cProd>";
    // A writer of its own is needed here, because escrito() has no parameter for indentation.
    TNFeW indentado(n.NFe);
    indentado.Gerador.Opcoes.IdentarXML = true;
    indentado.GerarXML();
    struct Caso {
        const char* nome;
        std::string xml;
    };
    const Caso casos[] = {
        {"indented", indentado.Gerador.ArquivoFormatoXML},
        {"comment", trocar(xml, item, "<cProd>ITEM<!-- x --></cProd>")},
        {"other declaration", "<?xml version=\"1.0\" encoding=\"utf-8\"?>" + xml},
        {"line break reference", trocar(xml, item, "<cProd>A&#10;B</cProd>")},
        {"carriage return", trocar(xml, item, "<cProd>A\rB</cProd>")},
        {"namespace of its own", trocar(xml, item, "<cProd xmlns=\"urn:x\">A</cProd>")},
        {"prefixed element", trocar(xml, item, "<p:cProd xmlns:p=\"urn:x\">A</p:cProd>")},
        {"single quotes", trocar(xml, "<det nItem=\"1\">", "<det nItem='1'>")},
        {"greater-than in a value", trocar(xml, "<det nItem=\"1\">", "<det nItem=\"1\" a=\"&gt;>\">")},
        {"accent in CDATA", trocar(xml, item, "<cProd><![CDATA[é]]></cProd>")},
        {"signed already", trocar(xml, "</NFe>", "<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\"/></NFe>")},
    };
    TDFeSSL& ssl = nfe_.SSL();
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_FALSE(detail::CanonizarTextoGerado(c.xml).has_value());
        // Each call has its own try block, and whatever it does not produce stays empty. The two
        // comparisons below thus cover both outcomes: equal texts with two empty messages, or two
        // empty texts with the same message.
        std::string viaXmlsec, erroXmlsec, gerado, erroGerado;
        try {
            viaXmlsec = ssl.Assinar(c.xml, "NFe", "infNFe");
        } catch (const std::exception& e) {
            erroXmlsec = e.what();
        }
        try {
            gerado = ssl.AssinarGerado(c.xml, "NFe", "infNFe");
        } catch (const std::exception& e) {
            erroGerado = e.what();
        }
        EXPECT_EQ(gerado, viaXmlsec);
        EXPECT_EQ(erroGerado, erroXmlsec);
    }
}

// Invoices filled at random with the characters a shop types: each is signed as xmlsec signs it.
TEST_F(AssinaturaDiretaTest, RandomlyFilledInvoicesAreSignedAsXmlsecSignsThem) {
    // Pieces are joined without separators, so markup characters, entity-like text and line breaks
    // meet in varying orders. Accented characters are whole strings, so a draw cannot cut a UTF-8
    // sequence in half.
    static const std::vector<std::string> pedacos = {"a",    "Z",  "9",   " ",     "  ", "&", "<", ">",  "\"",
                                                     "'",    "á",  "Ç",   "ã",     "é",  "€", ";", "\r", "\n",
                                                     "\r\n", "\t", "]]>", "&amp;", "ü",  "º", "-", "/"};
    // The fixed seed gives the same sequence of numbers on each run, so a case that fails can be
    // run again.
    std::mt19937 gerador(20261227);
    // Puts minimo to minimo + 19 pieces between X and Y: texto(0) can give just "XY", while
    // texto(5) holds 5 to 24 pieces. The two letters keep drawn blanks and line breaks away from
    // the ends of the value.
    const auto texto = [&](std::size_t minimo) {
        std::string r = "X";
        const std::size_t n = minimo + gerador() % 20;
        for (std::size_t i = 0; i < n; ++i) r += pedacos[gerador() % pedacos.size()];
        return r + "Y";
    };
    for (int caso = 0; caso < 30; ++caso) {
        SCOPED_TRACE("caso " + std::to_string(caso));
        NotaFiscal& n = nota(1 + static_cast<int>(gerador() % 4));
        n.NFe.Emit.xNome = texto(1);
        n.NFe.Emit.xFant = texto(1);
        n.NFe.Emit.EnderEmit.xLgr = texto(1);
        for (int i = 0; i < n.NFe.Det.Count(); ++i) {
            n.NFe.Det.Items(i).Prod.xProd = texto(2);
            n.NFe.Det.Items(i).infAdProd = texto(0);
        }
        n.NFe.InfAdic.infCpl = texto(5);
        const std::string xml = escrito(n, gerador() % 2 == 0, gerador() % 2 == 0);
        // The last draw decides whether the text also goes through ConverterXMLParaUTF8, so both
        // forms are covered by the same check.
        conferirDireto(gerador() % 2 == 0 ? xml : ConverterXMLParaUTF8(xml));
    }
}

}  // namespace
}  // namespace zorv::fiscal

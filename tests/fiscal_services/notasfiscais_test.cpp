/*
 * Tests the invoice collection and its items without contacting any service: defaults, generation,
 * signing, schema validation, saving, loading and file names. Invoices are filled by the shared
 * helper, turned into XML by the component and then checked by its own methods and by external
 * tools. Loading tests use a second component, so that nothing left in the first can make them
 * pass.
 */
#include "fiscal/services/notasfiscais.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "fiscal/model/util/zorvutil_xml.h"
#include "fiscal/services/zorvnfe.h"
#include "tests/fiscal_services/notafiscalteste.h"
#include "tests/support/fiscal/certificadosteste.h"
#include "tests/support/testsupport.h"

namespace zorv::fiscal {
namespace {

using zorv::test::Certificados;
using zorv::test::MensagemDe;
using zorv::test::ReadFile;
using zorv::test::TempDir;

// docs_ is declared before nfe_, so the component is destroyed while its folder still exists.
class TNotasFiscaisTest : public ::testing::Test {
protected:
    void SetUp() override { zorv::test::ConfigurarNFCeOffline(nfe_, docs_.str()); }
    NotaFiscal& novaNota(int nNF) {
        NotaFiscal& n = nfe_.NotasFiscais().Add();
        zorv::test::PreencherNFCe(n, nNF, 2);
        return n;
    }
    TempDir docs_;
    TZorvNFe nfe_;
};

TEST_F(TNotasFiscaisTest, NewInvoiceTakesTheSettingsDefaults) {
    // Set before Add, because a new invoice takes its environment from the settings when it is
    // created.
    nfe_.Configuracoes().WebServices().SetAmbiente(taProducao);
    const NotaFiscal& n = nfe_.NotasFiscais().Add();
    EXPECT_EQ(n.NFe.Ide.modelo, 65);
    EXPECT_EQ(n.NFe.infNFe.Versao(), 3.10);
    EXPECT_EQ(n.NFe.Ide.tpAmb, taProducao);
    EXPECT_EQ(n.NFe.Ide.verProc, "ZorvNFe");
    EXPECT_EQ(n.NFe.Emit.EnderEmit.nro, "SEM NUMERO");
    EXPECT_EQ(n.NFe.Dest.EnderDest.cPais, 1058);
}

TEST_F(TNotasFiscaisTest, SignedInvoiceValidatesAndIsSavedUnderItsKey) {
    NotaFiscal& n = novaNota(2001);
    n.Assinar();
    EXPECT_FALSE(n.TextoAssinado.empty());
    // Signing replaces the generated text too, so both fields hold the same signed document.
    EXPECT_EQ(n.TextoAssinado, n.TextoXML);
    EXPECT_EQ(n.NFe.signature.URI, n.NumID());
    // A SHA-1 digest has 20 bytes, which is 28 characters in base64.
    EXPECT_EQ(n.NFe.signature.DigestValue.size(), 28u);
    EXPECT_NO_THROW(n.Validar());
    EXPECT_EQ(zorv::test::XmllintSchema(n.TextoAssinado, "nfe_v3.10.xsd"), "");
    EXPECT_EQ(zorv::test::Xmlsec1Verificar(n.TextoAssinado), "");
    // The fixture sets the folder but asks for no saving: signing itself has written the file.
    EXPECT_EQ(ReadFile(docs_ / (n.NumID() + "-nfe.xml")), n.TextoAssinado);

    EXPECT_TRUE(n.GravarXML("copia.xml", (docs_ / "outra").string()));
    EXPECT_EQ(n.NomeArquivo, (docs_ / "outra" / "copia.xml").string());
    EXPECT_TRUE(std::filesystem::exists(docs_ / "outra" / "copia.xml"));
}

TEST_F(TNotasFiscaisTest, MissingProtocolNeverEmptiesTheSignedInvoice) {
    NotaFiscal& n = novaNota(2002);
    n.Assinar();
    const std::string assinado = n.TextoXML;
    // An empty protocol file name gives nothing to join, and the signed text must survive that.
    n.MontarNFeProc("", "3.10");
    EXPECT_EQ(n.TextoXML, assinado);
}

TEST_F(TNotasFiscaisTest, SchemaFailureTextFollowsExibirErroSchema) {
    NotaFiscal& n = novaNota(2002);
    // An empty issuer name breaks the schema. The invoice is not signed beforehand, so Validar has
    // to produce the text by itself.
    n.NFe.Emit.xNome.clear();
    const std::string completa = MensagemDe([&] { n.Validar(); });
    EXPECT_EQ(completa, n.FalhaValidacaoCompleta);
    // rfind with position 0 tests for a prefix. The full message is the short one, a line break
    // and then the schema's details, hence the 2 added below.
    EXPECT_EQ(completa.rfind(n.FalhaValidacao + "\r\n", 0), 0u);
    EXPECT_GT(completa.size(), n.FalhaValidacao.size() + 2);
    nfe_.Configuracoes().Geral().SetExibirErroSchema(false);
    const std::string curta = MensagemDe([&] { n.Validar(); });
    EXPECT_EQ(curta, "Falha na validação dos dados da nota: 2002\r\n" + n.AlertasGeracao);
    EXPECT_FALSE(n.AlertasGeracao.empty());
}

TEST_F(TNotasFiscaisTest, CertificateOfAnotherCompanyIsRefused) {
    // Replaces the shop's certificate set in SetUp by one of another CNPJ; the issuer filled in
    // the invoice stays the shop.
    nfe_.Configuracoes().Certificados().SetArquivoPFX(Certificados().arquivo("other.pfx"));
    NotaFiscal& n = novaNota(2003);
    EXPECT_EQ(MensagemDe([&] { n.Assinar(); }), "O CNPJ do Documento é diferente do CNPJ do Certificado Digital");
    EXPECT_EQ(n.TextoAssinado, "");
}

TEST_F(TNotasFiscaisTest, LoadsEachInvoiceOfAJoinedText) {
    NotaFiscal& a = novaNota(2004);
    // The reference a is still used after this second Add, so the test relies on items keeping
    // their address as the collection grows.
    NotaFiscal& b = novaNota(2005);
    // An XML declaration may stand only at the start of a text, so it is removed before the two
    // invoices are joined.
    const std::string textoA = RemoverDeclaracaoXML(a.GerarXML());
    const std::string textoB = RemoverDeclaracaoXML(b.GerarXML());
    TZorvNFe outro;
    outro.Configuracoes().Geral().SetModeloDF(moNFCe);
    std::istringstream stream(textoA + textoB);
    // Moves the stream one character ahead. Loading has to start again from the beginning, or the
    // first invoice would lose its "<".
    stream.get();
    ASSERT_TRUE(outro.NotasFiscais().LoadFromStream(stream));
    ASSERT_EQ(outro.NotasFiscais().Count(), 2u);
    EXPECT_EQ(outro.NotasFiscais().Items(0).NumID(), a.NumID());
    EXPECT_EQ(outro.NotasFiscais().Items(1).NumID(), b.NumID());
    // "</NFe>" has 6 characters; the first text must end there and not run on into the second
    // invoice.
    EXPECT_EQ(outro.NotasFiscais().Items(0).TextoXML.substr(outro.NotasFiscais().Items(0).TextoXML.size() - 6),
              "</NFe>");
    EXPECT_EQ(outro.NotasFiscais().Items(1).NFe.Ide.nNF, 2005);
    TZorvNFe vazio;
    EXPECT_FALSE(vazio.NotasFiscais().LoadFromString("<nada/>"));
}

// Entity references are decoded once: a text that reads "&amp;" stays "&amp;" through a round trip.
TEST_F(TNotasFiscaisTest, EntitiesAreDecodedOnceWhenRead) {
    NotaFiscal& a = novaNota(2007);
    // The field holds the five characters "&amp;" literally, so writing escapes their "&" again
    // and gives "&amp;amp;".
    a.NFe.Emit.xNome = "EMPRESA &amp; FILHOS";
    a.NFe.Det[1].Prod.xProd = "CAIXA &lt;G&gt; A & B";
    const std::string texto = a.GerarXML();
    ASSERT_NE(texto.find("<xNome>EMPRESA &amp;amp; FILHOS</xNome>"), std::string::npos);
    ASSERT_NE(texto.find("<xProd>CAIXA &amp;lt;G&amp;gt; A &amp; B</xProd>"), std::string::npos) << texto;
    TZorvNFe outro;
    outro.Configuracoes().Geral().SetModeloDF(moNFCe);
    NotaFiscal& lida = outro.NotasFiscais().Add();
    ASSERT_TRUE(lida.LerXML(texto));
    EXPECT_EQ(lida.NFe.Emit.xNome, "EMPRESA &amp; FILHOS");
    EXPECT_EQ(lida.NFe.Det[1].Prod.xProd, "CAIXA &lt;G&gt; A & B");
    // Writing the invoice just read must give back the same text, which would fail if an entity
    // were decoded twice.
    EXPECT_EQ(lida.GerarXML(), texto);
}

TEST_F(TNotasFiscaisTest, ReadingTheXmlOfAnUnsignedLoadedInvoiceSignsIt) {
    NotaFiscal& a = novaNota(2006);
    const std::string texto = a.GerarXML();
    // Removes the original, which a refers to; from here on just the copied text is used.
    nfe_.NotasFiscais().Clear();
    ASSERT_TRUE(nfe_.NotasFiscais().LoadFromString(texto));
    NotaFiscal& n = nfe_.NotasFiscais().Items(0);
    EXPECT_EQ(n.TextoAssinado, "");
    // XML() signs when there is no signed text yet, whereas GerarXML above left the invoice
    // unsigned.
    const std::string assinado = n.XML();
    EXPECT_NE(assinado.find("<Signature"), std::string::npos);
    EXPECT_EQ(zorv::test::Xmlsec1Verificar(assinado), "");
}

TEST_F(TNotasFiscaisTest, NamesAndPrintingNeedAnIdAndAPrinter) {
    NotaFiscal& n = nfe_.NotasFiscais().Add();
    EXPECT_EQ(MensagemDe([&] { n.CalcularNomeArquivo(); }), "ID Inválido. Impossível Salvar XML");
    EXPECT_EQ(MensagemDe([&] { n.Imprimir(); }), "Componente DANFE não associado.");
    EXPECT_EQ(MensagemDe([&] { nfe_.NotasFiscais().Imprimir(); }), "Componente DANFE não associado.");
    // The Id carries the "NFe" prefix, but the file name uses the digits alone.
    n.NFe.infNFe.ID = "NFe35261211222333000181650010000020071123456780";
    EXPECT_EQ(n.CalcularNomeArquivoCompleto("", "/tmp/x"),
              "/tmp/x/35261211222333000181650010000020071123456780-nfe.xml");
    // A complete path given as the name wins over the folder argument.
    EXPECT_EQ(n.CalcularNomeArquivoCompleto("/a/b.xml", "/tmp/x"), "/a/b.xml");
}

}  // namespace
}  // namespace zorv::fiscal

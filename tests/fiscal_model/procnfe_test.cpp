/*
 * Checks the XML that TSignature and TProcNFe generate: a signature block, and an nfeProc document
 * joining a signed note with its protocol. The generating tests fill public fields, call GerarXML,
 * then read the text from Gerador.ArquivoFormatoXML and the problems from Gerador.ListaDeAlertas.
 * The note comes from XML_NFe or the file at PathNFe; the protocol comes from XML_prot, from a
 * saved reply file or from the separate fields, and GerarXML leaves the protocol it used in
 * XML_prot. Several results are also validated against the XSD schemas.
 */
#include "fiscal/model/mensagens/procnfe.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "fiscal/model/codigos/fusohorario.h"
#include "fiscal/model/xml/assinatura.h"
#include "fiscal/model/xml/leitor.h"
#include "platform/datetime.h"
#include "tests/fiscal_model/esquema_testutil.h"
#include "tests/support/testsupport.h"

namespace zorv::fiscal {
namespace {

using testutil::Amostra;
using testutil::ValidaNoEsquema;

// Must be the key of the DF sample note: the signature test puts it in URI and expects the
// sample's own Signature element back.
const char* const kChaveDF = "53151158716523000119650010000001752000001754";

// Returns the text after the first a up to the next b, or an empty string when a is absent. If b
// is absent, the count passed to substr is huge and is clamped, so the rest of s comes back.
// Callers that pass an opening such as "<protNFe" without its ">" get the attributes too, and put
// the tag text back around the result.
std::string between(const std::string& s, const std::string& a, const std::string& b) {
    auto p = s.find(a);
    if (p == std::string::npos) return {};
    p += a.size();
    return s.substr(p, s.find(b, p) - p);
}

// Sets no XML_prot and no path, so GerarXML has to build the protNFe from these fields. A test
// adds the note itself through PathNFe.
TProcNFe protocoloDosCampos() {
    TProcNFe p;
    p.Versao = "3.10";
    p.tpAmb = taHomologacao;
    p.verAplic = "DF-1.0";
    p.chNFe = kChaveDF;
    p.dhRecbto = platform::EncodeDate(2015, 11, 13) + platform::EncodeTime(11, 8, 10);
    p.nProt = "353150000000001";
    // Taken from the sample so that the protocol carries the digest of the very note it is joined
    // to.
    p.digVal = between(Amostra("nfce65_NFe_DF_hom_com_qrcode.xml"), "<DigestValue>", "</DigestValue>");
    p.cStat = 100;
    p.xMotivo = "Autorizado o uso da NF-e";
    return p;
}

TEST(SignatureTest, ValoresVaziosDaoElementosAbertosEFechados) {
    TSignature s;
    EXPECT_TRUE(s.GerarXML());
    const std::string& xml = s.Gerador.ArquivoFormatoXML;
    EXPECT_NE(xml.find("<DigestValue></DigestValue>"), std::string::npos);
    EXPECT_NE(xml.find("<SignatureValue></SignatureValue>"), std::string::npos);
    EXPECT_NE(xml.find("<X509Certificate></X509Certificate>"), std::string::npos);
    // rfind with position 0 can match only at the start, so this is a prefix test: the namespace
    // has to be on Signature and SignedInfo has to follow at once.
    EXPECT_EQ(xml.rfind("<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\"><SignedInfo>", 0), 0u);
}

TEST(SignatureTest, ValoresDaAmostraValidamNoEsquema) {
    const std::string nfe = Amostra("nfce65_NFe_DF_hom_com_qrcode.xml");
    TSignature s;
    s.URI = kChaveDF;
    s.DigestValue = between(nfe, "<DigestValue>", "</DigestValue>");
    s.SignatureValue = between(nfe, "<SignatureValue>", "</SignatureValue>");
    s.X509Certificate = between(nfe, "<X509Certificate>", "</X509Certificate>");
    // The sample's certificate is longer than 999 characters: written whole, with the size alert.
    EXPECT_FALSE(s.GerarXML());
    ASSERT_EQ(s.Gerador.ListaDeAlertas.size(), 1u);
    EXPECT_NE(s.Gerador.ListaDeAlertas[0].find("ID:XS21/X509Certificate(X509 Certificate) - Tamanho maior"),
              std::string::npos);
    // Compared character for character, so a change in element order, attributes or whitespace
    // fails here even if the schema would still accept it.
    EXPECT_EQ(s.Gerador.ArquivoFormatoXML, "<Signature" + between(nfe, "<Signature", "</Signature>") + "</Signature>");
    EXPECT_TRUE(ValidaNoEsquema(s.Gerador.ArquivoFormatoXML, "xmldsig-core-schema_v1.01.xsd"));
    EXPECT_EQ(s.Gerador.Opcoes.NivelIdentacao, 0);
}

// One character beyond the limit of 999 is enough to make GerarXML return false, yet the value is
// not cut. A false result therefore does not mean that the output is empty.
TEST(SignatureTest, CertificadoLongoAvisaMasEscreve) {
    TSignature s;
    s.X509Certificate = std::string(1000, 'A');
    EXPECT_FALSE(s.GerarXML());
    EXPECT_NE(s.Gerador.ArquivoFormatoXML.find(std::string(1000, 'A')), std::string::npos);
}

TEST(SignatureTest, AssignCopiaValores) {
    TSignature a, b;
    a.URI = "1";
    a.DigestValue = "d";
    a.Gerador.ArquivoFormatoXML = "x";
    b.Assign(a);
    // Equality leaves the generator out: a holds "x" in its output and b holds nothing, and they
    // still compare equal.
    EXPECT_EQ(b, a);
    EXPECT_EQ(b.Gerador.ArquivoFormatoXML, "");
}

TEST(ProcNFeTest, NfeProcDeNotaAssinadaValidaNoEsquema) {
    test::TempDir dir;
    test::WriteFile(dir / "nfe.xml", Amostra("nfce65_NFe_DF_hom_com_qrcode.xml"));
    TProcNFe p = protocoloDosCampos();
    p.PathNFe = (dir / "nfe.xml").string();
    ASSERT_TRUE(p.GerarXML());
    const std::string& xml = p.Gerador.ArquivoFormatoXML;
    EXPECT_EQ(xml.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?><nfeProc versao=\"3.10\" "
                        "xmlns=\"http://www.portalfiscal.inf.br/nfe\"><NFe xmlns",
                        0),
              0u);
    // The search starts at index 1 to step over the leading declaration, so a second one carried
    // in with the note file would be found. A declaration inside the document would make it
    // malformed.
    EXPECT_EQ(xml.find("<?xml", 1), std::string::npos);
    EXPECT_TRUE(ValidaNoEsquema(xml, "procNFe_v3.10.xsd"));
}

// XML_NFe may hold a whole nfeProc: the note is taken out of it and wrapped again. A protocol
// given in XML_prot is written unchanged, directly before the closing nfeProc tag.
TEST(ProcNFeTest, NfeProcDeAmostraReconstruidaComProtocoloRecebido) {
    const std::string proc = Amostra("nfce65_nfeProc_PR_prod_NFCeProd1.xml");
    TProcNFe p;
    p.Versao = "3.10";
    p.XML_NFe = proc;
    p.XML_prot = "<protNFe" + between(proc, "<protNFe", "</protNFe>") + "</protNFe>";
    ASSERT_TRUE(p.GerarXML());
    EXPECT_NE(p.Gerador.ArquivoFormatoXML.find(p.XML_prot + "</nfeProc>"), std::string::npos);
    EXPECT_TRUE(ValidaNoEsquema(p.Gerador.ArquivoFormatoXML, "procNFe_v3.10.xsd"));
}

TEST(ProcNFeTest, MotivoComCaracteresEspeciaisMantemXMLValido) {
    test::TempDir dir;
    test::WriteFile(dir / "nfe.xml", Amostra("nfce65_NFe_DF_hom_com_qrcode.xml"));
    TProcNFe p = protocoloDosCampos();
    p.PathNFe = (dir / "nfe.xml").string();
    p.xMotivo = "Rejeicao: A & B <teste>";
    ASSERT_TRUE(p.GerarXML());
    EXPECT_NE(p.XML_prot.find("<xMotivo>Rejeicao: A &amp; B &lt;teste&gt;</xMotivo>"), std::string::npos);
    EXPECT_TRUE(ValidaNoEsquema(p.Gerador.ArquivoFormatoXML, "procNFe_v3.10.xsd"));
    TLeitor l;
    l.Arquivo = p.Gerador.ArquivoFormatoXML;
    // The group has to be selected before LerCampo, which then reads the field from it. Getting
    // the raw text back shows that the value was escaped exactly once.
    l.ExtrairGrupo(1, "infProt");
    EXPECT_EQ(l.LerCampo(tcTexto, "xMotivo").AsString(), "Rejeicao: A & B <teste>");
}

TEST(ProcNFeTest, ProtocoloDosCamposIdEFuso) {
    test::TempDir dir;
    test::WriteFile(dir / "nfe.xml", Amostra("nfce65_NFe_DF_hom_com_qrcode.xml"));
    TProcNFe p = protocoloDosCampos();
    p.PathNFe = (dir / "nfe.xml").string();
    ASSERT_TRUE(p.GerarXML());
    EXPECT_EQ(p.chNFe, kChaveDF);
    EXPECT_NE(p.XML_prot.find("<infProt Id=\"ID353150000000001\">"), std::string::npos);
    // The offset is left open because this test does not set the time zone configuration; only its
    // presence and shape are fixed.
    EXPECT_TRUE(std::regex_search(p.XML_prot, std::regex("<dhRecbto>2015-11-13T11:08:10[-+][0-9]{2}:[0-9]{2}</")));

    TProcNFe q = protocoloDosCampos();
    q.PathNFe = p.PathNFe;
    // Version 2.00 writes the time without an offset, whereas 3.10 appends one. A protocol number
    // that already starts with "ID" must not get the prefix twice.
    q.Versao = "2.00";
    q.nProt = "ID353150000000001";
    ASSERT_TRUE(q.GerarXML());
    EXPECT_NE(q.XML_prot.find("<infProt Id=\"ID353150000000001\">"), std::string::npos);
    EXPECT_NE(q.XML_prot.find("<dhRecbto>2015-11-13T11:08:10</dhRecbto>"), std::string::npos);
}

// Per-state offsets for the duration of a test.
class FusoPorEstado {
public:
    // TimeZoneConf() is shared by the whole process, so the previous settings are copied before
    // the mode is changed.
    FusoPorEstado() {
        anterior_.Assign(TimeZoneConf());
        TimeZoneConf().SetModoDeteccao(tzPCN);
    }
    // Runs also when a failed ASSERT leaves the test early, so later tests do not inherit the
    // per-state mode.
    ~FusoPorEstado() { TimeZoneConf().Assign(anterior_); }

private:
    TTimeZoneConf anterior_;
};

// An application version starting with a state's letters selects that state: "AM3.10" gives
// -04:00, and "SP_NFE" gives -02:00 because São Paulo was on summer time in December 2016.
// "SVAN-3.10" names no state, so the key in the note decides: it starts with 13, Amazonas, hence
// -04:00.
TEST(ProcNFeTest, FusoDoEstadoDoAutorizadorOuDaChave) {
    FusoPorEstado fuso;
    test::TempDir dir;
    test::WriteFile(dir / "nfe.xml",
                    "<NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\"><infNFe Id=\"NFe"
                    "13161208897094000155550010000000041201601018\"></infNFe></NFe>");
    struct Caso {
        std::string verAplic, fuso;
    };
    for (const Caso& c : {Caso{"SVAN-3.10", "-04:00"}, Caso{"AM3.10", "-04:00"}, Caso{"SP_NFE", "-02:00"}}) {
        TProcNFe p;
        p.Versao = "3.10";
        p.PathNFe = (dir / "nfe.xml").string();
        p.verAplic = c.verAplic;
        p.nProt = "313160000000001";
        p.dhRecbto = platform::EncodeDate(2016, 12, 27) + platform::EncodeTime(16, 39, 27);
        ASSERT_TRUE(p.GerarXML());
        EXPECT_NE(p.XML_prot.find("<dhRecbto>2016-12-27T16:39:27" + c.fuso + "</dhRecbto>"), std::string::npos)
            << c.verAplic << ": " << p.XML_prot;
    }
}

TEST(ProcNFeTest, ProtocoloDaRespostaDoRecibo) {
    test::TempDir dir;
    test::WriteFile(dir / "nfe.xml", Amostra("nfce65_NFe_DF_hom_com_qrcode.xml"));
    const std::string prot =
        std::string("<protNFe versao=\"3.10\"><infProt><tpAmb>2</tpAmb><verAplic>DF</verAplic><chNFe>") + kChaveDF +
        "</chNFe><dhRecbto>2015-11-13T11:08:10-02:00</dhRecbto><nProt>353150000000002</nProt>"
        "<digVal>abc=</digVal><cStat>100</cStat><xMotivo>Autorizado o uso da NF-e</xMotivo></infProt></protNFe>";
    // The reply holds two protocols and the one for another key comes first, so taking the first
    // protNFe would fail. The entry has to be chosen by the note's chNFe; it is then copied
    // verbatim and its number loaded into nProt.
    test::WriteFile(dir / "ret.xml",
                    "<retConsReciNFe versao=\"3.10\"><cStat>104</cStat><protNFe versao=\"3.10\"><infProt><chNFe>"
                    "11111111111111111111111111111111111111111111</chNFe></infProt></protNFe>" +
                        prot + "</retConsReciNFe>");
    TProcNFe p;
    p.Versao = "3.10";
    p.PathNFe = (dir / "nfe.xml").string();
    p.PathRetConsReciNFe = (dir / "ret.xml").string();
    ASSERT_TRUE(p.GerarXML());
    EXPECT_EQ(p.nProt, "353150000000002");
    EXPECT_EQ(p.XML_prot, prot);
    EXPECT_TRUE(ValidaNoEsquema(p.Gerador.ArquivoFormatoXML, "procNFe_v3.10.xsd"));
}

// For a cancelled note (cStat 101) the date and number come from infCanc rather than infProt:
// nProt is 9, not 1, and the Id becomes "ID9". The status is read from the outer reply.
TEST(ProcNFeTest, ProtocoloDaConsultaCanceladaUsaInfCanc) {
    test::TempDir dir;
    test::WriteFile(dir / "nfe.xml", Amostra("nfce65_NFe_DF_hom_com_qrcode.xml"));
    test::WriteFile(dir / "sit.xml",
                    std::string("<retConsSitNFe versao=\"3.10\"><tpAmb>2</tpAmb><verAplic>DF</verAplic>"
                                "<cStat>101</cStat><xMotivo>Cancelamento de NF-e homologado</xMotivo><chNFe>") +
                        kChaveDF +
                        "</chNFe><infProt><dhRecbto>2015-11-13T11:08:10-02:00</dhRecbto><nProt>1</nProt></infProt>"
                        "<infCanc Id=\"x\"><dhRecbto>2015-11-14T09:00:00-02:00</dhRecbto><nProt>9</nProt></infCanc>"
                        "</retConsSitNFe>");
    TProcNFe p;
    p.Versao = "3.10";
    p.PathNFe = (dir / "nfe.xml").string();
    p.PathRetConsSitNFe = (dir / "sit.xml").string();
    ASSERT_TRUE(p.GerarXML());
    EXPECT_NE(p.XML_prot.find("<infProt Id=\"ID9\">"), std::string::npos);
    EXPECT_NE(p.XML_prot.find("<dhRecbto>2015-11-14T09:00:00-02:00</dhRecbto><nProt>9</nProt>"), std::string::npos);
    EXPECT_NE(p.XML_prot.find("<cStat>101</cStat>"), std::string::npos);
}

TEST(ProcNFeTest, SoNotaNaoEscreveNada) {
    TProcNFe p;
    p.XML_NFe = Amostra("nfce65_NFe_DF_hom_com_qrcode.xml");
    // A note without any protocol data is no error, but nothing is written. Callers have to look
    // at the output as well as the result.
    EXPECT_TRUE(p.GerarXML());
    EXPECT_EQ(p.Gerador.ArquivoFormatoXML, "");
}

TEST(ProcNFeTest, ArquivosAusentesDaoAlertas) {
    TProcNFe p;
    p.Gerador.Opcoes.FormatoAlerta = "%ID%:%MSG%";
    p.PathNFe = "/nao/existe.xml";
    EXPECT_FALSE(p.GerarXML());
    // The whole list is compared, so the order of the alerts counts too. Only PathNFe is set, yet
    // the protocol side adds its own alerts, because checking goes on after the first problem.
    EXPECT_EQ(p.Gerador.ListaDeAlertas,
              (std::vector<std::string>{"XR04:Arquivo não encontrado", "XR01:Nenhum valor informado",
                                        "XR06:Arquivo não encontrado"}));
    EXPECT_EQ(p.Gerador.ArquivoFormatoXML, "");
}

TEST(ProcNFeTest, NotaSemNamespaceAvisaEmVezDeXMLQuebrado) {
    const std::string proc = Amostra("nfe55_nfeProc_SC_hom_with_proc.xml");
    TProcNFe p;
    p.Versao = "3.10";
    p.XML_NFe = proc;
    p.XML_prot = "<protNFe" + between(proc, "<protNFe", "</protNFe>") + "</protNFe>";
    // Same steps as the rebuilt PR sample above, but here the note is refused and the output stays
    // empty instead of holding a partial document.
    EXPECT_FALSE(p.GerarXML());
    EXPECT_EQ(p.Gerador.ArquivoFormatoXML, "");
}

TEST(ProcNFeTest, AssignCopiaTudoMenosGerador) {
    TProcNFe a = protocoloDosCampos();
    a.XML_NFe = "n";
    a.Gerador.ArquivoFormatoXML = "x";
    TProcNFe b;
    b.Assign(a);
    EXPECT_EQ(b, a);
    EXPECT_EQ(b.Gerador.ArquivoFormatoXML, "");
}

}  // namespace
}  // namespace zorv::fiscal

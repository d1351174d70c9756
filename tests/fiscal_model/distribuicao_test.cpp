/*
 * Checks the messages of the services that list, distribute and download invoices and manage CSC
 * codes. On the request side a message object is filled, GerarXML writes the text into Gerador,
 * and problems are collected in its list of alerts. On the reply side the text goes into
 * Leitor.Arquivo, LerXML parses it, and the fields and collections are compared. Compressed bodies
 * are made with the system's gzip and base64 tools, so the program's decoder is tested against an
 * outside encoder. The last tests feed the readers foreign, cut and altered texts.
 */
#include <gtest/gtest.h>

#include <string>

#include "fiscal/model/mensagens/admcscnfce.h"
#include "fiscal/model/mensagens/consnfedest.h"
#include "fiscal/model/mensagens/distdfeint.h"
#include "fiscal/model/mensagens/downloadnfe.h"
#include "fiscal/model/mensagens/retadmcscnfce.h"
#include "fiscal/model/mensagens/retconsnfedest.h"
#include "fiscal/model/mensagens/retdistdfeint.h"
#include "fiscal/model/mensagens/retdownloadnfe.h"
#include "fiscal/model/util/excecoes.h"
#include "fiscal/model/util/zorvutil_codificacao.h"
#include "fiscal/model/util/zorvutil_xml.h"
#include "platform/datetime.h"
#include "tests/fiscal_model/esquema_testutil.h"
#include "tests/support/testsupport.h"

namespace zorv::fiscal {
namespace {

using testutil::Amostra;
using testutil::ValidaNoEsquema;

// kResNFe and kResEvento are built from this string when the program starts. Globals in one source
// file are initialised from top to bottom, so this definition has to stay above theirs.
const std::string kNS = "http://www.portalfiscal.inf.br/nfe";
// The sample invoice carries the same key, which lets the tests compare handwritten summaries and
// the full document with one constant.
const char* const kChave = "42161208897094000155550010000000041201601018";

// The text compressed by the gzip tool and encoded by the base64 tool.
std::string gzipBase64(const std::string& texto) {
    test::TempDir dir;
    test::WriteFile(dir / "doc", texto);
    std::string saida;
    // Passing the text through a file spares it from shell quoting, since XML is full of quotes
    // and angle brackets. The option -w0 stops base64 from breaking lines, so the body is one
    // unbroken run of characters. A failed command is reported, but the function still returns
    // what it captured.
    EXPECT_EQ(test::RunCommand("gzip -9 -c '" + (dir / "doc").string() + "' | base64 -w0", &saida), 0);
    return saida;
}

// A few kB of gzip that inflate to 9 MiB of zeros.
std::string bombaGzipBase64() {
    std::string saida;
    EXPECT_EQ(test::RunCommand("head -c 9437184 /dev/zero | gzip -9 -c | base64 -w0", &saida), 0);
    // Deflate shrinks zeros by about a thousand to one, so 9437184 bytes become some 9 kB, or 12
    // kB in Base64. The bound proves that the input itself is small, and a refusal must therefore
    // come from the size after inflating.
    EXPECT_LT(saida.size(), 20000u);
    return saida;
}

// Expects the reader to refuse with the program's exception naming the document.
template <class Leitor>
void confereRecusa(Leitor& r, const std::string& texto, const std::string& nome) {
    // The caller chooses a name that occurs in the document, such as its NSU or key, and the
    // message must contain it so that a user can tell which item was refused. An exception of
    // another type is not caught here and fails the test.
    r.Leitor.Arquivo = texto;
    try {
        r.LerXML();
        ADD_FAILURE() << "aceitou " << nome;
    } catch (const EZorvDFeException& e) {
        EXPECT_NE(std::string(e.what()).find(nome), std::string::npos) << e.what();
    }
}

std::string nfeProcAmostra() { return Amostra("nfe55_nfeProc_SC_hom_with_proc.xml"); }

// ---- requests

TEST(ConsNFeDestTest, TextoEsperado) {
    TConsNFeDest c;
    // Punctuation in the CNPJ is dropped when writing, and the unset ultNSU comes out as 0 instead
    // of being left out. The enumerations are written as their codes, not their names.
    c.tpAmb = taHomologacao;
    c.CNPJ = "08.897.094/0001-55";
    c.indNFe = inSemManifestacaoComCiencia;
    c.indEmi = ieRaizCNPJDiferente;
    c.Versao = "1.01";
    EXPECT_TRUE(c.GerarXML());
    EXPECT_EQ(c.Gerador.ArquivoFormatoXML,
              "<consNFeDest xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"1.01\"><tpAmb>2</tpAmb>"
              "<xServ>CONSULTAR NFE DEST</xServ><CNPJ>08897094000155</CNPJ><indNFe>1</indNFe><indEmi>1</indEmi>"
              "<ultNSU>0</ultNSU></consNFeDest>");
    c.ultNSU = "123";
    // Just the last check digit changes, from 5 to 6. GerarXML then returns false with one alert
    // but still writes the whole text, so a caller must look at the result and not at whether
    // there is XML.
    c.CNPJ = "08897094000156";
    EXPECT_FALSE(c.GerarXML());
    EXPECT_NE(c.Gerador.ArquivoFormatoXML.find("<ultNSU>123</ultNSU>"), std::string::npos);
    ASSERT_EQ(c.Gerador.ListaDeAlertas.size(), 1u);
    EXPECT_NE(c.Gerador.ListaDeAlertas[0].find("Conteúdo inválido"), std::string::npos);
}

TEST(AdmCSCNFCeTest, TextoEsperadoPorOperacao) {
    TAdmCSCNFCe a;
    a.tpAmb = taHomologacao;
    a.raizCNPJ = "08897094";
    a.Versao = "1.00";
    // A query writes no dadosCsc group. The revocation further down does, and there idCsc is
    // padded to six digits: 1 becomes 000001. The same object serves both calls, so the second
    // text must replace the first.
    a.indOP = ioConsultaCSC;
    EXPECT_TRUE(a.GerarXML());
    EXPECT_EQ(a.Gerador.ArquivoFormatoXML,
              "<admCscNFCe xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"1.00\"><tpAmb>2</tpAmb>"
              "<indOp>1</indOp><raizCNPJ>08897094</raizCNPJ></admCscNFCe>");
    a.indOP = ioRevogaCSC;
    a.idCsc = 1;
    a.codigoCsc = "0123456789ABCDEF";
    EXPECT_TRUE(a.GerarXML());
    EXPECT_EQ(a.Gerador.ArquivoFormatoXML,
              "<admCscNFCe xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"1.00\"><tpAmb>2</tpAmb>"
              "<indOp>3</indOp><raizCNPJ>08897094</raizCNPJ><dadosCsc><idCsc>000001</idCsc>"
              "<codigoCsc>0123456789ABCDEF</codigoCsc></dadosCsc></admCscNFCe>");
}

TEST(DownloadNFeTest, ValidaEConfereOcorrencias) {
    TDownloadNFe d;
    d.tpAmb = taHomologacao;
    d.CNPJ = "08.897.094/0001-55";
    d.Versao = "1.00";
    d.Chaves.Add().chNFe = kChave;
    ASSERT_TRUE(d.GerarXML());
    EXPECT_TRUE(ValidaNoEsquema(d.Gerador.ArquivoFormatoXML, "downloadNFe_v1.00.xsd"));

    // One key is already in the list, so starting at 1 brings the total to 11, one above the limit
    // of 10.
    for (int i = 1; i < 11; ++i) d.Chaves.Add().chNFe = kChave;
    EXPECT_FALSE(d.GerarXML());
    std::size_t n = 0;
    // Moving p one past each hit is what ends the search, because find would otherwise return the
    // same position again. The count shows that the surplus key is written and merely reported,
    // not cut off.
    for (std::size_t p = 0; (p = d.Gerador.ArquivoFormatoXML.find("<chNFe>", p)) != std::string::npos; ++p) ++n;
    EXPECT_EQ(n, 11u);
    ASSERT_EQ(d.Gerador.ListaDeAlertas.size(), 1u);
    EXPECT_NE(d.Gerador.ListaDeAlertas[0].find("Número de ocorrências maior que o máximo permitido - Máximo 10"),
              std::string::npos);

    d.Chaves.Clear();
    EXPECT_FALSE(d.GerarXML());
    // The failed call before this one left an alert too. Finding just one here shows that GerarXML
    // empties the list before it starts.
    ASSERT_EQ(d.Gerador.ListaDeAlertas.size(), 1u);
    EXPECT_NE(d.Gerador.ListaDeAlertas[0].find("Número de ocorrências menor que o mínimo permitido - Mínimo 1"),
              std::string::npos);
}

TEST(DistDFeIntTest, NSUComQuinzeDigitosDentroDoCorpo) {
    struct Caso {
        const char* nsu;
        const char* ultNSU;
        const char* grupo;
    };
    // A filled NSU asks for that one document through consNSU. With NSU empty the request becomes
    // distNSU, which continues after ultNSU. Numbers are padded to 15 digits, so 4567 gets eleven
    // zeros in front, and an empty or non-numeric ultNSU is written as fifteen zeros.
    const Caso casos[] = {
        {"123", "", "<consNSU><NSU>000000000000123</NSU></consNSU>"},
        {"", "", "<distNSU><ultNSU>000000000000000</ultNSU></distNSU>"},
        {"", "4567", "<distNSU><ultNSU>000000000004567</ultNSU></distNSU>"},
        {"", "abc", "<distNSU><ultNSU>000000000000000</ultNSU></distNSU>"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.nsu) + "/" + c.ultNSU);
        TDistDFeInt d;
        d.Versao = "1.01";
        d.tpAmb = taHomologacao;
        d.cUFAutor = 42;
        d.CNPJCPF = "08897094000155";
        d.NSU = c.nsu;
        d.ultNSU = c.ultNSU;
        EXPECT_TRUE(d.GerarXML());
        const std::string& xml = d.Gerador.ArquivoFormatoXML;
        EXPECT_NE(xml.find(c.grupo), std::string::npos) << xml;
        // The generated text must start and end with the nfeDadosMsg wrapper, with nothing outside
        // it.
        ASSERT_EQ(xml.rfind("<nfeDadosMsg>", 0), 0u) << xml;
        const std::string fim = "</nfeDadosMsg>";
        ASSERT_EQ(xml.substr(xml.size() - fim.size()), fim);
        // The wrapper belongs to the service call and not to the message, so its content is taken
        // out before the schema check, which expects distDFeInt as the root.
        EXPECT_TRUE(ValidaNoEsquema(ExtrairConteudoElemento(xml, "nfeDadosMsg"), "distDFeInt_v1.01.xsd"));
    }
}

// ---- replies

std::string docZip(const std::string& nsu, const std::string& schema, const std::string& doc) {
    // The schema attribute is a file name with its version, and the reader picks the kind of
    // document from it. The body is the compressed document, so the outer reply shows none of its
    // tags.
    return "<docZip NSU=\"" + nsu + "\" schema=\"" + schema + "\">" + gzipBase64(doc) + "</docZip>";
}

std::string retDist(const std::string& docs) {
    // The fixed fields are the values that the tests expect back, for example cStat 138 and maxNSU
    // ending in 10. A caller supplies just the docZip elements, and their NSUs need not match
    // ultNSU.
    return "<retDistDFeInt xmlns=\"" + kNS +
           "\" versao=\"1.01\"><tpAmb>2</tpAmb><verAplic>1.1.9</verAplic><cStat>138</cStat>"
           "<xMotivo>Documento(s) localizado(s)</xMotivo><dhResp>2017-01-12T10:00:00-02:00</dhResp>"
           "<ultNSU>000000000000003</ultNSU><maxNSU>000000000000010</maxNSU><loteDistDFeInt>" +
           docs + "</loteDistDFeInt></retDistDFeInt>";
}

// Differs on purpose from the full sample invoice in some fields, such as IE, so a test can tell
// which of the two sources filled a record.
const std::string kResNFe =
    "<resNFe xmlns=\"" + kNS + "\" versao=\"1.01\"><chNFe>" + kChave +
    "</chNFe><CNPJ>08897094000155</CNPJ><xNome>EMPRESA TESTE</xNome><IE>255555555</IE>"
    "<dhEmi>2016-12-27T16:39:22-02:00</dhEmi><tpNF>1</tpNF><vNF>1700.50</vNF>"
    "<digVal>sUtU5xKUqAA4/Gsmk1dY9O+chgA=</digVal><dhRecbto>2016-12-27T16:39:27-02:00</dhRecbto>"
    "<nProt>342160000822005</nProt><cSitNFe>3</cSitNFe></resNFe>";
const std::string kResEvento = "<resEvento xmlns=\"" + kNS +
                               "\" versao=\"1.01\"><cOrgao>42</cOrgao>"
                               "<CNPJ>08897094000155</CNPJ><chNFe>" +
                               kChave +
                               "</chNFe><dhEvento>2016-12-28T09:00:00-02:00</dhEvento><tpEvento>110111</tpEvento>"
                               "<nSeqEvento>1</nSeqEvento><xEvento>Cancelamento</xEvento>"
                               "<dhRecbto>2016-12-28T09:00:05-02:00</dhRecbto><nProt>342160000822099</nProt>"
                               "</resEvento>";

TEST(RetDistDFeIntTest, TresDocumentosCompactados) {
    // The handwritten summaries are checked against their schemas before they are compressed. Once
    // they are inside a docZip, the check of the outer reply sees only Base64 text.
    ASSERT_TRUE(ValidaNoEsquema(kResNFe, "resNFe_v1.01.xsd"));
    ASSERT_TRUE(ValidaNoEsquema(kResEvento, "resEvento_v1.01.xsd"));
    const std::string texto = retDist(docZip("000000000000001", "resNFe_v1.01.xsd", kResNFe) +
                                      docZip("000000000000002", "resEvento_v1.01.xsd", kResEvento) +
                                      docZip("000000000000003", "procNFe_v3.10.xsd", nfeProcAmostra()));
    ASSERT_TRUE(ValidaNoEsquema(texto, "retDistDFeInt_v1.01.xsd"));
    TRetDistDFeInt r;
    r.Leitor.Arquivo = texto;
    ASSERT_TRUE(r.LerXML());
    EXPECT_EQ(r.XML, texto);
    EXPECT_EQ(r.versao, "1.01");
    EXPECT_EQ(r.cStat, 138);
    EXPECT_EQ(r.ultNSU, "000000000000003");
    EXPECT_EQ(r.maxNSU, "000000000000010");
    // The reply says 10:00:00-02:00 and the field holds 10:00. The offset is dropped, not applied,
    // so the value is the local time of the sender.
    EXPECT_EQ(r.dhResp, platform::EncodeDate(2017, 1, 12) + platform::EncodeTime(10, 0, 0));
    ASSERT_EQ(r.docZip.Count(), 3);
    // XML is the unpacked document with a UTF-8 declaration in front, while InfZip, compared
    // below, is the unpacked text without it.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(r.docZip[i].XML.rfind(CDeclaracaoXMLUTF8, 0), 0u) << i;

    const TdocZipCollectionItem& res = r.docZip[0];
    EXPECT_EQ(res.NSU, "000000000000001");
    EXPECT_EQ(res.schema, schresNFe);
    EXPECT_EQ(res.InfZip, kResNFe);
    EXPECT_EQ(res.resNFe.chNFe, kChave);
    EXPECT_EQ(res.resNFe.CNPJCPF, "08897094000155");
    EXPECT_EQ(res.resNFe.xNome, "EMPRESA TESTE");
    EXPECT_EQ(res.resNFe.vNF, platform::Currency::fromDouble(1700.50));
    EXPECT_EQ(res.resNFe.nProt, "342160000822005");
    EXPECT_EQ(res.resNFe.dhEmi, platform::EncodeDate(2016, 12, 27) + platform::EncodeTime(16, 39, 22));
    // Codes start at 1 and enumeration values at 0, so code 3 in the summary is value 2.
    EXPECT_EQ(res.resNFe.cSitNFe, static_cast<TnfSituacaoNFe>(2));

    const TdocZipCollectionItem& ev = r.docZip[1];
    EXPECT_EQ(ev.schema, schresEvento);
    EXPECT_EQ(ev.resEvento.cOrgao, 42);
    EXPECT_EQ(ev.resEvento.tpEvento, teCancelamento);
    EXPECT_EQ(ev.resEvento.nSeqEvento, 1);
    EXPECT_EQ(ev.resEvento.xEvento, "Cancelamento");
    EXPECT_EQ(ev.resEvento.nProt, "342160000822099");

    // A full invoice has no resNFe element, yet the item's resNFe is filled from the invoice and
    // its protocol. Code that lists documents can then read one record for summaries and full
    // invoices alike.
    const TdocZipCollectionItem& proc = r.docZip[2];
    EXPECT_EQ(proc.schema, schprocNFe);
    EXPECT_EQ(proc.resNFe.chNFe, kChave);
    EXPECT_EQ(proc.resNFe.CNPJCPF, "08897094000155");
    // This is the IE of the sample invoice, not the 255555555 of kResNFe, so the record cannot
    // have been carried over from the first item.
    EXPECT_EQ(proc.resNFe.IE, "255422890");
    EXPECT_EQ(proc.resNFe.vNF, platform::Currency::fromDouble(1700.50));
    EXPECT_EQ(proc.resNFe.nProt, "342160000822005");
    EXPECT_EQ(proc.resNFe.digVal, "sUtU5xKUqAA4/Gsmk1dY9O+chgA=");
    EXPECT_EQ(proc.resNFe.tpNF, tnSaida);
    EXPECT_EQ(proc.resNFe.dhEmi, platform::EncodeDate(2016, 12, 27) + platform::EncodeTime(16, 39, 22));
}

TEST(RetDistDFeIntTest, SituacaoPeloStatusDoProtocolo) {
    // The situation of a full invoice is derived from its protocol status: 100 gives value 0, 110
    // gives 1 and 101 gives 2. These are the same values that the cSitNFe codes 1, 2 and 3
    // produce.
    const std::pair<const char*, int> casos[] = {{"100", 0}, {"110", 1}, {"101", 2}};
    for (const auto& [cStat, situacao] : casos) {
        SCOPED_TRACE(cStat);
        std::string doc = nfeProcAmostra();
        const std::string de = "<cStat>100</cStat><xMotivo>Autorizado";
        doc.replace(doc.find(de), 17, std::string("<cStat>") + cStat + "</cStat>");
        TRetDistDFeInt r;
        r.Leitor.Arquivo = retDist(docZip("000000000000005", "procNFe_v3.10.xsd", doc));
        ASSERT_TRUE(r.LerXML());
        ASSERT_EQ(r.docZip.Count(), 1);
        EXPECT_EQ(r.docZip[0].resNFe.cSitNFe, static_cast<TnfSituacaoNFe>(situacao));
    }
}

TEST(RetDistDFeIntTest, LeEventoRegistrado) {
    const std::string evento = Amostra("procEventoNFe_cancel_SC_hom.xml");
    TRetDistDFeInt r;
    r.Leitor.Arquivo = retDist(docZip("000000000000007", "procEventoNFe_v1.00.xsd", evento));
    ASSERT_TRUE(r.LerXML());
    ASSERT_EQ(r.docZip.Count(), 1);
    const distdfe::TprocEvento& p = r.docZip[0].procEvento;
    EXPECT_EQ(r.docZip[0].schema, schprocEventoNFe);
    EXPECT_EQ(p.tpEvento, teCancelamento);
    // The identifier starts with the letters ID followed by the event type, here 110111, so this
    // agrees with tpEvento above.
    EXPECT_EQ(p.Id.substr(0, 8), "ID110111");
    EXPECT_FALSE(p.chNFe.empty());
    // The event sent and the registration returned both carry the key. Comparing them shows that
    // the two parts were read from their own groups and belong together.
    EXPECT_EQ(p.RetInfEvento.chNFe, p.chNFe);
    EXPECT_EQ(p.RetInfEvento.cStat, 135);
    EXPECT_FALSE(p.detEvento.nProt.empty());
    EXPECT_FALSE(p.detEvento.xJust.empty());
    EXPECT_EQ(p.detEvento.versao, "1.00");
}

TEST(RetDistDFeIntTest, CorpoInvalidoRecusadoPeloNSU) {
    const std::string nsu = "000000000000042";
    // Forty Base64 characters are exactly 30 bytes, so the text still decodes and the failure
    // comes from the gzip stream ending early, not from the encoding.
    const std::string gzipRuim =
        "<docZip NSU=\"" + nsu + "\" schema=\"resNFe_v1.01.xsd\">" + gzipBase64(kResNFe).substr(0, 40) + "</docZip>";
    // Each row breaks at a later stage: the Base64 text, the gzip format, the end of the stream
    // and finally the inflated size. The refusal must name the NSU in all four.
    const std::pair<const char*, std::string> casos[] = {
        {"nao Base64", "<docZip NSU=\"" + nsu + "\" schema=\"resNFe_v1.01.xsd\">@@@ nao e base64 @@@</docZip>"},
        {"nao gzip", "<docZip NSU=\"" + nsu + "\" schema=\"resNFe_v1.01.xsd\">bmFvIGUgZ3ppcA==</docZip>"},
        {"gzip cortado", gzipRuim},
        {"bomba", "<docZip NSU=\"" + nsu + "\" schema=\"resNFe_v1.01.xsd\">" + bombaGzipBase64() + "</docZip>"},
    };
    for (const auto& [nome, doc] : casos) {
        SCOPED_TRACE(nome);
        TRetDistDFeInt r;
        confereRecusa(r, retDist(doc), nsu);
    }
}

std::string retDownload(const std::string& itens) {
    // Builds the outer reply around the given items. The status 139 here is that of the whole
    // request, while each retNFe has its own.
    return "<retDownloadNFe xmlns=\"" + kNS +
           "\" versao=\"1.00\"><tpAmb>2</tpAmb><verAplic>AN_1.0.0</verAplic><cStat>139</cStat>"
           "<xMotivo>Pedido de Download processado</xMotivo><dhResp>2017-01-12T10:00:00-02:00</dhResp>" +
           itens + "</retDownloadNFe>";
}

std::string retNFe(const std::string& corpo) {
    return std::string("<retNFe><chNFe>") + kChave +
           "</chNFe><cStat>140</cStat><xMotivo>Download disponibilizado</xMotivo>" + corpo + "</retNFe>";
}

TEST(RetDownloadNFeTest, TresFormasDaoONfeProc) {
    const std::string proc = nfeProcAmostra();
    // The invoice is taken out of nfeProc and given its own namespace attribute, since it travels
    // here as a document by itself.
    const std::string nfe = "<NFe xmlns=\"" + kNS + "\">" + ExtrairConteudoElemento(proc, "NFe", false) + "</NFe>";
    const std::string prot = LerConteudoTag(proc, "protNFe", true);
    ASSERT_FALSE(prot.empty());
    const std::string zip = retNFe("<procNFeZip>" + gzipBase64(proc) + "</procNFeZip>");
    const std::string grupoZip = retNFe("<procNFeGrupoZip><NFeZip>" + gzipBase64(nfe) + "</NFeZip><protNFeZip>" +
                                        gzipBase64(prot) + "</protNFeZip></procNFeGrupoZip>");
    const std::string simples = retNFe("<procNFe>" + proc + "</procNFe>");
    // The two zipped forms are the published schema's; the plain procNFe element is not in it.
    ASSERT_TRUE(ValidaNoEsquema(retDownload(zip + grupoZip), "retDownloadNFe_v1.00.xsd"));
    EXPECT_FALSE(ValidaNoEsquema(retDownload(simples), "retDownloadNFe_v1.00.xsd")) << "elemento procNFe";

    // The plain form joins only after the schema checks above, because it would make the whole
    // reply invalid against the published schema. The reader has to accept it all the same.
    const std::string texto = retDownload(zip + grupoZip + simples);
    TRetDownloadNFe r;
    r.Leitor.Arquivo = texto;
    ASSERT_TRUE(r.LerXML());
    EXPECT_EQ(r.XML, texto);
    EXPECT_EQ(r.cStat, 139);
    EXPECT_EQ(r.versao, "1.00");
    ASSERT_EQ(r.retNFe.Count(), 3);
    const platform::TDateTime emissao = platform::EncodeDate(2016, 12, 27) + platform::EncodeTime(16, 39, 22);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const TRetNFeCollectionItem& it = r.retNFe[i];
        EXPECT_EQ(it.chNFe, kChave);
        EXPECT_EQ(it.cStat, 140);
        // The retNFe element has no emission date. It comes from the invoice, so a right value
        // shows that the unpacked content was read in each of the three forms.
        EXPECT_EQ(it.dhEmi, emissao);
        EXPECT_EQ(it.procNFe.rfind("<nfeProc", 0), 0u) << it.procNFe.substr(0, 80);
        // The three forms must end in the same shape: nfeProc as the root with no XML declaration
        // in front, so the text can be stored or embedded without more handling.
        EXPECT_EQ(it.procNFe.find("<?xml"), std::string::npos);
        EXPECT_NE(it.procNFe.find("<infNFe Id=\"NFe" + std::string(kChave)), std::string::npos);
        EXPECT_NE(it.procNFe.find("<nProt>342160000822005</nProt>"), std::string::npos);
    }
    EXPECT_EQ(r.retNFe[0].NFeZip, proc);
    EXPECT_EQ(r.retNFe[1].NFeZip, nfe);
    EXPECT_EQ(r.retNFe[1].ProtNFeZip, prot);
    // When the invoice and its protocol come in separate bodies, the reader joins them into an
    // nfeProc, invoice first. The comparison is literal, so even the order of the two attributes
    // matters.
    EXPECT_EQ(r.retNFe[1].procNFe, "<nfeProc versao=\"3.10\" xmlns=\"" + kNS + "\">" + nfe + prot + "</nfeProc>");
    EXPECT_EQ(r.retNFe[2].procNFe, RemoverDeclaracaoXML(proc));
}

TEST(RetDownloadNFeTest, CorpoInvalidoRecusadoPelaChave) {
    // The last row has an invoice that unpacks and a protocol that does not. The item must still
    // be refused, because an invoice without its protocol would look complete. The key is the name
    // to expect here, as these items have no NSU.
    const std::pair<const char*, std::string> casos[] = {
        {"nao Base64", "<procNFeZip>%%%</procNFeZip>"},
        {"nao gzip", "<procNFeZip>bmFvIGUgZ3ppcA==</procNFeZip>"},
        {"bomba", "<procNFeZip>" + bombaGzipBase64() + "</procNFeZip>"},
        {"protocolo nao gzip", "<procNFeGrupoZip><NFeZip>" + gzipBase64("<NFe/>") +
                                   "</NFeZip><protNFeZip>QUJD</protNFeZip></procNFeGrupoZip>"},
    };
    for (const auto& [nome, corpo] : casos) {
        SCOPED_TRACE(nome);
        TRetDownloadNFe r;
        confereRecusa(r, retDownload(retNFe(corpo)), kChave);
    }
}

TEST(RetConsNFeDestTest, LeResumosDaLista) {
    // Each ret element holds one kind of record: an invoice, a cancellation or a correction
    // letter. The first uses CPF and the second CNPJ, and both must land in CNPJCPF.
    const std::string texto =
        "<retConsNFeDest xmlns=\"" + kNS +
        "\" versao=\"1.01\"><tpAmb>2</tpAmb><verAplic>AN_1.0</verAplic><cStat>138</cStat>"
        "<xMotivo>Documento localizado</xMotivo><dhResp>2017-01-12T10:00:00-02:00</dhResp><indCont>1</indCont>"
        "<ultNSU>000000000000020</ultNSU>"
        "<ret><resNFe NSU=\"000000000000011\"><chNFe>" +
        std::string(kChave) +
        "</chNFe><CPF>12345678909</CPF><xNome>FULANO</xNome><IE>ISENTO</IE><dEmi>2016-12-27</dEmi><tpNF>1</tpNF>"
        "<vNF>10.50</vNF><digVal>abc=</digVal><dhRecbto>2016-12-27T16:39:27-02:00</dhRecbto><cSitNFe>1</cSitNFe>"
        "<cSitConf>2</cSitConf></resNFe></ret>"
        "<ret><resCanc NSU=\"000000000000012\"><chNFe>" +
        kChave +
        "</chNFe><CNPJ>08897094000155</CNPJ><cSitNFe>3</cSitNFe></resCanc></ret>"
        "<ret><resCCe NSU=\"000000000000013\"><chNFe>" +
        kChave +
        "</chNFe><dhEvento>2016-12-28T09:00:00-02:00</dhEvento><tpEvento>110110</tpEvento><nSeqEvento>2</nSeqEvento>"
        "<descEvento>Carta de Correcao</descEvento><xCorrecao>Troca do endereco</xCorrecao><tpNF>1</tpNF>"
        "<dhRecbto>2016-12-28T09:00:05-02:00</dhRecbto></resCCe></ret></retConsNFeDest>";
    TRetConsNFeDest r;
    r.Leitor.Arquivo = texto;
    ASSERT_TRUE(r.LerXML());
    EXPECT_EQ(r.XML, texto);
    EXPECT_EQ(r.cStat, 138);
    EXPECT_EQ(r.indCont, icPossuiMaisDocumentos);
    EXPECT_EQ(r.ultNSU, "000000000000020");
    ASSERT_EQ(r.ret.Count(), 3);
    EXPECT_EQ(r.ret[0].resNFe.NSU, "000000000000011");
    EXPECT_EQ(r.ret[0].resNFe.CNPJCPF, "12345678909");
    EXPECT_EQ(r.ret[0].resNFe.dEmi, platform::EncodeDate(2016, 12, 27));
    EXPECT_EQ(r.ret[0].resNFe.vNF, platform::Currency::fromDouble(10.50));
    EXPECT_EQ(r.ret[0].resNFe.cSitConf, static_cast<TnfSituacaoConfirmacao>(2));
    EXPECT_EQ(r.ret[1].resCanc.NSU, "000000000000012");
    EXPECT_EQ(r.ret[1].resCanc.CNPJCPF, "08897094000155");
    EXPECT_EQ(r.ret[1].resCanc.cSitNFe, static_cast<TnfSituacaoNFe>(2));
    // An item has room for the three kinds, and those not present in its ret element keep their
    // default values.
    EXPECT_EQ(r.ret[1].resNFe, TresNFe{});
    EXPECT_EQ(r.ret[2].resCCe.tpEvento, teCCe);
    EXPECT_EQ(r.ret[2].resCCe.nSeqEvento, 2);
    EXPECT_EQ(r.ret[2].resCCe.xCorrecao, "Troca do endereco");

    TRetConsNFeDest semRet;
    semRet.Leitor.Arquivo = "<retConsNFeDest versao=\"1.01\"><cStat>137</cStat></retConsNFeDest>";
    ASSERT_TRUE(semRet.LerXML());
    // A reply without a ret element still gives one item with default values. Callers therefore
    // cannot take a count of 1 to mean that a document was found.
    ASSERT_EQ(semRet.ret.Count(), 1);
    EXPECT_EQ(semRet.ret[0], TRetCollectionItem{});
}

TEST(RetAdmCSCNFCeTest, CodigosDevolvidosOuUmVazio) {
    TRetAdmCSCNFCe r;
    r.Leitor.Arquivo = "<retAdmCscNFCe xmlns=\"" + kNS +
                       "\" versao=\"1.00\"><tpAmb>2</tpAmb><indOp>1</indOp><cStat>150</cStat>"
                       "<xMotivo>Consulta realizada</xMotivo><dadosCsc><idCsc>000001</idCsc>"
                       "<codigoCsc>AAAABBBBCCCCDDDD</codigoCsc></dadosCsc><dadosCsc><idCsc>000002</idCsc>"
                       "<codigoCsc>EEEEFFFFGGGGHHHH</codigoCsc></dadosCsc></retAdmCscNFCe>";
    ASSERT_TRUE(r.LerXML());
    EXPECT_EQ(r.cStat, 150);
    EXPECT_EQ(r.indOP, ioConsultaCSC);
    ASSERT_EQ(r.dadosCsc.Count(), 2);
    // The code is written with six digits and read as a number, so 000002 becomes 2.
    EXPECT_EQ(r.dadosCsc[1].idCsc, 2);
    EXPECT_EQ(r.dadosCsc[1].codigoCsc, "EEEEFFFFGGGGHHHH");

    TRetAdmCSCNFCe vazio;
    vazio.Leitor.Arquivo = "<retAdmCscNFCe versao=\"1.00\"><indOp>3</indOp><cStat>151</cStat></retAdmCscNFCe>";
    ASSERT_TRUE(vazio.LerXML());
    EXPECT_EQ(vazio.indOP, ioRevogaCSC);
    // As in the list of received invoices, a reply without the group gives one default item, and
    // an idCsc of 0 marks it as empty.
    ASSERT_EQ(vazio.dadosCsc.Count(), 1);
    EXPECT_EQ(vazio.dadosCsc[0].idCsc, 0);
}

TEST(RespostasServicosTest, SemRaizDaoFalso) {
    TRetConsNFeDest a;
    TRetDownloadNFe b;
    TRetAdmCSCNFCe c;
    TRetDistDFeInt d;
    // The assignments run from right to left, so the four readers get the same text. A page
    // without the expected root is an ordinary result, false with no exception, and XML keeps the
    // text so that the caller can show it.
    a.Leitor.Arquivo = b.Leitor.Arquivo = c.Leitor.Arquivo = d.Leitor.Arquivo = "<html><body>erro</body></html>";
    EXPECT_FALSE(a.LerXML());
    EXPECT_FALSE(b.LerXML());
    EXPECT_FALSE(c.LerXML());
    EXPECT_FALSE(d.LerXML());
    EXPECT_EQ(a.XML, "<html><body>erro</body></html>");
}

// Every prefix and a few mutations of real replies either read or fail with the program's exception.
TEST(RespostasServicosTest, CortadasOuMutadasNaoQuebram) {
    const std::string dist = retDist(docZip("000000000000001", "resNFe_v1.01.xsd", kResNFe) +
                                     docZip("000000000000003", "procNFe_v3.10.xsd", nfeProcAmostra()));
    const std::string down = retDownload(retNFe("<procNFeZip>" + gzipBase64(nfeProcAmostra()) + "</procNFeZip>"));
    // There is nothing to compare: the test passes when the call returns or throws a platform
    // exception. An exception of another type leaves the lambda and fails the test, and a crash
    // ends the program.
    auto tenta = [](auto& r, const std::string& t) {
        r.Leitor.Arquivo = t;
        try {
            r.LerXML();
        } catch (const platform::Exception&) {
        }
    };
    for (const std::string& base : {dist, down}) {
        // The step of 7 keeps the run short while the cuts still fall inside tags, attributes and
        // Base64 text. The first prefix is empty. New readers are made for each cut, so nothing
        // left by an earlier failure can hide a problem.
        for (std::size_t n = 0; n <= base.size(); n += 7) {
            const std::string t = base.substr(0, n);
            TRetDistDFeInt a;
            TRetDownloadNFe b;
            tenta(a, t);
            tenta(b, t);
        }
        // One character is replaced at every 97th position. The empty string deletes it, and the
        // longer ones shift the rest of the text and can damage a tag or the Base64 padding. Since
        // p stays below the size, replace cannot throw.
        for (const char* troca : {"<", ">", "\"", "/", "", "docZip", "=="}) {
            for (std::size_t p = 0; p < base.size(); p += 97) {
                std::string t = base;
                t.replace(p, 1, troca);
                TRetDistDFeInt a;
                TRetDownloadNFe b;
                TRetConsNFeDest c;
                TRetAdmCSCNFCe d;
                tenta(a, t);
                tenta(b, t);
                tenta(c, t);
                tenta(d, t);
            }
        }
    }
}

}  // namespace
}  // namespace zorv::fiscal

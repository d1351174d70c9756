/*
 * Exercises both directions of the service messages. A request object gets its fields and a
 * Versao, GerarXML builds the text in Gerador.ArquivoFormatoXML and returns false when a field is
 * not acceptable. A reply object gets its text in Leitor.Arquivo, and LerXML then fills the public
 * fields and returns whether it recognised the reply. Input comes from stored samples or from XML
 * assembled here, and much of it is checked against the XSD files so that both sides are tested on
 * documents of the right shape.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "fiscal/model/mensagens/conscad.h"
#include "fiscal/model/mensagens/consrecinfe.h"
#include "fiscal/model/mensagens/conssitnfe.h"
#include "fiscal/model/mensagens/consstatserv.h"
#include "fiscal/model/mensagens/retconscad.h"
#include "fiscal/model/mensagens/retconsrecinfe.h"
#include "fiscal/model/mensagens/retconssitnfe.h"
#include "fiscal/model/mensagens/retconsstatserv.h"
#include "fiscal/model/mensagens/retenvnfe.h"
#include "platform/datetime.h"
#include "platform/exception.h"
#include "tests/fiscal_model/esquema_testutil.h"

namespace zorv::fiscal {
namespace {

using testutil::Amostra;
using testutil::ValidaNoEsquema;

// Goes into expected requests and hand-built replies alike. It has no space at either end, so the
// text before it ends with one and the text after it begins with one.
const char* const kNs = "xmlns=\"http://www.portalfiscal.inf.br/nfe\"";

// A TDateTime is a day number plus a fraction of a day, so date and time simply add up. There is
// no parameter for a UTC offset: the tests expect the clock time as written, so
// 2016-03-15T10:20:30-03:00 is compared with 10:20:30.
platform::TDateTime dh(int y, int m, int d, int h, int n, int s) {
    return platform::EncodeDate(y, m, d) + platform::EncodeTime(h, n, s);
}

// The search resumes after the inserted text, so para may contain de without being replaced again.
// The pattern de must not be empty, because an empty pattern matches at every position and the
// loop would not end.
std::string troca(std::string s, const std::string& de, const std::string& para) {
    for (auto p = s.find(de); p != std::string::npos; p = s.find(de, p + para.size())) s.replace(p, de.size(), para);
    return s;
}

TEST(ConsStatServTest, EscreveEValida) {
    TConsStatServ c;
    c.tpAmb = taHomologacao;
    c.cUF = 35;
    c.Versao = "3.10";
    EXPECT_TRUE(c.GerarXML());
    EXPECT_EQ(c.Gerador.ArquivoFormatoXML, std::string("<consStatServ ") + kNs +
                                               " versao=\"3.10\"><tpAmb>2</tpAmb><cUF>35</cUF><xServ>STATUS</xServ>"
                                               "</consStatServ>");
    EXPECT_TRUE(ValidaNoEsquema(c.Gerador.ArquivoFormatoXML, "consStatServ_v3.10.xsd"));
    // State code zero is still written, padded to two digits as 00, and GerarXML reports success.
    // The schema is left out of this second check.
    c.cUF = 0;
    EXPECT_TRUE(c.GerarXML());
    EXPECT_NE(c.Gerador.ArquivoFormatoXML.find("<cUF>00</cUF>"), std::string::npos);
}

TEST(ConsReciNFeTest, EscreveEValida) {
    TConsReciNFe c;
    c.tpAmb = taProducao;
    c.nRec = "423002169623858";
    c.Versao = "3.10";
    EXPECT_TRUE(c.GerarXML());
    EXPECT_TRUE(ValidaNoEsquema(c.Gerador.ArquivoFormatoXML, "consReciNFe_v3.10.xsd"));
    // Seven digits instead of the fifteen above. The same object is used again, so exactly one
    // alert also shows that the earlier successful call left none behind.
    c.nRec = "4230021";
    EXPECT_FALSE(c.GerarXML());
    // Has to be a fatal assertion, since the next line indexes the first alert.
    ASSERT_EQ(c.Gerador.ListaDeAlertas.size(), 1u);
    EXPECT_NE(c.Gerador.ListaDeAlertas[0].find("ID:BP04/nRec(Numero do recibo) - Tamanho menor"), std::string::npos);
}

TEST(ConsSitNFeTest, EscreveEValida) {
    TConsSitNFe c;
    c.tpAmb = taHomologacao;
    c.chNFe = "42161208897094000155550010000000041201601018";
    c.Versao = "3.10";
    EXPECT_TRUE(c.GerarXML());
    EXPECT_EQ(c.Gerador.ArquivoFormatoXML, std::string("<consSitNFe ") + kNs +
                                               " versao=\"3.10\"><tpAmb>2</tpAmb><xServ>CONSULTAR</xServ><chNFe>"
                                               "42161208897094000155550010000000041201601018</chNFe></consSitNFe>");
    EXPECT_TRUE(ValidaNoEsquema(c.Gerador.ArquivoFormatoXML, "consSitNFe_v3.10.xsd"));
    // Still 44 characters, with only the last one changed from 8 to X, so the refusal comes from
    // the content of the key and not from its length.
    c.chNFe = "4216120889709400015555001000000004120160101X";
    EXPECT_FALSE(c.GerarXML());
}

TEST(ConsCadTest, UmaIdentificacaoPorPrioridade) {
    struct Caso {
        std::string ie, cnpj, cpf, esperado;
    };
    // The first row fills IE and CNPJ and expects only IE; the second fills CNPJ and CPF and
    // expects only CNPJ; CPF is written when it stands alone. The order is therefore IE, CNPJ,
    // CPF, and just one of them reaches the XML.
    const std::vector<Caso> casos = {
        {"250318117", "08897094000155", "", "<IE>250318117</IE>"},
        {"", "08897094000155", "11144477735", "<CNPJ>08897094000155</CNPJ>"},
        {"", "", "11144477735", "<CPF>11144477735</CPF>"},
    };
    for (const auto& c : casos) {
        // A fresh message per row keeps an identification from one row out of the next.
        TConsCad m;
        m.UF = "SC";
        m.IE = c.ie;
        m.CNPJ = c.cnpj;
        m.CPF = c.cpf;
        m.Versao = "2.00";
        EXPECT_TRUE(m.GerarXML()) << c.esperado;
        EXPECT_EQ(m.Gerador.ArquivoFormatoXML, std::string("<ConsCad ") + kNs +
                                                   " versao=\"2.00\"><infCons><xServ>CONS-CAD</xServ><UF>SC</UF>" +
                                                   c.esperado + "</infCons></ConsCad>");
        EXPECT_TRUE(ValidaNoEsquema(m.Gerador.ArquivoFormatoXML, "consCad_v2.00.xsd"));
    }
}

TEST(RetConsStatServTest, LeRespostaSOAPReal) {
    TRetConsStatServ r;
    // The sample is handed over whole, with no unwrapping beforehand, so the reader itself has to
    // find the reply element inside it.
    r.Leitor.Arquivo = Amostra("soap_retConsStatServ_SP_107.xml");
    ASSERT_TRUE(r.LerXML());
    EXPECT_EQ(r.versao, "3.10");
    EXPECT_EQ(r.tpAmb, taHomologacao);
    EXPECT_EQ(r.verAplic, "SP_NFE_PL_008f");
    EXPECT_EQ(r.cStat, 107);
    EXPECT_EQ(r.xMotivo, "Serviço em Operação");
    EXPECT_EQ(r.cUF, 35);
    EXPECT_EQ(r.dhRecbto, dh(2015, 5, 31, 12, 24, 12));
    EXPECT_EQ(r.tMed, 1);
    // No separate flag tells whether an optional field was given: a date without a value is 0.0
    // and a text without one is empty.
    EXPECT_EQ(r.dhRetorno, 0.0);
    EXPECT_EQ(r.xObs, "");
}

TEST(RetEnvNFeTest, LeRespostaSincronaReal) {
    TretEnvNFe r;
    r.Leitor.Arquivo = Amostra("soap_retEnviNFe_sync_104_100_SC.xml");
    ASSERT_TRUE(r.LerXML());
    EXPECT_EQ(r.cStat, 104);
    EXPECT_EQ(r.xMotivo, "Lote processado");
    EXPECT_EQ(r.cUF, 42);
    EXPECT_EQ(r.verAplic, "SVRS201603081012");
    // This is the time of the batch. The protocol in the same sample is stamped one second
    // earlier, 16:39:27, as the renamed-root test below expects, so a reader that mixed up the two
    // dates would be caught.
    EXPECT_EQ(r.infRec.dhRecbto, dh(2016, 12, 27, 16, 39, 28));
    // A batch answered at once carries its result directly, so there is no receipt number to ask
    // for later.
    EXPECT_EQ(r.infRec.nRec, "");
}

TEST(RetEnvNFeTest, LeRespostaAssincrona) {
    // In this layout dhRecbto is a sibling of infRec, not a child, yet the model exposes it as
    // infRec.dhRecbto next to nRec and tMed, which do come from inside the group.
    const std::string xml = std::string("<retEnviNFe ") + kNs +
                            " versao=\"3.10\"><tpAmb>2</tpAmb><verAplic>SP_NFE_PL_008i2</verAplic><cStat>103</cStat>"
                            "<xMotivo>Lote recebido com sucesso</xMotivo><cUF>35</cUF>"
                            "<dhRecbto>2016-03-15T10:20:30-03:00</dhRecbto><infRec><nRec>351000012345678</nRec>"
                            "<tMed>2</tMed></infRec></retEnviNFe>";
    // Checking the handwritten XML first makes a mistake in the test data fail here instead of
    // looking like a reader error.
    ASSERT_TRUE(ValidaNoEsquema(xml, "retEnviNFe_v3.10.xsd"));
    TretEnvNFe r;
    r.Leitor.Arquivo = xml;
    ASSERT_TRUE(r.LerXML());
    EXPECT_EQ(r.cStat, 103);
    EXPECT_EQ(r.infRec.nRec, "351000012345678");
    EXPECT_EQ(r.infRec.tMed, 2);
    EXPECT_EQ(r.infRec.dhRecbto, dh(2016, 3, 15, 10, 20, 30));
}

TEST(RetConsSitNFeTest, LeLoteSincronoComRaizRenomeada) {
    TRetConsSitNFe r;
    // Renaming the root, in both its opening and closing tags, turns the batch reply into a query
    // reply that already holds a complete protNFe. The outer status stays 104 while the protocol
    // has its own, 100.
    r.Leitor.Arquivo = troca(Amostra("soap_retEnviNFe_sync_104_100_SC.xml"), "retEnviNFe", "retConsSitNFe");
    ASSERT_TRUE(r.LerXML());
    EXPECT_EQ(r.cStat, 104);
    EXPECT_EQ(r.protNFe.cStat, 100);
    EXPECT_EQ(r.protNFe.nProt, "342160000822005");
    EXPECT_EQ(r.protNFe.chNFe, "42161208897094000155550010000000041201601018");
    EXPECT_EQ(r.protNFe.digVal, "sUtU5xKUqAA4/Gsmk1dY9O+chgA=");
    EXPECT_EQ(r.protNFe.dhRecbto, dh(2016, 12, 27, 16, 39, 27));
    EXPECT_EQ(r.protNFe.xMotivo, "Autorizado o uso da NF-e");
    // Searching backwards from position 0 can only match at the start, so this is a prefix test.
    // With the next line, which compares the ten characters of the closing tag, it shows that
    // XMLprotNFe keeps the element with its own tags.
    EXPECT_EQ(r.XMLprotNFe.rfind("<protNFe versao=\"3.10\">", 0), 0u);
    EXPECT_EQ(r.XMLprotNFe.substr(r.XMLprotNFe.size() - 10), "</protNFe>");
    EXPECT_EQ(r.retCancNFe.cStat, 0);
}

// Builds the query reply for a cancelled invoice around a stored event. The sample is cut at its
// procEventoNFe tag because anything before it, such as an XML declaration, may not stand in the
// middle of a document. Whatever follows the tag is kept, so the sample has to end with that
// element. If the tag were absent, substr would throw.
std::string consultaCancelada() {
    const std::string evento = Amostra("procEventoNFe_cancel_SC_hom.xml");
    const std::string proc = evento.substr(evento.find("<procEventoNFe"));
    return std::string("<retConsSitNFe ") + kNs +
           " versao=\"3.10\"><tpAmb>2</tpAmb><verAplic>SVRS201610061504</verAplic><cStat>101</cStat>"
           "<xMotivo>Cancelamento de NF-e homologado</xMotivo><cUF>42</cUF>"
           "<dhRecbto>2017-01-03T08:55:10-02:00</dhRecbto>"
           "<chNFe>42170108897094000155550010000000051201601010</chNFe><protNFe versao=\"3.10\"><infProt>"
           "<tpAmb>2</tpAmb><verAplic>SVRS201610061504</verAplic>"
           "<chNFe>42170108897094000155550010000000051201601010</chNFe>"
           "<dhRecbto>2017-01-02T17:00:00-02:00</dhRecbto><nProt>342170000000903</nProt>"
           "<digVal>AcoglfmS7KCjv/XaaYO0T9ohlqM=</digVal><cStat>100</cStat>"
           "<xMotivo>Autorizado o uso da NF-e</xMotivo></infProt></protNFe>" +
           proc + "</retConsSitNFe>";
}

TEST(RetConsSitNFeTest, LeNotaCanceladaComEvento) {
    const std::string xml = consultaCancelada();
    ASSERT_TRUE(ValidaNoEsquema(xml, "retConsSitNFe_v3.10.xsd"));
    TRetConsSitNFe r;
    r.Leitor.Arquivo = xml;
    ASSERT_TRUE(r.LerXML());
    // Three statuses live side by side in this reply: 101 for the query, 100 for the original
    // authorisation and 135 for the cancellation event. Each must land in its own object.
    EXPECT_EQ(r.cStat, 101);
    EXPECT_EQ(r.chNfe, "42170108897094000155550010000000051201601010");
    EXPECT_EQ(r.dhRecbto, dh(2017, 1, 3, 8, 55, 10));
    EXPECT_EQ(r.protNFe.nProt, "342170000000903");
    EXPECT_EQ(r.protNFe.dhRecbto, dh(2017, 1, 2, 17, 0, 0));
    ASSERT_EQ(r.procEventoNFe.Count(), 1);
    // This reference points into the collection, so it is used only before the second LerXML,
    // which fills the collection anew.
    const TRetEventoNFe& ev = r.procEventoNFe.Items(0).RetEventoNFe;
    EXPECT_EQ(ev.InfEvento.tpEvento, teCancelamento);
    EXPECT_EQ(ev.InfEvento.detEvento.xJust, "Cancelamento para teste");
    ASSERT_EQ(ev.retEvento.Count(), 1);
    EXPECT_EQ(ev.retEvento.Items(0).RetInfEvento.cStat, 135);
    // Reading the same text again with the same object must replace the events. If they were
    // appended, the count would be 2.
    r.Leitor.Arquivo = xml;
    ASSERT_TRUE(r.LerXML());
    EXPECT_EQ(r.procEventoNFe.Count(), 1);
}

TEST(RetConsSitNFeTest, GrupoInfCancDoLeiauteAntigo) {
    TRetConsSitNFe r;
    // Here the cancellation comes as an infCanc group instead of an event, without a namespace and
    // with a date that has no offset. The protocol numbers 1 and 9 differ so that a value read
    // from the wrong group shows up.
    r.Leitor.Arquivo =
        "<retConsSitNFe versao=\"2.01\"><tpAmb>2</tpAmb><cStat>101</cStat><xMotivo>Cancelada</xMotivo>"
        "<protNFe versao=\"2.00\"><infProt><nProt>1</nProt><cStat>100</cStat></infProt></protNFe>"
        "<retCancNFe versao=\"2.00\"><infCanc><tpAmb>2</tpAmb><verAplic>SP</verAplic><cStat>101</cStat>"
        "<xMotivo>Cancelamento homologado</xMotivo><cUF>35</cUF><chNFe>3516</chNFe>"
        "<dhRecbto>2012-05-02T10:00:00</dhRecbto><nProt>9</nProt></infCanc></retCancNFe></retConsSitNFe>";
    ASSERT_TRUE(r.LerXML());
    EXPECT_EQ(r.protNFe.nProt, "1");
    EXPECT_EQ(r.retCancNFe.cStat, 101);
    EXPECT_EQ(r.retCancNFe.nProt, "9");
    // The four-digit key is accepted as it stands; reading does not enforce the length that
    // writing a request does.
    EXPECT_EQ(r.retCancNFe.chNFE, "3516");
    EXPECT_EQ(r.retCancNFe.cUF, 35);
    EXPECT_EQ(r.retCancNFe.dhRecbto, dh(2012, 5, 2, 10, 0, 0));
}

TEST(RetConsSitNFeTest, ChaveDesconhecidaNaoLeProtocolo) {
    const std::string xml = std::string("<retConsSitNFe ") + kNs +
                            " versao=\"3.10\"><tpAmb>2</tpAmb><verAplic>SVRS</verAplic><cStat>217</cStat>"
                            "<xMotivo>Rejeicao: NF-e nao consta na base de dados da SEFAZ</xMotivo><cUF>42</cUF>"
                            "<dhRecbto>2017-01-03T08:55:10-02:00</dhRecbto>"
                            "<chNFe>42170108897094000155550010000000051201601010</chNFe></retConsSitNFe>";
    ASSERT_TRUE(ValidaNoEsquema(xml, "retConsSitNFe_v3.10.xsd"));
    TRetConsSitNFe r;
    // Planted so that the later check for 0 means something: LerXML has to reset the cancellation
    // data even when the reply has no such group. A fresh object would hold 0 anyway.
    r.retCancNFe.cStat = 7;
    r.Leitor.Arquivo = xml;
    ASSERT_TRUE(r.LerXML());
    EXPECT_EQ(r.cStat, 217);
    EXPECT_EQ(r.protNFe.nProt, "");
    EXPECT_EQ(r.XMLprotNFe, "");
    EXPECT_EQ(r.retCancNFe.cStat, 0);
    EXPECT_EQ(r.procEventoNFe.Count(), 0);
}

TEST(RetConsReciNFeTest, LeDoisProtocolosReais) {
    TRetConsReciNFe r;
    r.Leitor.Arquivo = Amostra("soap_retConsReciNFe_two_ok_SC.xml");
    ASSERT_TRUE(r.LerXML());
    EXPECT_EQ(r.nRec, "423002169623858");
    EXPECT_EQ(r.cStat, 104);
    ASSERT_EQ(r.ProtNFe.Count(), 2);
    EXPECT_EQ(r.ProtNFe.Items(0).chNFe, "42161208897094000155550010000000021201601013");
    EXPECT_EQ(r.ProtNFe.Items(0).nProt, "342160000785247");
    EXPECT_EQ(r.ProtNFe.Items(0).dhRecbto, dh(2016, 12, 20, 16, 11, 28));
    EXPECT_EQ(r.ProtNFe.Items(1).nProt, "342160000820227");
    EXPECT_EQ(r.ProtNFe.Items(1).cStat, 100);
    EXPECT_EQ(r.ProtNFe.Items(1).tpAmb, taHomologacao);
    // Each item keeps the text of its own protNFe, so the digest is looked up in the second item
    // only.
    EXPECT_NE(r.ProtNFe.Items(1).XMLprotNFe.find("<digVal>eoBzPod21zF9/46jjOS2kLRyTPM=</digVal>"), std::string::npos);
}

TEST(RetConsReciNFeTest, LoteEmProcessamentoNaoTemProtocolos) {
    // Only the batch status and its message change; both protNFe elements stay in the text. The
    // expected count of 0 therefore shows that the reader goes by status 105, not by which
    // elements are present.
    const std::string xml =
        troca(troca(Amostra("soap_retConsReciNFe_two_ok_SC.xml"), "<cStat>104</cStat>", "<cStat>105</cStat>"),
              "Lote processado", "Lote em processamento");
    TRetConsReciNFe r;
    r.Leitor.Arquivo = xml;
    ASSERT_TRUE(r.LerXML());
    EXPECT_EQ(r.cStat, 105);
    EXPECT_EQ(r.ProtNFe.Count(), 0);
}

// Puts the given infCad elements at the end of infCons. An empty argument gives a reply without
// entries. The CNPJ written here belongs to the query itself and is separate from those of the
// entries.
std::string consultaCadastro(const std::string& infCad) {
    return std::string("<retConsCad ") + kNs +
           " versao=\"2.00\"><infCons><verAplic>SC-1</verAplic><cStat>111</cStat>"
           "<xMotivo>Consulta cadastro com uma ocorrencia</xMotivo><UF>SC</UF><CNPJ>08897094000155</CNPJ>"
           "<dhCons>2016-03-15T10:20:30-03:00</dhCons><cUF>42</cUF>" +
           infCad + "</infCons></retConsCad>";
}

TEST(RetConsCadTest, LeEntradasDoCadastro) {
    // The first entry has a CNPJ, dates and an address; the second has a CPF and none of these, so
    // values carried from one entry to the next would be visible.
    const std::string xml = consultaCadastro(
        "<infCad><IE>250318117</IE><CNPJ>08897094000155</CNPJ><UF>SC</UF><cSit>1</cSit><indCredNFe>1</indCredNFe>"
        "<indCredCTe>4</indCredCTe><xNome>NEOHOME COMERCIO</xNome><xRegApur>NORMAL</xRegApur><CNAE>4751201</CNAE>"
        "<dIniAtiv>2007-05-10</dIniAtiv><dUltSit>2010-01-02</dUltSit><ender><xLgr>RUA A</xLgr><nro>10</nro>"
        "<xBairro>CENTRO</xBairro><cMun>4205407</cMun><xMun>FLORIANOPOLIS</xMun><CEP>88010000</CEP></ender>"
        "</infCad><infCad><IE>250318118</IE><CPF>11144477735</CPF><UF>SC</UF><cSit>0</cSit>"
        "<indCredNFe>0</indCredNFe><indCredCTe>4</indCredCTe><xNome>FULANO</xNome></infCad>");
    ASSERT_TRUE(ValidaNoEsquema(xml, "retConsCad_v2.00.xsd"));
    TRetConsCad r;
    r.Leitor.Arquivo = xml;
    ASSERT_TRUE(r.LerXML());
    EXPECT_EQ(r.versao, "2.00");
    EXPECT_EQ(r.cStat, 111);
    EXPECT_EQ(r.dhCons, dh(2016, 3, 15, 10, 20, 30));
    ASSERT_EQ(r.InfCad.Count(), 2);
    const auto& a = r.InfCad.Items(0);
    EXPECT_EQ(a.CNPJ, "08897094000155");
    EXPECT_EQ(a.CNAE, 4751201);
    EXPECT_EQ(a.dIniAtiv, platform::EncodeDate(2007, 5, 10));
    // The entry has no dBaixa element, and an absent date reads as 0.0.
    EXPECT_EQ(a.dBaixa, 0.0);
    EXPECT_EQ(a.xMun, "FLORIANOPOLIS");
    EXPECT_EQ(a.CEP, 88010000);
    EXPECT_EQ(r.InfCad.Items(1).CPF, "11144477735");
    EXPECT_EQ(r.InfCad.Items(1).CNPJ, "");
    // infCons has no CPF of its own here, yet the reply-level field holds the one from the second
    // entry, because the lookup reaches into nested elements. A filled r.CPF is thus no proof that
    // the query was made by CPF.
    EXPECT_EQ(r.CPF, "11144477735");
}

TEST(RetConsCadTest, SemEntradasDaUmaVazia) {
    const std::string xml = consultaCadastro("");
    ASSERT_TRUE(ValidaNoEsquema(xml, "retConsCad_v2.00.xsd"));
    TRetConsCad r;
    r.Leitor.Arquivo = xml;
    ASSERT_TRUE(r.LerXML());
    // A reply without infCad still yields one entry with default values, so Count cannot be used
    // to tell that nothing was found.
    ASSERT_EQ(r.InfCad.Count(), 1);
    EXPECT_EQ(r.InfCad.Items(0), TInfCadCollectionItem{});
}

TEST(RetConsCadTest, CNPJCurtoGanhaZeros) {
    TRetConsCad r;
    // Numbers that lost leading zeros are padded back to full width: the ten-digit CPF becomes
    // 01144477735. A blank CNPJ stays empty instead of turning into fourteen zeros.
    r.Leitor.Arquivo =
        "<retConsCad versao=\"2.00\"><infCons><cStat>111</cStat><CNPJ>8897094000155</CNPJ>"
        "<infCad><CNPJ> </CNPJ><CPF>1144477735</CPF></infCad></infCons></retConsCad>";
    ASSERT_TRUE(r.LerXML());
    ASSERT_EQ(r.InfCad.Count(), 1);
    EXPECT_EQ(r.InfCad.Items(0).CNPJ, "");
    EXPECT_EQ(r.InfCad.Items(0).CPF, "01144477735");
    r.Leitor.Arquivo = "<retConsCad versao=\"2.00\"><infCons><CNPJ>8897094000155</CNPJ></infCons></retConsCad>";
    // Drops the entry of the first read before the object is used again. The second text checks
    // the same padding at reply level, from thirteen digits to fourteen.
    r.InfCad.Clear();
    ASSERT_TRUE(r.LerXML());
    EXPECT_EQ(r.CNPJ, "08897094000155");
}

TEST(RespostasTest, TruncadasOuMalformadasNaoQuebram) {
    // The cuts count bytes, and each must be shorter than its sample, since substr with a larger
    // length would return the whole document. The last row is a complete document of another kind.
    const std::vector<std::pair<std::string, std::string>> textos = {
        {"vazia", ""},
        {"lixo", "<<<>>>&&&"},
        {"status truncado", Amostra("soap_retConsStatServ_SP_107.xml").substr(0, 420)},
        {"recibo truncado", Amostra("soap_retConsReciNFe_two_ok_SC.xml").substr(0, 900)},
        {"lote truncado", Amostra("soap_retEnviNFe_sync_104_100_SC.xml").substr(0, 700)},
        {"outra resposta", Amostra("procEventoNFe_cancel_SC_hom.xml")},
    };
    // Every text goes through all five readers, so the whole status sample cut short is also tried
    // as a batch or a registry reply. The answer has to be false; an exception would fail the test
    // too.
    for (const auto& [nome, texto] : textos) {
        TRetConsStatServ a;
        a.Leitor.Arquivo = texto;
        EXPECT_FALSE(a.LerXML()) << nome;
        TretEnvNFe b;
        b.Leitor.Arquivo = texto;
        EXPECT_FALSE(b.LerXML()) << nome;
        TRetConsReciNFe c;
        c.Leitor.Arquivo = texto;
        EXPECT_FALSE(c.LerXML()) << nome;
        TRetConsSitNFe d;
        d.Leitor.Arquivo = texto;
        EXPECT_FALSE(d.LerXML()) << nome;
        TRetConsCad e;
        e.Leitor.Arquivo = texto;
        EXPECT_FALSE(e.LerXML()) << nome;
    }
}

TEST(RespostasTest, DataCortadaDaErroClaro) {
    TRetConsStatServ r;
    // The day has one digit instead of two. The root is the expected one, so this does not end in
    // a false result like the texts above: the conversion error passes through LerXML, and callers
    // have to handle both outcomes.
    r.Leitor.Arquivo =
        "<retConsStatServ versao=\"3.10\"><cStat>107</cStat><dhRecbto>2015-05-3</dhRecbto>"
        "</retConsStatServ>";
    EXPECT_THROW(r.LerXML(), platform::EConvertError);
}

}  // namespace
}  // namespace zorv::fiscal

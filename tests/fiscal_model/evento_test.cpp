/*
 * Builds NF-e event batches with TEventoNFe and reads replies with TRetEventoNFe, checking both
 * against literal XML, real samples and the published schemas. Writing tests start from
 * novoEvento, adjust the event it returns and call GerarXML, which fills the Id, the XML in
 * Gerador and the list of alerts. That XML is then signed by assinar before the schema check.
 * Reading tests load Leitor.Arquivo and call LerXML, after which the sent event is in InfEvento
 * and the answers are in retEvento. The last test joins both directions.
 */
#include <gtest/gtest.h>

#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "fiscal/model/codigos/fusohorario.h"
#include "fiscal/model/mensagens/eventonfe.h"
#include "fiscal/model/mensagens/reteventonfe.h"
#include "fiscal/model/util/excecoes.h"
#include "platform/datetime.h"
#include "tests/fiscal_model/assinatura_testutil.h"
#include "tests/fiscal_model/esquema_testutil.h"
#include "tests/support/testsupport.h"

namespace zorv::fiscal {
namespace {

using testutil::Amostra;
using testutil::ValidaNoEsquema;

// Access keys of 44 digits. The first two digits are the state code (35 or 42) and digits 21 and
// 22 are the document model, so kChaveSC and kChaveSC65 differ in one digit: 55 against 65. The
// tests rely on both positions.
const char* const kChaveSP = "35150300822602000124550010009923461099234656";
const char* const kChaveSC = "42170108897094000155550010000000051201601010";
const char* const kChaveSC65 = "42170108897094000155650010000000051201601010";

// Signs the (only) infEvento with xmlsec1.
std::string assinar(const std::string& xml) { return testutil::AssinarElemento(xml, "infEvento"); }

// Cuts the offset that follows a time, so 2024-02-01T14:07:05-03:00 becomes 2024-02-01T14:07:05.
// The pattern needs the T and the full time in front of the offset, which keeps other digits and
// hyphens in the XML untouched.
std::string semFuso(const std::string& s) {
    return std::regex_replace(s, std::regex("(T[0-9]{2}:[0-9]{2}:[0-9]{2})[-+][0-9]{2}:[0-9]{2}"), "$1");
}

// Adds one event to the batch and returns a reference into it, so later edits by the test reach
// the next GerarXML. cOrgao, Id and the detEvento fields are left for the test or the generator to
// fill.
TInfEvento& novoEvento(TEventoNFe& lote, TnfTpEvento tipo, const std::string& chave = kChaveSC) {
    TInfEvento& ev = lote.Evento.Add().InfEvento;
    ev.tpAmb = taHomologacao;
    // Written with punctuation on purpose: the XML and the round trip are expected to carry
    // 08897094000155.
    ev.CNPJ = "08.897.094/0001-55";
    ev.chNFe = chave;
    ev.dhEvento = platform::EncodeDate(2017, 1, 3) + platform::EncodeTime(8, 54, 58);
    ev.tpEvento = tipo;
    ev.nSeqEvento = 1;
    return ev;
}

// Generates a cancellation with the same data as a real request and compares the whole envEvento
// text, so a change in tag order, spacing or number format shows up here.
TEST(EventoNFeTest, CancelamentoComoAmostraReal) {
    TEventoNFe lote;
    lote.idLote = 123;
    lote.Versao = "1.00";
    TInfEvento& ev = novoEvento(lote, teCancelamento, kChaveSP);
    ev.CNPJ = "93623057000128";
    ev.dhEvento = platform::EncodeDate(2024, 2, 1) + platform::EncodeTime(14, 7, 5);
    ev.detEvento.nProt = "123456789101234";
    ev.detEvento.xJust = "Preenchimento incorreto dos dados";
    ASSERT_TRUE(lote.GerarXML()) << lote.Gerador.ListaDeAlertas.front();
    // The Id is "ID", the event code 110111, the key and the sequence number in two digits: 2 + 6
    // + 44 + 2 = 54 characters. It is written back into the event by GerarXML, which is why it is
    // read after that call.
    EXPECT_EQ(ev.Id, std::string("ID110111") + kChaveSP + "01");
    EXPECT_EQ(ev.Id.size(), 54u);

    std::string amostra = Amostra("soap_envEvento_cancel_request_SP.xml");
    // Cuts the SOAP wrapper away and keeps envEvento. The closing tag has 12 characters, and
    // adding them keeps the tag inside the slice.
    amostra = amostra.substr(amostra.find("<envEvento"));
    amostra = amostra.substr(0, amostra.find("</envEvento>") + 12);
    // The generator's output is still unsigned, so the sample's signature has to go before the
    // texts can match. "</Signature>" also has 12 characters.
    amostra.erase(amostra.find("<Signature"), amostra.find("</Signature>") + 12 - amostra.find("<Signature"));
    // The offset is dropped on both sides because it depends on the time zone setting in force,
    // which this test does not fix.
    EXPECT_EQ(semFuso(lote.Gerador.ArquivoFormatoXML), semFuso(amostra));
    EXPECT_TRUE(ValidaNoEsquema(assinar(lote.Gerador.ArquivoFormatoXML), "envEventoCancNFe_v1.00.xsd"));
}

TEST(EventoNFeTest, OrgaoDaChaveEAutorPorTamanho) {
    TEventoNFe lote;
    lote.Versao = "1.00";
    lote.idLote = 1;
    // cOrgao is not set here, so the 42 expected below has to come from the first two digits of
    // the key.
    TInfEvento& ev = novoEvento(lote, teManifDestCiencia);
    // The author's field is named CNPJ but takes either document. After punctuation is removed, 11
    // digits are written as CPF.
    ev.CNPJ = "111.444.777-35";
    ASSERT_TRUE(lote.GerarXML());
    const std::string& xml = lote.Gerador.ArquivoFormatoXML;
    EXPECT_NE(xml.find("<cOrgao>42</cOrgao>"), std::string::npos);
    EXPECT_NE(xml.find("<CPF>11144477735</CPF>"), std::string::npos);
    EXPECT_EQ(xml.find("<CNPJ>"), std::string::npos);
    EXPECT_NE(xml.find("<descEvento>Ciencia da Operacao</descEvento></detEvento>"), std::string::npos);
    EXPECT_TRUE(ValidaNoEsquema(assinar(xml), "envEvento_v1.00.xsd"));

    // Thirteen digits fit neither a CPF (11) nor a CNPJ (14), so no author tag is written at all.
    ev.CNPJ = "1234567890123";
    lote.GerarXML();
    EXPECT_EQ(lote.Gerador.ArquivoFormatoXML.find("<CPF>"), std::string::npos);
    EXPECT_EQ(lote.Gerador.ArquivoFormatoXML.find("<CNPJ>"), std::string::npos);
}

TEST(EventoNFeTest, CartaDeCorrecaoComCondicoesDeUso) {
    TEventoNFe lote;
    lote.Versao = "1.00";
    lote.idLote = 7;
    TInfEvento& ev = novoEvento(lote, teCCe);
    // A second correction for the same key: the sequence number becomes the 02 at the end of the
    // Id.
    ev.nSeqEvento = 2;
    ev.detEvento.xCorrecao = "Endereco do destinatario corrigido";
    ev.detEvento.SetxCondUso("");
    // size() counts bytes, so this also notices an accented letter or an extra space slipped into
    // the fixed wording. The search below then wants that wording whole and unescaped between its
    // tags.
    EXPECT_EQ(std::string(CondicoesDeUsoCCe).size(), 525u);
    ASSERT_TRUE(lote.GerarXML()) << lote.Gerador.ListaDeAlertas.front();
    EXPECT_EQ(ev.Id, std::string("ID110110") + kChaveSC + "02");
    EXPECT_NE(lote.Gerador.ArquivoFormatoXML.find(std::string("<xCondUso>") + CondicoesDeUsoCCe + "</xCondUso>"),
              std::string::npos);
    EXPECT_TRUE(ValidaNoEsquema(assinar(lote.Gerador.ArquivoFormatoXML), "envEvento_v1.00.xsd"));
}

TEST(EventoNFeTest, OperacaoNaoRealizadaComJustificativa) {
    TEventoNFe lote;
    lote.Versao = "1.00";
    lote.idLote = 7;
    TInfEvento& ev = novoEvento(lote, teManifDestOperNaoRealizada);
    // Five characters are too few for a justification. GerarXML reports this by returning false
    // with an alert naming the field; it does not throw.
    ev.detEvento.xJust = "curta";
    EXPECT_FALSE(lote.GerarXML());
    EXPECT_NE(lote.Gerador.ListaDeAlertas[0].find("HP21/xJust"), std::string::npos);
    ev.detEvento.xJust = "Mercadoria nao foi entregue";
    // Same batch object again: success here shows that the alert from the failed run does not
    // carry over into the next one.
    ASSERT_TRUE(lote.GerarXML());
    EXPECT_TRUE(ValidaNoEsquema(assinar(lote.Gerador.ArquivoFormatoXML), "envEvento_v1.00.xsd"));
}

// Runs the same event for a model 65 key and a model 55 key, because the place of the totals in
// the XML depends on the model found in the key.
TEST(EventoNFeTest, EPECValoresPorModelo) {
    for (const char* chave : {kChaveSC65, kChaveSC}) {
        TEventoNFe lote;
        lote.Versao = "1.00";
        lote.idLote = 1;
        TInfEvento& ev = novoEvento(lote, teEPECNFe, chave);
        TDetEvento& d = ev.detEvento;
        d.cOrgaoAutor = 42;
        d.verAplic = "Zorv 1.0";
        d.dhEmi = ev.dhEvento;
        d.tpNF = tnSaida;
        d.IE = "250318117";
        d.dest.UF = "SC";
        d.dest.CNPJCPF = "11144477735";
        d.vNF = platform::Currency::parse("100.5");
        d.vICMS = platform::Currency::parse("18");
        d.vST = platform::Currency::parse("1");
        lote.GerarXML();
        const std::string& xml = lote.Gerador.ArquivoFormatoXML;
        // Compares pointers, not text. It works because the loop takes its values from these same
        // constants; a copied string would need a real comparison.
        if (chave == kChaveSC65) {
            // Model 65: dest closes right after the CPF, and vNF and vICMS follow it as siblings.
            // vST was given a value above but must be left out.
            EXPECT_NE(xml.find("<dest><UF>SC</UF><CPF>11144477735</CPF></dest><vNF>100.50</vNF><vICMS>18.00</vICMS>"),
                      std::string::npos)
                << xml;
            EXPECT_EQ(xml.find("<vST>"), std::string::npos);
        } else {
            // Model 55: vNF, vICMS and vST sit inside dest, which closes after them. The values
            // also gain two decimals, 100.5 becoming 100.50.
            EXPECT_NE(xml.find("<CPF>11144477735</CPF><vNF>100.50</vNF><vICMS>18.00</vICMS><vST>1.00</vST></dest>"),
                      std::string::npos)
                << xml;
        }
        EXPECT_NE(xml.find("<tpNF>1</tpNF><IE>250318117</IE>"), std::string::npos);
        EXPECT_TRUE(ValidaNoEsquema(assinar(xml), "envEvento_v1.00.xsd"));
    }
}

TEST(EventoNFeTest, PedidoDeProrrogacaoComItens) {
    TEventoNFe lote;
    lote.Versao = "1.00";
    lote.idLote = 1;
    TInfEvento& ev = novoEvento(lote, tePedProrrog1);
    ev.detEvento.nProt = "342170000000903";
    auto& i1 = ev.detEvento.itemPedido.Add();
    i1.numItem = 1;
    i1.qtdeItem = platform::Currency::parse("2.5");
    // No quantity is set for the second item, yet its qtdeItem tag is still expected, as 0.00. The
    // number goes out as an attribute, not as a child tag.
    ev.detEvento.itemPedido.Add().numItem = 2;
    lote.GerarXML();
    EXPECT_NE(lote.Gerador.ArquivoFormatoXML.find("<itemPedido numItem=\"1\"><qtdeItem>2.50</qtdeItem></itemPedido>"
                                                  "<itemPedido numItem=\"2\"><qtdeItem>0.00</qtdeItem></itemPedido>"),
              std::string::npos);
    EXPECT_TRUE(ValidaNoEsquema(assinar(lote.Gerador.ArquivoFormatoXML), "envEvento_v1.00.xsd"));
}

// Some errors stop generation with an EventoException instead of adding an alert. When no cOrgao
// can be obtained, GerarXML throws; FAIL catches the case where it returns normally.
TEST(EventoNFeTest, ErrosDoModelo) {
    TEventoNFe lote;
    lote.Versao = "1.00";
    TInfEvento& ev = novoEvento(lote, teCancelamento, "");
    try {
        lote.GerarXML();
        FAIL();
    } catch (const EventoException& e) {
        EXPECT_EQ(std::string(e.what()), "Campo cOrgao não informado");
    }
    // A cOrgao given explicitly is returned as it stands, without a look at the key.
    ev.cOrgao = 91;
    EXPECT_EQ(ev.GetcOrgao(), 91);
    // A value that matches no known event type must throw in both lookups, so a bad code cannot
    // reach the Id or descEvento.
    ev.tpEvento = static_cast<TnfTpEvento>(99);
    EXPECT_THROW(ev.DescricaoEvento(), EventoException);
    EXPECT_THROW(ev.CodigoEvento(), EventoException);
}

TEST(EventoNFeTest, ChaveInvalidaEIdCurtoAvisam) {
    TEventoNFe lote;
    lote.Versao = "1.00";
    lote.idLote = 1;
    // Reduces an alert to its field id and message, so the exact texts can be compared.
    lote.Gerador.Opcoes.FormatoAlerta = "%ID%:%MSG%";
    // Equal to kChaveSC except for the last digit, the check digit: 1 in place of 0. The length is
    // right, so this is the one alert expected.
    TInfEvento& ev = novoEvento(lote, teManifDestCiencia, "42170108897094000155550010000000051201601011");
    EXPECT_FALSE(lote.GerarXML());
    EXPECT_EQ(lote.Gerador.ListaDeAlertas, std::vector<std::string>{"HP12:Chave de NFe inválida"});
    // With a key of 4 digits the Id has 2 + 6 + 4 + 2 = 14 characters instead of 54. Only the
    // first alert is compared, and it being HP07 also shows that the earlier HP12 was cleared.
    ev.chNFe = "4217";
    EXPECT_FALSE(lote.GerarXML());
    EXPECT_EQ(lote.Gerador.ListaDeAlertas.front(), "HP07:ID de Evento inválido");
}

TEST(EventoNFeTest, FusoDoOrgaoReceptor) {
    // The time zone setting is shared by the whole process, so it is copied here and put back at
    // the end. The checks in the loop are EXPECT, not ASSERT, because a failed ASSERT would return
    // before the restore.
    TTimeZoneConf anterior;
    anterior.Assign(TimeZoneConf());
    TimeZoneConf().SetModoDeteccao(tzPCN);
    struct Caso {
        int orgao;
        std::string fuso;
    };
    // The date is in the summer time season. Code 91 follows Brasília at -02:00, 13 is Amazonas,
    // which stays at -04:00, and 0 means not set, so the key's 42 decides and gives -02:00.
    for (const Caso& c : {Caso{91, "-02:00"}, Caso{13, "-04:00"}, Caso{0, "-02:00"}}) {
        TEventoNFe lote;
        lote.Versao = "1.00";
        lote.idLote = 1;
        TInfEvento& ev = novoEvento(lote, teManifDestCiencia);
        ev.cOrgao = c.orgao;
        ev.dhEvento = platform::EncodeDate(2016, 12, 27) + platform::EncodeTime(8, 0, 0);
        lote.GerarXML();
        EXPECT_NE(lote.Gerador.ArquivoFormatoXML.find("<dhEvento>2016-12-27T08:00:00" + c.fuso + "</dhEvento>"),
                  std::string::npos)
            << c.orgao;
    }
    TimeZoneConf().Assign(anterior);
}

// A procEventoNFe holds the event and its answer together: the event's fields go to InfEvento, and
// the answer becomes the single item of retEvento.
TEST(RetEventoNFeTest, LeProcEventoNFeReal) {
    TRetEventoNFe r;
    r.Leitor.Arquivo = Amostra("procEventoNFe_cancel_SC_hom.xml");
    ASSERT_TRUE(r.LerXML());
    EXPECT_EQ(r.InfEvento.Id, "ID1101114217010889709400015555001000000005120160101001");
    EXPECT_EQ(r.InfEvento.cOrgao, 42);
    EXPECT_EQ(r.InfEvento.CNPJ, "08897094000155");
    EXPECT_EQ(r.InfEvento.chNFe, kChaveSC);
    EXPECT_EQ(r.InfEvento.dhEvento, platform::EncodeDate(2017, 1, 3) + platform::EncodeTime(8, 54, 58));
    EXPECT_EQ(r.InfEvento.tpEvento, teCancelamento);
    EXPECT_EQ(r.InfEvento.versaoEvento, "1.00");
    EXPECT_EQ(r.InfEvento.detEvento.nProt, "342170000000903");
    EXPECT_EQ(r.InfEvento.detEvento.xJust, "Cancelamento para teste");
    ASSERT_EQ(r.retEvento.Count(), 1);
    const TRetInfEvento& ret = r.retEvento.Items(0).RetInfEvento;
    EXPECT_EQ(ret.cStat, 135);
    EXPECT_EQ(ret.tpEvento, teCancelamento);
    EXPECT_EQ(ret.chNFe, kChaveSC);
    EXPECT_FALSE(ret.nProt.empty());
    EXPECT_NE(ret.dhRegEvento, 0.0);
    // rfind with position 0 is a "starts with" test: the stored fragment begins at the infEvento
    // tag itself.
    EXPECT_EQ(ret.XML.rfind("<infEvento", 0), 0u);
}

TEST(RetEventoNFeTest, LeRetEnvEventoComPendencias) {
    const std::string ret1 =
        "<retEvento versao=\"1.00\"><infEvento><tpAmb>2</tpAmb><verAplic>SVRS</verAplic><cOrgao>42</cOrgao>"
        "<cStat>135</cStat><xMotivo>Evento registrado e vinculado a NF-e</xMotivo><chNFe>" +
        std::string(kChaveSC) +
        "</chNFe><tpEvento>110111</tpEvento><xEvento>Cancelamento registrado</xEvento><nSeqEvento>1</nSeqEvento>"
        "<CPFDest>11144477735</CPFDest><emailDest>a@b.com</emailDest>"
        "<dhRegEvento>2017-01-03T08:55:10-02:00</dhRegEvento><nProt>342170000001234</nProt></infEvento>"
        "</retEvento>";
    const std::string xmlValido = std::string(
                                      "<retEnvEvento xmlns=\"http://www.portalfiscal.inf.br/nfe\" "
                                      "versao=\"1.00\"><idLote>15</idLote><tpAmb>2</tpAmb>"
                                      "<verAplic>SVRS</verAplic><cOrgao>42</cOrgao><cStat>128</cStat>"
                                      "<xMotivo>Lote de Evento Processado</xMotivo>") +
                                  ret1 + "</retEnvEvento>";
    // The schema check is done before ret2 is added, since ret2 carries just the few fields this
    // test reads.
    ASSERT_TRUE(ValidaNoEsquema(xmlValido, "retEnvEvento_v1.00.xsd"));
    const std::string ret2 =
        "<retEvento versao=\"1.00\"><infEvento Id=\"ID2\"><cStat>573</cStat><chNFePend>1</chNFePend>"
        "<chNFePend>2</chNFePend></infEvento></retEvento>";
    TRetEventoNFe r;
    // "</retEnvEvento>" has 15 characters. Cutting them off lets ret2 go in as a second answer
    // inside the root, which is then closed again.
    r.Leitor.Arquivo = xmlValido.substr(0, xmlValido.size() - 15) + ret2 + "</retEnvEvento>";
    ASSERT_TRUE(r.LerXML());
    EXPECT_EQ(r.idLote, 15);
    EXPECT_EQ(r.cStat, 128);
    EXPECT_EQ(r.versao, "1.00");
    ASSERT_EQ(r.retEvento.Count(), 2);
    const TRetInfEvento& a = r.retEvento.Items(0).RetInfEvento;
    // CPFDest and CNPJDest share one field, so the recipient's CPF is found in CNPJDest.
    EXPECT_EQ(a.CNPJDest, "11144477735");
    // The time is kept as written, 08:55:10, and the -02:00 is not used to convert it.
    EXPECT_EQ(a.dhRegEvento, platform::EncodeDate(2017, 1, 3) + platform::EncodeTime(8, 55, 10));
    EXPECT_EQ(a.nProt, "342170000001234");
    EXPECT_EQ(a.chNFePend.Count(), 0);
    const TRetInfEvento& b = r.retEvento.Items(1).RetInfEvento;
    EXPECT_EQ(b.Id, "ID2");
    EXPECT_EQ(b.cStat, 573);
    // chNFePend may repeat within one answer, and the repeats are collected in document order.
    // Items counts from 0, so Items(1) is the second.
    ASSERT_EQ(b.chNFePend.Count(), 2);
    EXPECT_EQ(b.chNFePend.Items(1).ChavePend, "2");
}

// No reply, a reply cut off inside cStat and a reply of another service must each give false with
// no answers stored, and without an exception.
TEST(RetEventoNFeTest, SemRespostaOuTruncada) {
    for (const std::string& texto : {std::string(), std::string("<retEnvEvento versao=\"1.00\"><cStat>1"),
                                     Amostra("soap_retConsStatServ_SP_107.xml")}) {
        TRetEventoNFe r;
        r.Leitor.Arquivo = texto;
        EXPECT_FALSE(r.LerXML());
        EXPECT_EQ(r.retEvento.Count(), 0);
    }
}

TEST(EventoNFeTest, IdaEVoltaPeloLeitor) {
    TEventoNFe lote;
    lote.Versao = "1.00";
    lote.idLote = 1;
    TInfEvento& ev = novoEvento(lote, teCancelamento);
    ev.detEvento.nProt = "342170000000903";
    // The characters &, < and > have to be escaped on writing and restored on reading for the
    // texts to match further down.
    ev.detEvento.xJust = "Cancelamento & teste <ok>";
    ASSERT_TRUE(lote.GerarXML());
    TRetEventoNFe r;
    // The answer is placed after the generated envEvento with no common root, and the reader must
    // still find the event in this text.
    r.Leitor.Arquivo = lote.Gerador.ArquivoFormatoXML + "<retEvento versao=\"1.00\"><infEvento/></retEvento>";
    ASSERT_TRUE(r.LerXML());
    EXPECT_EQ(r.InfEvento.Id, ev.Id);
    EXPECT_EQ(r.InfEvento.detEvento.xJust, ev.detEvento.xJust);
    EXPECT_EQ(r.InfEvento.dhEvento, ev.dhEvento);
    EXPECT_EQ(r.InfEvento.CNPJ, "08897094000155");
}

}  // namespace
}  // namespace zorv::fiscal

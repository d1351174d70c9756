/*
 * Runs the issue of an NFC-e from end to end on sales of a demo database and checks what it leaves
 * in the sale row, the documents folder, the receipt file and the simulator's request counts. A
 * test queues the answers to the dialogs and, where it needs one, a scripted authority reply, then
 * calls emite, which passes the fixture's context to pos::ImprimirNFCe. The context's configura
 * callback loads the settings for an issue, so a changed timeOut_ or a wrapped configura takes
 * effect on the next call. Answers and replies have to be queued before the call that consumes
 * them. The recovery tests issue the same sale twice and tell a new sending from a consultation by
 * the request counts.
 */
#include "pos/emitenfce.h"

#include <gtest/gtest.h>

#include <QSqlQuery>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <thread>
#include <vector>

#include "fiscal/services/zorvmail.h"
#include "fiscal/services/zorvnfe.h"
#include "platform/inifile.h"
#include "pos/configuranfce.h"
#include "pos/configuranfcecomponentes.h"
#include "pos/consumidor.h"
#include "printing/nfedanfeescpos.h"
#include "printing/page/zorvdanfcefortes.h"
#include "printing/zorvposprinter.h"
#include "tests/pos/emissaoteste.h"
#include "tests/pos/montanfcevenda.h"
#include "tests/support/fiscal/certificadosteste.h"
#include "tests/support/fiscal/servidorsmtp.h"
#include "tests/support/fiscal/simulador.h"
#include "tests/support/testsupport.h"

namespace zorv::test {
namespace {

using namespace zorv::fiscal;
namespace ui = zorv::platform::ui;

// The column name goes into the SQL text because a placeholder can bind values but not
// identifiers; the callers pass literals. The sale id is bound.
std::string coluna(platform::Conexao& c, const std::string& col, const std::string& idVenda) {
    const QVariant v =
        c.Escalar(QStringLiteral("SELECT %1 FROM venda WHERE id_venda = ?").arg(QString::fromStdString(col)),
                  {QString::fromStdString(idVenda)});
    // NULL comes back as the word "NULL", so a test can tell a column that was not filled from one
    // holding an empty string.
    return v.isNull() ? std::string("NULL") : v.toString().toStdString();
}

// Adds to the fixture the issue call with its queued answers and the checks on the stored XML and
// the printed receipt.
class EmiteNFCeTest : public EmissaoNFCeTeste {
protected:
    // Issues with No to the consumer question and `mensagens` message boxes answered.
    bool emite(const std::string& idVenda, int mensagens = 0, bool pergunta = true) {
        // Answers are queued in the order the dialogs come up: the consumer question, then the
        // message boxes. Pass pergunta as false when the issue does not reach the question, as
        // with a sale that already has its number or settings that fail to load.
        if (pergunta) ui::teste::ResponderBotao(ui::idNo);
        for (int i = 0; i < mensagens; ++i) ui::teste::ResponderBotao(ui::idOK);
        std::string numero;
        // The first flag asks for the issue. With false in its place the stored document of the
        // sale is printed again and nothing is sent.
        const bool r = pos::ImprimirNFCe(*ctx_, numero, idVenda, true, true);
        // Copied before the result is returned, so numero_ also reflects an issue that failed.
        numero_ = numero;
        return r;
    }
    // A missing file reads as empty text, which lets a test state that nothing was printed by
    // comparing with "".
    std::string danfce() const { return std::filesystem::exists(porta_) ? ReadFile(porta_) : std::string(); }
    // The stored nfeProc checked by xmllint against its schema and by xmlsec1.
    void confereNfeProc(const std::string& xml) {
        // The text is written to a file of its own, so that the tools check what the database
        // holds and not the copy the issue left in the same folder.
        const auto arq = docs_ / "armazenado.xml";
        WriteFile(arq, xml);
        std::string saida;
        // The 2>&1 brings the tool's error output into saida, so a failed expectation shows which
        // element broke the schema.
        EXPECT_EQ(RunCommand("xmllint --noout --schema '" + (SchemaDir() / "procNFe_v3.10.xsd").string() + "' '" +
                                 arq.string() + "' 2>&1",
                             &saida),
                  0)
            << saida;
        // The signature refers to infNFe by its Id attribute. Without a DTD xmlsec1 does not know
        // that this attribute is an XML ID, and without --id-attr it could not find the signed
        // element. The signer's chain has to end at the test CA.
        EXPECT_EQ(RunCommand("xmlsec1 --verify --trusted-pem '" + Certificados().arquivo("ca.pem") +
                                 "' --id-attr:Id infNFe '" + arq.string() + "' 2>&1",
                             &saida),
                  0)
            << saida;
    }

    // Number handed back by the last emite call, whether or not that issue succeeded.
    std::string numero_;
};

TEST_F(EmiteNFCeTest, AuthorisedSaleStoresItsNfeProcNumberAndPrints) {
    // The counter holds the last number taken, not the next one: starting from 41, the sale gets
    // 42 and the counter ends at 42.
    c().Executar(QStringLiteral("UPDATE nfceconfigura SET id_nfce = 41"));
    const std::string id = venda();
    ASSERT_TRUE(emite(id)) << ::testing::PrintToString(mostrados());
    EXPECT_EQ(numero_, "42");
    EXPECT_EQ(coluna(c(), "id_nfce", id), "42");
    EXPECT_EQ(coluna(c(), "no_serienfce", id), "1");
    EXPECT_EQ(coluna(c(), "ds_cStat", id), "100");
    EXPECT_EQ(coluna(c(), "ds_tpAmb", id), "2");
    EXPECT_EQ(coluna(c(), "ds_cUF", id), "35");
    EXPECT_EQ(coluna(c(), "ds_protocolo", id).size(), 15u);
    // The pending text is cleared once the authorised document is stored.
    EXPECT_EQ(coluna(c(), "ds_xmlpendente", id), "NULL");
    EXPECT_EQ(c().Escalar(QStringLiteral("SELECT id_nfce FROM nfceconfigura")).toInt(), 42);
    const std::string chave = coluna(c(), "ds_chave", id);
    ASSERT_EQ(chave.size(), 44u);
    const std::string xml = coluna(c(), "ds_xmlnfce", id);
    EXPECT_NE(xml.find("<nfeProc"), std::string::npos);
    confereNfeProc(xml);
    const auto arquivo = docs_ / (chave + "-nfe.xml");
    ASSERT_TRUE(std::filesystem::exists(arquivo));
    // The file named after the key and the database column have to hold the same text, byte for
    // byte.
    EXPECT_EQ(ReadFile(arquivo), xml);

    // The receipt lists the 20,00 paid and the change apart.
    const std::string recibo = danfce();
    // The till runs in the shop's zone (the test command sets SP's): the XML and the receipt read
    // the same local time.
    const auto ini = xml.find("<dhEmi>") + 7;
    // The 7 skipped above is the length of the opening tag, so the value starts right after it.
    const std::string dhEmi = xml.substr(ini, xml.find("</dhEmi>") - ini);
    // Date and time take 19 characters and the zone offset 6, 25 in all. The fixed positions used
    // below depend on this length.
    ASSERT_EQ(dhEmi.size(), 25u) << dhEmi;
    // The offset is checked just when the environment sets that zone, so the test also runs on
    // machines in another one.
    if (const char* tz = std::getenv("TZ"); tz && std::string(tz) == "America/Sao_Paulo") {
        EXPECT_EQ(dhEmi.substr(19), "-03:00");
    }
    // Rebuilds the receipt's form, day/month/year and time, from the XML's year-month-day order:
    // the day is at 8, the month at 5, the year at 0 and the time is the 8 characters from 11. The
    // offset at 19 is left out.
    const std::string local =
        dhEmi.substr(8, 2) + "/" + dhEmi.substr(5, 2) + "/" + dhEmi.substr(0, 4) + " " + dhEmi.substr(11, 8);
    EXPECT_NE(recibo.find(local), std::string::npos) << local;
    EXPECT_NE(recibo.find("PDV - Keldra"), std::string::npos) << recibo;
    EXPECT_NE(recibo.find("20,00"), std::string::npos);
    EXPECT_NE(recibo.find("5,00"), std::string::npos);
    EXPECT_EQ(sim_->pedidos("NfeAutorizacao"), 1);

    // An authorised sale is not issued again; printing alone prints the stored document.
    ui::teste::ResponderBotao(ui::idOK);
    std::string numero;
    EXPECT_FALSE(pos::ImprimirNFCe(*ctx_, numero, id, true, true));
    // With the printer inactive, configura sets the port again on the next print. Removing the
    // file makes sure that the text found below comes from this print and not from the issue.
    if (impressora_.Ativo()) impressora_.Desativar();
    std::filesystem::remove(porta_);
    // For a print without issue the number is an input, so it is filled in before the call.
    numero = "42";
    EXPECT_TRUE(pos::ImprimirNFCe(*ctx_, numero, id, false, true)) << ::testing::PrintToString(mostrados());
    EXPECT_NE(danfce().find("PDV - Keldra"), std::string::npos);
    // The component now holds the stored document, recognised by its key, and the count below
    // shows that the authority received no second sending.
    ASSERT_EQ(nfce_.NotasFiscais().Count(), 1u);
    EXPECT_EQ(nfce_.NotasFiscais().Items(0).NumID(), chave);
    EXPECT_EQ(sim_->pedidos("NfeAutorizacao"), 1);
}

// The attachment is compared with the database text in both TLS modes, because the consumer must
// receive the same signed document that the sale keeps.
TEST_F(EmiteNFCeTest, AuthorisedNfeProcIsMailedByteIdenticalOverStartTlsAndImplicitTls) {
    const std::string id = venda();
    ASSERT_TRUE(emite(id)) << ::testing::PrintToString(mostrados());
    const std::string xml = coluna(c(), "ds_xmlnfce", id);
    ASSERT_NE(xml.find("<nfeProc"), std::string::npos);
    const std::string nome = coluna(c(), "ds_chave", id) + "-nfe.xml";
    for (auto modo : {ServidorSmtp::Modo::StartTls, ServidorSmtp::Modo::TlsImplicito}) {
        SCOPED_TRACE(static_cast<int>(modo));
        ServidorSmtp smtp(modo);
        TZorvMail mail;
        mail.SetHost("127.0.0.1");
        mail.SetPort(smtp.porta());
        // True starts TLS with the connection; false leaves the session to be raised by STARTTLS,
        // as the simulated server of that mode expects.
        mail.SetSSL = modo == ServidorSmtp::Modo::TlsImplicito;
        mail.ArquivoCA = Certificados().arquivo("ca.pem");
        mail.TimeOut = 5;
        mail.SetUsername("loja");
        mail.SetPassword("segredo");
        mail.From = "loja@example.com";
        nfce_.SetMAIL(&mail);
        const std::vector<std::string> corpo{"Segue a sua <b>NFC-e</b>."};
        // The XML goes in as a stream under the name given last, so the attachment comes from the
        // database text and not from the file in the documents folder.
        std::istringstream fluxo(xml);
        nfce_.EnviarEmail("consumidor@example.com", "NFC-e", &corpo, nullptr, nullptr, &fluxo, nome);
        // The component was given a pointer to mail, which is destroyed at the end of this turn of
        // the loop, so the pointer is taken back here.
        nfce_.SetMAIL(nullptr);
        EXPECT_EQ(nfce_.Status(), stIdle);
        ASSERT_EQ(smtp.mensagens(), 1) << smtp.log();
        // One message, received under TLS. The same line is expected from both modes, so falling
        // back to plain text would fail here.
        EXPECT_EQ(smtp.linhasLog("DATA "), std::vector<std::string>{"DATA 1 tls=1"});
        TempDir leitura;
        const auto partes = smtp.partes(1, leitura);
        // Entry 1 is the body and entry 2 the attachment, matching the parte-1 and parte-2 files
        // read below.
        ASSERT_EQ(partes.size(), 3u) << ::testing::PrintToString(partes);
        EXPECT_EQ(partes[2], "text/xml|attachment|" + nome + "|");
        EXPECT_EQ(ReadFile(leitura / "parte-2"), xml);
        // The body was given with bold tags and arrives as plain text without them, closed by a
        // line break.
        EXPECT_EQ(ReadFile(leitura / "parte-1"), "Segue a sua NFC-e.\n");
    }
}

// Compares the QR code decoded from the printed page with the qrCode text of the stored XML, so it
// covers the drawing of the image as well as the value.
TEST_F(EmiteNFCeTest, PageDANFCeOfAnIssuedSaleCarriesTheQrCodeOfItsXml) {
    printing::TZorvNFeDANFCeFortes pagina;
    pagina.ArquivoImpressao = (docs_ / "danfce.pdf").string();
    auto configura = ctx_->configura;
    // The earlier configura runs first because it sets the text receipt as the DANFE; the page has
    // to be set after it or it would be replaced. The copy is needed since calling ctx_->configura
    // from inside would call this lambda again.
    ctx_->configura = [&, configura] {
        configura();
        nfce_.SetDANFE(&pagina);
    };
    const std::string id = venda();
    ASSERT_TRUE(emite(id)) << ::testing::PrintToString(mostrados());
    ASSERT_TRUE(std::filesystem::exists(docs_ / "danfce.pdf"));
    const std::string xml = coluna(c(), "ds_xmlnfce", id);
    auto ini = xml.find("<qrCode>"), fim = xml.find("</qrCode>");
    ASSERT_NE(ini, std::string::npos);
    // The opening tag has 8 characters, so the value begins at ini + 8 and is fim - ini - 8
    // characters long.
    std::string qr = xml.substr(ini + 8, fim - ini - 8);
    // The CDATA opening has 9 characters and its closing 3, hence 12 less. A wrapped "abc" has 15
    // characters, and 3 are taken from position 9.
    if (qr.rfind("<![CDATA[", 0) == 0) qr = qr.substr(9, qr.size() - 12);
    // XML text escapes the ampersands that separate the URL's parameters, while the QR code
    // carries them plain.
    for (std::size_t p; (p = qr.find("&amp;")) != std::string::npos;) qr.replace(p, 5, "&");
    const std::string png = (docs_ / "danfce").string();
    // pdftoppm adds the .png extension to the prefix itself, which is why png is built without
    // one.
    ASSERT_EQ(RunCommand("pdftoppm -r 300 -png -singlefile '" + (docs_ / "danfce.pdf").string() + "' '" + png + "'"),
              0);
    std::string lido;
    // With --raw the symbol type is not written before the data, so the output can be compared
    // directly with the URL.
    RunCommand("zbarimg --raw -q -Sbinary '" + png + ".png' 2>/dev/null", &lido);
    EXPECT_EQ(lido, qr);
    // pagina is local to this test while nfce_ belongs to the fixture and outlives it, so the
    // component must let go of it.
    nfce_.SetDANFE(nullptr);
}

// Covers the gap between the authority's yes and the database write: the second issue has to
// recover the protocol by consulting the key and must not send the sale again.
TEST_F(EmiteNFCeTest, ReplyNotStoredIsRecoveredByConsultingTheKey) {
    // Lines rounded one by one (4,03) where the rounded sum would be 4,02.
    const std::string id = InsereVendaTeste(
        c(), {{"3", "0.335", "3.00"}, {"3", "0.335", "3.00"}, {"3", "0.335", "3.00"}, {"5", "0.995", "1.01"}},
        {{2, "4.03"}});
    // The trigger refuses just the updates that leave ds_cStat filled. Taking the number and
    // storing the key still work, so the failure falls on the write of the authorised result.
    db_->ExecutarScript(
        "DELIMITER //\nCREATE TRIGGER falha_retorno BEFORE UPDATE ON venda FOR EACH ROW "
        "IF NEW.ds_cStat IS NOT NULL THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = "
        "'falha simulada'; END IF//\nDELIMITER ;\n");
    EXPECT_FALSE(emite(id, 1));
    const auto m = mostrados();
    ASSERT_FALSE(m.empty());
    EXPECT_NE(m.back().find("não foi gravado na venda"), std::string::npos) << m.back();
    const std::string chave = coluna(c(), "ds_chave", id);
    ASSERT_EQ(chave.size(), 44u);
    // The authorised document was kept in the documents folder before the database was touched.
    EXPECT_NE(ReadFile(docs_ / (chave + "-nfe.xml")).find("<nProt>"), std::string::npos);
    // The refused update left no XML in the row, but the key stored before the sending is there,
    // and it is what the next issue consults.
    EXPECT_EQ(coluna(c(), "ds_xmlnfce", id), "NULL");
    EXPECT_EQ(danfce(), "");

    db_->ExecutarScript("DROP TRIGGER falha_retorno;");
    EXPECT_TRUE(emite(id, 0, false)) << ::testing::PrintToString(mostrados());
    // Still one sending after two issues; the single consultation below supplied the protocol.
    EXPECT_EQ(sim_->pedidos("NfeAutorizacao"), 1);
    EXPECT_EQ(sim_->pedidos("NfeConsulta2"), 1);
    EXPECT_EQ(coluna(c(), "ds_cStat", id), "100");
    const std::string xml = coluna(c(), "ds_xmlnfce", id);
    // 0,335 at 3,00 is 1,005, rounded to 1,01, and three such lines make 3,03. 0,995 at 1,01 is
    // 1,00495, rounded to 1,00. The total is 4,03, while the unrounded sum of 4,01995 would give
    // 4,02.
    EXPECT_NE(xml.find("<vProd>4.03</vProd>"), std::string::npos);
    confereNfeProc(xml);
}

// A denial is final for the sale: the status is recorded and a second issue is refused, unlike a
// rejection, which leaves it pending.
TEST_F(EmiteNFCeTest, DeniedSaleKeepsNoXmlAndPrintsNothing) {
    sim_->enfileirar(
        R"({"service": "NfeAutorizacao", "cStat": 302, "xMotivo": "Uso Denegado: Irregularidade fiscal do destinatario"})");
    const std::string id = venda();
    EXPECT_FALSE(emite(id, 1));
    const auto m = mostrados();
    ASSERT_FALSE(m.empty());
    EXPECT_NE(m.back().find("Irregularidade fiscal do destinatario"), std::string::npos) << m.back();
    // The row gets the denial's status and protocol but no XML; the document is kept as a file in
    // the documents folder.
    EXPECT_EQ(coluna(c(), "ds_xmlnfce", id), "NULL");
    EXPECT_EQ(coluna(c(), "ds_cStat", id), "302");
    EXPECT_NE(coluna(c(), "ds_protocolo", id), "");
    const std::string chave = coluna(c(), "ds_chave", id);
    EXPECT_TRUE(std::filesystem::exists(docs_ / (chave + "-nfe.xml")));
    EXPECT_EQ(danfce(), "");
    // Not issued again.
    ui::teste::ResponderBotao(ui::idOK);
    std::string numero;
    EXPECT_FALSE(pos::ImprimirNFCe(*ctx_, numero, id, true, true));
    EXPECT_EQ(sim_->pedidos("NfeAutorizacao"), 1);
}

// A rejected document was not authorised, so its number is still free and the second issue uses it
// again.
TEST_F(EmiteNFCeTest, RejectedSaleStaysPendingAndIsSentAgainWithItsNumber) {
    sim_->enfileirar(
        R"({"service": "NfeAutorizacao", "cStat": 228, "xMotivo": "Rejeicao: Data de Emissao muito atrasada"})");
    const std::string id = venda();
    EXPECT_FALSE(emite(id, 1));
    // Number and key stay with the sale while ds_cStat is NULL, and this combination marks it as
    // pending.
    EXPECT_EQ(coluna(c(), "id_nfce", id), "1");
    const std::string chave = coluna(c(), "ds_chave", id);
    EXPECT_EQ(chave.size(), 44u);
    EXPECT_EQ(coluna(c(), "ds_xmlnfce", id), "NULL");
    EXPECT_EQ(coluna(c(), "ds_cStat", id), "NULL");

    // Issuing again asks the authority first (unknown key), then sends the same number and code.
    EXPECT_TRUE(emite(id, 0, false)) << ::testing::PrintToString(mostrados());
    EXPECT_EQ(numero_, "1");
    EXPECT_EQ(sim_->pedidos("NfeConsulta2"), 1);
    // The rejected sending and the accepted one. The consultation between them found no
    // authorisation to recover.
    EXPECT_EQ(sim_->pedidos("NfeAutorizacao"), 2);
    EXPECT_EQ(coluna(c(), "ds_cStat", id), "100");
    // The eight-digit code starts at 35, after the state (2), year and month (4), CNPJ (14), model
    // (2), series (3), number (9) and emission type (1). The rest of the key is not compared.
    EXPECT_EQ(coluna(c(), "ds_chave", id).substr(35, 8), chave.substr(35, 8));
    // The counter is still at 1, so the second issue took no new number.
    EXPECT_EQ(c().Escalar(QStringLiteral("SELECT id_nfce FROM nfceconfigura")).toInt(), 1);
}

TEST_F(EmiteNFCeTest, TimeOutThenIssueAgainConsultsTheKeyAndStoresTheProtocolFound) {
    // Shorter than the 3 seconds of the simulated delay, so the component gives up first, while
    // the simulator still records the authorisation that the consultation finds later.
    timeOut_ = 1500;
    sim_->enfileirar(R"({"service": "NfeAutorizacao", "fault": "timeout", "seconds": 3})");
    const std::string id = venda();
    EXPECT_FALSE(emite(id, 1));
    const auto m = mostrados();
    ASSERT_FALSE(m.empty());
    EXPECT_NE(m.back().find("Tempo limite"), std::string::npos) << m.back();
    const std::string chave = coluna(c(), "ds_chave", id);
    EXPECT_EQ(chave.size(), 44u);
    EXPECT_EQ(coluna(c(), "ds_xmlnfce", id), "NULL");
    // The text sent is kept as pending, because without a reply it is unknown whether the
    // authority authorised it.
    EXPECT_NE(coluna(c(), "ds_xmlpendente", id), "NULL");
    EXPECT_EQ(danfce(), "");

    // configura reads timeOut_ when it loads the settings, so the second issue already runs with
    // the longer limit.
    timeOut_ = 10000;
    EXPECT_TRUE(emite(id, 0, false)) << ::testing::PrintToString(mostrados());
    // The count did not grow: the sale is completed from the consulted protocol, with the same key
    // as before.
    EXPECT_EQ(sim_->pedidos("NfeAutorizacao"), 1);
    EXPECT_EQ(sim_->pedidos("NfeConsulta2"), 1);
    EXPECT_EQ(coluna(c(), "ds_chave", id), chave);
    EXPECT_EQ(coluna(c(), "ds_cStat", id), "100");
    confereNfeProc(coluna(c(), "ds_xmlnfce", id));
    EXPECT_NE(danfce(), "");
}

// The authority authorised the first sending, then forgot the key for a while: the sale is sent
// again with a new dhEmi, answered duplicate, consulted, and ends with the first text's nfeProc.
TEST_F(EmiteNFCeTest, AuthorisedKeyAnsweredUnknownThenDuplicateKeepsTheFirstSentText) {
    timeOut_ = 1500;
    sim_->enfileirar(R"({"service": "NfeAutorizacao", "fault": "timeout", "seconds": 3})");
    const std::string id = venda();
    EXPECT_FALSE(emite(id, 1));
    const std::string chave = coluna(c(), "ds_chave", id);
    ASSERT_EQ(chave.size(), 44u);
    // Text of the first sending, the one the authority authorised; the final nfeProc has to be
    // built on it.
    const std::string primeiro = coluna(c(), "ds_xmlpendente", id);

    timeOut_ = 10000;
    // Replaces one consultation reply. The next consultation is answered from the simulator's own
    // records, where the key is authorised.
    sim_->enfileirar(R"({"service": "NfeConsulta2", "cStat": 217})");
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));  // a new dhEmi, to the second
    EXPECT_TRUE(emite(id, 0, false)) << ::testing::PrintToString(mostrados());
    EXPECT_EQ(sim_->pedidos("NfeAutorizacao"), 2);
    // The first consultation answered unknown and led to the second sending; the duplicate reply
    // then led to the second consultation, which returned the protocol.
    EXPECT_EQ(sim_->pedidos("NfeConsulta2"), 2);
    EXPECT_EQ(coluna(c(), "ds_cStat", id), "100");
    const std::string xml = coluna(c(), "ds_xmlnfce", id);
    confereNfeProc(xml);
    // 32 characters are the tag (7) and the date with its offset (25).
    const auto dh = [](const std::string& t) { return t.substr(t.find("<dhEmi>"), 32); };
    // The protocol carries the digest of the text that was authorised. Joined to the second text,
    // whose dhEmi differs, it would not match the document.
    EXPECT_EQ(dh(xml), dh(primeiro));
    EXPECT_EQ(ReadFile(docs_ / (chave + "-nfe.xml")), xml);

    // Both sendings are kept, each with its own batch and files.
    QSqlQuery r = c().Consultar(QStringLiteral("SELECT nr_envio, ds_lote, ds_arquivos, ds_xml FROM nfceenvio "
                                               "WHERE id_venda = ? ORDER BY nr_envio"),
                                {QString::fromStdString(id)});
    std::vector<std::string> lotes, textos;
    while (r.next()) {
        lotes.push_back(r.value(1).toString().toStdString());
        textos.push_back(r.value(3).toString().toStdString());
        // ds_arquivos is a list of file names separated by semicolons, relative to the documents
        // folder.
        for (const auto& nome : QString(r.value(2).toString()).split(QLatin1Char(';')))
            EXPECT_TRUE(std::filesystem::exists(docs_ / nome.toStdString())) << nome.toStdString();
    }
    ASSERT_EQ(lotes.size(), 2u);
    EXPECT_NE(lotes[0], lotes[1]);
    EXPECT_EQ(textos[0], primeiro);
    // Shows that the second sending really had another dhEmi; without this the comparison with the
    // stored XML would prove nothing.
    EXPECT_NE(dh(textos[1]), dh(primeiro));
    EXPECT_NE(danfce(), "");
}

// A protocol that makes the nfeProc invalid is never stored as authorised; its raw reply is kept
// beside the sale, the cashier is told, and the sale stays pending.
TEST_F(EmiteNFCeTest, InvalidNfeProcIsNotStoredAndTheReplyIsKept) {
    timeOut_ = 1500;
    sim_->enfileirar(R"({"service": "NfeAutorizacao", "fault": "timeout", "seconds": 3})");
    const std::string id = venda();
    EXPECT_FALSE(emite(id, 1));
    const std::string chave = coluna(c(), "ds_chave", id);
    ASSERT_EQ(chave.size(), 44u);
    // The digest of the text really sent goes into the forged protocol, so the protocol number is
    // the one thing wrong with it.
    const std::string digest =
        c().Escalar(QStringLiteral("SELECT ds_digest FROM nfceenvio WHERE id_venda = ?"), {QString::fromStdString(id)})
            .toString()
            .toStdString();
    // The number has the expected 15 characters, but four of them are letters and the schema
    // accepts digits, so the nfeProc built with it does not validate.
    sim_->controle(R"({"document": {"chNFe": ")" + chave + R"(", "nProt": "13526000000ABCD", "digVal": ")" + digest +
                   R"("}})");
    timeOut_ = 10000;
    // Drops the messages of the first attempt, so that those read below belong to this one.
    ui::teste::Limpar();
    EXPECT_FALSE(emite(id, 1, false));
    const auto m = mostrados();
    ASSERT_FALSE(m.empty());
    EXPECT_NE(m.back().find("foi autorizado pela SEFAZ (protocolo 13526000000ABCD)"), std::string::npos) << m.back();
    EXPECT_NE(m.back().find("guardada na venda"), std::string::npos) << m.back();
    EXPECT_EQ(coluna(c(), "ds_xmlnfce", id), "NULL");
    EXPECT_EQ(coluna(c(), "ds_cStat", id), "NULL");
    // The raw reply is the lasting record of the protocol here, since the XML and status columns
    // stay NULL.
    EXPECT_NE(coluna(c(), "ds_xmlresposta", id).find("13526000000ABCD"), std::string::npos);
    EXPECT_EQ(danfce(), "");
}

// Settings that do not load stop the issue before a number is taken, naming the key at fault.
TEST_F(EmiteNFCeTest, BrokenSettingsStopTheIssueBeforeTheNumber) {
    const std::string arquivo = (docs_ / "zorv-vendas.ini").string();
    // A complete default file is written first and one key is then changed, so the message can
    // have a single cause.
    pos::GravaConfiguracaoNFCe(pos::ConfiguracaoNFCePadrao(), arquivo);
    platform::TIniFile(arquivo).WriteString("WebService", "Ambiente", "7");
    const auto configura = ctx_->configura;
    // The check comes before the earlier configura, so bad settings stop the issue before the
    // component receives them.
    ctx_->configura = [&] {
        pos::ConfereConfiguracaoNFCe(arquivo);
        configura();
    };
    const int antes = c().Escalar(QStringLiteral("SELECT id_nfce FROM nfceconfigura")).toInt();
    const std::string id = venda();
    // No answer is queued for the consumer question, because the settings are loaded before it is
    // asked.
    EXPECT_FALSE(emite(id, 1, false));
    const auto m = mostrados();
    ASSERT_FALSE(m.empty());
    EXPECT_EQ(m.back(), "Valor inválido na configuração do cupom fiscal: [WebService] Ambiente = 7");
    EXPECT_EQ(coluna(c(), "id_nfce", id), "NULL");
    EXPECT_EQ(coluna(c(), "ds_chave", id), "NULL");
    EXPECT_EQ(c().Escalar(QStringLiteral("SELECT id_nfce FROM nfceconfigura")).toInt(), antes);
    EXPECT_EQ(sim_->pedidos("NfeAutorizacao"), 0);
}

TEST_F(EmiteNFCeTest, FailureBeforeSendingKeepsTheNumberForTheNextIssue) {
    // The issuer's CNPJ differs from the one the fixture sets up, which stops the issue before a
    // key is stored or a request is made.
    PreparaEmitente(c(), Certificados().outroCnpj);
    const std::string id = venda();
    EXPECT_FALSE(emite(id, 1));
    EXPECT_EQ(coluna(c(), "id_nfce", id), "1");
    EXPECT_EQ(coluna(c(), "ds_chave", id), "NULL");
    EXPECT_EQ(sim_->pedidos("NfeAutorizacao"), 0);

    PreparaEmitente(c(), Certificados().cnpj);
    EXPECT_TRUE(emite(id, 0, false)) << ::testing::PrintToString(mostrados());
    EXPECT_EQ(numero_, "1");
    // No consultation is made, because the first attempt stored no key to ask about. The number it
    // took is used as it stands.
    EXPECT_EQ(sim_->pedidos("NfeConsulta2"), 0);
    EXPECT_EQ(c().Escalar(QStringLiteral("SELECT id_nfce FROM nfceconfigura")).toInt(), 1);
}

TEST_F(EmiteNFCeTest, ConsumerIsAskedBeforeTheNumberIsTaken) {
    const std::string id = venda();
    bool grava = false;
    // The callback's answer decides the issue: false ends it with the consumer error, true lets it
    // go on. The test switches between the two through grava.
    ctx_->consumidor = [&](const std::string& idVenda) -> std::optional<bool> {
        if (!grava) return false;
        pos::ConsumidorNFCe consumidor;
        consumidor.cgc_cpf = "123.456.789-09";
        consumidor.nm_cliente = "MARIA DA SILVA";
        return pos::GravaConsumidorNFCe(c(), idVenda, consumidor);
    };
    // Not stored: the error, and no number is used.
    ui::teste::ResponderBotao(ui::idYes);
    // Two answers in order: yes to the question, then OK to the error message.
    ui::teste::ResponderBotao(ui::idOK);
    std::string numero;
    EXPECT_FALSE(pos::ImprimirNFCe(*ctx_, numero, id, true, true));
    EXPECT_EQ(mostrados().back(), pos::kMsgErroConsumidor);
    EXPECT_EQ(c().Escalar(QStringLiteral("SELECT id_nfce FROM nfceconfigura")).toInt(), 0);
    EXPECT_EQ(coluna(c(), "id_nfce", id), "NULL");

    grava = true;
    // The question comes up again because the first attempt left the sale without a number.
    ui::teste::ResponderBotao(ui::idYes);
    EXPECT_TRUE(pos::ImprimirNFCe(*ctx_, numero, id, true, true)) << ::testing::PrintToString(mostrados());
    EXPECT_EQ(numero, "1");
    // The CPF was given with its punctuation and appears in the XML as digits alone.
    EXPECT_NE(coluna(c(), "ds_xmlnfce", id).find("<dest><CPF>12345678909</CPF>"), std::string::npos);
}

TEST_F(EmiteNFCeTest, TwoTerminalsNeverShareANumber) {
    const std::string a = venda(), b = venda();
    const std::string conexao = db_->StringConexao();
    std::vector<std::string> numeros[2];
    // A connection is opened inside each thread, as Qt's database connections may not be shared
    // between threads. Each thread writes to its own vector, so no lock is needed, and the lists
    // are read after both joins.
    auto terminal = [&](int t, const std::string& idVenda) {
        platform::Conexao cx;
        cx.Open(conexao);
        for (int i = 0; i < 20; ++i) numeros[t].push_back(pos::ProximoNumeroNFCe(cx, idVenda));
    };
    std::thread t0(terminal, 0, a), t1(terminal, 1, b);
    t0.join();
    t1.join();
    std::set<int> todos;
    for (const auto& lista : numeros)
        for (const auto& n : lista) todos.insert(std::stoi(n));
    // 40 distinct values with 1 as the lowest and 40 as the highest leave room for neither a
    // repeated number nor a gap.
    EXPECT_EQ(todos.size(), 40u);
    EXPECT_EQ(*todos.begin(), 1);
    EXPECT_EQ(*todos.rbegin(), 40);
}

// Lowering the counter would hand out numbers already used, so a value below the stored one is
// ignored and a higher one is taken.
TEST_F(EmiteNFCeTest, NumberIsNeverLowered) {
    c().Executar(QStringLiteral("UPDATE nfceconfigura SET id_nfce = 50"));
    pos::AtualizaNumeroNFCe(c(), 42);
    EXPECT_EQ(c().Escalar(QStringLiteral("SELECT id_nfce FROM nfceconfigura")).toInt(), 50);
    pos::AtualizaNumeroNFCe(c(), 51);
    EXPECT_EQ(c().Escalar(QStringLiteral("SELECT id_nfce FROM nfceconfigura")).toInt(), 51);
    // A counter that was never filled counts as zero, so the first number is 1.
    c().Executar(QStringLiteral("UPDATE nfceconfigura SET id_nfce = NULL"));
    EXPECT_EQ(pos::ProximoNumeroNFCe(c(), venda()), "1");
}

}  // namespace
}  // namespace zorv::test

namespace zorv::test {
namespace {

// The point of sale's own printer components, as the main window holds them.
class EmiteComComponentesTest : public EmiteNFCeTest {
protected:
    // configura is replaced here, not wrapped, so timeOut_ and aoConfigurar have no effect in this
    // fixture. The receipt component prints through this class's own printer and not through
    // impressora_.
    void SetUp() override {
        EmiteNFCeTest::SetUp();
        if (IsSkipped()) return;
        componenteDanfe_.ZorvNFeDANFeESCPOS1.SetPosPrinter(&componenteImpressora_.FPosPrinter);
        ctx_->configura = [this] {
            sim_->configurar(nfce_, docs_.str());
            auto& g = nfce_.Configuracoes().Geral();
            g.SetIdCSC("1");
            g.SetCSC("0123456789ABCDEF0123456789ABCDEF");
            nfce_.SetDANFE(&componenteDanfe_.ZorvNFeDANFeESCPOS1);
            auto& p = componenteImpressora_.FPosPrinter;
            // The port is set while the printer is inactive; a reload during its use leaves it as
            // it is.
            if (!p.Ativo()) p.SetPorta(porta_);
        };
    }
    void TearDown() override {
        // The base class deactivates its own printer, not this one, so it is done here before the
        // base cleanup.
        if (componenteImpressora_.FPosPrinter.Ativo()) componenteImpressora_.FPosPrinter.Desativar();
        EmiteNFCeTest::TearDown();
    }
    pos::ComponentePosPrinter componenteImpressora_;
    pos::ComponenteDANFeESCPOS componenteDanfe_;
};

TEST_F(EmiteComComponentesTest, TheDanfceShowsTheAuthorisedTextsThreeDecimalsAndEndsWithTheCut) {
    // The component's defaults are checked before the issue because the receipt read below depends
    // on them: the text encoding, the three quantity decimals and the cut.
    const auto& impressora = componenteImpressora_.FPosPrinter;
    EXPECT_TRUE(impressora.CortaPapel);
    EXPECT_EQ(impressora.Modelo(), printing::TZorvPosPrinterModelo::ppEscBematech);
    EXPECT_EQ(impressora.PaginaDeCodigo, printing::TZorvPosPaginaCodigo::pcUTF8);
    EXPECT_EQ(componenteDanfe_.ZorvNFeDANFeESCPOS1.CasasDecimais()._qCom(), 3);

    // 1,235 kg of bananas at 6,99 (8,63), paid with 10,00; the authority is in homologation.
    const std::string id = InsereVendaTeste(c(), {{"3", "1.235", "6.99"}}, {{1, "10.00"}}, "1.37");
    ASSERT_TRUE(emite(id)) << ::testing::PrintToString(mostrados());
    const std::string xml = coluna(c(), "ds_xmlnfce", id);
    ASSERT_NE(xml.find("<xProd>NOTA FISCAL EMITIDA EM AMBIENTE DE HOMOLOGACAO"), std::string::npos);

    const std::string recibo = danfce();
    // 1,235 at 6,99 is 8,63265, printed as 8,63. The pattern accepts one or more spaces between
    // columns, so padding to the paper width does not matter.
    EXPECT_TRUE(std::regex_search(recibo, std::regex("1,235 +KG +X 6,99 +8,63"))) << recibo;
    // What the authorised document says, not the sale's own description.
    EXPECT_NE(recibo.find("NOTA FISCAL EMITIDA EM"), std::string::npos) << recibo;
    EXPECT_EQ(recibo.find("BANANA"), std::string::npos);
    // The receipt ends with the model's full cut.
    const std::string corte = componenteImpressora_.FPosPrinter.ClasseModelo().Cmd.CorteTotal;
    ASSERT_FALSE(corte.empty());
    const std::size_t p = recibo.rfind(corte);
    ASSERT_NE(p, std::string::npos);
    // The last cut has to come after the last printed amount, and at most two bytes may follow it.
    EXPECT_GT(p, recibo.rfind("10,00"));
    EXPECT_LE(recibo.size() - (p + corte.size()), 2u);
}

// An authority that cannot be reached: the cashier is told the sale is kept with its NFC-e pending.
TEST_F(EmiteNFCeTest, AnAuthorityThatDoesNotAnswerLeavesTheSalePendingAndSaysSo) {
    // The earlier configura is captured before the assignment replaces it, and runs first because
    // it points the component at the simulator; the addresses are changed after that.
    ctx_->configura = [this, anterior = ctx_->configura] {
        anterior();
        // Nothing listens on port 1 of this machine.
        std::string tabela = sim_->tabelaEnderecos();
        // The colon and slash around the port keep the replacement from touching the same digits
        // elsewhere in the table.
        const std::string daPorta = ":" + std::to_string(sim_->porta()) + "/";
        // The search resumes 3 characters further on, the length of ":1/", so it continues after
        // the text just inserted.
        for (std::size_t p = tabela.find(daPorta); p != std::string::npos; p = tabela.find(daPorta, p + 3))
            tabela.replace(p, daPorta.size(), ":1/");
        nfce_.Configuracoes().WebServices().SetParams(tabela);
    };
    const std::string id = venda();
    EXPECT_FALSE(emite(id, 1));
    const auto m = mostrados();
    ASSERT_FALSE(m.empty());
    // A reverse search limited to position 0 tests whether the message begins with the constant.
    EXPECT_EQ(m.back().rfind(pos::kMsgSemResposta, 0), 0u) << m.back();
    // The sale browser is where a pending NFC-e is issued later.
    EXPECT_NE(m.back().find("Relatórios / Vendas do dia"), std::string::npos) << m.back();
    EXPECT_NE(m.back().find("Não foi possível conectar ao serviço NfeAutorizacao"), std::string::npos) << m.back();
    // Key and pending text are stored before the connection is tried, so the sale can be issued
    // later although nothing reached the authority.
    EXPECT_EQ(coluna(c(), "ds_chave", id).size(), 44u);
    EXPECT_NE(coluna(c(), "ds_xmlpendente", id), "NULL");
    EXPECT_EQ(coluna(c(), "ds_xmlnfce", id), "NULL");
    EXPECT_EQ(danfce(), "");
}

}  // namespace
}  // namespace zorv::test

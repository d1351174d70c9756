/*
 * Runs the consultation of an access key against a simulated authority. A test tells the simulator
 * how the document stands or which fault to give, sets the key on a TNFeConsulta, calls Executar()
 * and checks status, protocol, messages and saved files. An invoice with the same key in the
 * component's list is updated by the consultation, so some tests sign one first and then compare
 * its protocol data and stored text. A refusal by the authority comes back as false, while a
 * broken answer or a digest that does not match raises an exception.
 */
#include "fiscal/services/consulta.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "fiscal/model/codigos/chaveacesso.h"
#include "fiscal/services/notasfiscais.h"
#include "fiscal/services/zorvnfe.h"
#include "tests/fiscal_services/notafiscalteste.h"
#include "tests/fiscal_services/testesimulador.h"
#include "tests/support/fiscal/certificadosteste.h"
#include "tests/support/fiscal/simulador.h"
#include "tests/support/testsupport.h"

namespace zorv::fiscal {
namespace {

using zorv::test::MensagemDe;
using zorv::test::ReadFile;
using zorv::test::Simulador;
using zorv::test::TempDir;

// A valid NFC-e key of SP for the shop's CNPJ.
std::string chave(int nNF) {
    std::string c;
    int cNF = 12345678;
    GerarChaveAcesso(c, 35, cNF, 65, 1, nNF, 1, platform::EncodeDate(2026, 12, 21), "11222333000181");
    // Cuts off the three-character prefix that precedes the digits, because ChaveConsulta() holds
    // the key without it.
    return c.substr(3);
}

class TNFeConsultaTest : public zorv::test::TesteComSimulador {
protected:
    // The base set-up comes first, as it prepares the component adjusted here. Saving is switched
    // on for the tests that look for files in docs_.
    void SetUp() override {
        TesteComSimulador::SetUp();
        nfe_.Configuracoes().WebServices().SetSalvar(true);
    }
};

TEST_F(TNFeConsultaTest, AuthorisedKeyGivesItsProtocolAndTheKeyNamedFiles) {
    const std::string k = chave(501);
    sim_->controle(R"({"document": {"chNFe": ")" + k +
                   R"(", "status": "autorizada", "nProt": "135260000000501", "digVal": "abc="}})");
    // The header carries the key's state, not the configured one.
    nfe_.Configuracoes().WebServices().SetUF("RJ");
    TNFeConsulta c(nfe_, nfe_.NotasFiscais());
    // Blanks and dots between the digits are dropped, so a key typed in groups is accepted and
    // stored as plain digits.
    c.SetChaveConsulta(k.substr(0, 4) + " " + k.substr(4, 10) + "." + k.substr(14));
    EXPECT_EQ(c.ChaveConsulta(), k);
    ASSERT_TRUE(c.Executar()) << c.Msg;
    EXPECT_EQ(c.cStat, 100);
    EXPECT_EQ(c.NumeroProtocolo, "135260000000501");
    EXPECT_EQ(c.ProtocoloNFe.nProt, "135260000000501");
    EXPECT_EQ(c.ProtocoloNFe.digVal, "abc=");
    EXPECT_NE(c.ProtocoloNFe.XML_prot.find("<protNFe"), std::string::npos);
    EXPECT_NE(c.DhRecbtoConsulta, 0);
    EXPECT_EQ(c.Msg, c.ProtocoloNFe.xMotivo);
    for (const char* tipo : {"-ped-sit.xml", "-ped-sit-soap.xml", "-sit.xml", "-sit-soap.xml"})
        EXPECT_TRUE(std::filesystem::exists(docs_ / (k + tipo))) << tipo;
    const std::string envelope = ReadFile(docs_ / (k + "-ped-sit-soap.xml"));
    // 35 is the code the key begins with; with the configured RJ the header would carry another
    // one.
    EXPECT_NE(envelope.find("<cUF>35</cUF><versaoDados>3.10</versaoDados>"), std::string::npos) << envelope;
    EXPECT_NE(envelope.find("xmlns=\"http://www.portalfiscal.inf.br/nfe/wsdl/NfeConsulta2\""), std::string::npos);
    EXPECT_NE(ReadFile(docs_ / (k + "-ped-sit.xml")).find("<chNFe>" + k + "</chNFe>"), std::string::npos);
}

TEST_F(TNFeConsultaTest, UnknownKeyIsARefusalWithTheAuthorityReason) {
    TNFeConsulta c(nfe_, nfe_.NotasFiscais());
    c.SetChaveConsulta(chave(502));
    // An answer that refuses the key is no exception: Executar() returns false and Msg holds the
    // authority's reason.
    EXPECT_FALSE(c.Executar());
    EXPECT_EQ(c.cStat, 217);
    EXPECT_FALSE(c.Msg.empty());
    EXPECT_EQ(c.Msg, c.xMotivo);
    EXPECT_EQ(c.NumeroProtocolo, "");
}

TEST_F(TNFeConsultaTest, CancelledKeyReportsTheCancellationProtocol) {
    const std::string k = chave(503);
    sim_->controle(R"({"document": {"chNFe": ")" + k + R"(", "status": "cancelada", "nProt": "135260000000503"}})");
    TNFeConsulta c(nfe_, nfe_.NotasFiscais());
    c.SetChaveConsulta(k);
    // True means the key was found and answered, not that the invoice is valid. Callers have to
    // look at cStat to tell a cancelled document from an authorised one.
    EXPECT_TRUE(c.Executar()) << c.Msg;
    EXPECT_TRUE(TZorvNFe::CstatCancelada(c.cStat)) << c.cStat;
    EXPECT_EQ(c.ProtocoloNFe.nProt, "135260000000503");
}

TEST_F(TNFeConsultaTest, InvalidKeyIsRefusedBeforeAnyCall) {
    TNFeConsulta c(nfe_, nfe_.NotasFiscais());
    EXPECT_EQ(MensagemDe([&] { c.SetChaveConsulta("3526 1234"); }), "Chave \"3526 1234\" inválida.");
    std::string k = chave(504);
    // The last digit is the check digit, so changing it alone makes the key invalid. A final 0
    // becomes 1 and anything else becomes 0, which guarantees a different digit.
    k.back() = k.back() == '0' ? '1' : '0';
    EXPECT_EQ(MensagemDe([&] { c.SetChaveConsulta(k); }), "Chave \"" + k + "\" inválida.");
    // A refused key is not kept, so the object still has none and the service has not been called.
    EXPECT_EQ(c.ChaveConsulta(), "");
    EXPECT_EQ(sim_->pedidos("NfeConsulta2"), 0);
}

TEST_F(TNFeConsultaTest, BadAnswersRaiseAnErrorNamingTheService) {
    const struct {
        const char* falha;
        const char* texto;
    } casos[] = {{"http500", "respondeu com o erro HTTP 500"},
                 {"reset", "interrompida sem resposta"},
                 {"malformed", "não é um XML válido"},
                 {"wrongns", "de outro namespace"}};
    for (const auto& caso : casos) {
        sim_->enfileirar(std::string(R"({"service": "NfeConsulta2", "fault": ")") + caso.falha + "\"}");
        // A new object for each fault, so that the empty protocol number checked below cannot be a
        // leftover from the case before.
        TNFeConsulta c(nfe_, nfe_.NotasFiscais());
        c.SetChaveConsulta(chave(505));
        const std::string msg = MensagemDe([&] { c.Executar(); });
        EXPECT_NE(msg.find(caso.texto), std::string::npos) << caso.falha << ": " << msg;
        EXPECT_NE(msg.find("NfeConsulta2"), std::string::npos) << msg;
        // The message must start with its own text and not with the line break that would separate
        // it from an earlier part.
        EXPECT_NE(msg.front(), '\r') << msg;
        EXPECT_EQ(c.NumeroProtocolo, "");
    }
}

std::string minusculas(std::string s) {
    // std::tolower is undefined for negative values other than EOF, which a plain char may hold,
    // hence the cast to unsigned char.
    for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

TEST_F(TNFeConsultaTest, ProtocolIsAttachedToTheLoadedInvoiceWithTheKey) {
    NotaFiscal& n = nfe_.NotasFiscais().Add();
    zorv::test::PreencherNFCe(n, 601, 1);
    // The digest handed to the simulator below exists only once the invoice is signed, so signing
    // has to come first.
    n.Assinar();
    const std::string k = n.NumID();
    // The digest comparison of the consultation ignores case.
    sim_->controle(R"({"document": {"chNFe": ")" + k + R"(", "status": "autorizada", "digVal": ")" +
                   minusculas(n.NFe.signature.DigestValue) + R"("}})");
    TNFeConsulta c(nfe_, nfe_.NotasFiscais());
    c.SetChaveConsulta(k);
    ASSERT_TRUE(c.Executar()) << c.Msg;
    // The consultation works on the component's own list, so its result shows through the
    // reference n without loading the invoice again.
    EXPECT_EQ(n.NFe.procNFe.cStat, 100);
    EXPECT_EQ(n.NFe.procNFe.nProt, c.NumeroProtocolo);
    EXPECT_EQ(n.NFe.procNFe.chNFe, k);
    EXPECT_NE(n.TextoXML.find("<nfeProc"), std::string::npos);
    // The file and the text in memory must stay identical after the protocol is added.
    EXPECT_EQ(ReadFile(docs_ / (k + "-nfe.xml")), n.TextoXML);
    EXPECT_EQ(c.XMLNFeDFe, "");
}

TEST_F(TNFeConsultaTest, DigestMismatchAttachesNothing) {
    NotaFiscal& n = nfe_.NotasFiscais().Add();
    zorv::test::PreencherNFCe(n, 602, 1);
    n.Assinar();
    const std::string k = n.NumID();
    // A copy, not a reference: it has to keep the text as it was before the consultation.
    const std::string texto = n.TextoXML;
    sim_->controle(R"({"document": {"chNFe": ")" + k +
                   R"(", "status": "autorizada", "digVal": "AAAAAAAAAAAAAAAAAAAAAAAAAAA="}})");
    TNFeConsulta c(nfe_, nfe_.NotasFiscais());
    c.SetChaveConsulta(k);
    // The digest is compared before anything is attached, which is why status and text are still
    // untouched after the exception.
    EXPECT_EQ(MensagemDe([&] { c.Executar(); }), "DigestValue do documento " + k + " não confere.");
    EXPECT_EQ(n.NFe.procNFe.cStat, 0);
    EXPECT_EQ(n.TextoXML, texto);
}

TEST_F(TNFeConsultaTest, CancelledInvoiceKeepsItsStoredText) {
    NotaFiscal& n = nfe_.NotasFiscais().Add();
    zorv::test::PreencherNFCe(n, 603, 1);
    n.Assinar();
    const std::string k = n.NumID();
    const std::string texto = n.TextoXML;
    sim_->controle(R"({"document": {"chNFe": ")" + k + R"(", "status": "cancelada"}})");
    TNFeConsulta c(nfe_, nfe_.NotasFiscais());
    c.SetChaveConsulta(k);
    EXPECT_TRUE(c.Executar()) << c.Msg;
    // The cancelled status is recorded in the invoice's protocol data, but its text is not wrapped
    // or rewritten as it is for an authorised one.
    EXPECT_TRUE(TZorvNFe::CstatCancelada(n.NFe.procNFe.cStat)) << n.NFe.procNFe.cStat;
    EXPECT_EQ(n.TextoXML, texto);
}

}  // namespace
}  // namespace zorv::fiscal

/*
 * Sends NFC-e invoices through the authorisation services to a local authority simulator and
 * checks what each outcome leaves behind. A test fills an invoice held by nfe_, queues a scripted
 * reply if it wants something other than an authorisation, and sends. The send signs, validates,
 * posts and attaches the protocol to that same invoice, so the checks read the invoice, the reply
 * objects in ws_, the files in docs_ and the simulator's request counts. Scripts and configuration
 * have to be in place before the send.
 */
#include "fiscal/services/recepcao.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "fiscal/services/nfewebservices.h"
#include "fiscal/services/zorvnfe.h"
#include "tests/fiscal_services/backends.h"
#include "tests/fiscal_services/danfecontador.h"
#include "tests/fiscal_services/notafiscalteste.h"
#include "tests/fiscal_services/testesimulador.h"
#include "tests/support/fiscal/certificadosteste.h"
#include "tests/support/fiscal/simulador.h"
#include "tests/support/testsupport.h"

namespace zorv::fiscal {
namespace {

using zorv::test::DANFEContador;
using zorv::test::MensagemDe;
using zorv::test::ReadFile;
using zorv::test::Simulador;
using zorv::test::TempDir;

// ws_ is built from nfe_, a member of the base class and so already constructed. It is a second
// set of services, apart from the one nfe_.WebServices() returns, but works on the same invoices.
class TNFeRecepcaoTest : public zorv::test::TesteComSimulador {
protected:
    void SetUp() override {
        // Runs first because it restarts the simulator and configures nfe_; the QR code settings
        // and the DANFE counter are then added to that configuration.
        TesteComSimulador::SetUp();
        incluirQRCode();
        nfe_.SetDANFE(&danfe_);
    }
    // Returns a reference to the invoice inside nfe_, not a copy, so a test can read from it the
    // protocol and signature that a later send attaches.
    NotaFiscal& novaNota(int nNF, int itens = 3) {
        NotaFiscal& n = nfe_.NotasFiscais().Add();
        zorv::test::PreencherNFCe(n, nNF, itens);
        return n;
    }
    DANFEContador danfe_;
    TWebServices ws_{nfe_};
};

// The authorisation through each signing back-end.
class TNFeRecepcaoBackEndTest : public TNFeRecepcaoTest, public ::testing::WithParamInterface<zorv::test::BackEnd> {
protected:
    // The signing back-end is chosen last, on top of the complete configuration from the parent
    // fixture.
    void SetUp() override {
        TNFeRecepcaoTest::SetUp();
        zorv::test::ConfigurarBackEnd(nfe_, GetParam());
    }
};

TEST_P(TNFeRecepcaoBackEndTest, SynchronousNFCeIsAuthorisedAndItsNfeProcValidates) {
    NotaFiscal& n = novaNota(1001);
    // The two flags ask for printing and for a synchronous reply: hence one impression counted in
    // danfe_ and indSinc 1 in the lot.
    ASSERT_TRUE(EnviarNotas(nfe_, ws_, "1", true, true)) << ws_.Enviar.Msg;
    const std::string chave = n.NumID();
    // Asserted rather than expected, since the file names below are built from this key.
    ASSERT_EQ(chave.size(), 44u);
    EXPECT_EQ(n.NFe.procNFe.cStat, 100);
    EXPECT_TRUE(n.Confirmada());
    EXPECT_EQ(n.NFe.procNFe.nProt.size(), 15u);
    // The protocol repeats the digest of the signature, which ties the authorisation to exactly
    // the content that was signed.
    EXPECT_EQ(n.NFe.procNFe.digVal, n.NFe.signature.DigestValue);
    EXPECT_EQ(ws_.Enviar.cStat, 100);
    EXPECT_EQ(danfe_.impressoes, 1);
    EXPECT_NE(n.NFe.infNFeSupl.qrCode.find("chNFe=" + chave), std::string::npos);

    // The stored document is the nfeProc, valid against its schema, with a signature xmlsec1 accepts.
    const auto arquivo = docs_ / (chave + "-nfe.xml");
    ASSERT_TRUE(std::filesystem::exists(arquivo));
    EXPECT_EQ(n.NomeArquivo, arquivo.string());
    const std::string proc = ReadFile(arquivo);
    EXPECT_EQ(proc, n.TextoXML);
    EXPECT_NE(proc.find("<nfeProc"), std::string::npos) << proc;
    EXPECT_NE(proc.find("<infNFeSupl>"), std::string::npos);
    // Both external checkers return their complaints as text, so an empty string means the
    // document passed.
    EXPECT_EQ(zorv::test::XmllintSchema(proc, "procNFe_v3.10.xsd"), "");
    EXPECT_EQ(zorv::test::Xmlsec1Verificar(proc), "");
    EXPECT_TRUE(std::filesystem::exists(docs_ / "1-env-lot.xml"));
    EXPECT_TRUE(std::filesystem::exists(docs_ / "1-pro-lot.xml"));
    // The lot number "1" passed to the send becomes idLote as well as the prefix of the two lot
    // files.
    EXPECT_NE(ReadFile(docs_ / "1-env-lot.xml").find("<idLote>1</idLote><indSinc>1</indSinc><NFe"), std::string::npos);
    EXPECT_EQ(sim_->pedidos("NfeAutorizacao"), 1);

    // Loading the stored text gives back one invoice with its protocol.
    TZorvNFe outro;
    // A line break is added to the text on purpose: loading must accept it, and TextoAssinado must
    // still equal proc without it.
    ASSERT_TRUE(outro.NotasFiscais().LoadFromString(proc + "\r\n"));
    ASSERT_EQ(outro.NotasFiscais().Count(), 1u);
    EXPECT_EQ(outro.NotasFiscais().Items(0).NumID(), chave);
    EXPECT_EQ(outro.NotasFiscais().Items(0).NFe.procNFe.nProt, n.NFe.procNFe.nProt);
    EXPECT_EQ(outro.NotasFiscais().Items(0).TextoAssinado, proc);
}

// The authority checks the signer's CNPJ root against the issuer's.
TEST_P(TNFeRecepcaoBackEndTest, CertificateOfAnotherCompanyIsRefusedByTheAuthority) {
    // Signing and validation run with the right certificate first, because the local steps would
    // stop a foreign one. Only then is the signature replaced.
    NotaFiscal& n = novaNota(1012);
    nfe_.NotasFiscais().Assinar();
    nfe_.NotasFiscais().Validar();
    // Signed again past the local check, with the other company's certificate.
    zorv::test::ConfigurarBackEnd(nfe_, GetParam(), "other.pfx");
    n.TextoAssinado = nfe_.SSL().Assinar(n.TextoAssinado, "NFe", "infNFe");
    // Envia is called directly, as signing and validation were already done by hand; the replaced
    // text is what goes out.
    const std::string msg = MensagemDe([&] { ws_.Envia("1", true); });
    EXPECT_NE(msg.find("CNPJ-Base do Emitente difere do CNPJ-Base do Certificado Digital"), std::string::npos) << msg;
    EXPECT_FALSE(n.Confirmada());
    // One request counted shows that the refusal came from the authority and not from a local
    // check.
    EXPECT_EQ(sim_->pedidos("NfeAutorizacao"), 1);
}

INSTANTIATE_TEST_SUITE_P(BackEnds, TNFeRecepcaoBackEndTest, ::testing::ValuesIn(zorv::test::kBackEnds),
                         zorv::test::NomeBackEnd);

// An expired store certificate is refused before anything goes out.
TEST_F(TNFeRecepcaoTest, ExpiredStoreCertificateSendsNothing) {
    for (const auto& b : zorv::test::kBackEnds) {
        // Back-ends that don't take their certificate from a store are skipped.
        if (!b.doRepositorio) continue;
        zorv::test::ConfigurarBackEnd(nfe_, b, "expired.pfx");
        nfe_.Configuracoes().Certificados().SetVerificarValidade(true);
        // Drops the invoice of the previous back-end, so the lot holds a single one in each round.
        nfe_.NotasFiscais().Clear();
        novaNota(1013);
        const std::string msg = MensagemDe([&] { EnviarNotas(nfe_, ws_, "1", true, true); });
        EXPECT_NE(msg.find("Data de Validade do Certificado já expirou: 31/12/2020"), std::string::npos)
            << b.nome << ": " << msg;
    }
    // The count covers the whole loop, so a single back-end that let the lot out would fail here.
    EXPECT_EQ(sim_->pedidos("NfeAutorizacao"), 0);
}

// A denial returns false instead of raising, and its protocol is attached with status 301. A
// rejection, in the next test, raises and leaves the status at 0.
TEST_F(TNFeRecepcaoTest, DeniedUseIsNotAnAuthorisation) {
    sim_->enfileirar(
        R"({"service": "NfeAutorizacao", "cStat": 301, "xMotivo": "Uso Denegado: Irregularidade fiscal do emitente"})");
    NotaFiscal& n = novaNota(1002);
    EXPECT_FALSE(EnviarNotas(nfe_, ws_, "1", true, true));
    EXPECT_EQ(n.NFe.procNFe.cStat, 301);
    EXPECT_NE(ws_.Enviar.Msg.find("Uso Denegado"), std::string::npos) << ws_.Enviar.Msg;
    EXPECT_NE(ws_.Enviar.Msg.find(n.NumID()), std::string::npos);
    // Printing was requested, but a denied invoice must not be printed.
    EXPECT_EQ(danfe_.impressoes, 0);
    // Its nfeProc stays in the documents folder.
    EXPECT_TRUE(std::filesystem::exists(docs_ / (n.NumID() + "-nfe.xml")));
}

TEST_F(TNFeRecepcaoTest, RejectionAndDuplicateAreRaisedWithTheReason) {
    sim_->enfileirar(
        R"({"service": "NfeAutorizacao", "cStat": 228, "xMotivo": "Rejeicao: Data de Emissao muito atrasada"})");
    NotaFiscal& n = novaNota(1003);
    EXPECT_EQ(MensagemDe([&] { EnviarNotas(nfe_, ws_, "1", true, true); }), "Rejeicao: Data de Emissao muito atrasada");
    // Still 0: a rejection attaches no protocol, so the same invoice can be sent again.
    EXPECT_EQ(n.NFe.procNFe.cStat, 0);

    // The same invoice authorised, then sent again: a duplicate naming the key, not a new authorisation.
    ASSERT_TRUE(EnviarNotas(nfe_, ws_, "1", false, true));
    const std::string nProt = n.NFe.procNFe.nProt;
    // Empties the stored text so that the second send can't reuse it. The key stays the same, and
    // the authority recognises the repeat by it.
    n.TextoAssinado.clear();
    const std::string msg = MensagemDe([&] { EnviarNotas(nfe_, ws_, "2", false, true); });
    EXPECT_NE(msg.find("Duplicidade"), std::string::npos) << msg;
    EXPECT_NE(msg.find(n.NumID()), std::string::npos) << msg;
    EXPECT_EQ(ws_.Enviar.cStat, 204);
    // The protocol of the first authorisation survives the failed second send.
    EXPECT_EQ(n.NFe.procNFe.nProt, nProt);
}

TEST_F(TNFeRecepcaoTest, NothingIsSentWhenTheSchemaCheckFails) {
    NotaFiscal& n = novaNota(1004);
    n.NFe.Emit.xNome.clear();
    const std::string msg = MensagemDe([&] { EnviarNotas(nfe_, ws_, "1", false, true); });
    // rfind with position 0 compares only at the start, so a result of 0 means the message begins
    // with this text.
    EXPECT_EQ(msg.rfind("Falha na validação dos dados da nota: 1004\r\n", 0), 0u) << msg;
    EXPECT_EQ(n.FalhaValidacaoCompleta, msg);
    EXPECT_EQ(sim_->pedidos("NfeAutorizacao"), 0);
}

TEST_F(TNFeRecepcaoTest, TimeOutThenConsultationAttachesTheProtocol) {
    // The client waits 1.5 s while the scripted reply is held for 3 s, so the send gives up first.
    nfe_.Configuracoes().WebServices().SetTimeOut(1500);
    sim_->enfileirar(R"({"service": "NfeAutorizacao", "fault": "timeout", "seconds": 3})");
    NotaFiscal& n = novaNota(1005);
    const std::string msg = MensagemDe([&] { EnviarNotas(nfe_, ws_, "1", false, true); });
    EXPECT_NE(msg.find("Tempo limite de 1500 ms esgotado sem resposta do serviço NfeAutorizacao"), std::string::npos)
        << msg;
    EXPECT_EQ(n.NFe.procNFe.cStat, 0);
    // The signed document is already on disk although no reply came, and it has no protocol yet.
    EXPECT_EQ(ReadFile(docs_ / (n.NumID() + "-nfe.xml")), n.TextoAssinado);

    // The caller consults the key before sending again: the authority had authorised it.
    nfe_.Configuracoes().WebServices().SetTimeOut(10000);
    // This service shares nfe_ with the send, so it finds the invoice by its key and attaches the
    // protocol to it.
    ws_.Consulta.SetChaveConsulta(n.NumID());
    ASSERT_TRUE(ws_.Consulta.Executar()) << ws_.Consulta.Msg;
    EXPECT_EQ(n.NFe.procNFe.cStat, 100);
    EXPECT_EQ(n.NFe.procNFe.nProt, ws_.Consulta.NumeroProtocolo);
    const std::string proc = ReadFile(docs_ / (n.NumID() + "-nfe.xml"));
    EXPECT_NE(proc.find("<nfeProc"), std::string::npos);
    EXPECT_EQ(zorv::test::XmllintSchema(proc, "procNFe_v3.10.xsd"), "");
    EXPECT_EQ(zorv::test::Xmlsec1Verificar(proc), "");
}

TEST_F(TNFeRecepcaoTest, AsynchronousBatchIsPolledUntilProcessed) {
    sim_->enfileirar(R"({"service": "NfeRetAutorizacao", "cStat": 105, "level": "lote"})");
    NotaFiscal& n = novaNota(1006);
    ASSERT_TRUE(EnviarNotas(nfe_, ws_, "7", false, false)) << ws_.Retorno.Msg;
    EXPECT_FALSE(ws_.Enviar.NumeroRecibo.empty());
    EXPECT_EQ(ws_.Retorno.NumeroRecibo, ws_.Enviar.NumeroRecibo);
    EXPECT_EQ(n.NFe.procNFe.cStat, 100);
    EXPECT_EQ(ws_.Retorno.ChaveNFe, n.NumID());
    // One scripted 105 plus the query that finds the lot processed make two.
    EXPECT_EQ(sim_->pedidos("NfeRetAutorizacao"), 2) << sim_->log();
    EXPECT_TRUE(std::filesystem::exists(docs_ / ("7-env-lot.xml")));
    EXPECT_TRUE(std::filesystem::exists(docs_ / (ws_.Enviar.NumeroRecibo + "-pro-rec.xml")));
    EXPECT_EQ(zorv::test::XmllintSchema(ReadFile(docs_ / (n.NumID() + "-nfe.xml")), "procNFe_v3.10.xsd"), "");

    // One receipt query reads the processed batch without attaching anything.
    ws_.Recibo.NumeroRecibo = ws_.Enviar.NumeroRecibo;
    EXPECT_TRUE(ws_.Recibo.Executar()) << ws_.Recibo.Msg;
    // 104 is the status of the lot; the invoice's own result, 100, is in its protocol.
    EXPECT_EQ(ws_.Recibo.cStat, 104);
    ASSERT_EQ(ws_.Recibo.RetornoRecibo.ProtNFe.Count(), 1);
    EXPECT_EQ(ws_.Recibo.RetornoRecibo.ProtNFe[0].chNFe, n.NumID());
}

TEST_F(TNFeRecepcaoTest, PollingStopsAfterTheConfiguredRetries) {
    // One retry allows two queries: the first and one more. The script's count of 5 outlasts both,
    // so the limit ends the polling.
    nfe_.Configuracoes().WebServices().SetTentativas(1);
    sim_->enfileirar(
        R"({"service": "NfeRetAutorizacao", "cStat": 105, "xMotivo": "Lote em processamento", "level": "lote", "count": 5})");
    NotaFiscal& n = novaNota(1011);
    EXPECT_EQ(MensagemDe([&] { EnviarNotas(nfe_, ws_, "8", false, false); }), "Lote em processamento");
    EXPECT_EQ(sim_->pedidos("NfeRetAutorizacao"), 2) << sim_->log();
    EXPECT_EQ(n.NFe.procNFe.cStat, 0);
    // The component returns to idle even though the send ended in an error.
    EXPECT_EQ(nfe_.Status(), stIdle);
}

TEST_F(TNFeRecepcaoTest, DigestMismatchAndForeignProtocolAttachNothing) {
    NotaFiscal& n = novaNota(1007);
    nfe_.NotasFiscais().Assinar();
    nfe_.NotasFiscais().Validar();
    // Changed in memory after signing, so the digest in the reply can't match it.
    n.NFe.signature.DigestValue = "AAAAAAAAAAAAAAAAAAAAAAAAAAA=";
    EXPECT_EQ(MensagemDe([&] { ws_.Envia("1", true); }), "DigestValue do documento " + n.NumID() + " não confere.");
    EXPECT_EQ(n.NFe.procNFe.cStat, 0);

    // A protocol whose key is no invoice of the lot is an error naming that key.
    nfe_.NotasFiscais().Clear();
    NotaFiscal& o = novaNota(1009);
    o.Assinar();
    // Read before the ID is overwritten, because the error must name the key that is in the signed
    // text.
    const std::string chave = o.NumID();
    o.NFe.infNFe.ID = "NFe" + std::string(44, '1');
    const std::string msg = MensagemDe([&] { ws_.Envia("1", true); });
    EXPECT_NE(msg.find("Protocolo recebido para a chave " + chave), std::string::npos) << msg;
    EXPECT_EQ(o.NFe.procNFe.cStat, 0);
}

TEST_F(TNFeRecepcaoTest, CountAndEnvironmentAreCheckedBeforeSending) {
    EXPECT_EQ(MensagemDe([&] { EnviarNotas(nfe_, ws_, "1", false, true); }), "ERRO: Nenhuma NF-e adicionada ao Lote");
    // One more than the limit of 50. The invoices are left blank, since the count is refused
    // before their content matters.
    for (int i = 0; i < 51; ++i) nfe_.NotasFiscais().Add();
    EXPECT_EQ(MensagemDe([&] { EnviarNotas(nfe_, ws_, "1", false, true); }),
              "ERRO: Conjunto de NF-e transmitidas (máximo de 50 NF-e) excedido. Quantidade atual: 51");
    // Still unsigned: the count is checked before the signing starts.
    EXPECT_EQ(nfe_.NotasFiscais().Items(0).TextoAssinado, "");

    nfe_.NotasFiscais().Clear();
    NotaFiscal& n = novaNota(1010);
    // The component is configured for homologation, so a production invoice contradicts it.
    n.NFe.Ide.tpAmb = taProducao;
    nfe_.Configuracoes().Geral().SetIncluirQRCodeXMLNFCe(false);
    EXPECT_EQ(MensagemDe([&] { EnviarNotas(nfe_, ws_, "1", false, true); }),
              "Ambiente do XML (tpAmb) é diferente do configurado no Componente "
              "(Configuracoes.WebServices.Ambiente)");
    EXPECT_EQ(sim_->pedidos("NfeAutorizacao"), 0);
}

// Uses the services owned by nfe_ instead of the fixture's ws_, so the reply is read from
// nfe_.WebServices().
TEST_F(TNFeRecepcaoTest, ComponentSendsThroughItsOwnWebServices) {
    NotaFiscal& n = novaNota(1101, 1);
    ASSERT_TRUE(nfe_.Enviar("1", false, true)) << nfe_.WebServices().Enviar.Msg;
    EXPECT_EQ(n.NFe.procNFe.cStat, 100);
    EXPECT_EQ(nfe_.WebServices().Enviar.cStat, 100);
    EXPECT_EQ(danfe_.impressoes, 0);
    EXPECT_EQ(sim_->pedidos("NfeAutorizacao"), 1);
}

}  // namespace
}  // namespace zorv::fiscal

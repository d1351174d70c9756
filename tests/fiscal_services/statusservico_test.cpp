/*
 * Queries the authority's status service over TLS and checks the parsed reply, the saved files,
 * the log and the error texts. A test configures nfe_, builds a TNFeStatusServico on it and calls
 * Executar, which returns true for an operating service, false for a stopped one or a failure the
 * handler took over, and raises for other failures. Scripted simulator replies cover the service's
 * own answers and broken ones, while small dedicated TLS servers supply certificates and bodies
 * the simulator isn't asked for. Addresses and scripts must be set before Executar runs.
 */
#include "fiscal/services/statusservico.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <regex>
#include <vector>

#include "fiscal/model/util/excecoes.h"
#include "fiscal/services/clientehttps.h"
#include "fiscal/services/zorvnfe.h"
#include "tests/fiscal_services/backends.h"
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

// Lists the bare file names in sorted order. A directory iterator gives no fixed order, and the
// callers pick names by index.
std::vector<std::string> arquivos(const TempDir& d) {
    std::vector<std::string> r;
    for (const auto& e : std::filesystem::directory_iterator(d.path())) r.push_back(e.path().filename().string());
    std::sort(r.begin(), r.end());
    return r;
}

class TNFeStatusServicoTest : public zorv::test::TesteComSimulador {};

TEST_F(TNFeStatusServicoTest, InOperationOverTlsWritesTheFourFiles) {
    nfe_.Configuracoes().WebServices().SetSalvar(true);
    // Lets the reply set the polling delay: tMed is in seconds and the setting in milliseconds, so
    // 3 becomes 3000.
    nfe_.Configuracoes().WebServices().SetAjustaAguardaConsultaRet(true);
    std::vector<std::string> log;
    nfe_.OnGerarLog = [&](const std::string& l, bool&) { log.push_back(l); };
    std::vector<int> estados;
    // Records the status at each change. The expected list, service then idle, also shows that
    // nothing else was signalled in between.
    nfe_.OnStatusChange = [&](TZorvDFe&) { estados.push_back(nfe_.Status()); };
    sim_->enfileirar(R"({"service": "NfeStatusServico2", "cStat": 107, "tMed": 3})");
    TNFeStatusServico st(nfe_);
    ASSERT_TRUE(st.Executar()) << st.Msg;
    EXPECT_EQ(st.cStat, 107);
    EXPECT_EQ(st.cUF, 35);
    EXPECT_EQ(st.tpAmb, taHomologacao);
    EXPECT_EQ(st.versao, "3.10");
    EXPECT_EQ(st.tMed, 3);
    EXPECT_EQ(nfe_.Configuracoes().WebServices().AguardarConsultaRet(), 3000u);
    // The message joins the reason and the remark with a line break, and the break stays even when
    // one of them is empty.
    EXPECT_EQ(st.Msg, st.xMotivo + "\r\n" + st.xObs);
    EXPECT_EQ(estados, (std::vector<int>{stNFeStatusServico, stIdle}));
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].rfind("Versão Layout: 3.10 \r\nAmbiente: 2\r\n", 0), 0u) << log[0];
    EXPECT_NE(log[0].find("Status Código: 107\r\n"), std::string::npos);

    const auto nomes = arquivos(docs_);
    // Guards the indexes 0 and 2 used below.
    ASSERT_EQ(nomes.size(), 4u);
    // Request and reply each take the time they are written: the reply's may be a second later.
    const std::string prefixo = nomes[0].substr(0, 14);
    // Index 2 is the first reply file even when both pairs carry the same second: after equal
    // digits, "-ped-sta" sorts before "-sta". Within a pair "-soap.xml" comes first, because '-'
    // sorts before '.'.
    const std::string prefixoResposta = nomes[2].substr(0, 14);
    EXPECT_TRUE(std::regex_match(prefixo, std::regex("[0-9]{14}"))) << prefixo;
    EXPECT_TRUE(std::regex_match(prefixoResposta, std::regex("[0-9]{14}"))) << prefixoResposta;
    // The prefixes are of equal length and all digits, so comparing them as text also compares the
    // times.
    EXPECT_LE(prefixo, prefixoResposta);
    EXPECT_EQ(nomes, (std::vector<std::string>{prefixo + "-ped-sta-soap.xml", prefixo + "-ped-sta.xml",
                                               prefixoResposta + "-sta-soap.xml", prefixoResposta + "-sta.xml"}));
    const std::string pedido = ReadFile(docs_ / (prefixo + "-ped-sta.xml"));
    EXPECT_NE(pedido.find("<consStatServ"), std::string::npos) << pedido;
    const std::string envelope = ReadFile(docs_ / (prefixo + "-ped-sta-soap.xml"));
    // The document has to follow nfeDadosMsg directly, with no XML declaration in between, and the
    // header must carry the state code and layout version next to it.
    EXPECT_NE(envelope.find("<soap12:Envelope xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
                            "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" "
                            "xmlns:soap12=\"http://www.w3.org/2003/05/soap-envelope\"><soap12:Header>"
                            "<nfeCabecMsg xmlns=\"http://www.portalfiscal.inf.br/nfe/wsdl/NfeStatusServico2\">"
                            "<cUF>35</cUF><versaoDados>3.10</versaoDados></nfeCabecMsg></soap12:Header>"
                            "<soap12:Body><nfeDadosMsg xmlns=\"http://www.portalfiscal.inf.br/nfe/wsdl/"
                            "NfeStatusServico2\"><consStatServ"),
              std::string::npos)
        << envelope;
    EXPECT_NE(ReadFile(docs_ / (prefixoResposta + "-sta.xml")).find("<retConsStatServ"), std::string::npos);
    // The SOAP file keeps the wrapper element of the service, while the other reply file holds the
    // document taken out of it.
    EXPECT_NE(ReadFile(docs_ / (prefixoResposta + "-sta-soap.xml")).find("nfeStatusServicoNF2Result"),
              std::string::npos);
    EXPECT_EQ(sim_->pedidos("NfeStatusServico2"), 1);
}

TEST_F(TNFeStatusServicoTest, UnhandledLogIsShownWhenVisualizarIsOn) {
    std::vector<std::string> exibidos;
    // Assigns through the returned reference, which replaces the display handler shared by the
    // services rather than one belonging to st.
    ExibirLogServico() = [&](const std::string& t) { exibidos.push_back(t); };
    TNFeStatusServico st(nfe_);
    ASSERT_TRUE(st.Executar());
    // With Visualizar still off, the log is not displayed although a display handler is present.
    EXPECT_TRUE(exibidos.empty());
    nfe_.Configuracoes().WebServices().SetVisualizar(true);
    ASSERT_TRUE(st.Executar());
    ASSERT_EQ(exibidos.size(), 1u);
    EXPECT_NE(exibidos[0].find("Status Código: 107"), std::string::npos);
    // The log handler marks the entry as handled, which suppresses the display. The count
    // therefore stays at 1 after the third call.
    nfe_.OnGerarLog = [](const std::string&, bool& tratado) { tratado = true; };
    ASSERT_TRUE(st.Executar());
    EXPECT_EQ(exibidos.size(), 1u);
    // The handler refers to the local vector, so it is removed before later tests run a service.
    ExibirLogServico() = nullptr;
}

TEST_F(TNFeStatusServicoTest, ServiceStoppedIsNotASuccess) {
    sim_->enfileirar(
        R"({"service": "NfeStatusServico2", "cStat": 109, "xMotivo": "Servico Paralisado Temporariamente", "xObs": "Manutencao"})");
    TNFeStatusServico st(nfe_);
    // A well-formed answer with an unfavourable status gives false and keeps its fields; only
    // transport or format failures raise.
    EXPECT_FALSE(st.Executar());
    EXPECT_EQ(st.cStat, 109);
    EXPECT_EQ(st.Msg, "Servico Paralisado Temporariamente\r\nManutencao");
}

// One broken reply: the test name suffix, the script queued in the simulator, and the fragment
// that the error must contain.
struct Falha {
    const char* nome;
    const char* roteiro;
    const char* texto;
    // GoogleTest finds this overload and prints the case name instead of the raw bytes of the
    // struct.
    friend void PrintTo(const Falha& f, std::ostream* os) { *os << f.nome; }
};

class TNFeStatusServicoFalhaTest : public TNFeStatusServicoTest, public ::testing::WithParamInterface<Falha> {};

TEST_P(TNFeStatusServicoFalhaTest, BadAnswersRaiseAnErrorNamingTheService) {
    sim_->enfileirar(GetParam().roteiro);
    TNFeStatusServico st(nfe_);
    const std::string msg = MensagemDe([&] { st.Executar(); });
    // The common introduction has to open the message; the specific cause may stand anywhere after
    // it.
    EXPECT_EQ(msg.rfind("WebService Consulta Status serviço:\r\n- Inativo ou Inoperante tente novamente.\r\n", 0), 0u)
        << msg;
    EXPECT_NE(msg.find(GetParam().texto), std::string::npos) << msg;
    EXPECT_NE(msg.find("NfeStatusServico2"), std::string::npos) << msg;
    // No status was read from the broken reply, so the field keeps its initial value.
    EXPECT_EQ(st.cStat, 0);
    EXPECT_EQ(nfe_.Status(), stIdle);
}

// The three kinds of unparsable body share one expected text, while a parsable reply from the
// wrong namespace gets its own. Names must be unique and alphanumeric, because they become part of
// the test names.
INSTANTIATE_TEST_SUITE_P(
    Roteiros, TNFeStatusServicoFalhaTest,
    ::testing::Values(
        Falha{"reset", R"({"service": "NfeStatusServico2", "fault": "reset"})", "interrompida sem resposta"},
        Falha{"http500", R"({"service": "NfeStatusServico2", "fault": "http500"})", "respondeu com o erro HTTP 500"},
        Falha{"malformado", R"({"service": "NfeStatusServico2", "fault": "malformed"})", "não é um XML válido"},
        Falha{"cortado", R"({"service": "NfeStatusServico2", "fault": "cut"})", "não é um XML válido"},
        Falha{"html", R"({"service": "NfeStatusServico2", "fault": "notxml"})", "não é um XML válido"},
        Falha{"outroNamespace", R"({"service": "NfeStatusServico2", "fault": "wrongns"})", "de outro namespace"}),
    [](const ::testing::TestParamInfo<Falha>& i) { return std::string(i.param.nome); });

TEST_F(TNFeStatusServicoTest, TimeOutIsReportedAfterTheConfiguredTime) {
    nfe_.Configuracoes().WebServices().SetTimeOut(1500);
    sim_->enfileirar(R"({"service": "NfeStatusServico2", "fault": "timeout", "seconds": 5})");
    TNFeStatusServico st(nfe_);
    // A steady clock, so that a change of the system time can't distort the measurement.
    const auto inicio = std::chrono::steady_clock::now();
    const std::string msg = MensagemDe([&] { st.Executar(); });
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - inicio).count();
    EXPECT_NE(msg.find("Tempo limite de 1500 ms esgotado sem resposta do serviço NfeStatusServico2"), std::string::npos)
        << msg;
    // The lower bound leaves 100 ms of slack under the 1500 ms set. The upper one lies below the 5
    // s the server holds its reply, which proves that the client gave up by itself.
    EXPECT_GE(ms, 1400);
    EXPECT_LT(ms, 4500);
}

TEST_F(TNFeStatusServicoTest, TransmitErrorHandlerRetriesOnce) {
    int chamadas = 0;
    nfe_.OnTransmitError = [&](int http, int interno, const std::string& url, const std::string& dados,
                               const std::string& action, bool& retentar, bool&) {
        ++chamadas;
        EXPECT_EQ(url, sim_->url("NfeStatusServico2"));
        EXPECT_NE(dados.find("<consStatServ"), std::string::npos);
        EXPECT_EQ(action, "http://www.portalfiscal.inf.br/nfe/wsdl/NfeStatusServico2");
        // A reset connection has no HTTP answer to report, so the internal code has to identify
        // the failure.
        EXPECT_NE(interno, 0);
        // Asks for a repeat on the first failure only. If the second attempt failed too, the error
        // would be raised instead of looping.
        retentar = chamadas == 1;
    };
    sim_->enfileirar(R"({"service": "NfeStatusServico2", "fault": "reset"})");
    TNFeStatusServico st(nfe_);
    EXPECT_TRUE(st.Executar()) << st.Msg;
    EXPECT_EQ(chamadas, 1);
    // The scripted reset is used up by the first request, and the repeat gets a normal answer: two
    // requests, one call of the handler.
    EXPECT_EQ(sim_->pedidos("NfeStatusServico2"), 2) << sim_->log();
}

TEST_F(TNFeStatusServicoTest, HandledTransmitErrorGivesAnEmptyReply) {
    // Marking the failure as handled suppresses the exception, so the caller sees only a false
    // result with an empty message and reply.
    nfe_.OnTransmitError = [&](int, int, const std::string&, const std::string&, const std::string&, bool&,
                               bool& tratado) { tratado = true; };
    sim_->enfileirar(R"({"service": "NfeStatusServico2", "fault": "http500"})");
    TNFeStatusServico st(nfe_);
    EXPECT_FALSE(st.Executar());
    EXPECT_EQ(st.Msg, "");
    EXPECT_EQ(st.RespostaBruta, "");
    // The retry flag was left alone, so the failed request isn't repeated.
    EXPECT_EQ(sim_->pedidos("NfeStatusServico2"), 1);
}

TEST_F(TNFeStatusServicoTest, ServerOutsideTheTrustStoreIsRefused) {
    // Replaces the trusted authorities with a certificate that did not sign the simulator's, so
    // verification of the server fails.
    nfe_.Configuracoes().WebServices().SetArquivoCAs(zorv::test::Certificados().arquivo("other.pem"));
    TNFeStatusServico st(nfe_);
    const std::string msg = MensagemDe([&] { st.Executar(); });
    EXPECT_NE(msg.find("Certificado do servidor do serviço NfeStatusServico2 recusado (" +
                       sim_->url("NfeStatusServico2") + "): SSL certificate problem"),
              std::string::npos)
        << msg;
    // 60 is libcurl's code for a failed verification of the peer. The HTTP status is 0 because the
    // handshake ended before a request was sent.
    EXPECT_NE(msg.find("Erro Interno: 60\r\nErro HTTP: 0"), std::string::npos) << msg;
    // The simulator counts requests, not connections, so a refused handshake leaves the count at
    // 0.
    EXPECT_EQ(sim_->pedidos("NfeStatusServico2"), 0);
}

// The store-based back-ends name what failed as well: the SOAP transport with curl's text alone.
TEST_F(TNFeStatusServicoTest, ServerOutsideTheTrustStoreIsRefusedByTheStoreBackEnds) {
    nfe_.Configuracoes().WebServices().SetArquivoCAs(zorv::test::Certificados().arquivo("other.pem"));
    const std::string url = sim_->url("NfeStatusServico2");
    for (const auto& b : zorv::test::kBackEnds) {
        if (!b.doRepositorio) continue;
        // Switching the back-end keeps the trust file set above, so that one setting serves the
        // whole loop.
        zorv::test::ConfigurarBackEnd(nfe_, b);
        TNFeStatusServico st(nfe_);
        const std::string msg = MensagemDe([&] { st.Executar(); });
        // This library reports the refused certificate like the default transport does. The other
        // one gives a general sending failure, so only curl's text tells the cause.
        if (b.lib == libCapicom) {
            EXPECT_NE(msg.find("Certificado do servidor do serviço NfeStatusServico2 recusado (" + url +
                               "): SSL certificate problem"),
                      std::string::npos)
                << msg;
            EXPECT_NE(msg.find("Erro Interno: 60\r\nErro HTTP: 4"), std::string::npos) << msg;
        } else {
            EXPECT_NE(msg.find("Falha no envio ao serviço NfeStatusServico2 (" + url + "): SSL certificate problem"),
                      std::string::npos)
                << msg;
            EXPECT_NE(msg.find("Erro: Requisição não enviada.\r\n60 - SSL certificate problem"), std::string::npos)
                << msg;
        }
        // Nothing came back: the caller may consult before sending again.
        EXPECT_THROW(st.Executar(), EZorvDFeSemResposta) << b.nome;
    }
    // Executar ran twice for each back-end tested, and none of those calls got a request through.
    EXPECT_EQ(sim_->pedidos("NfeStatusServico2"), 0);
}

TEST_F(TNFeStatusServicoTest, MissingEndpointRaisesBeforeWritingFiles) {
    // Gives an address for the authorisation service only. The section stands for the document,
    // state and environment, and the key joins the service name with the layout version.
    nfe_.Configuracoes().WebServices().SetParams("[NFCe_SP_H]\nNfeAutorizacao_3.10=" + sim_->url("NfeAutorizacao") +
                                                 "\n");
    TNFeStatusServico st(nfe_);
    // The message names the class that looked for the address, not the service.
    EXPECT_EQ(MensagemDe([&] { st.Executar(); }), "URL não definida para: TNFeStatusServico");
    EXPECT_TRUE(arquivos(docs_).empty());
    EXPECT_EQ(sim_->pedidos("NfeStatusServico2"), 0);
}

// The status service of SP homologation at this address only.
std::string tabelaCom(const std::string& url) { return "[NFCe_SP_H]\nNfeStatusServico_3.10=" + url + "\n"; }

// Storing the text is followed by a reload of the address table. Tests call this before Executar,
// and may call it again to move to another server.
void apontarStatus(TZorvNFe& nfe, const std::string& url) {
    nfe.Configuracoes().WebServices().SetParams(tabelaCom(url));
    nfe.LerParamsIniServicos(false);
}

TEST_F(TNFeStatusServicoTest, NameMismatchAndUntrustedChainReadDifferently) {
    std::vector<std::string> log;
    nfe_.OnGerarLog = [&](const std::string& l, bool&) { log.push_back(l); };
    // Signed by the trusted CA, but for another host name.
    zorv::test::ServidorTLS outroNome(200, "<x/>", "elsewhere");
    // The server is reached by its IP address, which the certificate for the other host name
    // doesn't cover.
    apontarStatus(nfe_, outroNome.url());
    TNFeStatusServico st(nfe_);
    const std::string nome = MensagemDe([&] { st.Executar(); });
    EXPECT_NE(nome.find("Certificado do servidor do serviço NfeStatusServico2 recusado (" + outroNome.url() + "): "),
              std::string::npos)
        << nome;
    EXPECT_NE(nome.find("127.0.0.1"), std::string::npos) << nome;
    EXPECT_NE(nome.find("Erro Interno: 60\r\nErro HTTP: 0"), std::string::npos) << nome;
    // Both failures carry libcurl code 60, so only the text tells them apart: a wrong name must
    // not read like an untrusted chain.
    EXPECT_EQ(nome.find("certificate problem"), std::string::npos) << nome;
    bool logado = false;
    // One matching entry is enough, since the log may hold others.
    for (const auto& l : log) logado = logado || l.find("libcurl 60: ") != std::string::npos;
    EXPECT_TRUE(logado);

    // The right name, but a chain the trust store does not hold.
    apontarStatus(nfe_, sim_->url("NfeStatusServico2"));
    // The order matters: the first half needs the original trust file, so that only the name is
    // wrong, and this half needs the right name.
    nfe_.Configuracoes().WebServices().SetArquivoCAs(zorv::test::Certificados().arquivo("other.pem"));
    TNFeStatusServico st2(nfe_);
    const std::string cadeia = MensagemDe([&] { st2.Executar(); });
    EXPECT_NE(cadeia.find("SSL certificate problem"), std::string::npos) << cadeia;
    EXPECT_NE(cadeia.find("Erro Interno: 60"), std::string::npos) << cadeia;
}

// A reply that defines entities of its own is refused before anything of it is read.
TEST_F(TNFeStatusServicoTest, ReplyWithADoctypeIsRefusedNamingTheService) {
    // Apart from the DOCTYPE this is a complete answer with status 107. A parser that accepted it
    // would report success and expand the entity into xMotivo, which the last two checks look for.
    const std::string resposta =
        "<?xml version=\"1.0\"?><!DOCTYPE r [<!ENTITY xxe \"injetado\">]>"
        "<soap12:Envelope xmlns:soap12=\"http://www.w3.org/2003/05/soap-envelope\"><soap12:Body>"
        "<nfeStatusServicoNF2Result xmlns=\"http://www.portalfiscal.inf.br/nfe/wsdl/NfeStatusServico2\">"
        "<retConsStatServ xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"3.10\"><tpAmb>2</tpAmb>"
        "<verAplic>X</verAplic><cStat>107</cStat><xMotivo>Em operacao &xxe;</xMotivo><cUF>35</cUF>"
        "<dhRecbto>2026-12-21T10:00:00-03:00</dhRecbto></retConsStatServ></nfeStatusServicoNF2Result>"
        "</soap12:Body></soap12:Envelope>";
    zorv::test::ServidorTLS hostil(200, resposta);
    // Points the service at the dedicated server, because the reply has to be this exact text.
    apontarStatus(nfe_, hostil.url());
    TNFeStatusServico st(nfe_);
    const std::string msg = MensagemDe([&] { st.Executar(); });
    EXPECT_NE(msg.find("Resposta do serviço NfeStatusServico2 não é um XML válido"), std::string::npos) << msg;
    EXPECT_NE(msg.find("DOCTYPE"), std::string::npos) << msg;
    // No field may be filled from the refused document, even though its status element is well
    // formed.
    EXPECT_NE(st.cStat, 107);
    EXPECT_EQ(st.xMotivo.find("injetado"), std::string::npos);
}

TEST_F(TNFeStatusServicoTest, ReplyOverTheSizeLimitIsRefusedNamingTheService) {
    // The setting of 0 means no limit of its own, and the client's default applies: 8 shifted left
    // by 20 bits is 8388608 bytes, or 8 MiB.
    EXPECT_EQ(nfe_.Configuracoes().WebServices().TamanhoMaximoResposta(), 0u);
    EXPECT_EQ(detail::ClienteHTTPS().limiteResposta(), std::size_t{8} << 20);
    nfe_.Configuracoes().WebServices().SetTamanhoMaximoResposta(4096);
    // One byte over the limit of 4096, to test the exact boundary together with the second server
    // below.
    zorv::test::ServidorTLS grande(200, std::string(4097, 'x'));
    apontarStatus(nfe_, grande.url());
    TNFeStatusServico st(nfe_);
    const std::string msg = MensagemDe([&] { st.Executar(); });
    EXPECT_NE(msg.find("Resposta do serviço NfeStatusServico2 excede o tamanho máximo (" + grande.url() +
                       "): resposta maior que o limite de 4096 bytes"),
              std::string::npos)
        << msg;
    // 63 is libcurl's code for exceeding the maximum file size.
    EXPECT_NE(msg.find("Erro Interno: 63"), std::string::npos) << msg;
    // The part received before the limit was hit is thrown away, so a caller can't mistake it for
    // a whole reply.
    EXPECT_TRUE(st.RespostaBruta.empty());

    // At the limit the answer is read (and then found not to be XML).
    zorv::test::ServidorTLS justo(200, std::string(4096, 'x'));
    apontarStatus(nfe_, justo.url());
    TNFeStatusServico st2(nfe_);
    const std::string lido = MensagemDe([&] { st2.Executar(); });
    // Reaching the XML check proves that exactly 4096 bytes were accepted: the limit itself is
    // still allowed.
    EXPECT_NE(lido.find("não é um XML válido"), std::string::npos) << lido;
}

// An http address in the override file: nothing is sent, the message names the address.
TEST_F(TNFeStatusServicoTest, PlainHttpAddressIsRefusedBeforeSending) {
    // A plain listener that only tells whether somebody connected. It shows that the address is
    // refused before a connection is opened, not after a failed exchange.
    zorv::test::EscutaMuda escuta;
    const std::string url = "http://127.0.0.1:" + std::to_string(escuta.porta()) + "/ws/NfeStatusServico2.asmx";
    TempDir pasta;
    zorv::test::WriteFile(pasta / "ZorvNFeServicos.ini", tabelaCom(url));
    // The addresses given in memory are emptied so that the table comes from the file. The reload
    // follows once the path is set, since it is what reads the file.
    nfe_.Configuracoes().WebServices().SetParams("");
    nfe_.Configuracoes().Arquivos().SetIniServicos((pasta / "ZorvNFeServicos.ini").string());
    nfe_.LerParamsIniServicos(false);
    TNFeStatusServico st(nfe_);
    const std::string msg = MensagemDe([&] { st.Executar(); });
    EXPECT_NE(msg.find("não usa https: " + url), std::string::npos) << msg;
    // Waits up to 100 ms, so that a connection arriving slightly late would still be noticed.
    EXPECT_FALSE(escuta.temConexao(100)) << "a connection reached the listener";

    // The store-based back-ends post over http too, but the service refuses before that.
    for (const auto& b : zorv::test::kBackEnds) {
        if (!b.doRepositorio) continue;
        zorv::test::ConfigurarBackEnd(nfe_, b);
        TNFeStatusServico outro(nfe_);
        // A new service object is used for each back-end, and the refusal must read the same
        // whichever transport would have sent the request.
        EXPECT_NE(MensagemDe([&] { outro.Executar(); }).find("não usa https: " + url), std::string::npos) << b.nome;
        EXPECT_FALSE(escuta.temConexao(100)) << b.nome;
    }

    // The transport itself refuses http unless its caller allows it.
    detail::ClienteHTTPS cliente;
    // Calls the transport directly, without the service's own check, to show that it refuses the
    // scheme by itself.
    EXPECT_FALSE(cliente.post(url, "<x/>", {}));
    // 1 is libcurl's code for an unsupported protocol, which is what a scheme outside the
    // permitted ones produces.
    EXPECT_EQ(cliente.codigoInterno(), 1);
    EXPECT_FALSE(escuta.temConexao(50));
}

// The function turns text into a single file name, so that a value placed in a name can't lead
// into another folder.
TEST(NomeArquivoSeguroTest, KeepsOnePathComponent) {
    EXPECT_EQ(NomeArquivoSeguro("20261221123000"), "20261221123000");
    // Only the separators are replaced: the three slashes become underscores and the dots stay,
    // since without a separator they no longer climb to a parent folder.
    EXPECT_EQ(NomeArquivoSeguro("../../etc/passwd"), ".._.._etc_passwd");
    // A name of just two dots would mean the parent folder even without a separator, so it is
    // replaced as a whole.
    EXPECT_EQ(NomeArquivoSeguro(".."), "_");
    // The backslash counts as a separator too, and the space is replaced in the same way.
    EXPECT_EQ(NomeArquivoSeguro("a\\b c"), "a_b_c");
}

}  // namespace
}  // namespace zorv::fiscal

/*
 * Posts small bodies to local test servers and checks both sides: the answer, error text and codes
 * the caller gets, and the raw request the server recorded. The parameterised suite repeats the
 * same cases over two SSL back-ends, while the later tests aim at one back-end's transport or at
 * the HTTP poster used directly. Each test configures certificate, trust file and time-out before
 * sending, because the send picks them up. Errors come back through exceptions, whose text is
 * captured and compared.
 */
#include "fiscal/services/zorvhttpreqresp.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "fiscal/services/dfecapicomtalvicsoap.h"
#include "fiscal/services/dfessl.h"
#include "fiscal/services/dfesslclass.h"
#include "tests/support/fiscal/certificadosteste.h"
#include "tests/support/fiscal/simulador.h"
#include "tests/support/testsupport.h"

namespace zorv::fiscal {
namespace {

using zorv::test::Certificados;
using zorv::test::MensagemDe;
using zorv::test::Repositorio;
using zorv::test::ServidorTLS;

const char* const kAcao = "http://www.portalfiscal.inf.br/nfe/wsdl/NfeStatusServico2";

// Posting through the two store-based back-ends.
class EnvioRepositorioTest : public ::testing::TestWithParam<TSSLLib> {
protected:
    void SetUp() override {
        ssl_.SetSSLLib(GetParam());
        ssl_.SetNumeroSerie(Repositorio().serie("shop.pfx"));
        ssl_.SetArquivoCAs(Certificados().arquivo("ca.pem"));
        ssl_.SetTimeOut(5000);
    }
    // Tells the expectations apart: with libCapicom the HTTP status reaches the caller, while the
    // other back-end leaves HTTPResultCode() at 0 even after an answer.
    bool comCliente() const { return GetParam() == libCapicom; }
    TDFeSSL ssl_;
};

TEST_P(EnvioRepositorioTest, PostsWithTheStoreCertificateToThePathAlone) {
    ServidorTLS servidor(200, "<resposta>ok</resposta>");
    // The query is there to be dropped: the server must see the request line "POST /ws" without
    // "?wsdl=1". The accented letter checks that the body arrives as the same UTF-8 bytes.
    EXPECT_EQ(ssl_.Enviar("<env>á</env>", servidor.url() + "?wsdl=1", kAcao), "<resposta>ok</resposta>");
    EXPECT_EQ(ssl_.HTTPResultCode(), comCliente() ? 200 : 0);
    EXPECT_EQ(ssl_.InternalErrorCode(), 0);
    const std::string req = servidor.ultimaRequisicao();
    EXPECT_NE(req.find("CN: ZORV COMERCIO DE TESTE LTDA\nPOST /ws\n"), std::string::npos) << req;
    EXPECT_NE(req.find("Content-Type: application/soap+xml; charset=utf-8\n"), std::string::npos) << req;
    // First and last occurrence coincide only when there is a single Content-Type header, so a
    // default added beside the chosen one would fail here.
    EXPECT_EQ(req.find("Content-Type:"), req.rfind("Content-Type:"));
    EXPECT_NE(req.find("SOAPAction: \"" + std::string(kAcao) + "\""), std::string::npos);
    EXPECT_NE(req.find("Host: " + servidor.url().substr(8, servidor.url().size() - 11) + "\n"), std::string::npos)
        << req;
    EXPECT_NE(req.find("<env>á</env>"), std::string::npos);

    ssl_.Enviar("x", servidor.url(), kAcao, "text/xml");
    EXPECT_NE(servidor.ultimaRequisicao().find("Content-Type: text/xml; charset=utf-8\n"), std::string::npos);
}

TEST_P(EnvioRepositorioTest, AnErrorStatusIsReturnedLikeAnyAnswer) {
    ServidorTLS servidor(500, "<soap:Fault/>");
    // No exception is expected for status 500 as long as there is a body, so a caller has to
    // recognise a SOAP fault from the text itself.
    EXPECT_EQ(ssl_.Enviar("<x/>", servidor.url(), kAcao), "<soap:Fault/>");
    EXPECT_EQ(ssl_.HTTPResultCode(), comCliente() ? 500 : 0);
}

TEST_P(EnvioRepositorioTest, AnAnswerWithoutBodyIsNotARequestSent) {
    ServidorTLS servidor(200, "");
    const std::string texto = "Erro: Requisição não enviada.\r\n0 - No error";
    // Even status 200 raises when the body is empty. The message starts the same for both
    // back-ends, and libCapicom adds two lines with the internal error and the HTTP status.
    EXPECT_EQ(MensagemDe([&] { ssl_.Enviar("<x/>", servidor.url(), kAcao); }),
              comCliente() ? texto + "\r\nErro Interno: 0\r\nErro HTTP: 200" : texto);
}

TEST_P(EnvioRepositorioTest, WithoutUseCertificateHttpNoCertificateIsLoadedOrPresented) {
    ssl_.SetNumeroSerie("0BADC0DE");
    ssl_.SetUseCertificateHTTP(false);
    // The empty third argument makes the server speak plain HTTP, so the post can succeed without
    // a client certificate.
    ServidorTLS semTls(200, "ok", "");
    EXPECT_EQ(ssl_.Enviar("<x/>", semTls.url(), kAcao), "ok");
    EXPECT_FALSE(ssl_.SSLClass().CertificadoLido());
    // The authority's server demands one: the handshake fails, with curl's code and text.
    ServidorTLS servidor(200, "ok");
    const std::string msg = MensagemDe([&] { ssl_.Enviar("<x/>", servidor.url(), kAcao); });
    // rfind with position 0 is a starts-with test. The rest of the message is left open.
    EXPECT_EQ(msg.rfind("Erro: Requisição não enviada.\r\n", 0), 0u) << msg;
    // An empty record shows that the connection ended before any request was read.
    EXPECT_EQ(servidor.ultimaRequisicao(), "");
    EXPECT_FALSE(ssl_.SSLClass().CertificadoLido());
}

TEST_P(EnvioRepositorioTest, AWrongFilePasswordSendsNothing) {
    ServidorTLS servidor(200, "ok");
    // SetUp chose a certificate by serial number; clearing it leaves the PFX file and its password
    // as the source.
    ssl_.SetNumeroSerie("");
    ssl_.SetArquivoPFX(Certificados().arquivo("shop.pfx"));
    ssl_.SetSenha("errada");
    EXPECT_EQ(MensagemDe([&] { ssl_.Enviar("<x/>", servidor.url(), kAcao); }),
              "Erro ao ler informações do Certificado.\r\nProvavelmente a senha está errada");
    EXPECT_EQ(servidor.ultimaRequisicao(), "");
}

INSTANTIATE_TEST_SUITE_P(Repositorio, EnvioRepositorioTest, ::testing::Values(libCapicom, libCapicomTalvicSoap),
                         [](const auto& info) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // suffixes, and they must be unique within the suite.
                             return std::string(info.param == libCapicom ? "Capicom" : "CapicomTalvicSoap");
                         });

TEST(TDFeCapicomTalvicSoapTest, ProxyWithoutPortReachesTheTransportAsHostColon) {
    TDFeSSL ssl;
    ssl.SetSSLLib(libCapicomTalvicSoap);
    ssl.SetUseCertificateHTTP(false);
    ssl.SetProxyHost("127.0.0.1");
    ssl.SetProxyUser("loja");
    ssl.SetTimeOut(2000);
    // The post has to fail, but its wording doesn't matter; "(nada)" is the one result ruled out.
    EXPECT_NE(MensagemDe([&] { ssl.Enviar("<x/>", "https://127.0.0.1:1/ws", kAcao); }), "(nada)");
    // The downcast is valid only because libCapicomTalvicSoap was selected above. The reference is
    // read again after the second send, so the transport object must live on between sends.
    auto& t = static_cast<TDFeCapicomTalvicSoap&>(ssl.SSLClass()).Transporte();
    EXPECT_EQ(t.Proxy, "127.0.0.1:");
    EXPECT_EQ(t.UserName, "loja");
    EXPECT_EQ(t.ConnectTimeout, 2000);
    EXPECT_TRUE(t.UseUTF8InHeader);
    ssl.SetProxyHost("");
    MensagemDe([&] { ssl.Enviar("<x/>", "https://127.0.0.1:1/ws", kAcao); });
    // With no host the proxy text must be empty, not a lone colon, although the user name is still
    // set.
    EXPECT_EQ(t.Proxy, "");
}

TEST(TDFeCapicomTalvicSoapTest, PlainTextOrHtmlAnswersAreRefused) {
    for (const char* tipo : {"text/html; charset=iso-8859-1", "text/plain"}) {
        ServidorTLS servidor(200, "<html>erro</html>", "server", tipo);
        TDFeSSL ssl;
        ssl.SetSSLLib(libCapicomTalvicSoap);
        ssl.SetNumeroSerie(Repositorio().serie("shop.pfx"));
        ssl.SetArquivoCAs(Certificados().arquivo("ca.pem"));
        // The message repeats the Content-Type as the server sent it, charset included. The answer
        // is rejected on its type even though the status is 200, and both codes still read 0
        // afterwards.
        EXPECT_EQ(MensagemDe([&] { ssl.Enviar("<x/>", servidor.url(), kAcao); }),
                  std::string("Conteúdo recebido com Content-Type inválido: ") + tipo +
                      "\r\nO serviço não respondeu em SOAP");
        EXPECT_EQ(ssl.HTTPResultCode(), 0);
        EXPECT_EQ(ssl.InternalErrorCode(), 0);
    }
}

TEST(TDFeCapicomTalvicSoapTest, BeforePostRefusesARequestWithoutCertificate) {
    THTTPReqResp::Requisicao r;
    EXPECT_EQ(r.DefinirCertificadoCliente(nullptr), 87);
    r.AdicionarCabecalho("Content-Type: text/xml", false);
    // With the flag true the new header replaces one of the same name, compared without regard to
    // case. Two additions therefore leave one entry, in the second spelling.
    r.AdicionarCabecalho("content-type: application/soap+xml; charset=utf-8", true);
    EXPECT_EQ(r.Cabecalhos(), std::vector<std::string>{"content-type: application/soap+xml; charset=utf-8"});
}

TEST(TZorvHTTPReqRespTest, PostsOverPlainHttpWithThePortInTheHostHeader) {
    ServidorTLS servidor(200, "<ok/>", "");
    TZorvHTTPReqResp http;
    http.URL = servidor.url() + "?x=1";
    // A valid serial is set on purpose: over plain HTTP it must not lead to a certificate being
    // loaded, which the last check confirms.
    http.SetCertSerialNumber(Repositorio().serie("shop.pfx"));
    std::string resposta;
    http.Execute("<a/>", resposta);
    EXPECT_EQ(resposta, "<ok/>");
    EXPECT_EQ(http.HTTPResultCode(), 200);
    const std::string req = servidor.ultimaRequisicao();
    EXPECT_NE(req.find("CN: \nPOST /ws\n"), std::string::npos) << req;
    EXPECT_NE(req.find("Host: " + servidor.url().substr(7, servidor.url().size() - 10) + "\n"), std::string::npos)
        << req;
    EXPECT_NE(req.find("Accept-Charset: utf-8\n"), std::string::npos);
    EXPECT_EQ(req.find("SOAPAction"), std::string::npos);
    EXPECT_EQ(http.Certificate(), nullptr) << "no certificate on a plain request";
}

// A serial number the store lacks: the post goes without certificate and the authority refuses it.
TEST(TZorvHTTPReqRespTest, UnknownSerialPostsWithoutCertificate) {
    zorv::test::Simulador sim;
    TZorvHTTPReqResp http;
    http.URL = sim.url("NfeStatusServico2");
    http.ArquivoCAs = Certificados().arquivo("ca.pem");
    http.TimeOut = 5000;
    http.SetCertSerialNumber("0BADC0DE");
    std::string resposta;
    const std::string msg = MensagemDe([&] { http.Execute("<a/>", resposta); });
    // The expected start is built from the code the component itself reports, so the text and
    // InternalErrorCode() have to agree whatever the number is.
    EXPECT_EQ(msg.rfind("Erro: Requisição não enviada.\r\n" + std::to_string(http.InternalErrorCode()) + " - ", 0), 0u)
        << msg;
    EXPECT_NE(http.InternalErrorCode(), 0);
    EXPECT_EQ(http.HTTPResultCode(), 4);
    // The simulator writes its log line once its side of the handshake ends.
    for (int i = 0; i < 100 && sim.log().find("tls=recusado") == std::string::npos; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // The wait gives up after 100 rounds of 20 ms, about 2 s, so a missing entry fails here with
    // the log printed instead of hanging.
    EXPECT_NE(sim.log().find("tls=recusado"), std::string::npos) << sim.log();
}

}  // namespace
}  // namespace zorv::fiscal

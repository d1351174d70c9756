/*
 * Posts through TDFeSSL::Enviar with the OpenSSL back-end to small TLS servers that the tests
 * start themselves. Each test calls configurar() to set the shop's certificate and the test CA,
 * sends a text, and then looks at the returned body, the request the server recorded or the error.
 * Failures arrive as an EZorvDFeException whose message holds an internal code and an HTTP code on
 * two lines.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "fiscal/model/util/excecoes.h"
#include "fiscal/services/dfeopenssl.h"
#include "fiscal/services/dfessl.h"
#include "tests/support/fiscal/certificadosteste.h"

namespace zorv::fiscal {
namespace {

using zorv::test::Certificados;
using zorv::test::ServidorTLS;

// Tests call this first and then change the one setting they are about; calling it afterwards
// would put that setting back.
void configurar(TDFeSSL& ssl) {
    ssl.SetSSLLib(libOpenSSL);
    ssl.SetArquivoPFX(Certificados().arquivo("shop.pfx"));
    ssl.SetSenha(Certificados().senha);
    ssl.SetArquivoCAs(Certificados().arquivo("ca.pem"));
    ssl.SetTimeOut(5000);
}

// Only EZorvDFeException becomes text; an exception of another type leaves the function and fails
// the test. "(nada)" marks a send that raised nothing, so it cannot be taken for an expected
// message.
std::string falhaDe(TDFeSSL& ssl, const std::string& url) {
    try {
        ssl.Enviar("<x/>", url, "");
    } catch (const EZorvDFeException& e) {
        return e.what();
    }
    return "(nada)";
}

TEST(TDFeOpenSSLEnviarTest, PostsWithTheClientCertificate) {
    ServidorTLS servidor(200, "<resposta>ok</resposta>");
    TDFeSSL ssl;
    configurar(ssl);
    EXPECT_EQ(ssl.Enviar("<env>á</env>", servidor.url(), "http://www.portalfiscal.inf.br/nfe/wsdl/NfeStatusServico2"),
              "<resposta>ok</resposta>");
    EXPECT_EQ(ssl.HTTPResultCode(), 200);
    EXPECT_EQ(ssl.InternalErrorCode(), 0);
    const std::string req = servidor.ultimaRequisicao();
    EXPECT_NE(req.find("CN: ZORV COMERCIO DE TESTE LTDA"), std::string::npos) << req;
    EXPECT_NE(req.find("Content-Type: application/soap+xml; charset=utf-8"), std::string::npos) << req;
    EXPECT_NE(req.find("SOAPAction: \"http://www.portalfiscal.inf.br/nfe/wsdl/NfeStatusServico2\""), std::string::npos);
    // The line break right after the address makes this fail if a port follows the host.
    EXPECT_NE(req.find("Host: 127.0.0.1\n"), std::string::npos) << req;
    EXPECT_EQ(req.find("User-Agent"), std::string::npos);
    EXPECT_NE(req.find("<env>á</env>"), std::string::npos);
}

TEST(TDFeOpenSSLEnviarTest, GivenMimeTypeLocalhostNameAndLegacyCertificate) {
    ServidorTLS servidor(200, "ok");
    TDFeSSL ssl;
    configurar(ssl);
    ssl.SetArquivoPFX(Certificados().arquivo("shop-legacy.pfx"));
    EXPECT_EQ(ssl.Enviar("x", servidor.urlLocalhost(), "", "text/xml"), "ok");
    EXPECT_NE(servidor.ultimaRequisicao().find("Content-Type: text/xml; charset=utf-8"), std::string::npos);
}

TEST(TDFeOpenSSLEnviarTest, FailuresRaiseTheInternalAndHttpCodes) {
    ServidorTLS erro(500, "<soap:Fault/>");
    TDFeSSL ssl;
    configurar(ssl);
    // Internal code 0 with HTTP 500 means the exchange itself worked and the status alone made it
    // a failure.
    EXPECT_EQ(falhaDe(ssl, erro.url()), "Erro Interno: 0\r\nErro HTTP: 500");

    // Without the client certificate the server closes the handshake.
    ServidorTLS servidor(200, "ok");
    ssl.SetUseCertificateHTTP(false);
    const std::string semCertificado = falhaDe(ssl, servidor.url());
    // rfind with position 0 matches only at the start of the message. The internal code is not
    // pinned to a number, just required to be non-zero below.
    EXPECT_EQ(semCertificado.rfind("Erro Interno: ", 0), 0u) << semCertificado;
    EXPECT_NE(semCertificado.find("Erro HTTP: 0"), std::string::npos);
    EXPECT_NE(ssl.InternalErrorCode(), 0);

    // A server the trust store does not know is refused (curl's "peer certificate" code 60).
    TDFeSSL semCA;
    configurar(semCA);
    semCA.SetArquivoCAs(Certificados().arquivo("shop.pem"));
    EXPECT_EQ(falhaDe(semCA, servidor.url()), "Erro Interno: 60\r\nErro HTTP: 0");
}

TEST(TDFeOpenSSLEnviarTest, TimeOutEndsTheWait) {
    // A listener that never answers: the connection is made by the kernel, the TLS handshake never ends.
    zorv::test::EscutaMuda escuta;
    TDFeSSL ssl;
    configurar(ssl);
    ssl.SetTimeOut(300);
    const auto inicio = std::chrono::steady_clock::now();
    // 28 is curl's code for an operation that timed out.
    EXPECT_EQ(falhaDe(ssl, "https://127.0.0.1:" + std::to_string(escuta.porta()) + "/ws"),
              "Erro Interno: 28\r\nErro HTTP: 0");
    // Three seconds leaves a slow machine ample room over the 300 ms limit, yet stays below the
    // 5000 ms that configurar() sets, so the check also fails if the new limit has no effect.
    EXPECT_LT(std::chrono::steady_clock::now() - inicio, std::chrono::seconds(3));
}

}  // namespace
}  // namespace zorv::fiscal

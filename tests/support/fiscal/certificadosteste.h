#pragma once
#include <functional>
#include <string>

namespace zorv::test {

// Message of the EZorvDFeException the call raises; "(nada)" when it raises none.
std::string MensagemDe(const std::function<void()>& f);

// Test certificates made once per run by scripts/make-test-certs.
struct CertificadosTeste {
    std::string pasta;
    std::string senha;
    std::string cnpj;
    std::string outroCnpj;
    std::string arquivo(const std::string& nome) const { return pasta + "/" + nome; }
};
const CertificadosTeste& Certificados();

// Starts a python TLS server on 127.0.0.1 that demands a client certificate of the test CA and
// answers every POST with the status and body given; stopped by the destructor.
class ServidorTLS {
public:
    // certificado: the stem of the server's certificate and key among the test certificates.
    ServidorTLS(int status, const std::string& corpo, const std::string& certificado = "server");
    ~ServidorTLS();
    ServidorTLS(const ServidorTLS&) = delete;
    ServidorTLS& operator=(const ServidorTLS&) = delete;
    std::string url() const { return "https://127.0.0.1:" + std::to_string(porta_) + "/ws"; }
    std::string urlLocalhost() const { return "https://localhost:" + std::to_string(porta_) + "/ws"; }
    // The last request the server received (headers and body) as text.
    std::string ultimaRequisicao() const;

private:
    int pid_ = 0;
    int porta_ = 0;
    std::string pasta_;
};

// A TCP listener on 127.0.0.1 that never accepts nor answers (the kernel completes connections);
// closed by the destructor.
class EscutaMuda {
public:
    EscutaMuda();
    ~EscutaMuda();
    EscutaMuda(const EscutaMuda&) = delete;
    EscutaMuda& operator=(const EscutaMuda&) = delete;
    int porta() const { return porta_; }
    // A connection is waiting to be accepted (within the milliseconds given).
    bool temConexao(int milissegundos) const;

private:
    int fd_ = -1;
    int porta_ = 0;
};

}  // namespace zorv::test

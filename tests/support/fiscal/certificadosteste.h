#pragma once
#include <functional>
#include <map>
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

// A certificate store folder holding shop.pfx, expired.pfx and other.pfx, imported by
// scripts/import-test-certs with their passwords protected for the current user.
struct RepositorioTeste {
    std::string pasta;
    std::map<std::string, std::string> series;  // "shop.pfx" -> its serial number
    const std::string& serie(const std::string& arquivo) const { return series.at(arquivo); }
};
// The run's store, made once; ZORV_CERT_STORE and XDG_CONFIG_HOME (its user) point at it from then on.
const RepositorioTeste& Repositorio();
// Imports the test certificates into the folder given.
RepositorioTeste ImportarRepositorio(const std::string& pasta);

// Starts a python TLS server on 127.0.0.1 that demands a client certificate of the test CA and
// answers every POST with the status and body given; stopped by the destructor.
class ServidorTLS {
public:
    // certificado: the stem of the server's certificate and key among the test certificates; empty:
    // a plain http server. tipoConteudo: the answer's Content-Type.
    ServidorTLS(int status, const std::string& corpo, const std::string& certificado = "server",
                const std::string& tipoConteudo = "application/soap+xml; charset=utf-8");
    ~ServidorTLS();
    ServidorTLS(const ServidorTLS&) = delete;
    ServidorTLS& operator=(const ServidorTLS&) = delete;
    std::string url() const {
        return (tls_ ? "https" : "http") + std::string("://127.0.0.1:") + std::to_string(porta_) + "/ws";
    }
    std::string urlLocalhost() const { return "https://localhost:" + std::to_string(porta_) + "/ws"; }
    // The last request the server received (headers and body) as text.
    std::string ultimaRequisicao() const;

private:
    bool tls_ = true;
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

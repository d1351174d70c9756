#pragma once
#include <string>

#include "tests/support/testsupport.h"

namespace zorv::fiscal {
class TZorvNFe;
}

namespace zorv::test {

// The local authority simulator (tools/authority-sim) on a free port of 127.0.0.1, with the
// test certificates; started by the constructor and stopped by the destructor.
class Simulador {
public:
    Simulador();
    ~Simulador();
    Simulador(const Simulador&) = delete;
    Simulador& operator=(const Simulador&) = delete;

    int porta() const { return porta_; }
    // Address of a service ("NfeStatusServico2"): https://127.0.0.1:PORT/ws/<service>.asmx.
    std::string url(const std::string& servico) const;
    // Endpoint table pointing the SP and AM homologation sections (NF-e and NFC-e) and the
    // national authority's ([NFe_AN_H], reached from [NFCe_AN_H]) here; the national events at
    // /an/ws/RecepcaoEvento.asmx and SP's NFC-e EPEC at /epec/ws/RecepcaoEvento.asmx.
    std::string tabelaEnderecos() const;
    // Posts a JSON object to /_control (outcomes, documents, reset); returns the answer.
    std::string controle(const std::string& json) const;
    // Queues one outcome ({"service": ..., "cStat": ...} or {"service": ..., "fault": ...}).
    void enfileirar(const std::string& json) const { controle(json); }
    // Empties the queue, the documents and the log.
    void reiniciar() const;
    // Requests of the service counted in the log since the last restart.
    int pedidos(const std::string& servico) const;
    // The whole log.
    std::string log() const;

    // Settings for the simulator: OpenSSL back-end, the shop's certificate, the test CA as trust
    // store, this endpoint table, the schema folder, SP homologation, NFC-e 3.10, files into pasta.
    void configurar(zorv::fiscal::TZorvNFe& nfe, const std::string& pasta) const;

private:
    TempDir pasta_;
    int pid_ = 0;
    int porta_ = 0;
};

}  // namespace zorv::test

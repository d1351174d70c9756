#pragma once
#include <string>
#include <vector>

#include "tests/support/testsupport.h"

namespace zorv::test {

// A python3-aiosmtpd server on a free port of 127.0.0.1, started by the constructor and
// stopped by the destructor. It accepts the login "loja"/"segredo", stores each message and
// logs "AUTH <mechanism> <user> tls=<0|1>", "MAIL <from> <options>", "RCPT <to>" and "DATA".
class ServidorSmtp {
public:
    enum class Modo { Simples, StartTls, TlsImplicito };
    struct Opcoes {
        Modo modo = Modo::StartTls;
        // AUTH also offered on a plain connection.
        bool authSemTls = false;
        // Closes the connection at the first RCPT.
        bool fecharNoRcpt = false;
        // Certificate and key in place of the test CA's server certificate.
        std::string certificado;
        std::string chave;
    };
    explicit ServidorSmtp(const Opcoes& opcoes);
    explicit ServidorSmtp(Modo modo) : ServidorSmtp(opcoesDe(modo)) {}
    ~ServidorSmtp();
    ServidorSmtp(const ServidorSmtp&) = delete;
    ServidorSmtp& operator=(const ServidorSmtp&) = delete;

    std::string porta() const { return std::to_string(porta_); }
    std::string log() const;
    std::vector<std::string> linhasLog(const std::string& prefixo) const;
    int mensagens() const;
    // The n-th message received (from 1), as received.
    std::string mensagem(int n) const;
    // Parses the n-th message with Python's email package into pasta: "partes.txt" with one line
    // "content-type|disposition|filename|content-id" per leaf part (its decoded bytes in
    // "parte-<i>"), and "cabecalhos.txt" with the decoded top-level headers.
    std::vector<std::string> partes(int n, const TempDir& pasta) const;

private:
    static Opcoes opcoesDe(Modo modo) {
        Opcoes o;
        o.modo = modo;
        return o;
    }
    TempDir pasta_;
    int pid_ = 0;
    int porta_ = 0;
};

// A self-signed certificate for 127.0.0.1 and localhost (of no known CA) in pasta: cert.pem, key.pem.
void CertificadoAutoAssinado(const TempDir& pasta);
// A port of 127.0.0.1 where nothing listens.
int PortaLivre();

}  // namespace zorv::test

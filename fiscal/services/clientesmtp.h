#pragma once
// SMTP client (RFC 5321) run one step at a time over the platform TLS socket: implicit TLS or
// STARTTLS, AUTH PLAIN or LOGIN, the envelope and the data.
#include <string>
#include <vector>

#include "platform/soquete.h"

namespace zorv::fiscal {

class ClienteSmtp {
public:
    std::string Host;
    // Empty: 465 with FullSSL, else 25.
    std::string Port;
    std::string Username;
    std::string Password;
    // TLS from the start of the connection.
    bool FullSSL = false;
    // The caller asked for STARTTLS; it is issued whenever the server offers it anyway.
    bool AutoTLS = false;
    // The password may travel over a connection without TLS.
    bool PermiteSenhaSemTLS = false;
    // Trust store the server's certificate must chain to.
    std::string ArquivoCA = "/etc/ssl/certs/ca-certificates.crt";
    // Time-out of the connection and of each reply, in milliseconds.
    int TimeOut = 60000;

    // Connects, greets, negotiates TLS and logs in; false with ResultString telling why.
    bool Login();
    // MAIL FROM, with SIZE= when the server announces SIZE.
    bool MailFrom(const std::string& endereco, std::size_t tamanho);
    bool MailTo(const std::string& endereco);
    // DATA with the message (dot-stuffed here) and its closing dot.
    bool MailData(const std::string& mensagem);
    // QUIT and close.
    bool Logout();
    // RSET when connected; never throws.
    void Reset() noexcept;
    // Closes the connection; never throws.
    void Fechar() noexcept { soquete_.close(); }

    bool Conectado() const { return soquete_.isOpen(); }
    bool Encriptado() const { return soquete_.tlsAtivo(); }
    // Code and text of the last reply, or the local failure text with code 0.
    int ResultCode() const { return codigo_; }
    const std::string& ResultString() const { return texto_; }
    // Extensions announced in the last EHLO reply (upper case keywords with parameters).
    const std::vector<std::string>& Extensoes() const { return extensoes_; }

private:
    platform::SoqueteTcp soquete_{"o servidor SMTP"};
    std::vector<std::string> extensoes_;
    int codigo_ = 0;
    std::string texto_;

    // Sends a command line (CRLF added) and reads the reply; false on a transport failure.
    bool comando(const std::string& linha);
    // Reads one (multi-line) reply into codigo_ and texto_; false on a transport failure.
    bool lerResposta();
    bool ehlo();
    bool autenticar();
    bool falha(const std::string& motivo);
    const std::string* extensao(const std::string& nome) const;
};

}  // namespace zorv::fiscal

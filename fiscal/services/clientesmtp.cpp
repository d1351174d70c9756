/*
 * Plays the client side of an SMTP session in lockstep: comando sends one line, lerResposta leaves
 * the reply in codigo_ and texto_, and each step compares codigo_ with the code it expects. Login
 * opens the socket, reads the greeting and goes through EHLO, TLS and authentication; MailFrom,
 * MailTo and MailData then follow in that order, and Logout ends the session. The list filled by
 * ehlo decides on STARTTLS, AUTH and SIZE. Platform exceptions from the socket close it and become
 * false with code 0, while a refusal during Login or a message keeps the server's code and leaves
 * the socket open.
 */
#include "fiscal/services/clientesmtp.h"

#include <unistd.h>

#include <cctype>

#include "platform/exception.h"
#include "platform/protecao.h"

namespace zorv::fiscal {

namespace {

std::string nomeDestaMaquina() {
    char buf[256] = {};
    // The size less one leaves the last zero byte untouched, so a truncated name is still
    // terminated; EHLO needs some argument, hence localhost on failure.
    if (::gethostname(buf, sizeof buf - 1) != 0 || buf[0] == '\0') return "localhost";
    return buf;
}

std::string maiusculas(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

}  // namespace

bool ClienteSmtp::falha(const std::string& motivo) {
    codigo_ = 0;
    texto_ = motivo;
    return false;
}

bool ClienteSmtp::lerResposta() {
    try {
        texto_.clear();
        for (;;) {
            std::string linha = soquete_.lerLinha(TimeOut);
            while (!linha.empty() && (linha.back() == '\n' || linha.back() == '\r')) linha.pop_back();
            if (linha.size() < 3 || !std::isdigit(static_cast<unsigned char>(linha[0])))
                return falha("Resposta inválida do servidor SMTP: " + linha);
            if (!texto_.empty()) texto_ += "\n";
            texto_ += linha;
            // A hyphen after the code announces another line: 250-SIZE continues, while 250 HELP
            // or a bare 250 ends the reply.
            if (linha.size() == 3 || linha[3] != '-') {
                codigo_ = std::stoi(linha.substr(0, 3));
                return true;
            }
        }
    } catch (const platform::Exception& e) {
        soquete_.close();
        return falha(e.what());
    }
}

bool ClienteSmtp::comando(const std::string& linha) {
    try {
        soquete_.sendAll(linha + "\r\n", TimeOut);
    } catch (const platform::Exception& e) {
        soquete_.close();
        return falha(e.what());
    }
    return lerResposta();
}

// nome must be upper case, as the list is: SIZE matches SIZE and SIZE 1000 but not SIZEX. The
// pointer lasts until the next ehlo clears the list.
const std::string* ClienteSmtp::extensao(const std::string& nome) const {
    for (const auto& e : extensoes_)
        if (e == nome || e.rfind(nome + " ", 0) == 0) return &e;
    return nullptr;
}

bool ClienteSmtp::ehlo() {
    const std::string nome = nomeDestaMaquina();
    extensoes_.clear();
    if (!comando("EHLO " + nome)) return false;
    if (codigo_ == 250) {
        // Every line after the first names one extension.
        std::size_t p = texto_.find('\n');
        while (p != std::string::npos) {
            std::size_t q = texto_.find('\n', p + 1);
            std::string l = texto_.substr(p + 1, q == std::string::npos ? std::string::npos : q - p - 1);
            // Drops the code and its separator: 250-size 1000 is kept as SIZE 1000.
            if (l.size() > 4) extensoes_.push_back(maiusculas(l.substr(4)));
            p = q;
        }
        return true;
    }
    // A server that refuses EHLO gets HELO; the list stays empty, so STARTTLS, AUTH and SIZE are
    // not used.
    return comando("HELO " + nome) && codigo_ == 250;
}

bool ClienteSmtp::autenticar() {
    if (Username.empty()) return true;
    if (!Password.empty() && !Encriptado() && !PermiteSenhaSemTLS)
        return falha("A senha não é enviada por uma conexão sem TLS");
    const std::string* auth = extensao("AUTH");
    if (!auth) return true;
    // The outer spaces let whole words be matched, so PLAIN is not found inside a longer mechanism
    // name.
    const std::string mecanismos = " " + auth->substr(4) + " ";
    if (mecanismos.find(" PLAIN ") != std::string::npos) {
        // The zero bytes are built by length because a "\0" literal would append nothing.
        const std::string credencial = std::string(1, '\0') + Username + std::string(1, '\0') + Password;
        return comando("AUTH PLAIN " + platform::Base64Encode(credencial)) && codigo_ == 235;
    }
    if (mecanismos.find(" LOGIN ") != std::string::npos) {
        return comando("AUTH LOGIN") && codigo_ == 334 && comando(platform::Base64Encode(Username)) && codigo_ == 334 &&
               comando(platform::Base64Encode(Password)) && codigo_ == 235;
    }
    return falha("O servidor SMTP não oferece um método de autenticação conhecido");
}

bool ClienteSmtp::Login() {
    soquete_.close();
    if (Host.empty()) return falha("Servidor SMTP não informado");
    const std::string porta = Port.empty() ? (FullSSL ? "465" : "25") : Port;
    try {
        soquete_.connect(Host, porta, TimeOut);
        if (FullSSL) soquete_.iniciarTls(ArquivoCA, Host, TimeOut);
    } catch (const platform::Exception& e) {
        soquete_.close();
        return falha(e.what());
    }
    if (!lerResposta() || codigo_ != 220) return false;
    if (!ehlo()) return false;
    if (!Encriptado() && extensao("STARTTLS")) {
        if (!comando("STARTTLS") || codigo_ != 220) return false;
        try {
            soquete_.iniciarTls(ArquivoCA, Host, TimeOut);
        } catch (const platform::Exception& e) {
            soquete_.close();
            return falha(e.what());
        }
        // SMTP voids what was announced before TLS, so the extensions are asked for again before
        // AUTH is looked up.
        if (!ehlo()) return false;
    }
    return autenticar();
}

bool ClienteSmtp::MailFrom(const std::string& endereco, std::size_t tamanho) {
    std::string linha = "MAIL FROM:<" + endereco + ">";
    if (extensao("SIZE")) linha += " SIZE=" + std::to_string(tamanho);
    return comando(linha) && codigo_ == 250;
}

bool ClienteSmtp::MailTo(const std::string& endereco) {
    return comando("RCPT TO:<" + endereco + ">") && (codigo_ == 250 || codigo_ == 251);
}

bool ClienteSmtp::MailData(const std::string& mensagem) {
    if (!comando("DATA") || codigo_ != 354) return false;
    std::string corpo;
    corpo.reserve(mensagem.size() + mensagem.size() / 50 + 8);
    bool inicioLinha = true;
    for (std::size_t i = 0; i < mensagem.size(); ++i) {
        char c = mensagem[i];
        // A leading dot is doubled so that the server does not take it for the end: a\n.b goes out
        // as a, CRLF, ..b, CRLF, a dot, and the CRLF that comando adds.
        if (inicioLinha && c == '.') corpo += '.';
        if (c == '\n' && (i == 0 || mensagem[i - 1] != '\r')) corpo += '\r';
        corpo += c;
        inicioLinha = c == '\n';
    }
    if (!corpo.empty() && !inicioLinha) corpo += "\r\n";
    corpo += ".";
    return comando(corpo) && codigo_ == 250;
}

bool ClienteSmtp::Logout() {
    bool ok = comando("QUIT") && codigo_ == 221;
    soquete_.close();
    return ok;
}

void ClienteSmtp::Reset() noexcept {
    if (!soquete_.isOpen()) return;
    try {
        // The reply replaces codigo_ and texto_, so an earlier failure must be read before this
        // call.
        comando("RSET");
    } catch (...) {
    }
}

}  // namespace zorv::fiscal

/*
 * Runs an aiosmtpd server in a forked python3 process and reads back what it recorded. The two
 * sides share the folder pasta_: the constructor writes the script there and waits for the file
 * "pronto", while the server adds log.txt and one msg-<n>.eml for each message. The query methods
 * read those files afresh on each call, so they show the state at that moment. Parsing a message
 * is left to a second python script, run on demand with its results in a folder of the caller's.
 */
#include "tests/support/fiscal/servidorsmtp.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "tests/support/fiscal/certificadosteste.h"

namespace zorv::test {

namespace {

// The log is line-buffered, so a line can be read from the test as soon as it is complete. AUTH is
// logged before the verdict, so refused logins appear too. A message file is closed before its
// DATA line is written: a counted message can already be read. tls=1 covers both implicit TLS and
// STARTTLS. "pronto" is created only after the controller has started, and SIGTERM ends the wait
// so that the controller stops in order.
const char* const kServidor = R"PY(
import os, signal, ssl, sys, threading
from aiosmtpd.controller import Controller
from aiosmtpd.smtp import AuthResult, LoginPassword

pasta, porta, modo, cert, chave, opcoes = sys.argv[1], int(sys.argv[2]), sys.argv[3], sys.argv[4], sys.argv[5], sys.argv[6].split(',')
log = open(os.path.join(pasta, 'log.txt'), 'a', buffering=1)
trava = threading.Lock()
contador = [0]

def emTls(server, session):
    transporte = getattr(server, 'transport', None)
    objeto = transporte.get_extra_info('ssl_object') if transporte else None
    return 1 if (getattr(session, 'ssl', None) or objeto is not None) else 0

def autenticador(server, session, envelope, mechanism, auth_data):
    if not isinstance(auth_data, LoginPassword):
        return AuthResult(success=False, handled=False)
    usuario = auth_data.login.decode()
    log.write('AUTH %s %s tls=%d\n' % (mechanism, usuario, emTls(server, session)))
    return AuthResult(success=(usuario == 'loja' and auth_data.password == b'segredo'), handled=False)

class Tratador:
    async def handle_MAIL(self, server, session, envelope, address, mail_options):
        log.write('MAIL %s %s\n' % (address, ' '.join(mail_options)))
        envelope.mail_from = address
        envelope.mail_options.extend(mail_options)
        return '250 OK'
    async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
        log.write('RCPT %s\n' % address)
        if 'fechar-rcpt' in opcoes:
            server.transport.close()
            return '421 encerrando'
        envelope.rcpt_tos.append(address)
        return '250 OK'
    async def handle_DATA(self, server, session, envelope):
        with trava:
            contador[0] += 1
            n = contador[0]
        with open(os.path.join(pasta, 'msg-%d.eml' % n), 'wb') as f:
            f.write(envelope.original_content)
        log.write('DATA %d tls=%d\n' % (n, emTls(server, session)))
        return '250 OK'

def contexto():
    c = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    c.load_cert_chain(cert, chave)
    return c

args = dict(hostname='127.0.0.1', port=porta, authenticator=autenticador, ready_timeout=10)
if modo == 'tls':
    args.update(ssl_context=contexto(), auth_require_tls=False)
elif modo == 'starttls':
    args.update(tls_context=contexto())
else:
    args.update(auth_require_tls=('auth-sem-tls' not in opcoes))
controlador = Controller(Tratador(), **args)
controlador.start()
fim = threading.Event()
signal.signal(signal.SIGTERM, lambda *a: fim.set())
open(os.path.join(pasta, 'pronto'), 'w').close()
fim.wait()
controlador.stop()
)PY";

const char* const kLeitor = R"PY(
import email, email.policy, os, sys
pasta_saida = sys.argv[2]
with open(sys.argv[1], 'rb') as f:
    m = email.message_from_binary_file(f, policy=email.policy.default)
with open(os.path.join(pasta_saida, 'cabecalhos.txt'), 'w', encoding='utf-8') as f:
    for k, v in m.items():
        f.write('%s: %s\n' % (k, str(v).replace('\n', ' ')))
linhas = []
for i, p in enumerate(m.walk()):
    if p.is_multipart():
        linhas.append('%s|||' % p.get_content_type())
        continue
    with open(os.path.join(pasta_saida, 'parte-%d' % len(linhas)), 'wb') as f:
        f.write(p.get_payload(decode=True) or b'')
    linhas.append('%s|%s|%s|%s' % (p.get_content_type(), p.get_content_disposition() or '', p.get_filename() or '', p.get('Content-ID', '')))
with open(os.path.join(pasta_saida, 'partes.txt'), 'w', encoding='utf-8') as f:
    f.write('\n'.join(linhas) + '\n')
)PY";

}  // namespace

// Binds to port 0 so that the kernel chooses, reads the number and closes the socket. Nothing
// reserves the port afterwards, so a caller that wants to listen on it must be ready for another
// process to have taken it.
int PortaLivre() {
    int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = 0;
    socklen_t n = sizeof a;
    if (s < 0 || ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
        ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &n) != 0) {
        if (s >= 0) ::close(s);
        throw std::runtime_error("sem porta livre");
    }
    ::close(s);
    return ntohs(a.sin_port);
}

void CertificadoAutoAssinado(const TempDir& pasta) {
    std::string saida;
    // -nodes leaves the key unencrypted, so a server can load it without a passphrase. Both the
    // name and the address are listed because clients check the one they connected to.
    const std::string cmd =
        "openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=localhost -addext "
        "subjectAltName=DNS:localhost,IP:127.0.0.1 -keyout '" +
        (pasta / "key.pem").string() + "' -out '" + (pasta / "cert.pem").string() + "' 2>&1";
    if (RunCommand(cmd, &saida) != 0) throw std::runtime_error("openssl req falhou: " + saida);
}

ServidorSmtp::ServidorSmtp(const Opcoes& o) {
    const auto& certs = Certificados();
    WriteFile(pasta_ / "servidor.py", kServidor);
    const std::string script = (pasta_ / "servidor.py").string();
    // Certificate and key fall back separately, so a test with its own certificate has to set
    // both: the server can't load a pair that doesn't match.
    const std::string cert = o.certificado.empty() ? certs.arquivo("server.pem") : o.certificado;
    const std::string chave = o.chave.empty() ? certs.arquivo("server.key") : o.chave;
    const std::string modo = o.modo == Modo::TlsImplicito ? "tls" : o.modo == Modo::StartTls ? "starttls" : "simples";
    // The dash keeps the argument from being empty and lets each option be appended with a comma:
    // "-,auth-sem-tls" splits into "-" and "auth-sem-tls".
    std::string opcoes = "-";
    if (o.authSemTls) opcoes += ",auth-sem-tls";
    if (o.fecharNoRcpt) opcoes += ",fechar-rcpt";
    const std::string pasta = pasta_.str();
    const auto pronto = pasta_ / "pronto";
    // Up to three attempts, each on a new port, since the one found may be taken before the server
    // binds it.
    for (int tentativa = 0; tentativa < 3 && porta_ == 0; ++tentativa) {
        const int porta = PortaLivre();
        const std::string portaTexto = std::to_string(porta);
        pid_ = fork();
        if (pid_ == 0) {
            const std::string saida = (pasta_ / "servidor.out").string();
            // Appends, so the error output of earlier attempts is still there for the final
            // exception.
            FILE* f = std::freopen(saida.c_str(), "a", stderr);
            (void)f;
            execl("/usr/bin/python3", "python3", script.c_str(), pasta.c_str(), portaTexto.c_str(), modo.c_str(),
                  cert.c_str(), chave.c_str(), opcoes.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        // Up to 400 x 25 ms = 10 seconds per attempt.
        for (int i = 0; i < 400; ++i) {
            if (std::filesystem::exists(pronto)) {
                porta_ = porta;
                break;
            }
            int estado = 0;
            // Notices a child that ended early, for instance because its port was taken, so the
            // next attempt starts without waiting out the limit. It is reaped here, and pid_ goes
            // back to 0 so that it is not signalled later.
            if (waitpid(pid_, &estado, WNOHANG) == pid_) {
                pid_ = 0;
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
        }
        // The child is still running but never became ready; it must be gone before pid_ is
        // overwritten by the next fork.
        if (porta_ == 0 && pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
            pid_ = 0;
        }
    }
    if (porta_ == 0) {
        const auto f = pasta_ / "servidor.out";
        throw std::runtime_error("o servidor SMTP de teste não iniciou: " +
                                 (std::filesystem::exists(f) ? ReadFile(f) : std::string()));
    }
}

ServidorSmtp::~ServidorSmtp() {
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        // Gives the server 200 x 10 ms = 2 seconds to stop by itself before SIGKILL, so a stuck
        // server cannot hang the test run.
        for (int i = 0; i < 200; ++i) {
            if (waitpid(pid_, nullptr, WNOHANG) == pid_) return;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
}

std::string ServidorSmtp::log() const {
    const auto f = pasta_ / "log.txt";
    return std::filesystem::exists(f) ? ReadFile(f) : std::string();
}

std::vector<std::string> ServidorSmtp::linhasLog(const std::string& prefixo) const {
    std::vector<std::string> r;
    std::istringstream in(log());
    for (std::string l; std::getline(in, l);)
        if (l.rfind(prefixo, 0) == 0) r.push_back(l);
    return r;
}

int ServidorSmtp::mensagens() const { return static_cast<int>(linhasLog("DATA ").size()); }

std::string ServidorSmtp::mensagem(int n) const { return ReadFile(pasta_ / ("msg-" + std::to_string(n) + ".eml")); }

// The script and its results go into the caller's folder, and a second call with the same folder
// overwrites them. Element i of the result describes parte-<i>, except for multipart containers,
// which have no file.
std::vector<std::string> ServidorSmtp::partes(int n, const TempDir& pasta) const {
    WriteFile(pasta / "leitor.py", kLeitor);
    std::string saida;
    const std::string cmd = "/usr/bin/python3 '" + (pasta / "leitor.py").string() + "' '" +
                            (pasta_ / ("msg-" + std::to_string(n) + ".eml")).string() + "' '" + pasta.str() + "' 2>&1";
    if (RunCommand(cmd, &saida) != 0) throw std::runtime_error("a mensagem não foi lida: " + saida);
    std::vector<std::string> r;
    std::istringstream in(ReadFile(pasta / "partes.txt"));
    for (std::string l; std::getline(in, l);)
        if (!l.empty()) r.push_back(l);
    return r;
}

}  // namespace zorv::test

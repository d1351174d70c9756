/*
 * Generates the test certificates through shell scripts and runs the local endpoints that tests
 * connect to. Certificados() is the root: the store import and ServidorTLS both start from its
 * folder, so the first use of either creates the certificates. ServidorTLS forks a python3 process
 * and talks to it through files in a temporary folder: script and answer go in, port number and
 * last request come out. EscutaMuda needs no process, being a listening socket held by the test
 * itself.
 */
#include "tests/support/fiscal/certificadosteste.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "fiscal/model/util/excecoes.h"
#include "tests/support/testsupport.h"

namespace zorv::test {

// Catches EZorvDFeException only; another exception type passes through to the calling test.
std::string MensagemDe(const std::function<void()>& f) {
    try {
        f();
    } catch (const zorv::fiscal::EZorvDFeException& e) {
        return e.what();
    }
    return "(nada)";
}

const CertificadosTeste& Certificados() {
    // Declared before c because the lambda below writes into it; being static, it is also
    // destroyed after c.
    static TempDir pasta;
    // The lambda runs on the first call. If it throws, the static stays uninitialised and the next
    // call runs the script again.
    static CertificadosTeste c = [] {
        const std::string script = (SourceDir() / "scripts" / "make-test-certs").string();
        if (RunCommand("'" + script + "' '" + pasta.str() + "' >/dev/null 2>&1") != 0)
            throw std::runtime_error("make-test-certs failed");
        CertificadosTeste r;
        r.pasta = pasta.str();
        r.senha = ReadFile(pasta / "password.txt");
        r.cnpj = ReadFile(pasta / "cnpj.txt");
        r.outroCnpj = ReadFile(pasta / "other-cnpj.txt");
        return r;
    }();
    return c;
}

const RepositorioTeste& Repositorio() {
    static TempDir pasta, usuario;
    static RepositorioTeste r = [] {
        // A user of its own: the protection key the passwords are stored with is this process's.
        setenv("XDG_CONFIG_HOME", usuario.str().c_str(), 1);
        // Must follow the setenv above: the import script is a child process and inherits the same
        // user folder as this process.
        RepositorioTeste rep = ImportarRepositorio(pasta.str());
        setenv("ZORV_CERT_STORE", rep.pasta.c_str(), 1);
        return rep;
    }();
    return r;
}

RepositorioTeste ImportarRepositorio(const std::string& pasta) {
    const auto& certs = Certificados();
    const std::string script = (SourceDir() / "scripts" / "import-test-certs").string();
    std::string saida;
    // The build folder macro is a string literal joined into the command, where it becomes an
    // environment variable of the script alone. Merging stderr into the output puts the script's
    // own error text in the exception.
    if (RunCommand("ZORV_BUILD_DIR='" ZORV_BUILD_DIR "' '" + script + "' '" + certs.pasta + "' '" + pasta + "' 2>&1",
                   &saida) != 0)
        throw std::runtime_error("import-test-certs failed: " + saida);
    RepositorioTeste r;
    r.pasta = pasta;
    std::istringstream linhas(saida);
    // Reads words in pairs: "shop.pfx 0A1B" gives series["shop.pfx"] = "0A1B". A last word without
    // a partner is dropped, and a repeated file name keeps its last serial.
    for (std::string arquivo, serie; linhas >> arquivo >> serie;) r.series[arquivo] = serie;
    return r;
}

namespace {

// Arguments are the folder, status, certificate folder, certificate stem and content type. The
// request is saved before the answer goes out, so a client holding the answer can already read it;
// each POST overwrites the previous one. The saved text begins with "CN: " and the client
// certificate's common name, empty on plain http. The port file is renamed into place so that the
// waiting constructor never reads half a number.
constexpr const char* kServidor = R"PY(
import http.server, ssl, sys, os
pasta, status, ca, nome, tipo = sys.argv[1], int(sys.argv[2]), sys.argv[3], sys.argv[4], sys.argv[5]
corpo = open(os.path.join(pasta, 'resposta.txt'), 'rb').read()
class H(http.server.BaseHTTPRequestHandler):
    def do_POST(self):
        n = int(self.headers.get('Content-Length', '0'))
        dados = self.rfile.read(n)
        par = self.connection.getpeercert() if nome else None
        cn = dict(x[0] for x in par['subject']).get('commonName', '') if par else ''
        with open(os.path.join(pasta, 'requisicao.txt'), 'wb') as f:
            f.write(('CN: ' + cn + '\n').encode() + ('POST ' + self.path + '\n').encode() + bytes(self.headers) + dados)
        self.send_response(status)
        self.send_header('Content-Type', tipo)
        self.send_header('Content-Length', str(len(corpo)))
        self.end_headers()
        self.wfile.write(corpo)
    def log_message(self, *a):
        pass
srv = http.server.HTTPServer(('127.0.0.1', 0), H)
if nome:
    ctx = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    ctx.load_cert_chain(os.path.join(ca, nome + '.pem'), os.path.join(ca, nome + '.key'))
    ctx.load_verify_locations(os.path.join(ca, 'ca.pem'))
    ctx.verify_mode = ssl.CERT_REQUIRED
    srv.socket = ctx.wrap_socket(srv.socket, server_side=True)
with open(os.path.join(pasta, 'porta.txt.tmp'), 'w') as f:
    f.write(str(srv.server_address[1]))
os.rename(os.path.join(pasta, 'porta.txt.tmp'), os.path.join(pasta, 'porta.txt'))
srv.serve_forever()
)PY";

}  // namespace

ServidorTLS::ServidorTLS(int status, const std::string& corpo, const std::string& certificado,
                         const std::string& tipoConteudo)
    : tls_(!certificado.empty()) {
    const auto& certs = Certificados();
    // mkdtemp replaces the X characters in place, so this has to be a writable array.
    char modelo[] = "/tmp/zorv-tls-XXXXXX";
    if (!mkdtemp(modelo)) throw std::runtime_error("mkdtemp");
    pasta_ = modelo;
    WriteFile(pasta_ + "/servidor.py", kServidor);
    WriteFile(pasta_ + "/resposta.txt", corpo);
    const std::string st = std::to_string(status);
    pid_ = fork();
    if (pid_ == 0) {
        execl("/usr/bin/python3", "python3", (pasta_ + "/servidor.py").c_str(), pasta_.c_str(), st.c_str(),
              certs.pasta.c_str(), certificado.c_str(), tipoConteudo.c_str(), static_cast<char*>(nullptr));
        // Reached only if execl fails. _exit keeps the child from running the exit handlers and
        // static destructors it copied from the test process.
        _exit(127);
    }
    // Waits at most 200 x 25 ms = 5 seconds for the port file.
    for (int i = 0; i < 200 && porta_ == 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
        if (std::filesystem::exists(pasta_ + "/porta.txt")) porta_ = std::stoi(ReadFile(pasta_ + "/porta.txt"));
    }
    if (porta_ == 0) throw std::runtime_error("TLS test server did not start");
}

ServidorTLS::~ServidorTLS() {
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        // Reaps the child, and makes sure it has ended before its folder is removed.
        waitpid(pid_, nullptr, 0);
    }
    // The error_code overload reports a failed removal without throwing out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(pasta_, ec);
}

EscutaMuda::EscutaMuda() : fd_(socket(AF_INET, SOCK_STREAM, 0)) {
    if (fd_ < 0) throw std::runtime_error("socket");
    sockaddr_in end{};
    end.sin_family = AF_INET;
    end.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t tamanho = sizeof end;
    // With sin_port left at zero the kernel picks a free port, and getsockname then writes it into
    // end. The order matters, since each call needs the one before it.
    if (bind(fd_, reinterpret_cast<sockaddr*>(&end), sizeof end) != 0 || listen(fd_, 4) != 0 ||
        getsockname(fd_, reinterpret_cast<sockaddr*>(&end), &tamanho) != 0) {
        // The destructor does not run when the constructor throws, so the socket is closed here.
        close(fd_);
        throw std::runtime_error("listen on 127.0.0.1");
    }
    porta_ = ntohs(end.sin_port);
}

EscutaMuda::~EscutaMuda() { close(fd_); }

// A listening socket polls as readable once a completed connection is queued. The connection is
// not accepted, so it stays in the queue; a timeout and a poll error both give false.
bool EscutaMuda::temConexao(int milissegundos) const {
    pollfd p{fd_, POLLIN, 0};
    return poll(&p, 1, milissegundos) > 0;
}

// Empty until the first POST has been received.
std::string ServidorTLS::ultimaRequisicao() const {
    const std::string f = pasta_ + "/requisicao.txt";
    return std::filesystem::exists(f) ? ReadFile(f) : std::string();
}

}  // namespace zorv::test

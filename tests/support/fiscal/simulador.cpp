/*
 * Starts the authority simulator as a child process and points the NF-e component at it. The
 * constructor waits for the port file; from then on url() and tabelaEnderecos() build addresses
 * from that port, and configurar() hands the table to the component with the matching
 * certificates. Tests steer the simulator through controle(), which posts JSON with curl, and
 * observe it through the log file it writes. Addresses belong to one instance, so a component has
 * to be configured again for another simulator.
 */
#include "tests/support/fiscal/simulador.h"

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "fiscal/services/zorvnfe.h"
#include "tests/support/fiscal/certificadosteste.h"

namespace zorv::test {

namespace {

// Quotes a string for the shell. A single quote cannot be escaped inside single quotes, so each
// one closes the string, adds an escaped quote and reopens it: it's becomes 'it'\''s'. JSON passes
// through controle() unchanged this way.
std::string aspasSimples(const std::string& s) {
    std::string r = "'";
    for (char c : s) r += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return r + "'";
}

// Key of the endpoint table, version of the key, service of the simulator.
const char* const kServicos[][3] = {
    {"NfeStatusServico", "3.10", "NfeStatusServico2"},
    {"NfeAutorizacao", "3.10", "NfeAutorizacao"},
    {"NfeRetAutorizacao", "3.10", "NfeRetAutorizacao"},
    {"NfeRecepcao", "3.10", "NfeRecepcao2"},
    {"NfeRetRecepcao", "3.10", "NfeRetRecepcao2"},
    {"NfeConsultaProtocolo", "3.10", "NfeConsulta2"},
    {"RecepcaoEvento", "1.00", "RecepcaoEvento"},
    {"NfeInutilizacao", "3.10", "NfeInutilizacao2"},
    {"NfeConsultaCadastro", "3.10", "CadConsultaCadastro2"},
    {"AdministrarCSCNFCe", "1.00", "CscNFCe"},
};

// The national authority's services, with their real versions (two have no schema here).
const char* const kServicosAN[][3] = {
    {"NfeConsultaDest", "1.01", "NfeConsultaDest"},
    {"NfeDownloadNF", "1.00", "NfeDownloadNF"},
    {"NFeDistribuicaoDFe", "1.01", "NFeDistribuicaoDFe"},
};

}  // namespace

// Certificates and paths are prepared before the fork, leaving the child only its redirection and
// exec. Port 0 lets the system choose, and the number comes back through the port file.
Simulador::Simulador() {
    const auto& certs = Certificados();
    const std::string script = (SourceDir() / "tools" / "authority-sim" / "authority_sim.py").string();
    const std::string portaArq = (pasta_ / "porta.txt").string();
    const std::string logArq = (pasta_ / "sim.log").string();
    const std::string schemas = SchemaDir().string();
    pid_ = fork();
    if (pid_ == 0) {
        const std::string saida = (pasta_ / "sim.out").string();
        FILE* f = std::freopen(saida.c_str(), "w", stdout);
        (void)f;
        execl("/usr/bin/python3", "python3", script.c_str(), "--certs", certs.pasta.c_str(), "--schemas",
              schemas.c_str(), "--port", "0", "--port-file", portaArq.c_str(), "--log", logArq.c_str(),
              static_cast<char*>(nullptr));
        _exit(127);
    }
    // Waits up to 1200 x 25 ms = 30 seconds.
    for (int i = 0; i < 1200 && porta_ == 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
        if (std::filesystem::exists(portaArq)) porta_ = std::stoi(ReadFile(portaArq));
    }
    if (porta_ == 0) throw std::runtime_error("o simulador da autoridade não iniciou");
}

Simulador::~Simulador() {
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
}

std::string Simulador::url(const std::string& servico) const {
    return "https://127.0.0.1:" + std::to_string(porta_) + "/ws/" + servico + ".asmx";
}

// Writes an INI text with a section for each model and state, such as [NFCe_SP_H]. The first row
// of kServicos becomes "NfeStatusServico_3.10=" followed by url("NfeStatusServico2"): the key uses
// the component's name for the service, the address the simulator's.
std::string Simulador::tabelaEnderecos() const {
    const std::string base = "https://127.0.0.1:" + std::to_string(porta_);
    std::ostringstream t;
    for (const char* modelo : {"NFe", "NFCe"})
        for (const char* uf : {"SP", "AM"}) {
            t << "[" << modelo << "_" << uf << "_H]\n";
            for (const auto& s : kServicos) t << s[0] << "_" << s[1] << "=" << url(s[2]) << "\n";
            // Built from base because url() only produces paths directly under /ws/.
            if (std::string(modelo) == "NFCe" && std::string(uf) == "SP")
                t << "EventoEPEC_1.00=" << base << "/epec/ws/RecepcaoEvento.asmx\n";
            // These two are public consultation addresses rather than simulator ones, and the AM
            // section gets the same values as SP.
            if (std::string(modelo) == "NFCe") {
                t << "URL-QRCode=https://www.homologacao.nfce.fazenda.sp.gov.br/NFCeConsultaPublica/Paginas/"
                     "ConsultaQRCode.aspx\n";
                t << "URL-ConsultaNFCe=https://www.homologacao.nfce.fazenda.sp.gov.br/NFCeConsultaPublica\n";
            }
        }
    t << "[NFe_AN_H]\n";
    for (const auto& s : kServicosAN) t << s[0] << "_" << s[1] << "=" << url(s[2]) << "\n";
    t << "RecepcaoEvento_1.00=" << base << "/an/ws/RecepcaoEvento.asmx\n";
    // This section has no addresses of its own; Usar names the section that holds them.
    t << "[NFCe_AN_H]\nUsar=NFe_AN_H\n";
    return t.str();
}

// The simulator is called with the shop's client certificate and checked against the test CA. A
// failed connection, a failed TLS handshake or more than 10 seconds raises an exception. An HTTP
// error status does not, because curl is run without --fail: its body is returned like any other
// answer.
std::string Simulador::controle(const std::string& json) const {
    const auto& c = Certificados();
    std::string saida;
    const std::string cmd = "curl -sS --max-time 10 --cacert " + aspasSimples(c.arquivo("ca.pem")) + " --cert " +
                            aspasSimples(c.arquivo("shop.pem")) + " --key " + aspasSimples(c.arquivo("shop.key")) +
                            " -H 'Content-Type: application/json' --data-binary " + aspasSimples(json) +
                            " https://127.0.0.1:" + std::to_string(porta_) + "/_control";
    if (RunCommand(cmd, &saida) != 0) throw std::runtime_error("controle do simulador falhou: " + saida);
    return saida;
}

void Simulador::reiniciar() const {
    controle("{\"reset\": true}");
    // Emptied after the reset has been answered, so lines logged up to then are not counted by
    // pedidos().
    WriteFile(pasta_ / "sim.log", "");
}

int Simulador::pedidos(const std::string& servico) const {
    std::istringstream in(log());
    int n = 0;
    for (std::string linha; std::getline(in, linha);)
        if (linha.find("\t" + servico + "\t") != std::string::npos) ++n;
    return n;
}

std::string Simulador::log() const {
    const auto f = pasta_ / "sim.log";
    return std::filesystem::exists(f) ? ReadFile(f) : std::string();
}

// Call it on a running simulator, since the endpoint table carries the port. The certificate, its
// password and the CA come from the same generated set the simulator was started with, so both
// ends of the TLS connection match.
void Simulador::configurar(zorv::fiscal::TZorvNFe& nfe, const std::string& pasta) const {
    using namespace zorv::fiscal;
    const auto& c = Certificados();
    auto& conf = nfe.Configuracoes();
    conf.Geral().SetSSLLib(libOpenSSL);
    conf.Geral().SetModeloDF(moNFCe);
    conf.Geral().SetVersaoDF(ve310);
    conf.Certificados().SetArquivoPFX(c.arquivo("shop.pfx"));
    conf.Certificados().SetSenha(c.senha);
    conf.WebServices().SetArquivoCAs(c.arquivo("ca.pem"));
    conf.WebServices().SetUF("SP");
    conf.WebServices().SetAmbiente(taHomologacao);
    conf.WebServices().SetParams(tabelaEnderecos());
    conf.WebServices().SetTimeOut(10000);
    conf.Arquivos().SetPathSalvar(pasta);
    conf.Arquivos().SetPathSchemas(SchemaDir().string());
}

}  // namespace zorv::test

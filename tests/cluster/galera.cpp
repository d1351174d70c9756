/*
 * Drives a local Galera cluster for the tests through the env files, pid files and start scripts
 * of its nodes. The constructor reads those files once into env_, and the other methods look up
 * their port, password or path there through valor(). Killing and restarting work on the server
 * process itself, while the state is asked through the mariadb client.
 */
#include "tests/cluster/galera.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "pos/vendacupom.h"
#include "tests/support/testsupport.h"

namespace zorv::test {

namespace {

// Reads KEY=value lines, split at the first '=', so a value may itself contain '='. Lines without
// one are skipped, and a file that cannot be opened gives an empty map.
std::map<std::string, std::string> lerEnv(const std::string& arquivo) {
    std::map<std::string, std::string> r;
    std::ifstream f(arquivo);
    for (std::string l; std::getline(f, l);) {
        auto igual = l.find('=');
        if (igual != std::string::npos) r[l.substr(0, igual)] = l.substr(igual + 1);
    }
    return r;
}

}  // namespace

void PreparaCupom(platform::Conexao& c) {
    using platform::Currency;
    if (!pos::CriaCupomTMP(c) || !pos::InsereItem(c, "1", Currency::parse("2"), Currency::parse("4.99"), {}) ||
        !pos::InsereItem(c, "3", Currency::parse("1.5"), Currency::parse("6.99"), {}))
        throw platform::Exception("cupom não preparado");
}

pos::DadosVenda DadosVendaDoCupom() {
    using platform::Currency;
    pos::DadosVenda d{"1", "1", "1", "", Currency::parse("20.00"), Currency::parse("0.12"), {}};
    pos::LinhaPagamento l;
    l.id = 1;
    l.idProcesso = 1;
    l.vlrPago = Currency::parse("20.00");
    l.dsFormaEmissao = "01";
    d.pagamentos = {l};
    return d;
}

Galera::Galera() {
    const char* p = std::getenv("ZORV_GALERA_DIR");
    if (!p || !*p) return;
    pasta_ = p;
    const auto cluster = lerEnv(pasta_ + "/cluster.env");
    auto n = cluster.find("ZORV_GALERA_NODES");
    if (n == cluster.end()) return;
    // Text that is not a number gives 0 here, which leaves the cluster unavailable.
    const int total = std::atoi(n->second.c_str());
    for (int i = 1; i <= total; ++i) env_[i] = lerEnv(pasta_ + "/node" + std::to_string(i) + ".env");
    nos_ = total;
}

std::string Galera::valor(int no, const std::string& chave) const {
    auto e = env_.find(no);
    if (e == env_.end()) return {};
    auto v = e->second.find(chave);
    return v == e->second.end() ? std::string() : v->second;
}

std::string Galera::stringConexao(int no, const std::string& banco) const {
    return "DSN=galera;DATABASE=" + banco + ";SERVER=127.0.0.1;UID=" + valor(no, "ZORV_DB_USER") +
           ";PASSWORD=" + valor(no, "ZORV_DB_PASSWORD") + ";PORT=" + valor(no, "ZORV_DB_PORT") + ";OPTION=3;";
}

// Gives 0 when the pid file is absent or holds no number, which matar() takes as nothing to kill.
pid_t Galera::pid(int no) const {
    std::ifstream f(valor(no, "ZORV_DB_PID_FILE"));
    long p = 0;
    f >> p;
    return static_cast<pid_t>(p);
}

void Galera::matar(int no) const {
    const pid_t p = pid(no);
    // kill() with 0 or a negative pid signals whole process groups, 0 meaning the test program's
    // own.
    if (p <= 0) return;
    ::kill(p, SIGKILL);
    // Signal 0 only asks whether the process exists. The wait is bounded: 200 times 25 ms, about 5
    // seconds.
    for (int i = 0; i < 200 && ::kill(p, 0) == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(25));
    // A server killed this way cannot remove its own pid file; a stale one would make pid() name a
    // dead process.
    std::filesystem::remove(valor(no, "ZORV_DB_PID_FILE"));
}

std::string Galera::estado(int no) const {
    std::string saida;
    const std::string cmd = "MYSQL_PWD='" + valor(no, "ZORV_DB_PASSWORD") + "' mariadb --no-defaults -h 127.0.0.1 -P " +
                            valor(no, "ZORV_DB_PORT") + " -u " + valor(no, "ZORV_DB_USER") +
                            " -N -e \"SHOW STATUS LIKE 'wsrep_local_state_comment'\" 2>/dev/null";
    if (RunCommand(cmd, &saida) != 0) return {};
    // With -N there is no header row, so the answer is one line, name, tab, value:
    // "wsrep_local_state_comment\tSynced\n" gives "Synced".
    auto tab = saida.find('\t');
    if (tab == std::string::npos) return {};
    std::string r = saida.substr(tab + 1);
    while (!r.empty() && (r.back() == '\n' || r.back() == '\r')) r.pop_back();
    return r;
}

bool Galera::reiniciar(int no) const {
    if (RunCommand("sh '" + valor(no, "ZORV_DB_START") + "'") != 0) return false;
    // The start script returning 0 is not enough: the node is asked every 200 ms until it says
    // Synced, for about 90 seconds.
    auto prazo = std::chrono::steady_clock::now() + std::chrono::seconds(90);
    while (std::chrono::steady_clock::now() < prazo) {
        if (estado(no) == "Synced") return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    return false;
}

}  // namespace zorv::test

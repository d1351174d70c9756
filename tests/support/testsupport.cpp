/*
 * Supplies the tests with file, environment and shell helpers. Temporary folders and environment
 * overrides are tied to object lifetimes, and IsolatedUser combines them by pointing variables at
 * folders it owns. Environment changes affect the whole process, so nested overrides must end in
 * reverse order.
 */
#include "tests/support/testsupport.h"

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

namespace zorv::test {

std::filesystem::path SourceDir() {
    if (const char* s = std::getenv("ZORV_SOURCE_DIR")) return s;
    return ZORV_SOURCE_DIR_DEFAULT;
}

std::filesystem::path SharedDir() {
    // An empty variable counts as unset here, unlike in SourceDir.
    if (const char* s = std::getenv("ZORV_SHARED_DIR"); s && *s) return s;
    return ZORV_SHARED_DIR_DEFAULT;
}

std::filesystem::path SchemaDir() { return SharedDir() / "schemas"; }

TempDir::TempDir() {
    std::random_device rd;
    auto base = std::filesystem::temp_directory_path();
    for (int i = 0; i < 100; ++i) {
        auto p = base / ("zorv-test-" + std::to_string(rd()));
        // A false result means the folder already exists, so another random number is tried; other
        // errors throw at once.
        if (std::filesystem::create_directory(p)) {
            path_ = p;
            return;
        }
    }
    throw std::runtime_error("cannot create a temporary folder");
}

TempDir::~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

ScopedEnv::ScopedEnv(std::string name, const std::string& value) : name_(std::move(name)) {
    if (const char* o = std::getenv(name_.c_str())) {
        old_ = o;
        // had_ tells a variable that was set but empty from one that was absent, which the
        // destructor must unset.
        had_ = true;
    }
    setenv(name_.c_str(), value.c_str(), 1);
}

ScopedEnv::~ScopedEnv() {
    if (had_)
        setenv(name_.c_str(), old_.c_str(), 1);
    else
        unsetenv(name_.c_str());
}

// Members are built in declaration order, so the folders exist before their paths are exported,
// and the variables are restored before the folders are removed.
IsolatedUser::IsolatedUser()
    : xdg_("XDG_CONFIG_HOME", config_.str()),
      prog_("ZORV_PROGRAM_DIR", program_.str()),
      win_("ZORV_WINDOWS_DIR", config_.str()) {}

std::string ReadFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + p.string());
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void WriteFile(const std::filesystem::path& p, const std::string& content) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    if (!out) throw std::runtime_error("cannot write " + p.string());
    out << content;
}

std::string MensagemDaExcecao(const std::function<void()>& f) {
    try {
        f();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "(nada)";
}

int RunCommand(const std::string& command, std::string* output) {
    FILE* f = popen(command.c_str(), "r");
    if (!f) return -1;
    std::string out;
    char buf[4096];
    std::size_t n;
    while ((n = fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
    // Output is drained to its end before waiting for the child.
    int st = pclose(f);
    if (output) *output = out;
    // A command exiting with 3 gives 3; one killed by a signal gives -1, as does a failed popen,
    // which leaves *output untouched.
    return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
}

}  // namespace zorv::test

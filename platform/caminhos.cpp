/*
 * Looks up the folders, program name and host name that file paths are built from, and cleans up
 * text for use in them. The folder functions try an environment variable first and then fall back
 * to the executable's link or the user's home. Nothing is cached, so a changed variable takes
 * effect at the next call.
 */
#include "platform/caminhos.h"

#include <pwd.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>

namespace zorv::platform {

namespace fs = std::filesystem;

namespace {
fs::path exePath() {
    std::error_code ec;
    fs::path p = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path() : p;
}
}  // namespace

std::string DiretorioPrograma() {
    if (const char* d = std::getenv("ZORV_PROGRAM_DIR"); d && *d) return d;
    fs::path p = exePath();
    // An unreadable link leaves the working directory as the program folder.
    return p.empty() ? fs::current_path().string() : p.parent_path().string();
}

std::string NomePrograma() {
    fs::path p = exePath();
    return p.empty() ? "zorv-vendas" : p.stem().string();
}

std::string DiretorioConfiguracaoUsuario() {
    std::string dir;
    if (const char* x = std::getenv("XDG_CONFIG_HOME"); x && *x) {
        dir = x;
    } else {
        const char* home = std::getenv("HOME");
        if (!home || !*home) {
            // Without HOME the password database decides, and /tmp stands in when that has no
            // entry either.
            if (passwd* pw = getpwuid(getuid())) home = pw->pw_dir;
        }
        dir = std::string(home ? home : "/tmp") + "/.config";
    }
    std::error_code ec;
    fs::create_directories(dir, ec);
    return dir;
}

std::string DiretorioWindows() {
    if (const char* d = std::getenv("ZORV_WINDOWS_DIR"); d && *d) return d;
    return DiretorioConfiguracaoUsuario();
}

std::string NomeHost() {
    char buf[HOST_NAME_MAX + 1] = {};
    if (gethostname(buf, sizeof buf - 1) != 0) return {};
    return buf;
}

std::string JuntaCaminho(const std::string& dir, const std::string& name) {
    if (dir.empty()) return name;
    if (dir.back() == '/') return dir + name;
    return dir + "/" + name;
}

std::string NomeArquivoSeguro(const std::string& name) {
    std::string out;
    for (char c : name) {
        unsigned char u = static_cast<unsigned char>(c);
        if (c == '/' || c == '\\' || c == ':' || u < 32 || c == '*' || c == '?' || c == '"' || c == '<' || c == '>' ||
            c == '|')
            out += '_';
        else
            out += c;
    }
    while (!out.empty() && (out.front() == '.' || out.front() == ' ')) out.erase(0, 1);
    // Reached when nothing but dots and blanks was given, as in ".."; "../a" becomes "_a", its
    // slash replaced and its dots dropped.
    if (out.empty()) out = "_";
    return out;
}

}  // namespace zorv::platform

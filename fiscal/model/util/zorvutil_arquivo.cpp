/*
 * File helpers over POSIX calls and std::filesystem: folder paths, listing by mask, and writing
 * text or log lines. Writing flows from GravarLogArquivo through GravarArquivoTexto to gravarTudo,
 * with Descritor closing the file on every way out, exceptions included. Failures surface as
 * platform::Exception from falha, and the log routine alone swallows them.
 */
#include "fiscal/model/util/zorvutil_arquivo.h"

#include <fcntl.h>
#include <fnmatch.h>
#include <sys/file.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "fiscal/model/util/zorvutil_texto.h"
#include "platform/caminhos.h"
#include "platform/exception.h"

namespace zorv::fiscal {

namespace {
// Owns a POSIX file descriptor.
class Descritor {
public:
    explicit Descritor(int fd) : fd_(fd) {}
    ~Descritor() {
        if (fd_ >= 0) ::close(fd_);
    }
    // A copy would close the same descriptor twice, possibly hitting a file opened in between
    // under the same number.
    Descritor(const Descritor&) = delete;
    Descritor& operator=(const Descritor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

// Reads errno, so it has to be called straight after the failing call, before anything else can
// change it.
[[noreturn]] void falha(const std::string& arquivo) {
    throw platform::Exception("Erro ao gravar o arquivo \"" + arquivo + "\": " + std::strerror(errno));
}

void gravarTudo(int fd, std::string_view dados, const std::string& arquivo) {
    // write may accept only part of the data, so the loop drops what was taken and goes on; an
    // interrupted call is simply repeated.
    while (!dados.empty()) {
        const ssize_t n = ::write(fd, dados.data(), dados.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            falha(arquivo);
        }
        dados.remove_prefix(static_cast<std::size_t>(n));
    }
}
}  // namespace

std::string CaminhoComBarra(std::string_view caminho) {
    std::string c = Aparar(caminho);
    if (c.empty()) return c;
    // The backslash is chosen only when the path has one and no slash: C:\dados gets a backslash,
    // while a mixed path or a bare name gets '/'.
    const char barra = (c.find('\\') != std::string::npos && c.find('/') == std::string::npos) ? '\\' : '/';
    if (c.back() != barra) c += barra;
    return c;
}

std::string CaminhoAplicacao() { return CaminhoComBarra(platform::DiretorioPrograma()); }

void ListarArquivos(std::string_view mascara, std::vector<std::string>& lista, bool comPath) {
    lista.clear();
    const std::string m(mascara);
    const std::size_t barra = m.find_last_of("/\\");
    const std::string pasta = barra == std::string::npos ? std::string() : m.substr(0, barra + 1);
    std::string padrao = barra == std::string::npos ? m : m.substr(barra + 1);
    // fnmatch would demand a dot for *.*, so it is widened to * to include names without an
    // extension.
    if (padrao.empty() || padrao == "*.*") padrao.assign(1, '*');
    const std::filesystem::path dir = pasta.empty() ? std::filesystem::path(".") : std::filesystem::path(pasta);
    std::string anterior;
    // Throws std::filesystem::filesystem_error when the folder cannot be opened. The order of
    // entries is unspecified, so callers needing one must sort.
    for (const auto& e : std::filesystem::directory_iterator(dir)) {
        const std::string nome = e.path().filename().string();
        if (nome == "." || nome == "..") continue;
        if (::fnmatch(padrao.c_str(), nome.c_str(), FNM_CASEFOLD) != 0) continue;
        if (nome == anterior) break;
        anterior = nome;
        lista.push_back(comPath ? pasta + nome : nome);
    }
}

void GravarArquivoTexto(const std::string& arquivo, std::string_view texto, bool adicionar, bool adicionarQuebra) {
    const bool existe = adicionar && ::access(arquivo.c_str(), F_OK) == 0;
    // O_APPEND puts each write at the current end, so lines added by another process while this
    // one waited for the lock are kept. Appending to an absent file creates it.
    const int flags = existe ? (O_RDWR | O_APPEND) : (O_WRONLY | O_CREAT | O_TRUNC);
    // O_CLOEXEC keeps a program started meanwhile from inheriting the descriptor and, with it, the
    // lock.
    Descritor fd(::open(arquivo.c_str(), flags | O_CLOEXEC, 0644));
    if (fd.get() < 0) falha(arquivo);
    // Other writers wait while the file is open.
    while (::flock(fd.get(), LOCK_EX) != 0)
        if (errno != EINTR) falha(arquivo);
    gravarTudo(fd.get(), texto, arquivo);
    // Written under the same lock as the text, so cooperating writers cannot slip in between line
    // and line break.
    if (adicionarQuebra) gravarTudo(fd.get(), "\r\n", arquivo);
}

void GravarLogArquivo(const std::string& arquivo, std::string_view linha, bool traduzirNaoImprimiveis) {
    if (arquivo.empty()) return;
    try {
        // With translation on, line breaks inside the entry become [CR] and [LF], so it stays on
        // one line.
        GravarArquivoTexto(arquivo, traduzirNaoImprimiveis ? TraduzirNaoImprimiveis(linha) : std::string(linha), true,
                           true);
    } catch (...) {
        // Logging never interrupts the caller.
    }
}

std::string TraduzirNaoImprimiveis(std::string_view texto) {
    // Indexed by byte value; an empty name sends the byte to the numeric form, as with 4, written
    // [4].
    static constexpr std::array<std::string_view, 32> kNomes{
        "NUL", "SOH", "STX", "ETX", "", "ENQ", "ACK", "", "BS", "TAB", "LF", "",    "FF", "CR", "", "",
        "",    "WAK", "",    "",    "", "NAK", "",    "", "",   "",    "",   "ESC", "FS", "GS", "", ""};
    std::string r;
    for (char ch : texto) {
        // Where char is signed, bytes above 127 would be negative, pass the c < 32 test and index
        // before the table. As unsigned, é in UTF-8 gives [195][169].
        const auto c = static_cast<unsigned char>(ch);
        if (c >= 32 && c <= 126) {
            r += ch;
        } else if (c < 32 && !kNomes[c].empty()) {
            r += '[';
            r += kNomes[c];
            r += ']';
        } else {
            r += '[' + std::to_string(c) + ']';
        }
    }
    return r;
}

}  // namespace zorv::fiscal
